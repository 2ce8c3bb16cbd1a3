#pragma once
// Repeated keyed searches in one list. SetUp reads the list once into atoms (item and
// criterion) sorted by the criterion, can rewrite the list in that order, and chooses how Find
// answers: a direct table indexed by the criterion, a binary search, or a bisection that returns
// the first of a run of equal criteria. The searcher holds a reference on the list and on every
// item it keeps; it does not follow later changes of the list.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

enum KOVOxaModelSearchType : int {
  KOVOxaModelSearchTypeDirect = 0,
  KOVOxaModelSearchTypeBinary = 1,
  KOVOxaModelSearchTypeDichotomic = 2
};

class KOVOxaModelListSorter;

class KOVZYN_EXPORT KOVOxaModelListSearcher {
public:
  // ApplyTo, ApplyBy and Physical lists cannot be searched this way.
  KOVOxaModelListSearcher(const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort,
                          const KOVOxaModelSearchType& iSearchType);
  virtual ~KOVOxaModelListSearcher();
  KOVOxaModelListSearcher(const KOVOxaModelListSearcher&) = delete;
  KOVOxaModelListSearcher& operator=(const KOVOxaModelListSearcher&) = delete;

  // Number compare types only. A second SetUp starts again from the search type asked at
  // construction. The rewrite (iUpdateList) is refused on Children and Parent lists, whose
  // elements are shared with the other item's list.
  HRESULT SetUp(const KOVOxaCompareType& iCompareType, const unsigned char& iUpdateList);
  // iValue points to the searched number, of the criterion's width: a pointer for the pointer
  // types, an unsigned 32-bit value for tag, physical type and data type, else a signed 32-bit.
  HRESULT Find(KOVOxaModelRootHandler_KOVOxaModelRoot& oFound, const void* iValue);

  KOVOxaModelSearchType GetSearchType() const { return _SearchType; }
  const uint64_t& GetListLength() const { return _ListLength; }

protected:
  // _ListData is the element's data as the list holds it (the item or its element target),
  // written back as it was when the list is rewritten.
  struct Atom {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot _DataToSort;
    int64_t _Criterion;
    KOVOxaModelRootHandler_KOVOxaModelRoot _ListData;
  };

  // The number criterion of a data root, in a process-wide variable that the next read
  // overwrites; the name types and values above 10 stop the program.
  static void* GetCriterion(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataToSort,
                            const KOVOxaCompareType& iCompareType);
  // Three-way comparison of two atoms by their criteria.
  static int CompareInteger(const void* iFirstAtom, const void* iSecondAtom);

  HRESULT Prepare();
  HRESULT UpdateList();
  HRESULT FindDirect(KOVOxaModelRootHandler_KOVOxaModelRoot& oFound, int64_t iValue);
  HRESULT FindBinary(KOVOxaModelRootHandler_KOVOxaModelRoot& oFound, int64_t iValue);
  HRESULT FindDichot(KOVOxaModelRootHandler_KOVOxaModelRoot& oFound, int64_t iValue);
  HRESULT Reset();

  Atom* _ListAtoms;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot* _DirectAccess;
  KOVOxaModelRootHandler_KOVOxaModelList _ListToSort;
  uint64_t _ListLength;
  uint64_t _DuplicateCount;
  int64_t _SmallestCriterion;
  int64_t _LargestCriterion;
  int64_t _Span;
  KOVOxaCompareType _CompareType;
  KOVOxaModelSearchType _SearchType;
  KOVOxaModelSearchType _AskedSearchType;
  // Atoms held in _ListAtoms, slots held in _DirectAccess.
  uint64_t _NbAtoms;
  uint64_t _NbDirect;

  friend class KOVOxaModelListSorter;
};
