// The shared field model: its pools come from the memory services shared by all such models.
#include "KOVOxaModelFieldModelShared.h"

#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelMemoryServices.h"

#include <new>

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
    if (!(_ModelDataMemoryServicesReference = _SharedKOVOxaModelMemoryServices))
      KOVFatalError("AssertionFailed:(_ModelDataMemoryServicesReference = "
                    "_SharedKOVOxaModelMemoryServices)",
                    __FILE__, __LINE__);
    _ModelDataMemoryServicesReference->AddRef();
    if (!SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinShared)))
      KOVFatalError("AssertionFailed:SUCCEEDED(Init(KOVOxaModelDataRootHashCodeMinShared))",
                    __FILE__, __LINE__);
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

KOVOxaModelFieldModelShared::~KOVOxaModelFieldModelShared() {
  if (_Initialized && !SUCCEEDED(ResetBeforeDestruction()))
    KOVFatalError("AssertionFailed:SUCCEEDED(Reset())", __FILE__, __LINE__);
  if (_ModelDataMemoryServicesReference && _ModelDataMemoryServicesReference->Release() == 0) {
    _ModelDataMemoryServicesReference = nullptr;
    delete _SharedKOVOxaModelMemoryServices;
    _SharedKOVOxaModelMemoryServices = nullptr;
  }
  _ModelDataMemoryServicesReference = nullptr;
}

void* KOVOxaModelFieldModelShared::GetPool(KOVOxaModelClassType iClassType) {
  return _ModelDataMemoryServicesReference
      ->_FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]][_ModelPoolSetId];
}

HRESULT KOVOxaModelFieldModelShared::AllocatePool(KOVOxaModelClassType iPoolId) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(_ModelDataMemoryServicesReference->InitPool(iPoolId));
    if (!(*_ModelDataMemoryServicesReference)
             ._FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iPoolId]][_ModelPoolSetId])
      KOVFatalError("AssertionFailed:(*_ModelDataMemoryServicesReference)._FieldModelPools["
                    "KOVOxaModelMemoryServices::_PoolId[iPoolId]][_ModelPoolSetId]",
                    __FILE__, __LINE__);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

const KOVOxaModelMemoryServices* KOVOxaModelFieldModelShared::GetModelMemoryServices() const {
  return _ModelDataMemoryServicesReference;
}

int KOVOxaModelFieldModelShared::IsPoolAllocated(KOVOxaModelClassType iClassType) const {
  return _ModelDataMemoryServicesReference &&
         _ModelDataMemoryServicesReference
                 ->_FieldModelPools[KOVOxaModelMemoryServices::_PoolId[iClassType]]
                                   [_ModelPoolSetId] != nullptr;
}
