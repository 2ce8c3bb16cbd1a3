#include "ListTestFixture.h"

using V = std::vector<unsigned>;

namespace {
V Ring(KOVOxaModelListChained& ioBody) {
  V tags;
  RootH data;
  for (ioBody.First(data); !data.IsNull(); ioBody.Next(data))
    tags.push_back(static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag());
  return tags;
}
} // namespace

TEST_F(ListFixture, ChainedBodyRing) {
  {
    ElemH a(new KOVOxaModelListElement(RootH(D(0))));
    ChainedH body(new KOVOxaModelListChained(KOVOxaListTypeUser, a));
    EXPECT_EQ(1u, body->GetListLength());
    EXPECT_EQ(a.GetAccess(), body->GetFirst());
    EXPECT_EQ(a.GetAccess(), body->CurrentListElement());
    EXPECT_EQ(a.GetAccess(), a->GetNext(0));
    ASSERT_EQ(S_OK, body->Add(RootH(D(1))));
    KOVOxaModelListElement* b = body->CurrentListElement();
    EXPECT_EQ(2u, body->GetListLength());
    EXPECT_EQ(b, a->GetNext(0));
    EXPECT_EQ(a.GetAccess(), b->GetNext(0));
    EXPECT_EQ(KOVOxaCompareTypeLast, body->GetSortedCompareType());

    // Without a cursor, before goes to the head and after to the end.
    RootH data;
    body->Last(data);
    body->Next(data);
    ASSERT_EQ(S_OK, body->Insert(RootH(D(2)), 0));
    body->Next(data);
    body->Next(data);
    body->Next(data);
    ASSERT_EQ(S_OK, body->Insert(RootH(D(3)), 1));
    EXPECT_EQ(V({30, 10, 20, 40}), Ring(*body));

    // RemoveCurrent: on the first, the cursor goes to the new first; elsewhere to the previous.
    body->First(data);
    EXPECT_EQ(3u, body->RemoveCurrent());
    EXPECT_EQ(body->GetFirst(), body->CurrentListElement());
    body->Last(data);
    EXPECT_EQ(2u, body->RemoveCurrent());
    body->Current(data);
    EXPECT_EQ(20u, static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag());
    KOVOxaModelListElement* removed = a.GetAccess();
    EXPECT_DEATH(body->Remove(D(1), -1, removed), "AssertionFailed:oListElement == NULL");
    EXPECT_EQ(0u, body->RemoveAll());
    EXPECT_EQ(KOVOxaCompareTypeLast, body->GetSortedCompareType());
    EXPECT_EQ(nullptr, body->GetFirst());
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

TEST_F(ListFixture, ChainedBodyForStatisticsRefusesElements) {
  ElemH a(new KOVOxaModelListElement(RootH(D(0))));
  EXPECT_DEATH(
      ChainedH(new KOVOxaModelListChained(KOVOxaListTypeUser, RootH(a.GetAccess()))),
      "AssertionFailed:!aModelRoot->IsA\\(KOVOxaModelClassType\\(KOVOxaModelListElement\\)\\)");
  {
    ChainedH body(new KOVOxaModelListChained(KOVOxaListTypeUser, RootH(D(1))));
    EXPECT_EQ(V({20}), Ring(*body));
  }
  a->CleanMembers(0);
}

// The ring is rebuilt without the suppressed elements: their neighbours are linked to each other
// both ways.
TEST_F(ListFixture, ChainedBodyDropsSuppressedElements) {
  ListH list = NewList(KOVOxaListTypeUser);
  for (int i = 0; i < 5; ++i)
    list->Add(D(i));
  list->Sort(KOVOxaCompareTypeTag, 1);
  D(0)->MarkSuppressed();
  D(2)->MarkSuppressed();
  D(4)->MarkSuppressed();
  ASSERT_EQ(S_OK, list->RemoveDeletedEntries());
  EXPECT_TRUE(list->IsFlagMultiple());
  EXPECT_EQ(nullptr, list->CurrentListElement());
  EXPECT_TRUE(list->IsSorted(KOVOxaCompareTypeTag));
  EXPECT_EQ(V({20, 40}), Walk(list));
  EXPECT_EQ(V({40, 20}), WalkBack(list));
}

// The Parent and ApplyBy form of Add sets the element's data before it finds the ring empty;
// the refusal leaves the data set and the element unlinked.
TEST_F(ListFixture, EmptyRingRefusesAnElementAfterSettingItsData) {
  {
    ElemH first(new KOVOxaModelListElement(RootH(D(2))));
    ElemH element(new KOVOxaModelListElement(RootH(D(0))));
    ChainedH body(new KOVOxaModelListChained(KOVOxaListTypeParent, first));
    EXPECT_EQ(0u, body->RemoveAll());
    EXPECT_EQ(E_FAIL, body->Add(D(1), element.GetAccess()));
    EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "_listFirst.IsNull()"}),
              KOVTakePublishedError());
    EXPECT_EQ(D(1), element->GetElementData(KOVOxaListTypeParent));
    EXPECT_FALSE(element->HasElementLink());
    EXPECT_EQ(0u, body->GetListLength());
    first->CleanMembers(0);
    element->CleanMembers(0);
    element->CleanMembers(1);
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}
