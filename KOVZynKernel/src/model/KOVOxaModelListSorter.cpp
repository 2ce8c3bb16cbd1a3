#include "KOVOxaModelListSorter.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListChained.h"
#include "KOVOxaModelListElementTarget.h"

#include <algorithm>

namespace {
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;

// The item behind a list's data: the data root itself, or the data of its element target.
KOVOxaModelDataRoot* ItemOf(KOVOxaModelRoot* aListIterator) {
  if (aListIterator->IsInheritedFromDataRoot())
    return static_cast<KOVOxaModelDataRoot*>(aListIterator);
  if (!aListIterator->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    KOVFatalError("AssertionFailed:0", __FILE__, __LINE__);
  KOVOxaModelListElementTarget* aListElementTarget;
  KOVOXA_ASSERT((aListElementTarget = static_cast<KOVOxaModelListElementTarget*>(aListIterator))
                        ->GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized,
                "(aListElementTarget = aListIterator)->GetTargetType() != "
                "KOVOxaModelListTargetTypeWeakUnRealized");
  KOVOxaModelDataRoot* aDataElement;
  KOVOXA_ASSERT((aDataElement = aListElementTarget->GetTargetData()),
                "!(aDataElement = aListElementTarget->GetTargetData()).IsNull()");
  return aDataElement;
}

int CompareCriterion(const KOVOxaCompareType& iType, int64_t iNumber1, const char* iName1,
                     int64_t iNumber2, const char* iName2) {
  if (KOVOxaModelListChained::IsNameType(iType)) {
    KOVOXA_ASSERT(iName1 && iName2, "aString1 && aString2");
    return KOVOxaModelListChained::CompareNames(iName1, iName2);
  }
  return KOVOxaModelListChained::CompareNumbers(iNumber1, iNumber2);
}
} // namespace

KOVOxaModelListSorter::KOVOxaModelListSorter(
    const KOVOxaModelRootHandler_KOVOxaModelList& iListToSort)
    : _ListToSort(iListToSort), _ListLength(0) {
  KOVOXA_ASSERT(!iListToSort.IsNull(), "!iListToSort.IsNull()");
  const KOVOxaListType aListType = iListToSort->GetListType();
  KOVOXA_ASSERT(!(aListType == KOVOxaListTypeApplyTo || aListType == KOVOxaListTypeApplyBy),
                "!(aListType == KOVOxaListTypeApplyTo || aListType == KOVOxaListTypeApplyBy)");
  KOVOXA_ASSERT(aListType != KOVOxaListTypePhysical, "aListType != KOVOxaListTypePhysical");
}

KOVOxaModelListSorter::~KOVOxaModelListSorter() {
  Reset();
  _ListToSort.Nullify();
}

HRESULT KOVOxaModelListSorter::Reset() {
  std::vector<Atom>().swap(_ListAtoms);
  return S_OK;
}

HRESULT KOVOxaModelListSorter::Prepare(const KOVOxaCompareType& iCompareType,
                                       const KOVOxaCompareType& iSecondCompareType,
                                       int iNbCriteria) {
  KOVOXA_GUARD;
  {
    _ListAtoms.clear();
    _ListAtoms.reserve((size_t)_ListLength);
    const KOVOxaCompareType aTypes[2] = {iCompareType, iSecondCompareType};
    RootHandle aData;
    uint64_t iAtomNumber = 0;
    for (_ListToSort->First(aData); !aData.IsNull(); _ListToSort->Next(aData)) {
      if (iAtomNumber == _ListLength)
        break;
      Atom aAtom;
      KOVOXA_ASSERT(!(aAtom._DataToSort = ItemOf(aData.GetAccess())).IsNull(),
                    "!(_DataToSort = iDataToSort).IsNull()");
      for (int c = 0; c < iNbCriteria; ++c)
        KOVOxaModelListChained::ReadKey(aAtom._DataToSort.GetAccess(), aTypes[c], aAtom._Number[c],
                                        aAtom._Name[c]);
      _ListAtoms.push_back(aAtom);
      ++iAtomNumber;
    }
    KOVOXA_CHECK(iAtomNumber != _ListLength, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAtomNumber != _ListLength");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::UpdateList() {
  KOVOXA_GUARD;
  {
    const KOVOxaListType aListType = _ListToSort->GetListType();
    RootHandle aData;
    uint64_t iAtomNumber = 0;
    for (_ListToSort->First(aData); !aData.IsNull() && iAtomNumber < _ListAtoms.size();
         _ListToSort->Next(aData)) {
      _ListToSort->CurrentListElement()->SetElementData(aListType) =
          _ListAtoms[iAtomNumber]._DataToSort.GetAccess();
      ++iAtomNumber;
    }
    KOVOXA_CHECK(iAtomNumber != _ListLength, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAtomNumber != _ListLength");
    // The walk leaves the cursor off, as the sorted search expects.
    while (!aData.IsNull())
      _ListToSort->Next(aData);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelListSorter::Sort(const KOVOxaCompareType& iCompareType,
                                    const unsigned char& iUpdateList) {
  return Sort(iCompareType, iCompareType, iUpdateList);
}

HRESULT KOVOxaModelListSorter::Sort(const KOVOxaCompareType& iCompareType,
                                    const KOVOxaCompareType& iSecondCompareType,
                                    const unsigned char& iUpdateList) {
  KOVOXA_GUARD;
  {
    _ListLength = _ListToSort->GetListLength();
    if (_ListLength < 2)
      return S_OK;
    const int aNbCriteria = iCompareType == iSecondCompareType ? 1 : 2;
    KOVOXA_CALL(Prepare(iCompareType, iSecondCompareType, aNbCriteria));
    const KOVOxaCompareType aFirst = iCompareType, aSecond = iSecondCompareType;
    std::sort(_ListAtoms.begin(), _ListAtoms.end(), [&](const Atom& a, const Atom& b) {
      int r = CompareCriterion(aFirst, a._Number[0], a._Name[0], b._Number[0], b._Name[0]);
      if (r == 0 && aNbCriteria == 2)
        r = CompareCriterion(aSecond, a._Number[1], a._Name[1], b._Number[1], b._Name[1]);
      return r < 0;
    });
    if (!iUpdateList)
      return S_OK;
    KOVOXA_CALL(UpdateList());
    Reset();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}
