#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"

// The applier's half of an application, for groups and entities: the element target and its
// element in the apply-to list. The applied item's half is its AddInApplyByList.

namespace {
// A plain target unless a number, a qualifier or a position other than an item's is asked.
bool IsPlainTarget(unsigned int iNumber, KOVOxaPosition iPosition,
                   KOVOxaApplyQualifier iQualifier) {
  if (iNumber != 0 || iQualifier != KOVOxaApplyQualifierLast)
    return false;
  switch (iPosition) {
  case KOVOxaPositionNode:
  case KOVOxaPositionElement:
  case KOVOxaPositionVirtualNode:
  case KOVOxaPositionVirtualElement:
  case KOVOxaPositionGroup:
  case KOVOxaPositionSet:
    return true;
  default:
    return false;
  }
}

// What both kinds do once the apply-to list is known: the target, its element, the out handle.
HRESULT AppendTarget(KOVOxaModelRootHandler_KOVOxaModelList& ioList, KOVOxaModelDataRoot* iOwner,
                     const char* iListText, KOVOxaModelListElementTarget* (*iMake)(const void*),
                     const void* iArguments, const char* iTargetText,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  KOVOXA_GUARD;
  {
    oElement.Nullify();
    if (ioList.IsNull())
      ioList = iOwner->AllocateApplyList(KOVOxaListTypeApplyTo);
    KOVOXA_CHECK(ioList.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION, iListText);
    KOVOxaModelListElementTarget* anApplyToPtr = iMake(iArguments);
    KOVOXA_CHECK(!anApplyToPtr, KOVOxaErrorTypeBAD_ALLOCATION, iTargetText);
    KOVOxaModelRootHandler_KOVOxaModelRoot aTarget(anApplyToPtr);
    KOVOXA_CALL(ioList->Add(aTarget));
    oElement = ioList->CurrentListElement();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

struct ByTag {
  unsigned int Tag;
  int ModelID;
  unsigned int Number;
  KOVOxaPosition Position;
  KOVOxaApplyQualifier Qualifier;
};
struct ByHandle {
  const KOVOxaModelRootHandler_KOVOxaModelDataRoot* Data;
  int ModelID;
  unsigned int Number;
  KOVOxaPosition Position;
  KOVOxaApplyQualifier Qualifier;
  bool Plain;
};

KOVOxaModelListElementTarget* MakeByTag(const void* iArguments) {
  const ByTag& a = *static_cast<const ByTag*>(iArguments);
  if (IsPlainTarget(a.Number, a.Position, a.Qualifier))
    return new KOVOxaModelListElementTarget((int)a.Tag, a.ModelID, a.Position);
  return new KOVOxaModelListElementTargetPositioned((int)a.Tag, a.ModelID, a.Position, a.Number,
                                                    a.Qualifier);
}

KOVOxaModelListElementTarget* MakeByHandle(const void* iArguments) {
  const ByHandle& a = *static_cast<const ByHandle*>(iArguments);
  const bool local = a.ModelID == -1;
  if (a.Plain)
    return local ? new KOVOxaModelListElementTarget(*a.Data, a.Position)
                 : new KOVOxaModelListElementTarget(*a.Data, a.ModelID, a.Position);
  return local ? new KOVOxaModelListElementTargetPositioned(*a.Data, a.Position, a.Number,
                                                            a.Qualifier)
               : new KOVOxaModelListElementTargetPositioned(*a.Data, a.ModelID, a.Position,
                                                            a.Number, a.Qualifier);
}

const char* TargetText(bool iByTag, bool iPlain, bool iLocal) {
  if (iByTag)
    return iPlain ? "anApplyToPtr = new KOVOxaModelListElementTarget(iApplyToTag, "
                    "iApplyToModelID, iApplyToPosition)"
                  : "anApplyToPtr = new KOVOxaModelListElementTargetPositioned(iApplyToTag, "
                    "iApplyToModelID, iApplyToPosition, iApplyToNumber, iApplyToQualifier)";
  if (iPlain)
    return iLocal ? "anApplyToPtr = new KOVOxaModelListElementTarget(iApplyTo, iApplyToPosition)"
                  : "anApplyToPtr = new KOVOxaModelListElementTarget(iApplyTo, iApplyToModelID, "
                    "iApplyToPosition)";
  return iLocal ? "anApplyToPtr = new KOVOxaModelListElementTargetPositioned(iApplyTo, "
                  "iApplyToPosition, iApplyToNumber, iApplyToQualifier)"
                : "anApplyToPtr = new KOVOxaModelListElementTargetPositioned(iApplyTo, "
                  "iApplyToModelID, iApplyToPosition, iApplyToNumber, iApplyToQualifier)";
}

// The removal of the applier's entry: the given element, or the entry of the applied item.
HRESULT RemoveFromApplyTo(KOVOxaModelRootHandler_KOVOxaModelList& ioList, const char* iTypeText,
                          KOVOxaModelDataRoot* iAppliedEntity, const int& iModelID,
                          KOVOxaModelListElement* iElement) {
  KOVOXA_GUARD;
  {
    if (ioList.IsNull())
      return S_OK;
    KOVOXA_CHECK(ioList->GetListType() != KOVOxaListTypeApplyTo, KOVOxaErrorTypeINVALID_CONDITION,
                 iTypeText);
    if (iElement) {
      KOVOxaModelListElement* anElement = iElement;
      KOVOXA_CALL(ioList->Remove(anElement));
    } else {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot anApplied(iAppliedEntity);
      KOVOXA_CALL(ioList->Remove(anApplied, iModelID));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// ---- Entity: its one apply list must not be an apply-by list.

#define KOVOXA_ENTITY_APPLY_TO_GUARD                                                               \
  KOVOXA_CHECK(                                                                                    \
      !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() != KOVOxaListTypeApplyTo,      \
      KOVOxaErrorTypeINVALID_CONDITION, "_ApplyList->GetListType() != KOVOxaListTypeApplyTo")

HRESULT KOVOxaModelDataRootEntity::AddApplyTo(
    const unsigned int& iApplyToTag, const int& iApplyToModelID, const unsigned int& iApplyToNumber,
    const KOVOxaPosition& iApplyToPosition, const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  KOVOXA_GUARD;
  {
    // An entity that is applied to cannot apply: refused before anything is bound.
    KOVOXA_ENTITY_APPLY_TO_GUARD;
    MakeOwnModelCurrent(); // the target and its element come from the item's own pools
    const ByTag a{iApplyToTag, iApplyToModelID, iApplyToNumber, iApplyToPosition,
                  iApplyToQualifier};
    KOVOXA_CALL(AppendTarget(
        _ApplyList, this, "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)", MakeByTag, &a,
        TargetText(true, IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier), false),
        oElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootEntity::AddApplyTo(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo, const int& iApplyToModelID,
    const unsigned int& iApplyToNumber, const KOVOxaPosition& iApplyToPosition,
    const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  KOVOXA_GUARD;
  {
    KOVOXA_ENTITY_APPLY_TO_GUARD;
    MakeOwnModelCurrent(); // the target and its element come from the item's own pools
    const bool plain = IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier);
    const ByHandle a{&iApplyTo,        iApplyToModelID,   iApplyToNumber,
                     iApplyToPosition, iApplyToQualifier, plain};
    KOVOXA_CALL(AppendTarget(_ApplyList, this,
                             "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)", MakeByHandle,
                             &a, TargetText(false, plain, iApplyToModelID == -1), oElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelDataRootEntity::AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                                      const int& iApplyToModelID,
                                      const KOVOxaPosition& iApplyToPosition,
                                      KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  KOVOXA_GUARD;
  {
    KOVOXA_ENTITY_APPLY_TO_GUARD;
    MakeOwnModelCurrent(); // the target and its element come from the item's own pools
    // Without number and qualifier the target is always plain.
    const ByHandle a{&iApplyTo,        iApplyToModelID,          0u,
                     iApplyToPosition, KOVOxaApplyQualifierLast, true};
    KOVOXA_CALL(AppendTarget(_ApplyList, this,
                             "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)", MakeByHandle,
                             &a, TargetText(false, true, iApplyToModelID == -1), oElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootEntity::RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity,
                                                       const int& iModelID,
                                                       KOVOxaModelListElement* iElement) {
  return RemoveFromApplyTo(_ApplyList, "_ApplyList->GetListType() != KOVOxaListTypeApplyTo",
                           iAppliedEntity, iModelID, iElement);
}

// ---- Group: may both apply and be applied to.

HRESULT KOVOxaModelDataRootGroup::AddApplyTo(
    const unsigned int& iApplyToTag, const int& iApplyToModelID, const unsigned int& iApplyToNumber,
    const KOVOxaPosition& iApplyToPosition, const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent();
  const ByTag a{iApplyToTag, iApplyToModelID, iApplyToNumber, iApplyToPosition, iApplyToQualifier};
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
  const bool plain = IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier);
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
  const ByHandle a{&iApplyTo,        iApplyToModelID,          0u,
                   iApplyToPosition, KOVOxaApplyQualifierLast, true};
  return AppendTarget(_ApplyToList, this, "_ApplyToList = AllocateApplyList(KOVOxaListTypeApplyTo)",
                      MakeByHandle, &a, TargetText(false, true, iApplyToModelID == -1), oElement);
}

HRESULT KOVOxaModelDataRootGroup::RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity,
                                                      const int& iModelID,
                                                      KOVOxaModelListElement* iElement) {
  return RemoveFromApplyTo(_ApplyToList, "_ApplyToList->GetListType() != KOVOxaListTypeApplyTo",
                           iAppliedEntity, iModelID, iElement);
}
