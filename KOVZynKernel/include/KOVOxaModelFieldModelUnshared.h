/*
 * Answers the pool calls that the base model leaves pure virtual from a services object embedded
 * in each model.
 */
#pragma once
// A field model that owns its memory services: its pools are flushed when it dies.
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelMemoryServices.h"

class KOVZYN_EXPORT KOVOxaModelFieldModelUnshared : public KOVOxaModelFieldModel {
public:
  KOVOxaModelFieldModelUnshared(KOVSimulationFieldModelType iType, unsigned int iMaxPhysicalType,
                                KOVIZynReferencePathManager* iPathManager,
                                void* iAnalysisExplicitModel);
  ~KOVOxaModelFieldModelUnshared() override;

  void* GetPool(KOVOxaModelClassType iClassType) override;
  HRESULT AllocatePool(KOVOxaModelClassType iClassType) override;
  const KOVOxaModelMemoryServices* GetModelMemoryServices() const override;
  int IsPoolAllocated(KOVOxaModelClassType iClassType) const override;

private:
  // Built after the base constructor and destroyed before the base destructor runs, so neither can
  // use these pools; cleanup that needs them belongs in this class's destructor body.
  KOVOxaModelMemoryServices _ModelDataMemoryServicesInstance;
};
