// The set and entity record of phase 0, with the proxy data and the R000 expression objects.
#include "KOVOxaModelStreamEngine.h"

HRESULT
KOVOxaModelStreamEngine::WriteDataRootRecord(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&, int,
                                             unsigned int&, KOVSysSimpleHashTable*) {
  return DataBlockMissing("StreamDataRoot");
}

HRESULT KOVOxaModelStreamEngine::ReadDataRootRecord(KOVOxaModelRootHandler_KOVOxaModelDataRoot&,
                                                    int, KOVOxaModelFieldModel*, int*, void*&, int&,
                                                    unsigned int&, KOVSysSimpleHashTable*) {
  return DataBlockMissing("UnstreamDataRoot");
}
