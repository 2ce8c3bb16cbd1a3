/*
 * Walks model lists in two ways, through an iterator that returns each data root and through a
 * scanner that writes it into the caller's pointer, and expects the same order from both. Two
 * helpers run a walk to its null end and collect the tags, so the tests compare plain vectors.
 * Either object can be pointed at another list and then started again with First.
 */
#include "ListTestFixture.h"

#include "KOVOxaModelListPyxIterator.h"
#include "KOVOxaModelListScanner.h"

using V = std::vector<unsigned>;

namespace {
V Scan(KOVOxaModelListScanner& ioScanner) {
  V tags;
  KOVOxaModelDataRoot* data = nullptr;
  for (ioScanner.First(data); data; ioScanner.Next(data))
    tags.push_back(data->GetDataTag());
  return tags;
}
V Iterate(KOVOxaModelListPyxIterator& ioIterator) {
  V tags;
  for (KOVOxaModelDataRoot* d = ioIterator.First(); d; d = ioIterator.Next())
    tags.push_back(d->GetDataTag());
  return tags;
}
} // namespace

TEST_F(ListFixture, IteratorsWalkTheirSideOfTheRelation) {
  ListH children = NewList(KOVOxaListTypeChild);
  std::vector<ListH> parents;
  for (int c = 0; c < 3; ++c) {
    parents.push_back(NewList(KOVOxaListTypeParent));
    Bind(children, D(0), parents.back(), D(1 + c));
  }
  ListH manyParents = NewList(KOVOxaListTypeParent);
  // Three children lists share one parents list here, so walking manyParents gives D(3) to D(5),
  // tags 40, 50 and 60, in the order they were bound.
  for (int p = 0; p < 3; ++p) {
    ListH ch = NewList(KOVOxaListTypeChild);
    Bind(ch, D(3 + p), manyParents, D(1));
  }
  KOVOxaModelListPyxIterator it;
  ASSERT_EQ(S_OK, it.SetList(children));
  EXPECT_EQ(V({20, 30, 40}), Iterate(it));
  ASSERT_EQ(S_OK, it.SetList(parents[0]));
  EXPECT_EQ(V({10}), Iterate(it));
  ASSERT_EQ(S_OK, it.SetList(manyParents));
  EXPECT_EQ(V({40, 50, 60}), Iterate(it));

  KOVOxaModelListScanner scanner;
  ASSERT_EQ(S_OK, scanner.Init(children));
  EXPECT_EQ(V({20, 30, 40}), Scan(scanner));
  // Starting from a non-null pointer shows that Next past the end overwrites it with null while
  // still returning S_OK.
  KOVOxaModelDataRoot* data = D(0);
  EXPECT_EQ(S_OK, scanner.Next(data));
  EXPECT_EQ(nullptr, data);
  ASSERT_EQ(S_OK, scanner.Init(parents[1]));
  EXPECT_EQ(V({10}), Scan(scanner));
  // The iterator still holds the parents list; the scanner does not lock.
  ASSERT_EQ(S_OK, scanner.Init(manyParents));
  EXPECT_EQ(V({40, 50, 60}), Scan(scanner));
  ASSERT_EQ(S_OK, scanner.Init(NewList(KOVOxaListTypeChild)));
  EXPECT_EQ(V(), Scan(scanner));
}

TEST_F(ListFixture, ScannerRefusesOtherListTypes) {
  ListH user = NewList(KOVOxaListTypeUser);
  user->Add(D(0));
  KOVOxaModelListScanner scanner;
  EXPECT_EQ(E_FAIL, scanner.Init(user));
  EXPECT_EQ(E_FAIL, scanner.Init(ListH()));
  // A wrong list type and a null handle are both refused by return code alone, with no error left
  // published.
  EXPECT_EQ(KOVPublishedError{}, KOVTakePublishedError());
  KOVOxaModelDataRoot* data = nullptr;
  // The last Init failed, so First has to stop at its assertion instead of walking.
  EXPECT_DEATH(scanner.First(data), "AssertionFailed:_IsInitialized");
}

// On an ApplyTo list the iterator gives the applied items, not their element targets.
TEST_F(ListFixture, IteratorOnApplyListGivesTheAppliedItems) {
  ListH applyTo = NewList(KOVOxaListTypeApplyTo);
  applyTo->Add(RootH(new KOVOxaModelListElementTarget(DataH(D(1)), KOVOxaPositionNode)));
  applyTo->Add(RootH(new KOVOxaModelListElementTargetPositioned(DataH(D(2)), KOVOxaPositionEdge, 4u,
                                                                KOVOxaApplyQualifierMain)));
  KOVOxaModelListPyxIterator it;
  ASSERT_EQ(S_OK, it.SetList(applyTo));
  EXPECT_EQ(D(1), it.First());
  EXPECT_EQ(D(2), it.Next());
  EXPECT_EQ(nullptr, it.Next());
}
