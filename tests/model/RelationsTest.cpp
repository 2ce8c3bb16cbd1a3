/*
 * Checks parent and child links between items, from both ends. A link is one list element shared
 * by the parent's children list and the child's parent list, so adding or removing it at either
 * end changes both. Other tests cover linking by tag, links that carry a count, the registry of
 * orphans, and the apply-by lists that sets and entities hold. Two settings used here, the
 * duplicate switch and an environment variable, outlive a test and are put back by the test that
 * changes them.
 */
#include "DataRootTestSupport.h"

#include "KOVEnv.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVSysPool.h"

namespace {

// The element under the cursor after First, in a list of the item.
KOVOxaModelListElement* FirstElement(const ListH& iList) {
  RootH data;
  // First moves the list's own cursor, and CurrentListElement then reads the element at that
  // place. Using this helper during a walk over the same list would therefore restart the walk.
  // The item returned in data is not needed.
  iList.GetAccess()->First(data);
  return iList.GetAccess()->CurrentListElement();
}

class RelationsFixture : public DataRootFixture {
protected:
  // An item without children hands out the model's shared empty list, so the result can be read
  // without a null check.
  ListH Children(const DataH& iData) {
    ListH list;
    iData->GetChildrenList(list);
    return list;
  }
  ListH Parents(const DataH& iData) {
    ListH list;
    iData->GetParentList(list);
    return list;
  }
};
} // namespace

TEST_F(RelationsFixture, OneElementSitsInBothLists) {
  DataH set = Set(1), entity = Entity(2), group = Group(3);
  ASSERT_EQ(S_OK, set->AddChild(entity));
  // The same kind of link made from the child's end: the set's children number rises to 2 although
  // the set itself was not called.
  ASSERT_EQ(S_OK, group->AddParent(set));
  EXPECT_EQ(2u, set->GetChildrenNumber());
  EXPECT_EQ(1u, entity->GetParentNumber());
  // Comparing addresses shows that both lists hold the very same element, not two elements for the
  // same pair.
  EXPECT_EQ(FirstElement(Children(set)), FirstElement(Parents(entity)));
  RootH data;
  Parents(group)->First(data);
  EXPECT_EQ(set.GetAccess(), data.GetAccess());
  // An entity keeps its children in a plain extension made with the first child.
  DataH sub = Entity(4);
  EXPECT_EQ(nullptr, entity->GetDataExtension());
  ASSERT_EQ(S_OK, entity->AddChild(sub));
  ASSERT_NE(nullptr, entity->GetDataExtension());
  EXPECT_EQ(KOVOxaModelClassTypeDataExtension, entity->GetDataExtension()->GetClassType());
  EXPECT_EQ(1u, entity->GetChildrenNumber());
  // Names added later keep the children list through the upgrade.
  entity->SetDataUserName("kept");
  EXPECT_EQ(1u, entity->GetChildrenNumber());
  // The shared element is still the same one, so the upgrade carried the list over without
  // rebuilding its links.
  EXPECT_EQ(FirstElement(Children(entity)), FirstElement(Parents(sub)));

  ASSERT_EQ(S_OK, set->RemoveChild(entity));
  EXPECT_EQ(1u, set->GetChildrenNumber());
  EXPECT_EQ(0u, entity->GetParentNumber());
  // Removal from the child's end empties the parent's list too, just as RemoveChild emptied the
  // child's list above.
  ASSERT_EQ(S_OK, sub->RemoveParent(entity));
  EXPECT_EQ(0u, entity->GetChildrenNumber());
}

TEST_F(RelationsFixture, DataTypeRulesAndBadHandles) {
  DataH set = Set(1), child = Set(2), entity = Entity(3);
  // Linking an item to itself reports success, so callers cannot take S_OK as proof that a link
  // was made.
  EXPECT_EQ(S_OK, set->AddChild(set)); // itself: nothing
  EXPECT_EQ(0u, set->GetChildrenNumber());
  EXPECT_EQ(S_OK, set->AddChild(child));
  ExpectError(entity->AddChild(set), KOVOxaErrorTypeINVALID_CONDITION,
              "GetDataType() == KOVOxaDataTypeEntity && !(iChildDataType == "
              "KOVOxaDataTypeEntity || iChildDataType == KOVOxaDataTypeCharac)");
  ExpectError(set->AddChild(DataH()), KOVOxaErrorTypeINVALID_CONDITION, "iChild.IsNull()");
  // Removing a child that was never linked is an error.
  ExpectError(set->RemoveChild(entity), KOVOxaErrorTypeINVALID_CONDITION,
              "ioElementInList == NULL");
  // An empty parent handle is refused instead of stopping the program.
  ExpectError(entity->RemoveParent(DataH()), KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr");

  auto other = KOVNewUnsharedModel(5);
  // The other model is made current before the foreign entity is created, and the entity is then
  // inserted in that model's collection. Its model therefore differs from the set's, which is what
  // the refusal below needs.
  KOVOxaModelFieldModel::SetCurrentFieldModel(other.get());
  DataH foreign(new KOVOxaModelDataRootEntity(1, 1, KOVOxaValueNode));
  other->InsertInModelDataCollection(foreign);
  ExpectError(set->AddChild(foreign), KOVOxaErrorTypeINVALID_CONDITION,
              "thisFieldModel != iChild->GetFieldModel()");
  foreign.Nullify();
}

TEST_F(RelationsFixture, DuplicateChildSwitch) {
  DataH set = Set(1), entity = Entity(2);
  ASSERT_EQ(S_OK, set->AddChild(entity));
  ExpectError(set->AddChild(entity), KOVOxaErrorTypeINVALID_CONDITION,
              "!_RemoveDuplicateChildAtUnstream");
  // The switch returns its former value, 0 here and 1 when it is turned off again. While it is on,
  // a repeated child is accepted with S_OK but adds no link.
  EXPECT_EQ(0, KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(1));
  EXPECT_EQ(S_OK, set->AddChild(entity));
  const int tags[] = {2};
  EXPECT_EQ(S_OK, set->AddChildren(1, tags));
  // One real link and two tolerated repeats, one by handle and one by tag, still leave a single
  // element.
  EXPECT_EQ(1u, set->GetChildrenNumber());
  EXPECT_EQ(1u, entity->GetParentNumber());
  // The switch is static and would stay on for later tests. With it off, adding by tag refuses the
  // duplicate as adding by handle did.
  EXPECT_EQ(1, KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(0));
  ExpectError(set->AddChildren(1, tags), KOVOxaErrorTypeINVALID_CONDITION,
              "!_RemoveDuplicateChildAtUnstream");
}

TEST_F(RelationsFixture, OrphansFollowTheParents) {
  DataH set = Set(1), entity = Entity(2), other = Set(3);
  ASSERT_EQ(S_OK, _Model->InsertOrphanModelData(entity));
  EXPECT_TRUE(entity->IsOrphan());
  // Gaining a parent takes the item out of the orphan registry; losing the last one puts it back.
  ASSERT_EQ(S_OK, set->AddChild(entity));
  EXPECT_FALSE(entity->IsOrphan());
  EXPECT_EQ(0, _Model->GetNbOrphanModelData());
  ASSERT_EQ(S_OK, other->AddChild(entity));
  ASSERT_EQ(S_OK, entity->RemoveParent(set));
  EXPECT_FALSE(entity->IsOrphan()); // still one parent
  ASSERT_EQ(S_OK, entity->RemoveParent(other));
  EXPECT_TRUE(entity->IsOrphan());
  EXPECT_EQ(1, _Model->GetNbOrphanModelData());
  // The counting forms leave the registry alone.
  ASSERT_EQ(S_OK, entity->AddParentPyx(set, 1));
  // The entity now has a parent and is still registered as an orphan, so the two facts can
  // disagree after the counting forms.
  EXPECT_TRUE(entity->IsOrphan());
  KOVOxaModelDataRoot* previous = nullptr;
  // With 0 as the second argument the link goes away even though this is the only parent. With 1
  // it would stay at count 0, as CountingParentLinks shows.
  ASSERT_EQ(S_OK, entity->RemoveParentPyx(set, 0, previous));
  EXPECT_EQ(0u, entity->GetParentNumber());
  EXPECT_TRUE(entity->IsOrphan());
}

TEST_F(RelationsFixture, AddChildrenByTag) {
  DataH set = Set(1), a = Entity(2), b = Set(3);
  // Tag 2 is the entity, 1 the set itself, 99 names nothing and 3 is the other set. Four tags thus
  // make two links.
  const int tags[] = {2, 1, 99, 3};
  ASSERT_EQ(S_OK, set->AddChildren(4, tags)); // itself and an unknown tag are skipped
  EXPECT_EQ(2u, set->GetChildrenNumber());
  EXPECT_EQ(1u, b->GetParentNumber());
  ExpectError(set->AddChildren(1, nullptr), KOVOxaErrorTypeNULL_POINTER, "iChildrenTag");
  // Tags must be above zero unless very large models are allowed. The last case has a valid tag,
  // but it names a set, which an entity may not hold as a child.
  struct Case {
    int tag;
    const char* text;
  } bad[] = {{0, "iChildrenTag[iTag] <= 0"},
             {-5, "iChildrenTag[iTag] <= 0"},
             {3, "GetDataType() == KOVOxaDataTypeEntity && !(aChildDataType == "
                 "KOVOxaDataTypeEntity || aChildDataType == KOVOxaDataTypeCharac)"}};
  for (const Case& c : bad)
    ExpectError(a->AddChildren(1, &c.tag), KOVOxaErrorTypeINVALID_CONDITION, c.text);
  // Links made before a failing tag stay.
  const int mixed[] = {2, 0};
  DataH s2 = Set(4);
  ExpectError(s2->AddChildren(2, mixed), KOVOxaErrorTypeINVALID_CONDITION,
              "iChildrenTag[iTag] <= 0");
  // Tags are handled in order without undoing earlier work: 2 is linked, then 0 fails, and one
  // child remains.
  EXPECT_EQ(1u, s2->GetChildrenNumber());
  EXPECT_FALSE(set->HadCollectors()); // no collector characteristic among the children
}

TEST_F(RelationsFixture, CountingParentLinks) {
  DataH p = Set(1), q = Set(2), k = Entity(3);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, k->AddParentPyx(p, 1));
  EXPECT_EQ(1u, k->GetParentNumber());
  EXPECT_EQ(1u, p->GetChildrenNumber());
  // Adding the same parent again raises the counter on the existing element instead of making
  // another, so three calls give one link with count 3.
  EXPECT_EQ(3u, FirstElement(Parents(k))->GetExternalCounter());
  // Starting from a non-null value makes the later null check meaningful: the call itself must
  // have cleared it. The count goes from 3 to 1 and no parent is handed back while some count is
  // left.
  KOVOxaModelDataRoot* previous = k;
  ASSERT_EQ(S_OK, k->RemoveParentPyx(p, 1, previous));
  ASSERT_EQ(S_OK, k->RemoveParentPyx(p, 1, previous));
  EXPECT_EQ(nullptr, previous);
  EXPECT_EQ(1u, FirstElement(Parents(k))->GetExternalCounter());
  // P is the only parent: the link stays at count 0 and P is handed back.
  ASSERT_EQ(S_OK, k->RemoveParentPyx(p, 1, previous));
  EXPECT_EQ(p.GetAccess(), previous);
  EXPECT_EQ(1u, k->GetParentNumber());
  // With a second parent after it, the last count removes the link.
  ASSERT_EQ(S_OK, k->AddParentPyx(q, 1));
  // P's link was kept at count 0, so this call brings it back to 1. The next removal takes it to 0
  // again, and now Q can be handed back in its place.
  ASSERT_EQ(S_OK, k->AddParentPyx(p, 1));
  ASSERT_EQ(S_OK, k->RemoveParentPyx(p, 1, previous));
  EXPECT_EQ(q.GetAccess(), previous);
  EXPECT_EQ(1u, k->GetParentNumber());
  EXPECT_EQ(0u, p->GetChildrenNumber());
  ExpectError(k->AddParentPyx(nullptr, 1), KOVOxaErrorTypeNULL_POINTER, "iParentPtr");
  // An item that never had a parent has no parent list, and this is reported as an error.
  ExpectError(Entity(9)->RemoveParentPyx(p, 1, previous), KOVOxaErrorTypeNULL_POINTER,
              "aParentListPtr");
}

TEST_F(RelationsFixture, QueriesOnParentsAndChildren) {
  DataH s1 = Set(1), s2 = Set(2), e = Entity(3, 7), f = Entity(4, 8);
  EXPECT_EQ(_Model->GetEmptyList(KOVOxaListTypeParent), Parents(e));
  EXPECT_EQ(_Model->GetEmptyList(KOVOxaListTypeChild), Children(s1));
  // The handle is filled beforehand so that the null result shows it was reset. Finding no child
  // of the type is still S_OK, so callers must test the handle.
  DataH found = e;
  EXPECT_EQ(S_OK, s1->GetChildOfType(7, found));
  EXPECT_TRUE(found.IsNull());
  s1->AddChild(f);
  s1->AddChild(e);
  EXPECT_EQ(0, e->HadMoreThanOneParentNotDead());
  s2->AddChild(e);
  // The answer is 32, not 1, so callers should test for non-zero. The variant that ignores dead
  // parents does return 1.
  EXPECT_EQ(32, e->HadMoreThanOneParent());
  EXPECT_EQ(1, e->HadMoreThanOneParentNotDead());
  // With S2 dead only S1 counts, so there is still a living parent but no longer more than one.
  s2->AddFlagToDataStatus(KOVOxaStatusDead, 0);
  EXPECT_EQ(0, e->HadMoreThanOneParentNotDead());
  EXPECT_EQ(1, e->HadParentNotDead());
  // The children are F of type 8, then E of type 7, so the search has to pass over the first
  // child.
  EXPECT_EQ(S_OK, s1->GetChildOfType(7, found));
  EXPECT_EQ(e.GetAccess(), found.GetAccess());
  // With the undo mode on, a dead child of the type is passed over.
  e->AddFlagToDataStatus(KOVOxaStatusDead, 0);
  EXPECT_EQ(S_OK, s1->GetChildOfType(7, found));
  EXPECT_TRUE(found.IsNull());
  _Model->SetUndoMode(0);
  EXPECT_EQ(S_OK, s1->GetChildOfType(7, found));
  EXPECT_EQ(e.GetAccess(), found.GetAccess());
}

TEST_F(RelationsFixture, KindListsStopOnTheOtherKind) {
  DataH set = Set(1), applier = Entity(2);
  // A set's extension holds its apply-by list: asking it for children is a broken invariant.
  ListH user;
  // The user list serves only as a source of list elements. It lets an apply-by list be filled
  // without calling AddApplyTo first.
  _Model->GetModelDataFactory().CreateUserList(user);
  ASSERT_EQ(S_OK, user->Add(set.GetAccess()));
  ASSERT_EQ(S_OK, set->AddInApplyByList(applier, user->CurrentListElement()));
  EXPECT_TRUE(set->HadApplyBy());
  ASSERT_NE(nullptr, set->GetDataExtension());
  // Asking for the number of children is allowed and gives 0, while asking for the list itself
  // stops the program.
  EXPECT_EQ(0u, set->GetDataExtension()->GetChildrenNumber());
  ListH list;
  EXPECT_DEATH(set->GetDataExtension()->GetChildrenList(list),
               "AssertionFailed:_ExtensionList->GetListType\\(\\) == KOVOxaListTypeChild");
  // Saved now because the next Add moves the cursor to the new element, and the final comparison
  // needs this one.
  KOVOxaModelListElement* first = user->CurrentListElement();
  // An entity that is applied to holds an apply-by list, not an apply-to one.
  ASSERT_EQ(S_OK, user->Add(applier.GetAccess()));
  ASSERT_EQ(S_OK, applier->AddInApplyByList(set, user->CurrentListElement()));
  EXPECT_TRUE(applier->HadApplyBy());
  EXPECT_FALSE(applier->HadApplyTo());
  KOVOxaModelListElement* removed = nullptr;
  EXPECT_EQ(S_OK, set->RemoveInApplyByList(applier, -1, removed));
  EXPECT_EQ(first, removed);
  EXPECT_FALSE(Set(3)->HadApplyBy());
}

TEST_F(RelationsFixture, ModelWithCyclesAndSharedChildrenIsReleased) {
  {
    // The handles end with this scope, before the model is reset, so what remains is held by the
    // model and by the links, including the cycle between A and B.
    DataH a = Set(1), b = Set(2), c = Entity(3), d = Entity(4);
    a->AddChild(b);
    b->AddChild(a); // a cycle
    a->AddChild(c);
    b->AddChild(c); // shared
    c->AddChild(d);
    _Model->InsertOrphanModelData(Entity(5).GetAccess());
  }
  _Model.reset(); // a leak of the cycle would show under the sanitizers
}

TEST_F(RelationsFixture, VeryLargeModelsAcceptAnyTag) {
  // "0" converts and leaves the number at 0: the switch is on for the whole process.
  KOVSetEnv("KOVOxaAllowVeryLargeModels", "0");
  DataH set = Set(1), entity = Entity(2);
  // Under the normal rule the leading 0 would fail the whole call before 2 was reached.
  const int tags[] = {0, -1, 2};
  EXPECT_EQ(S_OK, set->AddChildren(3, tags)); // 0 and 0xFFFFFFFF name no item: passed over
  EXPECT_EQ(1u, set->GetChildrenNumber());
  // The checks above are EXPECT, not ASSERT, so a failure there still reaches this line and the
  // setting does not leak into later tests.
  KOVSetEnv("KOVOxaAllowVeryLargeModels", nullptr);
}
