/*
 * Keeps a growing array of ints addressed by positions that start at 1. Append doubles the storage
 * when it is full, and Locate returns positions that operator[] accepts, with 0 meaning not found.
 */
#include "KOVRawCollint.h"

#include "KOVFatal.h"

#include <cstdlib>
#include <cstring>

KOVRawCollint::KOVRawCollint(int iInitialSize) : _Values(nullptr), _Size(0), _Capacity(0) {
  if (iInitialSize > 0) {
    _Values = static_cast<int*>(std::malloc(sizeof(int) * (size_t)iInitialSize));
    // If malloc fails the capacity stays 0, and the first Append tries again with 8 entries.
    if (_Values)
      _Capacity = iInitialSize;
  }
}

KOVRawCollint::~KOVRawCollint() {
  std::free(_Values);
}

int KOVRawCollint::Append(int iValue) {
  if (_Size == _Capacity) {
    // Doubling 1 << 29 gives 1 << 30, which still fits an int; anything larger is refused before
    // the multiplication.
    if (_Capacity > (1 << 29))
      return -1;
    int capacity = _Capacity ? 2 * _Capacity : 8;
    int* values = static_cast<int*>(std::realloc(_Values, sizeof(int) * (size_t)capacity));
    if (!values)
      return -1;
    _Values = values;
    _Capacity = capacity;
  }
  _Values[_Size++] = iValue;
  return _Size;
}

// To find the next match, pass the last result plus one. A start below 1 searches from the first
// entry.
int KOVRawCollint::Locate(int iValue, int iStart) const {
  for (int i = iStart < 1 ? 0 : iStart - 1; i < _Size; ++i)
    if (_Values[i] == iValue)
      return i + 1;
  return 0;
}

int KOVRawCollint::operator[](int iPosition) const {
  if (iPosition < 1 || iPosition > _Size)
    KOVFatalError("AssertionFailed:iPosition >= 1 && iPosition <= Size()", __FILE__, __LINE__);
  return _Values[iPosition - 1];
}
