/*
 * Fixes the numbers by which the model code names kinds of values, positions, states and
 * components. A plain value is in range when it is at least 0 and below its Last value; a flag
 * value when its bits all lie below the invalid bit. Streams store these numbers and
 * KOVOxaConvertEnum maps them between library versions, so inserting or reordering values changes
 * what stored data means unless that conversion follows. A new enumeration also needs its entry in
 * KOVOXA_FOR_EACH_ENUMERATION to get texts and conversion.
 */
#pragma once
// The 23 model enumerations. Every one is a 32-bit value. Plain enumerations number their
// values 0 to N-1 and use N (their Last value) as the invalid value. KOVOxaCheckType,
// KOVOxaMeshType, KOVOxaStatus, KOVOxaDof and KOVOxaComponent are bit flags that combine by
// bitwise or; their invalid value is the next bit above their flags.
//
// The texts, keywords, positions and services of these values are in KOVOxaEnumServices.h.

enum KOVOxaValue : int {
  KOVOxaValueCharacter = 0,
  KOVOxaValueShort = 1,
  KOVOxaValueInteger = 2,
  KOVOxaValueReal = 3,
  KOVOxaValueDouble = 4,
  KOVOxaValueComplex = 5,
  KOVOxaValueComplexDouble = 6,
  KOVOxaValuePointer = 7,
  KOVOxaValueNode = 8,
  KOVOxaValueElement = 9,
  KOVOxaValueMaterial = 10,
  KOVOxaValueAxis = 11,
  KOVOxaValueProperty = 12,
  KOVOxaValueRestraint = 13,
  KOVOxaValueLoad = 14,
  KOVOxaValueMass = 15,
  KOVOxaValueSet = 16,
  KOVOxaValueGroup = 17,
  KOVOxaValueIExpression = 18,
  KOVOxaValueVirtualNode = 19,
  KOVOxaValueVirtualElement = 20,
  KOVOxaValueBoundaryCondition = 21,
  // Doubles as the count: with values 0 to 21 it is 22. A value added at the end takes this number
  // and Last moves up by one, so code that keeps 22 as its invalid mark must be rebuilt.
  KOVOxaValueLast = 22
};

enum KOVOxaSpace1DType : int {
  KOVOxaSpace1DTypeVector = 0,
  KOVOxaSpace1DTypeContinuous = 1,
  KOVOxaSpace1DTypeSparse = 2,
  KOVOxaSpace1DTypeLast = 3
};

enum KOVOxaSpace2DType : int {
  KOVOxaSpace2DTypeMatrix = 0,
  KOVOxaSpace2DTypeContinuous = 1,
  KOVOxaSpace2DTypeSparse = 2,
  KOVOxaSpace2DTypeSymmetric = 3,
  KOVOxaSpace2DTypeLast = 4
};

enum KOVOxaSpace3DType : int {
  KOVOxaSpace3DTypeTensor = 0,
  KOVOxaSpace3DTypeContinuous = 1,
  KOVOxaSpace3DTypeSparse = 2,
  KOVOxaSpace3DTypeLast = 3
};

enum KOVOxaSpaceVectorType : int {
  KOVOxaSpaceVectorTypeNominal = 0,
  KOVOxaSpaceVectorTypeOrdinal = 1,
  KOVOxaSpaceVectorTypeInterval = 2,
  KOVOxaSpaceVectorTypeRatio = 3,
  // Continuous is 4 here but 1 in the 1D, 2D and 3D space types, so a value cannot be carried from
  // one of those types to this one by a cast.
  KOVOxaSpaceVectorTypeContinuous = 4,
  KOVOxaSpaceVectorTypeLast = 5
};

enum KOVOxaMathType : int {
  KOVOxaMathTypeScalar = 0,
  KOVOxaMathTypeVector = 1,
  KOVOxaMathTypeSymmetricalTensor = 2,
  KOVOxaMathTypeTensor = 3,
  KOVOxaMathTypeEigenValues = 4,
  KOVOxaMathTypeBitArray = 5,
  KOVOxaMathTypeLast = 6
};

enum KOVOxaListType : int {
  KOVOxaListTypeChild = 0,
  KOVOxaListTypeParent = 1,
  KOVOxaListTypeApplyTo = 2,
  KOVOxaListTypeApplyBy = 3,
  KOVOxaListTypePhysical = 4,
  KOVOxaListTypeUser = 5,
  KOVOxaListTypeLast = 6
};

enum KOVOxaPosition : int {
  // Numbered independently of KOVOxaValue, where a node is 8 and an element 9 against 0 and 1
  // here. Going from one to the other takes an explicit mapping.
  KOVOxaPositionNode = 0,
  KOVOxaPositionElement = 1,
  KOVOxaPositionCenter = 2,
  KOVOxaPositionDof = 3,
  KOVOxaPositionNodeOfElement = 4,
  KOVOxaPositionEdge = 5,
  KOVOxaPositionFace = 6,
  KOVOxaPositionGauss = 7,
  KOVOxaPositionVirtualNode = 8,
  KOVOxaPositionVirtualElement = 9,
  KOVOxaPositionUserDefined = 10,
  KOVOxaPositionGroup = 11,
  KOVOxaPositionSet = 12,
  KOVOxaPositionLast = 13
};

enum KOVOxaDataType : int {
  KOVOxaDataTypeSet = 0,
  KOVOxaDataTypeEntity = 1,
  KOVOxaDataTypeCharac = 2,
  KOVOxaDataTypeList = 3,
  KOVOxaDataTypeMathematical = 4,
  KOVOxaDataTypeApply = 5,
  KOVOxaDataTypeLast = 6
};

// Degrees of freedom: 15 single flags and 8 named combinations.
enum KOVOxaDof : int {
  KOVOxaDofNone = 0,
  KOVOxaDofTranslationX = 1,
  KOVOxaDofTranslationY = 2,
  KOVOxaDofTranslationZ = 4,
  KOVOxaDofRotationX = 8,
  KOVOxaDofRotationY = 16,
  KOVOxaDofRotationZ = 32,
  KOVOxaDofTranslationR = 64,
  KOVOxaDofRotationRZ = 128,
  KOVOxaDofTemperature = 256,
  KOVOxaDofPressure = 512,
  KOVOxaDofElectricPotential = 1024,
  KOVOxaDofDensity = 2048,
  KOVOxaDofVelocityX = 4096,
  KOVOxaDofVelocityY = 8192,
  KOVOxaDofVelocityZ = 16384,
  // The three translations: 1 + 2 + 4 = 7. The combinations share bits with the single flags, so
  // testing for one needs (dof & KOVOxaDofBallJoin) == KOVOxaDofBallJoin; a non-zero result alone
  // means that at least one translation is present.
  KOVOxaDofBallJoin = 7,
  // The three rotations: 8 + 16 + 32 = 56. Joined with the translations they give the clamp, 7 +
  // 56 = 63.
  KOVOxaDofPinned = 56,
  KOVOxaDofClamp = 63,
  // The clamp without the rotation about Z: 63 - 32 = 31.
  KOVOxaDofPivot = 31,
  // The clamp without translation and rotation Z: 63 - 4 - 32 = 27.
  KOVOxaDofSlidingPivot = 27,
  // The clamp without the translations X and Y: 63 - 1 - 2 = 60.
  KOVOxaDofSurfaceSlider = 60,
  // The clamp without the translation Z: 63 - 4 = 59.
  KOVOxaDofSlider = 59,
  // Temperature, pressure, density and the three velocities: 256 + 512 + 2048 + 4096 + 8192 +
  // 16384 = 31488. The electric potential, 1024, lies between these bits but is not included.
  KOVOxaDofFluid = 31488,
  KOVOxaDofInvalid = 32768
};

// Status flags of a data root.
enum KOVOxaStatus : int {
  KOVOxaStatusNone = 0,
  KOVOxaStatusDisplayed = 1,
  KOVOxaStatusExtPointer = 2,
  KOVOxaStatusDeleted = 4,
  KOVOxaStatusDead = 8,
  KOVOxaStatusIsolated = 16,
  KOVOxaStatusCheck = 32,
  KOVOxaStatusDesactivated = 64,
  KOVOxaStatusExternalLinked = 128,
  KOVOxaStatusCondensedMesh = 256,
  // The union of the nine flags from 1 to 256. The invalid bit, 512, is outside it, so masking
  // with All drops that mark.
  KOVOxaStatusAll = 511,
  KOVOxaStatusInvalid = 512
};

enum KOVOxaCompareType : int {
  KOVOxaCompareTypePointer = 0,
  KOVOxaCompareTypeTag = 1,
  KOVOxaCompareTypeCategory = 2,
  KOVOxaCompareTypeUserNumber = 3,
  KOVOxaCompareTypePhysicalType = 4,
  KOVOxaCompareTypeSolvName = 5,
  KOVOxaCompareTypeUserName = 6,
  KOVOxaCompareTypeExternalPointer = 7,
  KOVOxaCompareTypeSequentialNumber = 8,
  KOVOxaCompareTypeDataType = 9,
  KOVOxaCompareTypeExternalTag = 10,
  KOVOxaCompareTypeLast = 11
};

enum KOVOxaCheckType : int {
  // Numbering starts at 1 and no enumerator is named for 0, the value left when no check is
  // selected.
  KOVOxaCheckTypePointer = 1,
  KOVOxaCheckTypeChild = 2,
  KOVOxaCheckTypeApplyTo = 4,
  KOVOxaCheckTypeRecurse = 8,
  KOVOxaCheckTypeValid = 16,
  KOVOxaCheckTypeInvalid = 32
};

enum KOVOxaRefFrame : int {
  KOVOxaRefFrameLocal = 0,
  KOVOxaRefFrameGlobal = 1,
  // An ordinary value inside the valid range, unlike Last: a range check accepts it.
  KOVOxaRefFrameNone = 2,
  KOVOxaRefFrameLast = 3
};

enum KOVOxaRefFrameType : int {
  KOVOxaRefFrameTypeRectangular = 0,
  KOVOxaRefFrameTypeCylindrical = 1,
  KOVOxaRefFrameTypeCylindricalInward = 2,
  KOVOxaRefFrameTypeSpherical = 3,
  KOVOxaRefFrameTypeSphericalInward = 4,
  KOVOxaRefFrameTypeLast = 5
};

enum KOVOxaAggregationMode : int {
  KOVOxaAggregationModeAdd = 0,
  KOVOxaAggregationModeReplace = 1,
  KOVOxaAggregationModeMultiply = 2,
  KOVOxaAggregationModeSuppress = 3,
  KOVOxaAggregationModeJuxtapose = 4,
  KOVOxaAggregationModeLast = 5
};

enum KOVOxaApplyQualifier : int {
  KOVOxaApplyQualifierUpper = 0,
  KOVOxaApplyQualifierMiddle = 1,
  KOVOxaApplyQualifierLower = 2,
  KOVOxaApplyQualifierMain = 3,
  KOVOxaApplyQualifierSecondary = 4,
  KOVOxaApplyQualifierNodeOfElement = 5,
  // Also an ordinary value: the absence of a qualifier is 6, while the invalid value is 7.
  KOVOxaApplyQualifierNone = 6,
  KOVOxaApplyQualifierLast = 7
};

// Both kinds together are 1 | 2 = 3, a legal combination without a name, so a switch over the
// enumerators alone misses it.
enum KOVOxaMeshType : int {
  KOVOxaMeshTypePhysical = 1,
  KOVOxaMeshTypeVirtual = 2,
  KOVOxaMeshTypeInvalid = 4
};

enum KOVOxaSubType : int {
  KOVOxaSubTypeNominal = 0,
  KOVOxaSubTypeLogarithmic = 1,
  KOVOxaSubTypeElastic = 2,
  KOVOxaSubTypeInelastic = 3,
  KOVOxaSubTypeThermal = 4,
  KOVOxaSubTypePlastic = 5,
  KOVOxaSubTypeLast = 6
};

// Components of a vector or tensor value, as flags. KOVOxaComponentLast is the number of
// entries of the value list (0 and the nine flags); component numbers 0 to 11 (none, C11 to
// C33, invalid, all) name the rows of the component texts.
enum KOVOxaComponent : int {
  // The flags run row by row: component Cij has bit 3 * (i - 1) + (j - 1), so C23 has bit 5, which
  // is 32. That bit number is not the position of the component in a stored value;
  // KOVOxaComponentServices converts between the two.
  KOVOxaComponentNone = 0,
  KOVOxaComponentC11 = 1,
  KOVOxaComponentC12 = 2,
  KOVOxaComponentC13 = 4,
  KOVOxaComponentC21 = 8,
  KOVOxaComponentC22 = 16,
  KOVOxaComponentC23 = 32,
  KOVOxaComponentC31 = 64,
  KOVOxaComponentC32 = 128,
  KOVOxaComponentC33 = 256,
  // Must not serve as an invalid mark: 10 is also the mask of C12 and C21 together (2 + 8).
  KOVOxaComponentLast = 10,
  KOVOxaComponentAll = 511,
  KOVOxaComponentInvalid = 512
};

enum KOVOxaBendingType : int {
  KOVOxaBendingTypeCenterOfCurvature = 0,
  KOVOxaBendingTypeTangency = 1,
  KOVOxaBendingTypeBendRadius = 2,
  KOVOxaBendingTypeArcAngle = 3,
  KOVOxaBendingTypeLast = 4
};

enum KOVOxaWallType : int {
  KOVOxaWallTypeInfinitePlane = 0,
  KOVOxaWallTypeLimitedPlane = 1,
  KOVOxaWallTypeCylindrical = 2,
  KOVOxaWallTypeSpherical = 3,
  KOVOxaWallTypeLast = 4
};

enum KOVOxaValuesDistributionMode : int {
  KOVOxaValuesDistributionModePositive = 0,
  KOVOxaValuesDistributionModeNegative = 1,
  // From here to 11 the modes come in pairs, an even repeated mode and the odd distributed one
  // after it: 4 and 5 for vertices of elements, 10 and 11 for user positions. Modes 12 and 13 are
  // outside this pattern.
  KOVOxaValuesDistributionModeRepeated = 2,
  KOVOxaValuesDistributionModeDistributed = 3,
  KOVOxaValuesDistributionModeRepeatedOnVertexOfElements = 4,
  KOVOxaValuesDistributionModeDistributedOnVertexOfElements = 5,
  KOVOxaValuesDistributionModeRepeatedOnVertexOfFaces = 6,
  KOVOxaValuesDistributionModeDistributedOnVertexOfFaces = 7,
  KOVOxaValuesDistributionModeRepeatedOnVertexOfEdges = 8,
  KOVOxaValuesDistributionModeDistributedOnVertexOfEdges = 9,
  KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions = 10,
  KOVOxaValuesDistributionModeDistributedOnUserDefinePositions = 11,
  KOVOxaValuesDistributionModeOneValueDifferentForEachPosition = 12,
  KOVOxaValuesDistributionModeNValuesDifferentForEachPosition = 13,
  KOVOxaValuesDistributionModeLast = 14
};

// Flag enumerations combine into values of their own type (constants, so that a combination
// at namespace scope is made at compile time, not at load).
#define KOVOXA_FLAG_OPERATORS(T)                                                                   \
  constexpr T operator|(T iA, T iB) {                                                              \
    return T(int(iA) | int(iB));                                                                   \
  }                                                                                                \
  constexpr T operator&(T iA, T iB) {                                                              \
    return T(int(iA) & int(iB));                                                                   \
  }                                                                                                \
  constexpr T operator^(T iA, T iB) {                                                              \
    return T(int(iA) ^ int(iB));                                                                   \
  }                                                                                                \
  inline T& operator|=(T& ioA, T iB) {                                                             \
    return ioA = ioA | iB;                                                                         \
  }                                                                                                \
  inline T& operator&=(T& ioA, T iB) {                                                             \
    return ioA = ioA & iB;                                                                         \
  }                                                                                                \
  inline T& operator^=(T& ioA, T iB) {                                                             \
    return ioA = ioA ^ iB;                                                                         \
  }
// The binary operators must stand before the compound ones in the macro: without them ioA | iB
// would be an int, which does not convert back to the enumeration. There is no operator~, so
// clearing a flag needs a cast, as in status &= KOVOxaStatus(~KOVOxaStatusDead); with a status of
// 9 this leaves 1.
KOVOXA_FLAG_OPERATORS(KOVOxaCheckType)
KOVOXA_FLAG_OPERATORS(KOVOxaMeshType)
KOVOXA_FLAG_OPERATORS(KOVOxaStatus)
KOVOXA_FLAG_OPERATORS(KOVOxaDof)
KOVOXA_FLAG_OPERATORS(KOVOxaComponent)
#undef KOVOXA_FLAG_OPERATORS
