/*
 * Checks a growable array of untyped pointers whose positions run from 1 to Size(), through
 * appending, inserting, removing, copying and comparing. Reading outside that range stops the
 * program with an assertion, while InsertAt and RemovePosition report a bad position through their
 * result.
 */
#include "KOVRawCollPV.h"

#include <gtest/gtest.h>

namespace {
// Makes distinct marker pointers, P(1) being 0x100; they are compared and never dereferenced.
void* P(int i) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(0x100 * i));
}
} // namespace

TEST(RawCollPV, PositionsFromOne) {
  KOVRawCollPV c(2);
  EXPECT_EQ(0, c.Size());
  for (int i = 1; i <= 20; ++i)
    ASSERT_EQ(i, c.Append(P(i)));
  EXPECT_EQ(P(1), c[1]);
  EXPECT_EQ(P(20), c[20]);
  c[2] = P(99);
  EXPECT_EQ(P(99), static_cast<const KOVRawCollPV&>(c)[2]);
  EXPECT_DEATH(c[0], "AssertionFailed:iPosition >= 1 && iPosition <= Size\\(\\)");
  EXPECT_DEATH(c[21], "AssertionFailed:iPosition >= 1");
}

TEST(RawCollPV, RemovePositionClipsToTheEnd) {
  KOVRawCollPV c;
  for (int i = 1; i <= 5; ++i)
    c.Append(P(i));
  // The cases run in order on one collection, so each starts from what the last one left: sizes go
  // 5, 3, 1, 0. In {2, 9, 2, 1} three items remain, and a count of 9 from position 2 is cut to 2.
  struct Case {
    int position, count, removed, size;
    void* first;
    void* last;
  } cases[] = {
      {0, 1, 0, 5, P(1), P(5)}, {6, 1, 0, 5, P(1), P(5)}, {2, 0, 0, 5, P(1), P(5)},
      {2, 2, 2, 3, P(1), P(5)}, {2, 9, 2, 1, P(1), P(1)}, {1, 1, 1, 0, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.removed, c.RemovePosition(k.position, k.count)) << k.position << " " << k.count;
    ASSERT_EQ(k.size, c.Size());
    if (k.size) {
      EXPECT_EQ(k.first, c[1]);
      EXPECT_EQ(k.last, c[k.size]);
    }
  }
}

TEST(RawCollPV, CopyCompareAndEmpty) {
  KOVRawCollPV a;
  a.Append(P(1));
  a.Append(P(2));
  KOVRawCollPV b(a);
  EXPECT_TRUE(a == b);
  b[2] = P(3);
  EXPECT_TRUE(a != b);
  b = a;
  KOVRawCollPV& self = b;
  b = self; // nothing when assigned to itself
  EXPECT_TRUE(a == b);
  b.RemoveAll(KOVCollec::KeepAllocatedMemory);
  EXPECT_EQ(0, b.Size());
  EXPECT_EQ(1, b.Append(P(4)));
  a.RemoveAll();
  EXPECT_EQ(0, a.Size());
  EXPECT_TRUE(a == KOVRawCollPV());
}

TEST(RawCollPV, InsertAtMovesTheLaterOnesUp) {
  KOVRawCollPV c;
  EXPECT_EQ(-1, c.InsertAt(2, P(1))); // beyond the end + 1
  EXPECT_EQ(1, c.InsertAt(1, P(3)));
  // The result is the new size, not the position: inserting at 1 returns 2 here.
  EXPECT_EQ(2, c.InsertAt(1, P(1)));
  EXPECT_EQ(3, c.InsertAt(3, P(4))); // at the end
  for (int i = 0; i < 10; ++i)       // through a growth of the storage
    ASSERT_EQ(4 + i, c.InsertAt(2, P(2)));
  EXPECT_EQ(-1, c.InsertAt(0, P(9)));
  ASSERT_EQ(13, c.Size());
  EXPECT_EQ(P(1), c[1]);
  // The ten P(2) fill positions 2 to 11, pushing P(3) from 2 to 12 and P(4) from 3 to 13.
  EXPECT_EQ(P(2), c[11]);
  EXPECT_EQ(P(3), c[12]);
  EXPECT_EQ(P(4), c[13]);
}
