#include "DataRootTestSupport.h"

#include <vector>

namespace {
// A small tree with a shared child:
//   R -> S1, S2;  S1 -> A, E;  S2 -> E;  A -> A1;  E -> E1
class StatusFixture : public DataRootFixture {
protected:
  void SetUp() override {
    DataRootFixture::SetUp();
    R = Set(1);
    S1 = Set(2);
    S2 = Set(3);
    A = Entity(4);
    E = Entity(5);
    A1 = Entity(6);
    E1 = Entity(7);
    R->AddChild(S1);
    R->AddChild(S2);
    S1->AddChild(A);
    S1->AddChild(E);
    S2->AddChild(E);
    A->AddChild(A1);
    E->AddChild(E1);
  }
  void TearDown() override {
    for (DataH* h : {&R, &S1, &S2, &A, &E, &A1, &E1})
      h->Nullify();
    DataRootFixture::TearDown();
  }
  // No propagation may leave its visit mark behind.
  void ExpectNoCheck() {
    for (DataH* h : {&R, &S1, &S2, &A, &E, &A1, &E1})
      EXPECT_FALSE((*h)->IsChecked()) << (*h)->GetDataTag();
  }
  DataH R, S1, S2, A, E, A1, E1;
};
} // namespace

TEST_F(StatusFixture, FlagWithoutPropagationChangesTheItemAlone) {
  ASSERT_EQ(S_OK, S1->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  EXPECT_TRUE(S1->IsDead());
  EXPECT_FALSE(A->IsDead());
  ASSERT_EQ(S_OK, S1->RemoveFlagToDataStatus(KOVOxaStatusDead, 0));
  EXPECT_FALSE(S1->IsDead());
}

TEST_F(StatusFixture, DeletionSpreadsThroughSoleParentsOnly) {
  ASSERT_EQ(S_OK, S1->Delete(1));
  EXPECT_TRUE(S1->IsDeleted());
  EXPECT_TRUE(A->IsOnlyDead());
  EXPECT_FALSE(A->IsDeleted());
  EXPECT_TRUE(A1->IsOnlyDead());
  EXPECT_FALSE(E->IsDead()); // S2 is alive
  EXPECT_FALSE(E1->IsDead());
  ASSERT_EQ(S_OK, S2->Delete(1));
  EXPECT_TRUE(E->IsOnlyDead()); // dead at its last parent
  EXPECT_TRUE(E1->IsOnlyDead());
  EXPECT_FALSE(R->IsDead());
  ExpectNoCheck();

  // Undeleting one parent revives the only-dead children whatever their other parents.
  ASSERT_EQ(S_OK, S1->Delete(0));
  EXPECT_FALSE(S1->IsDead());
  EXPECT_FALSE(S1->IsDeleted());
  EXPECT_FALSE(A->IsDead());
  EXPECT_FALSE(A1->IsDead());
  EXPECT_FALSE(E->IsDead());
  EXPECT_FALSE(E1->IsDead());
  EXPECT_TRUE(S2->IsDeleted());
  ExpectNoCheck();
}

TEST_F(StatusFixture, ItemDeletedItselfStaysDeleted) {
  ASSERT_EQ(S_OK, A->Delete(1));
  ASSERT_EQ(S_OK, S1->Delete(1));
  ASSERT_EQ(S_OK, S1->Delete(0));
  EXPECT_TRUE(A->IsDeleted());
  EXPECT_TRUE(A1->IsOnlyDead());
}

TEST_F(StatusFixture, IsolatedItemDeletesAlone) {
  S1->AddFlagToDataStatus(KOVOxaStatusIsolated, 0);
  ASSERT_EQ(S_OK, S1->Delete(1));
  EXPECT_TRUE(S1->IsDeleted());
  EXPECT_FALSE(A->IsDead());
  ASSERT_EQ(S_OK, S1->Delete(0));
  EXPECT_FALSE(S1->IsDead());
}

TEST_F(StatusFixture, DeactivationAndReactivation) {
  ASSERT_EQ(S_OK, S1->Activate(0));
  EXPECT_FALSE(S1->IsActive());
  EXPECT_FALSE(A->IsActive());
  EXPECT_FALSE(A1->IsActive());
  EXPECT_TRUE(E->IsActive()); // S2 is active
  S2->AddFlagToDataStatus(KOVOxaStatusDead, 0);
  ASSERT_EQ(S_OK, S1->Activate(1));
  ASSERT_EQ(S_OK, S1->Activate(0));
  EXPECT_FALSE(E->IsActive()); // its other parent is dead
  EXPECT_FALSE(E1->IsActive());
  // Reactivation reaches every descendant, whatever its other parents.
  S2->AddFlagToDataStatus(KOVOxaStatusDesactivated, 0);
  ASSERT_EQ(S_OK, S1->Activate(1));
  for (DataH* h : {&S1, &A, &A1, &E, &E1})
    EXPECT_TRUE((*h)->IsActive()) << (*h)->GetDataTag();
  ExpectNoCheck();
}

TEST_F(StatusFixture, CycleIsWalkedOnce) {
  ASSERT_EQ(S_OK, A1->AddChild(A)); // A -> A1 -> A
  ASSERT_EQ(S_OK, A->AddFlagToDataStatus(KOVOxaStatusDesactivated, 1));
  EXPECT_FALSE(A->IsActive());
  EXPECT_FALSE(A1->IsActive());
  ASSERT_EQ(S_OK, A->RemoveFlagToDataStatus(KOVOxaStatusDesactivated, 1));
  EXPECT_TRUE(A1->IsActive());
  ExpectNoCheck();
  A1->RemoveChild(A);
}

TEST_F(StatusFixture, GenericFlagsSpreadUnconditionally) {
  // Already set on the item: the item is unchanged and the children still get it.
  S1->AddFlagToDataStatus(KOVOxaStatusCondensedMesh, 0);
  ASSERT_EQ(S_OK, S1->AddFlagToDataStatus(KOVOxaStatusCondensedMesh, 1));
  for (DataH* h : {&A, &A1, &E, &E1})
    EXPECT_TRUE((*h)->GetDataStatus() & KOVOxaStatusCondensedMesh);
  EXPECT_FALSE(S2->GetDataStatus() & KOVOxaStatusCondensedMesh);
  ASSERT_EQ(S_OK, S2->RemoveFlagToDataStatus(KOVOxaStatusCondensedMesh, 1));
  EXPECT_FALSE(E->GetDataStatus() & KOVOxaStatusCondensedMesh);
  EXPECT_TRUE(A->GetDataStatus() & KOVOxaStatusCondensedMesh);
  // Removing clears, never toggles: the bits of a word that were clear stay clear.
  A->RemoveFlagToDataStatus((KOVOxaStatus)(KOVOxaStatusCondensedMesh | KOVOxaStatusDisplayed), 0);
  EXPECT_EQ(KOVOxaStatusNone, A->GetDataStatus());
}

TEST_F(StatusFixture, RemovingDeletedRevivesWhatAddingDeletedKilled) {
  // Adding Deleted with propagation spreads Dead; its removal takes that Dead back.
  ASSERT_EQ(S_OK, S1->AddFlagToDataStatus(KOVOxaStatusDeleted, 1));
  EXPECT_TRUE(A->IsOnlyDead());
  ASSERT_EQ(S_OK, S1->RemoveFlagToDataStatus(KOVOxaStatusDeleted, 1));
  EXPECT_FALSE(A->IsDead());
  EXPECT_FALSE(A1->IsDead());
}

TEST_F(StatusFixture, FailingPropagationLeavesNoMark) {
  // A child whose data type no longer has a children list makes its propagation fail.
  A->SetDataType(KOVOxaDataTypeCharac);
  EXPECT_EQ(E_FAIL, S1->AddFlagToDataStatus(KOVOxaStatusDesactivated, 1));
  EXPECT_EQ(KOVOxaErrorTypeKO, LastError());
  KOVTestResetErrors();
  EXPECT_FALSE(S1->IsActive()); // the item's own flag stays
  ExpectNoCheck();
  EXPECT_EQ(E_FAIL, S1->RemoveFlagToDataStatus(KOVOxaStatusDesactivated, 1));
  KOVTestResetErrors();
  EXPECT_FALSE(S1->IsActive()); // not cleared after a failed propagation
  ExpectNoCheck();
  A->SetDataType(KOVOxaDataTypeEntity);
}

TEST_F(DataRootFixture, DeepChainPropagatesWithoutExhaustingTheStack) {
  // A chain as deep as a model stream may hold.
  constexpr unsigned kDepth = 100000;
  DataH top = Set(1), previous = top;
  for (unsigned t = 2; t <= kDepth; ++t) {
    DataH next = Entity(t);
    ASSERT_EQ(S_OK, previous->AddChild(next));
    previous = next;
  }
  ASSERT_EQ(S_OK, top->Delete(1));
  EXPECT_TRUE(previous->IsOnlyDead());
  EXPECT_FALSE(previous->IsChecked());
  ASSERT_EQ(S_OK, top->Delete(0));
  EXPECT_FALSE(previous->IsDead());
}

// A characteristic takes the flags its parents pass on, but never passes them further: it has
// no children list a propagation could walk, so walking it would fail the whole propagation.
TEST_F(StatusFixture, CharacteristicsTakeFlagsAndStopThePropagation) {
  DataH C = Charac(20), D = Charac(21);
  ASSERT_EQ(S_OK, E1->AddChild(C));
  ASSERT_EQ(S_OK, A1->AddChild(D));
  ASSERT_EQ(S_OK, S2->AddChild(D));
  ASSERT_EQ(S_OK, R->Delete(1));
  EXPECT_TRUE(C->IsOnlyDead());
  EXPECT_TRUE(D->IsOnlyDead());
  EXPECT_FALSE(C->IsChecked());
  ASSERT_EQ(S_OK, R->Delete(0));
  EXPECT_FALSE(C->IsDead());
  EXPECT_FALSE(D->IsDead());
  ASSERT_EQ(S_OK, S1->Activate(0));
  EXPECT_TRUE(D->IsActive()); // A1 is deactivated, S2 is not
  ASSERT_EQ(S_OK, S2->Activate(0));
  EXPECT_FALSE(D->IsActive()); // now all its parents are
  ASSERT_EQ(S_OK, S1->Activate(1));
  EXPECT_TRUE(D->IsActive()); // whatever its other parents
  ASSERT_EQ(S_OK, R->AddFlagToDataStatus(KOVOxaStatusCondensedMesh, 1));
  EXPECT_TRUE(C->GetDataStatus() & KOVOxaStatusCondensedMesh);
  ASSERT_EQ(S_OK, R->RemoveFlagToDataStatus(KOVOxaStatusCondensedMesh, 1));
  EXPECT_FALSE(C->GetDataStatus() & KOVOxaStatusCondensedMesh);
  // Deleting the characteristic itself marks it alone, without a visit mark.
  ASSERT_EQ(S_OK, C->Delete(1));
  EXPECT_TRUE(C->IsDeleted());
  EXPECT_FALSE(C->IsChecked());
  EXPECT_FALSE(E1->IsDead());
  ASSERT_EQ(S_OK, C->Delete(0));
  EXPECT_FALSE(C->IsDead());
  ExpectNoCheck();
}
