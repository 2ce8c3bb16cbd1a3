// The data block: the two phases over the field model, the counts and end marks, the dispatch
// of each record read, the R000 repairs after reading, the progress and timing traces.
#include "KOVOxaModelStreamEngine.h"

HRESULT KOVOxaModelStreamEngine::WriteDataBlock(KOVOxaModelFieldModel*,
                                                KOVOxaPhysicalDescriptionDirectory*) {
  return DataBlockMissing("StreamModelData");
}

HRESULT KOVOxaModelStreamEngine::ReadDataBlock(KOVOxaModelFieldModel*,
                                               KOVOxaPhysicalDescriptionDirectory*) {
  return DataBlockMissing("UnstreamModelData");
}
