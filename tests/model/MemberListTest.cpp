// Member lists of a physical type: built on first request, read-only, walking the collection and
// kept in step with creation and removal.
#include "CharacTestSupport.h"

#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelListMember.h"

namespace {

class MemberListTest : public CharacFixture {
protected:
  void TearDown() override {
    _Items.clear();
    CharacFixture::TearDown();
  }
  // One characteristic per physical type given, in collection order.
  void Build(std::initializer_list<int> iTypes) {
    for (int type : iTypes) {
      DataH h;
      ASSERT_EQ(S_OK, Factory().CreateCharac(type, KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1,
                                             KOVOxaValuesDistributionModeLast, DataH(), h, 0, 0));
      _Items.push_back(h);
    }
  }
  MembersH Members(int iType) {
    MembersH members;
    EXPECT_EQ(S_OK, _Model->GetPhysicalTypeInstance(iType, members));
    return members;
  }
  std::vector<DataH> _Items;
};

TEST_F(MemberListTest, WalksTheMembersOfItsTypeOnly) {
  Build({3, 5, 3, 3});
  MembersH members = Members(3);
  ASSERT_FALSE(members.IsNull());
  EXPECT_EQ(KOVOxaModelClassTypeListMember, members->GetClassType());
  EXPECT_EQ(4, members->GetListType());
  EXPECT_EQ(3u, members->GetLength());
  EXPECT_EQ(0u, members->GetCurrentIndex());
  // The same list on a second request.
  EXPECT_EQ(members, Members(3));

  DataH item;
  members->First(item, 0);
  EXPECT_EQ(_Items[0], item);
  members->Next(item, 0);
  EXPECT_EQ(_Items[2], item);
  EXPECT_EQ(1u, members->GetCurrentIndex());
  members->Next(item, 0);
  EXPECT_EQ(_Items[3], item);
  RootH current;
  members->Current(current);
  EXPECT_EQ(static_cast<KOVOxaModelRoot*>(_Items[3].GetAccess()), current.GetAccess());
  members->Next(item, 0);
  EXPECT_TRUE(item.IsNull());
  EXPECT_EQ(3u, members->GetCurrentIndex());
  members->Previous(item, 0);
  EXPECT_TRUE(item.IsNull());
  EXPECT_EQ(KOVOxaModelListMemberBeforeFirst, members->GetCurrentIndex());
  // Stepping forward from before the first member starts again.
  members->Next(item, 0);
  EXPECT_EQ(_Items[0], item);

  members->Last(item, 0);
  EXPECT_EQ(_Items[3], item);
  EXPECT_EQ(2u, members->GetCurrentIndex());
  members->Previous(item, 0);
  EXPECT_EQ(_Items[2], item);
  members->Previous(item, 0);
  EXPECT_EQ(_Items[0], item);
  members->Previous(item, 0);
  EXPECT_TRUE(item.IsNull());

  RootH root;
  Members(5)->First(root);
  EXPECT_EQ(static_cast<KOVOxaModelRoot*>(_Items[1].GetAccess()), root.GetAccess());
  // A type without members yields nothing; one out of range is refused.
  Members(7)->First(item, 1);
  EXPECT_TRUE(item.IsNull());
  MembersH none;
  EXPECT_EQ(E_FAIL, _Model->GetPhysicalTypeInstance(41, none));
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeINVALID_CONDITION);
  EXPECT_EQ(E_FAIL, _Model->GetPhysicalTypeInstance(0, none));
  KOVTakePublishedError();
}

TEST_F(MemberListTest, FirstRaisesTheLowerBound) {
  Build({5, 5, 3, 5, 3});
  DataH first3;
  ASSERT_EQ(S_OK, _Model->GetPhysicalTypeInstanceFirst(3, first3));
  EXPECT_EQ(_Items[2], first3);
  EXPECT_EQ(2u, _Model->GetPhysicalTypeInstanceLowerBound(3));
  // Removing an item moves the last one into its place: the bound goes down again.
  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(_Items[0].GetAccess()));
  EXPECT_EQ(0u, _Model->GetPhysicalTypeInstanceLowerBound(3));
  DataH item;
  MembersH members = Members(3);
  members->First(item, 0);
  EXPECT_EQ(_Items[4], item);
}

TEST_F(MemberListTest, TracksCreationAndRemoval) {
  Build({3, 4});
  MembersH members = Members(3);
  DataH item;
  members->First(item, 0);
  members->Next(item, 0);
  EXPECT_TRUE(item.IsNull());
  Build({3, 3});
  EXPECT_EQ(3u, members->GetLength());
  // A change restarts the walk from its first position.
  EXPECT_EQ(0u, members->GetCurrentIndex());
  members->Last(item, 0);
  EXPECT_EQ(_Items[3], item);

  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(_Items[2].GetAccess()));
  EXPECT_EQ(2u, members->GetLength());
  std::vector<KOVOxaModelDataRoot*> seen;
  for (members->First(item, 0); !item.IsNull(); members->Next(item, 0))
    seen.push_back(item.GetAccess());
  EXPECT_EQ((std::vector<KOVOxaModelDataRoot*>{_Items[0].GetAccess(), _Items[3].GetAccess()}),
            seen);

  // The last member gone, the model lets go of the list; a new request builds a new one.
  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(_Items[0].GetAccess()));
  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(_Items[3].GetAccess()));
  EXPECT_EQ(0u, members->GetLength());
  EXPECT_EQ(1u, members->GetReferenceCount());
  members->First(item, 0);
  EXPECT_TRUE(item.IsNull());
  EXPECT_NE(members, Members(3));
}

TEST_F(MemberListTest, SkipsDeadMembersWhenAsked) {
  Build({3, 5, 3, 3});
  ASSERT_EQ(S_OK, _Items[2]->SetDataStatus(KOVOxaStatusDead));
  MembersH members = Members(3);
  DataH item;
  members->First(item, 1);
  EXPECT_EQ(_Items[0], item);
  EXPECT_EQ(0u, members->GetCurrentIndex());
  members->Next(item, 1);
  EXPECT_EQ(_Items[3], item);
  EXPECT_EQ(2u, members->GetCurrentIndex());
  members->Next(item, 1);
  EXPECT_TRUE(item.IsNull());
  members->First(item, 0);
  members->Next(item, 0);
  EXPECT_EQ(_Items[2], item);
  // Last keeps the index of the member it returns.
  ASSERT_EQ(S_OK, _Items[3]->SetDataStatus(KOVOxaStatusDead));
  members->Last(item, 1);
  EXPECT_EQ(_Items[0], item);
  EXPECT_EQ(0u, members->GetCurrentIndex());
  RootH current;
  members->Current(current);
  EXPECT_EQ(static_cast<KOVOxaModelRoot*>(_Items[0].GetAccess()), current.GetAccess());
  // With the undo mode on, the model's first member skips the dead.
  ASSERT_EQ(S_OK, _Items[0]->SetDataStatus(KOVOxaStatusDead));
  _Model->SetUndoMode(1);
  EXPECT_EQ(S_OK, _Model->GetPhysicalTypeInstanceFirst(3, item));
  EXPECT_TRUE(item.IsNull());
}

TEST_F(MemberListTest, IsReadOnly) {
  Build({3});
  MembersH members = Members(3);
  EXPECT_DEATH(members->Add(_Items[0]), "AssertionFailed:0");
  EXPECT_DEATH(members->RemoveCurrent(), "AssertionFailed:0");
  EXPECT_EQ(S_OK, members->RemoveAll());
  EXPECT_EQ(1u, members->GetLength());
}

} // namespace

namespace {
TEST_F(MemberListTest, FollowsAChangeOfPhysicalType) {
  Build({5, 3, 3});
  MembersH three = Members(3), five = Members(5);
  ASSERT_EQ(S_OK, _Items[1]->SetPhysicalType(5));
  EXPECT_EQ(1u, three->GetLength());
  EXPECT_EQ(2u, five->GetLength());
  DataH item;
  five->First(item, 0);
  EXPECT_EQ(_Items[0], item);
  five->Next(item, 0);
  EXPECT_EQ(_Items[1], item);
  three->First(item, 0);
  EXPECT_EQ(_Items[2], item);
  // The type's last member leaves: its list is emptied and let go by the model.
  ASSERT_EQ(S_OK, _Items[2]->SetPhysicalType(5));
  EXPECT_EQ(0u, three->GetLength());
  EXPECT_NE(three, Members(3));
  EXPECT_EQ(3u, five->GetLength());
  // An item entering a type before its first member becomes the first.
  ASSERT_EQ(S_OK, _Items[0]->SetPhysicalType(3));
  three = Members(3);
  three->First(item, 0);
  EXPECT_EQ(_Items[0], item);
  EXPECT_EQ(2u, five->GetLength());
  five->First(item, 0);
  EXPECT_EQ(_Items[1], item);
}
} // namespace

namespace {
// Before any walk, the current member is the first: the bound follows the collection exactly.
TEST_F(MemberListTest, CurrentBeforeAnyWalkIsTheFirstMember) {
  Build({5, 3, 5});
  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(_Items[0].GetAccess()));
  EXPECT_EQ(1u, _Model->GetPhysicalTypeInstanceLowerBound(3));
  MembersH three = Members(3);
  RootH current;
  three->Current(current);
  EXPECT_EQ(static_cast<KOVOxaModelRoot*>(_Items[1].GetAccess()), current.GetAccess());
}
} // namespace
