// The smart array root: the value size, the count and the memory area every smart array keeps.
#include "KOVZynSmartArrayRoot.h"

#include "KOVOxaErrorMacros.h"
#include "KOVZynMemoryArea.h"

#include <new>

// The value size is fixed here for the life of the segment, and TakeArea refuses an area whose
// values have another size. A new segment holds no area and counts zero values until TakeArea
// fills it.
KOVZynSmartArrayRoot::KOVZynSmartArrayRoot(uint64_t iUnitaryValueSize)
    : _SegmentStart(0), _ValuesNumber(0), _UnitaryValueSize(iUnitaryValueSize),
      _LocalMemoryArea(nullptr), _NextSmartArray(nullptr) {
  KOVOXA_ASSERT(_UnitaryValueSize > 0, "_UnitaryValueSize > 0");
}

KOVZynSmartArrayRoot::~KOVZynSmartArrayRoot() {
  ClearSegment();
}

void KOVZynSmartArrayRoot::DestroyFollowingSegments() {
  // Unlinked one by one, so that a long chain does not nest its destructors.
  KOVZynSmartArrayRoot* next = _NextSmartArray;
  _NextSmartArray = nullptr;
  while (next) {
    KOVZynSmartArrayRoot* following = next->_NextSmartArray;
    // The link is cut before the delete because the segment's destructor also destroys what
    // follows it; with a null link that inner call finds nothing to do.
    next->_NextSmartArray = nullptr;
    delete next;
    next = following;
  }
}

// Brings the segment back to its empty state but keeps the value size, so it can take a new area
// of the same kind.
void KOVZynSmartArrayRoot::ClearSegment() {
  _MemoryAreaRef.Nullify();
  _SegmentStart = 0;
  _ValuesNumber = 0;
  DestroyFollowingSegments();
  _LocalMemoryArea = nullptr;
}

HRESULT KOVZynSmartArrayRoot::Empty() {
  ClearSegment();
  return S_OK;
}

// Every check comes before the first member is written, so a refused area leaves the segment as it
// was.
HRESULT KOVZynSmartArrayRoot::TakeArea(const KOVZynMemoryAreaRef& iMemoryAreaRef, int aValuesNumber,
                                       int iStartIndex, unsigned char iDegenerate,
                                       uint64_t aUnitaryValueSize) {
  KOVOXA_GUARD;
  {
    // The start word keeps 31 bits and the total count is a signed 32-bit number.
    KOVOXA_CHECK(iStartIndex < 0 || aValuesNumber > 0x7FFFFFFF - iStartIndex,
                 KOVOxaErrorTypeINVALID_CONDITION, "iStartIndex + aValuesNumber > 0x7FFFFFFF");
    KOVOXA_CHECK(_UnitaryValueSize != aUnitaryValueSize, KOVOxaErrorTypeINVALID_CONDITION,
                 "_UnitaryValueSize != aUnitaryValueSize");
    // The address is kept in the segment so that indexing computes a value's place without asking
    // the area again.
    void* zone = iMemoryAreaRef.GetAllocationZone();
    KOVOXA_CHECK(!zone, KOVOxaErrorTypeNULL_POINTER,
                 "_LocalMemoryArea = _MemoryAreaRef.GetAllocationZone()");
    _MemoryAreaRef = iMemoryAreaRef;
    _ValuesNumber = aValuesNumber;
    // The low bit holds the degenerate mark and the upper 31 bits the start: a degenerate segment
    // starting at 5 is stored as 5 * 2 + 1 = 11.
    _SegmentStart = ((unsigned int)iStartIndex << 1) | (iDegenerate ? 1u : 0u);
    _LocalMemoryArea = zone;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ioLast is where the search for the end of the chain begins, and on success it becomes the
// segment that took the area. A caller adding several areas passes it back in and avoids walking
// from the head each time.
HRESULT KOVZynSmartArrayRoot::AppendArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                         int iNumberOfValues, int iStartIndex,
                                         unsigned char iDegenerate, KOVZynSmartArrayRoot*& ioLast) {
  KOVOXA_GUARD;
  KOVZynSmartArrayRoot* aNewSmartArray = nullptr;
  {
    KOVOXA_CHECK(iMemoryAreaRef.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iMemoryAreaRef.IsNull()");
    int aValuesNumber;
    KOVOXA_CHECK((aValuesNumber = iNumberOfValues) <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "(aValuesNumber = iNumberOfValues) <= 0");
    uint64_t aMemoryAreaSize;
    // The size is unsigned, so this test refuses exactly a size of zero.
    KOVOXA_CHECK((aMemoryAreaSize = iMemoryAreaRef.GetAllocationSize()) <= 0,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(aMemoryAreaSize = iMemoryAreaRef.GetAllocationSize()) <= 0");
    // A degenerate area holds one value that stands for all its subscripts, so the whole area is
    // the value size and no division is made.
    uint64_t aUnitaryValueSize = aMemoryAreaSize;
    if (!iDegenerate) {
      // The area must divide exactly into its values: 48 bytes for 12 values give 4, while 50
      // bytes leave a remainder of 2 and are refused. Fewer bytes than values give a quotient of
      // zero, refused here.
      KOVOXA_CHECK((aUnitaryValueSize = aMemoryAreaSize / aValuesNumber) <= 0,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "(aUnitaryValueSize = aMemoryAreaSize/aValuesNumber) <= 0");
      KOVOXA_CHECK(aMemoryAreaSize % aValuesNumber != 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "aMemoryAreaSize%aValuesNumber != 0");
    }
    KOVZynSmartArrayRoot* last = ioLast;
    while (!last->IsEmpty() && last->_NextSmartArray)
      last = last->_NextSmartArray;
    // An empty segment is filled in place, with the caller's start index; a new one is allocated
    // only behind a segment that already holds values.
    if (last->IsEmpty()) {
      KOVOXA_CALL(last->TakeArea(iMemoryAreaRef, aValuesNumber, iStartIndex, iDegenerate,
                                 aUnitaryValueSize));
      ioLast = last;
    } else {
      aNewSmartArray = new (std::nothrow) KOVZynSmartArrayRoot(_UnitaryValueSize);
      KOVOXA_CHECK(!aNewSmartArray, KOVOxaErrorTypeBAD_ALLOCATION,
                   "aNewSmartArray = new KOVZynSmartArrayRoot(_UnitaryValueSize)");
      // The caller's start index is ignored here: behind a segment of 10 values starting at 0, the
      // new one starts at 10. The cast keeps the sum intact because TakeArea bounded it when the
      // last segment was filled.
      KOVOXA_CALL(aNewSmartArray->TakeArea(iMemoryAreaRef, aValuesNumber,
                                           (int)(last->GetFirstIndex() + last->_ValuesNumber),
                                           iDegenerate, aUnitaryValueSize));
      // Linked only once filled, so a failure above leaves the chain unchanged and the exit block
      // can delete a segment that nothing points to.
      last->_NextSmartArray = aNewSmartArray;
      ioLast = aNewSmartArray;
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete aNewSmartArray;
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVZynSmartArrayRoot::AppendMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                               int iNumberOfValues, int iStartIndex) {
  KOVZynSmartArrayRoot* last = this;
  return AppendArea(iMemoryAreaRef, iNumberOfValues, iStartIndex, 0, last);
}

HRESULT KOVZynSmartArrayRoot::AppendDegenerateMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                                         int iNumberOfValues, int iStartIndex) {
  KOVZynSmartArrayRoot* last = this;
  return AppendArea(iMemoryAreaRef, iNumberOfValues, iStartIndex, 1, last);
}

HRESULT KOVZynSmartArrayRoot::AppendSmartArray(const KOVZynSmartArrayRoot& iSmartArray) {
  KOVOXA_GUARD;
  // The last segment before the append (null when the chain was empty): the failure exit cuts
  // the chain back to it.
  KOVZynSmartArrayRoot* previousLast = nullptr;
  // Separates a refusal by the check below from a failure halfway. Both can leave previousLast
  // null, and without this flag refusing to append a chain to itself would clear its values.
  bool appending = false;
  {
    // Appending a chain to itself would walk the segments it is adding.
    for (const KOVZynSmartArrayRoot* segment = this; segment; segment = segment->_NextSmartArray)
      KOVOXA_CHECK(segment == &iSmartArray, KOVOxaErrorTypeINVALID_CONDITION,
                   "&iSmartArray == this");
    if (!IsEmpty()) {
      previousLast = this;
      while (previousLast->_NextSmartArray)
        previousLast = previousLast->_NextSmartArray;
    }
    // Carried from one AppendArea call to the next, so each area goes directly behind the one
    // before it.
    KOVZynSmartArrayRoot* last = previousLast ? previousLast : this;
    appending = true;
    for (const KOVZynSmartArrayRoot* other = &iSmartArray; other; other = other->_NextSmartArray) {
      if (other != &iSmartArray && other->IsEmpty())
        break;
      // The other chain's start index matters only if this chain is empty. When this one holds 10
      // values and the other has segments of 5 and 3, the new segments start at 10 and 15.
      KOVOXA_CALL(AppendArea(other->_MemoryAreaRef, other->_ValuesNumber,
                             (int)other->GetFirstIndex(), other->IsDegenerate(), last));
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (previousLast)
    previousLast->DestroyFollowingSegments();
  else if (appending)
    ClearSegment();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// The subscript must not lie before this segment, and it must exist in the chain; operator[]
// ensures both before calling. oSegment is written only when the walk moves on, so it should
// already hold the starting segment.
void* KOVZynSmartArrayRoot::AccessToSubscript(const unsigned int& iSubscript,
                                              KOVZynSmartArrayRoot*& oSegment) {
  KOVZynSmartArrayRoot* segment = this;
  // For a segment of 5 values starting at 10, subscript 12 gives 2 and stops here, while 15 gives
  // 5 and moves to the next segment.
  while (iSubscript - segment->GetFirstIndex() >= (unsigned int)segment->_ValuesNumber) {
    segment = segment->_NextSmartArray;
    KOVOXA_ASSERT(segment, "iSubscript < _GlobalValuesNumber");
    oSegment = segment;
  }
  // All subscripts of a degenerate segment share one address, so a write through one of them shows
  // through the others.
  if (segment->IsDegenerate())
    return segment->_LocalMemoryArea;
  return (char*)segment->_LocalMemoryArea +
         (uint64_t)(iSubscript - segment->GetFirstIndex()) * segment->_UnitaryValueSize;
}
