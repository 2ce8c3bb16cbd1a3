// The member list of one physical type: walks over the field model's collection.
#include "KOVOxaModelListMember.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"

namespace {

// Presents the items of one physical type as a list without storing them: the members are found by
// scanning the field model's data collection from a lower bound. Two cursors move together,
// _listIterator as a position in the collection and _listCurrent as an index among the members.
// With members at positions 3, 5 and 8, First leaves them at 3 and 0, and Next at 5 and 1. Dead
// members keep their index even when a walk skips them. First and Next share WalkUp, Last repeats
// Next, and the calls that would edit the list are refused.
bool IsDeadMember(const KOVOxaModelDataRoot* iItem) {
  return iItem->IsDead() != 0;
}

} // namespace

// iFirst is only a lower bound: the first member may lie at a later position. Since _listCurrent
// starts at 0 and not at the before-first mark, First has to run before Next for a walk to include
// the first member.
KOVOxaModelListMember::KOVOxaModelListMember(const unsigned int& iModelTag,
                                             const int& iPhysicalType, const int& iFirst,
                                             const int& iLength)
    : KOVOxaModelRoot(KOVOxaModelClassTypeListMember), _listFirst((unsigned int)iFirst),
      _listLength((unsigned int)iLength), _listCurrent(0), _listIterator((unsigned int)iFirst),
      _ModelTag((unsigned short)iModelTag), _PhysicalType((unsigned short)iPhysicalType) {
  _RootHeader._Byte1 = (unsigned char)KOVOxaListTypePhysicalValue;
  _RootHeader._Word = 0;
}

void KOVOxaModelListMember::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelListMember* list = static_cast<KOVOxaModelListMember*>(iObject);
  list->_listCurrent = 0;
  list->_listFirst = 0;
  KOVOxaModelRoot::InternalDestructor(iObject);
}

void KOVOxaModelListMember::Init(const unsigned int& iFirst, const unsigned int& iLength) {
  _listFirst = iFirst;
  _listLength = iLength;
  _listCurrent = 0;
  _listIterator = iFirst;
}

// The field model is looked up by its tag on each use, so the list keeps no pointer to it.
KOVOxaModelFieldModel* KOVOxaModelListMember::GetFieldModel() const {
  return KOVOxaModelFieldModelManager::GetFieldModelManager().GetFieldModelFromTag(_ModelTag);
}

unsigned int KOVOxaModelListMember::CollectionLength() const {
  KOVOxaModelFieldModel* aFieldModel = GetFieldModel();
  KOVOXA_ASSERT(aFieldModel, "aFieldModel");
  KOVOxaModelDataRootCollection* collection = aFieldModel->GetModelDataCollection();
  KOVOXA_ASSERT(collection, "_ModelDataCollection");
  return collection->GetDataLength();
}

// Gives null for an empty slot and for an item of another type. The field model and collection are
// not checked here, so callers go through CollectionLength first and keep iPosition below its
// result.
KOVOxaModelDataRoot* KOVOxaModelListMember::MemberAt(unsigned int iPosition) const {
  KOVOxaModelDataRoot* item = (*GetFieldModel()->GetModelDataCollection())[iPosition];
  return item && item->GetPhysicalType() == (int)_PhysicalType ? item : nullptr;
}

// Moves both cursors to the next member at or after iFrom. The index goes up before the dead test,
// so it counts dead members too: with a dead member at 3 and a living one at 5, a skipping walk
// from the start ends at position 5 with index 1.
void KOVOxaModelListMember::WalkUp(unsigned int iFrom,
                                   KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                   unsigned char iSkipDead) {
  const unsigned int n = CollectionLength();
  for (unsigned int pos = iFrom; pos < n; ++pos) {
    KOVOxaModelDataRoot* item = MemberAt(pos);
    if (!item)
      continue;
    ++_listCurrent; // from before the first, this wraps to 0
    if (iSkipDead && IsDeadMember(item))
      continue;
    oData = item;
    _listIterator = pos;
    return;
  }
  const bool Found = false;
  // Without skipping, the callers come here only when the length says that another member exists.
  // Finding none means the length and the collection disagree.
  if (!iSkipDead)
    KOVOXA_ASSERT(Found, "Found");
  // An index equal to the length marks the end. _listIterator keeps its old position, which the
  // range checks in Next and Previous rely on.
  _listCurrent = _listLength;
}

void KOVOxaModelListMember::First(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                  const unsigned char& iSkipDead) {
  oData.Nullify();
  if (!_listLength)
    return;
  _listIterator = _listFirst;
  _listCurrent = KOVOxaModelListMemberBeforeFirst;
  WalkUp(_listFirst, oData, iSkipDead);
  // Later walks start closer: no member lies before the one found.
  if (!iSkipDead && _listIterator > _listFirst) {
    // Done only when dead members are not skipped, since a skipped one could lie below the member
    // found and would be cut off. With a bound of 3 and the first member at 7, both this bound and
    // the field model's own entry become 7.
    _listFirst = _listIterator;
    GetFieldModel()->_ModelPhysicalTypeInstance[1][_PhysicalType] = _listIterator;
  }
}

void KOVOxaModelListMember::Next(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                 const unsigned char& iSkipDead) {
  oData.Nullify();
  if (!_listLength)
    return;
  // Stepping forward from before the first member starts the walk.
  if (_listCurrent == KOVOxaModelListMemberBeforeFirst) {
    First(oData, iSkipDead);
    return;
  }
  const unsigned int aCollectionLength = CollectionLength();
  KOVOXA_ASSERT(_listCurrent <= _listLength, "_listCurrent >= 0 && _listCurrent <= _listLength");
  KOVOXA_ASSERT(_listIterator >= _listFirst && _listIterator < aCollectionLength,
                "_listIterator >= _listFirst && _listIterator < aCollectionLength");
  // The length is not zero here, so taking 1 from it cannot wrap. With length 3 and index 2 the
  // index becomes 3, the end mark, and further calls leave it there.
  if (_listCurrent < _listLength - 1 && _listIterator < aCollectionLength - 1)
    WalkUp(_listIterator + 1, oData, iSkipDead);
  else
    _listCurrent = _listLength;
}

void KOVOxaModelListMember::Previous(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                     const unsigned char& iSkipDead) {
  oData.Nullify();
  if (!_listLength || _listCurrent == KOVOxaModelListMemberBeforeFirst)
    return;
  const unsigned int aCollectionLength = CollectionLength();
  KOVOXA_ASSERT(_listCurrent <= _listLength, "_listCurrent >= 0 && _listCurrent <= _listLength");
  KOVOXA_ASSERT(_listIterator >= _listFirst && _listIterator < aCollectionLength,
                "_listIterator >= _listFirst && _listIterator < aCollectionLength");
  // From the first member, or from the end mark, a step back returns nothing and puts the list
  // before its first member.
  if (_listCurrent == 0 || _listCurrent >= _listLength || _listIterator == 0 ||
      _listIterator == _listFirst) {
    _listCurrent = KOVOxaModelListMemberBeforeFirst;
    return;
  }
  // The loop has no condition of its own because an unsigned position would wrap below 0. The test
  // above ensures that _listIterator is greater than _listFirst, so the walk starts at or above
  // the bound and stops when it reaches it.
  for (unsigned int pos = _listIterator - 1;; --pos) {
    KOVOxaModelDataRoot* item = MemberAt(pos);
    if (item) {
      // Lowered before the dead test, as the mirror of WalkUp, so that the index stays right when
      // dead members are passed over.
      --_listCurrent;
      if (!(iSkipDead && IsDeadMember(item))) {
        oData = item;
        _listIterator = pos;
        return;
      }
    }
    if (pos == _listFirst)
      break;
  }
  const bool Found = false;
  if (!iSkipDead)
    KOVOXA_ASSERT(Found, "Found");
  _listCurrent = KOVOxaModelListMemberBeforeFirst;
}

void KOVOxaModelListMember::Last(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                 const unsigned char& iSkipDead) {
  First(oData, iSkipDead);
  if (oData.IsNull())
    return;
  // The walk ends on the last member returned, with its own index.
  KOVOxaModelRootHandler_KOVOxaModelDataRoot next;
  // The closing Next, which finds nothing, sets the index to the end mark. The saved pair is put
  // back afterwards so that Current still returns the last member and Previous can step back from
  // it.
  unsigned int iterator = _listIterator, current = _listCurrent;
  for (Next(next, iSkipDead); !next.IsNull(); Next(next, iSkipDead)) {
    oData = next;
    iterator = _listIterator;
    current = _listCurrent;
  }
  _listIterator = iterator;
  _listCurrent = current;
}

// These overloads pass 0 for the skip flag, so they return dead members as well.
#define KOVOXA_MEMBER_ROOT_FORM(iWalk)                                                             \
  void KOVOxaModelListMember::iWalk(KOVOxaModelRootHandler_KOVOxaModelRoot& oData) {               \
    KOVOxaModelRootHandler_KOVOxaModelDataRoot data;                                               \
    iWalk(data, 0);                                                                                \
    oData = data.GetAccess();                                                                      \
  }
KOVOXA_MEMBER_ROOT_FORM(First)
KOVOXA_MEMBER_ROOT_FORM(Next)
KOVOXA_MEMBER_ROOT_FORM(Previous)
KOVOXA_MEMBER_ROOT_FORM(Last)
#undef KOVOXA_MEMBER_ROOT_FORM

void KOVOxaModelListMember::Current(KOVOxaModelRootHandler_KOVOxaModelRoot& oData) {
  oData.Nullify();
  if (!_listLength)
    return;
  const unsigned int n = CollectionLength();
  // The before-first mark is the largest unsigned value, so the single test against the length
  // covers both that mark and the end mark.
  if (_listIterator < _listFirst || _listIterator >= n || _listCurrent >= _listLength)
    return;
  KOVOxaModelDataRoot* aListElementIter =
      (*GetFieldModel()->GetModelDataCollection())[_listIterator];
  KOVOXA_ASSERT(aListElementIter && aListElementIter->GetPhysicalType() == (int)_PhysicalType,
                "aListElementIter->GetPhysicalType() == (int)_PhysicalType");
  oData = aListElementIter;
}

HRESULT KOVOxaModelListMember::SetCurrent(KOVOxaModelRootHandler_KOVOxaModelRoot& iElement,
                                          int iAhead, int iBack) {
  KOVOXA_GUARD;
  {
    const KOVOxaModelRootHandler_KOVOxaModelRoot& aListElementToFound = iElement;
    // Tested before the length, so a null element is an error even for an empty list.
    KOVOXA_CHECK(aListElementToFound.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "aListElementToFound.IsNull()");
    if (!_listLength)
      return S_OK;
    const unsigned int n = CollectionLength();
    // The two offsets give a guess at the position: bound 10, 5 ahead and 2 back give 13. A guess
    // below zero wraps to a huge number and is rejected by the test against n.
    _listIterator = _listFirst - (unsigned int)iBack + (unsigned int)iAhead;
    KOVOxaModelDataRoot* found = nullptr;
    if (_listIterator < n) {
      KOVOxaModelDataRoot* aListElementIter =
          (*GetFieldModel()->GetModelDataCollection())[_listIterator];
      KOVOXA_ASSERT(aListElementIter && aListElementIter->GetPhysicalType() == (int)_PhysicalType,
                    "aListElementIter->GetPhysicalType() == (int)_PhysicalType");
      if (static_cast<KOVOxaModelRoot*>(aListElementIter) == iElement.GetAccess())
        found = aListElementIter;
    }
    // The member index is counted from the lower bound, so that later steps stay exact.
    _listCurrent = KOVOxaModelListMemberBeforeFirst;
    for (unsigned int pos = _listFirst; pos < n; ++pos) {
      KOVOxaModelDataRoot* item = MemberAt(pos);
      if (!item)
        continue;
      ++_listCurrent;
      // A confirmed guess is matched by position, otherwise by object identity. The scan from the
      // bound is needed in both cases, because only counting gives the member index.
      if (found ? pos == _listIterator
                : static_cast<KOVOxaModelRoot*>(item) == iElement.GetAccess()) {
        _listIterator = pos;
        break;
      }
      if (pos == n - 1)
        _listIterator = pos;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListMember::RemoveAll() {
  _listCurrent = 0;
  _listFirst = 0;
  return S_OK;
}

// Membership follows from the physical type of the items in the collection, so it cannot be
// changed through this list. These calls assert and return E_FAIL.
#define KOVOXA_MEMBER_REFUSED(iSignature)                                                          \
  HRESULT KOVOxaModelListMember::iSignature {                                                      \
    KOVOXA_ASSERT(0, "0");                                                                         \
    return E_FAIL;                                                                                 \
  }
KOVOXA_MEMBER_REFUSED(Add(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&))
KOVOXA_MEMBER_REFUSED(Add(const KOVOxaModelRootHandler_KOVOxaModelRoot&))
KOVOXA_MEMBER_REFUSED(Insert(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&))
KOVOXA_MEMBER_REFUSED(Insert(const KOVOxaModelRootHandler_KOVOxaModelRoot&))
KOVOXA_MEMBER_REFUSED(Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot&))
KOVOXA_MEMBER_REFUSED(Remove(const KOVOxaModelRootHandler_KOVOxaModelRoot&))
KOVOXA_MEMBER_REFUSED(RemoveCurrent())
#undef KOVOXA_MEMBER_REFUSED
