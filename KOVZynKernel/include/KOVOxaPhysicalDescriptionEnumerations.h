#pragma once
// The model enumerations the rules records hold, and the physical type number.
#include "KOVOxaEnumerations.h"

typedef int KOVOxaPhysicalType;
