/*
 * Exercises arrays that present several memory areas as one indexed sequence. Each append adds a
 * segment, either a run with one cell per value or a degenerate one whose single cell answers for
 * many indices. The array shares the areas by reference and copies no values, so writes are seen
 * through every array or view on the same memory. Refused appends must leave count, contents and
 * reference counts alone, and a refused index yields an error cell and a published error. Tests
 * that provoke an error check or reset it before going on.
 */
#include "KOVTestSupport.h"

#include "KOVOxaAnalysisErrors.h"
#include "KOVTrace.h"
#include "KOVZynMemoryArea.h"
#include "KOVZynSmartArrayOfExplicitPtr.h"
#include "KOVZynSmartArrayOfInt.h"
#include "KOVZynSmartArrayOfReferencePathPtr.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
using MA = KOVZynMemoryArea;

// The appends are for derived classes; a host array opens them.
template <class T> class Array : public T {
public:
  using KOVZynSmartArray::AppendDegenerateMemoryArea;
  using KOVZynSmartArray::AppendMemoryArea;
  using T::AppendSmartArray;
};
using IntArray = Array<KOVZynSmartArrayOfInt>;
using PtrArray = Array<KOVZynSmartArrayOfExplicitPtr>;
using PathArray = Array<KOVZynSmartArrayOfReferencePathPtr>;

// A new area of iBytes bytes holding iFirst, iFirst + 1, ... as ints.
KOVZynMemoryAreaRef IntArea(unsigned int iBytes, int iFirst = 0) {
  KOVZynMemoryAreaRef ref;
  EXPECT_EQ(MA::AllocateMemoryArea(iBytes, ref), S_OK);
  int* values = (int*)ref.GetAllocationZone();
  // Only whole ints are written: 30 bytes get 7 values and 3 bytes get none.
  for (unsigned int i = 0; i < iBytes / sizeof(int); ++i)
    values[i] = iFirst + (int)i;
  return ref;
}

// Expected when an index lies past the end of an array that has values.
const char* kBound = "iSubscript >= (unsigned int)_GlobalValuesNumber";
// Expected when no valid area stands behind the index: the array is empty, or the segment's memory
// was given back.
const char* kInvalid = "!_MemoryAreaRef.IsValid()";

class SmartArray : public KOVErrorFixture {};
} // namespace

TEST_F(SmartArray, RunFollowedByRepeatedValue) {
  IntArray a;
  EXPECT_TRUE(a.IsEmpty());
  ASSERT_EQ(a.AppendMemoryArea(IntArea(40), 10), S_OK);
  // One 4-byte cell counted five times, so indices 10 to 14 share an address and the total is 15.
  ASSERT_EQ(a.AppendDegenerateMemoryArea(IntArea(4, 50), 5), S_OK);
  EXPECT_FALSE(a.IsEmpty());
  EXPECT_EQ(a.GetNumberOfValues(), 15u);
  for (unsigned int i = 0; i < 10; ++i)
    EXPECT_EQ(a[i], (int)i);
  for (unsigned int i = 10; i < 15; ++i) {
    EXPECT_EQ(a[i], 50);
    EXPECT_EQ(&a[i], &a[10]);
  }
  // Writing through any index of the degenerate segment changes all five.
  a[12] = 77;
  const IntArray& reader = a;
  for (unsigned int i = 10; i < 15; ++i)
    EXPECT_EQ(reader[i], 77);
  // In an ordinary run a write stays with its own index.
  a[3] = -3;
  EXPECT_EQ(reader[3], -3);
  EXPECT_EQ(reader[4], 4);
  KOVExpectNoError();
}

TEST_F(SmartArray, RefusedAppendsLeaveTheArrayAsItWas) {
  struct Case {
    unsigned int _Bytes;
    int _Count;
    bool _Degenerate;
    const char* _Text; // null: accepted
  };
  // The value size is the area size divided by the count, or the whole area when degenerate, and
  // must be 4 here. The rows also fix the order of the checks: 3 bytes for 4 values gives 3/4 = 0
  // and is refused for that before its remainder, and 30 bytes for 4 leaves remainder 2 and is
  // refused for that before the size 7 is compared with 4.
  const Case cases[] = {
      {8, 2, false, nullptr},
      {4, 7, true, nullptr},
      {30, 4, false, "aMemoryAreaSize%aValuesNumber != 0"},
      {8, 1, false, "_UnitaryValueSize != aUnitaryValueSize"},
      {3, 4, false, "(aUnitaryValueSize = aMemoryAreaSize/aValuesNumber) <= 0"},
      {8, 0, false, "(aValuesNumber = iNumberOfValues) <= 0"},
      {4, -1, true, "(aValuesNumber = iNumberOfValues) <= 0"},
      {8, 3, true, "_UnitaryValueSize != aUnitaryValueSize"},
  };
  for (const Case& c : cases) {
    // Labels a failure with both numbers: 30 bytes and 4 values read as 3004.
    SCOPED_TRACE(c._Bytes * 100 + c._Count);
    // On an empty array and after a segment: a refused area takes no place.
    for (int prefix = 0; prefix < 2; ++prefix) {
      IntArray a;
      if (prefix) {
        ASSERT_EQ(a.AppendMemoryArea(IntArea(8, 100), 2), S_OK);
      }
      KOVZynMemoryAreaRef area = IntArea(c._Bytes, 200);
      const HRESULT hr = c._Degenerate ? a.AppendDegenerateMemoryArea(area, c._Count)
                                       : a.AppendMemoryArea(area, c._Count);
      if (!c._Text) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(a.GetNumberOfValues(), 2u * prefix + c._Count);
        EXPECT_EQ(a[2 * prefix], 200);
        KOVExpectNoError();
        continue;
      }
      EXPECT_EQ(hr, E_FAIL);
      KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c._Text);
      EXPECT_EQ(a.IsEmpty(), prefix == 0);
      EXPECT_EQ(a.GetNumberOfValues(), 2u * prefix);
      EXPECT_EQ(area.GetReferenceCount(), 1); // the array kept no reference
      // A good append after the refusal shows that the next free index did not move: with a
      // prefix, 300 must sit at index 2.
      ASSERT_EQ(a.AppendMemoryArea(IntArea(12, 300), 3), S_OK);
      EXPECT_EQ(a.GetNumberOfValues(), 2u * prefix + 3);
      for (unsigned int i = 0; i < a.GetNumberOfValues(); ++i)
        EXPECT_EQ(a[i], i < 2u * prefix ? 100 + (int)i : 300 + (int)i - 2 * prefix);
    }
  }
  IntArray a;
  EXPECT_EQ(a.AppendMemoryArea(KOVZynMemoryAreaRef(), 1), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iMemoryAreaRef.IsNull()");
  EXPECT_TRUE(a.IsEmpty());

  // An area whose memory was given back has no size to share out; the area's own error is
  // the one published.
  KOVZynMemoryAreaRef gone = IntArea(8), other = gone;
  // Fails because other still refers to the area, yet the memory is given back all the same, as
  // the appends below find.
  EXPECT_EQ(MA::DeallocateMemoryArea(gone), E_FAIL);
  KOVTestResetErrors();
  for (int degenerate = 0; degenerate < 2; ++degenerate) {
    const HRESULT hr =
        degenerate ? a.AppendDegenerateMemoryArea(other, 1) : a.AppendMemoryArea(other, 2);
    EXPECT_EQ(hr, E_FAIL);
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status == KOVZynMemoryAreaDeallocated");
    EXPECT_TRUE(a.IsEmpty());
    // The two references are gone and other; a refused append must not add a third.
    EXPECT_EQ(other.GetReferenceCount(), 2);
  }
}

TEST_F(SmartArray, RefusedIndexYieldsTheErrorCell) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  IntArray a;
  ASSERT_EQ(a.AppendMemoryArea(IntArea(40), 10), S_OK);
  ASSERT_EQ(a.AppendDegenerateMemoryArea(IntArea(4), 5), S_OK);
  {
    KOVTraceCapture capture;
    // The array holds 15 values, so 15 is the first index refused. An int array reads the bits of
    // E_FAIL there.
    EXPECT_EQ(a[15], (int)0x80004005);
    EXPECT_EQ(capture.Text().rfind("Trying to acces subscript above upper array bound...\n", 0),
              0u);
  }
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kBound);
  // Taken as a signed number this index would be -1 and pass an upper-bound test; it has to be
  // compared unsigned.
  EXPECT_EQ(a[0xFFFFFFFFu], (int)0x80004005);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kBound);
  EXPECT_EQ(a[14], 0); // the array still answers
  KOVExpectNoError();
}

TEST_F(SmartArray, EmptyRefusesEveryIndexAndFillsAgain) {
  IntArray a;
  EXPECT_EQ(a[0], (int)0x80004005);
  // An empty array reports the invalid area, not the bound.
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
  KOVZynMemoryAreaRef area = IntArea(8, 5);
  ASSERT_EQ(a.AppendMemoryArea(area, 2), S_OK);
  ASSERT_EQ(a.AppendMemoryArea(IntArea(8), 2), S_OK);
  // One reference is the local variable, the other the array's; Empty must drop the array's.
  EXPECT_EQ(area.GetReferenceCount(), 2);
  EXPECT_EQ(a.Empty(), S_OK);
  EXPECT_EQ(area.GetReferenceCount(), 1);
  EXPECT_EQ(a.GetNumberOfValues(), 0u);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a[0], (int)0x80004005);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
  // Refilling starts again at index 0, so the third value, 42, is at index 2.
  ASSERT_EQ(a.AppendMemoryArea(IntArea(12, 40), 3), S_OK);
  EXPECT_EQ(a.GetNumberOfValues(), 3u);
  EXPECT_EQ(a[2], 42);
  KOVExpectNoError();
}

TEST_F(SmartArray, MemoryGivenBackIsNotReached) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  IntArray a;
  KOVZynMemoryAreaRef first = IntArea(8), second = IntArea(8, 2);
  ASSERT_EQ(a.AppendMemoryArea(first, 2), S_OK);
  ASSERT_EQ(a.AppendMemoryArea(second, 2), S_OK);
  EXPECT_EQ(MA::DeallocateMemoryArea(second), E_FAIL); // still referenced by the array
  KOVTestResetErrors();
  // Validity is judged by segment: the first area still answers after the second has lost its
  // memory.
  EXPECT_EQ(a[1], 1);
  EXPECT_EQ(a[2], (int)0x80004005);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
  EXPECT_EQ(MA::DeallocateMemoryArea(first), E_FAIL);
  KOVTestResetErrors();
  {
    KOVTraceCapture capture;
    EXPECT_EQ(a[0], (int)0x80004005);
    EXPECT_EQ(capture.Text().rfind("Trying to acces to an invalid Memory Area...\n", 0), 0u);
  }
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
}

TEST_F(SmartArray, ViewsOfOneArea) {
  KOVZynMemoryAreaRef source = IntArea(40), head, tail;
  // The arguments are size, then byte offset: 8 bytes at 32 are ints 8 and 9 of the source, and 12
  // bytes at 4 are ints 1 to 3.
  ASSERT_EQ(MA::HandleExternalMemoryArea(8, 32, source, head), S_OK);
  ASSERT_EQ(MA::HandleExternalMemoryArea(12, 4, source, tail), S_OK);
  IntArray a;
  ASSERT_EQ(a.AppendMemoryArea(head, 2), S_OK);
  ASSERT_EQ(a.AppendMemoryArea(tail, 3), S_OK);
  const int expected[] = {8, 9, 1, 2, 3};
  for (unsigned int i = 0; i < 5; ++i)
    EXPECT_EQ(a[i], expected[i]);
  ((int*)source.GetAllocationZone())[2] = 20;
  // Index 3 is the second int of tail, which is int 2 of the source, so the write through the
  // source shows here.
  EXPECT_EQ(a[3], 20);
  KOVExpectNoError();
}

TEST_F(SmartArray, AppendingArraysSharesTheirAreas) {
  IntArray a, b;
  ASSERT_EQ(a.AppendMemoryArea(IntArea(8, 10), 2), S_OK);
  ASSERT_EQ(b.AppendMemoryArea(IntArea(12, 20), 3), S_OK);
  ASSERT_EQ(b.AppendDegenerateMemoryArea(IntArea(4, 30), 4), S_OK);
  ASSERT_EQ(a.AppendSmartArray(b), S_OK);
  EXPECT_EQ(a.GetNumberOfValues(), 9u);
  EXPECT_EQ(b.GetNumberOfValues(), 7u);
  const int expected[] = {10, 11, 20, 21, 22, 30, 30, 30, 30};
  for (unsigned int i = 0; i < 9; ++i)
    EXPECT_EQ(a[i], expected[i]);
  // Values of b start at index 2 of a, so b[1] and a[3] are the same cell.
  b[1] = 99; // one memory
  EXPECT_EQ(a[3], 99);
  // The segment arrives as degenerate, not expanded: index 8 of a writes the cell that b[3] and
  // a[5] read.
  a[8] = 31; // still degenerate
  EXPECT_EQ(b[3], 31);
  EXPECT_EQ(a[5], 31);

  // An empty array is allowed on either side: appending it changes nothing, and appending to it
  // takes over all the segments.
  IntArray empty;
  ASSERT_EQ(a.AppendSmartArray(empty), S_OK);
  EXPECT_EQ(a.GetNumberOfValues(), 9u);
  ASSERT_EQ(empty.AppendSmartArray(b), S_OK);
  EXPECT_EQ(empty.GetNumberOfValues(), 7u);
  EXPECT_EQ(empty[6], 31);

  // Onto itself: refused, nothing changes.
  EXPECT_EQ(b.AppendSmartArray(b), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "&iSmartArray == this");
  EXPECT_EQ(b.GetNumberOfValues(), 7u);
  EXPECT_EQ(b[6], 31);
  KOVExpectNoError();
}

TEST_F(SmartArray, FailedArrayAppendIsUndone) {
  IntArray a, b;
  ASSERT_EQ(a.AppendMemoryArea(IntArea(8, 10), 2), S_OK);
  KOVZynMemoryAreaRef second = IntArea(8, 20);
  // The first area of b is good and only the second is dead, so the append fails after a segment
  // could already have been added, and that one must be taken back.
  ASSERT_EQ(b.AppendMemoryArea(IntArea(8, 0), 2), S_OK);
  ASSERT_EQ(b.AppendMemoryArea(second, 2), S_OK);
  EXPECT_EQ(MA::DeallocateMemoryArea(second), E_FAIL);
  KOVTestResetErrors();
  // Run on a filled and on an empty target, since the undo has to restore the empty state too.
  for (IntArray* target : {&a, new IntArray}) {
    EXPECT_EQ(target->AppendSmartArray(b), E_FAIL);
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status == KOVZynMemoryAreaDeallocated");
    // Lands directly after the old values if the undo was complete: index 2 in a, index 0 in the
    // new array.
    ASSERT_EQ(target->AppendMemoryArea(IntArea(4, 7), 1), S_OK);
    if (target == &a) {
      EXPECT_EQ(a.GetNumberOfValues(), 3u);
      EXPECT_EQ(a[1], 11);
      EXPECT_EQ(a[2], 7);
    } else {
      EXPECT_EQ(target->GetNumberOfValues(), 1u);
      EXPECT_EQ((*target)[0], 7);
      delete target;
    }
  }
  KOVExpectNoError();
}

TEST_F(SmartArray, IndexingForwardsAndBackwardsAcrossSegments) {
  IntArray a;
  std::vector<int> model;
  for (int s = 0; s < 40; ++s) {
    // Segment lengths run from 1 to 7 in a mixed order: 1, 6, 4 and so on.
    const int count = 1 + (s * 5) % 7;
    if (s % 3 == 2) {
      ASSERT_EQ(a.AppendDegenerateMemoryArea(IntArea(4, 1000 + s), count), S_OK);
      model.insert(model.end(), (size_t)count, 1000 + s);
    } else {
      // Ordinary runs hold their own global index as value, while degenerate ones hold 1000 plus
      // the segment number, so a wrong segment or offset gives a wrong number.
      ASSERT_EQ(a.AppendMemoryArea(IntArea(4u * (unsigned)count, (int)model.size()), count), S_OK);
      for (int i = 0; i < count; ++i)
        model.push_back((int)model.size());
    }
  }
  ASSERT_EQ(a.GetNumberOfValues(), model.size());
  for (unsigned int i = 0; i < model.size(); ++i)
    ASSERT_EQ(a[i], model[i]) << i;
  // The test on i comes before the decrement, so the unsigned index ends at 0 without wrapping
  // into the body.
  for (unsigned int i = (unsigned)model.size(); i-- > 0;)
    ASSERT_EQ(a[i], model[i]) << i;
  for (unsigned int step = 0; step < 500; ++step) {
    // The 40 segments hold 160 values. 37 shares no factor with 160, so 500 steps reach every
    // index, and each jump is longer than the longest segment.
    const unsigned int i = (step * 37u) % (unsigned)model.size();
    ASSERT_EQ(a[i], model[i]) << i;
  }
  KOVExpectNoError();
}

TEST_F(SmartArray, CountBoundedByTheStartWord) {
  IntArray a;
  // A degenerate segment reaches the largest count with only 4 bytes of memory.
  ASSERT_EQ(a.AppendDegenerateMemoryArea(IntArea(4, 6), 0x7FFFFFFF), S_OK);
  EXPECT_EQ(a.GetNumberOfValues(), 0x7FFFFFFFu);
  // The total may not pass 0x7FFFFFFF, so even one more value is refused.
  EXPECT_EQ(a.AppendDegenerateMemoryArea(IntArea(4), 1), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iStartIndex + aValuesNumber > 0x7FFFFFFF");
  EXPECT_EQ(a.GetNumberOfValues(), 0x7FFFFFFFu);
  EXPECT_EQ(a[0x7FFFFFFEu], 6);
  EXPECT_EQ(a[0x7FFFFFFFu], (int)0x80004005);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kBound);
}

TEST_F(SmartArray, PointerArrays) {
  KOVZynMemoryAreaRef area;
  ASSERT_EQ(MA::AllocateMemoryArea(3 * sizeof(void*), area), S_OK);
  PtrArray p;
  ASSERT_EQ(p.AppendMemoryArea(area, 3), S_OK);
  // Serves only as a recognisable non-null address; it is stored and compared, not dereferenced.
  auto* fake = reinterpret_cast<KOVOxaModelDataRoot*>(&area);
  p[0] = fake;
  p[1] = nullptr;
  p[2] = fake;
  const PtrArray& reader = p;
  EXPECT_EQ(reader[0], fake);
  EXPECT_EQ(reader[1], nullptr);
  // A refused index reads as null, whichever pointer array asked.
  EXPECT_EQ(reader[3], nullptr);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kBound);
  PathArray paths;
  EXPECT_EQ(paths[0], nullptr);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
  // An int array still reads the status there.
  IntArray ints;
  EXPECT_EQ(ints[0], (int)0x80004005);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, kInvalid);
  // Arrays of other value sizes do not mix.
  PtrArray q;
  // 8 bytes for one value match the size of a pointer on a 64-bit platform, so p accepts this
  // segment.
  ASSERT_EQ(q.AppendMemoryArea(IntArea(8), 1), S_OK);
  EXPECT_EQ(p.AppendSmartArray(q), S_OK);
  EXPECT_EQ(p.GetNumberOfValues(), 4u);
  IntArray wrong;
  ASSERT_EQ(wrong.AppendMemoryArea(IntArea(8), 2), S_OK);
  // The area holds three pointers, giving 8 bytes per value against the 4 of an int array.
  EXPECT_EQ(wrong.AppendMemoryArea(area, 3), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_UnitaryValueSize != aUnitaryValueSize");
}

TEST(SmartArrayDeath, ValueSizeZeroStops) {
  // The constructor ends the process, so the statement runs in a child process and its error
  // output is matched against the text.
  EXPECT_DEATH(KOVZynSmartArrayRoot root(0), "AssertionFailed:_UnitaryValueSize > 0");
}
