// The list searcher: direct, binary and bisection search of a list by one or two compare types.
#include "KOVOxaModelListSearcher.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "model/KOVOxaModelCompareTypes.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

#include <algorithm>
#include <new>

namespace {
// Looks up list items by a numeric criterion in a sorted copy of the list. SetUp reads the items
// into atoms, sorts them, and chooses the search from the duplicates and from how densely the
// values fill their range. It then keeps either the sorted atoms or a table indexed by value, and
// Find sends the request to the matching search. SetUp must come before Find, and again after the
// list changes, because the copy does not follow it. Lists with fewer than two items are not
// copied, and Find passes those to the list itself.
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;
typedef KOVOxaModelRootHandler_KOVOxaModelDataRoot DataHandle;

// The last criterion read.
int64_t aCriterion = 0;
} // namespace

// The requested search type is stored twice because SetUp may replace the working one.
// _AskedSearchType lets the next SetUp start again from the request.
KOVOxaModelListSearcher::KOVOxaModelListSearcher(
    const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort,
    const KOVOxaModelSearchType& iSearchType)
    : _ListAtoms(nullptr), _DirectAccess(nullptr), _ListToSort(iListToSort), _ListLength(0),
      _DuplicateCount(0), _SmallestCriterion(0), _LargestCriterion(0), _Span(0),
      _CompareType(KOVOxaCompareTypeLast), _SearchType(iSearchType), _AskedSearchType(iSearchType),
      _NbAtoms(0), _NbDirect(0) {
  KOVOxaModelCompareTypes::CheckSortableList(iListToSort);
}

KOVOxaModelListSearcher::~KOVOxaModelListSearcher() {
  Reset();
  _ListToSort.Nullify();
}

// The result points to one variable shared by all searchers, so the value must be copied out
// before the next call, as Prepare does. Name types are refused because the criterion here is a
// number.
void* KOVOxaModelListSearcher::GetCriterion(const DataHandle& iDataToSort,
                                            const KOVOxaCompareType& iCompareType) {
  KOVOXA_ASSERT(!((unsigned)iCompareType > (unsigned)KOVOxaCompareTypeExternalTag ||
                  KOVOxaModelCompareTypes::IsNameType(iCompareType)),
                "0");
  const char* aName;
  KOVOxaModelCompareTypes::ReadCriterion(iDataToSort.GetAccess(), iCompareType, aCriterion, aName);
  return &aCriterion;
}

int KOVOxaModelListSearcher::CompareInteger(const void* iFirstAtom, const void* iSecondAtom) {
  return KOVOxaModelCompareTypes::CompareNumbers(static_cast<const Atom*>(iFirstAtom)->_Criterion,
                                                 static_cast<const Atom*>(iSecondAtom)->_Criterion);
}

// The arrays are raw memory with objects built in place, so the destructors are run by hand, for
// just as many entries as the counters say were built. This also covers a SetUp that stopped
// halfway.
HRESULT KOVOxaModelListSearcher::Reset() {
  if (_ListAtoms) {
    for (uint64_t i = 0; i < _NbAtoms; ++i)
      _ListAtoms[i].~Atom();
    KOVOxaFree(&_ListAtoms, "_ListAtoms");
  }
  if (_DirectAccess) {
    for (uint64_t i = 0; i < _NbDirect; ++i)
      _DirectAccess[i].~DataHandle();
    KOVOxaFree(&_DirectAccess, "_DirectAccess");
  }
  _ListAtoms = nullptr;
  _DirectAccess = nullptr;
  _NbAtoms = _NbDirect = 0;
  return S_OK;
}

HRESULT KOVOxaModelListSearcher::Prepare() {
  KOVOXA_GUARD;
  {
    // The length is tested first because it is cast to int for the allocation. A list longer than
    // INT32_MAX fails before any memory is requested.
    KOVOXA_CHECK(_ListLength > (uint64_t)INT32_MAX ||
                     KOVOxaMalloc(&_ListAtoms, (unsigned)sizeof(Atom), (int)_ListLength, 10,
                                  "_ListAtoms", __FILE__, __LINE__, "Atom") != KOVOxaErrorTypeOK,
                 KOVOxaErrorTypeNULL_POINTER, "_ListAtoms");
    KOVOXA_CALL(KOVOxaModelCompareTypes::FillAtoms(
        _ListToSort.GetAccess(), _ListAtoms, _ListLength, _NbAtoms, [this](Atom& ioAtom) {
          ioAtom._Criterion =
              *static_cast<int64_t*>(GetCriterion(ioAtom._DataToSort, _CompareType));
        }));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSearcher::UpdateList() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_ListAtoms, KOVOxaErrorTypeNULL_POINTER, "_ListAtoms");
    KOVOXA_CALL(KOVOxaModelCompareTypes::RewriteList(_ListToSort.GetAccess(), _ListAtoms, _NbAtoms,
                                                     _ListLength));
    _ListToSort->SetSortedCompareType(_CompareType);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSearcher::SetUp(const KOVOxaCompareType& iCompareType,
                                       const unsigned char& iUpdateList) {
  KOVOXA_GUARD;
  {
    // The condition also stores the compare type, which Prepare, UpdateList and Find read later.
    KOVOXA_ASSERT(!((_CompareType = iCompareType) == KOVOxaCompareTypeSolvName ||
                    iCompareType == KOVOxaCompareTypeUserName),
                  "!((_CompareType = iCompareType) == KOVOxaCompareTypeSolvName || iCompareType "
                  "== KOVOxaCompareTypeUserName)");
    Reset();
    _SearchType = _AskedSearchType;
    _DuplicateCount = 0;
    _SmallestCriterion = _LargestCriterion = _Span = 0;
    _ListLength = _ListToSort->GetListLength();
    if (_ListLength < 2)
      return S_OK;
    KOVOXA_CALL(Prepare());
    // The sort is not stable, so items with equal criteria may come out in an order different from
    // the list's.
    std::sort(_ListAtoms, _ListAtoms + _NbAtoms,
              [](const Atom& a, const Atom& b) { return a._Criterion < b._Criterion; });
    // Has to happen while the atoms exist, since the direct search frees them below.
    if (iUpdateList)
      KOVOXA_CALL(UpdateList());

    _SmallestCriterion = _ListAtoms[0]._Criterion;
    _LargestCriterion = _ListAtoms[_NbAtoms - 1]._Criterion;
    // The span saturates rather than wrap when the criteria lie more than 2^63 apart.
    const uint64_t aDistance = (uint64_t)_LargestCriterion - (uint64_t)_SmallestCriterion;
    // The span counts both ends: 10 to 19 gives a distance of 9 and a span of 10.
    _Span = aDistance >= (uint64_t)INT64_MAX ? INT64_MAX : (int64_t)(aDistance + 1);
    // Counts the repeats, not the groups: 4, 4, 4, 7 gives 2.
    for (uint64_t i = 1; i < _NbAtoms; ++i)
      if (_ListAtoms[i]._Criterion == _ListAtoms[i - 1]._Criterion)
        ++_DuplicateCount;

    // A direct table has one slot per value and cannot hold duplicates. Without them, a requested
    // direct search survives if the range is small or dense enough: for a span of 2000, 1800 atoms
    // give 19800 against 20000 and switch to binary, while 1900 give 20900 and stay direct. The
    // 128-bit products cannot overflow.
    if (_DuplicateCount)
      _SearchType = KOVOxaModelSearchTypeDichotomic;
    else if (_SearchType != KOVOxaModelSearchTypeDirect) {
      if (_SearchType != KOVOxaModelSearchTypeDichotomic)
        _SearchType = KOVOxaModelSearchTypeBinary;
    } else if (_Span >= 1024 && (__int128)11 * (__int128)_NbAtoms <= (__int128)10 * _Span)
      _SearchType = KOVOxaModelSearchTypeBinary;

    if (_SearchType == KOVOxaModelSearchTypeDirect) {
      // Direct is kept only for spans below 1024 or filled to about 91%: the table is small.
      KOVOXA_CHECK(KOVOxaMalloc(&_DirectAccess, (unsigned)sizeof(DataHandle), (int)_Span, 10,
                                "_DirectAccess", __FILE__, __LINE__,
                                "KOVOxaModelRootHandler_KOVOxaModelDataRoot") != KOVOxaErrorTypeOK,
                   KOVOxaErrorTypeNULL_POINTER, "_DirectAccess");
      // The counter rises with each slot built, so Reset can destroy the right number after a
      // failure.
      for (; _NbDirect < (uint64_t)_Span; ++_NbDirect)
        new (&_DirectAccess[_NbDirect]) DataHandle();
      // The slot is the distance from the smallest value: with a smallest of 10, criterion 13 goes
      // to slot 3. Values that no item has keep a null handle.
      for (uint64_t i = 0; i < _NbAtoms; ++i)
        _DirectAccess[_ListAtoms[i]._Criterion - _SmallestCriterion] = _ListAtoms[i]._DataToSort;
      for (uint64_t i = 0; i < _NbAtoms; ++i)
        _ListAtoms[i].~Atom();
      _NbAtoms = 0;
      KOVOxaFree(&_ListAtoms, "_ListAtoms");
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// A value that the prepared searches do not find still gives S_OK, with oFound null, so callers
// must test the handle.
HRESULT KOVOxaModelListSearcher::Find(RootHandle& oFound, const void* iValue) {
  oFound.Nullify();
  if (_ListLength < 2) {
    unsigned char aFound = 0;
    if (FAILED(_ListToSort->Find(_CompareType, 0, iValue, aFound)))
      return E_FAIL;
    _ListToSort->Current(oFound);
    return S_OK;
  }
  KOVOXA_ASSERT(iValue, "iValue");
  const int64_t aValue = KOVOxaModelCompareTypes::ReadValue(_CompareType, iValue);
  switch (_SearchType) {
  case KOVOxaModelSearchTypeDirect:
    return FindDirect(oFound, aValue);
  case KOVOxaModelSearchTypeBinary:
    return FindBinary(oFound, aValue);
  case KOVOxaModelSearchTypeDichotomic:
    return FindDichot(oFound, aValue);
  default:
    return E_FAIL;
  }
}

HRESULT KOVOxaModelListSearcher::FindDirect(RootHandle& oFound, int64_t iValue) {
  KOVOXA_ASSERT(_DirectAccess, "_DirectAccess");
  // Keeps the index inside the table. A value within the range can still meet a null slot, which
  // means not found.
  if (iValue < _SmallestCriterion || iValue > _LargestCriterion)
    return S_OK;
  const DataHandle& aSlot = _DirectAccess[iValue - _SmallestCriterion];
  if (!aSlot.IsNull())
    oFound = aSlot.GetAccess();
  return S_OK;
}

HRESULT KOVOxaModelListSearcher::FindBinary(RootHandle& oFound, int64_t iValue) {
  KOVOXA_ASSERT(_ListAtoms, "_ListAtoms");
  // Made on the first binary search and destroyed when the library unloads; it never holds an
  // item, only the searched criterion.
  static Atom aKeyAtom;
  aKeyAtom._Criterion = iValue;
  const Atom* aEnd = _ListAtoms + _NbAtoms;
  const Atom* aMatch =
      std::lower_bound((const Atom*)_ListAtoms, aEnd, aKeyAtom,
                       [](const Atom& a, const Atom& b) { return CompareInteger(&a, &b) < 0; });
  // The search stops at the first atom that is not smaller, which need not be equal: among 4, 7
  // and 9, looking for 5 stops at 7 and must give nothing.
  if (aMatch != aEnd && CompareInteger(aMatch, &aKeyAtom) == 0)
    oFound = aMatch->_DataToSort.GetAccess();
  return S_OK;
}

HRESULT KOVOxaModelListSearcher::FindDichot(RootHandle& oFound, int64_t iValue) {
  // After a failed SetUp there is nothing to search.
  if (!_ListAtoms || !_NbAtoms)
    return S_OK;
  if (iValue < _SmallestCriterion || iValue > _LargestCriterion)
    return S_OK;
  // Signed bounds: high may step below low, never outside the array.
  int64_t aLow = 0, aHigh = (int64_t)_NbAtoms - 1, aMiddle = -1;
  while (aLow <= aHigh) {
    // Halving the distance, not the sum, keeps the bounds from overflowing.
    const int64_t aProbe = aLow + (aHigh - aLow) / 2;
    const int64_t aCriterion = _ListAtoms[aProbe]._Criterion;
    if (aCriterion == iValue) {
      aMiddle = aProbe;
      break;
    }
    if (aCriterion < iValue)
      aLow = aProbe + 1;
    else
      aHigh = aProbe - 1;
  }
  if (aMiddle < 0)
    return S_OK;
  // Bisection may land anywhere in a run of equal values, so it steps back to the first. In 2, 5,
  // 5, 5, 9 a search for 5 hits index 2 and returns index 1.
  if (_DuplicateCount)
    while (aMiddle > 0 && _ListAtoms[aMiddle - 1]._Criterion == iValue)
      --aMiddle;
  oFound = _ListAtoms[aMiddle]._DataToSort.GetAccess();
  return S_OK;
}
