// External links between proxies of model A and the entities of model B (model ID 0 of A) they
// designate: creation, realisation, removal from either side, and what the designated entity
// keeps of its own external data.
#include "LinkedModelsHost.h"
#include "KOVTestSanitizer.h"

#include "KOVOxaExternalLinkBy.h"
#include "KOVOxaExternalLinkTo.h"
#include "KOVOxaModelExternalLinkManager.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// While alive, the process's address space is capped just above its size and the heap is
// filled: every further allocation fails.
class HeapExhausted {
public:
  HeapExhausted() {
    _Hoard.reserve(1u << 20);
    unsigned long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    getrlimit(RLIMIT_AS, &_Old);
    rlimit tight = _Old;
    tight.rlim_cur = (rlim_t)pages * 4096u + (16u << 20);
    setrlimit(RLIMIT_AS, &tight);
    for (size_t size : {size_t(1) << 16, size_t(16)})
      while (_Hoard.size() < _Hoard.capacity())
        if (void* block = std::malloc(size))
          _Hoard.push_back(block);
        else
          break;
  }
  ~HeapExhausted() {
    setrlimit(RLIMIT_AS, &_Old);
    for (void* block : _Hoard)
      std::free(block);
  }
  HeapExhausted(const HeapExhausted&) = delete;
  HeapExhausted& operator=(const HeapExhausted&) = delete;

private:
  rlimit _Old{};
  std::vector<void*> _Hoard;
};

using LinkManager = KOVOxaModelExternalLinkManager;

class ExternalLinksTest : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    A = _Assembly.Load({});
    B = _Assembly.Load({1});
    ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
    Target = NewEntity(B, 20);
  }
  void TearDown() override {
    Target.Nullify();
    KOVErrorFixture::TearDown();
  }
  // A proxy of A on tag iTag of B.
  DataH Proxy(unsigned iTag = 20) {
    DataH proxy = NewEntity(A);
    EXPECT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, 0}));
    return proxy;
  }
  static KOVOxaExternalLink* LinkOf(const DataH& iItem) {
    return static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal());
  }
  static std::vector<KOVOxaModelDataRoot*> ProxiesOf(const DataH& iItem) {
    std::vector<KOVOxaModelDataRoot*> proxies;
    if (!iItem->IsPointedByProxy() && !iItem->IsProxy())
      return proxies;
    KOVOxaExternalLink* link = LinkOf(iItem);
    for (int i = 0; i < link->GetNbLinkedByEntity(); ++i)
      proxies.push_back(link->GetLinkedByEntity()[i]);
    return proxies;
  }
  static int LinkFlags(const DataH& iItem) {
    return iItem->GetDataStatus() & (KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked);
  }
  TestAssembly _Assembly;
  KOVOxaModelFieldModel *A = nullptr, *B = nullptr;
  DataH Target;
};

TEST_F(ExternalLinksTest, ProxyRealizedAndUnrealized) {
  DataH proxy = Proxy();
  EXPECT_TRUE(proxy->IsProxy());
  EXPECT_FALSE(proxy->IsProxyRealized());
  KOVOxaExternalLink* link = LinkOf(proxy);
  KOVOxaExplicitTag tag{};
  EXPECT_EQ(S_OK, link->GetTag(tag));
  EXPECT_EQ(20u, tag._DataTag);
  EXPECT_EQ(0, tag._ModelID);
  EXPECT_EQ(0, link->GetNbLinkedByEntity());
  EXPECT_EQ(0, _Assembly.Manager({})->Realizations); // nothing resolved yet

  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  EXPECT_TRUE(proxy->IsProxyRealized());
  EXPECT_TRUE(Target->IsPointedByProxy());
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{proxy.GetAccess()}, ProxiesOf(Target));
  EXPECT_EQ(KOVOxaExternalLinkToTypeLast, LinkOf(Target)->GetLinkToType());
  EXPECT_EQ(S_OK, LinkOf(Target)->Realize()); // a By link has nothing to realize
  DataH pointed;
  EXPECT_EQ(S_OK, proxy->GetObjectPointedByProxy(pointed));
  EXPECT_EQ(Target.GetAccess(), pointed.GetAccess());

  // Unrealized, the proxy leaves the entity's By link, which goes with it; realized again, it
  // is listed once.
  ASSERT_EQ(S_OK, proxy->UnRealizeProxy());
  EXPECT_FALSE(proxy->IsProxyRealized());
  EXPECT_EQ(0, LinkFlags(Target));
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  EXPECT_EQ(1u, ProxiesOf(Target).size());

  EXPECT_EQ(E_FAIL, LinkManager::AddLink(proxy, KOVOxaExplicitTag{21, 0}));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "ioFrom->IsProxy()");
  EXPECT_EQ(S_OK, link->GetTag(tag));
  EXPECT_EQ(20u, tag._DataTag);
  // An entity that proxies designate cannot become a proxy itself.
  EXPECT_EQ(E_FAIL, LinkManager::AddLink(Target, KOVOxaExplicitTag{1, 0}));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "ioFrom is ExternalLinked");
  EXPECT_TRUE(Target->IsPointedByProxy());
  DataH none;
  EXPECT_EQ(E_FAIL, LinkManager::AddLink(none, KOVOxaExplicitTag{1, 0}));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "ioFrom.IsNull()");
}

TEST_F(ExternalLinksTest, RealizationFailuresLeaveTheProxyAsItWas) {
  // No data root under the tag in B.
  DataH proxy = Proxy(99);
  EXPECT_EQ(E_FAIL, proxy->RealizeProxy());
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "aLinkedEntity.IsNull()");
  EXPECT_FALSE(proxy->IsProxyRealized());
  KOVOxaExplicitTag tag{};
  LinkOf(proxy)->GetTag(tag);
  EXPECT_EQ(99u, tag._DataTag);
  // A model ID never registered.
  DataH lost = NewEntity(A);
  ASSERT_EQ(S_OK, LinkManager::AddLink(lost, KOVOxaExplicitTag{20, 4}));
  EXPECT_EQ(E_FAIL, lost->RealizeProxy());
  EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVTakePublishedError().Type);
  KOVTestResetErrors();
  EXPECT_FALSE(lost->IsProxyRealized());
  EXPECT_EQ(0, LinkFlags(Target));

  // The designated entity's model has no host pointer: its By link cannot attach, so the
  // realisation fails and leaves no link behind.
  KOVOxaModelFieldModelUnshared bare(KOVSimulationFieldModelType_Last, 10, nullptr, nullptr);
  DataH bareEntity = NewEntity(&bare, 5);
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(&bare, TagSequence({7}),
                                                           KOVMathTransformation()));
  DataH toBare = NewEntity(A);
  ASSERT_EQ(S_OK, LinkManager::AddLink(toBare, KOVOxaExplicitTag{5, 1}));
  EXPECT_EQ(E_FAIL, toBare->RealizeProxy());
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "_OwnerPointer->GetFieldModel()->GetAnalysisExplicitModel()");
  EXPECT_FALSE(toBare->IsProxyRealized());
  EXPECT_EQ(0, LinkFlags(bareEntity));
  EXPECT_EQ(nullptr, bareEntity->GetDataExternal());
}

TEST_F(ExternalLinksTest, LinkedModelNotLoadedIsNoFailure) {
  _Assembly.Load({2});
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  DataH far = NewEntity(_Assembly.Model({2}), 8);
  DataH proxy = NewEntity(A);
  ASSERT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{8, 1}));
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  far.Nullify();
  EXPECT_EQ("", _Assembly.Unload({2}));
  EXPECT_FALSE(proxy->IsProxyRealized()); // unrealized when its entity went
  ASSERT_EQ(S_OK, A->GetLinkManager()->UnlinkModel(TagSequence({2})));
  EXPECT_EQ(S_OK, proxy->RealizeProxy());
  KOVExpectNoError();
  EXPECT_FALSE(proxy->IsProxyRealized());
  DataH pointed(Target);
  EXPECT_EQ(S_OK, proxy->GetObjectPointedByProxy(pointed));
  EXPECT_TRUE(pointed.IsNull());
}

TEST_F(ExternalLinksTest, DesignatedEntityGetsBackItsOwnExternalData) {
  int own = 0;
  struct Case {
    const char* Name;
    std::function<void(DataH&)> Before;
    int Flags;      // ExtPointer and ExternalLinked after the last proxy went
    void* External; // the external data then
  } cases[] = {
      {"nothing", [](DataH&) {}, 0, nullptr},
      {"pointer",
       [&](DataH& e) {
         e->SetDataExternal(&own);
         e->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0);
       },
       KOVOxaStatusExtPointer, &own},
      {"tag", [](DataH& e) { e->SetDataExternalTag(77); }, 0, nullptr},
      // ExtPointer without pointer: the flag comes back as it was at the first realisation.
      {"flag", [](DataH& e) { e->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0); },
       KOVOxaStatusExtPointer, nullptr},
  };
  for (const Case& c : cases) {
    DataH entity = NewEntity(B, 30);
    c.Before(entity);
    DataH first = Proxy(30), second = Proxy(30);
    ASSERT_EQ(S_OK, first->RealizeProxy());
    ASSERT_EQ(S_OK, second->RealizeProxy());
    EXPECT_EQ(KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked, LinkFlags(entity)) << c.Name;
    ASSERT_EQ(S_OK, first->UnRealizeProxy());
    EXPECT_TRUE(entity->IsPointedByProxy()) << c.Name;
    ASSERT_EQ(S_OK, second->UnRealizeProxy());
    EXPECT_EQ(c.Flags, LinkFlags(entity)) << c.Name;
    EXPECT_EQ(c.External, entity->GetDataExternal()) << c.Name;
    DataH handle(entity);
    ASSERT_EQ(S_OK, B->SuppressFromModel(handle));
  }
}

TEST_F(ExternalLinksTest, RemoveLinkFromTheProxySide) {
  DataH proxy = Proxy(), other = Proxy();
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  ASSERT_EQ(S_OK, other->RealizeProxy());

  // Another entity than the one the link designates: refused, nothing changes.
  DataH stranger = NewEntity(B, 21);
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(proxy, stranger));
  KOVExpectError(
      KOVOxaErrorTypeINVALID_CONDITION,
      "(anExplicitPtr = ioTo.operator KOVOxaModelDataRoot* ()) != anExplicitPtrFromLink");
  EXPECT_TRUE(proxy->IsProxyRealized());
  EXPECT_EQ(2u, ProxiesOf(Target).size());

  DataH found;
  ASSERT_EQ(S_OK, LinkManager::RemoveLink(proxy, found));
  EXPECT_EQ(Target.GetAccess(), found.GetAccess());
  EXPECT_FALSE(proxy->IsProxy());
  EXPECT_EQ(0, LinkFlags(proxy));
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{other.GetAccess()}, ProxiesOf(Target));

  // The last proxy: the By link goes.
  ASSERT_EQ(S_OK, LinkManager::RemoveLink(other, Target));
  EXPECT_EQ(0, LinkFlags(Target));

  // An unrealized link is removed after the check of the entity's model.
  DataH unrealized = Proxy();
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(unrealized, proxy)); // an entity of A
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!aLinkManager->LocateLinkedToModelFromID(aFieldModel, aTagFromLink._ModelID)");
  EXPECT_TRUE(unrealized->IsProxy());
  ASSERT_EQ(S_OK, LinkManager::RemoveLink(unrealized, stranger));
  EXPECT_FALSE(unrealized->IsProxy());

  // By tag, even a tag that names nothing in the linked model removes the link.
  DataH byTag = Proxy(55);
  ASSERT_EQ(S_OK, LinkManager::RemoveLink(byTag, KOVOxaExplicitTag{55, 0}));
  EXPECT_FALSE(byTag->IsProxy());

  DataH none, none2;
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(none, none2));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "ioTo.IsNull() && ioFrom.IsNull()");
  // An entity pointed by proxies is not a proxy: its By link stays.
  DataH pointed = NewEntity(B, 22), toPointed = Proxy(22), out;
  ASSERT_EQ(S_OK, toPointed->RealizeProxy());
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(pointed, out));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "aLinkTo->GetType() != KOVOxaExternalLinkTypeTo");
  EXPECT_TRUE(pointed->IsPointedByProxy());
  EXPECT_TRUE(toPointed->IsProxyRealized());
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(stranger, none));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!(aStatus & KOVOxaStatusExtPointer)");
}

// Taking a proxy out of a list of three needs no memory: deleting its link while nothing can be
// allocated still unlists it.
TEST_F(ExternalLinksTest, UnlistingNeedsNoMemory) {
#ifdef KOV_TEST_ASAN
  GTEST_SKIP() << "the sanitizer's allocator stops the program instead of returning null";
#endif
  std::vector<DataH> proxies = {Proxy(), Proxy(), Proxy()};
  for (DataH& p : proxies)
    ASSERT_EQ(S_OK, p->RealizeProxy());
  KOVOxaExternalLink* link = LinkOf(proxies[1]);
  {
    HeapExhausted full;
    delete link;
  }
  EXPECT_EQ(0, LinkFlags(proxies[1]));
  EXPECT_EQ((std::vector<KOVOxaModelDataRoot*>{proxies[0].GetAccess(), proxies[2].GetAccess()}),
            ProxiesOf(Target));
}

TEST_F(ExternalLinksTest, RemoveLinkFromTheEntitySide) {
  std::vector<DataH> proxies = {Proxy(), Proxy(), Proxy()};
  for (DataH& p : proxies)
    ASSERT_EQ(S_OK, p->RealizeProxy());
  EXPECT_EQ(3u, ProxiesOf(Target).size());
  DataH none;
  ASSERT_EQ(S_OK, LinkManager::RemoveLink(none, Target));
  EXPECT_EQ(0, LinkFlags(Target));
  for (DataH& p : proxies) {
    EXPECT_TRUE(p->IsProxy());
    EXPECT_FALSE(p->IsProxyRealized());
  }
  EXPECT_EQ(E_FAIL, LinkManager::RemoveLink(none, Target));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!(aStatus & KOVOxaStatusExternalLinked)");
  // They find their entity again.
  ASSERT_EQ(S_OK, proxies[1]->RealizeProxy());
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{proxies[1].GetAccess()}, ProxiesOf(Target));
}

TEST_F(ExternalLinksTest, SuppressionRemovesLinksOnBothSides) {
  DataH proxy = Proxy(), kept = Proxy();
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  ASSERT_EQ(S_OK, kept->RealizeProxy());
  ASSERT_EQ(S_OK, A->SuppressFromModel(proxy));
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{kept.GetAccess()}, ProxiesOf(Target));
  DataH target(Target);
  ASSERT_EQ(S_OK, B->SuppressFromModel(target));
  EXPECT_TRUE(kept->IsProxy());
  EXPECT_FALSE(kept->IsProxyRealized());
  EXPECT_EQ(0, LinkFlags(Target));
}

// An entity that is itself a proxy (of C) can be designated: the proxy that designates it is
// listed in its To link, and unrealized when that entity goes.
TEST_F(ExternalLinksTest, ProxyOfAProxy) {
  KOVOxaModelFieldModel* C = _Assembly.Load({1, 2});
  DataH far = NewEntity(C, 40);
  ASSERT_EQ(S_OK, B->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  ASSERT_EQ(S_OK, LinkManager::AddLink(Target, KOVOxaExplicitTag{40, 0}));
  ASSERT_EQ(S_OK, Target->RealizeProxy());
  DataH proxy = Proxy();
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  EXPECT_TRUE(Target->IsProxyRealized());
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{proxy.GetAccess()}, ProxiesOf(Target));
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{Target.GetAccess()}, ProxiesOf(far));

  Target.Nullify();
  EXPECT_EQ("", _Assembly.Unload({1}));
  EXPECT_TRUE(proxy->IsProxy());
  EXPECT_FALSE(proxy->IsProxyRealized());
  EXPECT_EQ(0, LinkFlags(far)); // B's proxy left far's By link when B went
}

TEST_F(ExternalLinksTest, LinkObjectsOnTheirOwn) {
  DataH entity = NewEntity(B, 50), proxy = NewEntity(A);
  // The realized form, made on a path of A's link manager, lists the proxy at once.
  KOVZynReferencePath* path =
      A->GetLinkManager()->LocateLinkedToModelFromAssemblyTags(TagSequence({1}));
  auto* to = new KOVOxaExternalLinkTo(proxy, entity, path);
  EXPECT_TRUE(to->IsAttached());
  EXPECT_TRUE(proxy->IsProxyRealized());
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{proxy.GetAccess()}, ProxiesOf(entity));
  KOVOxaExplicitTag tag{};
  EXPECT_EQ(S_OK, to->GetTag(tag));
  EXPECT_EQ(50u, tag._DataTag);
  EXPECT_EQ(0, tag._ModelID);
  // A second link on the same proxy does not attach and leaves the first one alone.
  auto* second = new KOVOxaExternalLinkTo(proxy, KOVOxaExplicitTag{3, 0});
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "anOwnerStatus & KOVOxaStatusExternalLinked");
  EXPECT_FALSE(second->IsAttached());
  delete second;
  EXPECT_EQ(to, LinkOf(proxy));
  // Nor does a second realized one, whose deletion leaves the proxy listed by the entity.
  auto* secondRealized = new KOVOxaExternalLinkTo(proxy, entity, path);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "anOwnerStatus & KOVOxaStatusExternalLinked");
  EXPECT_FALSE(secondRealized->IsAttached());
  delete secondRealized;
  EXPECT_EQ(to, LinkOf(proxy));
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{proxy.GetAccess()}, ProxiesOf(entity));
  // Adding twice lists once; removing one that is not listed changes nothing.
  KOVOxaExternalLink* by = LinkOf(entity);
  EXPECT_EQ(S_OK, by->AddLinkedByPointer(proxy));
  EXPECT_EQ(1, by->GetNbLinkedByEntity());
  EXPECT_EQ(S_OK, by->RemoveLinkedByPointer(entity));
  EXPECT_EQ(1, by->GetNbLinkedByEntity());
  EXPECT_EQ(E_FAIL, by->AddLinkedByPointer(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iLinkedByPointer");
  EXPECT_EQ(A, by->GetModelLinkedByPointer(proxy));
  EXPECT_EQ(proxy.GetAccess(), by->GetLinkedByPointerInModel(A));
  EXPECT_EQ(nullptr, by->GetLinkedByPointerInModel(B));
  // A By link without owner records it and dies touching nothing.
  auto* orphan = new KOVOxaExternalLinkBy(nullptr);
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_OwnerPointer");
  EXPECT_FALSE(orphan->IsAttached());
  delete orphan;
  // Deleting the realized To link takes the proxy out of the By link, which goes.
  delete to;
  EXPECT_EQ(0, LinkFlags(proxy));
  EXPECT_EQ(0, LinkFlags(entity));
}

} // namespace
