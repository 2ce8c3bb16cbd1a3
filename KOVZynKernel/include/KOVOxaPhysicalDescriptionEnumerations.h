#pragma once
// The model enumerations the rules records hold, and the physical type number.
#if __has_include("KOVOxaEnumerations.h")
#include "KOVOxaEnumerations.h"
#else
// Until the enumeration services are in the tree, the values the rules rely on.
enum KOVOxaDataType : int {
  KOVOxaDataTypeSet = 0,
  KOVOxaDataTypeEntity = 1,
  KOVOxaDataTypeCharac = 2
};
enum KOVOxaValue : int {
  KOVOxaValueNode = 8,
  KOVOxaValueElement = 9,
  KOVOxaValueGroup = 17,
  KOVOxaValueIExpression = 18,
  KOVOxaValueLast = 22
};
enum KOVOxaMathType : int { KOVOxaMathTypeScalar = 0 };
enum KOVOxaPosition : int { KOVOxaPositionLast = 13 };
enum KOVOxaDof : int { KOVOxaDofNone = 0 };
#endif

typedef int KOVOxaPhysicalType;
