#pragma once
// Numbers of the rules file, read leniently: leading white space, an optional sign, then decimal
// digits up to the first other character; text without digits reads 0. Values beyond an int
// saturate instead of overflowing.
#include "KOVString.h"

#include <climits>
#include <cstdlib>

inline int KOVOxaReadLenientNumber(const KOVString& iText) {
  const long value = std::strtol(iText.ConvertToChar(), nullptr, 10);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return (int)value;
}
