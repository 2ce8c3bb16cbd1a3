// The chained list body: elements linked in a ring, with its own adding, cursor, search, sort and
// removal.
#include "KOVOxaModelListChained.h"
#include "model/KOVOxaModelListChainedStep.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelCompareTypes.h"
#include "model/KOVOxaModelListEntry.h"
#include "KOVOxaModelListSorter.h"

namespace {
// Keeps the elements in a ring, linked both ways, with links and data stored in each element under
// Index(). _listFirst marks the start, its previous link leads to the last element, and
// _listCurrent is the cursor, which becomes empty when a walk passes either end. Each addition
// makes the new element current and forgets the recorded sort order. Unlink keeps that record,
// since taking one element out leaves the others in order. Removals return the length, from which
// the owning list decides whether to give up the chained form.
typedef KOVOxaModelRootHandler_KOVOxaModelListElement ElementHandle;
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;
} // namespace

// These two hold the key that ReadKey took from the entry being compared. The next comparison
// overwrites them, so they are of use only inside one Compare call.
int64_t KOVOxaModelListChained::_CompareNumberKey = 0;
const char* KOVOxaModelListChained::_CompareNameKey = nullptr;

KOVOxaModelListChained::KOVOxaModelListChained(const KOVOxaListType& iListType,
                                               const ElementHandle& iListElement)
    : KOVOxaModelRoot(KOVOxaModelClassTypeListChained), _listLength(0) {
  // The low four bits hold the list type and the bits above them the recorded sort type, so list
  // type 3 with sort type 5 would pack to 0x53. KOVOxaCompareTypeLast marks a ring whose order is
  // not known.
  _RootHeader._Word =
      (unsigned short)(((unsigned)iListType & 0x0Fu) | ((unsigned)KOVOxaCompareTypeLast << 4));
  // The element is added within the assertion, so the body leaves its constructor with a length of
  // 1.
  KOVOXA_ASSERT(SUCCEEDED(Add(iListElement.GetAccess())), "SUCCEEDED(Add(iListElement))");
}

KOVOxaModelListChained::KOVOxaModelListChained(const KOVOxaListType& iListType,
                                               const RootHandle& aModelRoot)
    : KOVOxaModelRoot(KOVOxaModelClassTypeListChained), _listLength(0) {
  _RootHeader._Word =
      (unsigned short)(((unsigned)iListType & 0x0Fu) | ((unsigned)KOVOxaCompareTypeLast << 4));
  KOVOXA_ASSERT(!aModelRoot.IsNull(), "!aModelRoot.IsNull()");
  // An element belongs to the other constructor; here Add would wrap it in a second element.
  KOVOXA_ASSERT(!aModelRoot->IsA(KOVOxaModelClassTypeListElement),
                "!aModelRoot->IsA(KOVOxaModelClassType(KOVOxaModelListElement))");
  KOVOXA_ASSERT(SUCCEEDED(Add(aModelRoot)), "SUCCEEDED(Add(aModelRoot))");
}

void KOVOxaModelListChained::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelListChained* aChained = static_cast<KOVOxaModelListChained*>(iObject);
  // Neighbours hold each other through counted links, so the ring has to be taken apart element by
  // element. Letting go of _listFirst alone would leave the cycle alive.
  aChained->RemoveAll();
  aChained->_listLength = 0;
  aChained->SetSortedCompareType(KOVOxaCompareTypeLast);
  aChained->_listFirst.Nullify();
  aChained->_listCurrent.Nullify();
  KOVOxaModelRoot::InternalDestructor(iObject);
}

void KOVOxaModelListChained::Append(KOVOxaModelListElement* E) {
  const int k = Index();
  KOVOxaModelListElement* F = _listFirst.GetAccess();
  if (!F) {
    // An only element is its own previous and next, so the ring is closed from the first element
    // on.
    _listFirst = E;
    E->SetPrevious(k) = E;
    E->SetNext(k) = E;
  } else {
    // With A and B in the ring, L is B. C gets B before it and A after it, then B's next and A's
    // previous turn to C. L must be read first, because the last of these steps replaces the link
    // it came from.
    KOVOxaModelListElement* L = F->GetPrevious(k);
    E->SetPrevious(k) = L;
    E->SetNext(k) = F;
    L->SetNext(k) = E;
    F->SetPrevious(k) = E;
  }
  _listCurrent = E;
  ++_listLength;
  // The new last element may not fit the order, so the record is dropped and the next sorted Find
  // sorts again.
  SetSortedCompareType(KOVOxaCompareTypeLast);
}

HRESULT KOVOxaModelListChained::Add(const RootHandle& aRoot) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(aRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()");
    KOVOxaModelListElement* F = _listFirst.GetAccess();
    // The constructor that takes the neighbours is used only under index 0 with a ring present; an
    // empty ring or another index goes through Append.
    if (!F || Index() != 0) {
      Append(new KOVOxaModelListElement(aRoot));
    } else {
      // The new element is made between the last and the first: its links are set by the
      // constructor; only the neighbours' links change. Its counts are those links and the
      // cursor: no handle of its own is needed on the way.
      KOVOxaModelListElement* L = F->GetPrevious(0);
      KOVOxaModelListElement* E = new KOVOxaModelListElement(aRoot, L, F);
      L->SetNext(0) = E;
      F->SetPrevious(0) = E;
      _listCurrent = E;
      ++_listLength;
      SetSortedCompareType(KOVOxaCompareTypeLast);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListChained::Add(KOVOxaModelDataRoot* aDataRootPtr,
                                    KOVOxaModelListElement* iListElementPtr) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!aDataRootPtr, KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr");
    KOVOXA_CHECK(!iListElementPtr, KOVOxaErrorTypeNULL_POINTER, "iListElementPtr");
    KOVOXA_CHECK(!(GetListType() == KOVOxaListTypeParent || GetListType() == KOVOxaListTypeApplyBy),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(GetListType() == KOVOxaListTypeParent || GetListType() == "
                 "KOVOxaListTypeApplyBy)");
    iListElementPtr->SetElementData(Index()) = aDataRootPtr;
    // This way of adding does not start a ring: there must already be an element, such as the one
    // the constructor put in.
    KOVOXA_CHECK(_listFirst.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "_listFirst.IsNull()");
    Append(iListElementPtr);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListChained::Add(KOVOxaModelListElement* aListElement) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!aListElement, KOVOxaErrorTypeNULL_POINTER, "aListElement");
    Append(aListElement);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListChained::Insert(const RootHandle& aRoot, const unsigned char& iAfter) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(aRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()");
    const int k = Index();
    KOVOxaModelListElement* F = _listFirst.GetAccess();
    if (!F) {
      Append(new KOVOxaModelListElement(aRoot));
      return S_OK;
    }
    ElementHandle E(new KOVOxaModelListElement(aRoot));
    E->UnChain(0); // its links are set below, under the list's index
    // With one element A, both links of A and E point to the other whatever iAfter says. The flag
    // only decides the start: A, E when it is set, E, A when it is not.
    if (_listLength == 1) {
      E->SetPrevious(k) = F;
      E->SetNext(k) = F;
      F->SetPrevious(k) = E;
      F->SetNext(k) = E;
      if (!iAfter)
        _listFirst = E;
    } else if (iAfter) {
      // Without a cursor, P is the last element and E becomes the new last. In A, B, C with the
      // cursor on B the result is A, B, E, C.
      KOVOxaModelListElement* P =
          _listCurrent.IsNull() ? F->GetPrevious(k) : _listCurrent.GetAccess();
      // N is taken before P's next link is overwritten, since that link is where it is found.
      ElementHandle N(P->GetNext(k));
      E->SetPrevious(k) = P;
      E->SetNext(k) = N;
      N->SetPrevious(k) = E;
      P->SetNext(k) = E;
    } else {
      // Without a cursor, P is the first element and E goes to the front.
      KOVOxaModelListElement* P = _listCurrent.IsNull() ? F : _listCurrent.GetAccess();
      ElementHandle B(P->GetPrevious(k));
      E->SetPrevious(k) = B;
      E->SetNext(k) = P;
      B->SetNext(k) = E;
      P->SetPrevious(k) = E;
      // The place before the first element is also the place after the last one, and only
      // _listFirst tells them apart. It therefore moves to E when the insertion was meant for the
      // front.
      if (P == F)
        _listFirst = E;
    }
    _listCurrent = E;
    ++_listLength;
    SetSortedCompareType(KOVOxaCompareTypeLast);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A null name is replaced before the call, so the comparison gets a valid pointer on both sides.
int KOVOxaModelListChained::CompareNames(const char* iFirst, const char* iSecond) {
  return KOVOxaModelCompareTypes::CompareNames(iFirst ? iFirst : "", iSecond ? iSecond : "");
}

void KOVOxaModelListChained::ReadKey(const KOVOxaModelDataRoot* iData,
                                     const KOVOxaCompareType& iCompareType, int64_t& oNumber,
                                     const char*& oName) {
  KOVOxaModelCompareTypes::ReadCriterion(iData, iCompareType, oNumber, oName);
}

// The sign is that of iCompareValue against the entry: seeking 20 at an entry with key 30 gives a
// negative result, which sends the sorted Find backwards. An empty handle gives -1 as well.
int KOVOxaModelListChained::Compare(const KOVOxaCompareType& iCompareType,
                                    const void* iCompareValue, const RootHandle& iListElement) {
  KOVOXA_ASSERT(iCompareValue, "iCompareValue");
  if (iListElement.IsNull())
    return -1;
  const KOVOxaModelRoot* aData = iListElement.GetAccess();
  const KOVOxaModelDataRoot* aDataRoot = nullptr;
  if (aData->IsInheritedFromDataRoot()) {
    aDataRoot = static_cast<const KOVOxaModelDataRoot*>(aData);
  } else if (aData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
    const KOVOxaModelListElementTarget* aListElementTarget;
    // A weak target has to be realized before it can be compared. A target of another kind that
    // has no data gives -1.
    KOVOXA_ASSERT((aListElementTarget = static_cast<const KOVOxaModelListElementTarget*>(aData))
                          ->GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized,
                  "(aListElementTarget = iListElement)->GetTargetType() != "
                  "KOVOxaModelListTargetTypeWeakUnRealized");
    aDataRoot = aListElementTarget->GetTargetData();
    if (!aDataRoot)
      return -1;
  } else {
    KOVOXA_UNREACHABLE();
  }
  KOVOXA_ASSERT((unsigned)iCompareType <= (unsigned)KOVOxaCompareTypeExternalTag, "0");
  ReadKey(aDataRoot, iCompareType, _CompareNumberKey, _CompareNameKey);
  // iCompareType decides how the untyped pointer is read, as a string for name types and through
  // ReadValue for the rest, so the caller's value must fit the type.
  if (IsNameType(iCompareType))
    return CompareNames(static_cast<const char*>(iCompareValue), _CompareNameKey);
  const int64_t aValue = KOVOxaModelCompareTypes::ReadValue(iCompareType, iCompareValue);
  return CompareNumbers(aValue, _CompareNumberKey);
}

void KOVOxaModelListChained::Current(RootHandle& oData) const {
  oData = DataOf(_listCurrent.GetAccess());
}

void KOVOxaModelListChained::First(RootHandle& oData) {
  _listCurrent = _listFirst;
  oData = DataOf(_listCurrent.GetAccess());
}

// No end pointer is kept, because the previous link of the first element is the last one.
void KOVOxaModelListChained::Last(RootHandle& oData) {
  if (_listFirst.IsNull())
    _listCurrent.Nullify();
  else
    _listCurrent = _listFirst->GetPrevious(Index());
  oData = DataOf(_listCurrent.GetAccess());
}

void KOVOxaModelListChained::Next(RootHandle& oData) {
  StepNext(oData);
}

void KOVOxaModelListChained::Previous(RootHandle& oData) {
  if (_listCurrent.IsNull()) {
    oData.Nullify();
    return;
  }
  // Stepping back from the first element clears the cursor and does not follow the ring round to
  // the last, which is what ends a backward walk.
  if (_listCurrent == _listFirst)
    _listCurrent.Nullify();
  else
    _listCurrent = _listCurrent->GetPrevious(Index());
  oData = DataOf(_listCurrent.GetAccess());
}

void KOVOxaModelListChained::SetCurrent(const ElementHandle& iListElement) {
  _listCurrent = iListElement;
}

HRESULT KOVOxaModelListChained::Find(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
                                     const KOVOxaCompareType& iCompareType,
                                     const unsigned char& iSortFirst, const void* iCompareValue,
                                     unsigned char& oFound) {
  oFound = 0;
  KOVOXA_GUARD;
  {
    RootHandle aData;
    if (!iSortFirst) {
      // The unsorted search runs from the cursor to the end and then from the first element up to
      // the start S. With A, B, C and the cursor on B it tests B, C, A. Without a cursor one pass
      // from the first element is enough.
      ElementHandle S(_listCurrent);
      if (S.IsNull())
        First(aData);
      while (!_listCurrent.IsNull()) {
        Current(aData);
        if (Compare(iCompareType, iCompareValue, aData) == 0) {
          oFound = 1;
          return S_OK;
        }
        Next(aData);
      }
      if (S.IsNull())
        return S_OK;
      First(aData);
      while (!_listCurrent.IsNull()) {
        // Back at S everything has been tested. The cursor rests on S again and oFound stays 0,
        // while a failed search that began without a cursor ends without one.
        if (_listCurrent == S)
          return S_OK;
        Current(aData);
        if (Compare(iCompareType, iCompareValue, aData) == 0) {
          oFound = 1;
          return S_OK;
        }
        Next(aData);
      }
      return S_OK;
    }
    if (GetSortedCompareType() != iCompareType)
      KOVOXA_CALL(Sort(iList, iCompareType, 1));
    if (_listCurrent.IsNull())
      First(aData);
    KOVOXA_ASSERT(iCompareValue, "iCompareValue");
    Current(aData);
    int r = aData.IsNull() ? -1 : Compare(iCompareType, iCompareValue, aData);
    // In sorted order only one direction can hold the value. With keys 10, 20, 30 and the cursor
    // on 30, seeking 20 takes one step back and matches. Seeking 25 also steps to 20, where r
    // turns positive and the search stops.
    if (r < 0) {
      while (r < 0) {
        // A further step would only clear the cursor, so the loop ends with r still below 0, which
        // counts as a miss.
        if (_listCurrent == _listFirst)
          break;
        Previous(aData);
        r = aData.IsNull() ? -1 : Compare(iCompareType, iCompareValue, aData);
      }
    } else if (r > 0) {
      while (r > 0) {
        Next(aData);
        if (_listCurrent.IsNull() || aData.IsNull())
          break;
        r = Compare(iCompareType, iCompareValue, aData);
      }
    }
    // Running off the end leaves r above 0, so that is a miss too. A miss clears the cursor here,
    // unlike in the unsorted search.
    if (r == 0 && !_listCurrent.IsNull())
      oFound = 1;
    else
      _listCurrent.Nullify();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListChained::Sort(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
                                     const KOVOxaCompareType& iCompareType,
                                     const unsigned char& iApply) {
  KOVOXA_GUARD;
  {
    // The shortcut can rely on the record because each addition resets it.
    if (GetSortedCompareType() == iCompareType)
      return S_OK;
    KOVOxaModelListSorter aSorter(iList);
    KOVOXA_CALL(aSorter.Sort(iCompareType, iApply));
    if (iApply)
      SetSortedCompareType(iCompareType);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// There is no shortcut here, because the record names only the first type and cannot show whether
// the second was applied. Recording the first type is enough for a later sorted Find by it.
HRESULT KOVOxaModelListChained::Sort(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
                                     const KOVOxaCompareType& iCompareType,
                                     const KOVOxaCompareType& iSecondCompareType,
                                     const unsigned char& iApply) {
  KOVOXA_GUARD;
  {
    KOVOxaModelListSorter aSorter(iList);
    KOVOXA_CALL(aSorter.Sort(iCompareType, iSecondCompareType, iApply));
    if (iApply)
      SetSortedCompareType(iCompareType);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

void KOVOxaModelListChained::Unlink(KOVOxaModelListElement* E, int iCursorToNextWhenFirst) {
  const int k = Index();
  KOVOxaModelListElement* P = E->GetPrevious(k);
  ElementHandle aHeld(E); // E stays alive while the ring lets go of it
  if (P == E) {
    _listFirst.Nullify();
    _listCurrent.Nullify();
    _listLength = 0;
    return;
  }
  KOVOxaModelListElement* N = E->GetNext(k);
  const bool wasFirst = _listFirst.GetAccess() == E;
  // A cursor on the removed element falls back to the previous one. For the first element that
  // would be the last, so a caller can ask for the next: taking A out of A, B, C leaves the cursor
  // on B with the flag set and on C without it.
  if (_listCurrent.GetAccess() == E)
    _listCurrent = (wasFirst && iCursorToNextWhenFirst) ? N : P;
  if (wasFirst)
    _listFirst = N;
  // Only the neighbours' links change. E keeps its own links until a caller clears them, as
  // UnChain does.
  P->SetNext(k) = N;
  N->SetPrevious(k) = P;
  --_listLength;
}

unsigned int& KOVOxaModelListChained::Remove(KOVOxaModelListElement* iListElement) {
  // An element that was taken out before may still have its old next link, but that neighbour no
  // longer points back to it, so a second Remove changes nothing.
  const int k = Index();
  // An element of this ring is linked both ways under the ring's index.
  if (iListElement && iListElement->GetNext(k) && iListElement->GetPrevious(k) &&
      iListElement->GetNext(k)->GetPrevious(k) == iListElement && !_listFirst.IsNull())
    Unlink(iListElement, 1);
  return _listLength;
}

unsigned int& KOVOxaModelListChained::Remove(const ElementHandle& iListElement) {
  return Remove(iListElement.GetAccess());
}

unsigned int& KOVOxaModelListChained::Remove(const RootHandle& aRoot) {
  const int k = Index();
  KOVOxaModelListElement* F = _listFirst.GetAccess();
  KOVOxaModelListElement* E = F;
  while (E) {
    // Compares the stored data itself, not the data behind a target, and stops at the first match,
    // so a later duplicate stays in the ring.
    if (E->GetElementData(k) == aRoot.GetAccess()) {
      Unlink(E, 0);
      break;
    }
    E = E->GetNext(k);
    // The ring has no null end, so meeting the first element again is what ends the walk.
    if (E == F)
      break;
  }
  return _listLength;
}

// A target must agree in both data and field model id, while data held directly matches only when
// the id is -1. Elements without data are passed over.
KOVOxaModelListElement* KOVOxaModelListChained::FindByData(const KOVOxaModelDataRoot* aDataRoot,
                                                           int iFieldModelID) const {
  const int k = Index();
  KOVOxaModelListElement* F = _listFirst.GetAccess();
  KOVOxaModelListElement* E = F;
  while (E) {
    const KOVOxaModelRoot* aData = E->GetElementData(k);
    if (aData) {
      if (aData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
        const KOVOxaModelListElementTarget* aTarget =
            static_cast<const KOVOxaModelListElementTarget*>(aData);
        if (aTarget->GetTargetData() == aDataRoot &&
            aTarget->GetTargetFieldModelID() == iFieldModelID)
          return E;
      } else if (aData == aDataRoot && iFieldModelID == -1) {
        return E;
      }
    }
    E = E->GetNext(k);
    if (E == F)
      break;
  }
  return nullptr;
}

unsigned int&
KOVOxaModelListChained::Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                               const int& iFieldModelID) {
  KOVOxaModelListElement* E = FindByData(aDataRoot.GetAccess(), iFieldModelID);
  if (E)
    Unlink(E, 0);
  return _listLength;
}

unsigned int& KOVOxaModelListChained::Remove(KOVOxaModelDataRoot* aDataRootPtr,
                                             const int& iFieldModelID,
                                             KOVOxaModelListElement*& oListElement) {
  // Null on entry lets the caller take a non-null pointer afterwards as an element handed back.
  KOVOXA_ASSERT(oListElement == NULL, "oListElement == NULL");
  KOVOxaModelListElement* E = FindByData(aDataRootPtr, iFieldModelID);
  if (E) {
    // The handle inside Unlink ends with that call, so a second one is needed to read the count
    // after it.
    ElementHandle aHeld(E);
    Unlink(E, 0);
    // Handed back only while another list still holds it: otherwise it dies with aHeld.
    if (aHeld->GetReferenceCount() > 1)
      oListElement = E;
  }
  return _listLength;
}

unsigned int& KOVOxaModelListChained::RemoveAll() {
  const int k = Index();
  if (!_listFirst.IsNull()) {
    // F stays held for the whole walk, so it can still be compared as the stop mark after its own
    // members have been cleaned.
    ElementHandle F(_listFirst);
    ElementHandle aLast(F->GetPrevious(k));
    _listFirst.Nullify();
    _listCurrent.Nullify();
    ElementHandle E(F);
    while (!E.IsNull()) {
      // The next element is taken before CleanMembers works on E, so the walk does not depend on
      // what E still holds afterwards.
      ElementHandle N(E->GetNext(k));
      E->CleanMembers(k);
      --_listLength;
      if (N.IsNull() || N == F)
        break;
      E = N;
    }
  }
  SetSortedCompareType(KOVOxaCompareTypeLast);
  // The length drops by one for each element visited, so 3 goes to 2, 1 and 0. A ring that ended
  // early on a null link would be caught here.
  KOVOXA_ASSERT(_listLength == 0, "_listLength == 0");
  return _listLength;
}

unsigned int& KOVOxaModelListChained::RemoveCurrent() {
  KOVOxaModelListElement* E = _listCurrent.GetAccess();
  if (!E)
    return _listLength;
  // The only element goes through RemoveAll, which also cleans its members and resets the sort
  // record.
  if (E->GetPrevious(Index()) == E)
    return RemoveAll();
  Unlink(E, 1);
  return _listLength;
}

unsigned int& KOVOxaModelListChained::RemoveDeletedEntries() {
  const int k = Index();
  if (_listFirst.IsNull())
    return _listLength;
  ElementHandle F(_listFirst);
  ElementHandle aOldLast(F->GetPrevious(k));
  // The start is set again at the first kept element, while the cursor stays empty after the call.
  _listFirst.Nullify();
  _listCurrent.Nullify();
  ElementHandle K;
  ElementHandle E(F);
  while (!E.IsNull()) {
    ElementHandle N(E->GetNext(k));
    KOVOxaModelRoot* aRootIter;
    KOVOXA_ASSERT((aRootIter = E->GetElementData(k)),
                  "(aRootIter = (*myNewListElement).GetElementData(DataIndex))");
    if (KOVOxaIsSuppressedEntry(GetListType(), aRootIter)) {
      E->CleanMembers(k);
      --_listLength;
    } else {
      // K is the last kept element. In A, B, C with B suppressed, A's next link is not C, so the
      // two are joined; kept elements that are still neighbours need no change.
      if (!K.IsNull() && K->GetNext(k) != E.GetAccess()) {
        K->SetNext(k) = E;
        E->SetPrevious(k) = K;
      }
      if (K.IsNull()) {
        _listFirst = E;
        // The first kept element's previous is set when the ring closes.
      }
      K = E;
    }
    if (N.IsNull() || N == F)
      break;
    E = N;
  }
  // Closes the ring from the last kept element to the first. If one element is left it is linked
  // to itself, and if none is left K is empty and there is nothing to close.
  if (_listLength != 0) {
    K->SetNext(k) = _listFirst;
    _listFirst->SetPrevious(k) = K;
  }
  return _listLength;
}

unsigned int& KOVOxaModelListChained::UnChain(KOVOxaModelListElement* iListElement) {
  if (!iListElement)
    return _listLength;
  ElementHandle aHeld(iListElement);
  // Remove needs the element's links to find its neighbours, so they are cleared only after it.
  Remove(iListElement);
  iListElement->UnChain(Index());
  return _listLength;
}
