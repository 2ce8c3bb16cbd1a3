// The value-size table of characteristics and the size of their values areas.
#include "KOVOxaModelDataRootCharacTable.h"

#include "KOVOxaEnumServices.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaValueSize.h"

#include <climits>
#include <cstdint>
#include <cstdio>

int KOVOxaModelDataRootCharacTable::ValidMathematical[KOVOxaValueLast][KOVOxaMathTypeLast]
                                                     [KOVOxaModelCharacMaxDimension];
unsigned char KOVOxaModelDataRootCharacTable::InitializeValidMathematical = 1;

namespace {

// Which mathematical types each value type accepts; the model-item kinds use the pointer row.
const unsigned char kPermittedPairs[KOVOxaValuePointer + 1][KOVOxaMathTypeLast] = {
    // scalar, vector, symmetrical tensor, tensor, eigen values, bit array
    {1, 0, 0, 0, 0, 1}, // character
    {1, 0, 0, 0, 0, 1}, // short
    {1, 0, 0, 0, 0, 1}, // integer
    {1, 1, 1, 1, 1, 0}, // real
    {1, 1, 1, 1, 1, 0}, // double
    {1, 1, 1, 1, 1, 0}, // complex
    {1, 1, 1, 1, 1, 0}, // double complex
    {1, 0, 0, 0, 0, 0}, // pointer and the model-item kinds
};

} // namespace

HRESULT KOVOxaModelDataRootCharacTable::InitMathematicalInfo() {
  KOVOXA_GUARD;
  {
    // The component counts refuse the dimensions a type has no size for; those refusals are the
    // table's -24 entries, not errors.
    KOVOxaDisplayErrorScope displayOff(0);
    for (int v = 0; v < KOVOxaValueLast; v++) {
      KOVOxaValue valueType;
      KOVOXA_CALL(KOVOxaIndexEnum(v, valueType));
      const int row = valueType > KOVOxaValuePointer ? KOVOxaValuePointer : int(valueType);
      int valueSize = 0;
      KOVOXA_CALL(KOVOxaValueSize(valueType, valueSize));
      for (int m = 0; m < KOVOxaMathTypeLast; m++) {
        KOVOxaMathType mathType;
        KOVOXA_CALL(KOVOxaIndexEnum(m, mathType));
        for (int d = 1; d <= KOVOxaModelCharacMaxDimension; d++) {
          int& entry = ValidMathematical[v][m][d - 1];
          if (!kPermittedPairs[row][mathType]) {
            entry = -int(KOVOxaErrorTypeBAD_MA_TYPE);
            continue;
          }
          int components = 0;
          KOVOXA_CALL(KOVOxaMathTypeSize(mathType, d, components));
          entry = components > 0 ? components * valueSize : components;
        }
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

size_t KOVOxaModelDataRootCharacTable::ComputeValuesAreaSize(const KOVOxaMathType& iMathType,
                                                             const KOVOxaValue& iValueType,
                                                             const int& iDimension,
                                                             const unsigned int& iRepeat) {
  // Every value access sizes the area: a permitted definition is one table read, without the
  // error guard that only refusals need.
  if (!InitializeValidMathematical && (unsigned)iMathType < (unsigned)KOVOxaMathTypeLast &&
      iDimension >= 1 && iDimension <= KOVOxaModelCharacMaxDimension &&
      (unsigned)iValueType < (unsigned)KOVOxaValueLast) {
    const int entry = ValidMathematical[iValueType][iMathType][iDimension - 1];
    const uint64_t bytes = uint64_t(entry) * uint64_t(iRepeat);
    if (entry >= 0 && bytes <= uint64_t(INT_MAX))
      return size_t(bytes);
  }
  return ComputeValuesAreaSizeChecked(iMathType, iValueType, iDimension, iRepeat);
}

size_t KOVOxaModelDataRootCharacTable::ComputeValuesAreaSizeChecked(const KOVOxaMathType& iMathType,
                                                                    const KOVOxaValue& iValueType,
                                                                    const int& iDimension,
                                                                    const unsigned int& iRepeat) {
  KOVOXA_GUARD;
  char text[64];
  size_t size = 0;
  {
    if (InitializeValidMathematical) {
      KOVOXA_CALL(InitMathematicalInfo());
      InitializeValidMathematical = 0;
    }
    int entry = -int(KOVOxaErrorTypeBAD_MA_TYPE);
    if ((unsigned)iMathType >= (unsigned)KOVOxaMathTypeLast)
      entry = -int(KOVOxaErrorTypeBAD_MA_TYPE);
    else if (iDimension < 1 || iDimension > KOVOxaModelCharacMaxDimension)
      entry = -int(KOVOxaErrorTypeBAD_DIMENSION);
    else {
      KOVOXA_CHECK_P((unsigned)iValueType >= (unsigned)KOVOxaValueLast, KOVOxaErrorTypeBAD_V_TYPE,
                     "", int(iValueType));
      entry = ValidMathematical[iValueType][iMathType][iDimension - 1];
    }
    if (entry < 0) {
      if (entry == -int(KOVOxaErrorTypeBAD_MA_TYPE))
        snprintf(text, sizeof text, "mathematical type (%d)", int(iMathType));
      else
        snprintf(text, sizeof text, "dimension (%ld)", long(iDimension));
      KOVOXA_FAIL(KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION, text);
    }
    // A size that a signed 32-bit count cannot describe is refused rather than wrapped.
    const uint64_t bytes = uint64_t(entry) * uint64_t(iRepeat);
    KOVOXA_CHECK(bytes > uint64_t(INT_MAX), KOVOxaErrorTypeBAD_ALLOCATION_LENGTH,
                 "aValuesAreaSize");
    size = size_t(bytes);
  }
  return size;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}
