#include "ListTestFixture.h"

#include "KOVOxaModelListPyxIterator.h"

using V = std::vector<unsigned>;

TEST_F(ListFixture, HeaderBytesAndListTypes) {
  ListH children(new KOVOxaModelList(KOVOxaListTypeChild, 0));
  ListH emptyParents(new KOVOxaModelList(KOVOxaListTypeParent, 1));
  EXPECT_EQ(0x10, children->GetListFlags());
  EXPECT_EQ(0x51, emptyParents->GetListFlags());
  EXPECT_TRUE(children->IsAnEmptyModelList());
  EXPECT_TRUE(emptyParents->IsAnEmptyModelList());
  EXPECT_EQ(KOVOxaListTypeUser, NewList(21)->GetListType());
  EXPECT_DEATH(NewList(128),
               "AssertionFailed:\\(_RootHeader._CharBitFields._ListType = iListType\\) <= 127");
  EXPECT_DEATH(emptyParents->Add(D(0)), "AssertionFailed:!IsMustBeEmpty\\(\\) && IsEditable\\(\\)");
}

// Empty -> single -> chained and back, by every way in and out, with nothing left behind.
TEST_F(ListFixture, FormsChangeBothWays) {
  {
    ListH list = NewList(KOVOxaListTypeUser);
    ASSERT_EQ(S_OK, list->Add(D(0)));
    EXPECT_FALSE(list->IsFlagMultiple());
    EXPECT_TRUE(list->IsFlagCurrent());
    EXPECT_EQ(10u, CurrentTag(list));
    EXPECT_EQ(1u, list->GetListLength());

    ASSERT_EQ(S_OK, list->Add(D(1)));
    EXPECT_TRUE(list->IsFlagMultiple());
    EXPECT_FALSE(list->IsFlagCurrent());
    EXPECT_EQ(20u, CurrentTag(list));
    ASSERT_EQ(S_OK, list->Add(D(2)));
    EXPECT_EQ(V({10, 20, 30}), Walk(list));
    EXPECT_EQ(V({30, 20, 10}), WalkBack(list));

    ASSERT_EQ(S_OK, list->Remove(RootH(D(1))));
    EXPECT_TRUE(list->IsFlagMultiple());
    ASSERT_EQ(S_OK, list->Remove(RootH(D(0))));
    EXPECT_FALSE(list->IsFlagMultiple());
    EXPECT_TRUE(list->IsFlagCurrent());
    EXPECT_EQ(30u, CurrentTag(list));
    EXPECT_EQ(1u, list->GetListLength());

    ASSERT_EQ(S_OK, list->RemoveCurrent());
    EXPECT_TRUE(list->IsAnEmptyModelList());
    EXPECT_EQ(0u, list->GetListLength());

    // Back up through inserts, then down in one step.
    ASSERT_EQ(S_OK, list->Insert(RootH(D(3)), 1));
    ASSERT_EQ(S_OK, list->Insert(RootH(D(4)), 0));
    EXPECT_EQ(V({50, 40}), Walk(list));
    ASSERT_EQ(S_OK, list->RemoveAll());
    EXPECT_FALSE(list->IsFlagMultiple());
    EXPECT_TRUE(list->IsAnEmptyModelList());
    ASSERT_EQ(S_OK, list->RemoveAll()); // an empty list empties again
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(S_OK, list->Add(D(i)));
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks()); // bodies, elements and links all went with the list
}

TEST_F(ListFixture, CursorByForm) {
  ListH list = NewList(KOVOxaListTypeUser);
  RootH data;
  list->First(data);
  EXPECT_TRUE(data.IsNull());
  list->Current(data);
  EXPECT_TRUE(data.IsNull());

  list->Add(D(0));
  list->First(data);
  EXPECT_EQ(10u, TagOf(data));
  list->Next(data);
  EXPECT_TRUE(data.IsNull());
  EXPECT_FALSE(list->IsFlagCurrent());
  list->Last(data);
  list->Previous(data);
  EXPECT_TRUE(data.IsNull());
  EXPECT_FALSE(list->IsFlagCurrent());

  list->Add(D(1));
  list->Add(D(2));
  list->Last(data);
  list->Next(data);
  EXPECT_TRUE(data.IsNull()); // past the last: cursor off
  list->Current(data);
  EXPECT_TRUE(data.IsNull());
  list->First(data);
  list->Previous(data);
  EXPECT_TRUE(data.IsNull()); // before the first
}

// A relation is one element in two lists: each parent's Children list and each child's Parent
// list; the two sides walk different links and see different data.
TEST_F(ListFixture, RelationElementsSitInTwoLists) {
  {
    std::vector<ListH> children, parents;
    for (int p = 0; p < 3; ++p)
      children.push_back(NewList(KOVOxaListTypeChild));
    for (int c = 0; c < 3; ++c)
      parents.push_back(NewList(KOVOxaListTypeParent));
    for (int p = 0; p < 3; ++p)
      for (int c = 0; c < 3; ++c)
        Bind(children[p], D(p), parents[c], D(3 + c));
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(V({40, 50, 60}), Walk(children[p]));
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(V({10, 20, 30}), Walk(parents[c]));

    // Unbind parent 1 from child 1 on both sides, as the relations do: unchain the element from
    // the parent list, remove it from the children list.
    RootH data;
    children[1]->First(data);
    children[1]->Next(data);
    KOVOxaModelListElement* element = children[1]->CurrentListElement();
    ASSERT_EQ(S_OK, parents[1]->UnChainListElement(element));
    ASSERT_EQ(S_OK, children[1]->Remove(element));
    EXPECT_EQ(V({40, 60}), Walk(children[1]));
    EXPECT_EQ(V({10, 30}), Walk(parents[1]));

    // Down to single form on the parent side (link index 1) and back up.
    parents[1]->First(data);
    element = parents[1]->CurrentListElement();
    ASSERT_EQ(S_OK, children[0]->Remove(RootH(D(4))));
    ASSERT_EQ(S_OK, parents[1]->UnChainListElement(element));
    EXPECT_FALSE(parents[1]->IsFlagMultiple());
    EXPECT_EQ(V({30}), Walk(parents[1]));
    Bind(children[0], D(0), parents[1], D(4));
    EXPECT_EQ(V({30, 10}), Walk(parents[1]));
    EXPECT_EQ(V({40, 60, 50}), Walk(children[0]));
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

TEST_F(ListFixture, InsertNextToTheCursor) {
  ListH list = NewList(KOVOxaListTypeUser);
  list->Add(D(0));
  list->Add(D(1)); // 10 20, cursor on 20
  RootH data;
  list->First(data);
  ASSERT_EQ(S_OK, list->Insert(RootH(D(2)), 1)); // after 10
  EXPECT_EQ(30u, CurrentTag(list));
  ASSERT_EQ(S_OK, list->Insert(RootH(D(3)), 0)); // before 30
  EXPECT_EQ(V({10, 40, 30, 20}), Walk(list));    // the walk leaves the cursor off
  ASSERT_EQ(S_OK, list->Insert(RootH(D(4)), 0)); // no cursor: at the head
  ASSERT_EQ(S_OK, list->Insert(DataH(D(5)), 1)); // no cursor... after the new head
  EXPECT_EQ(V({50, 60, 10, 40, 30, 20}), Walk(list));
  ASSERT_EQ(S_OK, list->Insert(RootH(New(70)), 1)); // no cursor: at the end
  EXPECT_EQ(70u, Walk(list).back());
}

TEST_F(ListFixture, RemovalsBySingleAndChainedForm) {
  ListH list = NewList(KOVOxaListTypeUser);
  list->Add(D(0));
  EXPECT_EQ(S_OK, list->Remove(RootH(D(1)))); // not there: nothing
  EXPECT_EQ(1u, list->GetListLength());
  // Single form removes a data-root element whatever the ID; chained form only with ID -1.
  EXPECT_EQ(S_OK, list->Remove(DataH(D(0)), 5));
  EXPECT_EQ(0u, list->GetListLength());
  list->Add(D(0));
  list->Add(D(1));
  EXPECT_EQ(S_OK, list->Remove(DataH(D(0)), 5));
  EXPECT_EQ(2u, list->GetListLength());
  KOVOxaModelListElement* removed = nullptr;
  EXPECT_EQ(S_OK, list->Remove(D(0), -1, removed));
  EXPECT_EQ(nullptr, removed); // the list was its only holder: freed, so not handed back
  EXPECT_EQ(V({20}), Walk(list));
  EXPECT_FALSE(list->IsFlagMultiple());

  list->Add(D(2));
  list->Add(D(3));
  RootH data;
  list->First(data);
  ElemH first(list->CurrentListElement());
  ASSERT_EQ(S_OK, list->Remove(first));
  EXPECT_EQ(30u, CurrentTag(list)); // the cursor on the removed first goes to the new first
  list->First(data);
  ASSERT_EQ(S_OK, list->Remove(RootH(D(2))));
  EXPECT_EQ(40u, CurrentTag(list)); // by data, to the previous: the last
}

TEST_F(ListFixture, RemovalByDataHandsBackOnlyAnElementStillHeld) {
  for (const bool chained : {false, true}) {
    SCOPED_TRACE(chained ? "chained" : "single");
    ListH list = NewList(KOVOxaListTypeUser);
    list->Add(D(0));
    if (chained)
      list->Add(D(1));
    const size_t before = LiveBlocks();
    // Only the list holds the element: it is freed and none is handed back.
    KOVOxaModelListElement* removed = nullptr;
    EXPECT_EQ(S_OK, list->Remove(D(0), -1, removed));
    EXPECT_EQ(nullptr, removed);
    EXPECT_EQ(chained ? 1u : 0u, list->GetListLength());
    EXPECT_GT(before, LiveBlocks());
    // An element the caller also holds stays alive and is handed back.
    list->Add(D(2));
    RootH data;
    for (list->First(data); TagOf(data) != 30; list->Next(data)) {
    }
    ElemH held(list->CurrentListElement());
    EXPECT_EQ(S_OK, list->Remove(D(2), -1, removed));
    EXPECT_EQ(held.GetAccess(), removed);
    EXPECT_EQ(1u, held->GetReferenceCount());
  }
}

TEST_F(ListFixture, RefusedArgumentsRecordTheirTexts) {
  struct Case {
    const char* Name;
    HRESULT (*Call)(ListFixture&, ListH&);
    KOVPublishedError Expected;
  };
  const Case cases[] = {
      {"add empty root",
       [](ListFixture&, ListH& l) { return l->Add(RootH()); },
       {KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()"}},
      {"add data with null element",
       [](ListFixture& f, ListH& l) { return l->Add(f.D(0), nullptr); },
       {KOVOxaErrorTypeNULL_POINTER, "iListElementPtr"}},
      {"remove null element",
       [](ListFixture&, ListH& l) {
         KOVOxaModelListElement* e = nullptr;
         return l->Remove(e);
       },
       {KOVOxaErrorTypeNULL_POINTER, "ioListElement"}},
      {"remove empty element",
       [](ListFixture&, ListH& l) { return l->Remove(ElemH()); },
       {KOVOxaErrorTypeINVALID_CONDITION, "aListElement.IsNull()"}},
      {"remove empty data root",
       [](ListFixture&, ListH& l) { return l->Remove(DataH(), -1); },
       {KOVOxaErrorTypeINVALID_CONDITION, "aDataRoot.IsNull()"}},
      {"remove null data root",
       [](ListFixture&, ListH& l) {
         KOVOxaModelListElement* e = nullptr;
         return l->Remove(nullptr, -1, e);
       },
       {KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr"}},
      {"remove by root from empty single form",
       [](ListFixture& f, ListH& l) { return l->Remove(RootH(f.D(0))); },
       {KOVOxaErrorTypeNULL_POINTER,
        "aListElementPtr = ((KOVOxaModelListElement*)(_listElement.operator KOVOxaModelRoot*()))"}},
      {"deleted entries of an empty list",
       [](ListFixture&, ListH& l) { return l->RemoveDeletedEntries(); },
       {KOVOxaErrorTypeINVALID_CONDITION, "aRootIter.IsNull()"}},
      {"external counter of an empty list",
       [](ListFixture&, ListH& l) {
         unsigned n = 0;
         return l->AddRefExternalCounter(n);
       },
       {KOVOxaErrorTypeNULL_POINTER, "aCurrentListElement"}},
      {"unchain null element",
       [](ListFixture&, ListH& l) { return l->UnChainListElement(nullptr); },
       {KOVOxaErrorTypeNULL_POINTER, "iListElementPtr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ListH list = NewList(KOVOxaListTypeUser);
    EXPECT_EQ(E_FAIL, c.Call(*this, list));
    EXPECT_EQ(c.Expected, KOVTakePublishedError());
    EXPECT_TRUE(list->IsAnEmptyModelList());
  }
  ListH list = NewList(KOVOxaListTypeUser);
  EXPECT_EQ(0xFFFFFFFFu, list->GetExternalCounter());
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "aCurrentListElement"}),
            KOVTakePublishedError());
  // No cursor: the targets are not touched and nothing is recorded.
  EXPECT_EQ(E_FAIL, list->RealizeCurrentElementTarget());
  EXPECT_EQ(E_FAIL, list->UnRealizeCurrentElementTarget());
  EXPECT_EQ(KOVPublishedError{}, KOVTakePublishedError());
  // The Parent and ApplyBy form of Add is refused on other lists once the list is chained.
  list->Add(D(0));
  ElemH element(list->CurrentListElement());
  ListH other = NewList(KOVOxaListTypeUser);
  other->Add(D(1));
  EXPECT_EQ(E_FAIL, other->Add(D(2), element));
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION,
                               "!(GetListType() == KOVOxaListTypeParent || GetListType() == "
                               "KOVOxaListTypeApplyBy)"}),
            KOVTakePublishedError());
}

// Multiple set over a missing body: every add, insert and removal is refused with "aChainedList"
// (a bad allocation for the first form of Add) and the list is left as it was.
TEST_F(ListFixture, MultipleWithoutBodyIsRefused) {
  ElemH element(new KOVOxaModelListElement(RootH(D(1))));
  struct Case {
    const char* Name;
    HRESULT (*Call)(ListFixture&, ListH&, KOVOxaModelListElement*);
    KOVOxaErrorType Expected;
  };
  const Case cases[] = {
      {"add root", [](ListFixture& f, ListH& l, KOVOxaModelListElement*) { return l->Add(f.D(0)); },
       KOVOxaErrorTypeBAD_ALLOCATION},
      {"add element", [](ListFixture&, ListH& l, KOVOxaModelListElement* e) { return l->Add(e); },
       KOVOxaErrorTypeNULL_POINTER},
      {"add data and element",
       [](ListFixture& f, ListH& l, KOVOxaModelListElement* e) { return l->Add(f.D(0), e); },
       KOVOxaErrorTypeNULL_POINTER},
      {"insert",
       [](ListFixture& f, ListH& l, KOVOxaModelListElement*) {
         return l->Insert(RootH(f.D(0)), 1);
       },
       KOVOxaErrorTypeNULL_POINTER},
      {"remove element",
       [](ListFixture&, ListH& l, KOVOxaModelListElement* e) { return l->Remove(e); },
       KOVOxaErrorTypeNULL_POINTER},
      {"remove root",
       [](ListFixture& f, ListH& l, KOVOxaModelListElement*) { return l->Remove(RootH(f.D(0))); },
       KOVOxaErrorTypeNULL_POINTER},
      {"remove data root",
       [](ListFixture& f, ListH& l, KOVOxaModelListElement*) {
         return l->Remove(DataH(f.D(0)), -1);
       },
       KOVOxaErrorTypeNULL_POINTER},
      {"remove current",
       [](ListFixture&, ListH& l, KOVOxaModelListElement*) { return l->RemoveCurrent(); },
       KOVOxaErrorTypeNULL_POINTER},
      {"remove all", [](ListFixture&, ListH& l, KOVOxaModelListElement*) { return l->RemoveAll(); },
       KOVOxaErrorTypeNULL_POINTER},
      {"unchain",
       [](ListFixture&, ListH& l, KOVOxaModelListElement* e) { return l->UnChainListElement(e); },
       KOVOxaErrorTypeNULL_POINTER},
      {"deleted entries",
       [](ListFixture&, ListH& l, KOVOxaModelListElement*) { return l->RemoveDeletedEntries(); },
       KOVOxaErrorTypeNULL_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ListH list = NewList(KOVOxaListTypeParent);
    list->FlagMultiple();
    EXPECT_EQ(E_FAIL, c.Call(*this, list, element.GetAccess()));
    EXPECT_EQ((KOVPublishedError{c.Expected, "aChainedList"}), KOVTakePublishedError());
    EXPECT_TRUE(list->IsFlagMultiple());
    EXPECT_EQ(0u, list->GetListLength());
    list->UnFlagMultiple();
  }
  element->CleanMembers(0);
}

// A chained body that refuses the entry of the passage gives the list its single form back:
// a chained body never holds fewer than two elements.
TEST_F(ListFixture, RefusedPassageKeepsTheSingleForm) {
  ListH list = NewList(KOVOxaListTypeUser);
  list->Add(D(0));
  RootH data;
  list->Next(data); // cursor off
  EXPECT_EQ(E_FAIL, list->Add(RootH()));
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "aRoot.IsNull()"}),
            KOVTakePublishedError());
  EXPECT_FALSE(list->IsFlagMultiple());
  EXPECT_FALSE(list->IsFlagCurrent());
  EXPECT_EQ(1u, list->GetListLength());
  EXPECT_EQ(S_OK, list->RemoveCurrent()); // no cursor: nothing
  EXPECT_EQ(S_OK, list->Remove(RootH(D(0))));
  EXPECT_TRUE(list->IsAnEmptyModelList());
  EXPECT_EQ(_BaseBlocks, LiveBlocks() - 1); // only the list itself is left
}

TEST_F(ListFixture, FindLinearAndSorted) {
  ListH list = NewList(KOVOxaListTypeUser);
  unsigned char found = 9;
  unsigned tag = 10;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 0, &tag, found));
  EXPECT_EQ(0, found);
  list->Add(D(0));
  tag = 20;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 0, &tag, found));
  EXPECT_EQ(0, found);
  EXPECT_FALSE(list->IsFlagCurrent());
  tag = 10;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 1, &tag, found));
  EXPECT_EQ(1, found);
  EXPECT_EQ(10u, CurrentTag(list));

  list->RemoveAll();
  for (int i : {2, 0, 1}) // tags 30 10 20
    list->Add(D(i));
  RootH data;
  list->Last(data); // on 20: the value before the cursor is found in the wrap pass
  tag = 30;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 0, &tag, found));
  EXPECT_EQ(1, found);
  EXPECT_EQ(30u, CurrentTag(list));
  tag = 25; // nothing: back where it started
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 0, &tag, found));
  EXPECT_EQ(0, found);
  EXPECT_EQ(30u, CurrentTag(list));

  // Sorted: the list is sorted by tag first, then walked by the sign of the comparison.
  EXPECT_FALSE(list->IsSorted(KOVOxaCompareTypeTag));
  tag = 20;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 1, &tag, found));
  EXPECT_EQ(1, found);
  EXPECT_EQ(20u, CurrentTag(list));
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeTag));
  EXPECT_EQ(V({10, 20, 30}), Walk(list));
  list->Last(data);
  tag = 20;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 1, &tag, found));
  EXPECT_EQ(1, found);
  tag = 25;
  EXPECT_EQ(S_OK, list->Find(KOVOxaCompareTypeTag, 1, &tag, found));
  EXPECT_EQ(0, found);
  list->Current(data);
  EXPECT_TRUE(data.IsNull()); // a failed sorted search leaves the cursor off
  // Removals keep the order known; an add forgets it.
  list->Remove(RootH(D(1)));
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeTag));
  list->Add(D(1));
  EXPECT_FALSE(list->IsSorted(KOVOxaCompareTypeTag));

  ListH children = NewList(KOVOxaListTypeChild);
  EXPECT_DEATH(children->Find(KOVOxaCompareTypeTag, 1, &tag, found),
               "AssertionFailed:GetListType\\(\\) == KOVOxaListTypeUser");
  EXPECT_DEATH(children->Sort(KOVOxaCompareTypeTag, 1),
               "AssertionFailed:GetListType\\(\\) == KOVOxaListTypeUser");
}

TEST_F(ListFixture, SortByOneAndTwoCompareTypes) {
  ListH list = NewList(KOVOxaListTypeUser);
  const int numbers[] = {3, 1, 2, 1};
  const char* names[] = {"b", nullptr, "B", "a"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(S_OK, D(i)->SetDataUserNumber(numbers[i]));
    ASSERT_EQ(S_OK, D(i)->SetDataUserName(names[i]));
    list->Add(D(i));
  }
  ASSERT_EQ(S_OK, list->Sort(KOVOxaCompareTypeUserName, 1));
  EXPECT_EQ(V({20, 30, 40, 10}), Walk(list)); // "" < "B" < "a" < "b"
  ASSERT_EQ(S_OK, list->Sort(KOVOxaCompareTypeUserNumber, KOVOxaCompareTypeTag, 1));
  EXPECT_EQ(V({20, 40, 30, 10}), Walk(list));
  ASSERT_EQ(S_OK, list->Sort(KOVOxaCompareTypeTag, 0)); // without apply: unchanged
  EXPECT_EQ(V({20, 40, 30, 10}), Walk(list));
}

TEST_F(ListFixture, CompareIsThreeWayOnTheFullKey) {
  ListH list = NewList(KOVOxaListTypeUser);
  unsigned tag = 7;
  EXPECT_EQ(-1, list->Compare(KOVOxaCompareTypeTag, &tag)); // no cursor
  list->Add(New(9));
  EXPECT_EQ(-1, list->Compare(KOVOxaCompareTypeTag, &tag));
  tag = 9;
  EXPECT_EQ(0, list->Compare(KOVOxaCompareTypeTag, &tag));
  tag = 0xFFFFFFF0u; // far apart: no wrapped difference
  EXPECT_EQ(1, list->Compare(KOVOxaCompareTypeTag, &tag));
  EXPECT_EQ(0, list->Compare(KOVOxaCompareTypeUserName, ""));
  EXPECT_EQ(1, list->Compare(KOVOxaCompareTypeUserName, "x"));
  EXPECT_DEATH(list->Compare(KOVOxaCompareTypeTag, nullptr), "AssertionFailed:iCompareValue");
  EXPECT_DEATH(list->Compare(KOVOxaCompareTypeLast, &tag), "AssertionFailed:0");
}

TEST_F(ListFixture, DeadAndSuppressedEntries) {
  ListH list = NewList(KOVOxaListTypeUser);
  for (int i = 0; i < 4; ++i)
    list->Add(D(i));
  D(0)->SetDataStatus(KOVOxaStatusDead);
  D(2)->SetDataStatus((KOVOxaStatus)(KOVOxaStatusDead | KOVOxaStatusDeleted));
  RootH data;
  std::vector<unsigned> alive;
  for (list->FirstNotDead(data); !data.IsNull(); list->NextNotDead(data))
    alive.push_back(TagOf(data));
  EXPECT_EQ(V({20, 40}), alive);

  D(1)->MarkSuppressed();
  ASSERT_EQ(S_OK, list->RemoveDeletedEntries());
  EXPECT_EQ(V({10, 30, 40}), Walk(list));
  EXPECT_EQ(V({40, 30, 10}), WalkBack(list));
  for (int i : {0, 2})
    D(i)->MarkSuppressed();
  ASSERT_EQ(S_OK, list->RemoveDeletedEntries());
  EXPECT_FALSE(list->IsFlagMultiple());
  EXPECT_EQ(40u, CurrentTag(list));
  D(3)->MarkSuppressed();
  ASSERT_EQ(S_OK, list->RemoveDeletedEntries());
  EXPECT_TRUE(list->IsAnEmptyModelList());

  ListH single = NewList(KOVOxaListTypeUser);
  single->Add(D(0));
  single->First(data);
  single->Next(data);
  single->FirstNotDead(data);
  EXPECT_TRUE(data.IsNull());
  EXPECT_FALSE(single->IsFlagCurrent());
}

TEST_F(ListFixture, ExternalCounterUnderTheCursor) {
  ListH list = NewList(KOVOxaListTypeUser);
  list->Add(D(0));
  unsigned n = 0;
  ASSERT_EQ(S_OK, list->AddRefExternalCounter(n));
  EXPECT_EQ(1u, n);
  EXPECT_EQ(1u, list->GetExternalCounter());
  ASSERT_EQ(S_OK, list->ReleaseExternalCounter(n));
  EXPECT_EQ(E_FAIL, list->ReleaseExternalCounter(n));
  EXPECT_EQ(0xFFFFFFFFu, n);
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeKO, "", 0}), KOVTakePublishedError());
}

TEST_F(ListFixture, LengthIsOneSharedVariable) {
  ListH a = NewList(KOVOxaListTypeUser), b = NewList(KOVOxaListTypeUser);
  a->Add(D(0));
  a->Add(D(1));
  const unsigned& first = a->GetListLength();
  EXPECT_EQ(2u, first);
  b->GetListLength();
  EXPECT_EQ(0u, first);
}

TEST_F(ListFixture, IteratorFreezesTheList) {
  ListH list = NewList(KOVOxaListTypeChild);
  for (int i = 0; i < 3; ++i)
    list->Add(D(i));
  {
    KOVOxaModelListPyxIterator it;
    ASSERT_EQ(S_OK, it.SetList(list));
    EXPECT_FALSE(list->IsEditable());
    std::vector<unsigned> tags;
    for (KOVOxaModelDataRoot* d = it.First(); d; d = it.Next())
      tags.push_back(d->GetDataTag());
    EXPECT_EQ(V({10, 20, 30}), tags);
    EXPECT_EQ(nullptr, it.Next());
    EXPECT_EQ(30u, CurrentTag(list)); // binding left the cursor on the last element
    EXPECT_DEATH(list->Add(D(3)), "AssertionFailed:!IsMustBeEmpty\\(\\) && IsEditable\\(\\)");
    EXPECT_DEATH(list->RemoveAll(), "AssertionFailed:IsEditable\\(\\)");
    unsigned tag = 10;
    unsigned char found;
    EXPECT_DEATH(list->Find(KOVOxaCompareTypeTag, 0, &tag, found), "AssertionFailed:IsEditable");
    EXPECT_EQ(E_FAIL, list->RemoveDeletedEntries());
    EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "!IsEditable()"}),
              KOVTakePublishedError());
    // Two iterators: unbinding either makes the list editable again.
    KOVOxaModelListPyxIterator second;
    ASSERT_EQ(S_OK, second.SetList(list));
    ASSERT_EQ(S_OK, it.SetList(ListH()));
    EXPECT_TRUE(list->IsEditable());
    ASSERT_EQ(S_OK, it.SetList(list));
  }
  EXPECT_TRUE(list->IsEditable());
  EXPECT_EQ(S_OK, list->Add(D(3)));
  ListH empty = NewList(KOVOxaListTypeUser);
  KOVOxaModelListPyxIterator it;
  ASSERT_EQ(S_OK, it.SetList(empty));
  EXPECT_TRUE(empty->IsEditable());
  EXPECT_EQ(nullptr, it.First());
}
