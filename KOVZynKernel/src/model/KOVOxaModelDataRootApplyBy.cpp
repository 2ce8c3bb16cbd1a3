#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"

// The applied item's half of an application: the kinds' apply-by lists and the apply-list
// allocation they share. The applier's half (AddApplyTo and its removal) builds on these.

KOVOxaModelList* KOVOxaModelDataRoot::AllocateApplyList(const KOVOxaListType& iApplyListType) {
  KOVOXA_GUARD;
  KOVOxaModelFieldModel* previous = KOVOxaModelFieldModel::_CurrentFieldModel;
  {
    if (!KOVOxaModelFieldModel::_CurrentFieldModel)
      KOVFatalError("AssertionFailed:KOVOxaModelFieldModel::_CurrentFieldModel", __FILE__,
                    __LINE__);
    KOVOXA_CHECK(
        !(iApplyListType == KOVOxaListTypeApplyTo || iApplyListType == KOVOxaListTypeApplyBy),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!(iApplyListType == KOVOxaListTypeApplyTo || iApplyListType == KOVOxaListTypeApplyBy)");
    MakeOwnModelCurrent();
    KOVOxaModelList* aListPtr = new KOVOxaModelList(iApplyListType, 0);
    KOVOxaModelFieldModel::_CurrentFieldModel = previous;
    KOVOXA_CHECK(!aListPtr, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aListPtr = new KOVOxaModelList(iApplyListType)");
    return aListPtr;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOxaModelFieldModel::_CurrentFieldModel = previous;
  KOVOXA_EXIT_END
  return nullptr;
}

// ---- Set: through its data extension, made when missing.

HRESULT KOVOxaModelDataRootSet::EnsureDataExtension() {
  if (_DataExtension.IsNull()) {
    MakeOwnModelCurrent();
    _DataExtension = new KOVOxaModelDataExtension();
  }
  return S_OK;
}

HRESULT KOVOxaModelDataRootSet::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                 KOVOxaModelListElement* iElement) {
  EnsureDataExtension();
  return _DataExtension->AddInApplyByList(iApplier, iElement, this);
}

HRESULT KOVOxaModelDataRootSet::AddInApplyByList(KOVOxaModelListElement* iElement) {
  EnsureDataExtension();
  return _DataExtension->AddInApplyByList(iElement, this);
}

HRESULT KOVOxaModelDataRootSet::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                    const int& iModelID,
                                                    KOVOxaModelListElement*& oElement) {
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->RemoveInApplyByList(iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootSet::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->UnchainInApplyByList(iElement);
}

HRESULT KOVOxaModelDataRootSet::UpdateApplyList() {
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->UpdateApplyByList();
}

// ---- Group and entity: their own lists.

static HRESULT KOVOxaAddInApplyBy(KOVOxaModelRootHandler_KOVOxaModelList& ioList,
                                  KOVOxaModelDataRoot* iOwner, KOVOxaModelDataRoot* iApplier,
                                  KOVOxaModelListElement* iElement) {
  KOVOXA_GUARD;
  {
    if (ioList.IsNull())
      ioList = iOwner->AllocateApplyList(KOVOxaListTypeApplyBy);
    KOVOXA_CHECK(ioList.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyBy)");
    if (iApplier)
      KOVOXA_CALL(ioList->Add(iApplier, iElement));
    else
      KOVOXA_CALL(ioList->Add(iElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootGroup::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                   KOVOxaModelListElement* iElement) {
  return KOVOxaAddInApplyBy(_ApplyByList, this, iApplier, iElement);
}

HRESULT KOVOxaModelDataRootGroup::AddInApplyByList(KOVOxaModelListElement* iElement) {
  return KOVOxaAddInApplyBy(_ApplyByList, this, nullptr, iElement);
}

HRESULT KOVOxaModelDataRootGroup::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                      const int& iModelID,
                                                      KOVOxaModelListElement*& oElement) {
  if (_ApplyByList.IsNull())
    return S_OK;
  return _ApplyByList->Remove(iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootGroup::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  if (_ApplyByList.IsNull())
    return S_OK;
  if (_ApplyByList->GetListType() != KOVOxaListTypeApplyBy)
    KOVFatalError("AssertionFailed:_ApplyByList->GetListType() == KOVOxaListTypeApplyBy", __FILE__,
                  __LINE__);
  return _ApplyByList->UnChainListElement(iElement.GetAccess());
}

HRESULT KOVOxaModelDataRootGroup::UpdateApplyList() {
  KOVOXA_GUARD;
  {
    if (!_ApplyByList.IsNull())
      KOVOXA_CALL(_ApplyByList->RemoveDeletedEntries());
    if (!_ApplyToList.IsNull())
      KOVOXA_CALL(_ApplyToList->RemoveDeletedEntries());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

static void KOVOxaCheckEntityApplyBy(const KOVOxaModelRootHandler_KOVOxaModelList& iList) {
  if (!iList.IsNull() && iList.GetAccess()->GetListType() != KOVOxaListTypeApplyBy)
    KOVFatalError("AssertionFailed:_ApplyList->GetListType() == KOVOxaListTypeApplyBy", __FILE__,
                  __LINE__);
}

// An entity that applies to items cannot be applied to. A model stream can ask for it, so it
// is refused as an error rather than a stop of the program.
HRESULT KOVOxaModelDataRootEntity::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                    KOVOxaModelListElement* iElement) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(
        !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() != KOVOxaListTypeApplyBy,
        KOVOxaErrorTypeINVALID_CONDITION, "_ApplyList->GetListType() != KOVOxaListTypeApplyBy");
    KOVOXA_CALL(KOVOxaAddInApplyBy(_ApplyList, this, iApplier, iElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootEntity::AddInApplyByList(KOVOxaModelListElement* iElement) {
  return AddInApplyByList(nullptr, iElement);
}

HRESULT KOVOxaModelDataRootEntity::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                       const int& iModelID,
                                                       KOVOxaModelListElement*& oElement) {
  if (_ApplyList.IsNull())
    return S_OK;
  KOVOxaCheckEntityApplyBy(_ApplyList);
  return _ApplyList->Remove(iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootEntity::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  if (_ApplyList.IsNull())
    return S_OK;
  KOVOxaCheckEntityApplyBy(_ApplyList);
  return _ApplyList->UnChainListElement(iElement.GetAccess());
}

HRESULT KOVOxaModelDataRootEntity::UpdateApplyList() {
  if (_ApplyList.IsNull())
    return S_OK;
  return _ApplyList->RemoveDeletedEntries();
}

// ---- The data root's dispatch by class type.

HRESULT KOVOxaModelDataRoot::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                              KOVOxaModelListElement* iElement) {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<KOVOxaModelDataRootSet*>(this)->AddInApplyByList(iApplier, iElement);
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<KOVOxaModelDataRootGroup*>(this)->AddInApplyByList(iApplier, iElement);
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<KOVOxaModelDataRootEntity*>(this)->AddInApplyByList(iApplier, iElement);
  default:
    return E_FAIL;
  }
}

HRESULT KOVOxaModelDataRoot::AddInApplyByList(KOVOxaModelListElement* iElement) {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<KOVOxaModelDataRootSet*>(this)->AddInApplyByList(iElement);
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<KOVOxaModelDataRootGroup*>(this)->AddInApplyByList(iElement);
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<KOVOxaModelDataRootEntity*>(this)->AddInApplyByList(iElement);
  default:
    return E_FAIL;
  }
}

HRESULT KOVOxaModelDataRoot::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier, const int& iModelID,
                                                 KOVOxaModelListElement*& oElement) {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<KOVOxaModelDataRootSet*>(this)->RemoveInApplyByList(iApplier, iModelID,
                                                                           oElement);
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<KOVOxaModelDataRootGroup*>(this)->RemoveInApplyByList(iApplier, iModelID,
                                                                             oElement);
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<KOVOxaModelDataRootEntity*>(this)->RemoveInApplyByList(iApplier, iModelID,
                                                                              oElement);
  default:
    return E_FAIL;
  }
}

HRESULT KOVOxaModelDataRoot::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<KOVOxaModelDataRootSet*>(this)->UnchainInApplyByList(iElement);
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<KOVOxaModelDataRootGroup*>(this)->UnchainInApplyByList(iElement);
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<KOVOxaModelDataRootEntity*>(this)->UnchainInApplyByList(iElement);
  default:
    return E_FAIL;
  }
}

// ---- The apply lists as the data root hands them out.

HRESULT KOVOxaModelDataRoot::GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oApplyList,
                                          const KOVOxaListType& iApplyType) const {
  oApplyList.Nullify();
  if (GetDataType() > KOVOxaDataTypeEntity)
    return E_FAIL;
  HRESULT result = S_OK;
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootEntity:
    result =
        static_cast<const KOVOxaModelDataRootEntity*>(this)->GetApplyList(oApplyList, iApplyType);
    break;
  case KOVOxaModelClassTypeDataRootGroup: {
    const KOVOxaModelDataRootGroup* group = static_cast<const KOVOxaModelDataRootGroup*>(this);
    oApplyList = iApplyType == KOVOxaListTypeApplyTo ? group->_ApplyToList : group->_ApplyByList;
    break;
  }
  case KOVOxaModelClassTypeDataRootSet:
    if (iApplyType == KOVOxaListTypeApplyBy && !_DataExtension.IsNull())
      result = _DataExtension.GetAccess()->GetApplyByList(oApplyList);
    break;
  default:
    break;
  }
  if (oApplyList.IsNull())
    oApplyList = KOVOxaModelFieldModel::GetCurrentFieldModel(*this)->GetEmptyList(iApplyType);
  if (!(oApplyList->GetListType() == iApplyType))
    KOVFatalError("AssertionFailed:oApplyList->GetListType() == iApplyType", __FILE__, __LINE__);
  return result;
}

HRESULT KOVOxaModelDataRoot::GetAndRemoveApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                                   const KOVOxaListType& iType) {
  oList.Nullify();
  if (GetDataType() > KOVOxaDataTypeEntity)
    return E_FAIL;
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<KOVOxaModelDataRootEntity*>(this)->GetAndRemoveApplyList(oList, iType);
  case KOVOxaModelClassTypeDataRootGroup: {
    KOVOxaModelDataRootGroup* group = static_cast<KOVOxaModelDataRootGroup*>(this);
    KOVOxaModelRootHandler_KOVOxaModelList& held =
        iType == KOVOxaListTypeApplyTo ? group->_ApplyToList : group->_ApplyByList;
    oList = held;
    held.Nullify();
    return S_OK;
  }
  case KOVOxaModelClassTypeDataRootSet:
    if (iType == KOVOxaListTypeApplyBy && !_DataExtension.IsNull())
      return _DataExtension->GetAndRemoveApplyByList(oList);
    return S_OK;
  default:
    return S_OK;
  }
}
