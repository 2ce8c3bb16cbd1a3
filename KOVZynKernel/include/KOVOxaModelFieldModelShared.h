#pragma once
// A field model whose pools come from the one process-wide shared memory services, deleted with
// the last shared field model.
#include "KOVOxaModelFieldModel.h"

class KOVZYN_EXPORT KOVOxaModelFieldModelShared : public KOVOxaModelFieldModel {
public:
  KOVOxaModelFieldModelShared(KOVSimulationFieldModelType iType, unsigned int iMaxPhysicalType,
                              KOVIZynReferencePathManager* iPathManager,
                              void* iAnalysisExplicitModel);
  ~KOVOxaModelFieldModelShared() override;

  void* GetPool(KOVOxaModelClassType iClassType) override;
  HRESULT AllocatePool(KOVOxaModelClassType iClassType) override;
  const KOVOxaModelMemoryServices* GetModelMemoryServices() const override;
  int IsPoolAllocated(KOVOxaModelClassType iClassType) const override;

  // 1 once the model is registered and usable; 0 when its pools could not be made.
  unsigned char IsInitialized() const { return _Initialized; }

  static KOVOxaModelMemoryServices* _SharedKOVOxaModelMemoryServices;

private:
  KOVOxaModelMemoryServices* _ModelDataMemoryServicesReference;
};
