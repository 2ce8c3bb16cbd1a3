// The applier's half of an application, shared by groups and entities: the element target and
// its element in the apply-to list. The applied item's half is its AddInApplyByList.
#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelDataRootApplyParts.h"

namespace KOVOxaApplyParts {
// A plain target unless a number, a qualifier or a position other than an item's is asked.
bool IsPlainTarget(unsigned int iNumber, KOVOxaPosition iPosition,
                   KOVOxaApplyQualifier iQualifier) {
  // Zero and KOVOxaApplyQualifierLast are the values that stand for no number and no qualifier.
  // Either one being set already demands the positioned target, whatever the position.
  if (iNumber != 0 || iQualifier != KOVOxaApplyQualifierLast)
    return false;
  // These positions name a whole item. For example, KOVOxaPositionNode with number 0 is plain, but
  // the same position with number 2 has already been turned away above.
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

HRESULT AppendTarget(KOVOxaModelRootHandler_KOVOxaModelList& ioList, KOVOxaModelDataRoot* iOwner,
                     const char* iListText, KOVOxaModelListElementTarget* (*iMake)(const void*),
                     const void* iArguments, const char* iTargetText,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement,
                     const char* iOtherTypeText) {
  KOVOXA_GUARD;
  {
    // Tested ahead of any change, so on this refusal both the list and the caller's oElement keep
    // their former contents.
    KOVOXA_CHECK(iOtherTypeText && !ioList.IsNull() &&
                     ioList.GetAccess()->GetListType() != KOVOxaListTypeApplyTo,
                 KOVOxaErrorTypeINVALID_CONDITION, iOtherTypeText);
    oElement.Nullify();
    // Made on first use through the owner, and stored in the owner's own handle because ioList is
    // a reference.
    if (ioList.IsNull())
      ioList = iOwner->AllocateApplyList(KOVOxaListTypeApplyTo);
    KOVOXA_CHECK(ioList.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION, iListText);
    // The maker casts the untyped arguments back itself, so the pair must match: MakeByTag with a
    // ByTag, MakeByHandle with a ByHandle. The compiler cannot catch a mix-up.
    KOVOxaModelListElementTarget* anApplyToPtr = iMake(iArguments);
    KOVOXA_CHECK(!anApplyToPtr, KOVOxaErrorTypeBAD_ALLOCATION, iTargetText);
    // The handle holds the new target from here on, so a failing Add does not leave it without an
    // owner.
    KOVOxaModelRootHandler_KOVOxaModelRoot aTarget(anApplyToPtr);
    KOVOXA_CALL(ioList->Add(aTarget));
    // Relies on Add leaving the new entry as the current one. Nothing that moves the list's cursor
    // may come between the two calls.
    oElement = ioList->CurrentListElement();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Decides between plain and positioned from the arguments themselves. Number 0,
// KOVOxaApplyQualifierLast and a node position give the plain class; changing only the number to 2
// gives the positioned one, which also stores number and qualifier.
KOVOxaModelListElementTarget* MakeByTag(const void* iArguments) {
  const ByTag& a = *static_cast<const ByTag*>(iArguments);
  if (IsPlainTarget(a.Number, a.Position, a.Qualifier))
    return new KOVOxaModelListElementTarget((int)a.Tag, a.ModelID, a.Position);
  return new KOVOxaModelListElementTargetPositioned((int)a.Tag, a.ModelID, a.Position, a.Number,
                                                    a.Qualifier);
}

// Follows the Plain flag its caller filled in and does not call IsPlainTarget, so the flag has to
// agree with the number, position and qualifier beside it.
KOVOxaModelListElementTarget* MakeByHandle(const void* iArguments) {
  const ByHandle& a = *static_cast<const ByHandle*>(iArguments);
  // A model ID of -1 means no other model is named, and the constructors without a model ID are
  // then used. Any other value, 0 included, is passed on.
  const bool local = a.ModelID == -1;
  if (a.Plain)
    return local ? new KOVOxaModelListElementTarget(*a.Data, a.Position)
                 : new KOVOxaModelListElementTarget(*a.Data, a.ModelID, a.Position);
  return local ? new KOVOxaModelListElementTargetPositioned(*a.Data, a.Position, a.Number,
                                                            a.Qualifier)
               : new KOVOxaModelListElementTargetPositioned(*a.Data, a.ModelID, a.Position,
                                                            a.Number, a.Qualifier);
}

// Mirrors the choices of the two makers so that the recorded text names the constructor that was
// attempted; a change there needs one here. The tag form has no local variant, so iLocal has no
// effect with iByTag.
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
    // An item that never made a list has nothing to remove, which counts as success.
    if (ioList.IsNull())
      return S_OK;
    // Checked on every call, unlike in AppendTarget, because an entity's one list may hold
    // apply-by entries that must not be removed as if they were targets.
    KOVOXA_CHECK(ioList->GetListType() != KOVOxaListTypeApplyTo, KOVOxaErrorTypeINVALID_CONDITION,
                 iTypeText);
    // A given element takes precedence, and iAppliedEntity and iModelID are then ignored. Without
    // one, the entry is looked up by the applied item and its model ID.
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
} // namespace KOVOxaApplyParts
