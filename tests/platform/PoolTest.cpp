/*
 * Drives the pool allocator through its public calls: KOVSpecializedNew takes a block from a pool,
 * KOVSpecializedDelete gives it back without being told which pool it came from, and Info reads
 * the counters in between to show what the pool holds. KOVSysFlushPool returns the number of live
 * blocks, so a test that has released everything ends by expecting 0 and leaves that pool alone
 * afterwards. A flush that finds live blocks keeps the pool, whereas KOVSysDeletePool takes the
 * blocks down with it. The cases built for the address sanitizer add that released memory is
 * poisoned until it is handed out again.
 */
#include "KOVSysPool.h"
#include "KOVTestSanitizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#ifdef KOV_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
// The check is EXPECT_EQ because the ASSERT_ macros return without a value and cannot stand in a
// function that returns one. Starting from a zeroed struct keeps the callers' comparisons defined
// when the query fails.
KOVPoolInfo Info(KOVPool* iPool) {
  KOVPoolInfo info{};
  EXPECT_EQ(0, KOVSysGetPoolInfo(iPool, nullptr, &info, 1));
  return info;
}
} // namespace

TEST(Pool, BlocksAreDistinctAlignedAndReleasedWithoutThePool) {
  KOVPool* pool = KOVSysCreatePool(0x400040, 0, "blocks");
  ASSERT_NE(nullptr, pool);
  EXPECT_STREQ("blocks", KOVSysGetPoolName(pool));
  std::vector<void*> blocks;
  std::set<void*> seen;
  // 16 and 17 straddle the 16-byte alignment checked below. 200 rounds of these 11 sizes leave
  // 2200 blocks live together.
  const size_t sizes[] = {1, 8, 16, 17, 24, 40, 100, 513, 4096, 4097, 70000};
  for (int round = 0; round < 200; ++round)
    for (size_t size : sizes) {
      void* block = KOVSpecializedNew(size, pool, nullptr, 0, 0x400000);
      ASSERT_NE(nullptr, block);
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
      // Nothing is released inside this loop, so an address seen twice would mean that two live
      // blocks share memory.
      EXPECT_TRUE(seen.insert(block).second);
      EXPECT_EQ(pool, KOVSysPoolOfBlock(block));
      // Writing all the requested bytes exposes a block shorter than its request.
      std::memset(block, 0xAB, size);
      blocks.push_back(block);
    }
  EXPECT_EQ(blocks.size(), Info(pool).LiveBlocks);
  for (void* block : blocks)
    KOVSpecializedDelete(block, nullptr, 0x400040);
  KOVPoolInfo info = Info(pool);
  EXPECT_EQ(0u, info.LiveBlocks);
  EXPECT_EQ(0u, info.AllocatedSize);
  // Released memory stays with the pool as free space, ready for later blocks.
  EXPECT_GT(info.FreeSize, 0u);
  EXPECT_EQ(0, KOVSysFlushPool(pool, KOVSysPoolFlushReport));
}

TEST(Pool, FreedBlocksAreReusedAndStatisticsFollow) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "reuse");
  void* a = KOVSpecializedNew(24, pool);
  KOVPoolInfo info = Info(pool);
  EXPECT_EQ(32u, info.AllocatedSize); // rounded to its size class
  EXPECT_EQ(1, info.NbSubPools);
  KOVSpecializedDelete(a);
  void* b = KOVSpecializedNew(20, pool);
  // 20 bytes round up to the same 32-byte class as the 24 asked for first, so the block just
  // released is the one handed out.
  EXPECT_EQ(a, b);
  void* large = KOVSpecializedNew(10000, pool);
  info = Info(pool);
  // The large block adds its full 10000 bytes, 10032 in all, and a sub-pool of its own. Releasing
  // it brings the sub-pools back to 1 at once, with no optimisation call, while the small block
  // stays live.
  EXPECT_EQ(32u + 10000u, info.AllocatedSize);
  EXPECT_EQ(2, info.NbSubPools);
  EXPECT_EQ(2u, info.LiveBlocks);
  KOVSpecializedDelete(large);
  EXPECT_EQ(1, Info(pool).NbSubPools);
  KOVSpecializedDelete(b);
  EXPECT_EQ(0, KOVSysFlushPool(pool, 0));
}

TEST(Pool, FlushReportsLiveBlocksAndKeepsThePool) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "leaky");
  void* a = KOVSpecializedNew(48, pool);
  void* b = KOVSpecializedNew(48, pool);
  testing::internal::CaptureStdout();
  // The result counts live blocks whatever the flags; KOVSysPoolFlushReport adds the printed text
  // with the pool's name and the count.
  EXPECT_EQ(2, KOVSysFlushPool(pool, KOVSysPoolFlushReport));
  std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, report.find("leaky")) << report;
  EXPECT_NE(std::string::npos, report.find("2 blocks")) << report;
  testing::internal::CaptureStdout();
  EXPECT_EQ(2, KOVSysFlushPool(pool, 0));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  // The pool outlived both flushes, so its blocks can still be released one by one, and the last
  // flush then finds none.
  KOVSpecializedDelete(a);
  KOVSpecializedDelete(b);
  EXPECT_EQ(0, KOVSysFlushPool(pool, KOVSysPoolFlushReport));
}

TEST(Pool, OptimisationGivesEmptyChunksBack) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "optim");
  std::vector<void*> blocks;
  for (int i = 0; i < 10000; ++i)
    blocks.push_back(KOVSpecializedNew(64, pool));
  // One live block has to hold its chunk through the optimisation, which is why one sub-pool
  // remains below rather than none.
  void* kept = KOVSpecializedNew(128, pool);
  int chunks = Info(pool).NbSubPools;
  EXPECT_GT(chunks, 2);
  for (void* block : blocks)
    KOVSpecializedDelete(block);
  EXPECT_GT(KOVSysOptimizePool(pool), 0u);
  KOVPoolInfo info = Info(pool);
  EXPECT_EQ(1, info.NbSubPools);
  EXPECT_EQ(1u, info.LiveBlocks);
  // The pool still serves after optimisation, from fresh chunks.
  void* again = KOVSpecializedNew(64, pool);
  ASSERT_NE(nullptr, again);
  // With a second argument the result is a status, 0 for a pool and -1 for null. The one-argument
  // call above returns an amount instead, and 0 there means that nothing was given back.
  EXPECT_EQ(0, KOVSysOptimizePool(pool, 0xFFFF));
  EXPECT_EQ(-1, KOVSysOptimizePool(nullptr, 0xFFFF));
  KOVSpecializedDelete(again);
  KOVSpecializedDelete(kept);
  EXPECT_EQ(0, KOVSysFlushPool(pool, 0));
}

TEST(Pool, FailureOnDemand) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "failing");
  // Two more allocations go through, for a and b, then small and large requests alike return null
  // until -1 lifts the limit. The failures do not harm the pool: c is served normally afterwards.
  KOVSysPoolFailAfter(pool, 2);
  void* a = KOVSpecializedNew(16, pool);
  void* b = KOVSpecializedNew(16, pool);
  EXPECT_NE(nullptr, a);
  EXPECT_NE(nullptr, b);
  EXPECT_EQ(nullptr, KOVSpecializedNew(16, pool));
  EXPECT_EQ(nullptr, KOVSpecializedNew(9000, pool));
  KOVSysPoolFailAfter(pool, -1);
  void* c = KOVSpecializedNew(16, pool);
  EXPECT_NE(nullptr, c);
  EXPECT_EQ(nullptr, KOVSpecializedNew(16, nullptr));
  KOVSpecializedDelete(a);
  KOVSpecializedDelete(b);
  KOVSpecializedDelete(c);
  KOVSpecializedDelete(nullptr);
  EXPECT_EQ(0, KOVSysFlushPool(pool, 0));

  // This limit names no pool, so it outlasts the pools made here. It has to be set back to -1, or
  // later tests could not create theirs.
  KOVSysPoolCreateFailAfter(1);
  KOVPool* first = KOVSysCreatePool(0, 0, "first");
  EXPECT_NE(nullptr, first);
  EXPECT_EQ(nullptr, KOVSysCreatePool(0, 0, "second"));
  KOVSysPoolCreateFailAfter(-1);
  KOVSysDeletePool(first);
  EXPECT_EQ(-1, KOVSysGetPoolInfo(nullptr, nullptr, nullptr, 1));
}

TEST(Pool, DeleteReleasesLiveBlocksToo) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "deleted");
  // The returned pointers are dropped, so nothing but the pool can still find these two blocks,
  // one small and one large.
  KOVSpecializedNew(32, pool);
  KOVSpecializedNew(50000, pool);
  KOVSysDeletePool(pool); // no leak under the address sanitizer
}

// Chunks of different pools come from the same large mappings: releasing one pool whole, then
// the other block by block, must leave every block of the survivor intact until its release,
// and the memory must serve a new pool afterwards.
TEST(Pool, PoolsSharingMappingsReleaseIndependently) {
  KOVPool* pools[2] = {KOVSysCreatePool(0, 0, "a"), KOVSysCreatePool(0, 0, "b")};
  std::vector<unsigned char*> blocks[2];
  for (int i = 0; i < 6000; ++i) // about 100 chunks per pool, over several mappings
    for (int p = 0; p < 2; ++p) {
      auto* block = static_cast<unsigned char*>(KOVSpecializedNew(2048, pools[p]));
      ASSERT_NE(nullptr, block);
      // Pool a is filled with 0x11 and pool b with 0x22, so a survivor's byte overwritten by the
      // other pool's data shows up as a wrong value.
      std::memset(block, 0x11 * (p + 1), 2048);
      blocks[p].push_back(block);
    }
  EXPECT_EQ(6000, KOVSysFlushPool(pools[0], 0)); // live blocks: the pool stays
  KOVSysDeletePool(pools[0]);
  // Each block is checked just before its own release, first and last byte, so damage done by
  // releasing the blocks before it is caught as well.
  for (unsigned char* block : blocks[1]) {
    EXPECT_EQ(pools[1], KOVSysPoolOfBlock(block));
    EXPECT_EQ(0x22, block[0]);
    EXPECT_EQ(0x22, block[2047]);
    KOVSpecializedDelete(block);
  }
  EXPECT_EQ(0, KOVSysFlushPool(pools[1], 0));
  KOVPool* next = KOVSysCreatePool(0, 0, "c");
  void* block = KOVSpecializedNew(2048, next);
  ASSERT_NE(nullptr, block);
  std::memset(block, 0, 2048);
  KOVSpecializedDelete(block);
  EXPECT_EQ(0, KOVSysFlushPool(next, 0));
}

#ifdef KOV_TEST_ASAN
// Under the sanitizer a released block is poisoned until the pool hands it out again, also
// while an optimisation walks the free list.
TEST(Pool, ReleasedBlocksArePoisonedUnderTheSanitizer) {
  KOVPool* pool = KOVSysCreatePool(0, 0, "poison");
  // This block stays live to keep the chunk in place during the optimisation below.
  void* live = KOVSpecializedNew(48, pool);
  char* a = static_cast<char*>(KOVSpecializedNew(48, pool));
  char* b = static_cast<char*>(KOVSpecializedNew(48, pool));
  KOVSpecializedDelete(a);
  KOVSpecializedDelete(b);
  for (char* released : {a, b}) {
    EXPECT_TRUE(__asan_address_is_poisoned(released));
    // Offset 40 begins the last 8 bytes of the 48, so the poison is checked at both ends of the
    // block.
    EXPECT_TRUE(__asan_address_is_poisoned(released + 40));
  }
  // The volatile read cannot be optimised away. EXPECT_DEATH runs it in a child process, so this
  // test goes on after the abort.
  EXPECT_DEATH((void)*static_cast<volatile char*>(a + 16), "use-after-poison");
  EXPECT_EQ(0u, KOVSysOptimizePool(pool)); // the chunk holds a live block: nothing goes
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(b));
  // Handed out again, the blocks are whole.
  char* first = static_cast<char*>(KOVSpecializedNew(48, pool));
  char* second = static_cast<char*>(KOVSpecializedNew(48, pool));
  // Blocks come back in the reverse order of their release: b was released last and is handed out
  // first.
  EXPECT_EQ(b, first);
  EXPECT_EQ(a, second);
  for (char* again : {first, second}) {
    // Filling all 48 bytes would abort if part of the block were still poisoned.
    std::memset(again, 1, 48);
    KOVSpecializedDelete(again);
  }
  KOVSpecializedDelete(live);
  EXPECT_EQ(0, KOVSysFlushPool(pool, 0));
}

// So are the blocks of a deleted pool, whose chunks wait for reuse in a mapping another pool
// keeps.
TEST(Pool, BlocksOfADeletedPoolArePoisonedUnderTheSanitizer) {
  KOVPool* keeper = KOVSysCreatePool(0, 0, "keeper");
  // A live block in the other pool keeps the mapping in place, so the read below meets poisoned
  // memory rather than an unmapped address.
  void* kept = KOVSpecializedNew(64, keeper);
  KOVPool* gone = KOVSysCreatePool(0, 0, "gone");
  char* block = static_cast<char*>(KOVSpecializedNew(64, gone));
  KOVSysDeletePool(gone);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  EXPECT_DEATH((void)*static_cast<volatile char*>(block), "use-after-poison");
  // A new pool takes the chunk back whole.
  KOVPool* next = KOVSysCreatePool(0, 0, "next");
  char* fresh = static_cast<char*>(KOVSpecializedNew(64, next));
  std::memset(fresh, 1, 64);
  KOVSpecializedDelete(fresh);
  KOVSpecializedDelete(kept);
  EXPECT_EQ(0, KOVSysFlushPool(next, 0));
  EXPECT_EQ(0, KOVSysFlushPool(keeper, 0));
}
#endif
