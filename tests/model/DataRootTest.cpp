/*
 * Exercises what sets, groups, entities and characteristics share through their common base: the
 * packed header, the status word, physical types and tags, the optional extension, and the
 * characteristic members reached through a base pointer. Most tests build items through the
 * fixture's helpers, which put them in its model, and then check both the item and the model's
 * counts or pools. Tests that construct objects directly first set the current field model,
 * because constructors take their model from there. Failures come in three forms: a recorded
 * error, a bare E_FAIL, or an assertion that stops the program.
 */
#include "DataRootTestSupport.h"

#include "KOVEnv.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVSysPool.h"

#include <cstring>
#include <functional>

namespace {
// Reads byte iByte, 0 to 3, from the very start of the object. Anything placed in front of the
// packed header would shift these bytes and break the layout test.
unsigned char HeaderByte(const KOVOxaModelDataRoot* iData, int iByte) {
  unsigned char bytes[4];
  std::memcpy(bytes, iData, 4);
  return bytes[iByte];
}
} // namespace

// Pins the header bytes of freshly inserted items, then checks that the accessors decode the same
// fields.
TEST_F(DataRootFixture, PackedLayoutOfANewSet) {
  DataH set = Set(100, 5, KOVOxaValueSet);
  EXPECT_EQ(6, HeaderByte(set, 0));    // class type 1, data-root bit
  EXPECT_EQ(0x01, HeaderByte(set, 1)); // data type 0, locked by the insertion
  EXPECT_EQ(_Model->GetModelTag(), set->GetModelTag());
  EXPECT_EQ(100u, set->GetDataTag());
  EXPECT_EQ(5, set->GetPhysicalType());
  EXPECT_EQ(KOVOxaValueSet, set->GetDataCategory());
  EXPECT_EQ(KOVOxaStatusNone, set->GetDataStatus());
  // The bucket is the tag modulo the collection's current hash factor, kept in the item itself.
  EXPECT_EQ(100u % _Model->GetCurrentHasherFactorInCollection(), set->GetHashBucket());
  EXPECT_EQ(KOVOxaDataTypeSet, set->GetDataType());
  EXPECT_EQ(nullptr, set->GetModelCharacteristic());

  DataH entity = Entity(101, 2, KOVOxaValueElement);
  EXPECT_EQ(KOVOxaDataTypeEntity, entity->GetDataType());
  // Against the set's 0x01, the upper half now holds data type 1, while the lower half still shows
  // the lock.
  EXPECT_EQ(0x11, HeaderByte(entity, 1));
  EXPECT_EQ(KOVOxaValueElement, entity->GetDataCategory());
  DataH group = Group(102);
  EXPECT_EQ(KOVOxaModelClassTypeDataRootGroup, group->GetClassType());
  EXPECT_EQ(KOVOxaValueGroup, group->GetDataCategory());
  EXPECT_EQ(nullptr, entity->GetModelCharacteristic());
  EXPECT_EQ(nullptr, group->GetModelCharacteristic());
  // A set whose data type reads Charac is still no characteristic.
  set->SetDataType(KOVOxaDataTypeCharac);
  // The answer rests on the class type, which the setter above leaves alone.
  EXPECT_EQ(nullptr, set->GetModelCharacteristic());
}

// Status and category share one word, so each setter must mask out its own bits and leave the
// other's. Both are driven to new values in turn to show that neither spills over.
TEST_F(DataRootFixture, StatusWordKeepsTheCategory) {
  DataH set = Set(1, 1, KOVOxaValueMaterial);
  EXPECT_EQ(S_OK, set->SetDataStatus(KOVOxaStatusAll));
  EXPECT_EQ(KOVOxaStatusAll, set->GetDataStatus());
  EXPECT_EQ(KOVOxaValueMaterial, set->GetDataCategory());
  EXPECT_EQ(S_OK, set->SetDataCategory(KOVOxaValueLoad));
  EXPECT_EQ(KOVOxaStatusAll, set->GetDataStatus());
  EXPECT_EQ(KOVOxaValueLoad, set->GetDataCategory());
  EXPECT_DEATH(set->SetDataStatus((KOVOxaStatus)512),
               "AssertionFailed:iDataStatus <= KOVOxaStatusAll");
  // A category beyond 6 bits is refused, not truncated.
  ExpectError(set->SetDataCategory((KOVOxaValue)64), KOVOxaErrorTypeINVALID_CONDITION,
              "iCategory > KOVOxaModelDataRootCategoryMax");
  // The refused call has left the earlier category in place.
  EXPECT_EQ(KOVOxaValueLoad, set->GetDataCategory());
}

TEST_F(DataRootFixture, DerivedStates) {
  struct Case {
    int status;
    // Expected answers for the status of the row. Deleted counts only together with Dead: the row
    // with Deleted alone answers 0 everywhere but in active.
    unsigned char dead, deleted, onlyDead, active, checked;
  } cases[] = {
      {0, 0, 0, 0, 1, 0},
      {KOVOxaStatusDead, 1, 0, 1, 1, 0},
      {KOVOxaStatusDead | KOVOxaStatusDeleted, 1, 1, 0, 1, 0},
      {KOVOxaStatusDeleted, 0, 0, 0, 1, 0},
      {KOVOxaStatusDesactivated | KOVOxaStatusCheck, 0, 0, 0, 0, 1},
  };
  DataH set = Set(1);
  // One set serves all rows, because SetDataStatus replaces the whole status and nothing of the
  // previous row remains.
  for (const Case& c : cases) {
    set->SetDataStatus((KOVOxaStatus)c.status);
    EXPECT_EQ(c.dead, set->IsDead()) << c.status;
    EXPECT_EQ(c.deleted, set->IsDeleted()) << c.status;
    EXPECT_EQ(c.onlyDead, set->IsOnlyDead()) << c.status;
    EXPECT_EQ(c.active, set->IsActive()) << c.status;
    EXPECT_EQ(c.checked, set->IsChecked()) << c.status;
  }
}

TEST_F(DataRootFixture, ExternalTagIsOneProcessWideAlias) {
  DataH a = Set(1), b = Set(2);
  a->SetDataExternalTag(-7);
  b->SetDataExternalTag(42);
  EXPECT_EQ((void*)(intptr_t)-7, a->GetDataExternal()); // stored sign-extended
  // Bound as a reference on purpose: the call returns a shared integer and not a field of the
  // item. A caller that needs the value for longer must copy it.
  const int& tagA = a->GetDataExternalTag();
  EXPECT_EQ(-7, tagA);
  // Called only for its effect. Reading b's tag overwrites the shared integer, so tagA changes
  // from -7 to 42 although a was not touched.
  b->GetDataExternalTag();
  EXPECT_EQ(42, tagA);
}

// Changing the type of a stored item also moves it between the model's per-type counts. Types
// start as 3, 5, 3, so type 3 counts two items and type 5 one.
TEST_F(DataRootFixture, SetPhysicalTypeChecksAndMovesCounts) {
  DataH a = Set(1, 3), b = Set(2, 5), c = Set(3, 3);
  // The valid range runs from 0 to the model's last physical type, both included. A value on
  // either side is refused and leaves the type at 3.
  ExpectError(a->SetPhysicalType(-1), KOVOxaErrorTypeINVALID_CONDITION,
              "!(iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType)");
  ExpectError(a->SetPhysicalType(31), KOVOxaErrorTypeINVALID_CONDITION,
              "!(iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType)");
  EXPECT_EQ(3, a->GetPhysicalType());
  // One item goes from type 3 to type 5, which turns the counts from 2 and 1 into 1 and 2.
  EXPECT_EQ(S_OK, c->SetPhysicalType(5));
  EXPECT_EQ(5, c->GetPhysicalType());
  EXPECT_EQ(1u, _Model->GetNumberOfPhysicalTypeInstance(3));
  EXPECT_EQ(2u, _Model->GetNumberOfPhysicalTypeInstance(5));
  // a at position 0 becomes the first of type 5.
  EXPECT_EQ(S_OK, a->SetPhysicalType(5));
  EXPECT_EQ(0u, _Model->GetNumberOfPhysicalTypeInstance(3));
  EXPECT_EQ(3u, _Model->GetNumberOfPhysicalTypeInstance(5));
  // The lower bound is the position of the first item of the type. It was b's position and drops
  // to 0 once a has joined.
  EXPECT_EQ(0u, _Model->GetPhysicalTypeInstanceLowerBound(5));
  // The bucket depends on the tag alone, so a change of type must not disturb it.
  EXPECT_EQ(a->GetHashBucket(), 1u % _Model->GetCurrentHasherFactorInCollection());
}

TEST_F(DataRootFixture, FourteenBitPhysicalTypesAreKeptWhole) {
  // The fixture's model is destroyed before its replacement is built, so items are made in the new
  // one from here on.
  _Model.reset();
  _Model = KOVNewUnsharedModel(16383);
  // 16383 is 2^14 - 1, the largest number 14 bits hold. A narrower field would hand back a smaller
  // type.
  DataH a = Set(1, 16383);
  EXPECT_EQ(16383, a->GetPhysicalType());
  EXPECT_EQ(S_OK, a->SetPhysicalType(0));
  EXPECT_EQ(0, a->GetPhysicalType());
}

TEST_F(DataRootFixture, ModelTagChecks) {
  DataH a = Set(1);
  // The last tag is itself out of range: valid tags run from 0 up to one below it.
  EXPECT_DEATH(a->SetModelTag(KOVOxaModelFieldModel::GetModelLastTag()),
               "AssertionFailed:iModelTag >= 0 && iModelTag < "
               "KOVOxaModelFieldModel::GetModelLastTag\\(\\)");
  // A locked item would name one model while it sits in another's collection.
  ExpectError(a->SetModelTag(0), KOVOxaErrorTypeINVALID_CONDITION, "IsLocked()");
}

// Values that do not fit the packed fields stop the construction, where the setters for the same
// fields return an error. There is no result through which a constructor could report.
TEST_F(DataRootFixture, ConstructorRefusesWhatTheFieldsCannotHold) {
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  EXPECT_DEATH(new KOVOxaModelDataRootSet(1, 31, KOVOxaValueSet),
               "AssertionFailed:iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType");
  EXPECT_DEATH(new KOVOxaModelDataRootSet(1, 1, (KOVOxaValue)64),
               "AssertionFailed:iCategory <= KOVOxaModelDataRootCategoryMax");
  // A group accepts a single category, unlike a set, whose category is free within the field.
  EXPECT_DEATH(new KOVOxaModelDataRootGroup(1, 1, KOVOxaValueSet),
               "AssertionFailed:GetDataCategory\\(\\) == KOVOxaValueGroup");
  // Without a current field model a new item has no model to belong to, and the construction
  // stops.
  KOVOxaModelFieldModel::SetCurrentFieldModel(nullptr);
  EXPECT_DEATH(new KOVOxaModelDataRootSet(1, 1, KOVOxaValueSet),
               "AssertionFailed:KOVOxaModelFieldModel::_CurrentFieldModel");
}

TEST_F(DataRootFixture, ReleasedItemIsDestroyed) {
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  // Never inserted in the collection, so the handle below holds the only reference.
  KOVOxaModelDataRoot* raw = new KOVOxaModelDataRootEntity(9, 2, KOVOxaValueNode);
  {
    // The inner block ends the handle's life before the pool is read. Its destructor drops the
    // last reference and destroys the item, after which raw must not be used.
    DataH h(raw);
    // Gives the item an extension too, so its destruction has more than the bare item to release.
    h->SetDataUserName("temporary");
    EXPECT_EQ(1u, h->GetReferenceCount());
  }
  // The pool block is back in the free list: its killed bit was set on the way out.
  KOVPoolInfo info{};
  KOVSysGetPoolInfo(static_cast<KOVPool*>(_Model->GetPool(KOVOxaModelClassTypeDataRootEntity)),
                    nullptr, &info, 1);
  // No other entity is made in this test, so a count of zero means this one's block has come back.
  EXPECT_EQ(0u, info.LiveBlocks);
}

// ---- Extensions: the upgrade table.

TEST_F(DataRootFixture, NameThenFeatureUpgradesToHeaderFeature) {
  // An item starts without an extension and gets the smallest kind that holds what is set. A name
  // creates a header, and a later feature replaces it by the combined kind, with the fields
  // already set carried over.
  DataH e = Entity(1);
  EXPECT_EQ(nullptr, e->GetDataExtension());
  EXPECT_EQ(S_OK, e->SetDataUserName("wing"));
  ASSERT_NE(nullptr, e->GetDataExtension());
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionHeader, e->GetDataExtension()->GetClassType());
  EXPECT_STREQ("wing", e->GetDataUserName());
  EXPECT_EQ(nullptr, e->GetDataSolverName());
  EXPECT_EQ(S_OK, e->SetDataUserNumber(12));
  EXPECT_EQ(S_OK, e->SetDataSolverName("PSHELL"));
  // Start values other than zero and null, so the checks below show that the getters write their
  // outputs.
  short s = 5;
  unsigned int n = 5;
  void* p = &s;
  // Asking for feature data that the extension has no room for succeeds and gives zeros and null.
  // Reading does not upgrade the extension.
  EXPECT_EQ(S_OK, e->GetFeatureInfos(s, n));
  EXPECT_EQ(S_OK, e->GetFeaturePointer(p));
  EXPECT_EQ(0, s);
  EXPECT_EQ(0u, n);
  EXPECT_EQ(nullptr, p);

  // The first feature setter causes the upgrade. Both names and the user number have to be copied
  // into the new extension, or they would vanish with the old one.
  EXPECT_EQ(S_OK, e->SetFeatureInfos(300, 7));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionHeaderFeature, e->GetDataExtension()->GetClassType());
  EXPECT_STREQ("wing", e->GetDataUserName());
  EXPECT_STREQ("PSHELL", e->GetDataSolverName());
  EXPECT_EQ(12, e->GetDataUserNumber());
  EXPECT_EQ(S_OK, e->GetFeatureInfos(s, n));
  EXPECT_EQ(300, s);
  EXPECT_EQ(7u, n);
  // Kept from here on.
  EXPECT_EQ(S_OK, e->SetFeaturePointer(&n));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionHeaderFeature, e->GetDataExtension()->GetClassType());
  EXPECT_EQ(S_OK, e->GetFeaturePointer(p));
  EXPECT_EQ(&n, p);
}

// The same upgrade from the other side: feature data comes first and a user number later forces
// the combined kind.
TEST_F(DataRootFixture, FeatureThenNumberKeepsFeatureData) {
  DataH s = Set(1);
  int target = 0;
  // Both numbers have all their bits set, so a copy through a narrower field would show in the
  // values read back.
  EXPECT_EQ(S_OK, s->SetFeatureInfos(-1, 0xFFFFFFFFu));
  EXPECT_EQ(S_OK, s->SetFeaturePointer(&target));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionFeature, s->GetDataExtension()->GetClassType());
  // Header fields read as 0 and null on a feature extension, and again the read causes no upgrade.
  EXPECT_EQ(0, s->GetDataUserNumber());
  EXPECT_EQ(nullptr, s->GetDataUserName());
  EXPECT_EQ(S_OK, s->SetDataUserNumber(-4));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionHeaderFeature, s->GetDataExtension()->GetClassType());
  short f = 0;
  unsigned int i = 0;
  void* p = nullptr;
  s->GetFeatureInfos(f, i);
  s->GetFeaturePointer(p);
  EXPECT_EQ(-1, f);
  EXPECT_EQ(0xFFFFFFFFu, i);
  EXPECT_EQ(&target, p);
  EXPECT_EQ(-4, s->GetDataUserNumber());
}

// An extension has one list whose meaning depends on the item: children for a group, appliers for
// a set. Replacing the extension must keep that list, and the links from the other side with it.
TEST_F(DataRootFixture, UpgradeKeepsTheListOfEitherKind) {
  // A group's extension holds its children, a set's its appliers; an upgrade shares the list.
  DataH g = Group(1), child = Entity(2), s = Set(3), applier = Group(4);
  // A plain extension appears with the first child, as a place for the list.
  ASSERT_EQ(S_OK, g->AddChild(child));
  KOVOxaModelDataExtension* x = g->GetDataExtension();
  ASSERT_NE(nullptr, x);
  EXPECT_EQ(KOVOxaModelClassTypeDataExtension, x->GetClassType());
  EXPECT_TRUE(x->HadApplyBy()); // true for any list it holds
  // The item looks at the kind of list and sees children, so it answers no where its extension
  // answered yes.
  EXPECT_FALSE(g->HadApplyBy());
  // Two upgrades in a row, plain to header and header to combined, each handing the list on.
  ASSERT_EQ(S_OK, g->SetDataUserName("skin"));
  ASSERT_EQ(S_OK, g->SetFeatureInfos(3, 4));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionHeaderFeature, g->GetDataExtension()->GetClassType());
  EXPECT_EQ(1u, g->GetChildrenNumber());
  EXPECT_STREQ("skin", g->GetDataUserName());
  // The list is still a working one after the upgrades: removal shortens it and clears the child's
  // link to its parent.
  ASSERT_EQ(S_OK, g->RemoveChild(child));
  EXPECT_EQ(0u, g->GetChildrenNumber());
  EXPECT_EQ(0u, child->GetParentNumber());

  KOVOxaModelRootHandler_KOVOxaModelListElement e;
  // The relation is made in two steps. The applier creates the list element, and the set then
  // stores that same element in its own list.
  ASSERT_EQ(S_OK, static_cast<KOVOxaModelDataRootGroup*>(applier.GetAccess())
                      ->AddApplyTo(s, -1, KOVOxaPositionSet, e));
  ASSERT_EQ(S_OK, s->AddInApplyByList(applier, e));
  // The address only serves as some pointer to store; the point is the upgrade to a feature
  // extension while the list holds an applier.
  ASSERT_EQ(S_OK, s->SetFeaturePointer(&e));
  EXPECT_EQ(KOVOxaModelClassTypeDataExtensionFeature, s->GetDataExtension()->GetClassType());
  EXPECT_TRUE(s->HadApplyBy());
  // Counting children gives 0 for a list of another kind, whereas asking for the children list
  // itself stops the program.
  EXPECT_EQ(0u, s->GetDataExtension()->GetChildrenNumber());
  EXPECT_DEATH(s->GetDataExtension()->GetChildrenList(),
               "AssertionFailed:_ExtensionList->GetListType.. == KOVOxaListTypeChild");
  ListH list;
  ASSERT_EQ(S_OK, s->GetApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_EQ(1u, list->GetListLength());
  KOVOxaModelListElement* removed = nullptr;
  ASSERT_EQ(S_OK, s->RemoveInApplyByList(applier, -1, removed));
  // The element handed back is the very one AddApplyTo created, so the upgrade has not duplicated
  // it.
  EXPECT_EQ(e.GetAccess(), removed);
}

// Names are blocks of the model's values-area pool, so its live count shows whether a replaced
// name was freed.
TEST_F(DataRootFixture, NullNameFreesTheOldOne) {
  DataH e = Entity(1);
  KOVPool* names = nullptr;
  e->SetDataUserName("a rather long user name");
  names = static_cast<KOVPool*>(_Model->GetPool(KOVOxaModelClassTypeValuesArea));
  KOVPoolInfo before{}, after{};
  KOVSysGetPoolInfo(names, nullptr, &before, 1);
  // The one live block is the user name, as an entity has no values area of its own.
  EXPECT_EQ(1u, before.LiveBlocks);
  // Null is a valid name and means none: the old block goes back to the pool and the getter
  // returns null.
  EXPECT_EQ(S_OK, e->SetDataUserName(nullptr));
  EXPECT_EQ(nullptr, e->GetDataUserName());
  KOVSysGetPoolInfo(names, nullptr, &after, 1);
  EXPECT_EQ(0u, after.LiveBlocks);
}

// A name must come from the pool of the model that owns the item, even while another model is
// current. Otherwise the item would point into memory that goes away with the other model.
TEST_F(DataRootFixture, NameGoesToTheItemsOwnModel) {
  DataH e = Entity(1);
  auto other = KOVNewUnsharedModel(5);
  e->SetDataUserName("first"); // the extended header exists now
  KOVOxaModelFieldModel::SetCurrentFieldModel(other.get());
  EXPECT_EQ(S_OK, e->SetDataSolverName("second"));
  // The other model has not even created the pool, so nothing was taken from it.
  EXPECT_FALSE(other->IsPoolAllocated(KOVOxaModelClassTypeValuesArea));
  EXPECT_STREQ("second", e->GetDataSolverName());
  e.Nullify();
  _Model->SuppressFromModel(e); // no-op on an empty handle
}

// Used directly, an extension does not upgrade itself: a setter for a field it lacks returns
// E_FAIL. The upgrade belongs to the item, which swaps the extension before it sets the field.
TEST_F(DataRootFixture, ExtensionSettersFailWithoutTheField) {
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  KOVOxaModelRootHandler_KOVOxaModelDataExtension plain(new KOVOxaModelDataExtension());
  KOVOxaModelRootHandler_KOVOxaModelDataExtension header(new KOVOxaModelDataExtensionHeader());
  KOVOxaModelRootHandler_KOVOxaModelDataExtension feature(new KOVOxaModelDataExtensionFeature());
  // The plain kind has neither names nor feature data, the header kind lacks the feature data and
  // the feature kind lacks the names.
  EXPECT_EQ(E_FAIL, plain->SetDataUserNumber(1));
  EXPECT_EQ(E_FAIL, plain->SetDataUserName("x", _Model.get()));
  EXPECT_EQ(E_FAIL, plain->SetFeatureInfos(1, 1));
  EXPECT_EQ(E_FAIL, header->SetFeaturePointer(nullptr));
  EXPECT_EQ(E_FAIL, feature->SetDataSolverName("x", _Model.get()));
  EXPECT_EQ(KOVOxaErrorTypeOK, LastError()); // nothing recorded
  EXPECT_TRUE(header->IsAKindOf(KOVOxaModelClassTypeDataExtension));
  // This constructor takes the extension it is to replace, so an empty handle leaves it nothing to
  // copy from.
  EXPECT_DEATH(
      new KOVOxaModelDataExtensionHeader(KOVOxaModelRootHandler_KOVOxaModelDataExtension()),
      "AssertionFailed:!iData.IsNull\\(\\)");
}

TEST_F(DataRootFixture, PlainHeaderHasNoNames) {
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  KOVOxaModelRootHandler_KOVOxaModelHeader plain(new KOVOxaModelHeader());
  // A plain header reports success and drops the name, so the result does not tell whether the
  // name was kept.
  EXPECT_EQ(S_OK, plain->SetDataUserName("ignored"));
  EXPECT_EQ(nullptr, plain->GetDataUserName());
  // Built from the plain header, the extended one has room for names.
  KOVOxaModelRootHandler_KOVOxaModelHeader extended(new KOVOxaModelHeaderExtended(plain));
  EXPECT_EQ(S_OK, extended->SetDataUserName("kept"));
  EXPECT_STREQ("kept", extended->GetDataUserName());
  EXPECT_DEATH(KOVOxaModelHeaderExtended::AllocateName(0), "AssertionFailed:iSize > 0");
}

// ---- The very-large-models switch: read once, on when the conversion succeeds and gives 0.

class VeryLargeModels : public ::testing::TestWithParam<std::pair<const char*, int>> {};

// The answer is kept for the life of the process, so each parameter needs a process of its own.
// After the null case, for instance, the answer would stay 0 and the "0" case could not read 1.
TEST_P(VeryLargeModels, ReadOnceFromTheEnvironment) {
  KOVSetEnv("KOVOxaAllowVeryLargeModels", GetParam().first);
  EXPECT_EQ(GetParam().second, KOVOxaModelDataRoot::AllowVeryLargeModels());
  // Sets the text that would give the opposite answer, "1" where the switch is on and "0" where it
  // is off. The second call must still repeat the first answer.
  KOVSetEnv("KOVOxaAllowVeryLargeModels", GetParam().second ? "1" : "0");
  EXPECT_EQ(GetParam().second, KOVOxaModelDataRoot::AllowVeryLargeModels());
}

// The sense is inverted: "0" turns the switch on, while "1" converts but is not 0 and "yes" is no
// number at all.
INSTANTIATE_TEST_SUITE_P(Values, VeryLargeModels,
                         ::testing::Values(std::make_pair((const char*)nullptr, 0),
                                           std::make_pair("0", 1), std::make_pair("1", 0),
                                           std::make_pair("yes", 0), std::make_pair("", 0)));

// ---- What a characteristic answers through the data root.

TEST_F(DataRootFixture, CharacteristicOnlyMembers) {
  DataH c = Charac(1);
  // Same address through both types, so the conversion needs no offset.
  EXPECT_EQ(c.GetAccess(), (KOVOxaModelDataRoot*)c->GetModelCharacteristic());
  EXPECT_EQ(0u, c->GetChildrenNumber());
  // A characteristic has no category, and both accessors stop the program instead of returning an
  // error.
  EXPECT_DEATH(c->GetDataCategory(),
               "AssertionFailed:!IsA\\(KOVOxaModelClassType\\(KOVOxaModelDataRootCharac\\)\\)");
  EXPECT_DEATH(c->SetDataCategory(KOVOxaValueSet),
               "AssertionFailed:!IsA\\(KOVOxaModelClassType\\(KOVOxaModelDataRootCharac\\)\\)");
  ListH list;
  EXPECT_EQ(E_FAIL, c->GetChildrenList(list));
  EXPECT_TRUE(list.IsNull());
  EXPECT_EQ(KOVOxaErrorTypeOK, LastError()); // refused without a record
  DataH found;
  ExpectError(c->GetChildOfType(1, found), KOVOxaErrorTypeINVALID_CONDITION,
              "!(GetDataType() == KOVOxaDataTypeEntity || GetDataType() == KOVOxaDataTypeSet)");
  // A characteristic holds no children list a query could reach: refused as a parent.
  ExpectError(c->AddChild(Entity(2)), KOVOxaErrorTypeINVALID_CONDITION,
              "GetDataType() > KOVOxaDataTypeEntity");
  // The same rule from the child's side: the link is refused whichever end asks for it.
  ExpectError(Entity(3)->AddParentPyx(c, 1), KOVOxaErrorTypeINVALID_CONDITION,
              "iParentPtr->GetDataType() > KOVOxaDataTypeEntity");
  EXPECT_EQ(E_FAIL, c->AddInApplyByList(nullptr));
  EXPECT_FALSE(c->HadApplyBy());
  EXPECT_FALSE(c->HadApplyTo());
}

// The characteristic's members through the base: a characteristic answers as itself.
TEST_F(DataRootFixture, CharacteristicMembersThroughTheBase) {
  DataH h;
  ASSERT_EQ(S_OK, _Model->GetModelDataFactory().CreateCharac(
                      6, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 4,
                      KOVOxaValuesDistributionModeLast, DataH(), h, 0, 0));
  // The same item through two types: base goes through the forwarding members, charac calls the
  // class itself.
  KOVOxaModelDataRoot* base = h.GetAccess();
  KOVOxaModelDataRootCharac* charac = h->GetModelCharacteristic();
  ASSERT_NE(nullptr, charac);
  KOVOxaMathType math;
  KOVOxaValue value;
  int dimension = 0, repeat = 0;
  KOVOxaValuesDistributionMode mode;
  EXPECT_EQ(S_OK, base->GetDataDefinition(math, value, dimension, repeat, mode));
  EXPECT_EQ(KOVOxaMathTypeVector, math);
  EXPECT_EQ(KOVOxaValueDouble, value);
  EXPECT_EQ(3, dimension);
  EXPECT_EQ(4, repeat);
  EXPECT_EQ(charac->GetDataValuesDistributionMode(), base->GetDataValuesDistributionMode());
  EXPECT_EQ(3u, base->GetDataMathematicalDimension());
  EXPECT_EQ(KOVOxaMathTypeVector, base->GetDataMathematicalType());
  EXPECT_EQ(KOVOxaValueDouble, base->GetDataValueType());
  EXPECT_EQ(charac->GetDataValuesArea(), base->GetDataValuesArea());
  EXPECT_NE(nullptr, base->GetDataValuesArea());
  EXPECT_EQ(charac->GetDataValuesNumber(), base->GetDataValuesNumber());
  EXPECT_EQ(charac->GetDataValuesNumberOfComponents(), base->GetDataValuesNumberOfComponents());
  EXPECT_EQ(4, base->GetDataValuesRepeat(1));
  // Four vectors of three doubles, 96 bytes.
  EXPECT_EQ(4u * 3u * sizeof(double), base->GetValuesAreaSize());
  EXPECT_EQ(charac->HasRepeatedValues(), base->HasRepeatedValues());
  EXPECT_EQ(charac->IsVariable(), base->IsVariable());

  // From here each change goes in through the base and is read back through the characteristic,
  // which shows that both work on the same fields.
  EXPECT_EQ(S_OK, base->SetDataValuesRepeat(2));
  EXPECT_EQ(2, charac->GetDataValuesRepeat(0));
  EXPECT_EQ(S_OK, base->SetDataMathematicalDimension(2));
  EXPECT_EQ(2u, charac->GetDataMathematicalDimension());
  EXPECT_EQ(S_OK, base->SetDataMathematicalType(KOVOxaMathTypeVector));
  EXPECT_EQ(KOVOxaMathTypeVector, charac->GetDataMathematicalType());
  EXPECT_EQ(S_OK, base->SetDataValueType(KOVOxaValueReal));
  EXPECT_EQ(KOVOxaValueReal, charac->GetDataValueType());
  // After the changes there are 2 repeats of 2 floats, 16 bytes, exactly what the four values
  // below fill.
  EXPECT_EQ(2u * 2u * sizeof(float), base->GetValuesAreaSize());
  const float values[] = {7, 9, 11, 13};
  EXPECT_EQ(S_OK, base->SetDataValuesArea(values, 0));
  float read[4] = {};
  EXPECT_EQ(S_OK, charac->GetValues(read));
  EXPECT_EQ(13.0f, read[3]);
  // Passes on the mode that GetDataDefinition returned at the start.
  EXPECT_EQ(S_OK, base->SetDataDefinition(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 3, mode));
  EXPECT_EQ(3, charac->GetDataValuesRepeat(0));
  EXPECT_EQ(KOVOxaValueDouble, charac->GetDataValueType());
}

// Every characteristic member stops the program on a set, a group and an entity.
TEST_F(DataRootFixture, CharacteristicMembersStopOnOtherKinds) {
  // The text is a regular expression, hence the escaped parentheses.
  const char* text = "AssertionFailed:IsA\\(KOVOxaModelClassType\\(KOVOxaModelDataRootCharac\\)\\)";
  KOVOxaMathType math = KOVOxaMathTypeScalar;
  KOVOxaValue value = KOVOxaValueDouble;
  int number = 1;
  KOVOxaValuesDistributionMode mode = KOVOxaValuesDistributionModeLast;
  // Each entry wraps one member call so that the loops can run it on any item. The first and the
  // set-definition entry capture the locals above by reference, so the array must not outlive
  // them. A new characteristic member of the base belongs in this list.
  const std::function<void(KOVOxaModelDataRoot*)> members[] = {
      [&](KOVOxaModelDataRoot* d) { d->GetDataDefinition(math, value, number, number, mode); },
      [](KOVOxaModelDataRoot* d) { d->GetDataMathematicalDimension(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataMathematicalType(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValueType(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValuesArea(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValuesDistributionMode(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValuesNumber(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValuesNumberOfComponents(); },
      [](KOVOxaModelDataRoot* d) { d->GetDataValuesRepeat(1); },
      [](KOVOxaModelDataRoot* d) { d->GetValuesAreaSize(); },
      [](KOVOxaModelDataRoot* d) { d->HasRepeatedValues(); },
      [](KOVOxaModelDataRoot* d) { d->IsVariable(); },
      [&](KOVOxaModelDataRoot* d) { d->SetDataDefinition(math, value, 1, 1, mode); },
      [](KOVOxaModelDataRoot* d) { d->SetDataMathematicalDimension(1); },
      [](KOVOxaModelDataRoot* d) { d->SetDataMathematicalType(KOVOxaMathTypeScalar); },
      [](KOVOxaModelDataRoot* d) { d->SetDataValueType(KOVOxaValueDouble); },
      [](KOVOxaModelDataRoot* d) { d->SetDataValuesArea(nullptr, 0); },
      [](KOVOxaModelDataRoot* d) { d->SetDataValuesRepeat(1); },
  };
  DataH set = Set(1), group = Group(2), entity = Entity(3);
  for (KOVOxaModelDataRoot* item : {set.GetAccess(), group.GetAccess(), entity.GetAccess()})
    for (size_t i = 0; i < sizeof(members) / sizeof(members[0]); ++i) {
      // Shows the index of the failing entry, as the assertion text is the same for each member.
      SCOPED_TRACE(i);
      // SetDataValuesArea is called with null and must still stop on the kind of item, so that
      // check has to come before the one on the pointer.
      EXPECT_DEATH(members[i](item), text);
    }
}

TEST_F(DataRootFixture, CharacteristicsUnderSetsAndEntities) {
  // The second argument is the physical type: tags 3, 4 and 5 carry types 4, 16 and 17.
  DataH set = Set(1), entity = Entity(2), plain = Charac(3, 4), collector = Charac(4, 16),
        other = Charac(5, 17);
  ASSERT_EQ(S_OK, entity->AddChild(plain));
  ASSERT_EQ(S_OK, set->AddChild(collector));
  EXPECT_FALSE(set->HadCollectors()); // only the tag form marks collectors
  const int tags[] = {3};
  // Children are looked up by tag. Tag 3 has physical type 4 and sets no collector mark; tag 5,
  // with type 17, does so on the entity below.
  ASSERT_EQ(S_OK, set->AddChildren(1, tags));
  EXPECT_FALSE(set->HadCollectors());
  const int collectors[] = {5};
  ASSERT_EQ(S_OK, entity->AddChildren(1, collectors));
  EXPECT_TRUE(entity->HadCollectors());
  // The characteristic takes the flags of its parents, never passes them on, and its own
  // deletion is its own.
  ASSERT_EQ(S_OK, set->Delete(1));
  // The set is its only parent, so its deletion leaves the item dead but not deleted.
  EXPECT_TRUE(collector->IsOnlyDead());
  EXPECT_FALSE(plain->IsDead()); // its other parent, the entity, is alive
  // A deletion goes down to children and not up, so the entity that holds this characteristic
  // stays alive.
  ASSERT_EQ(S_OK, other->Delete(1));
  EXPECT_TRUE(other->IsDeleted());
  EXPECT_FALSE(entity->IsDead());
}
