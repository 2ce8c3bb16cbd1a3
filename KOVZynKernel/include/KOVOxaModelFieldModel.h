#pragma once
// The field model: container of one model.
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaModelFieldModel {
public:
  // The error-display switch: 1 records and reports errors, 0 makes every instantiation only
  // reset the record. Returns the previous value.
  static unsigned char DisplayError(unsigned char iOn);

  static unsigned char _DisplayError;
};
