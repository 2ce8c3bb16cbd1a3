#pragma once
// Segment chain of a smart array: each segment views one memory area, either as a run of
// values or, degenerate, as one value repeated over the whole run. The array object itself is
// the first segment and owns the following ones; segments share their areas, nothing is copied.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"
#include "KOVZynMemoryAreaRef.h"

#include <cstdint>

class KOVZYN_EXPORT KOVZynSmartArrayRoot {
public:
  // A value size of 0 stops the program.
  explicit KOVZynSmartArrayRoot(uint64_t iUnitaryValueSize);
  virtual ~KOVZynSmartArrayRoot();
  // Drops every area and every following segment; always 0.
  virtual HRESULT Empty();
  // True while the first segment has no memory area.
  unsigned char IsEmpty() const { return _MemoryAreaRef.IsNull(); }

  KOVZynSmartArrayRoot(const KOVZynSmartArrayRoot&) = delete;
  KOVZynSmartArrayRoot& operator=(const KOVZynSmartArrayRoot&) = delete;

protected:
  // Appends the area as iNumberOfValues values of the chain's value size; iStartIndex is the
  // index of the first value when the chain is empty (later segments follow the last one).
  // A failure leaves the chain as it was.
  HRESULT AppendMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int iNumberOfValues,
                           int iStartIndex);
  // Appends an area holding one value, repeated over iNumberOfValues positions.
  HRESULT AppendDegenerateMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int iNumberOfValues,
                                     int iStartIndex);
  // Appends segments referencing the areas of iSmartArray's chain (refused for a segment of
  // this chain). A failure leaves the chain as it was.
  HRESULT AppendSmartArray(const KOVZynSmartArrayRoot& iSmartArray);
  // Address of value iSubscript, walking from this segment; oSegment is set to each segment
  // stepped into. iSubscript must be below the array's count and not before this segment.
  void* AccessToSubscript(const unsigned int& iSubscript, KOVZynSmartArrayRoot*& oSegment);

  unsigned int GetFirstIndex() const { return _SegmentStart >> 1; }
  unsigned char IsDegenerate() const { return _SegmentStart & 1u; }

  unsigned int _SegmentStart; // bit 0: degenerate; bits 1 to 31: index of the first value
  int _ValuesNumber;
  uint64_t _UnitaryValueSize;
  void* _LocalMemoryArea;
  KOVZynSmartArrayRoot* _NextSmartArray;
  KOVZynMemoryAreaRef _MemoryAreaRef;

private:
  friend class KOVZynSmartArray;
  // Appends after ioLast (a segment of this chain, the last one or before it); ioLast becomes
  // the segment that took the area.
  HRESULT AppendArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int iNumberOfValues,
                     int iStartIndex, unsigned char iDegenerate, KOVZynSmartArrayRoot*& ioLast);
  // Makes this empty segment view the area; takes nothing when a check fails.
  HRESULT TakeArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int aValuesNumber, int iStartIndex,
                   unsigned char iDegenerate, uint64_t aUnitaryValueSize);
  void DestroyFollowingSegments();
  void ClearSegment();
};
