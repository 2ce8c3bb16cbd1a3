// The cycle check over children and apply-to relations: answers, the path it hands back, the
// marks it leaves, and graphs too deep or too shared for a walk of one call per data root.
#include "DataRootTestSupport.h"

#include <vector>

namespace {

class CyclicityFixture : public DataRootFixture {
protected:
  const KOVOxaModelFactory& Factory() { return _Model->GetModelDataFactory(); }
  DataH NewSet(const DataH& iParent = DataH()) {
    DataH set;
    EXPECT_EQ(S_OK, Factory().CreateSet(1, KOVOxaValueSet, iParent, set, 0, iParent.IsNull()));
    return set;
  }
  DataH NewEntity(const DataH& iParent = DataH()) {
    DataH entity;
    EXPECT_EQ(S_OK,
              Factory().CreateEntity(2, KOVOxaValueNode, iParent, entity, 0, iParent.IsNull()));
    return entity;
  }
  static void AddChildOrFail(DataH iParent, const DataH& iChild) {
    ASSERT_EQ(S_OK, iParent->AddChild(iChild));
  }
  // The tags of the path list, front to back.
  static std::vector<unsigned> Tags(ListH& iList) {
    std::vector<unsigned> tags;
    RootH data;
    const unsigned n = iList->GetListLength();
    for (unsigned i = 0; i < n; ++i) {
      i ? iList->Next(data) : iList->First(data);
      tags.push_back(static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag());
    }
    return tags;
  }
  // No data root of the model carries a mark of the check.
  void ExpectNoMarks() {
    DataH data;
    for (unsigned i = 0; i < _Model->GetNbDataInCollection(); ++i) {
      ASSERT_EQ(S_OK, _Model->GetDataInCollection((int)i, data));
      // Neither the on-path flag nor any mark outside the model's flags stays.
      EXPECT_EQ(0u,
                (unsigned)data->GetDataStatus() & ~(unsigned)(KOVOxaStatusAll & ~KOVOxaStatusCheck))
          << data->GetDataTag();
    }
  }
  void ExpectCycle(const DataH& iStart, const std::vector<unsigned>& iPath) {
    ListH path;
    EXPECT_EQ(E_FAIL, _Model->CheckCyclicity(iStart, path));
    KOVExpectError(KOVOxaErrorTypeCYCLICITY_ERROR, "");
    ASSERT_FALSE(path.IsNull());
    EXPECT_EQ(KOVOxaListTypeUser, path->GetListType());
    EXPECT_EQ(iPath, Tags(path));
    ExpectNoMarks();
    EXPECT_EQ(S_OK, _Model->RemoveListUser(path));
  }
  void ExpectAcyclic(const DataH& iStart) {
    ListH path;
    EXPECT_EQ(S_OK, _Model->CheckCyclicity(iStart, path));
    EXPECT_TRUE(path.IsNull());
    ExpectNoMarks();
  }
};

TEST_F(CyclicityFixture, RefusesBadArguments) {
  // An empty model has nothing to start from.
  ListH path;
  EXPECT_EQ(E_FAIL, _Model->CheckCyclicity(DataH(), path));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iDataToCheck.IsNull()");
  DataH set = NewSet(), child = NewSet(set);
  AddChildOrFail(child, set);
  ASSERT_EQ(S_OK, Factory().CreateUserList(path));
  EXPECT_EQ(E_FAIL, _Model->CheckCyclicity(set, path));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!iListUser.IsNull()");
  EXPECT_EQ(0u, path->GetListLength());
  ExpectNoMarks();
}

TEST_F(CyclicityFixture, AcyclicShapes) {
  DataH lone = NewSet();
  ExpectAcyclic(lone);
  ExpectAcyclic(NewEntity());
  ExpectAcyclic(Charac(90));
  // Two sets sharing one child: walked from both, no cycle, no mark left.
  DataH top = NewSet(), a = NewSet(top), b = NewSet(top), shared = NewSet(a);
  AddChildOrFail(b, shared);
  NewEntity(shared);
  ExpectAcyclic(top);
}

TEST_F(CyclicityFixture, PathOfEachCycle) {
  // S1 -> S2 -> S1: S2 closes the cycle through S1, then S1's own level.
  DataH s1 = NewSet(), s2 = NewSet(s1);
  AddChildOrFail(s2, s1);
  ExpectCycle(s1, {s2->GetDataTag(), s1->GetDataTag(), s1->GetDataTag()});
  // Entity E applies to set S, which has E as a child: found by S's children step.
  DataH s = NewSet(), e = NewEntity(s);
  ElemH element;
  ASSERT_EQ(S_OK, static_cast<KOVOxaModelDataRootEntity*>(e.GetAccess())
                      ->AddApplyTo(s, -1, KOVOxaPositionSet, element));
  ExpectCycle(e, {s->GetDataTag(), e->GetDataTag(), e->GetDataTag()});
  // Started below the cycle, the path runs out to the start item.
  DataH start = NewSet(), x = NewSet(start), y = NewSet(x);
  AddChildOrFail(y, x);
  ExpectCycle(start, {y->GetDataTag(), x->GetDataTag(), x->GetDataTag(), start->GetDataTag()});
}

TEST_F(CyclicityFixture, FirstCycleInListOrderIsReported) {
  // Two cycles under one start: the first child's is found, the second is never reached.
  DataH top = NewSet(), a = NewSet(top), b = NewSet(top);
  AddChildOrFail(a, top);
  AddChildOrFail(b, b);
  ExpectCycle(top, {a->GetDataTag(), top->GetDataTag(), top->GetDataTag()});
}

TEST_F(CyclicityFixture, DeepChainsDoNotOverflow) {
  const int depth = 100000;
  DataH top = NewSet(), last = top;
  for (int i = 0; i < depth; ++i)
    last = NewSet(last);
  ExpectAcyclic(top);
  // Closing the chain onto its start gives a path through every level.
  AddChildOrFail(last, top);
  ListH path;
  EXPECT_EQ(E_FAIL, _Model->CheckCyclicity(top, path));
  KOVExpectError(KOVOxaErrorTypeCYCLICITY_ERROR, "");
  ASSERT_FALSE(path.IsNull());
  EXPECT_EQ((unsigned)depth + 2, path->GetListLength());
  std::vector<unsigned> tags = Tags(path);
  EXPECT_EQ(last->GetDataTag(), tags.front());
  EXPECT_EQ(top->GetDataTag(), tags[1]);
  EXPECT_EQ(top->GetDataTag(), tags.back());
  ExpectNoMarks();
}

TEST_F(CyclicityFixture, SharedSubGraphsAreWalkedOnce) {
  // A ladder of 64 rungs where each rung's two sets both hold the next rung's two sets: 2^64
  // ways down, which a walk that forgot finished data roots would never end.
  DataH top = NewSet();
  DataH left = NewSet(top), right = NewSet(top);
  for (int rung = 0; rung < 64; ++rung) {
    DataH nextLeft = NewSet(left), nextRight = NewSet(left);
    AddChildOrFail(right, nextLeft);
    AddChildOrFail(right, nextRight);
    left = nextLeft;
    right = nextRight;
  }
  ExpectAcyclic(top);
  // A cycle at the bottom is still found, through the first way down.
  AddChildOrFail(right, left);
  AddChildOrFail(left, right);
  ListH path;
  EXPECT_EQ(E_FAIL, _Model->CheckCyclicity(top, path));
  KOVExpectError(KOVOxaErrorTypeCYCLICITY_ERROR, "");
  ASSERT_FALSE(path.IsNull());
  std::vector<unsigned> tags = Tags(path);
  EXPECT_EQ(right->GetDataTag(), tags.front());
  EXPECT_EQ(left->GetDataTag(), tags[1]);
  EXPECT_EQ(top->GetDataTag(), tags.back());
  ExpectNoMarks();
}

} // namespace
