/*
 * Builds apply-to and apply-by relations between items of the fixture's model and checks what each
 * side reports. A relation takes two steps: AddApplyTo on the applier creates a list element and
 * returns it through an out handle, then AddInApplyByList gives that same element to the applied
 * item. The order matters because the second step needs the element from the first. The tests then
 * read the element from both sides, take it out again, provoke refusals, or release the whole
 * model with relations still in place.
 */
#include "DataRootTestSupport.h"

#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVSysPool.h"

namespace {

// The cast is unchecked, so the handle must really hold an entity. It is needed because the tests
// call the apply-to methods on the concrete type, while the apply-by ones are reached through the
// plain handle.
KOVOxaModelDataRootEntity* AsEntity(const DataH& iData) {
  return static_cast<KOVOxaModelDataRootEntity*>(iData.GetAccess());
}
KOVOxaModelDataRootGroup* AsGroup(const DataH& iData) {
  return static_cast<KOVOxaModelDataRootGroup*>(iData.GetAccess());
}
// Reads the element from its apply-to side, where its data is a target object wrapping the applied
// item. The same element asked for KOVOxaListTypeApplyBy yields the applier itself, so this cast
// is right for the apply-to side only. The element must not be null.
const KOVOxaModelListElementTarget* TargetOf(const ElemH& iElement) {
  return static_cast<const KOVOxaModelListElementTarget*>(
      iElement->GetElementData(KOVOxaListTypeApplyTo));
}
} // namespace

TEST_F(DataRootFixture, ApplicationSitsInBothLists) {
  DataH applier = Entity(1), applied = Set(2);
  ElemH e;
  ASSERT_EQ(S_OK, AsEntity(applier)->AddApplyTo(applied, -1, KOVOxaPositionSet, e));
  ASSERT_FALSE(e.IsNull());
  EXPECT_TRUE(applier->HadApplyTo());
  // Only the applier's half exists at this point. The applied item learns of the relation when
  // AddInApplyByList runs.
  EXPECT_FALSE(applier->HadApplyBy());
  EXPECT_EQ(applied.GetAccess(), TargetOf(e)->GetTargetData());
  EXPECT_EQ(KOVOxaModelListTargetTypeStrong, TargetOf(e)->GetTargetType());
  ASSERT_EQ(S_OK, applied->AddInApplyByList(applier, e));
  EXPECT_TRUE(applied->HadApplyBy());
  EXPECT_EQ(applier.GetAccess(), e->GetElementData(KOVOxaListTypeApplyBy));
  // The applied item's half comes off first, then the applier's.
  KOVOxaModelListElement* removed = nullptr;
  // Here removed is an output: it receives the element that left the apply-by list. The handle e
  // still refers to that element, so comparing the two pointers is valid.
  ASSERT_EQ(S_OK, applied->RemoveInApplyByList(applier, -1, removed));
  EXPECT_EQ(e.GetAccess(), removed);
  // Here removed is an input, naming the element whose other half has just come off. That is why
  // the apply-by side has to go first.
  ASSERT_EQ(S_OK, AsEntity(applier)->RemoveInApplyToList(applied, -1, removed));
  ListH list;
  AsEntity(applier)->GetApplyList(list, KOVOxaListTypeApplyTo);
  EXPECT_EQ(0u, list->GetListLength());
}

TEST_F(DataRootFixture, PlainOrPositionedTarget) {
  DataH applier = Group(1), applied = Entity(2);
  // The first two rows give a plain target: number 0, qualifier Last, and position Element or
  // Group. Each later row changes one value of the first row, and that alone gives a positioned
  // target. For example {1, Element, Last} differs only in its number.
  struct Case {
    unsigned number;
    KOVOxaPosition position;
    KOVOxaApplyQualifier qualifier;
    KOVOxaModelClassType expected;
  } cases[] = {
      {0, KOVOxaPositionElement, KOVOxaApplyQualifierLast, KOVOxaModelClassTypeListElementTarget},
      {0, KOVOxaPositionGroup, KOVOxaApplyQualifierLast, KOVOxaModelClassTypeListElementTarget},
      {0, KOVOxaPositionCenter, KOVOxaApplyQualifierLast,
       KOVOxaModelClassTypeListElementTargetPositioned},
      {1, KOVOxaPositionElement, KOVOxaApplyQualifierLast,
       KOVOxaModelClassTypeListElementTargetPositioned},
      {0, KOVOxaPositionElement, KOVOxaApplyQualifierNone,
       KOVOxaModelClassTypeListElementTargetPositioned},
  };
  for (const Case& c : cases) {
    ElemH byHandle, byTag;
    ASSERT_EQ(S_OK, AsGroup(applier)->AddApplyTo(applied, -1, c.number, c.position, c.qualifier,
                                                 byHandle));
    EXPECT_EQ(c.expected, TargetOf(byHandle)->GetClassType()) << c.position << " " << c.number;
    // Names the applied item by its tag, 2, instead of by handle. The choice between plain and
    // positioned must not depend on which form is used.
    ASSERT_EQ(S_OK, AsGroup(applier)->AddApplyTo(2u, 0, c.number, c.position, c.qualifier, byTag));
    EXPECT_EQ(c.expected, TargetOf(byTag)->GetClassType());
    // A target given by tag stays unrealized after the call, even though an item with tag 2 is
    // alive in the model.
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(byTag)->GetTargetType());
  }
  // Without number and qualifier the target is plain whatever the position.
  ElemH plain;
  ASSERT_EQ(S_OK, AsGroup(applier)->AddApplyTo(applied, -1, KOVOxaPositionCenter, plain));
  EXPECT_EQ(KOVOxaModelClassTypeListElementTarget, TargetOf(plain)->GetClassType());
  // A plain target still keeps its position. Center with number 0 and qualifier Last gave a
  // positioned target in the table, so the class alone does not tell whether a position was set.
  EXPECT_EQ(KOVOxaPositionCenter, TargetOf(plain)->GetPosition());
}

TEST_F(DataRootFixture, EntityEitherAppliesOrIsAppliedTo) {
  // An entity has one apply list, whose type is settled by its first relation. Here item 1 becomes
  // an applier and item 2 an applied item, and each must then refuse the opposite role.
  DataH applier = Entity(1), applied = Entity(2), group = Group(3), target = Set(4);
  ElemH e, f;
  ASSERT_EQ(S_OK, AsEntity(applier)->AddApplyTo(applied, -1, KOVOxaPositionNode, e));
  ASSERT_EQ(S_OK, applied->AddInApplyByList(applier, e));
  // Refused before anything is bound: a model stream can ask for either.
  ASSERT_EQ(S_OK, AsEntity(applier)->AddApplyTo(target, -1, KOVOxaPositionSet, f));
  // The element f comes from a successful AddApplyTo, so the list type is the only reason left for
  // this refusal.
  ExpectError(applier->AddInApplyByList(group, f), KOVOxaErrorTypeINVALID_CONDITION,
              "_ApplyList->GetListType() != KOVOxaListTypeApplyBy");
  ExpectError(AsEntity(applied)->AddApplyTo(target, -1, KOVOxaPositionSet, f),
              KOVOxaErrorTypeINVALID_CONDITION,
              "_ApplyList->GetListType() != KOVOxaListTypeApplyTo");
  EXPECT_TRUE(applied->HadApplyBy());
  EXPECT_FALSE(applied->HadApplyTo());
  // The other side of a one-list entity is a broken invariant where no stream reaches.
  KOVOxaModelListElement* removed = nullptr;
  // A death test runs its statement in a child process, so the lists and removed are unchanged
  // here afterwards. The backslashes escape the parentheses in the regular expression.
  EXPECT_DEATH(applier->RemoveInApplyByList(group, -1, removed),
               "AssertionFailed:_ApplyList->GetListType\\(\\) == KOVOxaListTypeApplyBy");
  // A group may do both.
  ASSERT_EQ(S_OK, AsGroup(group)->AddApplyTo(target, -1, KOVOxaPositionSet, f));
  ElemH g;
  ASSERT_EQ(S_OK, AsEntity(applier)->AddApplyTo(group, -1, KOVOxaPositionGroup, g));
  ASSERT_EQ(S_OK, group->AddInApplyByList(applier, g));
  EXPECT_TRUE(group->HadApplyTo());
  EXPECT_TRUE(group->HadApplyBy());
  // Handing over the list of the other type empties the out handle and keeps the list.
  ListH list(nullptr);
  EXPECT_EQ(S_OK, AsEntity(applier)->GetAndRemoveApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_TRUE(list.IsNull());
  EXPECT_TRUE(applier->HadApplyTo());
  // Taking the list of the matching type detaches it from the entity, which then reports no
  // application. The call with the other type has to come first, while there is still a list to
  // keep.
  EXPECT_EQ(S_OK, AsEntity(applier)->GetAndRemoveApplyList(list, KOVOxaListTypeApplyTo));
  EXPECT_FALSE(list.IsNull());
  EXPECT_FALSE(applier->HadApplyTo());
}

TEST_F(DataRootFixture, NothingToRemoveOnItemsWithoutLists) {
  DataH entity = Entity(1), group = Group(2), set = Set(3);
  KOVOxaModelListElement* removed = nullptr;
  // With no apply list there is nothing to look up, so even a null element is accepted and the
  // call succeeds.
  EXPECT_EQ(S_OK, AsEntity(entity)->RemoveInApplyToList(set, -1, nullptr));
  EXPECT_EQ(S_OK, AsGroup(group)->RemoveInApplyToList(set, -1, nullptr));
  EXPECT_EQ(S_OK, set->RemoveInApplyByList(entity, -1, removed));
  EXPECT_EQ(S_OK, entity->UnchainInApplyByList(ElemH()));
  EXPECT_EQ(S_OK, AsEntity(entity)->UpdateApplyList());
  EXPECT_EQ(S_OK, AsGroup(group)->UpdateApplyList());
  EXPECT_EQ(nullptr, set->GetDataExtension()); // a set's first apply-by makes it, not a removal
}

TEST_F(DataRootFixture, AllocateApplyListRestoresTheCurrentModel) {
  DataH entity = Entity(1);
  auto other = KOVNewUnsharedModel(5);
  // Making another model current separates the two possible sources of the list: the item's own
  // model and the current one.
  KOVOxaModelFieldModel::SetCurrentFieldModel(other.get());
  // A type that is not an apply type gives a null pointer and an error. The current model must be
  // put back on this path as well as on success.
  EXPECT_EQ(nullptr, entity->AllocateApplyList(KOVOxaListTypeChild));
  EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, LastError());
  KOVTestResetErrors();
  EXPECT_EQ(other.get(), KOVOxaModelFieldModel::_CurrentFieldModel);
  // Counts the live blocks in a model's own pool for lists, which shows which model an allocation
  // came from.
  auto liveLists = [](KOVOxaModelFieldModel& iModel) {
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(iModel.GetPool(KOVOxaModelClassTypeList)), nullptr,
                      &info, 1);
    return info.LiveBlocks;
  };
  // Both counts are taken after the refused call, so only the next allocation can change them.
  const size_t before = liveLists(*_Model), otherBefore = liveLists(*other);
  ListH list(entity->AllocateApplyList(KOVOxaListTypeApplyBy));
  EXPECT_EQ(other.get(), KOVOxaModelFieldModel::_CurrentFieldModel);
  EXPECT_EQ(KOVOxaListTypeApplyBy, list->GetListType());
  EXPECT_EQ(before + 1, liveLists(*_Model)); // from the item's own model
  EXPECT_EQ(otherBefore, liveLists(*other));
}

TEST_F(DataRootFixture, ModelWithApplicationsIsReleased) {
  {
    // The handles live in an inner scope so that they let go of the items before the model is
    // reset. What then holds the items is the model and their links: a applies to b and c, and b
    // is also a child of c.
    DataH a = Group(1), b = Entity(2), c = Set(3);
    ElemH e, f;
    AsGroup(a)->AddApplyTo(b, -1, KOVOxaPositionNode, e);
    b->AddInApplyByList(a, e);
    AsGroup(a)->AddApplyTo(c, -1, KOVOxaPositionSet, f);
    c->AddInApplyByList(a, f);
    c->AddChild(b);
  }
  _Model.reset(); // the application cycles are cut by the reset; the sanitizers see any leak
}

TEST_F(DataRootFixture, ApplyListsAsTheDataRootHandsThemOut) {
  DataH applier = Entity(1), set = Set(2), group = Group(3), charac = Charac(4);
  ListH list;
  // A set has no apply-to list: the shared empty one of type 2.
  EXPECT_EQ(S_OK, set->GetApplyList(list, KOVOxaListTypeApplyTo));
  EXPECT_EQ(_Model->GetEmptyList(KOVOxaListTypeApplyTo), list);
  ElemH e;
  ASSERT_EQ(S_OK, AsEntity(applier)->AddApplyTo(set, -1, KOVOxaPositionSet, e));
  ASSERT_EQ(S_OK, set->AddInApplyByList(applier, e));
  EXPECT_EQ(S_OK, applier->GetApplyList(list, KOVOxaListTypeApplyTo));
  EXPECT_EQ(1u, list->GetListLength());
  // The entity's only list is of the other type, so the shared empty list is returned.
  // GetAndRemoveApplyList differs: it gives a null handle in that case.
  EXPECT_EQ(S_OK, applier->GetApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_EQ(_Model->GetEmptyList(KOVOxaListTypeApplyBy), list);
  EXPECT_EQ(S_OK, set->GetApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_EQ(1u, list->GetListLength());
  EXPECT_EQ(S_OK, group->GetApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_TRUE(list->IsMustBeEmpty());
  // The handle still held the group's list from the call above, so finding it null shows that a
  // failing call clears it.
  EXPECT_EQ(E_FAIL, charac->GetApplyList(list, KOVOxaListTypeApplyTo));
  EXPECT_TRUE(list.IsNull());
  // The list is handed over with its element still inside, and the set no longer counts as applied
  // to.
  EXPECT_EQ(S_OK, set->GetAndRemoveApplyList(list, KOVOxaListTypeApplyBy));
  EXPECT_EQ(1u, list->GetListLength());
  EXPECT_FALSE(set->HadApplyBy());
}
