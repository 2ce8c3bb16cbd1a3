// The shared field model: its pools come from the memory services shared by all such models.
#include "KOVOxaModelFieldModelShared.h"

#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelMemoryServices.h"

#include <new>

// Gives field models a common set of pools, held by one memory services object behind a static
// pointer. The first constructor to find that pointer null creates the object, and every model
// that gets it adds a reference. The destructor whose Release returns 0 deletes it and clears the
// static, so a later model starts afresh. The pool methods go through the model's own reference,
// which stays null if creation failed.
KOVOxaModelMemoryServices* KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices = nullptr;

KOVOxaModelFieldModelShared::KOVOxaModelFieldModelShared(KOVSimulationFieldModelType iType,
                                                         unsigned int iMaxPhysicalType,
                                                         KOVIZynReferencePathManager* iPathManager,
                                                         void* iAnalysisExplicitModel)
    : KOVOxaModelFieldModel(iType, iMaxPhysicalType, iPathManager, iAnalysisExplicitModel),
      _ModelDataMemoryServicesReference(nullptr) {
  KOVOXA_GUARD;
  {
    if (!_SharedKOVOxaModelMemoryServices)
      _SharedKOVOxaModelMemoryServices = new (std::nothrow) KOVOxaModelMemoryServices();
    // Without pools the model stays not initialised; its destructor skips the reset.
    KOVOXA_CHECK(!_SharedKOVOxaModelMemoryServices, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_SharedKOVOxaModelMemoryServices = new KOVOxaModelMemoryServices()");
    // The assignment sits inside the macro argument, so the macro must evaluate it in every build.
    KOVOXA_ASSERT(_ModelDataMemoryServicesReference = _SharedKOVOxaModelMemoryServices,
                  "(_ModelDataMemoryServicesReference = _SharedKOVOxaModelMemoryServices)");
    // This reference is paired with the Release in the destructor. It is taken before Init, so a
    // failed Init still leaves the count balanced.
    _ModelDataMemoryServicesReference->AddRef();
    KOVOXA_ASSERT(SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinShared)),
                  "SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinShared))");
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

KOVOxaModelFieldModelShared::~KOVOxaModelFieldModelShared() {
  // The reset comes before the Release, because the Release may lead to deleting the pools.
  KOVOXA_ASSERT(!_Initialized || SUCCEEDED(ResetBeforeDestruction()), "SUCCEEDED(Reset())");
  // With two models alive, the first destructor leaves one reference and the services stay; the
  // second reaches 0 and deletes them.
  if (_ModelDataMemoryServicesReference && _ModelDataMemoryServicesReference->Release() == 0) {
    _ModelDataMemoryServicesReference = nullptr;
    delete _SharedKOVOxaModelMemoryServices;
    _SharedKOVOxaModelMemoryServices = nullptr;
  }
  _ModelDataMemoryServicesReference = nullptr;
}

// A model whose shared services could not be made has no pools: allocating from it then fails
// with the allocation error rather than reading through a null services pointer.
void* KOVOxaModelFieldModelShared::GetPool(KOVOxaModelClassType iClassType) {
  if (!_ModelDataMemoryServicesReference)
    return nullptr;
  return _ModelDataMemoryServicesReference
      ->_FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]][_ModelPoolSetId];
}

HRESULT KOVOxaModelFieldModelShared::AllocatePool(KOVOxaModelClassType iPoolId) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_ModelDataMemoryServicesReference, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ModelDataMemoryServicesReference");
    KOVOXA_CALL(_ModelDataMemoryServicesReference->InitPool(iPoolId));
    KOVOXA_ASSERT(
        (*_ModelDataMemoryServicesReference)
            ._FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iPoolId]][_ModelPoolSetId],
        "(*_ModelDataMemoryServicesReference)._FieldModelPools[KOVOxaModelMemoryServices::_PoolId["
        "iPoolId]][_ModelPoolSetId]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

const KOVOxaModelMemoryServices* KOVOxaModelFieldModelShared::GetModelMemoryServices() const {
  return _ModelDataMemoryServicesReference;
}

// Answers 0 both for an empty slot and for a model without services, so it can be asked before
// AllocatePool.
int KOVOxaModelFieldModelShared::IsPoolAllocated(KOVOxaModelClassType iClassType) const {
  return _ModelDataMemoryServicesReference &&
         _ModelDataMemoryServicesReference
                 ->_FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]]
                                   [_ModelPoolSetId] != nullptr;
}
