#pragma once
// The unit that a read reverses for a value kind: the whole value, or each part of a complex
// value; character data is never reversed.
#include <cstddef>

template <class T> struct KOVOxaStreamUnit {
  static constexpr size_t Size = sizeof(T);
  static constexpr size_t PerValue = 1;
};
template <> struct KOVOxaStreamUnit<char> {
  static constexpr size_t Size = 0;
  static constexpr size_t PerValue = 1;
};
class KOVMathComplex;
class KOVMathComplexf;
template <> struct KOVOxaStreamUnit<KOVMathComplex> {
  static constexpr size_t Size = 8;
  static constexpr size_t PerValue = 2;
};
template <> struct KOVOxaStreamUnit<KOVMathComplexf> {
  static constexpr size_t Size = 4;
  static constexpr size_t PerValue = 2;
};
