// Part of KOVOxaPhysicalDescriptionDirectory: reachability of one physical type from another
// through authorised children.
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include "KOVOxaErrorMacros.h"
#include "KOVRawCollint.h"

// Decides whether a target type can be reached from a start type by following children lists, and
// can give the path. The two shorter overloads supply empty collections and pass on to the
// recursive one, which shares one visited list over the whole walk. The path is filled while the
// recursion returns, so it runs from the target back towards the start.
unsigned char
KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeReachable(int iTargetPhysicalType,
                                                            int iStartPhysicalType) const {
  KOVRawCollint aPath(0);
  KOVRawCollint aVisited(0);
  return IsPhysicalTypeReachable(iTargetPhysicalType, iStartPhysicalType, aPath, aVisited);
}

unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeReachable(
    int iTargetPhysicalType, int iStartPhysicalType, KOVRawCollint& oPath) const {
  KOVRawCollint aVisited(0);
  return IsPhysicalTypeReachable(iTargetPhysicalType, iStartPhysicalType, oPath, aVisited);
}

// Depth-first: each SET or ENTITY type is searched once per walk, so cycles end. A type without
// description is not reachable (its error stays recorded).
unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeReachable(
    int iTargetPhysicalType, int iStartPhysicalType, KOVRawCollint& oPath,
    KOVRawCollint& ioVisited) const {
  KOVOXA_GUARD;
  {
    const KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iStartPhysicalType, aPhysicalDescription));
    // Tested after the description is fetched, so an unknown type is not reachable even from
    // itself. A start equal to the target answers 1 and adds nothing to the path.
    if (iStartPhysicalType == iTargetPhysicalType)
      return 1;
    const KOVOxaDataType dataType = aPhysicalDescription->GetDataType();
    if (dataType != KOVOxaDataTypeSet && dataType != KOVOxaDataTypeEntity)
      return 0;
    if (!ioVisited.Locate(iStartPhysicalType, 1))
      ioVisited.Append(iStartPhysicalType);
    KOVOxaPhysicalDescriptionReferenceList* aChildren = nullptr;
    KOVOXA_CALL(aPhysicalDescription->GetChildrenList(aChildren));
    if (!aChildren)
      return 0;
    int count = 0;
    aChildren->GetNumberOfReferenceToPhysicalType(count);
    unsigned char answer = 0;
    for (int i = 0; i < count && !answer; ++i) {
      KOVOxaPhysicalDescriptionReference* aCurrentReference = nullptr;
      aChildren->GetReferenceToPhysicalType(i, aCurrentReference);
      KOVOXA_CHECK(!aCurrentReference, KOVOxaErrorTypeNULL_POINTER, "aCurrentReference");
      const int child = aCurrentReference->GetPhysicalType();
      if (!ioVisited.Locate(child, 1)) {
        answer = IsPhysicalTypeReachable(iTargetPhysicalType, child, oPath, ioVisited);
        // Only a successful branch is recorded. For 1 -> 2 -> 5 with target 5, the inner call
        // appends 5 and the outer one 2, giving 5, 2; the start type 1 is not included.
        if (answer)
          oPath.Append(child);
      }
    }
    return answer;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}
