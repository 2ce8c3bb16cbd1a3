// The list: flags and queries, adding, the cursor, compare, search and sort, removing, the
// external counter and targets, over its member, chained or element body.
#include "KOVOxaModelList.h"
#include "model/KOVOxaModelListChainedStep.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelListEntry.h"

namespace {
// Presents one list interface over three states: nothing, a single element held directly, or a
// chained body for two or more. One handle, _listElement, holds either the element or the body,
// and the multiple flag tells which. Adding to a single element passes to the chained form through
// AddChained. Removals from a body go through RemoveInChained, and AfterChainedRemoval then
// returns to the smaller form when the length calls for it. The current flag is the cursor of the
// single form, while the chained body keeps its own. Calls that add, remove, search or sort need
// the editable flag.
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;
typedef KOVOxaModelRootHandler_KOVOxaModelListElement ElementHandle;
typedef KOVOxaModelRootHandler_KOVOxaModelList ListHandle;
} // namespace

// Result slot shared by all lists. GetListLength writes it on each call and returns a reference to
// it, so a caller that needs two lengths must copy the first before asking for the second.
unsigned int KOVOxaModelList::_ListLength = 0;

KOVOxaModelList::KOVOxaModelList(int iListType, unsigned char iMustBeEmpty)
    : KOVOxaModelRoot(KOVOxaModelClassTypeList) {
  // The cast to unsigned makes a negative type fail as well, since -1 becomes the largest unsigned
  // value.
  KOVOXA_ASSERT((unsigned)iListType <= 127,
                "(_RootHeader._CharBitFields._ListType = iListType) <= 127");
  // A new list is editable from the start; whether it must stay empty is the caller's choice.
  _RootHeader._Byte1 =
      (unsigned char)((iListType & KOVOxaModelListTypeMask) | KOVOxaModelListEditableMask |
                      (iMustBeEmpty ? KOVOxaModelListMustBeEmptyMask : 0));
}

unsigned int KOVOxaModelList::InternalAddRef(KOVOxaModelRoot* iObject) {
  KOVOxaModelList* list = static_cast<KOVOxaModelList*>(iObject);
  // A 16-bit count that wrapped would let a later release delete a live list.
  KOVOXA_ASSERT(list->_RootHeader._Word != 0xFFFF, "ReferenceCount < 65535");
  return ++list->_RootHeader._Word;
}

// Returns the count after the decrement and destroys nothing itself; acting on a 0 is left to the
// caller.
unsigned int KOVOxaModelList::InternalRelease(KOVOxaModelRoot* iObject) {
  return --static_cast<KOVOxaModelList*>(iObject)->_RootHeader._Word;
}

unsigned int KOVOxaModelList::InternalGetReferenceCount(KOVOxaModelRoot* iObject) {
  return static_cast<KOVOxaModelList*>(iObject)->_RootHeader._Word;
}

void KOVOxaModelList::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelList* aList = static_cast<KOVOxaModelList*>(iObject);
  // RemoveAll reads the flags kept in _Byte1, so it has to run before that byte is overwritten.
  aList->RemoveAll();
  aList->_RootHeader._Byte1 = 6;
  KOVOxaModelRoot::InternalDestructor(iObject);
}

// ---- flags and queries ------------------------------------------------------------------

const unsigned int& KOVOxaModelList::GetListLength() const {
  if (IsFlagMultiple())
    _ListLength = Chained() ? Chained()->GetListLength() : 0;
  else
    _ListLength = _listElement.IsNull() ? 0 : 1;
  return _ListLength;
}

// A must-be-empty list answers 1 without a look at its contents, and the multiple form answers 0
// without asking the body for its length.
int KOVOxaModelList::IsAnEmptyModelList() const {
  if (IsMustBeEmpty())
    return 1;
  if (IsFlagMultiple())
    return 0;
  return _listElement.IsNull();
}

// A list of no or one element counts as sorted by whatever type is asked. Otherwise the answer
// comes from the type recorded in the body; the elements themselves are not compared.
int KOVOxaModelList::IsSorted(const KOVOxaCompareType& iCompareType) const {
  if (!IsFlagMultiple() || !Chained())
    return 1;
  return Chained()->GetSortedCompareType() == iCompareType;
}

int KOVOxaModelList::IsFirstListElement(const KOVOxaModelListElement* iListElement) const {
  KOVOXA_ASSERT(IsFlagMultiple(), "IsFlagMultiple()");
  if (!Chained())
    return 0;
  return Chained()->GetFirst() == iListElement;
}

// The handle must hold data, because it is dereferenced at once; the cursor methods below test
// IsNull before they call. A target answers for the data it points to, and other data has to be a
// data root.
int KOVOxaModelList::IsElementDataDead(RootHandle& iListElementData) const {
  KOVOxaModelRoot* aData = &*iListElementData;
  if (aData->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return static_cast<KOVOxaModelListElementTarget*>(aData)->IsTargetDataDead();
  KOVOXA_ASSERT(aData->IsInheritedFromDataRoot(), "iListElementData->IsInheritedFromDataRoot()");
  return static_cast<KOVOxaModelDataRoot*>(aData)->IsDead();
}

// Gives the data root behind an element, which is either the element's own data or the data its
// target points to. A failed check ends in null.
KOVOxaModelDataRoot*
KOVOxaModelList::RetrieveElementData(KOVOxaModelListElement* iListElement) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iListElement, KOVOxaErrorTypeNULL_POINTER, "iListElement");
    KOVOxaModelRoot* aListElementData = iListElement->GetElementData(GetListType());
    KOVOXA_CHECK(!aListElementData, KOVOxaErrorTypeNULL_POINTER,
                 "aListElementData = iListElement->GetElementData(GetListType())");
    if (aListElementData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
      KOVOxaModelListElementTarget* aListElementTarget =
          static_cast<KOVOxaModelListElementTarget*>(aListElementData);
      KOVOxaModelDataRoot* aModelDataRoot = aListElementTarget->GetTargetData();
      // A target without data is realized on demand and then read again, since RealizeTarget
      // returns only a status.
      if (!aModelDataRoot) {
        KOVOXA_CALL(iListElement->RealizeTarget(GetListType()));
        aModelDataRoot = aListElementTarget->GetTargetData();
      }
      KOVOXA_CHECK(!aModelDataRoot, KOVOxaErrorTypeNULL_POINTER,
                   "aModelDataRoot = aListElementTarget->GetTargetData()");
      return aModelDataRoot;
    }
    KOVOXA_CHECK(!aListElementData->IsInheritedFromDataRoot(), KOVOxaErrorTypeINVALID_CONDITION,
                 "!aListElementData->IsInheritedFromDataRoot()");
    return static_cast<KOVOxaModelDataRoot*>(aListElementData);
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// ---- adding -----------------------------------------------------------------------------

void KOVOxaModelList::CheckAddable() const {
  KOVOXA_ASSERT(!IsMustBeEmpty() && IsEditable(), "!IsMustBeEmpty() && IsEditable()");
}

void KOVOxaModelList::CheckEditable() const {
  KOVOXA_ASSERT(IsEditable(), "IsEditable()");
}

HRESULT KOVOxaModelList::PassToChained(const char* iAllocationText) {
  KOVOXA_GUARD;
  {
    // Keeps the element in hand while _listElement changes from the element to the new body, whose
    // constructor has by then added that element.
    ElementHandle aFirstElement(Single());
    KOVOxaModelListChained* aChainedList = new KOVOxaModelListChained(GetListType(), aFirstElement);
    KOVOXA_CHECK(!aChainedList, KOVOxaErrorTypeBAD_ALLOCATION, iAllocationText);
    _listElement = aChainedList;
    FlagMultiple();
    // The body has a cursor of its own, which its Append has set on this element, so the flag of
    // the single form is dropped.
    UnFlagCurrent();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Collapse() {
  KOVOXA_GUARD;
  {
    // This handle keeps the body alive after _listElement has been given the element in its place.
    KOVOxaModelRootHandler_KOVOxaModelListChained aChainedList(Chained());
    RootHandle aData;
    // First puts the cursor on the one element left, so that CurrentListElement can return it; the
    // data is not used.
    aChainedList->First(aData);
    KOVOxaModelListElement* aListElementPtr = aChainedList->CurrentListElement();
    KOVOXA_CHECK(!aListElementPtr, KOVOxaErrorTypeNULL_POINTER,
                 "aListElementPtr = aChainedList->CurrentListElement()");
    // The body lets go of the element in Remove, and CleanLink then clears the element's own
    // links, so this handle carries it until _listElement takes over.
    ElementHandle aHeld(aListElementPtr);
    aChainedList->Remove(aListElementPtr);
    aListElementPtr->CleanLink(Index());
    KOVOXA_CHECK((_listElement = aListElementPtr).IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "(_listElement = aListElementPtr).IsNull()");
    UnFlagMultiple();
    // The surviving element becomes current wherever the chained cursor was. AddChained undoes
    // this if the list had no current element before.
    FlagCurrent();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Brings the list into the form that fits the length left in the body. From 3 elements, removing
// one leaves 2 and nothing changes; from 2 it leaves 1 and the list collapses. A length of 0,
// possible when RemoveDeletedEntries drops them all, empties the handle and both flags.
HRESULT KOVOxaModelList::AfterChainedRemoval() {
  const unsigned int aLength = Chained()->GetListLength();
  if (aLength == 1)
    return Collapse();
  if (aLength == 0) {
    _listElement.Nullify();
    UnFlagMultiple();
    UnFlagCurrent();
  }
  return S_OK;
}

// Also serves a list that is already empty, where just the handle and the flag are reset. The
// local handle keeps the element alive until CleanMembers has finished and _listElement has let
// go.
void KOVOxaModelList::EmptySingle() {
  ElementHandle aElement(Single());
  if (!aElement.IsNull())
    aElement->CleanMembers(Index());
  _listElement.Nullify();
  UnFlagCurrent();
}

// A chained body that refuses the entry in the passage gives the single form back, so that a
// chained body never holds fewer than two elements between operations.
template <class Adding>
HRESULT KOVOxaModelList::AddChained(const char* iAllocationText, KOVOxaErrorType iNoBodyType,
                                    Adding iAdd) {
  KOVOXA_GUARD;
  {
    // Both states are read before the passage, because PassToChained sets the multiple flag and
    // clears the current one.
    const int aWasSingle = !IsFlagMultiple();
    const int aHadCurrent = IsFlagCurrent();
    if (aWasSingle)
      KOVOXA_CALL(PassToChained(iAllocationText));
    KOVOxaModelListChained* aChainedList = Chained();
    // KOVOXA_CHECK takes the condition that fails, the reverse of KOVOXA_ASSERT. The error type
    // for a missing body is chosen by the caller.
    KOVOXA_CHECK(!aChainedList, iNoBodyType, "aChainedList");
    if (FAILED(iAdd(*aChainedList))) {
      // A length of 1 means that the passage moved the old element in and iAdd put nothing beside
      // it. Collapse makes that element current, so the flag is cleared again if it was not set
      // before.
      if (aWasSingle && aChainedList->GetListLength() == 1) {
        Collapse();
        if (!aHadCurrent)
          UnFlagCurrent();
      }
      // The refusal is still reported; going back to the single form does not turn it into
      // success.
      KOVOXA_CALL(E_FAIL);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Common frame for work that needs the chained form: a missing body and a failed result of iCall
// both take the failure exit.
template <class Call> HRESULT KOVOxaModelList::OnChained(Call iCall) {
  KOVOXA_GUARD;
  {
    KOVOxaModelListChained* aChainedList = Chained();
    KOVOXA_CHECK(!aChainedList, KOVOxaErrorTypeNULL_POINTER, "aChainedList");
    KOVOXA_CALL(iCall(*aChainedList));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class Removal> HRESULT KOVOxaModelList::RemoveInChained(Removal iRemove) {
  return OnChained([&](KOVOxaModelListChained& ioChained) {
    // The length returned by the removal is not used here. AfterChainedRemoval reads it from the
    // body and may then release that body, so ioChained must not be touched after that call.
    iRemove(ioChained);
    return AfterChainedRemoval();
  });
}

// Makes iElement the whole content of an empty list and its current element. A null element leaves
// the handle empty and so fails the check.
HRESULT KOVOxaModelList::StartSingle(KOVOxaModelListElement* iElement, const char* iText) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK((_listElement = iElement).IsNull(), KOVOxaErrorTypeINVALID_CONDITION, iText);
    FlagCurrent();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// An empty root is refused here as the chained body refuses it: an element without data would
// count in the length yet end every walk at once.
HRESULT KOVOxaModelList::StartSingle(const RootHandle& iRoot) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()");
    KOVOXA_CALL(StartSingle(new KOVOxaModelListElement(iRoot),
                            "(_listElement = new KOVOxaModelListElement(aRoot)).IsNull()"));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The allocation text of the passage to chained form, as the chained constructor writes it.
static const char* const kPassText =
    "aChainedList = new KOVOxaModelListChained(GetListType(), aFirstElement)";

HRESULT KOVOxaModelList::Add(const RootHandle& aRoot) {
  CheckAddable();
  // Adding A, B and C to an empty list takes three ways: A is held directly, B builds the body
  // with A in it and is then appended, and C goes straight to the existing body.
  if (!IsFlagMultiple() && _listElement.IsNull())
    return StartSingle(aRoot);
  return AddChained("aChainedList", KOVOxaErrorTypeBAD_ALLOCATION,
                    [&](KOVOxaModelListChained& ioChained) { return ioChained.Add(aRoot); });
}

HRESULT KOVOxaModelList::Add(KOVOxaModelDataRoot* iData) {
  // A null pointer becomes an empty handle, which StartSingle or the chained Add then refuses.
  return Add(RootHandle(iData));
}

// Uses an element that the caller already has and fills only its data slot under this list's
// index, so the same element can serve another list too. In the chained form the body limits this
// to parent and apply-by lists.
HRESULT KOVOxaModelList::Add(KOVOxaModelDataRoot* iData, KOVOxaModelListElement* iListElementPtr) {
  CheckAddable();
  KOVOXA_GUARD;
  {
    if (!IsFlagMultiple() && _listElement.IsNull()) {
      KOVOXA_CHECK(!iListElementPtr, KOVOxaErrorTypeNULL_POINTER, "iListElementPtr");
      iListElementPtr->SetElementData(Index()) = iData;
      return StartSingle(iListElementPtr, "(_listElement = iListElementPtr).IsNull()");
    }
    KOVOXA_CALL(
        AddChained(kPassText, KOVOxaErrorTypeNULL_POINTER, [&](KOVOxaModelListChained& ioChained) {
          return ioChained.Add(iData, iListElementPtr);
        }));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Add(KOVOxaModelListElement* aListElement) {
  CheckAddable();
  if (!IsFlagMultiple() && _listElement.IsNull())
    return StartSingle(aListElement, "(_listElement = aListElement).IsNull()");
  return AddChained(kPassText, KOVOxaErrorTypeNULL_POINTER,
                    [&](KOVOxaModelListChained& ioChained) { return ioChained.Add(aListElement); });
}

HRESULT KOVOxaModelList::Insert(const RootHandle& aRoot, const unsigned char& iAfter) {
  CheckAddable();
  // With no neighbour to insert beside, iAfter has no effect and the entry becomes the only one.
  if (!IsFlagMultiple() && _listElement.IsNull())
    return StartSingle(aRoot);
  return AddChained(kPassText, KOVOxaErrorTypeNULL_POINTER, [&](KOVOxaModelListChained& ioChained) {
    return ioChained.Insert(aRoot, iAfter);
  });
}

HRESULT KOVOxaModelList::Insert(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                                const unsigned char& iAfter) {
  return Insert(RootHandle(aDataRoot.GetAccess()), iAfter);
}

// ---- cursor -----------------------------------------------------------------------------

void KOVOxaModelList::First(RootHandle& oData) {
  if (IsFlagMultiple()) {
    if (Chained())
      Chained()->First(oData);
    else
      oData.Nullify();
    return;
  }
  if (_listElement.IsNull()) {
    UnFlagCurrent();
    oData.Nullify();
    return;
  }
  FlagCurrent();
  oData = Single()->GetElementData(GetListType());
}

void KOVOxaModelList::Last(RootHandle& oData) {
  if (IsFlagMultiple()) {
    if (Chained())
      Chained()->Last(oData);
    else
      oData.Nullify();
    return;
  }
  // In the single form the first entry is also the last.
  First(oData);
}

// Calls StepNext of the body directly, the same step that its Next takes. In the single form a
// step in either direction leaves the only element, so the cursor is cleared and oData becomes
// empty.
void KOVOxaModelList::Next(RootHandle& oData) {
  if (IsFlagMultiple() && Chained()) {
    Chained()->StepNext(oData);
    return;
  }
  UnFlagCurrent();
  oData.Nullify();
}

void KOVOxaModelList::Previous(RootHandle& oData) {
  if (IsFlagMultiple() && Chained()) {
    Chained()->Previous(oData);
    return;
  }
  UnFlagCurrent();
  oData.Nullify();
}

void KOVOxaModelList::Current(RootHandle& oData) const {
  if (IsFlagMultiple()) {
    if (Chained())
      Chained()->Current(oData);
    else
      oData.Nullify();
    return;
  }
  // An element that is not flagged current gives empty data, so a walk that has stepped past it
  // stays ended until a call such as First sets the flag again.
  if (IsFlagCurrent() && !_listElement.IsNull())
    oData = Single()->GetElementData(GetListType());
  else
    oData.Nullify();
}

KOVOxaModelListElement* KOVOxaModelList::CurrentListElement() const {
  if (IsFlagMultiple())
    return Chained() ? Chained()->CurrentListElement() : nullptr;
  return IsFlagCurrent() ? Single() : nullptr;
}

void KOVOxaModelList::FirstNotDead(RootHandle& oData) {
  if (IsFlagMultiple()) {
    if (!Chained()) {
      oData.Nullify();
      return;
    }
    Chained()->First(oData);
    // If A is dead and B is not, First gives A, one Next gives B and the loop stops with the
    // cursor on B. With no live entry oData ends empty.
    while (!oData.IsNull() && IsElementDataDead(oData))
      Chained()->Next(oData);
    return;
  }
  First(oData);
  // A dead single entry ends the walk at once, and the flag is cleared so that Current agrees with
  // the empty oData.
  if (!oData.IsNull() && IsElementDataDead(oData)) {
    oData.Nullify();
    UnFlagCurrent();
  }
}

void KOVOxaModelList::NextNotDead(RootHandle& oData) {
  if (IsFlagMultiple() && Chained()) {
    // Steps off the present entry before testing, so the entry given by FirstNotDead is not
    // returned again.
    Chained()->Next(oData);
    while (!oData.IsNull() && IsElementDataDead(oData))
      Chained()->Next(oData);
    return;
  }
  UnFlagCurrent();
  oData.Nullify();
}

// An empty handle clears the cursor of the chained form but is ignored in the single form, where a
// filled handle must name the list's own element.
void KOVOxaModelList::SetCurrentListElement(ElementHandle& iListElement) {
  if (IsFlagMultiple()) {
    if (Chained())
      Chained()->SetCurrent(iListElement);
    return;
  }
  if (iListElement.IsNull())
    return;
  KOVOXA_ASSERT(_listElement.GetAccess() == iListElement.GetAccess(),
                "_listElement.operator KOVOxaModelRoot*() == iListElement.operator "
                "KOVOxaModelListElement*()");
  FlagCurrent();
}

// ---- compare, search, sort --------------------------------------------------------------

int KOVOxaModelList::Compare(const KOVOxaCompareType& iCompareType,
                             const void* iCompareValue) const {
  KOVOXA_ASSERT(iCompareValue, "iCompareValue");
  RootHandle aData;
  Current(aData);
  // No current entry gives -1, the same sign as an entry that sorts after iCompareValue. A caller
  // that must tell the two apart has to ask Current first.
  if (aData.IsNull())
    return -1;
  return KOVOxaModelListChained::Compare(iCompareType, iCompareValue, aData);
}

int KOVOxaModelList::Compare(const KOVOxaCompareType& iCompareType, const void* iCompareValue,
                             const RootHandle& iData) const {
  return KOVOxaModelListChained::Compare(iCompareType, iCompareValue, iData);
}

HRESULT KOVOxaModelList::Find(const KOVOxaCompareType& iCompareType,
                              const unsigned char& iSortFirst, const void* iCompareValue,
                              unsigned char& oFound) {
  // The empty start handle leaves the chained cursor where it is, and the search begins there.
  return Find(iCompareType, iSortFirst, iCompareValue, oFound, ElementHandle());
}

HRESULT KOVOxaModelList::Find(const KOVOxaCompareType& iCompareType,
                              const unsigned char& iSortFirst, const void* iCompareValue,
                              unsigned char& oFound, const ElementHandle& iStart) {
  CheckEditable();
  // Sorting first may reorder the list, which is allowed for user lists alone.
  if (iSortFirst)
    KOVOXA_ASSERT(GetListType() == KOVOxaListTypeUser, "GetListType() == KOVOxaListTypeUser");
  KOVOXA_GUARD;
  {
    oFound = 0;
    if (IsFlagMultiple()) {
      KOVOXA_CALL(OnChained([&](KOVOxaModelListChained& ioChained) {
        if (!iStart.IsNull())
          ioChained.SetCurrent(iStart);
        return ioChained.Find(ListHandle(this), iCompareType, iSortFirst, iCompareValue, oFound);
      }));
      return S_OK;
    }
    if (_listElement.IsNull()) {
      UnFlagCurrent();
      return S_OK;
    }
    // Compare works on the current entry, so the flag must be set before it. Without the flag it
    // would return -1 and a match would be missed.
    FlagCurrent();
    if (Compare(iCompareType, iCompareValue) == 0)
      oFound = 1;
    else
      UnFlagCurrent();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Sort(const KOVOxaCompareType& iCompareType, const unsigned char& iApply) {
  CheckEditable();
  KOVOXA_ASSERT(GetListType() == KOVOxaListTypeUser, "GetListType() == KOVOxaListTypeUser");
  // With no or one element there is nothing to reorder, so the call succeeds at once.
  if (!IsFlagMultiple())
    return S_OK;
  return OnChained([&](KOVOxaModelListChained& ioChained) {
    return ioChained.Sort(ListHandle(this), iCompareType, iApply);
  });
}

HRESULT KOVOxaModelList::Sort(const KOVOxaCompareType& iCompareType,
                              const KOVOxaCompareType& iSecondCompareType,
                              const unsigned char& iApply) {
  CheckEditable();
  KOVOXA_ASSERT(GetListType() == KOVOxaListTypeUser, "GetListType() == KOVOxaListTypeUser");
  if (!IsFlagMultiple())
    return S_OK;
  return OnChained([&](KOVOxaModelListChained& ioChained) {
    return ioChained.Sort(ListHandle(this), iCompareType, iSecondCompareType, iApply);
  });
}

// ---- removing ---------------------------------------------------------------------------

HRESULT KOVOxaModelList::Remove(KOVOxaModelListElement*& ioListElement) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!ioListElement, KOVOxaErrorTypeNULL_POINTER, "ioListElement");
    if (IsFlagMultiple()) {
      KOVOXA_CALL(RemoveInChained(
          [&](KOVOxaModelListChained& ioChained) { ioChained.Remove(ioListElement); }));
    } else if (Single() == ioListElement) {
      EmptySingle();
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Remove(const ElementHandle& aListElement) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(aListElement.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aListElement.IsNull()");
    // The overload called next takes a reference to a pointer, so the address needs a variable of
    // its own.
    KOVOxaModelListElement* aElement = aListElement.GetAccess();
    KOVOXA_CALL(Remove(aElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Remove(const RootHandle& aRoot) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(aRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()");
    if (IsFlagMultiple()) {
      KOVOXA_CALL(
          RemoveInChained([&](KOVOxaModelListChained& ioChained) { ioChained.Remove(aRoot); }));
      return S_OK;
    }
    KOVOxaModelListElement* aListElementPtr = Single();
    // An empty list fails here, while data that differs from the single element's data is passed
    // over with S_OK.
    KOVOXA_CHECK(!aListElementPtr, KOVOxaErrorTypeNULL_POINTER,
                 "aListElementPtr = ((KOVOxaModelListElement*)(_listElement.operator "
                 "KOVOxaModelRoot*()))");
    if (aListElementPtr->GetElementData(GetListType()) == aRoot.GetAccess())
      EmptySingle();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                                const int& iFieldModelID) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(aDataRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aDataRoot.IsNull()");
    // Starts null because the chained Remove asserts that on entry; what it hands back is not
    // used.
    KOVOxaModelListElement* aRemoved = nullptr;
    KOVOXA_CALL(Remove(aDataRoot.GetAccess(), iFieldModelID, aRemoved));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// For a chained list oListElement must be null on entry. It is left as it was when nothing
// matches, so a caller should set it to null in either form before reading it.
HRESULT KOVOxaModelList::Remove(KOVOxaModelDataRoot* aDataRootPtr, const int& iFieldModelID,
                                KOVOxaModelListElement*& oListElement) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!aDataRootPtr, KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr");
    if (IsFlagMultiple()) {
      KOVOXA_CALL(RemoveInChained([&](KOVOxaModelListChained& ioChained) {
        ioChained.Remove(aDataRootPtr, iFieldModelID, oListElement);
      }));
      return S_OK;
    }
    KOVOxaModelListElement* aListElementPtr = Single();
    KOVOXA_CHECK(!aListElementPtr, KOVOxaErrorTypeNULL_POINTER,
                 "aListElementPtr = ((KOVOxaModelListElement*)(_listElement.operator "
                 "KOVOxaModelRoot*()))");
    KOVOxaModelRoot* aListElementDataPtr = (*aListElementPtr).GetElementData(GetListType());
    KOVOXA_CHECK(!aListElementDataPtr, KOVOxaErrorTypeNULL_POINTER,
                 "aListElementDataPtr = (*aListElementPtr).GetElementData(GetListType())");
    int aMatch;
    if (aListElementDataPtr->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
      KOVOxaModelListElementTarget* aTarget =
          static_cast<KOVOxaModelListElementTarget*>(aListElementDataPtr);
      // A target has to agree in both data and field model id; the same data under another id
      // leaves the entry in place.
      aMatch = aTarget->GetTargetData() == aDataRootPtr &&
               aTarget->GetTargetFieldModelID() == iFieldModelID;
    } else {
      aMatch = aListElementDataPtr == aDataRootPtr;
    }
    if (aMatch) {
      // Held across EmptySingle so that the count can be read afterwards: 1 means that only this
      // handle is left, 2 or more that something else also holds the element.
      ElementHandle aHeld(aListElementPtr);
      EmptySingle();
      // Handed back only while another list still holds it: otherwise it dies with aHeld.
      if (aHeld->GetReferenceCount() > 1)
        oListElement = aListElementPtr;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::RemoveAll() {
  CheckEditable();
  KOVOXA_GUARD;
  {
    if (IsFlagMultiple()) {
      // Holds the body while it empties itself. The list gives up its handle and flags only after
      // the returned length has been checked to be 0.
      KOVOxaModelRootHandler_KOVOxaModelListChained aChainedList(Chained());
      KOVOXA_CHECK(aChainedList.IsNull(), KOVOxaErrorTypeNULL_POINTER, "aChainedList");
      KOVOXA_CHECK((aChainedList->RemoveAll() != 0), KOVOxaErrorTypeINVALID_CONDITION,
                   "(aChainedList->RemoveAll() != 0)");
      _listElement.Nullify();
      UnFlagMultiple();
      UnFlagCurrent();
      return S_OK;
    }
    EmptySingle();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Without a current entry nothing is removed and the result is still S_OK, in both forms.
HRESULT KOVOxaModelList::RemoveCurrent() {
  CheckEditable();
  KOVOXA_GUARD;
  {
    if (IsFlagMultiple()) {
      KOVOXA_CALL(
          RemoveInChained([&](KOVOxaModelListChained& ioChained) { ioChained.RemoveCurrent(); }));
    } else if (IsFlagCurrent()) {
      EmptySingle();
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::UnChainListElement(KOVOxaModelListElement* iListElementPtr) {
  CheckEditable();
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iListElementPtr, KOVOxaErrorTypeNULL_POINTER, "iListElementPtr");
    if (IsFlagMultiple()) {
      KOVOXA_CALL(RemoveInChained(
          [&](KOVOxaModelListChained& ioChained) { ioChained.UnChain(iListElementPtr); }));
    } else if (Single() == iListElementPtr) {
      // The element is detached with UnChain and not with CleanMembers as in EmptySingle, and this
      // handle keeps it alive after _listElement lets go.
      ElementHandle aHeld(iListElementPtr);
      iListElementPtr->UnChain(Index());
      _listElement.Nullify();
      UnFlagCurrent();
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::RemoveDeletedEntries() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!IsEditable(), KOVOxaErrorTypeINVALID_CONDITION, "!IsEditable()");
    if (IsFlagMultiple()) {
      // One pass may drop several entries, so the list can come out chained, single or empty.
      KOVOXA_CALL(RemoveInChained(
          [&](KOVOxaModelListChained& ioChained) { ioChained.RemoveDeletedEntries(); }));
      return S_OK;
    }
    RootHandle aRootIter;
    // First fetches the data to test and also sets the current flag, without which RemoveCurrent
    // would do nothing. An empty list fails the check that follows.
    First(aRootIter);
    KOVOXA_CHECK(aRootIter.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aRootIter.IsNull()");
    if (KOVOxaIsSuppressedEntry(GetListType(), aRootIter.GetAccess()))
      KOVOXA_CALL(RemoveCurrent());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- external counter and targets -------------------------------------------------------

unsigned int KOVOxaModelList::GetExternalCounter() {
  KOVOXA_GUARD;
  {
    KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
    KOVOXA_CHECK(!aCurrentListElement, KOVOxaErrorTypeNULL_POINTER, "aCurrentListElement");
    return aCurrentListElement->GetExternalCounter();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0xFFFFFFFFu;
}

// The counter belongs to the current element and not to the list, so the cursor must be placed
// before this call and before ReleaseExternalCounter.
HRESULT KOVOxaModelList::AddRefExternalCounter(unsigned int& oCounter) {
  KOVOXA_GUARD;
  {
    KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
    KOVOXA_CHECK(!aCurrentListElement, KOVOxaErrorTypeNULL_POINTER, "aCurrentListElement");
    KOVOXA_CALL(aCurrentListElement->AddRefExternalCounter(oCounter));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::ReleaseExternalCounter(unsigned int& oCounter) {
  KOVOXA_GUARD;
  {
    KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
    KOVOXA_CHECK(!aCurrentListElement, KOVOxaErrorTypeNULL_POINTER, "aCurrentListElement");
    KOVOXA_CALL(aCurrentListElement->ReleaseExternalCounter(oCounter));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A result of 0 covers two cases, no current element and a current element whose target is not
// realized.
int KOVOxaModelList::IsRealizedCurrentElementTarget() {
  KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
  return aCurrentListElement ? aCurrentListElement->IsRealizedTarget() : 0;
}

HRESULT KOVOxaModelList::RealizeCurrentElementTarget() {
  KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
  // A missing current element is answered with a plain E_FAIL before the guarded block, without
  // the error type that the counter methods give for it.
  if (!aCurrentListElement)
    return E_FAIL;
  KOVOXA_GUARD;
  { KOVOXA_CALL(aCurrentListElement->RealizeTarget(GetListType())); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelList::UnRealizeCurrentElementTarget() {
  KOVOxaModelListElement* aCurrentListElement = CurrentListElement();
  if (!aCurrentListElement)
    return E_FAIL;
  KOVOXA_GUARD;
  { KOVOXA_CALL(aCurrentListElement->UnRealizeTarget(GetListType())); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
