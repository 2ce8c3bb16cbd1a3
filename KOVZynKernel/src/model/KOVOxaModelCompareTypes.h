#pragma once
// The compare types of the library: what each reads from a data root, how a searched value is
// read, and the one ordering rule that the list's Find and Sort, the searcher and the sorter
// share. Numbers compare three-way on their full 64-bit width, so every sort and every search
// sees one consistent, transitive order; names compare by unsigned bytes.
#include "KOVOxaEnumerations.h"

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
};
