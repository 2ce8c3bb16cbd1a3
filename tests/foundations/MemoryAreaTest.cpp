/*
 * Exercises reference-counted memory areas: allocation, views onto part of another area, explicit
 * deallocation and the counting itself. An allocation call only prepares an area; its memory is
 * obtained when the zone or the size is first asked for, which making a view also does. A view
 * holds a reference to its source, so a chain of views stays usable until its last outside holder
 * lets go. Explicit deallocation overrides this: the memory goes at once and the remaining holders
 * find it invalid. Failures are checked both by the returned value and by the type and text of the
 * recorded error.
 */
#include "KOVTestSupport.h"
#include "KOVTestSanitizer.h"

#include "KOVOxaAnalysisErrors.h"
#include "KOVTrace.h"
#include "KOVZynMemoryArea.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
using MA = KOVZynMemoryArea;

const char* kInconsistent = "KOVZynMemoryAreaRef refer to an inconsistent memory area...";

class MemoryArea : public KOVErrorFixture {};
} // namespace

TEST_F(MemoryArea, AllocatedAtFirstUse) {
  KOVZynMemoryAreaRef ref;
  // Success only means that the area exists. It holds no memory yet, so IsNull and IsValid are
  // both false, and the count is 1 for ref itself.
  ASSERT_EQ(MA::AllocateMemoryArea(100, ref), S_OK);
  EXPECT_FALSE(ref.IsNull());
  EXPECT_FALSE(ref.IsValid());
  EXPECT_EQ(ref.GetReferenceCount(), 1);
  void* zone = ref.GetAllocationZone();
  ASSERT_NE(zone, nullptr);
  // Writes all 100 bytes, so that a memory checker would catch a zone shorter than asked for.
  std::memset(zone, 0xAB, 100);
  EXPECT_TRUE(ref.IsValid());
  EXPECT_EQ(ref.GetAllocationSize(), 100u);
  EXPECT_EQ(ref.GetAllocationZone(), zone);

  // A size query allocates as well.
  KOVZynMemoryAreaRef other;
  ASSERT_EQ(MA::AllocateMemoryArea(8, other), S_OK);
  EXPECT_EQ(other.GetAllocationSize(), 8u);
  EXPECT_TRUE(other.IsValid());
  KOVExpectNoError();

  // A size of 0 fails and leaves the output null, releasing what it held.
  EXPECT_EQ(MA::AllocateMemoryArea(0, other), E_FAIL);
  EXPECT_TRUE(other.IsNull());
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iAllocationSize <= 0");
}

TEST_F(MemoryArea, FailedAllocationIsRecorded) {
#ifdef KOV_TEST_ASAN
  GTEST_SKIP() << "the sanitizer's allocator stops the program instead of returning null";
#endif
  KOVZynMemoryAreaRef ref;
  // No malloc can supply 2^62 bytes, yet this call succeeds because malloc runs only at first use.
  // A caller therefore has to check the zone and not only this result.
  ASSERT_EQ(MA::AllocateMemoryArea(uint64_t(1) << 62, ref), S_OK);
  EXPECT_EQ(ref.GetAllocationZone(), nullptr);
  KOVExpectError(KOVOxaErrorTypeBAD_ALLOCATION, "_AllocationZone = malloc(_AllocationSize)");
  EXPECT_FALSE(ref.IsValid());
}

TEST_F(MemoryArea, ExternalViewBounds) {
  KOVZynMemoryAreaRef source;
  ASSERT_EQ(MA::AllocateMemoryArea(100, source), S_OK);
  struct Case {
    uint64_t _Size, _Offset;
    const char* _Text; // null: accepted
  };
  // The source has 100 bytes: 90 + 10 = 100 ends on its last byte, 91 + 10 = 101 is one too far.
  // With size 1 and offset UINT64_MAX the plain sum is 0 and would pass a simple comparison. A
  // size of 101 is too large at any offset and has a text of its own.
  const Case cases[] = {
      {10, 90, nullptr},
      {100, 0, nullptr},
      {10, 91,
       "iSourceAllocationZoneOffset + iAllocationSize > "
       "iSourceMemoryAreaRef.GetAllocationSize()"},
      {1, UINT64_MAX,
       "iSourceAllocationZoneOffset + iAllocationSize > "
       "iSourceMemoryAreaRef.GetAllocationSize()"}, // the sum would wrap
      {101, 0, "iAllocationSize > iSourceMemoryAreaRef.GetAllocationSize()"},
      {0, 0, "iAllocationSize <= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c._Offset);
    KOVZynMemoryAreaRef view;
    // Gives the output an area to hold, so that a null output after a refusal shows that the old
    // area was let go.
    ASSERT_EQ(MA::AllocateMemoryArea(4, view), S_OK); // replaced by the call
    const HRESULT hr = MA::HandleExternalMemoryArea(c._Size, c._Offset, source, view);
    if (!c._Text) {
      ASSERT_EQ(hr, S_OK);
      EXPECT_EQ(view.GetReferenceCount(), 1);
      EXPECT_EQ(view.GetAllocationSize(), c._Size);
      EXPECT_EQ(view.GetAllocationZone(), (char*)source.GetAllocationZone() + c._Offset);
      EXPECT_TRUE(view.IsValid());
      KOVExpectNoError();
    } else {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_TRUE(view.IsNull());
      KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c._Text);
    }
  }
  KOVZynMemoryAreaRef view, none;
  EXPECT_EQ(MA::HandleExternalMemoryArea(1, 0, none, view), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iSourceMemoryAreaRef.IsNull()");
  // The source as its own output is refused before it is touched: it was its area's only holder.
  void* zone = source.GetAllocationZone();
  EXPECT_EQ(MA::HandleExternalMemoryArea(10, 0, source, source), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "&oMemoryAreaRef == &iSourceMemoryAreaRef");
  ASSERT_FALSE(source.IsNull());
  // A count of 1 also shows that the views accepted in the loop have released the source.
  EXPECT_EQ(source.GetReferenceCount(), 1);
  EXPECT_EQ(source.GetAllocationSize(), 100u);
  EXPECT_EQ(source.GetAllocationZone(), zone);
}

TEST_F(MemoryArea, ViewAllocatesItsSourceAndKeepsItAlive) {
  KOVZynMemoryAreaRef source, view, viewOfView;
  ASSERT_EQ(MA::AllocateMemoryArea(16, source), S_OK);
  ASSERT_EQ(MA::HandleExternalMemoryArea(8, 4, source, view), S_OK);
  EXPECT_TRUE(source.IsValid()); // the checks asked for its size
  // One reference is source itself, the other is held by the view's area.
  EXPECT_EQ(source.GetReferenceCount(), 2);
  // Offsets add up along the chain: 4 bytes into view, which starts 4 bytes into source, is byte
  // 8, where the text reads 89ab.
  ASSERT_EQ(MA::HandleExternalMemoryArea(4, 4, view, viewOfView), S_OK);
  std::memcpy(source.GetAllocationZone(), "0123456789abcdef", 16);
  source.Nullify();
  EXPECT_TRUE(view.IsValid());
  EXPECT_EQ(std::string((const char*)viewOfView.GetAllocationZone(), 4), "89ab");
  // Drops the last outside reference to the view's area. The area lives on because the area of
  // viewOfView refers to it, and it in turn keeps the source.
  view = KOVZynMemoryAreaRef();
  EXPECT_TRUE(viewOfView.IsValid());
  EXPECT_EQ(std::string((const char*)viewOfView.GetAllocationZone(), 4), "89ab");
  viewOfView.Nullify(); // the last holder: the whole chain goes (the leak check sees it)
  KOVExpectNoError();
}

TEST_F(MemoryArea, DeallocateOnlyReferenceDestroys) {
  KOVZynMemoryAreaRef ref;
  ASSERT_EQ(MA::AllocateMemoryArea(32, ref), S_OK);
  ref.GetAllocationZone();
  // With a count of 1 the call succeeds and also clears the caller's reference, which is why the
  // second call below reports a null one.
  EXPECT_EQ(MA::DeallocateMemoryArea(ref), S_OK);
  EXPECT_TRUE(ref.IsNull());
  KOVExpectNoError();
  EXPECT_EQ(MA::DeallocateMemoryArea(ref), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iMemoryAreaRef.IsNull()");
}

TEST_F(MemoryArea, DeallocateSharedAreaFreesAndFails) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVZynMemoryAreaRef first, second, view;
  ASSERT_EQ(MA::AllocateMemoryArea(32, first), S_OK);
  ASSERT_EQ(MA::HandleExternalMemoryArea(8, 0, first, view), S_OK);
  second = first;
  // first, second and the view's hold on its source make 3.
  EXPECT_EQ(first.GetReferenceCount(), 3);
  {
    KOVTraceCapture capture;
    // E_FAIL does not mean that nothing happened: the memory is given back although others still
    // refer to it. The references stay non-null, and their holders can find out through IsValid.
    EXPECT_EQ(MA::DeallocateMemoryArea(first), E_FAIL);
    // Searching backwards from position 0 tests for a prefix, so more trace text may follow the
    // message.
    EXPECT_EQ(capture.Text().rfind("Deallocate a MemoryArea still referenced...\n", 0), 0u);
  }
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iMemoryAreaRef.GetReferenceCount() != 1");
  EXPECT_FALSE(first.IsNull());
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(second.IsValid());
  EXPECT_FALSE(view.IsValid());

  EXPECT_EQ(second.GetAllocationSize(), 0u);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status == KOVZynMemoryAreaDeallocated");
  EXPECT_EQ(first.GetAllocationZone(), nullptr);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status == KOVZynMemoryAreaDeallocated");
  // A view of memory given back hands out no zone.
  EXPECT_EQ(view.GetAllocationZone(), nullptr);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!_SourceMemoryAreaRef.IsValid()");
  EXPECT_EQ(view.GetAllocationSize(), 0u);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!_SourceMemoryAreaRef.IsValid()");

  // Given back already: the second attempt fails in the area itself.
  EXPECT_EQ(MA::DeallocateMemoryArea(second), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status != KOVZynMemoryAreaAllocated");
  // Nor can a view of deallocated memory be made.
  KOVZynMemoryAreaRef late;
  // The source is asked for its size before any bounds can be compared, so the error is the one a
  // size query on a deallocated area records.
  EXPECT_EQ(MA::HandleExternalMemoryArea(1, 0, second, late), E_FAIL);
  EXPECT_TRUE(late.IsNull());
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Status == KOVZynMemoryAreaDeallocated");
}

TEST_F(MemoryArea, ReferenceSemantics) {
  KOVZynMemoryAreaRef a;
  ASSERT_EQ(MA::AllocateMemoryArea(4, a), S_OK);
  KOVZynMemoryAreaRef& alias = a;
  // Self-assignment with a count of 1: releasing the old area before taking the new one would
  // destroy it.
  a = alias;
  EXPECT_EQ(a.GetReferenceCount(), 1);
  {
    KOVZynMemoryAreaRef copy(a);
    EXPECT_EQ(a.GetReferenceCount(), 2);
    KOVZynMemoryAreaRef assigned;
    assigned = copy;
    EXPECT_EQ(a.GetReferenceCount(), 3);
    // Assigning a null reference releases the area held, so the count falls from 3 to 2.
    assigned = KOVZynMemoryAreaRef();
    EXPECT_TRUE(assigned.IsNull());
    EXPECT_EQ(a.GetReferenceCount(), 2);
  }
  EXPECT_EQ(a.GetReferenceCount(), 1);
  // A view outlives the last outside reference to its source; with it, both go.
  KOVZynMemoryAreaRef view;
  ASSERT_EQ(MA::HandleExternalMemoryArea(2, 1, a, view), S_OK);
  a.Nullify();
  EXPECT_EQ(view.Nullify(), 0);
  EXPECT_FALSE(view.IsValid());
  KOVExpectNoError();
}

TEST_F(MemoryArea, NullReferenceQueries) {
  KOVZynMemoryAreaRef none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(none.IsValid());
  // Giving up a null reference is accepted and returns 0. The three getters below return 0 or null
  // as well, but record an error of type KO.
  EXPECT_EQ(none.Nullify(), 0);
  EXPECT_EQ(none.GetAllocationSize(), 0u);
  KOVExpectError(KOVOxaErrorTypeKO, kInconsistent);
  EXPECT_EQ(none.GetAllocationZone(), nullptr);
  KOVExpectError(KOVOxaErrorTypeKO, kInconsistent);
  EXPECT_EQ(none.GetReferenceCount(), 0);
  KOVExpectError(KOVOxaErrorTypeKO, kInconsistent);
}

// ref counts as 1, so 32766 copies bring the count to its limit of 32767, and the last of the
// 32767 copies finds it there and stops the program. The zone is never asked for, so only the
// counting is involved.
TEST(MemoryAreaDeath, ReferenceCountOverflowStops) {
  EXPECT_DEATH(
      {
        KOVZynMemoryAreaRef ref;
        KOVZynMemoryArea::AllocateMemoryArea(4, ref);
        std::vector<KOVZynMemoryAreaRef> copies(32767, ref);
      },
      "AssertionFailed:_RefCount < 32767");
}
