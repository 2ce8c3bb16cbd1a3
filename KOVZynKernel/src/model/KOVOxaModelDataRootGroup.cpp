// The group: a data root that may both apply to items and be applied to, with an apply-to and
// an apply-by list of its own.
#include "KOVOxaModelDataRootGroup.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelDataRootApplyParts.h"

using namespace KOVOxaApplyParts;

KOVOxaModelDataRootGroup::KOVOxaModelDataRootGroup(const unsigned int& iTag,
                                                   const int& iPhysicalType,
                                                   const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootGroup, iTag, KOVOxaDataTypeEntity,
                          iPhysicalType, iCategory) {
  // The category is read back from the base part, so this can only be tested once the base is
  // built. The data type needs no test, as the constructor fixes it to KOVOxaDataTypeEntity.
  KOVOXA_ASSERT(GetDataCategory() == KOVOxaValueGroup, "GetDataCategory() == KOVOxaValueGroup");
}

HRESULT KOVOxaModelDataRootGroup::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                   KOVOxaModelListElement* iElement) {
  MakeOwnModelCurrent(); // the list grows in the item's own pools, whoever applies
  return KOVOxaAddInApplyBy(_ApplyByList, this, iApplier, iElement);
}

// Goes through the other overload with a null applier, so that the change of current model made
// there also covers this case.
HRESULT KOVOxaModelDataRootGroup::AddInApplyByList(KOVOxaModelListElement* iElement) {
  return AddInApplyByList(nullptr, iElement);
}

HRESULT KOVOxaModelDataRootGroup::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                      const int& iModelID,
                                                      KOVOxaModelListElement*& oElement) {
  // Without a list the call succeeds and leaves oElement as the caller set it. A caller that tests
  // oElement afterwards must therefore have nulled it first.
  if (_ApplyByList.IsNull())
    return S_OK;
  return KOVOxaRemoveFromApplyBy(*_ApplyByList, iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootGroup::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  // An element cannot be chained in a list that does not exist, so a null list is a success and
  // not an error.
  if (_ApplyByList.IsNull())
    return S_OK;
  KOVOXA_ASSERT(_ApplyByList->GetListType() == KOVOxaListTypeApplyBy,
                "_ApplyByList->GetListType() == KOVOxaListTypeApplyBy");
  // The list receives a bare pointer while the caller's handle still refers to the element, so the
  // element outlives its removal from the chain for as long as that handle is kept.
  return _ApplyByList->UnChainListElement(iElement.GetAccess());
}

// Cleans the two lists independently: a null or empty one is skipped and does not keep the other
// from being cleaned. The apply-by list goes first, and an error there ends the call before the
// apply-to list is touched.
HRESULT KOVOxaModelDataRootGroup::UpdateApplyList() {
  KOVOXA_GUARD;
  {
    // A list that its applications have all left has nothing to clean.
    if (!_ApplyByList.IsNull() && _ApplyByList->GetListLength() != 0)
      KOVOXA_CALL(_ApplyByList->RemoveDeletedEntries());
    if (!_ApplyToList.IsNull() && _ApplyToList->GetListLength() != 0)
      KOVOXA_CALL(_ApplyToList->RemoveDeletedEntries());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootGroup::AddApplyTo(
    const unsigned int& iApplyToTag, const int& iApplyToModelID, const unsigned int& iApplyToNumber,
    const KOVOxaPosition& iApplyToPosition, const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  // Has to come before AppendTarget, because the list grows in the pools of the model that is
  // current.
  MakeOwnModelCurrent();
  // The arguments travel as one local structure passed by address, so MakeByTag has to use them
  // before this call returns.
  const ByTag a{iApplyToTag, iApplyToModelID, iApplyToNumber, iApplyToPosition, iApplyToQualifier};
  // The flags given to TargetText follow the overload: true for a target named by tag, then
  // whether number, position and qualifier are plain. The last one is fixed to false here, while
  // the handle overloads derive it from a model ID of -1.
  return AppendTarget(
      _ApplyToList, this, "_ApplyToList = AllocateApplyList(KOVOxaListTypeApplyTo)", MakeByTag, &a,
      TargetText(true, IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier), false),
      oElement);
}

HRESULT
KOVOxaModelDataRootGroup::AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                                     const int& iApplyToModelID, const unsigned int& iApplyToNumber,
                                     const KOVOxaPosition& iApplyToPosition,
                                     const KOVOxaApplyQualifier& iApplyToQualifier,
                                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent();
  // Computed once because both the element maker and the error text need the same answer.
  const bool plain = IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier);
  // Holds the address of the caller's handle and not a copy, so the structure must not outlive
  // this call.
  const ByHandle a{&iApplyTo,        iApplyToModelID,   iApplyToNumber,
                   iApplyToPosition, iApplyToQualifier, plain};
  return AppendTarget(_ApplyToList, this, "_ApplyToList = AllocateApplyList(KOVOxaListTypeApplyTo)",
                      MakeByHandle, &a, TargetText(false, plain, iApplyToModelID == -1), oElement);
}

HRESULT
KOVOxaModelDataRootGroup::AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                                     const int& iApplyToModelID,
                                     const KOVOxaPosition& iApplyToPosition,
                                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent();
  // This shorter form fills in number 0 and qualifier KOVOxaApplyQualifierLast. It marks the
  // target as plain without asking IsPlainTarget, so the position passed in has no influence on
  // that choice, unlike in the longer overload.
  const ByHandle a{&iApplyTo,        iApplyToModelID,          0u,
                   iApplyToPosition, KOVOxaApplyQualifierLast, true};
  return AppendTarget(_ApplyToList, this, "_ApplyToList = AllocateApplyList(KOVOxaListTypeApplyTo)",
                      MakeByHandle, &a, TargetText(false, true, iApplyToModelID == -1), oElement);
}

HRESULT KOVOxaModelDataRootGroup::RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity,
                                                      const int& iModelID,
                                                      KOVOxaModelListElement* iElement) {
  // The null case is not handled here as it is for the apply-by list: the list goes to the shared
  // helper as it stands, with the text for a wrong list type. iElement is passed by value, so no
  // removed element comes back through it.
  return RemoveFromApplyTo(_ApplyToList, "_ApplyToList->GetListType() != KOVOxaListTypeApplyTo",
                           iAppliedEntity, iModelID, iElement);
}
