#pragma once
// A growable collection of int. Positions are 1-based: Locate gives the position of the first
// occurrence of a value at or after a start position, or 0 when the value is absent there;
// operator[] reads the value at a position from 1 to Size(). Append never fails silently: when
// storage cannot grow it returns -1 and the collection stays as it was.
#include "KOVPlatformExport.h"

class KOVPLATFORM_EXPORT KOVRawCollint {
public:
  explicit KOVRawCollint(int iInitialSize = 0);
  ~KOVRawCollint();
  KOVRawCollint(const KOVRawCollint&) = delete;
  KOVRawCollint& operator=(const KOVRawCollint&) = delete;

  // Appends a value; returns the new size, or -1 when storage could not grow.
  int Append(int iValue);
  int Locate(int iValue, int iStart = 1) const;
  int Size() const { return _Size; }
  int operator[](int iPosition) const;
  void RemoveAll() { _Size = 0; }

private:
  int* _Values;
  int _Size;
  int _Capacity;
};
