// The list records of phase 1: children and apply-to targets by data tag.
#include "KOVOxaModelStreamEngine.h"

HRESULT
KOVOxaModelStreamEngine::WriteListRecord(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&) {
  return DataBlockMissing("StreamDataRoot");
}

HRESULT KOVOxaModelStreamEngine::ReadListRecord(KOVOxaModelRootHandler_KOVOxaModelDataRoot&,
                                                KOVOxaModelFieldModel*, unsigned int&) {
  return DataBlockMissing("UnstreamDataRoot");
}
