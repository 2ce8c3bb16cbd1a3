/*
 * Exercises list elements, which link into rings on two sides, and the targets they carry in apply
 * lists, either strong (holding the item) or weak (holding a tag and a model ID until realised).
 * The first tests work on elements and targets alone. The later ones put a second model beside the
 * list's own, so that realising has to find the item there and enter the element in its ApplyBy
 * list, and unrealising has to undo both. Tests that compare live blocks with the starting count
 * keep their handles in an inner block, so that these are released before the comparison.
 */
#include "ListTestFixture.h"

#include "KOVMathTransformation.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVZynSequenceOfInt.h"

class ListTargetFixture : public ListFixture {
protected:
  // The base set-up must run first because it provides _Model, which the link is registered in.
  // The far item is created and inserted while its own model is current, then the list's model is
  // made current again for the test bodies.
  void SetUp() override {
    ListFixture::SetUp();
    _LinkedModel = KOVNewUnsharedModel(10);
    _Linked = _LinkedModel.get();
    // The linked model is model ID 0 of the list's model.
    KOVZynSequenceOfInt tags;
    tags.Append(7);
    ASSERT_EQ(S_OK, _Model->GetLinkManager()->AppendLinkedToModel(_Linked, tags,
                                                                  KOVMathTransformation()));
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Linked);
    _Far = DataH(new ListTestData(42, 2));
    ASSERT_EQ(S_OK, _Linked->InsertInModelDataCollection(_Far));
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  }
  // The handle on the far item is dropped while its model still exists, and the linked model is
  // destroyed last, after the base fixture has taken down its side.
  void TearDown() override {
    _Far.Nullify();
    ListFixture::TearDown();
    _LinkedModel.reset();
  }
  // The elements of the far item's ApplyBy list.
  std::vector<KOVOxaModelListElement*> FarApplyBy() const {
    // The walk moves the list's own cursor, so CurrentListElement gives the element behind the
    // data just read; null data ends it. The returned pointers hold no reference and are only good
    // for comparing.
    std::vector<KOVOxaModelListElement*> elements;
    ListH applyBy;
    EXPECT_EQ(S_OK, _Far->GetApplyList(applyBy, KOVOxaListTypeApplyBy));
    RootH data;
    for (applyBy->First(data); !data.IsNull(); applyBy->Next(data))
      elements.push_back(applyBy->CurrentListElement());
    return elements;
  }
  // An ApplyTo list of D(0) holding one unrealised target on tag 42 of model ID 0.
  ListH ApplyList() {
    ListH applyTo = NewList(KOVOxaListTypeApplyTo);
    EXPECT_EQ(S_OK,
              applyTo->Add(RootH(new KOVOxaModelListElementTarget(42, 0, KOVOxaPositionNode))));
    // Add leaves the cursor on the new element, whose ApplyBy side still lacks the applier.
    // Without this source the element would not count as a weak link.
    applyTo->CurrentListElement()->SetElementData(KOVOxaListTypeApplyBy) = D(0);
    return applyTo;
  }
  // The cast is unchecked: the cursor must stand on an element whose ApplyTo side holds a target,
  // not plain data.
  static KOVOxaModelListElementTarget* TargetOf(ListH& iList) {
    return static_cast<KOVOxaModelListElementTarget*>(
        iList->CurrentListElement()->GetElementData(KOVOxaListTypeApplyTo));
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _LinkedModel;
  KOVOxaModelFieldModel* _Linked = nullptr;
  DataH _Far;
};

TEST_F(ListFixture, ElementLinksAndData) {
  {
    ElemH e(new KOVOxaModelListElement(RootH(D(0))));
    EXPECT_EQ(e.GetAccess(), e->GetNext(0));
    EXPECT_EQ(e.GetAccess(), e->GetPrevious(0));
    EXPECT_EQ(nullptr, e->GetNext(1));
    EXPECT_EQ(D(0), e->GetElementData(KOVOxaListTypeChild));
    EXPECT_EQ(nullptr, e->GetElementData(KOVOxaListTypeParent));
    EXPECT_EQ(3u, e->GetReferenceCount()); // the handle and its own two links

    ElemH other(new KOVOxaModelListElement(RootH(D(1))));
    // Only the forward link of side 1 is set; nothing fills in the backward one, so GetPrevious(1)
    // stays null. List types select a side too: ApplyBy reads the same link as index 1.
    e->SetNext(1) = other;
    EXPECT_TRUE(e->HasElementLink());
    EXPECT_EQ(nullptr, e->GetPrevious(1));
    EXPECT_EQ(other.GetAccess(), e->GetNext(KOVOxaListTypeApplyBy));
    // Side 1 still leads to the other element, so a link remains. Once that is cleaned as well the
    // answer is false, although side 0 points at the element itself: a self-link does not count.
    e->CleanLink(0);
    EXPECT_TRUE(e->HasElementLink());
    e->SetElementData(KOVOxaListTypeParent) = D(2);
    e->CleanLink(1);
    EXPECT_FALSE(e->HasElementLink());
    EXPECT_EQ(D(2), e->GetElementData(1));

    e->SetNext(KOVOxaListTypeParent) = other;
    // CleanMembers clears both the data and the links of one side, where CleanLink above kept the
    // data. Side 0 keeps D(0) and its self-link.
    e->CleanMembers(KOVOxaListTypeApplyBy);
    EXPECT_EQ(nullptr, e->GetElementData(1));
    EXPECT_FALSE(e->HasElementLink());
    EXPECT_EQ(D(0), e->GetElementData(0));
    EXPECT_EQ(e.GetAccess(), e->GetNext(0));

    unsigned n = 0;
    // The external counter stops at 65535, the largest 16-bit value. One more call fails, sets the
    // output to 0xFFFFFFFF and leaves the counter at 65535 instead of wrapping to 0; no error is
    // published.
    for (int i = 0; i < 65535; ++i)
      ASSERT_EQ(S_OK, e->AddRefExternalCounter(n));
    EXPECT_EQ(65535u, n);
    EXPECT_EQ(E_FAIL, e->AddRefExternalCounter(n));
    EXPECT_EQ(0xFFFFFFFFu, n);
    EXPECT_EQ(65535u, e->GetExternalCounter());
    EXPECT_EQ(KOVPublishedError{}, KOVTakePublishedError());

    EXPECT_EQ(0, e->IsWeakLink()); // no source data
    EXPECT_DEATH(e->IsRealizedTarget(), "AssertionFailed:!_TargetData.IsNull\\(\\) && "
                                        "!_SourceData.IsNull\\(\\)");
    // An element linked to itself holds references to itself, so dropping the handle alone would
    // never free it. Cleaning side 0 breaks that cycle.
    e->CleanMembers(0);
    other->CleanMembers(0);
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

TEST_F(ListFixture, StrongAndWeakTargets) {
  {
    const unsigned before = D(0)->GetReferenceCount();
    TargetH strong(new KOVOxaModelListElementTarget(DataH(D(0)), KOVOxaPositionFace));
    EXPECT_EQ(KOVOxaModelListTargetTypeStrong, strong->GetTargetType());
    EXPECT_EQ(KOVOxaPositionFace, strong->GetPosition());
    EXPECT_EQ(-1, strong->GetTargetFieldModelID());
    EXPECT_EQ(1, strong->IsRealizedTarget());
    EXPECT_EQ(10, strong->GetTargetDataTag());
    EXPECT_EQ(before + 1, D(0)->GetReferenceCount());
    EXPECT_EQ(0u, strong->GetPositionNumber());
    EXPECT_EQ(KOVOxaApplyQualifierNone, strong->GetPositionQualifier());
    // A strong target stores no dead bit and refuses one. It answers from the status of the item
    // it holds, as the next steps show.
    EXPECT_EQ(E_FAIL, strong->SetIsTargetDataDead(1));
    EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION,
                                 "GetTargetType() == KOVOxaModelListTargetTypeUndefined || "
                                 "GetTargetType() == KOVOxaModelListTargetTypeStrong"}),
              KOVTakePublishedError());
    D(0)->SetDataStatus(KOVOxaStatusDead);
    EXPECT_EQ(1, strong->IsTargetDataDead());
    // A strong target has nothing to realise, so the call succeeds even with a Child list type,
    // which makes an unrealised weak target assert further down.
    EXPECT_EQ(S_OK, strong->RealizeTarget(RootH(D(1)), nullptr, KOVOxaListTypeChild));
    strong->CleanMembers();
    EXPECT_EQ(before, D(0)->GetReferenceCount());
    EXPECT_EQ(KOVOxaModelListTargetTypeUndefined, strong->GetTargetType());
    EXPECT_EQ(KOVOxaPositionLast, strong->GetPosition());
    EXPECT_DEATH(strong->GetTargetData(),
                 "AssertionFailed:GetTargetType\\(\\) != KOVOxaModelListTargetTypeUndefined");
    strong = nullptr;

    TargetH weak(new KOVOxaModelListElementTarget(42, 3, KOVOxaPositionNode));
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, weak->GetTargetType());
    EXPECT_EQ(nullptr, weak->GetTargetData());
    EXPECT_EQ(42, weak->GetTargetDataTag());
    EXPECT_EQ(3, weak->GetTargetFieldModelID());
    EXPECT_EQ(0, weak->IsRealizedTarget());
    EXPECT_EQ(0, weak->IsTargetDataDead());
    // With no item to ask, an unrealised weak target keeps the dead bit itself.
    EXPECT_EQ(S_OK, weak->SetIsTargetDataDead(1));
    EXPECT_EQ(1, weak->IsTargetDataDead());
    EXPECT_DEATH(weak->RealizeTarget(RootH(D(1)), nullptr, KOVOxaListTypeChild),
                 "AssertionFailed:iListType == KOVOxaListTypeApplyTo \\|\\| iListType == "
                 "KOVOxaListTypeApplyBy");

    // A model ID of -1 publishes an error but the target is still built. It keeps the low 29 bits
    // of -1, so the ID reads back as 0x1FFFFFFF and not as -1.
    TargetH minusOne(new KOVOxaModelListElementTarget(7, -1, KOVOxaPositionNode));
    EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "iFieldModelID == -1"}),
              KOVTakePublishedError());
    EXPECT_EQ(0x1FFFFFFF, minusOne->GetTargetFieldModelID());

    // Given an item and a model ID, a weak target is realised from the start and takes its tag,
    // 20, from the item. Its dead bit can then no longer be set.
    TargetH realised(new KOVOxaModelListElementTarget(DataH(D(1)), 2, KOVOxaPositionNode));
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakRealized, realised->GetTargetType());
    EXPECT_EQ(D(1), realised->GetTargetData());
    EXPECT_EQ(20, realised->GetTargetDataTag());
    EXPECT_DEATH(realised->SetIsTargetDataDead(1),
                 "AssertionFailed:GetType\\(\\) == KOVOxaModelListTargetTypeWeakUnRealized");

    TargetH positioned(new KOVOxaModelListElementTargetPositioned(DataH(D(2)), KOVOxaPositionEdge,
                                                                  17u, KOVOxaApplyQualifierLower));
    EXPECT_TRUE(positioned->IsPositioned());
    EXPECT_EQ(17u, positioned->GetPositionNumber());
    EXPECT_EQ(KOVOxaApplyQualifierLower, positioned->GetPositionQualifier());
    EXPECT_EQ(KOVOxaPositionEdge, positioned->GetPosition());
    TargetH positionedWeak(new KOVOxaModelListElementTargetPositioned(5, 1, KOVOxaPositionGauss, 2u,
                                                                      KOVOxaApplyQualifierMain));
    EXPECT_EQ(5, positionedWeak->GetTargetDataTag());
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

TEST_F(ListTargetFixture, RealizeNeedsARegisteredModelID) {
  ListH unknown = NewList(KOVOxaListTypeApplyTo);
  unknown->Add(RootH(new KOVOxaModelListElementTarget(42, 1, KOVOxaPositionNode)));
  unknown->CurrentListElement()->SetElementData(KOVOxaListTypeApplyBy) = D(0);
  // Another model than the list's is made current so that the check after the failure can tell
  // that realising left the current model as it was. Only ID 0 is registered, so ID 1 leads
  // nowhere.
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Linked);
  EXPECT_EQ(E_FAIL, unknown->RealizeCurrentElementTarget());
  EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVTakePublishedError().Type);
  EXPECT_EQ(_Linked, KOVOxaModelFieldModel::_CurrentFieldModel);
  EXPECT_EQ(0, unknown->IsRealizedCurrentElementTarget());
}

TEST_F(ListTargetFixture, RealizeAndUnRealizeAcrossModels) {
  {
    ListH applyTo = ApplyList();
    KOVOxaModelListElement* element = applyTo->CurrentListElement();
    EXPECT_EQ(1, element->IsWeakLink());
    // Reaching the data behind the element realises it on demand.
    EXPECT_EQ(_Far.GetAccess(), applyTo->RetrieveElementData(element));
    KOVOxaModelListElementTarget* target = TargetOf(applyTo);
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakRealized, target->GetTargetType());
    EXPECT_EQ(0, target->GetTargetFieldModelID());
    EXPECT_EQ(std::vector<KOVOxaModelListElement*>{element}, FarApplyBy());
    EXPECT_EQ(1, element->IsWeakLink());                     // realised, but across two model tags
    EXPECT_EQ(S_OK, applyTo->RealizeCurrentElementTarget()); // already realised: nothing

    _Far->SetDataStatus(KOVOxaStatusDead);
    // Unrealising copies the item's dead status into the target, which loses its access to the
    // item, and takes the element out of the item's ApplyBy list.
    ASSERT_EQ(S_OK, applyTo->UnRealizeCurrentElementTarget());
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, target->GetTargetType());
    EXPECT_EQ(42, target->GetTargetDataTag());
    EXPECT_EQ(1, target->IsTargetDataDead());
    EXPECT_TRUE(FarApplyBy().empty());

    // Unrealised from the applied item's side, its ApplyBy list is left to the caller.
    _Far->SetDataStatus(KOVOxaStatusNone);
    ASSERT_EQ(S_OK, applyTo->RealizeCurrentElementTarget());
    ASSERT_EQ(S_OK, element->UnRealizeTarget(KOVOxaListTypeApplyBy));
    EXPECT_EQ(0, target->IsTargetDataDead());
    EXPECT_EQ(std::vector<KOVOxaModelListElement*>{element}, FarApplyBy());
    // The element is still in the far item's list after the ApplyBy form, so the test has to
    // unchain it itself.
    ASSERT_EQ(S_OK, _Far->UnchainInApplyByList(ElemH(element)));
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

// A realised target always sits in its item's ApplyBy list: when the list refuses the element
// the target goes back to tag and ID.
TEST_F(ListTargetFixture, RefusedApplyByLeavesTheTargetUnrealised) {
  {
    ListH applyTo = ApplyList();
    // A characteristic has no ApplyBy list: the target on tag 43 cannot enter one.
    DataH charac;
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Linked);
    ASSERT_EQ(S_OK, _Linked->GetModelDataFactory().CreateCharac(
                        2, KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), charac, 43, 0));
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    applyTo->Add(RootH(new KOVOxaModelListElementTarget(43, 0, KOVOxaPositionNode)));
    applyTo->CurrentListElement()->SetElementData(KOVOxaListTypeApplyBy) = D(0);
    // The cursor is on the second target, tag 43. Its model and item are both found, so the error
    // is KO from the refused list, not the NULL_POINTER of an unregistered ID.
    EXPECT_EQ(E_FAIL, applyTo->RealizeCurrentElementTarget());
    EXPECT_EQ(KOVOxaErrorTypeKO, KOVTakePublishedError().Type);
    KOVOxaModelListElementTarget* target = TargetOf(applyTo);
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, target->GetTargetType());
    EXPECT_EQ(43, target->GetTargetDataTag());
    EXPECT_EQ(0, target->GetTargetFieldModelID());
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}

TEST_F(ListTargetFixture, TargetsInApplyListsAreSearchedByDataAndModel) {
  ListH applyTo = NewList(KOVOxaListTypeApplyTo);
  applyTo->Add(RootH(new KOVOxaModelListElementTarget(DataH(D(1)), KOVOxaPositionNode)));
  applyTo->Add(RootH(new KOVOxaModelListElementTarget(_Far, 0, KOVOxaPositionNode)));
  applyTo->Add(RootH(new KOVOxaModelListElementTarget(DataH(D(2)), KOVOxaPositionNode)));
  // Remove matches the item and the model ID together, and a miss also returns S_OK, so only the
  // length shows whether something went. Strong targets are searched with -1, the ID they report.
  EXPECT_EQ(S_OK, applyTo->Remove(DataH(_Far.GetAccess()), -1)); // wrong model: kept
  EXPECT_EQ(3u, applyTo->GetListLength());
  EXPECT_EQ(S_OK, applyTo->Remove(DataH(_Far.GetAccess()), 0));
  EXPECT_EQ(S_OK, applyTo->Remove(DataH(D(1)), -1));
  EXPECT_FALSE(applyTo->IsFlagMultiple());
  RootH data;
  applyTo->First(data);
  EXPECT_EQ(30u, TagOf(data));
  // Suppressed applied items go with RemoveDeletedEntries; an unrealised target stays.
  applyTo->Add(RootH(new KOVOxaModelListElementTarget(42, 0, KOVOxaPositionNode)));
  // The list holds the strong target on D(2) and the unrealised one on tag 42. The first is
  // dropped with its item; the second has no item whose suppression could be seen, so it remains.
  D(2)->MarkSuppressed();
  ASSERT_EQ(S_OK, applyTo->RemoveDeletedEntries());
  EXPECT_EQ(1u, applyTo->GetListLength());
  EXPECT_EQ(42u, CurrentTag(applyTo));
}

TEST_F(ListFixture, CleanedTargetDiesQuietly) {
  {
    TargetH strong(new KOVOxaModelListElementTarget(DataH(D(0)), KOVOxaPositionNode));
    // One clean leaves the type undefined, and a second one asserts. The death test runs in a
    // child process, so here the target is cleaned once and then destroyed at the end of the
    // block, which must not assert.
    strong->CleanMembers();
    EXPECT_DEATH(strong->CleanMembers(), "AssertionFailed:_RootHeader.*ListElementTargetType != "
                                         "KOVOxaModelListTargetTypeUndefined");
  }
  EXPECT_EQ(_BaseBlocks, LiveBlocks());
}
