#pragma once
// Engine R001: field model types 1 to 4, behind the container header; written with the
// revision 0 and read from version 60206 on, revision 0 only. It reads the linked-model section
// into the engine's maps.
#include "KOVOxaModelStreamEngine.h"

class KOVZYN_EXPORT KOVOxaModelStreamEngineR001 : public KOVOxaModelStreamEngine {
public:
  explicit KOVOxaModelStreamEngineR001(KOVOxaModelStreamAgent& iAgent);
  ~KOVOxaModelStreamEngineR001() override;

  KOVOXA_STREAM_ENGINE_STEPS(override)

  // The set and entity record (phase 0, or the list record of phase 1); the reader also reads
  // the solver name and status of a characteristic and hands over to UnstreamDataRootCharac.
  // iTypes[0] is the item's physical type number as the stream stores it, before conversion:
  // the record's shape follows the number the writer decided on. iTypes[1] is its data type.
  HRESULT StreamDataRoot(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                         unsigned int& ioListItemCount);
  HRESULT UnstreamDataRoot(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                           KOVOxaModelFieldModel* iFieldModel, int* iTypes, void*& ioBuffer,
                           int& ioBufferSize, unsigned int& ioListItemCount);

protected:
  unsigned char IsR000() const override { return 0; }
};
