// Proxies through an assembly of models: the chain of proxies that reaches an entity from the
// top, the suppression of the proxies of an item or of a whole model, the realization of every
// proxy, the unrealization of cross-model targets, and the paths of mesh assembly paths.
#include "LinkedModelsHost.h"

#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVRawCollPV.h"

namespace {

using LinkManager = KOVOxaModelExternalLinkManager;

class ProxyPathsTest : public KOVErrorFixture {
protected:
  // A realized proxy of the node category in iModel for the item iTag of its linked model.
  DataH Proxy(KOVOxaModelFieldModel* iModel, unsigned iTag, int iModelID, DataH iParent = DataH()) {
    DataH proxy = NewEntity(iModel, 0, KOVOxaValueNode);
    EXPECT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, iModelID}));
    EXPECT_EQ(S_OK, proxy->RealizeProxy());
    if (!iParent.IsNull()) {
      EXPECT_EQ(S_OK, iParent->AddChild(proxy));
    }
    return proxy;
  }
  KOVZynReferencePath* Context(KOVOxaModelFieldModel* iSource, const Tags& iTags) {
    EXPECT_EQ(S_OK, iSource->GetLinkManager()->AppendLinkedToModel(TagSequence(iTags)));
    return iSource->GetLinkManager()->LocateLinkedToModelFromAssemblyTags(TagSequence(iTags));
  }
  static std::vector<void*> Items(const KOVRawCollPV& iList) {
    std::vector<void*> items;
    for (int i = 1; i <= iList.Size(); ++i)
      items.push_back(iList[i]);
    return items;
  }
  static void ExpectError(HRESULT iResult, KOVOxaErrorType iType, const char* iText) {
    EXPECT_EQ(E_FAIL, iResult);
    KOVExpectError(iType, iText);
  }
  TestAssembly _Assembly;
};

// Top (tags ()) holds Mid under 1, Mid holds Bottom under 2. Top knows Bottom as 0 (the
// context, Top's path to Bottom) and Mid as 1; Mid knows Bottom as 0.
class ThreeLevelsTest : public ProxyPathsTest {
protected:
  void SetUp() override {
    ProxyPathsTest::SetUp();
    top = _Assembly.Load({});
    mid = _Assembly.Load({1});
    bottom = _Assembly.Load({1, 2});
    context = Context(top, {1, 2});
    ASSERT_EQ(S_OK, top->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
    ASSERT_EQ(S_OK, mid->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  }
  // Every model goes without a leak report once the case's handles are gone.
  void TearDown() override {
    for (const Tags& tags : {Tags{1, 2}, Tags{1}, Tags{}})
      EXPECT_EQ("", _Assembly.Unload(tags));
    ProxyPathsTest::TearDown();
  }
  KOVOxaModelFieldModel* top = nullptr;
  KOVOxaModelFieldModel* mid = nullptr;
  KOVOxaModelFieldModel* bottom = nullptr;
  KOVZynReferencePath* context = nullptr;
};

// E in Bottom sits in P; X in Mid stands for P and sits in Q; Y in Top stands for Q.
TEST_F(ThreeLevelsTest, ChainOfProxiesThroughTwoLevels) {
  {
    DataH p = NewSet(bottom, 100), e = NewEntity(bottom, 101, KOVOxaValueNode);
    ASSERT_EQ(S_OK, p->AddChild(e));
    DataH q = NewSet(mid, 200);
    DataH x = Proxy(mid, 100, 0, q);
    DataH y = Proxy(top, 200, 1);

    KOVZynSequenceOfInt followed;
    KOVRawCollPV list;
    unsigned char found = 0;
    ASSERT_EQ(S_OK, e->BuildProxyPathToEntityFromAssemblyContext(context, followed, &list, found));
    EXPECT_EQ(1, found);
    EXPECT_EQ((Tags{1, 2}), TagsOf(followed));
    EXPECT_EQ((std::vector<void*>{y.GetAccess(), x.GetAccess()}), Items(list));

    // A path already as long as the context's tags is refused, nothing changed.
    found = 0;
    ExpectError(e->BuildProxyPathToEntityFromAssemblyContext(context, followed, &list, found),
                KOVOxaErrorTypeINVALID_CONDITION, "!(ioFollowedPath.Size() < AssemblyTags.Size())");
    EXPECT_EQ((Tags{1, 2}), TagsOf(followed));
    EXPECT_EQ(2, list.Size());
    // Bad arguments.
    KOVZynSequenceOfInt empty;
    ExpectError(e->BuildProxyPathToEntityFromAssemblyContext(context, empty, nullptr, found),
                KOVOxaErrorTypeNULL_POINTER, "oProxyList");
    ExpectError(e->BuildProxyPathToEntityFromAssemblyContext(nullptr, empty, &list, found),
                KOVOxaErrorTypeNULL_POINTER, "iAssemblyContext");
    ExpectError(p->BuildProxyPathToEntityFromAssemblyContext(context, empty, &list, found),
                KOVOxaErrorTypeINVALID_CONDITION, "IsPointedByProxy()");
    ExpectError(
        NewSet(mid)->BuildProxyPathToEntityFromAssemblyContext(context, empty, &list, found),
        KOVOxaErrorTypeINVALID_CONDITION, "GetDataType() != KOVOxaDataTypeEntity");
  }
}

// X1 in Mid stands for P but sits in a set nobody designates: its deeper search finds nothing
// and is undone, so that X2, the next proxy of P, is compared with this level's path.
TEST_F(ThreeLevelsTest, FailedDeeperSearchIsUndoneBeforeTheNextProxy) {
  {
    DataH p = NewSet(bottom, 100), e = NewEntity(bottom, 101, KOVOxaValueNode);
    ASSERT_EQ(S_OK, p->AddChild(e));
    DataH lonely = NewSet(mid, 300), q = NewSet(mid, 200);
    DataH x1 = Proxy(mid, 100, 0, lonely), x2 = Proxy(mid, 100, 0, q);
    DataH y = Proxy(top, 200, 1);
    KOVZynSequenceOfInt followed;
    KOVRawCollPV list;
    unsigned char found = 0;
    ASSERT_EQ(S_OK, e->BuildProxyPathToEntityFromAssemblyContext(context, followed, &list, found));
    EXPECT_EQ(1, found);
    EXPECT_EQ((Tags{1, 2}), TagsOf(followed));
    EXPECT_EQ((std::vector<void*>{y.GetAccess(), x2.GetAccess()}), Items(list));
  }
}

// Mid and a second model at the same place both stand for P: the complete path through the
// second model leads elsewhere than the context's source, and is undone before Mid's proxy.
TEST_F(ProxyPathsTest, CompletePathFromAnotherModelIsUndone) {
  KOVOxaModelFieldModel* mid = _Assembly.Load({1});
  KOVOxaModelFieldModel* bottom = _Assembly.Load({1, 2});
  KOVOxaModelFieldModel* twin = _Assembly.Load({1});
  KOVZynReferencePath* context = Context(mid, {2});
  ASSERT_EQ(S_OK, twin->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  {
    DataH p = NewSet(bottom, 100), e = NewEntity(bottom, 101, KOVOxaValueNode);
    ASSERT_EQ(S_OK, p->AddChild(e));
    DataH wrong = Proxy(twin, 100, 0), right = Proxy(mid, 100, 0);
    ASSERT_EQ(wrong.GetAccess(),
              static_cast<KOVOxaExternalLink*>(p->GetDataExternal())->GetLinkedByEntity()[0]);
    KOVZynSequenceOfInt followed;
    KOVRawCollPV list;
    unsigned char found = 0;
    ASSERT_EQ(S_OK, e->BuildProxyPathToEntityFromAssemblyContext(context, followed, &list, found));
    EXPECT_EQ(1, found);
    EXPECT_EQ((Tags{2}), TagsOf(followed));
    EXPECT_EQ((std::vector<void*>{right.GetAccess()}), Items(list));
  }
  EXPECT_EQ("", _Assembly.Unload({1, 2}));
}

TEST_F(ThreeLevelsTest, ProxiesOfAnItemAreSuppressedFromTheirModels) {
  KOVOxaModelFieldModel *a = top, *b = mid, *c = bottom;
  {
    int kept = 0;
    DataH e = NewEntity(c, 1, KOVOxaValueNode), f = NewEntity(c, 2, KOVOxaValueNode);
    ASSERT_EQ(S_OK, e->SetExternalPointer(&kept));
    DataH set = NewSet(a);
    std::vector<DataH> proxies = {Proxy(a, 1, 0, set), Proxy(a, 1, 0), Proxy(b, 1, 0),
                                  Proxy(b, 2, 0)};
    const unsigned inA = a->GetNbDataInCollection(), inB = b->GetNbDataInCollection();
    ASSERT_EQ(3, static_cast<KOVOxaExternalLink*>(e->GetDataExternal())->GetNbLinkedByEntity());
    ASSERT_EQ(S_OK, e->CleanProxyLink());
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(proxies[(size_t)i]->IsSuppressed()) << i;
    EXPECT_EQ(inA - 2, a->GetNbDataInCollection());
    EXPECT_EQ(inB - 1, b->GetNbDataInCollection());
    EXPECT_EQ(0u, set->GetChildrenNumber());
    EXPECT_FALSE(e->GetDataStatus() & KOVOxaStatusExternalLinked);
    EXPECT_EQ(&kept, e->GetDataExternal());
    ASSERT_EQ(S_OK, e->CleanProxyLink()); // nothing left: no change
    // The whole model: f's last proxy goes too.
    EXPECT_TRUE(f->IsPointedByProxy());
    ASSERT_EQ(S_OK, c->CleanProxyFromModel(0));
    EXPECT_TRUE(proxies[3]->IsSuppressed());
    EXPECT_FALSE(f->IsPointedByProxy());
    ASSERT_EQ(S_OK, e->SetExternalPointer(nullptr));
  }
}

TEST_F(ProxyPathsTest, EveryProxyRealizedWithOrWithoutRaisingErrors) {
  KOVOxaModelFieldModel* a = _Assembly.Load({});
  KOVOxaModelFieldModel* b = _Assembly.Load({1});
  ASSERT_EQ(S_OK, a->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  {
    DataH e = NewEntity(b, 1);
    DataH good = NewEntity(a), bad = NewEntity(a);
    ASSERT_EQ(S_OK, LinkManager::AddLink(good, KOVOxaExplicitTag{1, 0}));
    ASSERT_EQ(S_OK, LinkManager::AddLink(bad, KOVOxaExplicitTag{99, 0})); // no such item
    const unsigned char display = KOVOxaModelFieldModel::_DisplayError;
    ASSERT_EQ(S_OK, a->ParseAndRealizeProxy(0));
    EXPECT_TRUE(good->IsProxyRealized());
    EXPECT_FALSE(bad->IsProxyRealized());
    KOVExpectNoError();
    EXPECT_EQ(display, KOVOxaModelFieldModel::_DisplayError);
    // The realization's own failure is what the error object tells; the call records error 6.
    EXPECT_EQ(E_FAIL, a->ParseAndRealizeProxy(1));
    EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
    KOVTakePublishedError();
    KOVTestResetErrors();
    EXPECT_EQ(display, KOVOxaModelFieldModel::_DisplayError);
    EXPECT_FALSE(bad->IsProxyRealized());
  }
  EXPECT_EQ("", _Assembly.Unload({1}));
}

TEST_F(ProxyPathsTest, CrossModelTargetsUnrealizedExceptOfNodesAndElements) {
  KOVOxaModelFieldModel* a = _Assembly.Load({});
  KOVOxaModelFieldModel* b = _Assembly.Load({1});
  ASSERT_EQ(S_OK, a->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  {
    DataH e = NewEntity(b, 1), f = NewEntity(a);
    DataH load = NewEntity(a, 0, KOVOxaValueLoad), node = NewEntity(a, 0, KOVOxaValueNode);
    auto weak = [](DataH& iApplier) {
      ElemH element;
      EXPECT_EQ(S_OK,
                static_cast<KOVOxaModelDataRootEntity*>(iApplier.GetAccess())
                    ->AddApplyTo(1, 0, 0, KOVOxaPositionNode, KOVOxaApplyQualifierLast, element));
      element->SetElementData(KOVOxaListTypeApplyBy) = iApplier.GetAccess();
      EXPECT_EQ(S_OK, element->RealizeTarget(KOVOxaListTypeApplyTo));
      return element;
    };
    ElemH ofLoad = weak(load), ofNode = weak(node);
    ASSERT_EQ(S_OK, load->AddApplyTo(f, nullptr, KOVOxaPositionSet)); // same model: plain
    ASSERT_EQ(S_OK, a->UnrealizeExternalLinks());
    auto type = [](const ElemH& iElement) {
      return static_cast<KOVOxaModelListElementTarget*>(
                 iElement->GetElementData(KOVOxaListTypeApplyTo))
          ->GetTargetType();
    };
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, type(ofLoad));
    EXPECT_EQ(KOVOxaModelListTargetTypeWeakRealized, type(ofNode));
    ListH to;
    ASSERT_EQ(S_OK, load->GetApplyList(to, KOVOxaListTypeApplyTo));
    EXPECT_EQ(2u, to->GetListLength());
    ASSERT_EQ(S_OK, a->UnrealizeExternalLinks()); // nothing left to do
  }
  EXPECT_EQ("", _Assembly.Unload({1}));
}

TEST_F(ProxyPathsTest, AssemblyPathRegisteredOnce) {
  KOVOxaModelFieldModel* a = _Assembly.Load({});
  _Assembly.Load({3});
  KOVZynReferencePath* path = reinterpret_cast<KOVZynReferencePath*>(1);
  ASSERT_EQ(S_OK, a->GetAssemblyPath(nullptr, path));
  EXPECT_EQ(nullptr, path);
  const Tags tags{3};
  ASSERT_EQ(S_OK, a->GetAssemblyPath(AsMeshPath(tags), path));
  ASSERT_NE(nullptr, path);
  EXPECT_EQ(a, path->GetSourceModel());
  EXPECT_EQ(_Assembly.Model({3}), path->GetTargetModel());
  KOVZynReferencePath* again = nullptr;
  ASSERT_EQ(S_OK, a->GetAssemblyPath(AsMeshPath(tags), again));
  EXPECT_EQ(path, again);
  EXPECT_EQ(1, a->GetLinkManager()->GetNbLinkedModels());
  // A path the host cannot give.
  const Tags unknown{7};
  ExpectError(a->GetAssemblyPath(AsMeshPath(unknown), path), KOVOxaErrorTypeKO, "");
  EXPECT_EQ(nullptr, path);
}

} // namespace
