// What an item answers as a proxy, as an item pointed by proxies and as a combined entity:
// where its external pointer and tag live, what it designates, how many entities its children
// stand for and what the stream writers write of it.
#include "LinkedModelsHost.h"

#include "KOVOxaExternalLink.h"
#include "KOVOxaModelExternalLinkManager.h"

namespace {

using LinkManager = KOVOxaModelExternalLinkManager;

// The stream writers' question, reached as a derived class may name it.
struct StreamWriterView : KOVOxaModelDataRoot {
  static unsigned char Ask(const DataH& iItem, unsigned char& oOwn, KOVOxaExternalLink*& oLink,
                           int& ioStatus, HRESULT& oFailure) {
    auto ask = &StreamWriterView::IsStreamable;
    return (iItem.GetAccess()->*ask)(oOwn, oLink, ioStatus, &oFailure);
  }
};

class ProxyRolesTest : public TwoLinkedModelsFixture {
protected:
  void SetUp() override {
    TwoLinkedModelsFixture::SetUp();
    ASSERT_EQ(S_OK, A->SetLastPhysicalType(20)); // room for the combined types
  }
  DataH Proxy(KOVOxaModelFieldModel* iModel, unsigned iTag, int iModelID,
              KOVOxaValue iCategory = KOVOxaValueMaterial) {
    DataH proxy = NewEntity(iModel, 0, iCategory);
    EXPECT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, iModelID}));
    return proxy;
  }
  DataH Typed(KOVOxaModelFieldModel* iModel, int iPhysicalType, KOVOxaValue iCategory,
              unsigned iTag = 0) {
    DataH entity;
    EXPECT_EQ(S_OK, iModel->GetModelDataFactory().CreateEntity(iPhysicalType, iCategory, DataH(),
                                                               entity, iTag, 1));
    return entity;
  }
  static void ExpectError(HRESULT iResult, KOVOxaErrorType iType, const char* iText) {
    EXPECT_EQ(E_FAIL, iResult);
    KOVExpectError(iType, iText);
  }
  static KOVOxaExternalLink* LinkOf(const DataH& iItem) {
    return static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal());
  }
};

TEST_F(ProxyRolesTest, ExternalTagAndPointerOfAnItemWithoutLink) {
  DataH e = NewEntity(A);
  int tag = 0;
  ASSERT_EQ(S_OK, e->GetExternalTag(tag));
  EXPECT_EQ(-1, tag);
  for (int value : {0, 7, -3}) {
    ASSERT_EQ(S_OK, e->SetExternalTag(value));
    ASSERT_EQ(S_OK, e->GetExternalTag(tag));
    EXPECT_EQ(value == 0 ? -1 : value, tag);
  }
  EXPECT_EQ((uint64_t)(int64_t)-3, (uint64_t)(uintptr_t)e->GetDataExternal()); // sign-extended
  void* pointer = nullptr;
  ExpectError(e->GetExternalPointer(pointer), KOVOxaErrorTypeINVALID_CONDITION,
              "!(_DataStatus & KOVOxaStatusExtPointer)");

  int datum = 0;
  ASSERT_EQ(S_OK, e->SetExternalPointer(&datum));
  EXPECT_TRUE(e->GetDataStatus() & KOVOxaStatusExtPointer);
  ASSERT_EQ(S_OK, e->GetExternalPointer(pointer));
  EXPECT_EQ(&datum, pointer);
  // A pointer is no tag: neither read as one nor overwritten by one.
  ExpectError(e->GetExternalTag(tag), KOVOxaErrorTypeINVALID_CONDITION,
              "(_DataStatus & KOVOxaStatusExtPointer) && _ExternalData");
  EXPECT_EQ(-1, tag);
  ExpectError(e->SetExternalTag(4), KOVOxaErrorTypeINVALID_CONDITION,
              "(_DataStatus & KOVOxaStatusExtPointer) && _ExternalData");
  EXPECT_EQ(&datum, e->GetDataExternal());
  // A null pointer under the flag gives way to a tag and the flag goes.
  ASSERT_EQ(S_OK, e->SetExternalPointer(nullptr));
  ASSERT_EQ(S_OK, e->SetExternalTag(4));
  EXPECT_FALSE(e->GetDataStatus() & KOVOxaStatusExtPointer);
  ASSERT_EQ(S_OK, e->GetExternalTag(tag));
  EXPECT_EQ(4, tag);
}

TEST_F(ProxyRolesTest, ProxyAndPointedItemKeepTheirDataInTheLink) {
  DataH target = NewEntity(B, 1);
  DataH proxy = Proxy(A, 1, 0);
  EXPECT_FALSE(proxy->IsProxyRealized());
  // The designated entity, realizing on the way.
  DataH pointed;
  ASSERT_EQ(S_OK, proxy->GetObjectPointedByProxy(pointed));
  EXPECT_EQ(target.GetAccess(), pointed.GetAccess());
  EXPECT_TRUE(proxy->IsProxyRealized());
  void* pointer = nullptr;
  ASSERT_EQ(S_OK, proxy->GetExternalPointer(pointer));
  EXPECT_EQ(target.GetAccess(), pointer);

  // The proxy's tag is its link's kept word: 0 stays 0, set once, then refused.
  int tag = -5;
  ASSERT_EQ(S_OK, proxy->GetExternalTag(tag));
  EXPECT_EQ(0, tag);
  ASSERT_EQ(S_OK, proxy->SetExternalTag(9));
  ExpectError(proxy->SetExternalTag(10), KOVOxaErrorTypeINVALID_CONDITION,
              "aLink->_ExternalPointer != NULL");
  ASSERT_EQ(S_OK, proxy->GetExternalTag(tag));
  EXPECT_EQ(9, tag);

  // The pointed entity has no tag; its pointer is kept by its By link, flags untouched.
  ASSERT_TRUE(target->IsPointedByProxy());
  ExpectError(target->GetExternalTag(tag), KOVOxaErrorTypeINVALID_CONDITION,
              "aLink->GetType() != KOVOxaExternalLinkTypeTo");
  ExpectError(target->SetExternalTag(3), KOVOxaErrorTypeINVALID_CONDITION,
              "aLink->GetType() != KOVOxaExternalLinkTypeTo");
  int datum = 0;
  KOVOxaExternalLink* link = LinkOf(target);
  const unsigned status = target->GetDataStatus();
  ASSERT_EQ(S_OK, target->SetExternalPointer(&datum));
  EXPECT_EQ(link, LinkOf(target));
  EXPECT_EQ(status, target->GetDataStatus());
  ASSERT_EQ(S_OK, target->GetExternalPointer(pointer));
  EXPECT_EQ(&datum, pointer);

  // Unrealized and realized again by name.
  ASSERT_EQ(S_OK, proxy->UnRealizeProxy());
  EXPECT_FALSE(proxy->IsProxyRealized());
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  EXPECT_TRUE(proxy->IsProxyRealized());

  // Neither role: refused.
  DataH plain = NewEntity(A);
  ExpectError(plain->GetObjectPointedByProxy(pointed), KOVOxaErrorTypeINVALID_CONDITION,
              "!((_DataStatus & KOVOxaStatusExtPointer) && (_DataStatus & "
              "KOVOxaStatusExternalLinked))");
  ExpectError(target->GetObjectPointedByProxy(pointed), KOVOxaErrorTypeINVALID_CONDITION,
              "!((aLink = (KOVOxaExternalLink*)_ExternalData) && aLink->GetType() == "
              "KOVOxaExternalLinkTypeTo)");
  ASSERT_EQ(S_OK, target->SetExternalPointer(nullptr));
  target.Nullify();
  pointed.Nullify();
}

TEST_F(ProxyRolesTest, PathPointedByProxy) {
  DataH target = NewEntity(B, 1);
  DataH proxy = Proxy(A, 1, 0);
  KOVZynReferencePath* path = nullptr;
  ASSERT_EQ(S_OK, proxy->GetObjectPathPointedByProxy(path));
  ASSERT_NE(nullptr, path);
  EXPECT_EQ(B, path->GetTargetModel());
  EXPECT_EQ(A, path->GetSourceModel());
  // A path already given is not overwritten.
  KOVZynReferencePath* given = path;
  ExpectError(proxy->GetObjectPathPointedByProxy(given), KOVOxaErrorTypeINVALID_CONDITION,
              "oPointedObjectPath");
  EXPECT_EQ(path, given);
  // The designated model gone: no path.
  target.Nullify();
  EXPECT_EQ("", _Assembly.Unload({1}));
  KOVOxaModelFieldModel::SetCurrentFieldModel(A);
  path = nullptr;
  EXPECT_EQ(E_FAIL, proxy->GetObjectPathPointedByProxy(path));
  EXPECT_EQ(nullptr, path);
  KOVTakePublishedError();
  KOVTestResetErrors();
}

TEST_F(ProxyRolesTest, CombinedEntityDesignatesASetOfItsCategory) {
  DataH set = NewSet(A, 50); // category node
  DataH entity = NewEntity(A, 51);
  struct Case {
    int Tag;
    KOVOxaValue Category;
    const char* Error; // null: success
    KOVOxaModelDataRoot* Set;
  } cases[] = {
      {0, KOVOxaValueNode, nullptr, nullptr},  // no tag
      {77, KOVOxaValueNode, nullptr, nullptr}, // a tag of no item
      {50, KOVOxaValueNode, nullptr, set.GetAccess()},
      {51, KOVOxaValueNode, "aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet", nullptr},
      {50, KOVOxaValueLoad, "GetDataCategory() != aPointedSetFromTag->GetDataCategory()", nullptr},
  };
  for (const Case& c : cases) {
    DataH combined = Typed(A, 10, c.Category);
    ASSERT_TRUE(combined->IsACombinedEntity());
    ASSERT_EQ(S_OK, combined->SetExternalTag(c.Tag));
    DataH found = entity; // replaced, or emptied
    const HRESULT hr = combined->GetPointedSetByCombinedEntity(found);
    if (c.Error) {
      ExpectError(hr, KOVOxaErrorTypeINVALID_CONDITION, c.Error);
    } else {
      EXPECT_EQ(S_OK, hr);
      EXPECT_EQ(c.Set, found.GetAccess());
    }
  }
  DataH found;
  ExpectError(entity->GetPointedSetByCombinedEntity(found), KOVOxaErrorTypeINVALID_CONDITION,
              "!IsACombinedEntity()");
  EXPECT_FALSE(Typed(A, 13, KOVOxaValueNode)->IsACombinedEntity());
  EXPECT_FALSE(set->IsACombinedEntity());
}

TEST_F(ProxyRolesTest, EntitiesCountedInChildren) {
  DataH targetSet = NewSet(B, 1);
  DataH targetEntity = NewEntity(B, 2);
  for (unsigned t : {3u, 4u})
    ASSERT_EQ(S_OK, targetSet->AddChild(NewEntity(B, t)));

  DataH set = NewSet(A);
  DataH dead = NewEntity(A), sub = NewSet(A), combinedSet = NewSet(A);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(S_OK, combinedSet->AddChild(NewEntity(A)));
  ASSERT_EQ(S_OK, sub->AddChild(NewEntity(A)));
  for (DataH child : {NewEntity(A), NewEntity(A), dead, sub, Proxy(A, 2, 0), Proxy(A, 1, 0)})
    ASSERT_EQ(S_OK, set->AddChild(child));
  ASSERT_EQ(S_OK, dead->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  // Two plain entities; the proxy of an entity counts 1, that of a set its two entities.
  EXPECT_EQ(2u, set->GetEntitiesNumberInChildren(0));
  EXPECT_EQ(5u, set->GetEntitiesNumberInChildren(1));
  // A combined child counts its set's entities, or 1 without set.
  DataH combined = Typed(A, 11, KOVOxaValueNode), lone = Typed(A, 12, KOVOxaValueNode);
  ASSERT_EQ(S_OK, combined->SetExternalTag((int)combinedSet->GetDataTag()));
  ASSERT_EQ(S_OK, set->AddChild(combined));
  ASSERT_EQ(S_OK, set->AddChild(lone));
  EXPECT_EQ(6u, set->GetEntitiesNumberInChildren(0));
  // A failing child makes the whole count 0: a combined child naming an entity, a proxy whose
  // model is gone.
  ASSERT_EQ(S_OK, lone->SetExternalTag((int)dead->GetDataTag()));
  EXPECT_EQ(0u, set->GetEntitiesNumberInChildren(0));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet");
  ASSERT_EQ(S_OK, lone->SetExternalTag(0));
  for (DataH* h : {&targetSet, &targetEntity})
    h->Nullify();
  EXPECT_EQ("", _Assembly.Unload({1}));
  KOVOxaModelFieldModel::SetCurrentFieldModel(A);
  EXPECT_EQ(6u, set->GetEntitiesNumberInChildren(0));
  EXPECT_EQ(0u, set->GetEntitiesNumberInChildren(1));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "oFieldModel = aModelHandlerTarget->GetFieldModelPtr()");
  EXPECT_EQ(0u, NewEntity(A)->GetEntitiesNumberInChildren(1));
}

TEST_F(ProxyRolesTest, WhatTheStreamWritersWrite) {
  DataH node = NewEntity(B, 1, KOVOxaValueNode), element = NewEntity(B, 2, KOVOxaValueElement);
  DataH elementProxy = Proxy(A, 2, 0, KOVOxaValueElement);
  DataH nodeProxy = Proxy(A, 1, 0, KOVOxaValueNode);
  struct Answer {
    unsigned char Streamable, Own;
    int Status;
    KOVOxaExternalLink* Link;
  };
  auto ask = [](const DataH& iItem) {
    Answer a{0, 9, (int)iItem->GetDataStatus(), nullptr};
    HRESULT failure = E_FAIL;
    a.Streamable = StreamWriterView::Ask(iItem, a.Own, a.Link, a.Status, failure);
    EXPECT_EQ(S_OK, failure);
    return a;
  };
  const int linked = KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked;

  // Plain entities give their own data, combined ones not; sets are always written.
  EXPECT_EQ(1, ask(NewEntity(A)).Own);
  EXPECT_EQ(0, ask(Typed(A, 10, KOVOxaValueNode)).Own);
  EXPECT_EQ(1, ask(NewSet(A)).Streamable);

  // An element proxy is written only while a live item applies to it.
  Answer a = ask(elementProxy);
  EXPECT_EQ(0, a.Streamable);
  EXPECT_EQ(LinkOf(elementProxy), a.Link);
  DataH applier = NewEntity(A);
  ASSERT_EQ(S_OK, applier->AddApplyTo(elementProxy, nullptr, KOVOxaPositionNode));
  EXPECT_EQ(1, ask(elementProxy).Streamable);

  // A node proxy keeping a mesh datum is written condensed, with its datum.
  EXPECT_EQ(0, ask(nodeProxy).Streamable);
  int datum = 0;
  ASSERT_EQ(S_OK, nodeProxy->SetExternalPointer(&datum));
  a = ask(nodeProxy);
  EXPECT_EQ(1, a.Streamable);
  EXPECT_EQ(1, a.Own);
  EXPECT_TRUE(a.Status & KOVOxaStatusCondensedMesh);

  // Pointed by proxies: written as an unlinked item, with ExtPointer only when it keeps one.
  ASSERT_EQ(S_OK, elementProxy->RealizeProxy());
  ASSERT_TRUE(element->IsPointedByProxy());
  a = ask(element);
  EXPECT_EQ(1, a.Streamable);
  EXPECT_EQ(1, a.Own);
  EXPECT_EQ(0, a.Status & linked);
  EXPECT_EQ(nullptr, a.Link);
  ASSERT_EQ(S_OK, element->SetExternalPointer(&datum));
  EXPECT_EQ(KOVOxaStatusExtPointer, ask(element).Status & linked);
  ASSERT_EQ(S_OK, element->SetExternalPointer(nullptr));

  // Linked without being either: written, but the failure is told to the writer.
  DataH odd = NewEntity(A);
  ASSERT_EQ(S_OK,
            odd->SetDataStatus(KOVOxaStatus(odd->GetDataStatus() | KOVOxaStatusExternalLinked)));
  unsigned char own = 0;
  KOVOxaExternalLink* link = nullptr;
  int status = 0;
  HRESULT failure = S_OK;
  EXPECT_EQ(1, StreamWriterView::Ask(odd, own, link, status, failure));
  EXPECT_EQ(E_FAIL, failure);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!(isProxy || isPointedByProxy)");
  // Both flags and no link: refused without stopping the program.
  ASSERT_EQ(S_OK, odd->SetDataStatus(KOVOxaStatus(odd->GetDataStatus() | linked)));
  EXPECT_EQ(1, StreamWriterView::Ask(odd, own, link, status, failure));
  EXPECT_EQ(E_FAIL, failure);
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "oLinkTo = (KOVOxaExternalLink*)_ExternalData");
  ASSERT_EQ(S_OK, odd->SetDataStatus(KOVOxaStatus(odd->GetDataStatus() & ~linked)));
  ASSERT_EQ(S_OK, nodeProxy->SetExternalPointer(nullptr));
}

} // namespace
