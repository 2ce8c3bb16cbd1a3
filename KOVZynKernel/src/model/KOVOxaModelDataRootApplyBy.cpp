// Part of KOVOxaModelDataRoot: the applied item's half of an application (the apply-list
// allocation and the apply-by list that groups and entities keep), and the dispatch of the
// apply-by and apply lists to the set, group or entity behind a data root.
#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelDataRootApplyParts.h"

// Runs the applied item's side of an application and routes requests on a data root to the class
// that holds the list. Groups and entities use the two free functions to add to and take from
// their own apply-by list, with AllocateApplyList making that list in the owner's model on first
// use. The data root methods switch on GetClassType and cast, so a caller needs only the base
// pointer. GetApplyList substitutes an empty list when none is held, while GetAndRemoveApplyList
// leaves the handle null and detaches what it returns.
KOVOxaModelList* KOVOxaModelDataRoot::AllocateApplyList(const KOVOxaListType& iApplyListType) {
  KOVOXA_GUARD;
  // Saved outside the block because the failure exit needs it too: both ways out must put the
  // caller's current model back.
  KOVOxaModelFieldModel* previous = KOVOxaModelFieldModel::_CurrentFieldModel;
  {
    KOVOXA_ASSERT(KOVOxaModelFieldModel::_CurrentFieldModel,
                  "KOVOxaModelFieldModel::_CurrentFieldModel");
    KOVOXA_CHECK(
        !(iApplyListType == KOVOxaListTypeApplyTo || iApplyListType == KOVOxaListTypeApplyBy),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!(iApplyListType == KOVOxaListTypeApplyTo || iApplyListType == KOVOxaListTypeApplyBy)");
    // The list is created while the owner's own model is current, whichever model the caller was
    // working in.
    MakeOwnModelCurrent();
    KOVOxaModelList* aListPtr = new KOVOxaModelList(iApplyListType, 0);
    // Restored before the null test, so the caller's model is current again on success as well as
    // on failure.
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

// ---- Group and entity: the apply-by list they keep themselves.

HRESULT KOVOxaAddInApplyBy(KOVOxaModelRootHandler_KOVOxaModelList& ioList,
                           KOVOxaModelDataRoot* iOwner, KOVOxaModelDataRoot* iApplier,
                           KOVOxaModelListElement* iElement, const char* iOtherTypeText) {
  KOVOXA_GUARD;
  {
    // The type test runs only when a refusal text is given. An entity whose single list already
    // holds apply-to entries fails here with INVALID_CONDITION, before the list is touched.
    KOVOXA_CHECK(iOtherTypeText && !ioList.IsNull() &&
                     ioList.GetAccess()->GetListType() != KOVOxaListTypeApplyBy,
                 KOVOxaErrorTypeINVALID_CONDITION, iOtherTypeText);
    // The list is made by the owner rather than by the applier, so it is created under the owner's
    // model even when the applier belongs to another one.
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

HRESULT KOVOxaRemoveFromApplyBy(KOVOxaModelList& ioList, KOVOxaModelDataRoot* iApplier,
                                const int& iModelID, KOVOxaModelListElement*& oElement) {
  KOVOXA_GUARD;
  {
    // An applier is required, since entries are matched by comparing its pointer.
    KOVOXA_CHECK(!iApplier, KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr");
    // This handle keeps its own reference to the element, which must outlive the unchaining so
    // that its reference count can still be read.
    KOVOxaModelRootHandler_KOVOxaModelListElement aFound;
    KOVOxaModelRootHandler_KOVOxaModelRoot anApplier;
    for (ioList.First(anApplier); !anApplier.IsNull(); ioList.Next(anApplier)) {
      // The element belongs to the entry that First or Next has just reached, so it has to be read
      // before the cursor moves on.
      KOVOxaModelListElement* e = ioList.CurrentListElement();
      if (anApplier.GetAccess() != iApplier)
        continue;
      // A target other than an element target lies in the applier's own model.
      const KOVOxaModelRoot* aTarget = e->GetElementData(KOVOxaListTypeApplyTo);
      // An entry with no target, or with a target of another class, counts as model -1. Asking for
      // iModelID -1 therefore finds such a local entry, while asking for 3 finds only an element
      // target whose field model ID is 3.
      const int aModelID =
          aTarget && aTarget->IsAKindOf(KOVOxaModelClassTypeListElementTarget)
              ? static_cast<const KOVOxaModelListElementTarget*>(aTarget)->GetTargetFieldModelID()
              : -1;
      // The search stops at the first match, so one call removes at most one entry even when the
      // same applier appears several times.
      if (aModelID == iModelID) {
        aFound = e;
        break;
      }
    }
    // Finding nothing is a success and leaves oElement as it was passed in. A caller that wants to
    // tell the cases apart must set it to null first.
    if (aFound.IsNull())
      return S_OK;
    // With a count of 2 after this call, one reference is aFound's and another holder remains, so
    // the raw pointer stays valid for the caller. With a count of 1 the element goes when the
    // block ends and oElement is not written.
    KOVOXA_CALL(ioList.UnChainListElement(aFound.GetAccess()));
    // Handed back only while the apply-to list still holds it: otherwise it dies with aFound.
    if (aFound->GetReferenceCount() > 1)
      oElement = aFound.GetAccess();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- The data root's dispatch by class type.

HRESULT KOVOxaModelDataRoot::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                              KOVOxaModelListElement* iElement) {
  // Each case relies on the derived class declaring its own AddInApplyByList. Without one, the
  // call after the cast would resolve to this method again and recurse without end. Other class
  // types get E_FAIL.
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

// Same routing for an element that comes without an applier. A class type added to one overload
// needs a case in the other as well.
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

// The applier and iModelID together pick the entry, and oElement is passed through untouched for
// the class that does the removal to fill.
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

// Takes the very element to unchain, so no applier or model ID is needed to search for it.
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

// Sets have no case here and answer 0, as they do in GetApplyList, where a set yields no apply-to
// list of its own.
unsigned char KOVOxaModelDataRoot::HadApplyTo() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<const KOVOxaModelDataRootGroup*>(this)->HadApplyTo();
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<const KOVOxaModelDataRootEntity*>(this)->HadApplyTo();
  default:
    return 0;
  }
}

// Unlike HadApplyTo, this has a case for sets, since a set can be applied to.
unsigned char KOVOxaModelDataRoot::HadApplyBy() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<const KOVOxaModelDataRootSet*>(this)->HadApplyBy();
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<const KOVOxaModelDataRootGroup*>(this)->HadApplyBy();
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<const KOVOxaModelDataRootEntity*>(this)->HadApplyBy();
  default:
    return 0;
  }
}

// ---- The apply lists as the data root hands them out.

HRESULT KOVOxaModelDataRoot::GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oApplyList,
                                          const KOVOxaListType& iApplyType) const {
  // Cleared first so that a list left in the handle by the caller cannot be taken for this item's,
  // even on the E_FAIL return below.
  oApplyList.Nullify();
  // Depends on the order of the data type enumeration: types placed after KOVOxaDataTypeEntity are
  // refused.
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
    // Any type other than apply-to selects the apply-by list here; the assertion at the end checks
    // that the list returned has the type requested.
    oApplyList = iApplyType == KOVOxaListTypeApplyTo ? group->_ApplyToList : group->_ApplyByList;
    break;
  }
  case KOVOxaModelClassTypeDataRootSet:
    // A set's apply-by list sits in its data extension. With no extension, or when apply-to is
    // asked, the handle stays null and the empty list below is used.
    if (iApplyType == KOVOxaListTypeApplyBy && !_DataExtension.IsNull())
      result = _DataExtension.GetAccess()->GetApplyByList(oApplyList);
    break;
  default:
    break;
  }
  // Callers can walk the result without a null test. The substitution also happens when the entity
  // or the extension reported a failure, so the returned status must still be checked.
  if (oApplyList.IsNull())
    oApplyList = KOVOxaModelFieldModel::GetCurrentFieldModel(*this)->GetEmptyList(iApplyType);
  KOVOXA_ASSERT(oApplyList->GetListType() == iApplyType, "oApplyList->GetListType() == iApplyType");
  return result;
}

// Transfers the held list to the caller. No empty list is supplied here, so S_OK with a null oList
// means there was nothing to take.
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
    // A reference to the member itself, so that Nullify below empties the group's field and not a
    // copy of the handle.
    KOVOxaModelRootHandler_KOVOxaModelList& held =
        iType == KOVOxaListTypeApplyTo ? group->_ApplyToList : group->_ApplyByList;
    // The caller's handle must take the list before the group's lets go, otherwise the last
    // reference could disappear in between.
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
