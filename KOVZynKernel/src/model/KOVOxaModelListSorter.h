#pragma once
// Sorts the items of one list by one compare type, or by a first and a second, and can rewrite
// the list so that it reads in that order: the elements keep their places and links, their data
// move. Internal: the chained body builds one to serve the list's Sort and sorted Find.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"

#include <cstdint>
#include <vector>

class KOVOxaModelListSorter {
public:
  explicit KOVOxaModelListSorter(const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort);
  virtual ~KOVOxaModelListSorter();
  KOVOxaModelListSorter(const KOVOxaModelListSorter&) = delete;
  KOVOxaModelListSorter& operator=(const KOVOxaModelListSorter&) = delete;

  HRESULT Sort(const KOVOxaCompareType& iCompareType, const unsigned char& iUpdateList);
  HRESULT Sort(const KOVOxaCompareType& iCompareType, const KOVOxaCompareType& iSecondCompareType,
               const unsigned char& iUpdateList);
  HRESULT Reset();

private:
  struct Atom {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot _DataToSort;
    int64_t _Number[2];
    const char* _Name[2];
  };
  HRESULT Prepare(const KOVOxaCompareType& iCompareType,
                  const KOVOxaCompareType& iSecondCompareType, int iNbCriteria);
  HRESULT UpdateList();

  std::vector<Atom> _ListAtoms;
  KOVOxaModelRootHandler_KOVOxaModelList _ListToSort;
  uint64_t _ListLength;
};
