#include "KOVOxaModelFactory.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"

HRESULT KOVOxaModelFactory::SetFieldModel(KOVOxaModelFieldModel* iFieldModel) {
  if (!iFieldModel)
    KOVFatalError("AssertionFailed:iFieldModel", __FILE__, __LINE__);
  if (_FieldModel)
    KOVFatalError("AssertionFailed:!_FieldModel", __FILE__, __LINE__);
  _FieldModel = iFieldModel;
  return S_OK;
}

unsigned int KOVOxaModelFactory::GetInstanceTag() const {
  if (!_FieldModel)
    KOVFatalError("AssertionFailed:_FieldModel", __FILE__, __LINE__);
  return _FieldModel->GetModelDataLastTag(1);
}

HRESULT KOVOxaModelFactory::CreateUserList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel::_CurrentFieldModel = _FieldModel;
    KOVOXA_CHECK(!_FieldModel, KOVOxaErrorTypeNULL_POINTER, "_FieldModel");
    oList = new KOVOxaModelList(KOVOxaListTypeUser, 0);
    KOVOXA_CALL(_FieldModel->InsertListUser(oList));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
