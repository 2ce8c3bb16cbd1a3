#pragma once
// The class-size report: one object of each model class built in a scratch field model, and the
// class and instance size of each written on the main trace.
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaModelClassTypeSize {
public:
  static void KOVOxaModelClassTypeDumpSizeStat();

private:
  KOVOxaModelClassTypeSize() {}
};
