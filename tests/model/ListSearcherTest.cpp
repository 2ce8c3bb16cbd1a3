// The list searcher: what each compare type reads, the three search modes and their choice,
// the rewrite of the list, the bounds of the bisection, errors and broken invariants.
#include "ListSearchFixture.h"

#include "KOVOxaModelListElementTarget.h"

#include <algorithm>
#include <climits>

namespace {

// Adds a checked search and a set of items with distinct criteria to the list fixture, so that one
// loop can run over compare types and modes alike.
class ListSearcherTest : public ListSearchFixture {
protected:
  // A miss is not an error: Find still returns S_OK and leaves the handle null, so callers test
  // IsNull for absence.
  static RootH Find(KOVOxaModelListSearcher& ioSearcher, KOVOxaCompareType iType, int64_t iValue) {
    RootH found;
    // For returns a pointer into this struct, so the value has to stay a named local until Find
    // has read it. The 64-bit number is narrowed to 32 bits for the types that are not pointers.
    const Value value = ValueOf(iValue);
    EXPECT_EQ(S_OK, ioSearcher.Find(found, value.For(iType)));
    return found;
  }
  // Three items whose criteria of every number type differ: a set and two entities of
  // different physical types, categories, user numbers, sequence numbers and external words.
  std::vector<DataH> Distinct(KOVOxaCompareType iType) {
    // Created in tag order 30, 10, 20, so that a list built from them is not yet sorted by tag and
    // the rewrite has work to do.
    std::vector<DataH> items = {Set(30, 3), Entity(10, KOVOxaValueMaterial, 6),
                                Entity(20, KOVOxaValueElement, 5)};
    // Staying 5 away from the limits leaves room for callers to search one below the lowest and
    // one above the highest number without wrapping in 32 bits.
    const int numbers[3] = {INT_MAX - 5, INT_MIN + 5, -1};
    // Static, because the items keep these addresses after the function has returned.
    static int externals[3];
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(S_OK, items[i]->SetDataUserNumber(numbers[i]));
      // Rotating the numbers gives another order than the user numbers have. The halves come out
      // as 1073741821, 0 and -1073741821, and negating INT_MIN + 5 still fits an int.
      EXPECT_EQ(S_OK, items[i]->SetDataSeqNumber(-numbers[(i + 1) % 3] / 2));
      // One run sets either the external pointer or the external tag. Index 2 - i hands out the
      // addresses in descending order, so the items start unsorted by pointer too.
      if (iType == KOVOxaCompareTypeExternalPointer)
        EXPECT_EQ(S_OK, items[i]->SetDataExternal(&externals[2 - i]));
      else
        EXPECT_EQ(S_OK, items[i]->SetDataExternalTag(numbers[(i + 2) % 3]));
    }
    // With the entity in its place the three categories are Node, Material and Element, all
    // different.
    if (iType == KOVOxaCompareTypeCategory) // a set's category reads from another field
      items[0] = Entity(40, KOVOxaValueNode, 3);
    return items;
  }
};

// The types that Expected can read as a number. The two name types are left out because SetUp
// asserts on them.
const KOVOxaCompareType kNumberTypes[] = {
    KOVOxaCompareTypePointer,          KOVOxaCompareTypeTag,
    KOVOxaCompareTypeCategory,         KOVOxaCompareTypeUserNumber,
    KOVOxaCompareTypePhysicalType,     KOVOxaCompareTypeExternalPointer,
    KOVOxaCompareTypeSequentialNumber, KOVOxaCompareTypeDataType,
    KOVOxaCompareTypeExternalTag};
const KOVOxaModelSearchType kModes[] = {KOVOxaModelSearchTypeDirect, KOVOxaModelSearchTypeBinary,
                                        KOVOxaModelSearchTypeDichotomic};

TEST_F(ListSearcherTest, EveryNumberTypeInEveryModeSortsFindsAndMisses) {
  for (KOVOxaCompareType type : kNumberTypes) {
    for (KOVOxaModelSearchType mode : kModes) {
      SCOPED_TRACE(testing::Message() << "compare type " << type << ", mode " << mode);
      // Items, list and searcher of the previous round went out of scope at the end of the loop
      // body, which meets Fresh's condition that the old items are released.
      Fresh();
      std::vector<DataH> items = Distinct(type);
      ListH list = UserList(items);
      KOVOxaModelListSearcher searcher(list, mode);
      // The second argument 1 asks for the list itself to be rewritten in sorted order; with 0 its
      // order stays as it was.
      ASSERT_EQ(S_OK, searcher.SetUp(type, 1));
      EXPECT_EQ(3u, searcher.GetListLength());

      // The list now reads in ascending order of the criterion, on its full width.
      std::vector<KOVOxaModelDataRoot*> sorted = Walk(list);
      ASSERT_EQ(3u, sorted.size());
      // Adding 1 turns the comparison below into a strict one: 10 before 20 passes as 11 <= 20,
      // while 10 before 10 would fail. Data types may be equal, so they get no such margin.
      const bool dup = type == KOVOxaCompareTypeDataType; // two entities share a data type
      for (int i = 1; i < 3; ++i)
        EXPECT_LE(Expected(sorted[i - 1], type) + (dup ? 0 : 1), Expected(sorted[i], type));
      EXPECT_TRUE(list->IsSorted(type));

      for (const DataH& item : items) {
        // When two items share the criterion either may be found, so only the criterion is
        // compared. Otherwise it must be the very same object.
        RootH found = Find(searcher, type, Expected(item, type));
        if (dup)
          EXPECT_EQ(Expected(item, type), Expected(DataH(found), type));
        else
          EXPECT_EQ(item.GetAccess(), found.GetAccess());
      }
      // Both ends are read from the sorted list, so the next two searches fall just outside the
      // range of criteria.
      const int64_t low = Expected(sorted.front(), type), high = Expected(sorted.back(), type);
      EXPECT_TRUE(Find(searcher, type, low - 1).IsNull());
      EXPECT_TRUE(Find(searcher, type, high + 1).IsNull());
      // A value between the criteria that no item has.
      int64_t gap = low + 1;
      // For tags 10, 20 and 30 the gap is 11 at once. With neighbours such as 3, 4 and 5 it would
      // move from 4 to 5, reach high, and the check would be skipped.
      while (gap == Expected(sorted[1], type))
        ++gap;
      if (gap < high) {
        EXPECT_TRUE(Find(searcher, type, gap).IsNull());
      }
      // Equal criteria turn every asked mode into the dichotomic one.
      if (dup) {
        EXPECT_EQ(KOVOxaModelSearchTypeDichotomic, searcher.GetSearchType());
      }
    }
  }
}

TEST_F(ListSearcherTest, ModeChoice) {
  struct Case {
    std::vector<unsigned> Tags;
    KOVOxaModelSearchType Asked, Chosen;
  };
  // The spread tags run from 1 to 99892 with only 100 items, far too thin for a direct table, so
  // the searcher falls back to binary.
  std::vector<unsigned> spread, dense, sparse;
  for (unsigned i = 0; i < 100; ++i)
    spread.push_back(1 + i * 1009);
  // Span 1100: 1001 tags fill it beyond 1 / 1.1, 1000 do not.
  for (unsigned t = 1; t <= 1000; ++t)
    dense.push_back(t);
  dense.push_back(1100);
  // Dropping the last two leaves 1 to 999, and 1100 is put back. That makes 1000 tags over the
  // same span: 1000 * 1.1 is exactly 1100 and not beyond it, while 1001 * 1.1 is 1101.1.
  sparse.assign(dense.begin(), dense.end() - 2);
  sparse.push_back(1100);
  // The first case fills only 4 of 5 numbers, less than 1 / 1.1, and still stays direct, so the
  // fill ratio does not decide for so short a list. The last one shows that an unknown mode ends
  // up as binary once SetUp succeeds.
  const Case cases[] = {
      {{1, 2, 3, 5}, KOVOxaModelSearchTypeDirect, KOVOxaModelSearchTypeDirect},
      {spread, KOVOxaModelSearchTypeDirect, KOVOxaModelSearchTypeBinary},
      {dense, KOVOxaModelSearchTypeDirect, KOVOxaModelSearchTypeDirect},
      {sparse, KOVOxaModelSearchTypeDirect, KOVOxaModelSearchTypeBinary},
      {{1, 2, 3}, KOVOxaModelSearchTypeBinary, KOVOxaModelSearchTypeBinary},
      {{1, 2, 3}, KOVOxaModelSearchTypeDichotomic, KOVOxaModelSearchTypeDichotomic},
      {{1, 2, 3}, (KOVOxaModelSearchType)7, KOVOxaModelSearchTypeBinary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Tags.size() << " tags, asked " << c.Asked);
    Fresh();
    ListH list = UserList(Tagged(c.Tags));
    KOVOxaModelListSearcher searcher(list, c.Asked);
    ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeTag, 0));
    EXPECT_EQ(c.Chosen, searcher.GetSearchType());
    // First, middle and last tag are searched to show that the chosen mode also works, not just
    // that it is reported.
    for (unsigned tag : {c.Tags.front(), c.Tags[c.Tags.size() / 2], c.Tags.back()})
      EXPECT_EQ(tag, DataH(Find(searcher, KOVOxaCompareTypeTag, tag))->GetDataTag());
  }
  // Guards the boundary cases: if the tag lists are edited and their sizes shift, the limit is no
  // longer hit from both sides.
  ASSERT_EQ(1001u, dense.size());
  ASSERT_EQ(1000u, sparse.size());
}

TEST_F(ListSearcherTest, DirectTableOverTagsWithAHole) {
  std::vector<DataH> items = Tagged({5, 1, 3, 2});
  ListH list = UserList(items);
  KOVOxaModelListSearcher searcher(list, KOVOxaModelSearchTypeDirect);
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeTag, 0));
  EXPECT_EQ(KOVOxaModelSearchTypeDirect, searcher.GetSearchType());
  EXPECT_EQ((std::vector<unsigned>{5, 1, 3, 2}), Tags(list)); // no rewrite asked
  // Tag 4 lies inside the range 1 to 5 but belongs to no item, so its place in the table must read
  // as a miss.
  EXPECT_TRUE(Find(searcher, KOVOxaCompareTypeTag, 4).IsNull());
  EXPECT_EQ(items[0].GetAccess(), Find(searcher, KOVOxaCompareTypeTag, 5).GetAccess());
  // 0 is just below the smallest tag and 6 just above the largest. Both have to be turned away by
  // the range check before the table is indexed.
  EXPECT_TRUE(Find(searcher, KOVOxaCompareTypeTag, 0).IsNull());
  EXPECT_TRUE(Find(searcher, KOVOxaCompareTypeTag, 6).IsNull());
}

TEST_F(ListSearcherTest, BisectionAtBothEndsAndOverRuns) {
  // Runs of equal user numbers at both ends and in the middle.
  const int numbers[] = {9, 1, 5, 1, 9, 5, 3};
  std::vector<DataH> items;
  for (int i = 0; i < 7; ++i) {
    items.push_back(Entity(100 + i));
    ASSERT_EQ(S_OK, items.back()->SetDataUserNumber(numbers[i]));
  }
  ListH list = UserList(items);
  // Direct is asked on purpose: the repeated user numbers must push the searcher to the dichotomic
  // mode.
  KOVOxaModelListSearcher searcher(list, KOVOxaModelSearchTypeDirect);
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeUserNumber, 1));
  EXPECT_EQ(KOVOxaModelSearchTypeDichotomic, searcher.GetSearchType());
  std::vector<KOVOxaModelDataRoot*> sorted = Walk(list);
  // The first of each run in sorted order.
  EXPECT_EQ(sorted[0], Find(searcher, KOVOxaCompareTypeUserNumber, 1).GetAccess());
  // Sorted, the numbers read 1, 1, 3, 5, 5, 9, 9, so the runs begin at indices 0, 2, 3 and 5. A
  // bisection that stopped at any equal item could return index 1, 4 or 6 instead.
  EXPECT_EQ(sorted[2], Find(searcher, KOVOxaCompareTypeUserNumber, 3).GetAccess());
  EXPECT_EQ(sorted[3], Find(searcher, KOVOxaCompareTypeUserNumber, 5).GetAccess());
  EXPECT_EQ(sorted[5], Find(searcher, KOVOxaCompareTypeUserNumber, 9).GetAccess());
  // Covers the gaps between runs, the values next to both ends and the limits of int, where a
  // bound that steps too far would show.
  for (int missing : {INT_MIN, 0, 2, 4, 8, 10, INT_MAX})
    EXPECT_TRUE(Find(searcher, KOVOxaCompareTypeUserNumber, missing).IsNull()) << missing;

  // Without duplicates, each end and just past it.
  ListH two = UserList(Tagged({8, 4}));
  KOVOxaModelListSearcher bisect(two, KOVOxaModelSearchTypeDichotomic);
  ASSERT_EQ(S_OK, bisect.SetUp(KOVOxaCompareTypeTag, 0));
  EXPECT_EQ(4u, DataH(Find(bisect, KOVOxaCompareTypeTag, 4))->GetDataTag());
  EXPECT_EQ(8u, DataH(Find(bisect, KOVOxaCompareTypeTag, 8))->GetDataTag());
  // 3 and 9 lie outside the two tags, 5 and 7 between them, so the bisection has to close on
  // nothing from either side.
  for (int missing : {3, 5, 7, 9})
    EXPECT_TRUE(Find(bisect, KOVOxaCompareTypeTag, missing).IsNull()) << missing;
}

TEST_F(ListSearcherTest, CriteriaMoreThanHalfTheRangeApartKeepTheirOrder) {
  // A wrapped 32-bit difference would put INT_MAX before INT_MIN and lose the search.
  const int numbers[] = {INT_MAX, -1, INT_MIN, 0, INT_MAX - 1, INT_MIN + 1};
  // INT_MAX minus INT_MIN is 4294967295, which reads as -1 in 32 bits and would reverse the two.
  // Each mode sorts the list, so each is checked.
  for (KOVOxaModelSearchType mode : kModes) {
    std::vector<DataH> items;
    for (int i = 0; i < 6; ++i) {
      items.push_back(Entity(0));
      ASSERT_EQ(S_OK, items.back()->SetDataUserNumber(numbers[i]));
    }
    ListH list = UserList(items);
    KOVOxaModelListSearcher searcher(list, mode);
    ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeUserNumber, 1));
    std::vector<int> read;
    for (KOVOxaModelDataRoot* item : Walk(list))
      read.push_back(item->GetDataUserNumber());
    EXPECT_TRUE(std::is_sorted(read.begin(), read.end())) << mode;
    // Finding all six also proves that the search compares in the same order as the sort.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(items[i].GetAccess(),
                Find(searcher, KOVOxaCompareTypeUserNumber, numbers[i]).GetAccess());
  }
}

TEST_F(ListSearcherTest, ShortListsAskTheListItself) {
  std::vector<DataH> items = Tagged({7});
  ListH single = UserList(items);
  // One item is enough for SetUp to succeed, and the search must still compare the criterion: 7 is
  // found, 8 is not, although there is nothing else to return.
  KOVOxaModelListSearcher searcher(single, KOVOxaModelSearchTypeBinary);
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeTag, 1));
  EXPECT_EQ(1u, searcher.GetListLength());
  EXPECT_EQ(items[0].GetAccess(), Find(searcher, KOVOxaCompareTypeTag, 7).GetAccess());
  EXPECT_TRUE(Find(searcher, KOVOxaCompareTypeTag, 8).IsNull());

  // An empty list is valid input: SetUp returns S_OK and a search is an ordinary miss.
  ListH empty = UserList({});
  KOVOxaModelListSearcher none(empty, KOVOxaModelSearchTypeDirect);
  ASSERT_EQ(S_OK, none.SetUp(KOVOxaCompareTypeTag, 0));
  EXPECT_TRUE(Find(none, KOVOxaCompareTypeTag, 7).IsNull());
}

TEST_F(ListSearcherTest, RewriteAndSecondSetUp) {
  ListH list = UserList(Tagged({30, 10, 20}));
  KOVOxaModelListSearcher searcher(list, KOVOxaModelSearchTypeDirect);
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeTag, 1));
  EXPECT_EQ((std::vector<unsigned>{10, 20, 30}), Tags(list));
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeTag));

  // A second SetUp replaces what the first built and starts from the mode asked.
  std::vector<KOVOxaModelDataRoot*> items = Walk(list);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, items[i]->SetDataUserNumber(i == 1 ? 4 : 8));
  // Tags 10 and 30 now share user number 8, so this SetUp leaves the direct mode that was asked
  // for.
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeUserNumber, 0));
  EXPECT_EQ(KOVOxaModelSearchTypeDichotomic, searcher.GetSearchType());
  EXPECT_EQ(items[1], Find(searcher, KOVOxaCompareTypeUserNumber, 4).GetAccess());
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeTag)); // not rewritten this time
  // User numbers 0, 1 and 2 are distinct and dense again. Getting direct back shows that the
  // earlier fallback did not replace the asked mode. The changed numbers count only after another
  // SetUp.
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, items[i]->SetDataUserNumber(i));
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeUserNumber, 0));
  EXPECT_EQ(KOVOxaModelSearchTypeDirect, searcher.GetSearchType());
  EXPECT_EQ(items[2], Find(searcher, KOVOxaCompareTypeUserNumber, 2).GetAccess());
}

TEST_F(ListSearcherTest, ElementTargetsAreSearchedByTheirData) {
  std::vector<DataH> items = Tagged({3, 1, 2});
  ListH list = UserList({});
  for (const DataH& item : items) {
    KOVOxaModelRootHandler_KOVOxaModelListElementTarget target(
        new KOVOxaModelListElementTarget(item, KOVOxaPositionNode));
    ASSERT_EQ(S_OK, list->Add(RootH(target.GetAccess())));
  }
  // Raw pointers are enough, since the list holds the targets for the rest of the test. They serve
  // to compare identity after the rewrite.
  std::vector<KOVOxaModelRoot*> targets;
  RootH data;
  for (list->First(data); !data.IsNull(); list->Next(data))
    targets.push_back(data.GetAccess());
  KOVOxaModelListSearcher searcher(list, KOVOxaModelSearchTypeBinary);
  ASSERT_EQ(S_OK, searcher.SetUp(KOVOxaCompareTypeTag, 0));
  // The search gives the data root behind the target, not the target that the list holds.
  EXPECT_EQ(items[1].GetAccess(), Find(searcher, KOVOxaCompareTypeTag, 1).GetAccess());

  // The rewrite moves the targets themselves: the list still holds them, now by tag.
  KOVOxaModelListSearcher rewriting(list, KOVOxaModelSearchTypeDirect);
  ASSERT_EQ(S_OK, rewriting.SetUp(KOVOxaCompareTypeTag, 1));
  std::vector<KOVOxaModelRoot*> sorted;
  for (list->First(data); !data.IsNull(); list->Next(data))
    sorted.push_back(data.GetAccess());
  // The data were added with tags 3, 1, 2, so ascending order is targets 1, 2, 0.
  EXPECT_EQ((std::vector<KOVOxaModelRoot*>{targets[1], targets[2], targets[0]}), sorted);
  EXPECT_EQ(items[2].GetAccess(), Find(rewriting, KOVOxaCompareTypeTag, 2).GetAccess());
}

TEST_F(ListSearcherTest, RewriteRefusedOnChildrenAndParentLists) {
  for (int listType : {KOVOxaListTypeChild, KOVOxaListTypeParent}) {
    Fresh();
    // Items 20 and 10 as the children of one parent, or as the two parents of one child.
    std::vector<DataH> items = Tagged({20, 10});
    DataH other = Entity(1);
    ListH list(new KOVOxaModelList(listType, 0));
    std::vector<ListH> others;
    for (const DataH& item : items) {
      // Subtracting from 1 swaps the child and parent types, which relies on these two constants
      // being 0 and 1.
      others.push_back(ListH(new KOVOxaModelList(1 - listType, 0)));
      // The references let one piece of code build both relations: the list under test takes one
      // side and the newly made list the other.
      ListH& children = listType == KOVOxaListTypeChild ? list : others.back();
      ListH& parents = listType == KOVOxaListTypeChild ? others.back() : list;
      KOVOxaModelDataRoot* child =
          listType == KOVOxaListTypeChild ? item.GetAccess() : other.GetAccess();
      KOVOxaModelDataRoot* parent =
          listType == KOVOxaListTypeChild ? other.GetAccess() : item.GetAccess();
      // The child goes in first because the parent's entry is tied to the children list's current
      // element, which is the one just added.
      ASSERT_EQ(S_OK, children->Add(child));
      ASSERT_EQ(S_OK, parents->Add(parent, children->CurrentListElement()));
    }
    ASSERT_EQ((std::vector<unsigned>{20, 10}), Tags(list));
    // Type 5 is invalid on purpose. The failed SetUp does not replace it by a valid mode, so the
    // Find below can show how it treats an unknown type.
    KOVOxaModelListSearcher searcher(list, (KOVOxaModelSearchType)5);
    EXPECT_EQ(E_FAIL, searcher.SetUp(KOVOxaCompareTypeTag, 1));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "!(aListType == KOVOxaListTypeChild || aListType == KOVOxaListTypeParent)");
    EXPECT_EQ((std::vector<unsigned>{20, 10}), Tags(list)); // untouched
    // Nothing is held: a search type outside 0..2 fails with nothing recorded.
    RootH found;
    const unsigned tag = 10;
    EXPECT_EQ(E_FAIL, searcher.Find(found, &tag));
    EXPECT_EQ(KOVOxaErrorTypeOK, KOVOxaGetLastError(nullptr, nullptr, nullptr));
    // The bisection of a failed SetUp finds nothing.
    KOVOxaModelListSearcher bisect(list, KOVOxaModelSearchTypeDichotomic);
    EXPECT_EQ(E_FAIL, bisect.SetUp(KOVOxaCompareTypeTag, 1));
    // The error recorded by the failed SetUp is cleared first, so it does not linger while Find is
    // checked for a plain miss.
    KOVTestResetErrors();
    EXPECT_EQ(S_OK, bisect.Find(found, &tag));
    EXPECT_TRUE(found.IsNull());
    // Searching without rewrite is fine.
    KOVOxaModelListSearcher plain(list, KOVOxaModelSearchTypeDirect);
    ASSERT_EQ(S_OK, plain.SetUp(KOVOxaCompareTypeTag, 0));
    EXPECT_EQ(items[1].GetAccess(), Find(plain, KOVOxaCompareTypeTag, 10).GetAccess());
    // Both sides of the relation are emptied while all the lists are still held, so no links keep
    // the items when the next round calls Fresh.
    for (ListH& o : others)
      o->RemoveAll();
    list->RemoveAll();
  }
}

using ListSearcherDeathTest = ListSearcherTest;

// Each death statement runs in a child process, so list and searcher are unchanged for the next
// one. The expected texts are regular expressions, hence the escaped brackets and bars.
TEST_F(ListSearcherDeathTest, BrokenInvariants) {
  EXPECT_DEATH(KOVOxaModelListSearcher(ListH(), KOVOxaModelSearchTypeDirect),
               "AssertionFailed:!iListToSort.IsNull\\(\\)");
  // Apply and physical lists are already refused by the constructor, with an assertion. Child and
  // parent lists are accepted there and fail with E_FAIL only when a rewrite is asked.
  EXPECT_DEATH(KOVOxaModelListSearcher(ListH(new KOVOxaModelList(KOVOxaListTypeApplyBy, 0)),
                                       KOVOxaModelSearchTypeDirect),
               "AssertionFailed:!\\(aListType == KOVOxaListTypeApplyTo \\|\\| aListType == "
               "KOVOxaListTypeApplyBy\\)");
  EXPECT_DEATH(KOVOxaModelListSearcher(ListH(new KOVOxaModelList(KOVOxaListTypePhysical, 0)),
                                       KOVOxaModelSearchTypeDirect),
               "AssertionFailed:aListType != KOVOxaListTypePhysical");
  ListH list = UserList(Tagged({1, 2}));
  KOVOxaModelListSearcher searcher(list, KOVOxaModelSearchTypeDirect);
  // The name types are rejected as soon as SetUp stores the compare type, as the assignment inside
  // the asserted condition shows.
  EXPECT_DEATH(searcher.SetUp(KOVOxaCompareTypeSolvName, 0),
               "AssertionFailed:!\\(\\(_CompareType = iCompareType\\) == "
               "KOVOxaCompareTypeSolvName \\|\\| iCompareType == KOVOxaCompareTypeUserName\\)");
  EXPECT_DEATH(searcher.SetUp(KOVOxaCompareTypeUserName, 0), "AssertionFailed:!\\(\\(_Compare");
  EXPECT_DEATH(searcher.SetUp(KOVOxaCompareTypeLast, 0), "AssertionFailed:0");
  // After a failed SetUp the direct mode has no table, so Find asserts, whereas the dichotomic
  // mode in the same state reports a miss.
  EXPECT_DEATH(
      {
        ListH child(new KOVOxaModelList(KOVOxaListTypeChild, 0));
        child->Add(DataH(Entity(1000)).GetAccess());
        child->Add(DataH(Entity(1001)).GetAccess());
        KOVOxaModelListSearcher failed(child, KOVOxaModelSearchTypeDirect);
        failed.SetUp(KOVOxaCompareTypeTag, 1);
        RootH found;
        const unsigned tag = 1000;
        failed.Find(found, &tag);
      },
      "AssertionFailed:_DirectAccess");
  // The second entry is a target built from numbers and not from a data root. It is still
  // unrealized, so there is no data to read a tag from and SetUp asserts.
  ListH weak = UserList(Tagged({5}));
  weak->Add(RootH(new KOVOxaModelListElementTarget(6, 3, KOVOxaPositionNode)));
  KOVOxaModelListSearcher unrealized(weak, KOVOxaModelSearchTypeBinary);
  EXPECT_DEATH(unrealized.SetUp(KOVOxaCompareTypeTag, 0),
               "AssertionFailed:\\(aListElementTarget = aListIterator\\)->GetTargetType\\(\\) != "
               "KOVOxaModelListTargetTypeWeakUnRealized");
}

} // namespace
