#pragma once
// Sorts the items of one list by one compare type, or by a first and a second, and can rewrite
// the list so that it reads in that order: the elements keep their places and links, their data
// move. The chained body builds one to serve the list's Sort and sorted Find; unlike the
// searcher, the sorter also sorts by the two name types.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVZYN_EXPORT KOVOxaModelListSorter {
public:
  // ApplyTo, ApplyBy and Physical lists cannot be sorted this way.
  explicit KOVOxaModelListSorter(const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort);
  virtual ~KOVOxaModelListSorter();
  KOVOxaModelListSorter(const KOVOxaModelListSorter&) = delete;
  KOVOxaModelListSorter& operator=(const KOVOxaModelListSorter&) = delete;

  // Without iUpdateList the sorted atoms stay until Reset or destruction; with it the list is
  // rewritten (refused on Children and Parent lists, whose elements the other item's list
  // shares) and the atoms are released.
  HRESULT Sort(const KOVOxaCompareType& iCompareType, const unsigned char& iUpdateList);
  HRESULT Sort(const KOVOxaCompareType& iCompareType, const KOVOxaCompareType& iSecondCompareType,
               const unsigned char& iUpdateList);
  // The criterion of an item for any compare type, in a process-wide variable that the next
  // read overwrites: the number, or for the name types the address of the name (never null).
  void* GetCriterion(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataToSort,
                     const KOVOxaCompareType& iCompareType);
  HRESULT Reset();

  // The items in sorted order while the atoms are held (after a sort without update): the
  // number of atoms, and the item of one.
  uint64_t GetNbSortedItems() const;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot GetSortedItem(uint64_t iPosition) const;
  const uint64_t& GetListLength() const { return _ListLength; }

protected:
  // _ListData is the element's data as the list holds it (the item or its element target),
  // written back as it was when the list is rewritten.
  struct SingleAtom {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot _DataToSort;
    int64_t _Criterion;
    KOVOxaModelRootHandler_KOVOxaModelRoot _ListData;
  };
  struct DoubleAtom {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot _DataToSort;
    int64_t _Criterion;
    int64_t _SecondCriterion;
    KOVOxaModelRootHandler_KOVOxaModelRoot _ListData;
  };

  HRESULT Prepare(const KOVOxaCompareType& iCompareType);
  HRESULT Prepare(const KOVOxaCompareType& iCompareType,
                  const KOVOxaCompareType& iSecondCompareType);
  HRESULT UpdateList(const SingleAtom* iAtoms);
  HRESULT UpdateList(const DoubleAtom* iAtoms);

  SingleAtom* _ListAtomsSingleCriterion;
  DoubleAtom* _ListAtomsDoubleCriterion;
  KOVOxaModelRootHandler_KOVOxaModelList _ListToSort;
  uint64_t _ListLength;
  uint64_t _NbAtoms;

private:
  template <class A>
  HRESULT Fill(A* ioAtoms, const KOVOxaCompareType& iCompareType,
               const KOVOxaCompareType& iSecondCompareType);
  template <class A> HRESULT Rewrite(const A* iAtoms);
  template <class A> void Release(A*& ioAtoms);
};
