#pragma once
// The constant tables of the 23 model enumerations, one descriptor per enumeration, shared by
// the enumeration services, the translated texts, the version conversion and the component
// services.
#include "KOVOxaEnumServices.h"

enum KOVOxaEnumId : int {
#define KOVOXA_ENUM_ID(T) KOVOxaEnumId_##T,
  KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_ENUM_ID)
#undef KOVOXA_ENUM_ID
      KOVOxaEnumIdCount
};

template <class T> struct KOVOxaEnumIdOf;
#define KOVOXA_ENUM_ID_OF(T)                                                                       \
  template <> struct KOVOxaEnumIdOf<T> { static constexpr KOVOxaEnumId Id = KOVOxaEnumId_##T; };
KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_ENUM_ID_OF)
#undef KOVOXA_ENUM_ID_OF

// How the texts of a value are formed and read back.
enum KOVOxaEnumKind : unsigned char {
  KOVOxaEnumKindPlain,     // values 0 to N-1, one row each
  KOVOxaEnumKindFlags,     // single flags, no none row (check and mesh types)
  KOVOxaEnumKindStatus,    // none row, single flags, older keywords accepted
  KOVOxaEnumKindDof,       // none row, single flags, named combinations
  KOVOxaEnumKindComponent, // none row, single flags, all row, vector names
};

struct KOVOxaEnumRow {
  const char* Display;
  const char* Identity;
  const char* Vector; // vector name of a component, else null
};

struct KOVOxaEnumTable {
  const char* KeyPrefix; // of the catalog keys
  KOVOxaEnumKind Kind;
  int Count;                 // number of values in the value list
  int Invalid;               // the invalid value
  const int* Values;         // the value list, Count+1 entries, the last being Count
  const KOVOxaEnumRow* Rows; // text rows in the order of the translated slots
  int RowCount;
  int NoneRow;      // row of the value 0, or -1
  int FirstFlagRow; // row of the flag 1
  int FlagCount;    // single flags 1, 2, 4, ...
  int FirstComboRow;
  int ComboCount; // named combinations, at value-list positions FlagCount and up
  int InvalidRow;
  int AllRow; // row of the all value, or -1
  int AllValue;
  const char* const* OlderKeywords; // per flag, or null
  KOVUnicodeString* Texts;          // the translated slots
  int SlotCount;
};

extern const KOVOxaEnumTable KOVOxaEnumTables[KOVOxaEnumIdCount];

template <class T> inline const KOVOxaEnumTable& KOVOxaEnumTableOf() {
  return KOVOxaEnumTables[KOVOxaEnumIdOf<T>::Id];
}

// The translated texts, load-time objects (KOVZynKernelLoad.cpp).
extern KOVUnicodeString KOVOxaValueNLS[23];
extern KOVUnicodeString KOVOxaMathTypeNLS[7];
extern KOVUnicodeString KOVOxaListTypeNLS[7];
extern KOVUnicodeString KOVOxaPositionNLS[14];
extern KOVUnicodeString KOVOxaDofNLS[25];
extern KOVUnicodeString KOVOxaDataTypeNLS[7];
extern KOVUnicodeString KOVOxaStatusNLS[11];
extern KOVUnicodeString KOVOxaCompareTypeNLS[12];
extern KOVUnicodeString KOVOxaCheckTypeNLS[6];
extern KOVUnicodeString KOVOxaRefFrameNLS[4];
extern KOVUnicodeString KOVOxaRefFrameTypeNLS[6];
extern KOVUnicodeString KOVOxaAggregationModeNLS[6];
extern KOVUnicodeString KOVOxaSpace1DTypeNLS[4];
extern KOVUnicodeString KOVOxaSpace2DTypeNLS[5];
extern KOVUnicodeString KOVOxaSpace3DTypeNLS[4];
extern KOVUnicodeString KOVOxaSpaceVectorTypeNLS[6];
extern KOVUnicodeString KOVOxaApplyQualifierNLS[8];
extern KOVUnicodeString KOVOxaMeshTypeNLS[3];
extern KOVUnicodeString KOVOxaSubTypeNLS[7];
extern KOVUnicodeString KOVOxaComponentNLS[15];
extern KOVUnicodeString KOVOxaBendingTypeNLS[5];
extern KOVUnicodeString KOVOxaWallTypeNLS[5];
extern KOVUnicodeString KOVOxaValuesDistributionModeNLS[15];
