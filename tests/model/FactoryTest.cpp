// The model factory: kinds built, tags generated or explicit, parent rules, orphans and user
// lists.
#include "CharacTestSupport.h"

#include "KOVOxaModelFieldModelShared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaTraces.h"

namespace {

// Both helpers record a failed creation with EXPECT and still return the handle, because the
// ASSERT macros need a void function. Callers dereference the result unchecked, so the helpers
// suit only creations that are meant to succeed; a test of a refusal calls Factory() directly.
class FactoryTest : public CharacFixture {
protected:
  // Tag 0 asks the factory for a generated tag, and a null parent leaves the set at the top. The
  // closing 0 is the orphan switch, so nothing built here enters the orphan registry.
  DataH Set(unsigned iTag = 0, const DataH& iParent = DataH()) {
    DataH set;
    EXPECT_EQ(S_OK, Factory().CreateSet(3, KOVOxaValueNode, iParent, set, iTag, 0));
    return set;
  }
  DataH Entity(KOVOxaValue iCategory, const DataH& iParent = DataH(), unsigned iTag = 0) {
    DataH entity;
    EXPECT_EQ(S_OK, Factory().CreateEntity(4, iCategory, iParent, entity, iTag, 0));
    return entity;
  }
};

TEST_F(FactoryTest, GeneratedAndExplicitTags) {
  EXPECT_EQ(1u, Set()->GetDataTag());
  EXPECT_EQ(2u, Set()->GetDataTag());
  EXPECT_EQ(3u, Set()->GetDataTag());
  EXPECT_EQ(50u, Set(50)->GetDataTag());
  // An explicit tag above the last one raises it: the next generated tag cannot collide.
  EXPECT_EQ(51u, Set()->GetDataTag());
  // An explicit tag below the last one is taken as given and leaves the counter alone: 20 is used
  // while the last tag stays 51, so the next generated tag is 52.
  EXPECT_EQ(20u, Set(20)->GetDataTag());
  EXPECT_EQ(52u, Set()->GetDataTag());
  EXPECT_EQ(52u, _Model->GetModelDataLastTag(0));

  // Seven sets exist here (1, 2, 3, 50, 51, 20, 52) although the temporary handles from Set() are
  // gone: the collection holds its own reference to each.
  const unsigned int before = _Model->GetNbDataInCollection();
  DataH refused;
  // A tag must be unique across kinds, not only within one. Tag 20 is tried for a second set, 51
  // for an entity and 1 for a characteristic, and each of them already belongs to a set.
  EXPECT_EQ(E_FAIL, Factory().CreateSet(3, KOVOxaValueNode, DataH(), refused, 20, 0));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "duplicate data tag", -1}));
  EXPECT_EQ(E_FAIL, Factory().CreateEntity(4, KOVOxaValueNode, DataH(), refused, 51, 0));
  EXPECT_EQ(E_FAIL,
            Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                   KOVOxaValuesDistributionModeLast, DataH(), refused, 1, 0));
  // The text of the last two refusals is not compared, so their error is just taken off here.
  KOVTakePublishedError();
  EXPECT_TRUE(refused.IsNull());
  EXPECT_EQ(before, _Model->GetNbDataInCollection());
  DataH found;
  // The set tagged 50 has no handle left in the test, so it can be reached only through the model.
  // Its physical type 3 shows that the right data was found.
  EXPECT_EQ(S_OK, KOVOxaModelFieldModel::LinkWithTag(50, found, _Model.get()));
  EXPECT_EQ(3, found->GetPhysicalType());
}

TEST_F(FactoryTest, KindsAndCurrentModel) {
  // One call builds two classes: the category decides between a group and an entity, while the
  // physical type is 4 in both cases.
  DataH group = Entity(KOVOxaValueGroup), entity = Entity(KOVOxaValueMaterial);
  EXPECT_EQ(KOVOxaModelClassTypeDataRootGroup, group->GetClassType());
  EXPECT_EQ(KOVOxaModelClassTypeDataRootEntity, entity->GetClassType());
  EXPECT_EQ(KOVOxaValueMaterial, entity->GetDataCategory());
  EXPECT_EQ(KOVOxaDataTypeEntity, entity->GetDataType());
  DataH set = Set();
  EXPECT_EQ(KOVOxaModelClassTypeDataRootSet, set->GetClassType());
  EXPECT_EQ(KOVOxaDataTypeSet, set->GetDataType());
  EXPECT_TRUE(set->IsLocked());
  EXPECT_EQ(4, entity->GetPhysicalType());

  // Every creation makes the factory's model current.
  KOVOxaModelFieldModelUnshared other(KOVSimulationFieldModelType_Last, 10, nullptr, nullptr);
  // Another model is made current first. Without this the later comparison with _Model could pass
  // even if the factory never touched the current model.
  KOVOxaModelFieldModel::SetCurrentFieldModel(&other);
  DataH charac;
  EXPECT_EQ(S_OK, Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 2,
                                         KOVOxaValuesDistributionModeLast, DataH(), charac, 0, 0));
  EXPECT_EQ(_Model.get(), KOVOxaModelFieldModel::_CurrentFieldModel);
  EXPECT_EQ(_Model->GetModelTag(), charac->GetModelTag());
  ListH list;
  // The creation above has already switched back to _Model, so the other model must be made
  // current again for the list creation to prove anything.
  KOVOxaModelFieldModel::SetCurrentFieldModel(&other);
  EXPECT_EQ(S_OK, Factory().CreateUserList(list));
  EXPECT_EQ(_Model.get(), KOVOxaModelFieldModel::_CurrentFieldModel);
}

TEST_F(FactoryTest, OrphansAndUserLists) {
  DataH plain, orphan;
  // The two calls differ only in the last argument, the orphan switch, so the differences checked
  // below come from it alone.
  EXPECT_EQ(S_OK, Factory().CreateEntity(4, KOVOxaValueNode, DataH(), plain, 0, 0));
  EXPECT_EQ(S_OK, Factory().CreateEntity(4, KOVOxaValueNode, DataH(), orphan, 0, 1));
  EXPECT_FALSE(plain->IsOrphan());
  EXPECT_TRUE(orphan->IsOrphan());
  EXPECT_EQ(1, _Model->GetNbOrphanModelData());
  // Collection, orphan registry and the handle.
  EXPECT_EQ(3u, orphan->GetReferenceCount());
  // Without the orphan registry only the collection and the handle hold a reference.
  EXPECT_EQ(2u, plain->GetReferenceCount());

  ListH first, second;
  EXPECT_EQ(S_OK, Factory().CreateUserList(first));
  EXPECT_EQ(S_OK, Factory().CreateUserList(second));
  // A user list takes no key or name, so a second call builds another list and does not hand back
  // the first.
  EXPECT_NE(first, second);
  EXPECT_EQ(2, _Model->GetNbListUser());
  EXPECT_EQ(KOVOxaListTypeUser, first->GetListType());
}

TEST_F(FactoryTest, BindsUnderItsParent) {
  DataH mesh = Set();
  // The tag comes before the parent in Set, so 0 is passed to keep the generated tag; Entity has
  // the two the other way round.
  DataH sub = Set(0, mesh);
  DataH node = Entity(KOVOxaValueNode, mesh);
  DataH part = Entity(KOVOxaValueNode, node);
  DataH coordinates, onSet;
  // The closing 1 asks for an orphan although a parent is given, to show that the parent wins.
  // ASSERT is used because the handle is dereferenced below.
  ASSERT_EQ(S_OK,
            Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                   KOVOxaValuesDistributionModeLast, node, coordinates, 0, 1));
  ASSERT_EQ(S_OK, Factory().CreateCharac(21, KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1,
                                         KOVOxaValuesDistributionModeLast, mesh, onSet, 0, 0));
  // The set holds sub, node and onSet; part and coordinates hang under node and count only there.
  // Children are direct ones, not all descendants.
  EXPECT_EQ(3u, mesh->GetChildrenNumber());
  EXPECT_EQ(2u, node->GetChildrenNumber());
  EXPECT_EQ(1u, coordinates->GetParentNumber());
  EXPECT_EQ(1u, sub->GetParentNumber());
  // With a parent, the orphan switch is not used.
  EXPECT_FALSE(coordinates->IsOrphan());
  EXPECT_EQ(0, _Model->GetNbOrphanModelData());
  DataH child;
  // The other child of node, part, has physical type 4, so a search for type 20 can match only
  // coordinates.
  ASSERT_EQ(S_OK, node->GetChildOfType(20, child));
  EXPECT_EQ(coordinates, child);
  // The collection holds data at every depth: mesh, sub, node, part, coordinates and onSet make 6.
  EXPECT_EQ(6u, _Model->GetNbDataInCollection());
}

TEST_F(FactoryTest, ParentRulesRefuseBeforeBinding) {
  DataH entity = Entity(KOVOxaValueNode), set = Set();
  DataH charac;
  ASSERT_EQ(S_OK, Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                         KOVOxaValuesDistributionModeLast, DataH(), charac, 0, 0));
  const unsigned int before = _Model->GetNbDataInCollection();
  // Each row gives a parent of the wrong class. A set accepts only a set above it, while entities
  // and characteristics refuse a characteristic as parent. The published text is the failed
  // condition as written in the factory, so rewording that condition means changing the row too.
  struct {
    const char* Kind;
    DataH Parent;
    const char* Text;
  } cases[] = {
      {"set", entity, "!iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootSet))"},
      {"set", charac, "!iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootSet))"},
      {"entity", charac, "iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))"},
      {"charac", charac, "iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))"},
  };
  for (auto& c : cases) {
    // The same statements run for every row, so the trace is what tells which one failed.
    SCOPED_TRACE(c.Text);
    DataH out;
    HRESULT result;
    if (std::string(c.Kind) == "set")
      result = Factory().CreateSet(3, KOVOxaValueNode, c.Parent, out, 0, 0);
    else if (std::string(c.Kind) == "entity")
      result = Factory().CreateEntity(4, KOVOxaValueNode, c.Parent, out, 0, 0);
    else
      result = Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                      KOVOxaValuesDistributionModeLast, c.Parent, out, 0, 0);
    EXPECT_EQ(E_FAIL, result);
    EXPECT_EQ(KOVTakePublishedError(),
              (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, c.Text, -1}));
    EXPECT_TRUE(out.IsNull());
  }
  // A set whose data type was changed is no set parent.
  ASSERT_EQ(S_OK, set->SetDataType(KOVOxaDataTypeEntity));
  DataH out;
  // The object is still of the set class and passes the class check used in the table. Only the
  // second check, on its data type, can refuse it.
  EXPECT_EQ(E_FAIL, Factory().CreateSet(3, KOVOxaValueNode, set, out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError().Text, "iParentDataType != KOVOxaDataTypeSet");
  // Data built for a refused parent must not stay behind: the collection still counts the entity,
  // the set and the characteristic made at the start.
  EXPECT_EQ(before, _Model->GetNbDataInCollection());
  EXPECT_EQ(0u, entity->GetChildrenNumber());
  EXPECT_EQ(0u, charac->GetParentNumber());
  // A refused parent consumed its generated tag; a refused repeat consumes none.
  const unsigned int last = _Model->GetModelDataLastTag(0);
  EXPECT_EQ(E_FAIL, Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 0,
                                           KOVOxaValuesDistributionModeLast, DataH(), out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "iCharacRepeat <= 0", -1}));
  EXPECT_EQ(last, _Model->GetModelDataLastTag(0));
}

TEST_F(FactoryTest, DefinitionsThatCannotBeSizedAreRefusedBeforeBuilding) {
  DataH out;
  const unsigned int last = _Model->GetModelDataLastTag(0);
  // The value type and the mathematical type are each accepted elsewhere in these tests; it is the
  // combination of integer values with a vector that is refused.
  EXPECT_EQ(E_FAIL, Factory().CreateCharac(20, KOVOxaValueInteger, KOVOxaMathTypeVector, 3, 1,
                                           KOVOxaValuesDistributionModeLast, DataH(), out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION,
                               "mathematical type (1)", -1}));
  // The repeat is positive, so the check for a repeat of zero or less lets it through. At 8 bytes
  // a double, 2147483647 scalars need about 17 GB, more than a 32-bit length can express, and the
  // length check refuses it.
  EXPECT_EQ(E_FAIL,
            Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 0x7FFFFFFF,
                                   KOVOxaValuesDistributionModeLast, DataH(), out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  // Unlike a refused parent, a refused definition uses up no tag, which shows that sizing is
  // checked before the tag is generated.
  EXPECT_EQ(last, _Model->GetModelDataLastTag(0));
  EXPECT_EQ(0u, _Model->GetNbDataInCollection());
}

TEST_F(FactoryTest, OutOfRangePhysicalTypeOrCategoryIsRefusedBeforeBuilding) {
  const unsigned int last = _Model->GetModelDataLastTag(0);
  // One text serves all three kinds of creation. The accepted range runs from 0 to 40, both
  // included.
  const char* typeText = "!(iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType)";
  // Each row breaks one bound only, so the error can be tied to it. Characteristics take no
  // category, and the 0 in their rows is used only in the trace text.
  struct {
    const char* Kind;
    int PhysicalType;
    int Category;
    KOVPublishedError Error;
  } cases[] = {
      {"set", 41, KOVOxaValueNode, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
      {"set", -1, KOVOxaValueNode, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
      {"set",
       3,
       64,
       {KOVOxaErrorTypeINVALID_CONDITION, "iCategory > KOVOxaModelDataRootCategoryMax", -1}},
      {"entity", 41, KOVOxaValueNode, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
      {"entity", -5, KOVOxaValueGroup, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
      {"entity",
       4,
       64,
       {KOVOxaErrorTypeINVALID_CONDITION, "iCategory > KOVOxaModelDataRootCategoryMax", -1}},
      {"charac", 41, 0, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
      {"charac", -1, 0, {KOVOxaErrorTypeBAD_P_TYPE, typeText, -1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + std::to_string(c.PhysicalType) + " " +
                 std::to_string(c.Category));
    DataH out;
    HRESULT result;
    // The closing 1 asks for an orphan in all three calls. Data registered too early would then
    // show in the orphan count after the loop as well as in the collection.
    if (std::string(c.Kind) == "set")
      result = Factory().CreateSet(c.PhysicalType, (KOVOxaValue)c.Category, DataH(), out, 0, 1);
    else if (std::string(c.Kind) == "entity")
      result = Factory().CreateEntity(c.PhysicalType, (KOVOxaValue)c.Category, DataH(), out, 0, 1);
    else
      result = Factory().CreateCharac(c.PhysicalType, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                      KOVOxaValuesDistributionModeLast, DataH(), out, 0, 1);
    EXPECT_EQ(E_FAIL, result);
    EXPECT_EQ(KOVTakePublishedError(), c.Error);
    EXPECT_TRUE(out.IsNull());
  }
  EXPECT_EQ(last, _Model->GetModelDataLastTag(0));
  EXPECT_EQ(0u, _Model->GetNbDataInCollection());
  EXPECT_EQ(0, _Model->GetNbOrphanModelData());
  // The bounds themselves are accepted.
  DataH highest, lowest;
  // Type 40 and category 63 are the highest values accepted, one below the 41 and 64 refused
  // above; the next call takes the lowest type, 0.
  EXPECT_EQ(S_OK, Factory().CreateSet(40, (KOVOxaValue)63, DataH(), highest, 0, 0));
  EXPECT_EQ(S_OK, Factory().CreateEntity(0, KOVOxaValueNode, DataH(), lowest, 0, 0));
  EXPECT_EQ(40, highest->GetPhysicalType());
  EXPECT_EQ((KOVOxaValue)63, highest->GetDataCategory());
}

TEST_F(FactoryTest, ParentOfAnotherModelIsRefusedBeforeBuilding) {
  // Declared before the handles, so it is destroyed after them and they never outlive the model
  // their data belongs to.
  KOVOxaModelFieldModelUnshared other(KOVSimulationFieldModelType_Last, 40, nullptr, nullptr);
  DataH set, entity;
  ASSERT_EQ(S_OK, other.GetModelDataFactory().CreateSet(3, KOVOxaValueNode, DataH(), set, 0, 0));
  ASSERT_EQ(S_OK, other.GetModelDataFactory().CreateEntity(4, KOVOxaValueNode, set, entity, 0, 0));
  const unsigned int last = _Model->GetModelDataLastTag(0);
  // Every parent below is of a permitted kind: a set for the set, an entity for the other two. The
  // model comparison is therefore the only rule that can refuse them.
  const KOVPublishedError refused{KOVOxaErrorTypeINVALID_CONDITION,
                                  "_FieldModel != iParent->GetFieldModel()", -1};
  DataH out;
  EXPECT_EQ(E_FAIL, Factory().CreateSet(3, KOVOxaValueNode, set, out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(), refused);
  EXPECT_EQ(E_FAIL, Factory().CreateEntity(4, KOVOxaValueNode, entity, out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(), refused);
  EXPECT_EQ(E_FAIL, Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                           KOVOxaValuesDistributionModeLast, entity, out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(), refused);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(last, _Model->GetModelDataLastTag(0));
  EXPECT_EQ(0u, _Model->GetNbDataInCollection());
  // The one child is the entity created under the set in its own model; the refused set was not
  // attached.
  EXPECT_EQ(1u, set->GetChildrenNumber());
  EXPECT_EQ(0u, entity->GetChildrenNumber());
}

TEST_F(FactoryTest, UnboundFactoryIsRefused) {
  // A factory built on its own has no field model, and that is checked before anything else can be
  // created.
  KOVOxaModelFactory unbound;
  DataH out;
  EXPECT_EQ(E_FAIL, unbound.CreateSet(3, KOVOxaValueNode, DataH(), out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "_FieldModel", -1}));
  // A refused creation from an unbound factory leaves no model current.
  EXPECT_EQ(nullptr, KOVOxaModelFieldModel::_CurrentFieldModel);
  KOVOxaModelRootHandler_KOVOxaModelList list;
  EXPECT_EQ(E_FAIL, unbound.CreateUserList(list));
  KOVTakePublishedError();
}

TEST_F(FactoryTest, EntityParentMustBeASetOrAnEntity) {
  DataH set = Set();
  // Changing the data type does not change the class, so the rule against characteristic parents
  // does not fire. The later check of the data type, which admits only sets and entities, is the
  // one reached.
  ASSERT_EQ(S_OK, set->SetDataType(KOVOxaDataTypeCharac));
  DataH out;
  EXPECT_EQ(E_FAIL, Factory().CreateEntity(4, KOVOxaValueNode, set, out, 0, 0));
  EXPECT_EQ(
      KOVTakePublishedError(),
      (KOVPublishedError{
          KOVOxaErrorTypeINVALID_CONDITION,
          "iParentDataType != KOVOxaDataTypeSet && iParentDataType != KOVOxaDataTypeEntity", -1}));
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(0u, set->GetChildrenNumber());
}

TEST_F(FactoryTest, RefusedRepeatIsTracedWhenTheTraceIsOn) {
  // The trace must be on before the call, since the message is written at the moment of refusal.
  // The published error is the same either way.
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  DataH out;
  EXPECT_EQ(E_FAIL, Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, -3,
                                           KOVOxaValuesDistributionModeLast, DataH(), out, 0, 0));
  EXPECT_EQ(KOVTakePublishedError().Text, "iCharacRepeat <= 0");
  EXPECT_NE(std::string::npos, capture.Text().find("Repeat can not be Negative or NULL..."));
  // The trace is found by name, not owned by the test, so it would stay on for later tests. The
  // checks above are EXPECTs and do not return, so this line is reached even when they fail.
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
}

} // namespace
