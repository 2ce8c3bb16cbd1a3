// The characteristic record: its head, values, collector object and pointed items.
#include "KOVOxaModelStreamEngine.h"

HRESULT
KOVOxaModelStreamEngine::StreamDataRootCharac(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&,
                                              int, int, int, unsigned char, int, const char*) {
  return DataBlockMissing("StreamDataRootCharac");
}

HRESULT KOVOxaModelStreamEngine::UnstreamDataRootCharac(KOVOxaModelRootHandler_KOVOxaModelDataRoot&,
                                                        int, const KOVOxaModelFieldModel*, int,
                                                        void*&, int&) {
  return DataBlockMissing("UnstreamDataRootCharac");
}

HRESULT KOVOxaModelStreamEngine::UnstreamCharacHead(KOVOxaModelFieldModel*, int, int,
                                                    KOVOxaModelRootHandler_KOVOxaModelDataRoot&) {
  return DataBlockMissing("UnstreamCharacHead");
}
