// The list sorter: one and two compare types, names in byte order, with and without the
// rewrite, and the list's own Sort and sorted Find that it serves.
#include "ListSearchFixture.h"

#include "KOVOxaModelListElementTarget.h"

#include <climits>
#include <utility>
#include <string>

namespace {

class ListSorterTest : public ListSearchFixture {
protected:
  static std::vector<std::string> UserNames(const ListH& iList) {
    std::vector<std::string> names;
    for (KOVOxaModelDataRoot* item : Walk(iList))
      names.push_back(item->GetDataUserName() ? item->GetDataUserName() : "");
    return names;
  }
};

// User numbers 3, 1, 2 sit on tags 1, 2, 3, so ascending order by number gives tags 2, 3, 1. The
// two halves reach that order differently: with 0 it is read back through the sorter, with 1 it is
// written into the list.
TEST_F(ListSorterTest, OneTypeWithAndWithoutRewrite) {
  std::vector<DataH> items = Tagged({1, 2, 3});
  const int numbers[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, items[i]->SetDataUserNumber(numbers[i]));
  ListH list = UserList(items);
  {
    // This sorter is confined to its own block, so it is gone before the rewriting sorter is built
    // on the same list.
    KOVOxaModelListSorter sorter(list);
    ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeUserNumber, 0));
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), Tags(list)); // unchanged
    ASSERT_EQ(3u, sorter.GetNbSortedItems());
    // Sorted items are addressed by rank, not by list position: items[1] holds the smallest number
    // and comes out at 0, items[0] holds the largest and comes out at 2.
    EXPECT_EQ(items[1].GetAccess(), sorter.GetSortedItem(0).GetAccess());
    EXPECT_EQ(items[0].GetAccess(), sorter.GetSortedItem(2).GetAccess());
    // Only a rewrite may mark the list as sorted; its real order is still 1, 2, 3 here.
    EXPECT_FALSE(list->IsSorted(KOVOxaCompareTypeUserNumber));
  }
  KOVOxaModelListSorter sorter(list);
  // Giving the same type twice amounts to a sort by that one type.
  ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeUserNumber, KOVOxaCompareTypeUserNumber, 1));
  EXPECT_EQ((std::vector<unsigned>{2, 3, 1}), Tags(list));
  // A successful rewrite leaves the sorter with no sorted items, so from here on the order has to
  // be read from the list.
  EXPECT_EQ(0u, sorter.GetNbSortedItems());
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeUserNumber));

  // One element: nothing to do.
  ListH single = UserList({items[0]});
  KOVOxaModelListSorter one(single);
  EXPECT_EQ(S_OK, one.Sort(KOVOxaCompareTypeTag, 1));
  EXPECT_EQ((std::vector<unsigned>{1}), Tags(single));
}

TEST_F(ListSorterTest, NamesInByteOrderEmptyFirst) {
  // By bytes, upper case comes before lower case and a prefix before the longer name: none, "Abc",
  // "ab", "abc", "b", which is tags 3, 4, 5, 2, 1. The null entry is never set on its item and
  // must sort as an empty name.
  const char* names[] = {"b", "abc", nullptr, "Abc", "ab"};
  for (KOVOxaCompareType type : {KOVOxaCompareTypeUserName, KOVOxaCompareTypeSolvName}) {
    Fresh();
    std::vector<DataH> items = Tagged({1, 2, 3, 4, 5});
    for (int i = 0; i < 5; ++i)
      if (names[i]) {
        ASSERT_EQ(S_OK, type == KOVOxaCompareTypeUserName ? items[i]->SetDataUserName(names[i])
                                                          : items[i]->SetDataSolverName(names[i]));
      }
    ListH list = UserList(items);
    ASSERT_EQ(S_OK, list->Sort(type, 1));
    EXPECT_EQ((std::vector<unsigned>{3, 4, 5, 2, 1}), Tags(list)) << type;
    // The sorted Find walks that order.
    unsigned char found = 0;
    ASSERT_EQ(S_OK, list->Find(type, 1, "abc", found));
    EXPECT_TRUE(found);
    RootH current;
    list->Current(current);
    EXPECT_EQ(items[1].GetAccess(), current.GetAccess());
    // "abd" would fall between "abc" and "b". A miss is still S_OK; only the found flag tells it
    // from a hit.
    ASSERT_EQ(S_OK, list->Find(type, 1, "abd", found));
    EXPECT_FALSE(found);
  }
}

TEST_F(ListSorterTest, TwoTypes) {
  // Tags 5 2 4 1 3: categories Element Material Element Material Node, user names e b d a c,
  // solver names x y x y x, user numbers 0 1 0 1 0.
  std::vector<DataH> items = {Entity(5, KOVOxaValueElement), Entity(2, KOVOxaValueMaterial),
                              Entity(4, KOVOxaValueElement), Entity(1, KOVOxaValueMaterial),
                              Entity(3, KOVOxaValueNode)};
  const char* users[] = {"e", "b", "d", "a", "c"};
  const char* solvers[] = {"x", "y", "x", "y", "x"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(S_OK, items[i]->SetDataUserName(users[i]));
    ASSERT_EQ(S_OK, items[i]->SetDataSolverName(solvers[i]));
    ASSERT_EQ(S_OK, items[i]->SetDataUserNumber(i % 2));
  }
  ListH list = UserList(items);
  struct Case {
    KOVOxaCompareType First, Second;
    std::vector<unsigned> Tags;
  };
  // Three different keys lead to the grouped order. User number 0 holds tags 5, 4, 3, which their
  // names e, d, c turn into 3, 4, 5; number 1 holds tags 2 and 1, which b and a turn into 1, 2.
  // Solver names x and y split the tags the same way, and so do the categories, with Node first,
  // then Element, then Material.
  const std::vector<unsigned> grouped = {3, 4, 5, 1, 2}, ascending = {1, 2, 3, 4, 5};
  const Case cases[] = {
      {KOVOxaCompareTypeCategory, KOVOxaCompareTypeTag, grouped},        // number, number
      {KOVOxaCompareTypeUserName, KOVOxaCompareTypeUserName, ascending}, // one type
      {KOVOxaCompareTypeUserNumber, KOVOxaCompareTypeUserName, grouped}, // number, name
      {KOVOxaCompareTypeTag, KOVOxaCompareTypeCategory, ascending},      // first decides
      {KOVOxaCompareTypeSolvName, KOVOxaCompareTypeTag, grouped},        // name, number
      {KOVOxaCompareTypeUserName, KOVOxaCompareTypeSolvName, ascending}, // name, name
      {KOVOxaCompareTypeSolvName, KOVOxaCompareTypeUserName, grouped},   // name, name
  };
  // Every case rewrites the same list and so starts from the order the case before it left. That
  // works because each pair of types leaves no ties, which makes the result independent of the
  // starting order.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.First << " then " << c.Second);
    KOVOxaModelListSorter sorter(list);
    ASSERT_EQ(S_OK, sorter.Sort(c.First, c.Second, 1));
    EXPECT_EQ(c.Tags, Tags(list));
    EXPECT_TRUE(list->IsSorted(c.First));
  }
  // Through the list, which records the first type.
  ASSERT_EQ(S_OK, list->Sort(KOVOxaCompareTypeCategory, KOVOxaCompareTypeTag, 1));
  EXPECT_EQ(grouped, Tags(list));
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeCategory));
}

// Keys at both ends of the int range catch a comparison made by subtraction: INT_MAX minus INT_MIN
// does not fit in an int, and a wrapped sign would misplace the element and send the search the
// wrong way.
TEST_F(ListSorterTest, FullWidthOrderServesTheSortedFind) {
  const int numbers[] = {INT_MAX, -1, INT_MIN, 0, INT_MAX - 1, INT_MIN + 1};
  std::vector<DataH> items = Tagged({1, 2, 3, 4, 5, 6});
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(S_OK, items[i]->SetDataUserNumber(numbers[i]));
  ListH list = UserList(items);
  for (int i = 0; i < 6; ++i) {
    unsigned char found = 0;
    // No Sort is called beforehand: the sorted Find puts the list in order itself. Later rounds
    // begin with the cursor on the previous hit, so going from INT_MAX to -1 to INT_MIN means
    // searching backwards too.
    ASSERT_EQ(S_OK, list->Find(KOVOxaCompareTypeUserNumber, 1, &numbers[i], found));
    ASSERT_TRUE(found) << numbers[i];
    RootH current;
    list->Current(current);
    EXPECT_EQ(items[i].GetAccess(), current.GetAccess());
  }
  // Signed order: INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX.
  EXPECT_EQ((std::vector<unsigned>{3, 6, 2, 4, 5, 1}), Tags(list));
}

// The list entries here are targets that pair a position with a data item. The sort key comes from
// the data, yet the rewrite has to move the whole entry, or positions would end up beside the
// wrong data.
TEST_F(ListSorterTest, RewriteMovesElementTargetsWhole) {
  std::vector<DataH> items = Tagged({3, 1, 2});
  const KOVOxaPosition positions[] = {KOVOxaPositionNode, KOVOxaPositionEdge, KOVOxaPositionFace};
  ListH list = UserList({});
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, list->Add(RootH(new KOVOxaModelListElementTarget(items[i], positions[i]))));
  // Each element's target and the tag of its data, in list order.
  auto read = [&list]() {
    std::vector<std::pair<KOVOxaPosition, unsigned>> out;
    RootH data;
    for (list->First(data); !data.IsNull(); list->Next(data)) {
      // The walk must yield the target itself and not the data behind it; the cast below depends
      // on that.
      EXPECT_TRUE(data->IsAKindOf(KOVOxaModelClassTypeListElementTarget));
      auto* target = static_cast<KOVOxaModelListElementTarget*>(data.GetAccess());
      out.emplace_back(target->GetPosition(), target->GetTargetData()->GetDataTag());
    }
    return out;
  };
  KOVOxaModelListSorter sorter(list);
  ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeTag, 1));
  // Tag 3 was added with Node, tag 1 with Edge and tag 2 with Face, and each pair must survive the
  // sort.
  const std::vector<std::pair<KOVOxaPosition, unsigned>> byTag = {
      {KOVOxaPositionEdge, 1}, {KOVOxaPositionFace, 2}, {KOVOxaPositionNode, 3}};
  EXPECT_EQ(byTag, read());
  ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeCategory, KOVOxaCompareTypeUserNumber, 1));
  // This test sets no user names, so the tag, as second type, settles the ties and brings back the
  // order by tag whatever the previous sort produced.
  ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeUserName, KOVOxaCompareTypeTag, 1));
  EXPECT_EQ(byTag, read());
  // The sorted Find reads through the targets.
  const int tag = 2;
  unsigned char found = 0;
  ASSERT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 1, &tag, found));
  EXPECT_TRUE(found);
  list->RemoveAll();
}

TEST_F(ListSorterTest, RewriteRefusedOnChildrenLists) {
  std::vector<DataH> items = Tagged({20, 10});
  ListH list(new KOVOxaModelList(KOVOxaListTypeChild, 0));
  for (const DataH& item : items)
    ASSERT_EQ(S_OK, list->Add(item.GetAccess()));
  KOVOxaModelListSorter sorter(list);
  // Rewriting is refused for a Child list with one compare type or two. A refusal records an
  // error, keeps no sorted items and leaves the list at 20, 10.
  EXPECT_EQ(E_FAIL, sorter.Sort(KOVOxaCompareTypeTag, 1));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!(aListType == KOVOxaListTypeChild || aListType == KOVOxaListTypeParent)");
  EXPECT_EQ(E_FAIL, sorter.Sort(KOVOxaCompareTypeTag, KOVOxaCompareTypeUserNumber, 1));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!(aListType == KOVOxaListTypeChild || aListType == KOVOxaListTypeParent)");
  EXPECT_EQ(0u, sorter.GetNbSortedItems());
  EXPECT_EQ((std::vector<unsigned>{20, 10}), Tags(list));
  // Without the rewrite the same list is accepted, since the order is then only kept in the
  // sorter: tag 10 ranks first there.
  ASSERT_EQ(S_OK, sorter.Sort(KOVOxaCompareTypeTag, 0));
  EXPECT_EQ(10u, sorter.GetSortedItem(0)->GetDataTag());
  list->RemoveAll();
}

using ListSorterDeathTest = ListSorterTest;

// Each statement runs in a child process, so the assertion ends that process and not the test run.
// The expected text is a regular expression that needs to match only part of the output, hence the
// escaped parentheses and the shortened conditions.
TEST_F(ListSorterDeathTest, BrokenInvariants) {
  EXPECT_DEATH(KOVOxaModelListSorter{ListH()}, "AssertionFailed:!iListToSort.IsNull\\(\\)");
  EXPECT_DEATH(KOVOxaModelListSorter{ListH(new KOVOxaModelList(KOVOxaListTypeApplyTo, 0))},
               "AssertionFailed:!\\(aListType == KOVOxaListTypeApplyTo");
  EXPECT_DEATH(KOVOxaModelListSorter{ListH(new KOVOxaModelList(KOVOxaListTypePhysical, 0))},
               "AssertionFailed:aListType != KOVOxaListTypePhysical");
  ListH list = UserList(Tagged({1, 2}));
  KOVOxaModelListSorter sorter(list);
  EXPECT_DEATH(sorter.Sort(KOVOxaCompareTypeLast, 1), "AssertionFailed:0");
  // GetCriterion is called directly with a number cast to the enum, to show that it checks the
  // type itself and does not rely on Sort having done so.
  EXPECT_DEATH(sorter.GetCriterion(Walk(list)[0], (KOVOxaCompareType)12), "AssertionFailed:0");
}

} // namespace
