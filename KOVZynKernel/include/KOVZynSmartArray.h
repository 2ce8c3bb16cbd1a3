#pragma once
// Smart array: the segment chain with its total count, the bounds check and the segment last
// reached, from which the next access starts (indexing in increasing order crosses each
// segment once). The typed arrays fix the value type. One thread at a time: all arrays share
// the error cell that a refused index yields.
#include "KOVZynSmartArrayRoot.h"

class KOVZYN_EXPORT KOVZynSmartArray : public KOVZynSmartArrayRoot {
public:
  HRESULT Empty() override;
  unsigned int GetNumberOfValues() const { return (unsigned int)_GlobalValuesNumber; }

protected:
  explicit KOVZynSmartArray(uint64_t iUnitaryValueSize);
  ~KOVZynSmartArray() override;

  // Address of value iSubscript; for an index out of bounds or a value whose memory is gone,
  // the error is recorded and the result is the shared error cell, holding 0x80004005 as an int.
  void* operator[](unsigned int iSubscript);
  HRESULT AppendMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int iNumberOfValues);
  HRESULT AppendDegenerateMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                     int iNumberOfValues);
  HRESULT AppendSmartArray(const KOVZynSmartArray& iSmartArray);

  // Makes the error cell read as a null pointer when iValue is the cell; returns iValue.
  static void* NullifyErrorCell(void* iValue);
  // operator[]'s common case, answered in place inside the library: the address of value
  // iSubscript when it lies in the segment last reached and the memory of that segment and of
  // the first is their own; otherwise null, and operator[] does the whole work.
  inline void* FastAccess(unsigned int iSubscript) const;

  int _GlobalValuesNumber;
  KOVZynSmartArrayRoot* _CurrentSmartArray;

private:
  void* RefuseSubscript(unsigned char iInvalidArea);
};
