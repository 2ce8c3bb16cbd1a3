#pragma once
// Texts, identity keywords and positions of the model enumerations, one overload of each
// service per enumeration.
//
//   KOVOxaEnumString(value)          the English display text
//   KOVOxaEnumIdentity(value)        the identity keyword (the stable name streams and rules use)
//   KOVOxaIdentityEnum(keyword, v)   back from a keyword: S_OK or E_FAIL
//   KOVOxaEnumIndex(value, pos)      the position in the value list, -1 when absent; always S_OK
//   KOVOxaIndexEnum(pos, v)          the value at a position; E_FAIL and the invalid value
//                                    outside the list
//   KOVOxaEnumString(value, text)    the text in the user's language (message catalog
//                                    "KOVOxaEnumTypes"), loaded on first use
//
// None of them records an error. The texts of flag values (several flags joined by " & ") are
// written into a buffer per enumeration and per kind of text that the next call overwrites;
// they are cut to 80 characters.
#include "KOVOxaEnumerations.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

// The 23 enumerations, in the order in which the translated texts are filled.
#define KOVOXA_FOR_EACH_ENUMERATION(X)                                                             \
  X(KOVOxaValue)                                                                                   \
  X(KOVOxaSpace1DType)                                                                             \
  X(KOVOxaSpace2DType)                                                                             \
  X(KOVOxaSpace3DType)                                                                             \
  X(KOVOxaSpaceVectorType)                                                                         \
  X(KOVOxaMathType)                                                                                \
  X(KOVOxaListType)                                                                                \
  X(KOVOxaPosition)                                                                                \
  X(KOVOxaDataType)                                                                                \
  X(KOVOxaDof)                                                                                     \
  X(KOVOxaStatus)                                                                                  \
  X(KOVOxaCompareType)                                                                             \
  X(KOVOxaCheckType)                                                                               \
  X(KOVOxaRefFrame)                                                                                \
  X(KOVOxaRefFrameType)                                                                            \
  X(KOVOxaAggregationMode)                                                                         \
  X(KOVOxaApplyQualifier)                                                                          \
  X(KOVOxaMeshType)                                                                                \
  X(KOVOxaSubType)                                                                                 \
  X(KOVOxaComponent)                                                                               \
  X(KOVOxaBendingType)                                                                             \
  X(KOVOxaWallType)                                                                                \
  X(KOVOxaValuesDistributionMode)

#define KOVOXA_DECLARE_ENUM_SERVICES(T)                                                            \
  KOVZYN_EXPORT const char* KOVOxaEnumString(T iValue);                                            \
  KOVZYN_EXPORT const char* KOVOxaEnumIdentity(T iValue);                                          \
  KOVZYN_EXPORT HRESULT KOVOxaIdentityEnum(const char* iIdentity, T& oValue);                      \
  KOVZYN_EXPORT HRESULT KOVOxaEnumIndex(T iValue, int& oPosition);                                 \
  KOVZYN_EXPORT HRESULT KOVOxaIndexEnum(int iPosition, T& oValue);                                 \
  KOVZYN_EXPORT void KOVOxaEnumString(T iValue, KOVUnicodeString& oText);
KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_DECLARE_ENUM_SERVICES)
#undef KOVOXA_DECLARE_ENUM_SERVICES

// Fills the translated texts of all 23 enumerations: the English display texts, replaced by
// the messages of the catalog "KOVOxaEnumTypes" where it has them. The translated overload of
// KOVOxaEnumString calls it on first use.
KOVZYN_EXPORT void KOVOxaEnumLoadMsgCatalog();
