// The unshared field model: its pools are its own.
#include "KOVOxaModelFieldModelUnshared.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRootCollection.h"

// Gives a field model pools of its own, in a memory services object embedded as a member. That
// object is built with the model's tag, which is available because the base class is constructed
// first, and Init runs once it exists. The pool methods reach it directly, so they need no null
// test for the services.
KOVOxaModelFieldModelUnshared::KOVOxaModelFieldModelUnshared(
    KOVSimulationFieldModelType iType, unsigned int iMaxPhysicalType,
    KOVIZynReferencePathManager* iPathManager, void* iAnalysisExplicitModel)
    : KOVOxaModelFieldModel(iType, iMaxPhysicalType, iPathManager, iAnalysisExplicitModel),
      _ModelDataMemoryServicesInstance(GetModelTag()) {
  KOVOXA_ASSERT(SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinUnshared)),
                "SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinUnshared))");
}

KOVOxaModelFieldModelUnshared::~KOVOxaModelFieldModelUnshared() {
  // Runs while the embedded pools still exist. A model that was never initialised has nothing to
  // reset.
  KOVOXA_ASSERT(!_Initialized || SUCCEEDED(ResetBeforeDestruction()), "SUCCEEDED(Reset())");
  // The embedded services flush the pools when they are destroyed, after this body.
}

void* KOVOxaModelFieldModelUnshared::GetPool(KOVOxaModelClassType iClassType) {
  return _ModelDataMemoryServicesInstance
      ._FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]][_ModelPoolSetId];
}

HRESULT KOVOxaModelFieldModelUnshared::AllocatePool(KOVOxaModelClassType iPoolId) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(_ModelDataMemoryServicesInstance.InitPool(iPoolId));
    // Tests the same slot that GetPool reads.
    KOVOXA_ASSERT(
        _ModelDataMemoryServicesInstance
            ._FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iPoolId]][_ModelPoolSetId],
        "_ModelDataMemoryServicesInstance._FieldModelPools[KOVOxaModelMemoryServices::_PoolId["
        "iPoolId]][_ModelPoolSetId]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The result is never null, but it points into the model and must not outlive it.
const KOVOxaModelMemoryServices* KOVOxaModelFieldModelUnshared::GetModelMemoryServices() const {
  return &_ModelDataMemoryServicesInstance;
}

int KOVOxaModelFieldModelUnshared::IsPoolAllocated(KOVOxaModelClassType iClassType) const {
  return _ModelDataMemoryServicesInstance
             ._FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]][_ModelPoolSetId] !=
         nullptr;
}
