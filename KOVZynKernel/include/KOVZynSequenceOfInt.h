#pragma once
// A growable sequence of 32-bit signed integers whose storage holds exactly its values (used for
// assembly tags). Size 0 exactly when there is no storage. Two empty sequences compare unequal.
// On a stream: a 32-bit count, then, only when it is not 0, the values.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaStream;

class KOVZYN_EXPORT KOVZynSequenceOfInt {
public:
  KOVZynSequenceOfInt();
  ~KOVZynSequenceOfInt();
  KOVZynSequenceOfInt(const KOVZynSequenceOfInt&) = delete;
  KOVZynSequenceOfInt& operator=(const KOVZynSequenceOfInt&) = delete;

  int Size() const { return _Size; }
  // The value at iSubscript; out of range records error 6 and yields 0.
  int operator[](unsigned int iSubscript) const;

  HRESULT Append(int iValue);
  HRESULT Prepend(int iValue);
  // Replaces the values by a copy of iOther's (a copy of itself changes nothing).
  HRESULT Copy(const KOVZynSequenceOfInt& iOther);
  // 1 when both hold the same values, 0 otherwise (also when both are empty).
  unsigned int Compare(const KOVZynSequenceOfInt& iOther) const;
  HRESULT Empty();
  // CRC-32 of the values as they lie in memory; 0 when empty.
  unsigned int Hash() const;

  HRESULT Stream(KOVOxaStream& ioStream);
  // Replaces the values by those read. A negative count, or one that the stream cannot hold,
  // fails with error 7 before anything is allocated; any failure leaves the sequence empty.
  HRESULT Unstream(KOVOxaStream& ioStream);

private:
  HRESULT Insert(int iValue, bool iAtFront);

  int _Size;
  int* _Storage;
};
