#pragma once
// Engine R000: the first-phase documents (field model type 0), written with the revision 60206
// and read from version 51400 on, any revision but 0. It recognises the linked-model section
// but does not use it.
#include "KOVOxaModelStreamEngine.h"

class KOVZYN_EXPORT KOVOxaModelStreamEngineR000 : public KOVOxaModelStreamEngine {
public:
  explicit KOVOxaModelStreamEngineR000(KOVOxaModelStreamAgent& iAgent);
  ~KOVOxaModelStreamEngineR000() override;

  KOVOXA_STREAM_ENGINE_STEPS(override)

  // The set and entity record (phase 0, or the list record of phase 1); the reader also reads
  // the solver name and status of a characteristic and hands over to UnstreamDataRootCharac.
  // iTypes[0] is the item's physical type number as the stream stores it, before conversion:
  // the record's shape follows the number the writer decided on. iTypes[1] is its data type.
  HRESULT StreamDataRoot(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                         unsigned int& ioListItemCount, KOVSysSimpleHashTable& ioExpresionHTable);
  HRESULT UnstreamDataRoot(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                           KOVOxaModelFieldModel* iFieldModel, int* iTypes, void*& ioBuffer,
                           int& ioBufferSize, unsigned int& ioListItemCount,
                           KOVSysSimpleHashTable& ioProxyMeshEntityTable);

protected:
  unsigned char IsR000() const override { return 1; }
};
