#pragma once
// The compare types of the library: what each reads from a data root, how a searched value is
// read, and the one ordering rule that the list's Find and Sort, the searcher and the sorter
// share. Numbers compare three-way on their full 64-bit width, so every sort and every search
// sees one consistent, transitive order; names compare by unsigned bytes.
#include "KOVOxaEnumerations.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelRootHandler.h"

#include <cstdint>

class KOVOxaModelRoot;
class KOVOxaModelDataRoot;

struct KOVOxaModelCompareTypes {
  static int IsNameType(const KOVOxaCompareType& iCompareType) {
    return iCompareType == KOVOxaCompareTypeSolvName || iCompareType == KOVOxaCompareTypeUserName;
  }
  // The criterion of a data root: a number (sign- or zero-extended as its field is) or, for the
  // name types, the name (the empty string when the item has none, never null). A compare type
  // above 10 stops the program.
  static void ReadCriterion(const KOVOxaModelDataRoot* iData, const KOVOxaCompareType& iCompareType,
                            int64_t& oNumber, const char*& oName);
  // A searched number read with the width and signedness of the criterion it is compared with:
  // a pointer for the two pointer types, an unsigned 32-bit value for the tag, physical type and
  // data type, a signed 32-bit value otherwise.
  static int64_t ReadValue(const KOVOxaCompareType& iCompareType, const void* iValue);
  // The item behind a list's data, for the searcher and the sorter: the data root itself or the
  // data of its element target; anything else is a broken invariant.
  static KOVOxaModelDataRoot* ItemOf(KOVOxaModelRoot* aListIterator);

  static int CompareNumbers(int64_t iFirst, int64_t iSecond) {
    return iFirst < iSecond ? -1 : (iFirst > iSecond ? 1 : 0);
  }
  static int CompareNames(const char* iFirst, const char* iSecond);

  // The lists the searcher and the sorter work on: not empty handles, not apply or physical
  // lists; anything else is a broken invariant.
  static void CheckSortableList(const KOVOxaModelRootHandler_KOVOxaModelList& iList);
  // Writes the atoms' own list data (an element target stays a target) back into the list in
  // their order, and leaves the cursor off, as the sorted search expects. Children and parent
  // lists are refused: rewriting them would break the pairing with the other item's list.
  template <class A>
  static HRESULT RewriteList(KOVOxaModelList* ioList, const A* iAtoms, uint64_t iNbAtoms,
                             uint64_t iListLength);
  // Builds one atom per entry of the list in its order (its item and its own list data, then
  // iSetKeys(atom) reads the keys), counting each in ioNbAtoms as it is built so that a failure
  // releases exactly those; a walk that does not meet the length read fails.
  template <class A, class SetKeys>
  static HRESULT FillAtoms(KOVOxaModelList* ioList, A* ioAtoms, uint64_t iListLength,
                           uint64_t& ioNbAtoms, SetKeys iSetKeys);
};

template <class A, class SetKeys>
HRESULT KOVOxaModelCompareTypes::FillAtoms(KOVOxaModelList* ioList, A* ioAtoms,
                                           uint64_t iListLength, uint64_t& ioNbAtoms,
                                           SetKeys iSetKeys) {
  KOVOXA_GUARD;
  {
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    uint64_t iAtomNumber = 0;
    for (ioList->First(aData); !aData.IsNull() && iAtomNumber < iListLength; ioList->Next(aData)) {
      A* aAtom = new (&ioAtoms[iAtomNumber]) A();
      ++ioNbAtoms;
      KOVOXA_ASSERT(!(aAtom->_DataToSort = ItemOf(aData.GetAccess())).IsNull(),
                    "!(_DataToSort = iDataToSort).IsNull()");
      aAtom->_ListData = aData;
      iSetKeys(*aAtom);
      ++iAtomNumber;
    }
    // A walk that is still on an element has more elements than the length read.
    if (!aData.IsNull())
      ++iAtomNumber;
    KOVOXA_CHECK(iAtomNumber != iListLength, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAtomNumber != _ListLength");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class A>
HRESULT KOVOxaModelCompareTypes::RewriteList(KOVOxaModelList* ioList, const A* iAtoms,
                                             uint64_t iNbAtoms, uint64_t iListLength) {
  KOVOXA_GUARD;
  {
    const KOVOxaListType aListType = ioList->GetListType();
    KOVOXA_CHECK(aListType == KOVOxaListTypeChild || aListType == KOVOxaListTypeParent,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(aListType == KOVOxaListTypeChild || aListType == KOVOxaListTypeParent)");
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    uint64_t iAtomNumber = 0;
    for (ioList->First(aData); !aData.IsNull() && iAtomNumber < iNbAtoms; ioList->Next(aData)) {
      ioList->CurrentListElement()->SetElementData(aListType) = iAtoms[iAtomNumber]._ListData;
      ++iAtomNumber;
    }
    if (!aData.IsNull())
      ++iAtomNumber;
    KOVOXA_CHECK(iAtomNumber != iListLength, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAtomNumber != _ListLength");
    while (!aData.IsNull())
      ioList->Next(aData);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
