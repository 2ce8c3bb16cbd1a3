#pragma once
// Class types of model objects. Types 0 to 17 carry the root header and index the tables that
// stand in for virtual functions; 18 to 22 only select a pool for parts without a header.
enum KOVOxaModelClassType : int {
  KOVOxaModelClassTypeDataRoot = 0,
  KOVOxaModelClassTypeDataRootSet = 1,
  KOVOxaModelClassTypeDataRootGroup = 2,
  KOVOxaModelClassTypeDataRootEntity = 3,
  KOVOxaModelClassTypeDataRootCharac = 4,
  KOVOxaModelClassTypeRoot = 5,
  KOVOxaModelClassTypeList = 6,
  KOVOxaModelClassTypeHeader = 7,
  KOVOxaModelClassTypeListMember = 8,
  KOVOxaModelClassTypeListChained = 9,
  KOVOxaModelClassTypeListElement = 10,
  KOVOxaModelClassTypeDataExtension = 11,
  KOVOxaModelClassTypeHeaderExtended = 12,
  KOVOxaModelClassTypeListElementTarget = 13,
  KOVOxaModelClassTypeDataExtensionHeader = 14,
  KOVOxaModelClassTypeDataExtensionFeature = 15,
  KOVOxaModelClassTypeDataExtensionHeaderFeature = 16,
  KOVOxaModelClassTypeListElementTargetPositioned = 17,
  KOVOxaModelClassTypeValuesArea = 18,
  KOVOxaModelClassTypeListWeakTargetUnRealized = 19,
  KOVOxaModelClassTypeListWeakTargetRealized = 20,
  KOVOxaModelClassTypeListElementLink = 21,
  KOVOxaModelClassTypeNoClass = 22,
  KOVOxaModelClassTypeLast = 23
};

// Highest class type the 6-bit header field can hold.
constexpr int KOVOxaModelRootClassTypeMax = 63;
// Class types that carry the root header and take part in the kind-of map.
constexpr int KOVOxaModelRootClassTypeMapSize = 18;

// What a list element holds: a data root, an element target, or another model object.
enum KOVOxaListElementDataType : int {
  KOVOxaListElementDataTypeDataRoot = 0,
  KOVOxaListElementDataTypeTarget = 1,
  KOVOxaListElementDataTypeOther = 2
};
