// The list sorter: sorting a list by one or two compare types, with or without rewriting it.
#include "KOVOxaModelListSorter.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "model/KOVOxaModelCompareTypes.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {
// Sorts a list through an array of atoms, each pairing a data handle with one or two 64-bit
// criteria read before the sort starts. Sort resets the sorter, reads the list length, has Prepare
// allocate the atoms and Fill load them, then orders them with std::sort. With iUpdateList set,
// the order is written back to the list and the atoms are released; otherwise they stay for
// GetNbSortedItems and GetSortedItem until the next Reset. At most one of the two atom arrays is
// held at a time, so both share _NbAtoms as their count.
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;
typedef KOVOxaModelRootHandler_KOVOxaModelDataRoot DataHandle;

// The last criterion read.
int64_t aCriterion = 0;

// The rule of the compare type: numbers three-way, names (held as their address) by bytes.
int CompareCriteria(const KOVOxaCompareType& iCompareType, int64_t iFirst, int64_t iSecond) {
  // The type decides how the 64 bits are read: only a name type may reach the casts below, because
  // a number turned into a pointer would be dereferenced.
  if (!KOVOxaModelCompareTypes::IsNameType(iCompareType))
    return KOVOxaModelCompareTypes::CompareNumbers(iFirst, iSecond);
  const char* aString1 = reinterpret_cast<const char*>((intptr_t)iFirst);
  const char* aString2 = reinterpret_cast<const char*>((intptr_t)iSecond);
  KOVOXA_ASSERT(aString1 && aString2, "aString1 && aString2");
  return KOVOxaModelCompareTypes::CompareNames(aString1, aString2);
}
} // namespace

KOVOxaModelListSorter::KOVOxaModelListSorter(
    const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort)
    : _ListAtomsSingleCriterion(nullptr), _ListAtomsDoubleCriterion(nullptr),
      _ListToSort(iListToSort), _ListLength(0), _NbAtoms(0) {
  KOVOxaModelCompareTypes::CheckSortableList(iListToSort);
}

KOVOxaModelListSorter::~KOVOxaModelListSorter() {
  // The atoms hold data handles, so they are destroyed before the list handle is given up.
  Reset();
  _ListToSort.Nullify();
}

// The result points at the shared aCriterion, so it must be copied before the next call overwrites
// it. For a name type the value is the address of the name, not its text, so the name must stay in
// place while atoms are compared.
void* KOVOxaModelListSorter::GetCriterion(const DataHandle& iDataToSort,
                                          const KOVOxaCompareType& iCompareType) {
  const char* aName;
  KOVOxaModelCompareTypes::ReadCriterion(iDataToSort.GetAccess(), iCompareType, aCriterion, aName);
  if (KOVOxaModelCompareTypes::IsNameType(iCompareType))
    aCriterion = (int64_t)(intptr_t)aName;
  return &aCriterion;
}

template <class A> void KOVOxaModelListSorter::Release(A*& ioAtoms) {
  if (!ioAtoms)
    return;
  // The block comes from KOVOxaMalloc, so the atoms' destructors are run by hand to let their data
  // handles go before the memory is freed.
  for (uint64_t i = 0; i < _NbAtoms; ++i)
    ioAtoms[i].~A();
  KOVOxaFree(&ioAtoms, "ioAtoms");
  ioAtoms = nullptr;
}

HRESULT KOVOxaModelListSorter::Reset() {
  // Both releases read _NbAtoms to know how many atoms to destroy, so the count is cleared only
  // after them. Calling this with nothing held does nothing, which lets Sort and the destructor
  // call it freely.
  Release(_ListAtomsSingleCriterion);
  Release(_ListAtomsDoubleCriterion);
  _NbAtoms = 0;
  return S_OK;
}

uint64_t KOVOxaModelListSorter::GetNbSortedItems() const {
  return (_ListAtomsSingleCriterion || _ListAtomsDoubleCriterion) ? _NbAtoms : 0;
}

// A position at or past the count gives a default-constructed handle; with no atoms held the count
// is 0, so that covers every position.
DataHandle KOVOxaModelListSorter::GetSortedItem(uint64_t iPosition) const {
  if (iPosition >= GetNbSortedItems())
    return DataHandle();
  return _ListAtomsSingleCriterion ? _ListAtomsSingleCriterion[iPosition]._DataToSort
                                   : _ListAtomsDoubleCriterion[iPosition]._DataToSort;
}

template <class A>
HRESULT KOVOxaModelListSorter::Fill(A* ioAtoms, const KOVOxaCompareType& iCompareType,
                                    const KOVOxaCompareType& iSecondCompareType) {
  KOVOXA_GUARD;
  {
    // FillAtoms leaves in _NbAtoms the number of atoms that the sort, the rewrite and Release then
    // work on; the lambda supplies the criteria of each one.
    KOVOXA_CALL(KOVOxaModelCompareTypes::FillAtoms(
        _ListToSort.GetAccess(), ioAtoms, _ListLength, _NbAtoms, [&](A& ioAtom) {
          ioAtom._Criterion =
              *static_cast<int64_t*>(GetCriterion(ioAtom._DataToSort, iCompareType));
          // Compiled for DoubleAtom only. The first criterion has already been copied into the
          // atom, so the second read may reuse the shared slot.
          if constexpr (std::is_same<A, DoubleAtom>::value)
            ioAtom._SecondCriterion =
                *static_cast<int64_t*>(GetCriterion(ioAtom._DataToSort, iSecondCompareType));
        }));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::Prepare(const KOVOxaCompareType& iCompareType) {
  KOVOXA_GUARD;
  {
    // KOVOXA_CHECK fails when its condition is true. The length test comes first so that a length
    // above INT32_MAX never reaches the cast to int in the allocation call.
    KOVOXA_CHECK(_ListLength > (uint64_t)INT32_MAX ||
                     KOVOxaMalloc(&_ListAtomsSingleCriterion, (unsigned)sizeof(SingleAtom),
                                  (int)_ListLength, 10, "_ListAtomsSingleCriterion", __FILE__,
                                  __LINE__, "SingleAtom") != KOVOxaErrorTypeOK,
                 KOVOxaErrorTypeNULL_POINTER, "_ListAtomsSingleCriterion");
    // A single atom has no use for a second type, so the first is passed twice to fit the shared
    // Fill.
    KOVOXA_CALL(Fill(_ListAtomsSingleCriterion, iCompareType, iCompareType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::Prepare(const KOVOxaCompareType& iCompareType,
                                       const KOVOxaCompareType& iSecondCompareType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_ListLength > (uint64_t)INT32_MAX ||
                     KOVOxaMalloc(&_ListAtomsDoubleCriterion, (unsigned)sizeof(DoubleAtom),
                                  (int)_ListLength, 10, "_ListAtomsDoubleCriterion", __FILE__,
                                  __LINE__, "DoubleAtom") != KOVOxaErrorTypeOK,
                 KOVOxaErrorTypeNULL_POINTER, "_ListAtomsDoubleCriterion");
    KOVOXA_CALL(Fill(_ListAtomsDoubleCriterion, iCompareType, iSecondCompareType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class A> HRESULT KOVOxaModelListSorter::Rewrite(const A* iAtoms) {
  return KOVOxaModelCompareTypes::RewriteList(_ListToSort.GetAccess(), iAtoms, _NbAtoms,
                                              _ListLength);
}

HRESULT KOVOxaModelListSorter::UpdateList(const SingleAtom* iAtoms) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iAtoms, KOVOxaErrorTypeNULL_POINTER, "_ListAtomsSingleCriterion");
    KOVOXA_CALL(Rewrite(iAtoms));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::UpdateList(const DoubleAtom* iAtoms) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iAtoms, KOVOxaErrorTypeNULL_POINTER, "_ListAtomsDoubleCriterion");
    KOVOXA_CALL(Rewrite(iAtoms));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::Sort(const KOVOxaCompareType& iCompareType,
                                    const unsigned char& iUpdateList) {
  KOVOXA_GUARD;
  {
    Reset();
    _ListLength = _ListToSort->GetListLength();
    // With fewer than two elements there is nothing to order: no atoms are built, so
    // GetNbSortedItems gives 0, and the list is left as it is.
    if (_ListLength < 2)
      return S_OK;
    KOVOXA_CALL(Prepare(iCompareType));
    const KOVOxaCompareType aType = iCompareType;
    // std::sort is not stable, so items with equal criteria may end up in any relative order.
    std::sort(_ListAtomsSingleCriterion, _ListAtomsSingleCriterion + _NbAtoms,
              [aType](const SingleAtom& a, const SingleAtom& b) {
                return CompareCriteria(aType, a._Criterion, b._Criterion) < 0;
              });
    // The atoms are kept here on purpose: they are the result the caller reads through
    // GetSortedItem.
    if (!iUpdateList)
      return S_OK;
    KOVOXA_CALL(UpdateList(_ListAtomsSingleCriterion));
    // The list is marked as sorted only once the rewrite has succeeded.
    _ListToSort->SetSortedCompareType(iCompareType);
    Reset();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelListSorter::Sort(const KOVOxaCompareType& iCompareType,
                                    const KOVOxaCompareType& iSecondCompareType,
                                    const unsigned char& iUpdateList) {
  // Equal types would make the second criterion a copy of the first, so the single sort gives the
  // same order with smaller work.
  if (iCompareType == iSecondCompareType)
    return Sort(iCompareType, iUpdateList);
  KOVOXA_GUARD;
  {
    Reset();
    _ListLength = _ListToSort->GetListLength();
    if (_ListLength < 2)
      return S_OK;
    KOVOXA_CALL(Prepare(iCompareType, iSecondCompareType));
    const KOVOxaCompareType aFirst = iCompareType, aSecond = iSecondCompareType;
    // The second criterion counts only when the first ones tie: (3, 7) and (3, 5) compare 0 on 3,
    // then 5 goes before 7, while (2, 9) precedes both.
    std::sort(_ListAtomsDoubleCriterion, _ListAtomsDoubleCriterion + _NbAtoms,
              [aFirst, aSecond](const DoubleAtom& a, const DoubleAtom& b) {
                const int r = CompareCriteria(aFirst, a._Criterion, b._Criterion);
                if (r)
                  return r < 0;
                return CompareCriteria(aSecond, a._SecondCriterion, b._SecondCriterion) < 0;
              });
    if (!iUpdateList)
      return S_OK;
    KOVOXA_CALL(UpdateList(_ListAtomsDoubleCriterion));
    // Only the first type is recorded on the list; the second merely orders the ties within it.
    _ListToSort->SetSortedCompareType(iCompareType);
    Reset();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}
