// The compare types: the key each reads from a data root and the three-way comparison of keys.
#include "model/KOVOxaModelCompareTypes.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelListElementTarget.h"

// Reduces data roots and searched values to keys that sorting and searching can compare.
// ReadCriterion yields an item's key as a 64-bit number or a name, and ReadValue widens a searched
// number by the same rules, so that both sides can be compared directly. CompareNames orders
// names, where "ab" comes before "abc" because the terminator is the smaller byte. ItemOf finds
// the data root behind a list entry, and CheckSortableList rejects unsuitable lists before work
// starts.
int KOVOxaModelCompareTypes::CompareNames(const char* iFirst, const char* iSecond) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(iFirst);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(iSecond);
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  if (*a == *b)
    return 0;
  // Being unsigned, byte 0xC3 counts as 195 and sorts after 'z' (122); as a signed char it would
  // be negative and sort before it.
  return *a < *b ? -1 : 1;
}

void KOVOxaModelCompareTypes::ReadCriterion(const KOVOxaModelDataRoot* iData,
                                            const KOVOxaCompareType& iCompareType, int64_t& oNumber,
                                            const char*& oName) {
  // Both outputs are reset first, so a name type leaves the number at 0 and a number type leaves
  // the name null.
  oNumber = 0;
  oName = nullptr;
  switch (iCompareType) {
  case KOVOxaCompareTypePointer:
    oNumber = (int64_t)(intptr_t)iData;
    break;
  case KOVOxaCompareTypeTag:
    // The step through uint32_t fixes zero extension: tag 0xFFFFFFFF gives 4294967295, not -1,
    // exactly as ReadValue gives it.
    oNumber = (int64_t)(uint32_t)iData->GetDataTag();
    break;
  case KOVOxaCompareTypeCategory:
    oNumber = iData->GetDataCategory();
    break;
  case KOVOxaCompareTypeUserNumber:
    oNumber = iData->GetDataUserNumber();
    break;
  case KOVOxaCompareTypePhysicalType:
    oNumber = (int64_t)(uint32_t)iData->GetPhysicalType();
    break;
  case KOVOxaCompareTypeSolvName:
    oName = iData->GetDataSolverName();
    break;
  case KOVOxaCompareTypeUserName:
    oName = iData->GetDataUserName();
    break;
  case KOVOxaCompareTypeExternalPointer:
    oNumber = (int64_t)(intptr_t)iData->GetDataExternal();
    break;
  case KOVOxaCompareTypeSequentialNumber:
    oNumber = iData->GetDataSeqNumber();
    break;
  case KOVOxaCompareTypeDataType:
    oNumber = (int64_t)(uint32_t)iData->GetDataType();
    break;
  case KOVOxaCompareTypeExternalTag:
    oNumber = iData->GetDataExternalTag();
    break;
  default:
    KOVOXA_UNREACHABLE();
  }
  // CompareNames dereferences its arguments without a null test, so a missing name must become an
  // empty one here.
  if (IsNameType(iCompareType) && !oName)
    oName = "";
}

int64_t KOVOxaModelCompareTypes::ReadValue(const KOVOxaCompareType& iCompareType,
                                           const void* iValue) {
  switch (iCompareType) {
  case KOVOxaCompareTypePointer:
  case KOVOxaCompareTypeExternalPointer:
    // iValue is the address of a variable holding the pointer, not the searched pointer itself.
    return (int64_t)(intptr_t) * static_cast<const void* const*>(iValue);
  case KOVOxaCompareTypeTag:
  case KOVOxaCompareTypePhysicalType:
  case KOVOxaCompareTypeDataType:
    return (int64_t) * static_cast<const uint32_t*>(iValue);
  default:
    return (int64_t) * static_cast<const int32_t*>(iValue);
  }
}

KOVOxaModelDataRoot* KOVOxaModelCompareTypes::ItemOf(KOVOxaModelRoot* aListIterator) {
  // The kind is tested before each static_cast, since the cast itself checks nothing.
  if (aListIterator->IsInheritedFromDataRoot())
    return static_cast<KOVOxaModelDataRoot*>(aListIterator);
  KOVOXA_ASSERT(aListIterator->IsAKindOf(KOVOxaModelClassTypeListElementTarget), "0");
  KOVOxaModelListElementTarget* aListElementTarget;
  // The variables are assigned inside the assertions, so the macro's condition must be evaluated
  // for them to be set at all.
  KOVOXA_ASSERT((aListElementTarget = static_cast<KOVOxaModelListElementTarget*>(aListIterator))
                        ->GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized,
                "(aListElementTarget = aListIterator)->GetTargetType() != "
                "KOVOxaModelListTargetTypeWeakUnRealized");
  KOVOxaModelDataRoot* aDataElement;
  KOVOXA_ASSERT((aDataElement = aListElementTarget->GetTargetData()),
                "!(aDataElement = aListElementTarget->GetTargetData()).IsNull()");
  return aDataElement;
}

void KOVOxaModelCompareTypes::CheckSortableList(
    const KOVOxaModelRootHandler_KOVOxaModelList& iList) {
  // This test must stay first, because the next line dereferences the handle.
  KOVOXA_ASSERT(!iList.IsNull(), "!iListToSort.IsNull()");
  const KOVOxaListType aListType = iList->GetListType();
  KOVOXA_ASSERT(!(aListType == KOVOxaListTypeApplyTo || aListType == KOVOxaListTypeApplyBy),
                "!(aListType == KOVOxaListTypeApplyTo || aListType == KOVOxaListTypeApplyBy)");
  KOVOXA_ASSERT(aListType != KOVOxaListTypePhysical, "aListType != KOVOxaListTypePhysical");
}
