#pragma once
// The value sizes of characteristics: the bytes of one value by value type, mathematical type
// and dimension, and the size of a values area. The characteristic takes these members from
// here, so that they are reached as KOVOxaModelDataRootCharac::ValidMathematical and so on.
#include "KOVOxaEnumerations.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstddef>

constexpr int KOVOxaModelCharacMaxDimension = 6;

class KOVZYN_EXPORT KOVOxaModelDataRootCharacTable {
public:
  // [value type][mathematical type][dimension - 1]: the bytes of one value; -29 for a value
  // type and mathematical type that may not be combined, -24 for a dimension that the
  // mathematical type refuses. Built on first use.
  static int ValidMathematical[KOVOxaValueLast][KOVOxaMathTypeLast][KOVOxaModelCharacMaxDimension];
  // 1 until ValidMathematical is built.
  static unsigned char InitializeValidMathematical;

  // The bytes of iRepeat values of the definition; 0 after recording error 60 for a refused
  // combination, error 28 for a value type beyond the model-item kinds, or error 8 for an area
  // of 2^31 bytes or more.
  static size_t ComputeValuesAreaSize(const KOVOxaMathType& iMathType,
                                      const KOVOxaValue& iValueType, const int& iDimension,
                                      const unsigned int& iRepeat);

private:
  static HRESULT InitMathematicalInfo();
  // The same under the error guard: builds the table when needed and records refusals.
  static size_t ComputeValuesAreaSizeChecked(const KOVOxaMathType& iMathType,
                                             const KOVOxaValue& iValueType, const int& iDimension,
                                             const unsigned int& iRepeat);
};
