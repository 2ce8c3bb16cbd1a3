// Linked field models as a host lives with them: models of an assembly linked by proxies and by
// applications whose targets are weak, realised, unrealised and unbound from either side, and
// models destroyed while proxies and weak targets of others point at them. Nothing dangles (the
// sanitizer build judges) and no pool reports a leak.
#include "LinkedModelsHost.h"

#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVSysPool.h"

namespace {

using LinkManager = KOVOxaModelExternalLinkManager;

class LinkedModelsTest : public KOVErrorFixture {
protected:
  DataH Proxy(KOVOxaModelFieldModel* iModel, unsigned iTag, int iModelID) {
    DataH proxy = NewEntity(iModel);
    EXPECT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, iModelID}));
    return proxy;
  }
  // iApplier applies to the item of tag iTag of its linked model iModelID: a weak target, not
  // realised. The applier's half of the application, with the applier as the element's source.
  static ElemH ApplyWeakly(DataH& iApplier, unsigned iTag, int iModelID) {
    ElemH element;
    EXPECT_EQ(S_OK, static_cast<KOVOxaModelDataRootEntity*>(iApplier.GetAccess())
                        ->AddApplyTo(iTag, iModelID, 0, KOVOxaPositionNode,
                                     KOVOxaApplyQualifierLast, element));
    element->SetElementData(KOVOxaListTypeApplyBy) = iApplier.GetAccess();
    return element;
  }
  static KOVOxaModelListElementTarget* TargetOf(const ElemH& iElement) {
    return static_cast<KOVOxaModelListElementTarget*>(
        iElement->GetElementData(KOVOxaListTypeApplyTo));
  }
  static unsigned AppliedBy(const DataH& iItem) {
    ListH list;
    if (FAILED(iItem->GetApplyList(list, KOVOxaListTypeApplyBy)) || list.IsNull())
      return 0;
    return list->GetListLength();
  }
  TestAssembly _Assembly;
};

TEST_F(LinkedModelsTest, TwoModels) {
  KOVOxaModelFieldModel* A = _Assembly.Load({});
  KOVOxaModelFieldModel* B = _Assembly.Load({1});
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  {
    DataH e1 = NewEntity(B, 1), e2 = NewEntity(B, 2), e3 = NewEntity(B, 3);
    DataH p1 = Proxy(A, 1, 0), p2 = Proxy(A, 2, 0), p3 = Proxy(A, 2, 0);
    DataH applier = NewEntity(A);
    ElemH toE1 = ApplyWeakly(applier, 1, 0), toE3 = ApplyWeakly(applier, 3, 0);
    for (DataH* p : {&p1, &p2, &p3})
      ASSERT_EQ(S_OK, (*p)->RealizeProxy());
    ASSERT_EQ(S_OK, toE1->RealizeTarget(KOVOxaListTypeApplyTo));
    ASSERT_EQ(S_OK, toE3->RealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_EQ(e1.GetAccess(), TargetOf(toE1)->GetTargetData());
    EXPECT_EQ(1u, AppliedBy(e1));
    EXPECT_EQ(1u, AppliedBy(e3));

    // Unrealised and realised again, a weak target sits once in the applied item's list.
    ASSERT_EQ(S_OK, toE3->UnRealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_EQ(0u, AppliedBy(e3));
    EXPECT_EQ(3, TargetOf(toE3)->GetTargetDataTag());
    ASSERT_EQ(S_OK, toE3->RealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_EQ(1u, AppliedBy(e3));

    // Unbound from either side.
    DataH found, none;
    ASSERT_EQ(S_OK, LinkManager::RemoveLink(p1, found));
    EXPECT_EQ(e1.GetAccess(), found.GetAccess());
    found.Nullify();
    EXPECT_FALSE(p1->IsProxy());
    EXPECT_FALSE(e1->IsPointedByProxy());
    ASSERT_EQ(S_OK, LinkManager::RemoveLink(none, e2));
    EXPECT_FALSE(p2->IsProxyRealized());
    EXPECT_FALSE(p3->IsProxyRealized());
    ASSERT_EQ(S_OK, p2->RealizeProxy());
    EXPECT_TRUE(e2->IsPointedByProxy());

    // B goes while A's proxy and weak targets point at its entities.
    e1.Nullify();
    e2.Nullify();
    e3.Nullify();
    EXPECT_EQ("", _Assembly.Unload({1}));
    EXPECT_TRUE(p2->IsProxy());
    EXPECT_FALSE(p2->IsProxyRealized());
    for (ElemH* e : {&toE1, &toE3}) {
      EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(*e)->GetTargetType());
      EXPECT_EQ(0, TargetOf(*e)->GetTargetFieldModelID());
    }
    EXPECT_EQ(1, TargetOf(toE1)->GetTargetDataTag());
    // The model ID stays; B is gone, so realising fails with the library's error.
    KOVOxaModelFieldModel::SetCurrentFieldModel(A); // none is current after a model went
    EXPECT_EQ(E_FAIL, toE1->RealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVTakePublishedError().Type);
    KOVTestResetErrors();
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(toE1)->GetTargetType());
    EXPECT_EQ(1, A->GetLinkManager()->GetNbLinkedModels());
  }
  EXPECT_EQ("", _Assembly.Unload({}));
}

TEST_F(LinkedModelsTest, ThreeModels) {
  KOVOxaModelFieldModel* A = _Assembly.Load({});
  KOVOxaModelFieldModel* B = _Assembly.Load({1});
  KOVOxaModelFieldModel* C = _Assembly.Load({1, 2});
  // A knows B as 0 and C as 1, B knows C as 0.
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1, 2})));
  ASSERT_EQ(S_OK, B->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  {
    DataH b1 = NewEntity(B, 1), c1 = NewEntity(C, 1), c2 = NewEntity(C, 2);
    DataH aToB = Proxy(A, 1, 0), aToC = Proxy(A, 1, 1), bToC = Proxy(B, 1, 0);
    DataH aApplier = NewEntity(A), bApplier = NewEntity(B);
    ElemH aOnC = ApplyWeakly(aApplier, 2, 1), aOnB = ApplyWeakly(aApplier, 1, 0);
    ElemH bOnC = ApplyWeakly(bApplier, 2, 0);
    for (DataH* p : {&aToB, &aToC, &bToC})
      ASSERT_EQ(S_OK, (*p)->RealizeProxy());
    for (ElemH* e : {&aOnC, &aOnB, &bOnC})
      ASSERT_EQ(S_OK, (*e)->RealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_EQ(2u, AppliedBy(c2));
    ASSERT_TRUE(c1->IsPointedByProxy());
    EXPECT_EQ(2, static_cast<KOVOxaExternalLink*>(c1->GetDataExternal())->GetNbLinkedByEntity());

    // C goes first: everything that pointed at it from A and B is unrealised.
    c1.Nullify();
    c2.Nullify();
    EXPECT_EQ("", _Assembly.Unload({1, 2}));
    EXPECT_FALSE(aToC->IsProxyRealized());
    EXPECT_FALSE(bToC->IsProxyRealized());
    EXPECT_TRUE(aToB->IsProxyRealized());
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(aOnC)->GetTargetType());
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(bOnC)->GetTargetType());
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakRealized, TargetOf(aOnB)->GetTargetType());
    int id = -1;
    EXPECT_EQ(S_OK, A->GetLinkManager()->GetModelIDFromAssemblyTags(TagSequence({1, 2}), id));
    EXPECT_EQ(1, id);

    // A goes next, while its proxy and its weak target still point at B.
    aToB.Nullify();
    aToC.Nullify();
    aApplier.Nullify();
    aOnB.Nullify();
    aOnC.Nullify();
    EXPECT_EQ("", _Assembly.Unload({}));
    EXPECT_FALSE(b1->IsPointedByProxy());
    EXPECT_EQ(0u, AppliedBy(b1));
    EXPECT_TRUE(bToC->IsProxy());
  }
  EXPECT_EQ("", _Assembly.Unload({1}));
}

// An applied item suppressed while the applier's model can no longer confirm the link: the
// application is cut on both sides rather than leave the applier holding the item.
TEST_F(LinkedModelsTest, UnconfirmedWeakTargetIsCutWithItsItem) {
  KOVOxaModelFieldModel* A = _Assembly.Load({});
  KOVOxaModelFieldModel* B = _Assembly.Load({1});
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  {
    DataH applied = NewEntity(B, 1), applier = NewEntity(A);
    ElemH element = ApplyWeakly(applier, 1, 0);
    ASSERT_EQ(S_OK, element->RealizeTarget(KOVOxaListTypeApplyTo));
    ASSERT_EQ(S_OK, A->GetLinkManager()->UnlinkModel(TagSequence({1})));
    _Assembly.Hide({1});
    ASSERT_EQ(S_OK, B->SuppressFromModel(applied));
    KOVTestResetErrors();
    ListH applyTo;
    ASSERT_EQ(S_OK, applier->GetApplyList(applyTo, KOVOxaListTypeApplyTo));
    EXPECT_EQ(0u, applyTo->GetListLength());
  }
  EXPECT_EQ("", _Assembly.Unload({1}));
}

// Bad input changes nothing: an empty handle, a model ID never registered, a linked model
// that is not loaded.
TEST_F(LinkedModelsTest, RefusedRealisationsChangeNothing) {
  KOVOxaModelFieldModel* A = _Assembly.Load({});
  KOVOxaModelFieldModel* B = _Assembly.Load({1});
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({9}))); // never loaded
  DataH b1 = NewEntity(B, 1), applier = NewEntity(A);
  ElemH unknownID = ApplyWeakly(applier, 1, 5), nowhere = ApplyWeakly(applier, 1, 1);
  ElemH missingTag = ApplyWeakly(applier, 7, 0);
  for (ElemH* e : {&unknownID, &nowhere, &missingTag}) {
    EXPECT_EQ(E_FAIL, (*e)->RealizeTarget(KOVOxaListTypeApplyTo));
    EXPECT_NE(KOVOxaErrorTypeOK, KOVTakePublishedError().Type);
    KOVTestResetErrors();
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, TargetOf(*e)->GetTargetType());
  }
  EXPECT_EQ(0u, AppliedBy(b1));
  DataH none, none2;
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(none, none2));
  KOVTestResetErrors();
  EXPECT_EQ(2, A->GetLinkManager()->GetNbLinkedModels());
}

// A realisation whose applied item cannot take the element, because the item's own pools cannot
// grow its ApplyBy list, throws the allocation error and leaves the target exactly as it was: not
// realised, with its tag, model ID and dead bit, in no ApplyBy list, and nothing of it leaked.
// The current model and pool set are those of before. Once the pool serves again it realises.
TEST_F(LinkedModelsTest, RealisationTheAppliedItemCannotTakeChangesNothing) {
  KOVOxaModelFieldModel* A = _Assembly.Load({});
  KOVOxaModelFieldModel* B = _Assembly.Load({1});
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  struct Case {
    const char* Name;
    unsigned AppliedBefore;           // the item's ApplyBy elements before the attempt
    KOVOxaModelClassType FailingPool; // the pool of the item's model that cannot allocate
  } cases[] = {
      {"first application: the list cannot be made", 0, KOVOxaModelClassTypeList},
      {"second application: the chained body cannot be made", 1, KOVOxaModelClassTypeListChained},
  };
  {
    DataH applier = NewEntity(A), earlier = NewEntity(A);
    unsigned tag = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      DataH item = NewEntity(B, ++tag);
      ElemH before;
      if (c.AppliedBefore) {
        before = ApplyWeakly(earlier, tag, 0);
        ASSERT_EQ(S_OK, before->RealizeTarget(KOVOxaListTypeApplyTo));
      }
      ElemH element = ApplyWeakly(applier, tag, 0);
      KOVOxaModelListElementTarget* target = TargetOf(element);
      ASSERT_EQ(S_OK, target->SetIsTargetDataDead(1));

      KOVOxaModelFieldModel::SetCurrentFieldModel(A);
      KOVPool* pool = static_cast<KOVPool*>(B->GetPool(c.FailingPool));
      KOVSysPoolFailAfter(pool, 0);
      KOVOxaErrorType thrown = KOVOxaErrorTypeOK;
      try {
        element->RealizeTarget(KOVOxaListTypeApplyTo);
      } catch (KOVError::ThrowSmartPtr& e) {
        auto* error = dynamic_cast<KOVOxaAnalysisErrors*>(e.Get());
        thrown = error ? error->GetAnalysisErrorType() : KOVOxaErrorTypeKO;
      }
      KOVSysPoolFailAfter(pool, -1);
      KOVTestResetErrors();
      EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, thrown);
      EXPECT_EQ(A, KOVOxaModelFieldModel::_CurrentFieldModel);
      EXPECT_EQ(0u, KOVOxaModelFieldModel::_ModelPoolSetId);
      EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, target->GetTargetType());
      EXPECT_EQ(nullptr, target->GetTargetData());
      EXPECT_EQ((int)tag, target->GetTargetDataTag());
      EXPECT_EQ(0, target->GetTargetFieldModelID());
      EXPECT_EQ(1, target->IsTargetDataDead());
      EXPECT_EQ(c.AppliedBefore, AppliedBy(item));

      ASSERT_EQ(S_OK, element->RealizeTarget(KOVOxaListTypeApplyTo));
      EXPECT_EQ(item.GetAccess(), target->GetTargetData());
      EXPECT_EQ(c.AppliedBefore + 1, AppliedBy(item));
    }
  }
  // The applier's model goes first: its pools report what its targets left behind.
  EXPECT_EQ("", _Assembly.Unload({}));
  EXPECT_EQ("", _Assembly.Unload({1}));
}

} // namespace
