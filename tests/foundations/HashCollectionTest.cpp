/*
 * Drives a hash collection through construction, bucket growth, duplicates, lookup, removal and
 * its statistics report, and compares the results with figures worked out by hand. Items carry
 * their own bucket, so a test places each one where it wants and can foretell numbers, capacities
 * and page counts. The tests act through a thin subclass that builds the items, opens the base's
 * state and can recompute the structure's invariants from it. The report tests set an environment
 * variable before they create a collection, then compare the captured trace text. The last test
 * expects unusable constructor arguments to stop the program with an assertion.
 */
#include "KOVTestSupport.h"

#include "KOVEnv.h"
#include "KOVOxaCollectionHashRoot.h"
#include "KOVTrace.h"

#include <set>
#include <string>
#include <vector>

namespace {
// The bucket is carried by the item, so that each case chooses its buckets; items are equal
// when their keys are.
struct Item {
  unsigned int _Bucket;
  int _Key;
};
unsigned int HashOfItem(void* iItem, unsigned int*) {
  return ((Item*)iItem)->_Bucket;
}
// 0 means equal, so different keys give 1. The bucket is left out of the comparison, which lets a
// test look for a stored key in the wrong bucket and expect a miss.
int CompareKeys(void* iStored, void* iKey) {
  return ((Item*)iStored)->_Key != ((Item*)iKey)->_Key;
}
// Matches nothing, so a lookup that is given it must fail even for a stored item.
int NeverEqual(void*, void*) {
  return 1;
}

class TestCollection : public KOVOxaCollectionHashRoot {
public:
  TestCollection(unsigned int iNbBuckets, unsigned int iNbItems, unsigned char iExact = 0,
                 uint64_t iItemSize = sizeof(Item))
      : KOVOxaCollectionHashRoot(iItemSize, CompareKeys, HashOfItem, iNbBuckets, iNbItems, iExact) {
  }
  const char* GetCollectionName() const override { return "TestCollection"; }

  // Returns the item's number: the next one for a new item or, with iCheck set, the number of an
  // equal item already in that bucket.
  int Add(unsigned int iBucket, int iKey, unsigned char iCheck = 1) {
    Item item{iBucket, iKey};
    return KOVOxaCollectionHashRoot::Add(&item, iCheck);
  }
  int Find(unsigned int iBucket, int iKey) {
    Item item{iBucket, iKey};
    return KOVOxaCollectionHashRoot::Find(&item, nullptr);
  }
  int Remove(unsigned int iBucket, int iKey) {
    Item item{iBucket, iKey};
    return KOVOxaCollectionHashRoot::Remove(&item);
  }
  // A number is a position, not a lasting identity: a removal can move the last item into the
  // freed number, so a number or reference kept across Remove may show another item.
  const Item& At(unsigned int iNumber) const { return *(const Item*)GetItemAddress(iNumber); }
  const KOVOxaBucketDefinition& Bucket(unsigned int iBucket) const {
    return _BucketsDefinition[iBucket];
  }

  // Every number below the count listed exactly once, in the bucket its item hashes to; every
  // capacity the smallest multiple of the step that holds the bucket's entries.
  void ExpectConsistent() const {
    std::set<unsigned int> seen;
    unsigned int used = 0;
    for (unsigned int b = 0; b < _NbBuckets; ++b) {
      const KOVOxaBucketDefinition& bucket = _BucketsDefinition[b];
      EXPECT_EQ(bucket._BucketCapacity % _BucketDefaultSize, 0u);
      EXPECT_GE(bucket._BucketCapacity, bucket._NbBucketItems);
      // Together with the multiple-of-step check this allows only the smallest fit: with a step of
      // 3 and 4 entries, 6 passes (6 < 7) and 9 fails.
      EXPECT_LT(bucket._BucketCapacity, bucket._NbBucketItems + _BucketDefaultSize + 0u);
      // A bucket without capacity must hold no array, and one with capacity must have it.
      EXPECT_EQ(bucket._BucketItems == nullptr, bucket._BucketCapacity == 0);
      used += bucket._BucketCapacity != 0;
      for (unsigned int i = 0; i < bucket._NbBucketItems; ++i) {
        const unsigned int number = bucket._BucketItems[i];
        // Stops on a bad number, since At would then read outside the stored items. The ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_LT(number, _NbItems);
        EXPECT_TRUE(seen.insert(number).second);
        EXPECT_EQ(At(number)._Bucket, b);
      }
    }
    // The numbers are distinct and below _NbItems, so an equal count means that none is missing
    // from the buckets.
    EXPECT_EQ(seen.size(), _NbItems);
    EXPECT_EQ(used, _NbUsedBuckets);
    EXPECT_EQ(_NbAllocatedItems, _NbItemsPage * _NbItemsPerPage);
    EXPECT_LE(_NbItems, _NbAllocatedItems);
    // Less than one page may be spare: 101 items on pages of 10 give 110 places, and 110 < 111,
    // while 120 would fail.
    EXPECT_LT(_NbAllocatedItems, _NbItems + _NbItemsPerPage);
  }

  using KOVOxaCollectionHashRoot::_BucketDefaultSize;
  using KOVOxaCollectionHashRoot::_HashModulus;
  using KOVOxaCollectionHashRoot::_ItemsPages;
  using KOVOxaCollectionHashRoot::_NbAllocatedItems;
  using KOVOxaCollectionHashRoot::_NbBuckets;
  using KOVOxaCollectionHashRoot::_NbEstimatedItems;
  using KOVOxaCollectionHashRoot::_NbItemsPage;
  using KOVOxaCollectionHashRoot::_NbItemsPerPage;
  using KOVOxaCollectionHashRoot::_NbUsedBuckets;
};

struct Figures {
  uint64_t _ItemSize;
  unsigned int _BucketHint, _ItemHint;
  unsigned int _Modulus, _Estimated, _DefaultSize, _PerPage;
};
} // namespace

// The constructor turns its hints into sizes. The estimate is the item hint plus 1, the modulus is
// the bucket hint plus 1 (10 for a hint of 0), and the step is the estimate divided by the
// modulus, rounded up. For {64, 99, 2000}, 2001 / 100 gives a step of 21 and 32768 / 64 gives 512
// items a page.
TEST(HashCollection, ConstructorFigures) {
  const Figures cases[] = {
      {8, 0, 0, 10, 1, 1, 1},                     // modulus 10, pages of one item
      {64, 99, 2000, 100, 2001, 21, 512},         // past 1000 items: 32768 bytes a page
      {8, 9, 999, 10, 1000, 100, 1000},           // 1000 items still fit one page
      {8, 9, 1000, 10, 1001, 101, 4096},          // 1001 do not
      {8, 0, 1000000, 10, 1000001, 100001, 4096}, // a step beyond 16 bits
  };
  for (const Figures& f : cases) {
    struct Sized : KOVOxaCollectionHashRoot {
      Sized(const Figures& iF)
          : KOVOxaCollectionHashRoot(iF._ItemSize, CompareKeys, HashOfItem, iF._BucketHint,
                                     iF._ItemHint, 0) {}
      const char* GetCollectionName() const override { return "Sized"; }
      using KOVOxaCollectionHashRoot::_BucketDefaultSize;
      using KOVOxaCollectionHashRoot::_HashModulus;
      using KOVOxaCollectionHashRoot::_NbEstimatedItems;
      using KOVOxaCollectionHashRoot::_NbItemsPerPage;
    } c(f);
    SCOPED_TRACE(f._ItemHint);
    EXPECT_EQ(c._HashModulus, f._Modulus);
    EXPECT_EQ(c._NbEstimatedItems, f._Estimated);
    EXPECT_EQ(c._BucketDefaultSize, f._DefaultSize);
    EXPECT_EQ(c._NbItemsPerPage, f._PerPage);
    EXPECT_EQ(c.GetDataLength(), 0);
  }
}

TEST(HashCollection, BucketArrayGrowth) {
  struct Growth {
    unsigned char _Exact;
    unsigned int _FirstHash, _FirstSize, _SecondHash, _SecondSize;
  };
  // The size needed is one more than the larger of the hash and the modulus of 10: hash 3 needs
  // 11, hash 40 needs 41. Without the exact flag it is multiplied by 1.15. Hash 25 then needs 26
  // and gets 29 (29.9 truncated), so only a second hash of 29 or more forces growth, and 30 x 1.15
  // = 34.5 gives 34.
  const Growth cases[] = {
      {1, 3, 11, 40, 41},
      {0, 3, 12, 40, 47}, // 11 x 1.15 and 41 x 1.15, truncated
      {1, 25, 26, 26, 27},
      {0, 25, 29, 29, 34},
  };
  for (const Growth& g : cases) {
    // Adding 100 for the exact cases keeps the labels apart: 103 and 3, 125 and 25.
    SCOPED_TRACE(g._FirstHash + 100 * g._Exact);
    TestCollection c(0, 9, g._Exact);
    c.Add(g._FirstHash, 1);
    EXPECT_EQ(c._NbBuckets, g._FirstSize);
    c.Add(g._SecondHash, 2);
    EXPECT_EQ(c._NbBuckets, g._SecondSize);
    // The records between the used buckets must come out of the growth cleared, as a leftover
    // count or pointer would be taken for a real entry list.
    for (unsigned int b = 0; b < c._NbBuckets; ++b)
      if (b != g._FirstHash && b != g._SecondHash) {
        EXPECT_EQ(c.Bucket(b)._NbBucketItems, 0u);
        EXPECT_EQ(c.Bucket(b)._BucketItems, nullptr);
      }
    c.ExpectConsistent();
  }
}

TEST(HashCollection, DuplicatesAndLookUp) {
  TestCollection c(4, 9);
  EXPECT_EQ(c.Add(1, 10), 0);
  EXPECT_EQ(c.Add(1, 11), 1);
  EXPECT_EQ(c.Add(2, 12), 2);
  EXPECT_EQ(c.Add(1, 10), 0); // checked: the stored one
  EXPECT_EQ(c.GetDataLength(), 3);
  EXPECT_EQ(c.Add(1, 10, 0), 3); // unchecked: a second copy
  EXPECT_EQ(c.GetDataLength(), 4);
  EXPECT_EQ(c.Find(1, 11), 1);
  EXPECT_EQ(c.Find(2, 12), 2);
  EXPECT_EQ(c.Find(2, 11), -1);   // right key, other bucket
  EXPECT_EQ(c.Find(900, 11), -1); // beyond the bucket array
  Item key{1, 11};
  // The cast reaches the base's Find, which the one-line Find of TestCollection hides. Key 11 was
  // found in bucket 1 above, so the miss shows that the function passed in takes the place of
  // CompareKeys.
  EXPECT_EQ(static_cast<KOVOxaCollectionHashRoot&>(c).Find(&key, NeverEqual), -1);
  c.ExpectConsistent();

  TestCollection empty(4, 9);
  // Nothing was ever added, so both calls have to cope with a collection that holds no entry at
  // all.
  EXPECT_EQ(empty.Find(1, 10), -1);
  EXPECT_EQ(empty.Remove(1, 10), -1);
}

TEST(HashCollection, RemovalMovesTheLastItem) {
  TestCollection c(4, 9);
  c.Add(1, 10);
  c.Add(2, 11);
  c.Add(3, 12);
  // Two ways to miss: bucket 3 holds an entry but not key 99, and bucket 0 holds none although key
  // 10 is stored in bucket 1.
  EXPECT_EQ(c.Remove(3, 99), -1); // not stored: nothing changes
  EXPECT_EQ(c.Remove(0, 10), -1);
  EXPECT_EQ(c.GetDataLength(), 3);
  // Numbers stay dense from 0. Number 0 is freed, so the last item, number 2 with key 12, moves
  // into it, and its entry in bucket 3 must change from 2 to 0. Key 11 keeps number 1.
  EXPECT_EQ(c.Remove(1, 10), 0);
  EXPECT_EQ(c.GetDataLength(), 2);
  EXPECT_EQ(c.At(0)._Key, 12);
  EXPECT_EQ(c.Find(3, 12), 0);
  EXPECT_EQ(c.Find(2, 11), 1);
  c.ExpectConsistent();
  // Duplicates in one bucket: the last equal entry goes first.
  EXPECT_EQ(c.Add(2, 11, 0), 2);
  // Numbers 1 and 2 both hold key 11. Taking 2, which is also the last number, needs no move and
  // leaves 1 in place.
  EXPECT_EQ(c.Remove(2, 11), 2);
  EXPECT_EQ(c.Find(2, 11), 1);
  c.ExpectConsistent();
}

TEST(HashCollection, GrowsAndShrinksAcrossPagesAndBuckets) {
  // Pages of 10 items, 4 buckets growing in steps of 3 entries.
  TestCollection c(3, 9);
  ASSERT_EQ(c._NbItemsPerPage, 10u);
  ASSERT_EQ(c._BucketDefaultSize, 3u);
  const int count = 101;
  // 7 and 13 share no factor, so 13 keys in a row reach 13 different buckets, and the 101 items
  // leave seven or eight in each. The buckets come out of order (0, 7, 1, 8, ...), which makes the
  // array grow in several stages while it already holds entries.
  for (int k = 0; k < count; ++k)
    ASSERT_EQ(c.Add((unsigned)(k * 7) % 13, k), k);
  EXPECT_EQ(c._NbItemsPage, 11u);
  EXPECT_EQ(c._NbBuckets, 13u); // 5, then 9, 11 and 13: (hash + 1) x 1.15, truncated
  c.ExpectConsistent();
  for (int k = 0; k < count; ++k)
    ASSERT_EQ(c.At(c.Find((unsigned)(k * 7) % 13, k))._Key, k);

  // Remove in a scrambled order, checking the whole structure as it shrinks.
  std::vector<int> alive;
  for (int k = 0; k < count; ++k)
    alive.push_back(k);
  unsigned int seed = 12345;
  while (!alive.empty()) {
    // The fixed seed and the wrapping unsigned arithmetic give the same order on each run. The
    // shift below drops the low bits, which repeat after short periods in such a generator.
    seed = seed * 1103515245u + 12345u;
    const size_t pick = (seed >> 8) % alive.size();
    const int key = alive[pick];
    alive.erase(alive.begin() + (long)pick);
    // Only success is checked, because earlier removals have moved items and the number returned
    // is no longer the key.
    ASSERT_GE(c.Remove((unsigned)(key * 7) % 13, key), 0);
    ASSERT_EQ(c.GetDataLength(), (int)alive.size());
    ASSERT_EQ(c.Find((unsigned)(key * 7) % 13, key), -1);
    // The full check runs with 85, 68, 51, 34, 17 and 0 items left, so it also covers the emptied
    // collection.
    if (alive.size() % 17 == 0) {
      c.ExpectConsistent();
      for (int k : alive)
        ASSERT_NE(c.Find((unsigned)(k * 7) % 13, k), -1);
    }
  }
  // The last removal must give back the pages, the page table and the entry arrays; only the
  // bucket records remain.
  EXPECT_EQ(c._NbItemsPage, 0u);
  EXPECT_EQ(c._ItemsPages, nullptr);
  EXPECT_EQ(c._NbAllocatedItems, 0u);
  EXPECT_EQ(c._NbUsedBuckets, 0u);
  EXPECT_EQ(c._NbBuckets, 13u); // the records stay
  for (unsigned int b = 0; b < c._NbBuckets; ++b)
    EXPECT_EQ(c.Bucket(b)._BucketItems, nullptr);
  // And it fills again.
  EXPECT_EQ(c.Add(5, 1), 0);
  c.ExpectConsistent();
}

TEST(HashCollection, BucketBeyondSixteenBits) {
  // 70000 entries in one bucket: the entry counts do not wrap.
  TestCollection c(0, 70000);
  // The keys differ, so the duplicate check is turned off; it would have to compare each new item
  // with the entries already in the bucket. A 16-bit count would end at 70000 - 65536 = 4464.
  for (int k = 0; k < 70000; ++k)
    c.Add(4, k, 0);
  EXPECT_EQ(c.Bucket(4)._NbBucketItems, 70000u);
  EXPECT_EQ(c.Find(4, 69999), 69999);
  // The last item, number 69999, moves into the freed number 0, so its entry has to be found among
  // all those in bucket 4 and rewritten.
  EXPECT_EQ(c.Remove(4, 0), 0);
  EXPECT_EQ(c.At(0)._Key, 69999);
  EXPECT_EQ(c.Find(4, 69999), 0);
  c.ExpectConsistent();
}

namespace {
class HashCollectionDump : public ::testing::Test {
protected:
  // Turns on the trace that the report is written to; otherwise an empty capture would say nothing
  // about whether a report was made.
  void SetUp() override { KOVTraControle("OXATraceExpli").TraPutFlg(1); }
  KOVTraceCapture _Capture;
};

// Seven items over buckets 2, 5 and 7 of a collection with pages of 5 items and a step of 1.
void FillSmall(TestCollection& ioCollection) {
  for (int k : {1, 2, 3})
    ioCollection.Add(2, k);
  ioCollection.Add(5, 4);
  for (int k : {5, 6, 7})
    ioCollection.Add(7, k);
}

// Worked out for hints 0 and 4 with exact growth. The estimate of 5 gives pages of 5, so 7 items
// take 2 pages, or 10 places, and 7 items over 3 used buckets average 2. Buckets 2 and 7 hold 3
// entries against a step of 1 and count as oversized; of equal sizes the first, bucket 2, is
// named. Sizes are whole kilobytes, so 80 bytes of items print as 0.
const char* kSmallReport = "## Statistics on Explicit Model Collection\n"
                           "##   TestCollection\n"
                           "## - Allocated Size for Items Storage         :0 Ko\n"
                           "## - Total Allocated Size for Collection      :0 Ko\n"
                           "     |-- Nb Allocated Items for storage       :10\n"
                           "     |-- Nb Estimated Items to store          :5\n"
                           "     |-- Nb Items stored                      :7\n"
                           "     |---- Nb Items storage pages             :2\n"
                           "     |---- Size of Items storage pages        :5\n"
                           "        |-- Nb Allocated Buckets              :11\n"
                           "        |-- Nb Used Buckets                   :3\n"
                           "        |-- Buckets Default Size              :1\n"
                           "        |-- Buckets Average Size              :2\n"
                           "        |-- Nb Oversized Buckets              :2\n"
                           "           |-- Oversized Buckets Average Size :3\n"
                           "           |-- Oversized Buckets Worst Size   :3\n"
                           "              |-- For Bucket id               :2\n"
                           "\n";
} // namespace

TEST_F(HashCollectionDump, ReportOnRequestOnlyWithOn) {
  KOVSetEnv("KOVOXAHashCollectionDump", "ON");
  {
    // The inner scope ends the collection before the last check, so a report made by its
    // destructor would be caught there.
    TestCollection c(0, 4, 1);
    FillSmall(c);
    c.DumpStatistics();
    EXPECT_EQ(_Capture.Text(), kSmallReport);
    _Capture.Clear();
  }
  EXPECT_EQ(_Capture.Text(), ""); // "ON" does not report at destruction
}

TEST_F(HashCollectionDump, ReportAtDestructionWithOnDelete) {
  KOVSetEnv("KOVOXAHashCollectionDump", "ON-DELETE");
  {
    TestCollection c(0, 4, 1);
    FillSmall(c);
  }
  EXPECT_EQ(_Capture.Text(), kSmallReport);
}

TEST_F(HashCollectionDump, NothingWithoutTheVariable) {
  KOVSetEnv("KOVOXAHashCollectionDump", nullptr);
  {
    TestCollection c(0, 4, 1);
    FillSmall(c);
    c.DumpStatistics();
  }
  KOVSetEnv("KOVOXAHashCollectionDump", "ON-DELETE"); // read once: too late
  {
    // The value found for the first collection still holds for this one, both for a report on
    // request and for one at destruction.
    TestCollection c(0, 4, 1);
    FillSmall(c);
    c.DumpStatistics();
  }
  EXPECT_EQ(_Capture.Text(), "");
}

TEST_F(HashCollectionDump, SizesInKoAndMoWithoutOversizedBuckets) {
  KOVSetEnv("KOVOXAHashCollectionDump", "ON");
  // Starts with the same two fields as Item, because HashOfItem and CompareKeys cast to Item. The
  // padding makes it 1024 bytes, so the sizes come out in round figures.
  struct Big {
    unsigned int _Bucket;
    int _Key;
    char _Pad[1016];
  };
  TestCollection c(0, 2000, 0, sizeof(Big)); // pages of 32 items, a step of 201
  Big item{};
  item._Bucket = 0;
  item._Key = 0;
  // Calls the base directly, since TestCollection::Add passes an 8-byte Item where this collection
  // works with items of 1024 bytes.
  c.KOVOxaCollectionHashRoot::Add(&item, 0);
  c.DumpStatistics();
  // One page of 32 kilobytes; 11 records of 16 bytes, 201 entries and 8 bytes more.
  EXPECT_NE(_Capture.Text().find("## - Allocated Size for Items Storage         :32 Ko\n"
                                 "## - Total Allocated Size for Collection      :32 Ko\n"),
            std::string::npos);
  // Brings the total to 1024 items: 32 pages of 32 kilobytes make 1 Mo. Buckets 0 to 3 get 103
  // entries and the other six 102, so the average of 102.4 prints as 102 and no bucket passes the
  // step of 201.
  for (int k = 1; k < 1024; ++k) {
    item._Bucket = (unsigned)k % 10;
    item._Key = k;
    c.KOVOxaCollectionHashRoot::Add(&item, 0);
  }
  _Capture.Clear();
  c.DumpStatistics();
  const std::string& t = _Capture.Text();
  EXPECT_NE(t.find("## - Allocated Size for Items Storage         :1 Mo\n"
                   "## - Total Allocated Size for Collection      :1 Mo\n"),
            std::string::npos);
  EXPECT_NE(t.find("        |-- Buckets Average Size              :102\n"
                   "        |-- Nb Oversized Buckets              :0\n"),
            std::string::npos);
  EXPECT_EQ(t.find("Oversized Buckets Average"), std::string::npos);
  // The blank line that ends the longer report comes with the oversized part, so here the text
  // stops right after the count of 0.
  EXPECT_EQ(t.substr(t.size() - 2), "0\n");
}

TEST(HashCollectionDeath, BrokenInvariantsStopTheProgram) {
  struct Raw : KOVOxaCollectionHashRoot {
    Raw(uint64_t iSize, KOVOxaCollectionCompareFunction iCompare,
        KOVOxaCollectionHashFunction iHash, unsigned int iBuckets, unsigned int iItems)
        : KOVOxaCollectionHashRoot(iSize, iCompare, iHash, iBuckets, iItems, 0) {}
    const char* GetCollectionName() const override { return "Raw"; }
  };
  EXPECT_DEATH(Raw(0, CompareKeys, HashOfItem, 0, 0), "AssertionFailed:_ItemSize > 0");
  EXPECT_DEATH(Raw(8, nullptr, HashOfItem, 0, 0), "AssertionFailed:iCompare && iHash");
  EXPECT_DEATH(Raw(8, CompareKeys, nullptr, 0, 0), "AssertionFailed:iCompare && iHash");
  // A hint of 0xFFFFFFFF plus 1 wraps to 0 in 32 bits, which leaves no modulus; the same wrap in
  // the item hint below leaves pages of no items.
  EXPECT_DEATH(Raw(8, CompareKeys, HashOfItem, 0xFFFFFFFFu, 0), "AssertionFailed:_HashModulus > 0");
  EXPECT_DEATH(Raw(8, CompareKeys, HashOfItem, 0, 0xFFFFFFFFu),
               "AssertionFailed:_NbItemsPerPage > 0");
  // Past 1000 items a page is 32768 bytes, and 32768 / 40000 is 0 items a page.
  EXPECT_DEATH(Raw(40000, CompareKeys, HashOfItem, 0, 2000), "AssertionFailed:_NbItemsPerPage > 0");
}
