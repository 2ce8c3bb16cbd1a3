// Byte sizes of values and component counts of mathematical types.
#include "KOVOxaValueSize.h"
#include "KOVOxaErrorMacros.h"

namespace {

const int kValueSizes[KOVOxaValueLast] = {
    1,  // CHARACTER
    2,  // SHORT
    4,  // INTEGER
    4,  // REAL
    8,  // DOUBLE
    8,  // COMPLEX
    16, // COMPLEX_DOUBLE
    8,  // POINTER
    // The model-item kinds, NODE to BOUNDARY_CONDITION, are held as pointers.
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// By mathematical type and dimension; column 0 is not used, -24 marks no size.
const int kMathTypeSizes[KOVOxaMathTypeLast][7] = {
    {-24, 1, -24, -24, -24, -24, -24}, // SCALAR
    {-24, 1, 2, 3, 4, 5, 6},           // VECTOR
    {-24, 1, 3, 6, 10, 15, 21},        // SYMMETRICAL_TENSOR
    {-24, 1, 4, 9, 16, 25, 36},        // TENSOR
    {-24, 1, 2, 3, 4, 5, 6},           // EIGEN_VALUES
    {-24, 1, -24, -24, -24, -24, -24}, // BIT_ARRAY
};

} // namespace

HRESULT KOVOxaValueSize(KOVOxaValue iKind, int& oSize) {
  KOVOXA_GUARD;
  oSize = 0;
  {
    KOVOXA_CHECK_P((unsigned)iKind >= (unsigned)KOVOxaValueLast, KOVOxaErrorTypeBAD_V_TYPE, "",
                   int(iKind));
    oSize = kValueSizes[iKind];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaValueSizeForCollect(int iKind, int& oSize) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(KOVOxaValueSize(KOVOxaValue(iKind), oSize));
    if (iKind >= KOVOxaValueNode)
      oSize *= 2;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaMathTypeSize(KOVOxaMathType iType, int iDimension, int& oSize) {
  KOVOXA_GUARD;
  {
    if ((unsigned)iType >= (unsigned)KOVOxaMathTypeLast) {
      oSize = -KOVOxaErrorTypeBAD_MA_TYPE;
      KOVOXA_FAIL_P(KOVOxaErrorTypeBAD_MA_TYPE, "", int(iType));
    }
    if (iDimension < 1 || iDimension > 6) {
      oSize = -KOVOxaErrorTypeBAD_DIMENSION;
      KOVOXA_FAIL_P(KOVOxaErrorTypeBAD_DIMENSION, "", iDimension);
    }
    oSize = kMathTypeSizes[iType][iDimension];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
