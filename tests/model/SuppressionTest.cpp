// Suppression: items leave their model physically with the children only they hold; the items
// that applied to them or were applied by them are cleaned once at the end; expressions and
// collectors of plug-ins are given back; every list stays consistent on both sides.
#include "DataRootTestSupport.h"
#include "KOVTestPlugIn.h"
#include "LinkedModelsHost.h"

#include "KOVIZynExternalDataFactories.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalDataFactory.h"
#include "KOVOxaModelExternalLinkManager.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A plug-in object that counts what the library asks of it.
class CountedData : public KOVOxaModelExternalData {
public:
  explicit CountedData(bool iAttached = false) : KOVOxaModelExternalData(0), Attached(iAttached) {
    ++s_Created;
  }
  void SetObsolete(unsigned char iObsolete) override { Obsolete += iObsolete; }
  void PlugInReserved() override {}
  void AddRef() override { ++_Count; }
  void Release() override {
    if (--_Count == 0) {
      ++s_Released;
      s_ObsoleteAtRelease += Obsolete;
      delete this;
    }
  }
  unsigned char IsAttachedToModel() const override { return Attached; }
  HRESULT SetAttachedToModel(unsigned char, KOVOxaModelDataRoot*,
                             unsigned char iDeleting) override {
    Detachments.push_back(iDeleting);
    return S_OK;
  }
  HRESULT SetStreamable(unsigned char) override {
    ++Unstreamable;
    return S_OK;
  }
  bool Attached;
  int Obsolete = 0, Unstreamable = 0;
  std::vector<int> Detachments;
  static inline int s_Created = 0, s_Released = 0, s_ObsoleteAtRelease = 0;

private:
  int _Count = 1;
};

// The plug-in's factories, registered under the library's late type.
class CountedFactory : public KOVIZynCollectorFactory, public KOVIZynExpressionFactory {
public:
  HRESULT CreateCharacCollector(KOVOxaModelExternalData*& oData) override {
    oData = new CountedData(true);
    return S_OK;
  }
  HRESULT CreateIExpression(KOVOxaModelExternalData*& oData) override {
    oData = new CountedData();
    return S_OK;
  }
};
KOVBaseUnknown* NewCollectorFactory() {
  return static_cast<KOVIZynCollectorFactory*>(new CountedFactory());
}
KOVBaseUnknown* NewExpressionFactory() {
  return static_cast<KOVIZynExpressionFactory*>(new CountedFactory());
}
void RegisterPlugIn(bool iOn) {
  KOVTestRegisterPlugIn(iOn ? NewCollectorFactory : nullptr, iOn ? NewExpressionFactory : nullptr);
}

KOVOxaModelDataRoot* AppliedOf(KOVOxaModelRoot* iEntry) {
  if (iEntry->IsInheritedFromDataRoot())
    return static_cast<KOVOxaModelDataRoot*>(iEntry);
  return static_cast<KOVOxaModelListElementTarget*>(iEntry)->GetTargetData();
}

// The items a list holds (apply-to entries by their realized target).
std::vector<KOVOxaModelDataRoot*> Items(ListH iList, bool iApplyTo = false) {
  std::vector<KOVOxaModelDataRoot*> items;
  if (iList.IsNull())
    return items;
  RootH d;
  for (iList->First(d); !d.IsNull(); iList->Next(d))
    items.push_back(iApplyTo ? AppliedOf(d.GetAccess())
                             : static_cast<KOVOxaModelDataRoot*>(d.GetAccess()));
  return items;
}
bool Holds(const std::vector<KOVOxaModelDataRoot*>& iItems, const KOVOxaModelDataRoot* iItem) {
  return std::find(iItems.begin(), iItems.end(), iItem) != iItems.end();
}

// Walks every list of every item of the models and checks both sides of each relation: no
// entry names a suppressed item, no item is left marked Check.
void ExpectConsistent(const std::vector<KOVOxaModelFieldModel*>& iModels) {
  for (KOVOxaModelFieldModel* model : iModels) {
    for (unsigned i = 0; i < model->GetNbDataInCollection(); ++i) {
      DataH d;
      ASSERT_EQ(S_OK, model->GetDataInCollection((int)i, d));
      SCOPED_TRACE(testing::Message() << "item " << d->GetDataTag());
      EXPECT_FALSE(d->IsSuppressed());
      EXPECT_FALSE(d->GetDataStatus() & KOVOxaStatusCheck);
      if (d->GetDataType() > KOVOxaDataTypeEntity)
        continue;
      ListH l;
      d->GetChildrenList(l);
      for (KOVOxaModelDataRoot* c : Items(l)) {
        ListH p;
        c->GetParentList(p);
        EXPECT_FALSE(c->IsSuppressed());
        EXPECT_TRUE(Holds(Items(p), d.GetAccess()));
      }
      d->GetParentList(l);
      for (KOVOxaModelDataRoot* p : Items(l)) {
        ListH c;
        p->GetChildrenList(c);
        EXPECT_FALSE(p->IsSuppressed());
        EXPECT_TRUE(Holds(Items(c), d.GetAccess()));
      }
      d->GetApplyList(l, KOVOxaListTypeApplyTo);
      for (KOVOxaModelDataRoot* t : Items(l, true)) {
        if (!t)
          continue; // a target by tag, not realized
        ListH by;
        t->GetApplyList(by, KOVOxaListTypeApplyBy);
        EXPECT_FALSE(t->IsSuppressed());
        EXPECT_TRUE(Holds(Items(by), d.GetAccess()));
      }
      d->GetApplyList(l, KOVOxaListTypeApplyBy);
      for (KOVOxaModelDataRoot* a : Items(l)) {
        ListH to;
        a->GetApplyList(to, KOVOxaListTypeApplyTo);
        EXPECT_FALSE(a->IsSuppressed());
        EXPECT_TRUE(Holds(Items(to, true), d.GetAccess()));
      }
      // Links: a realized proxy is listed by what it designates, and whatever is pointed by
      // proxies lists live proxies that designate it.
      if (d->IsProxyRealized()) {
        DataH pointed;
        ASSERT_EQ(S_OK, d->GetObjectPointedByProxy(pointed));
        ASSERT_FALSE(pointed.IsNull());
        EXPECT_FALSE(pointed->IsSuppressed());
        ASSERT_TRUE(pointed->IsPointedByProxy());
        auto* by = static_cast<KOVOxaExternalLink*>(pointed->GetDataExternal());
        EXPECT_TRUE(
            Holds({by->GetLinkedByEntity(), by->GetLinkedByEntity() + by->GetNbLinkedByEntity()},
                  d.GetAccess()));
      } else if (d->IsPointedByProxy()) {
        auto* by = static_cast<KOVOxaExternalLink*>(d->GetDataExternal());
        EXPECT_LT(0, by->GetNbLinkedByEntity());
        for (int k = 0; k < by->GetNbLinkedByEntity(); ++k) {
          KOVOxaModelDataRoot* proxy = by->GetLinkedByEntity()[k];
          EXPECT_FALSE(proxy->IsSuppressed());
          DataH pointed;
          ASSERT_TRUE(proxy->IsProxyRealized());
          ASSERT_EQ(S_OK, proxy->GetObjectPointedByProxy(pointed));
          EXPECT_EQ(d.GetAccess(), pointed.GetAccess());
        }
      }
    }
  }
}

class SuppressionTest : public DataRootFixture {
protected:
  void SetUp() override {
    DataRootFixture::SetUp();
    CountedData::s_Created = CountedData::s_Released = CountedData::s_ObsoleteAtRelease = 0;
  }
  void TearDown() override {
    RegisterPlugIn(false);
    DataRootFixture::TearDown();
  }
  DataH Child(DataH iParent, DataH iChild) {
    EXPECT_EQ(S_OK, iParent->AddChild(iChild));
    return iChild;
  }
  void Apply(DataH iApplier, DataH iApplied) {
    ASSERT_EQ(S_OK, iApplier->AddApplyTo(iApplied, nullptr, KOVOxaPositionSet));
  }
  // Destroys the case's model and returns what its pools reported.
  std::string DestroyModel() {
    testing::internal::CaptureStdout();
    _Model.reset();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(SuppressionTest, ExclusiveChildrenGoSharedAndIsolatedOnesStay) {
  DataH top = Set(1), other = Set(2);
  DataH mine = Child(top, Entity(3, 2, KOVOxaValueLoad)),
        deep = Child(mine, Entity(4, 2, KOVOxaValueLoad));
  DataH shared = Child(top, Entity(5, 2, KOVOxaValueLoad));
  ASSERT_EQ(S_OK, other->AddChild(shared));
  DataH isolated = Child(top, Entity(6, 2, KOVOxaValueLoad));
  ASSERT_EQ(S_OK, isolated->AddFlagToDataStatus(KOVOxaStatusIsolated, 0));
  DataH h = top;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  EXPECT_TRUE(h.IsNull());
  for (const DataH* gone : {&top, &mine, &deep})
    EXPECT_TRUE((*gone)->IsSuppressed());
  EXPECT_FALSE(shared->IsSuppressed());
  EXPECT_EQ(1u, shared->GetParentNumber());
  EXPECT_FALSE(isolated->IsSuppressed());
  EXPECT_TRUE(isolated->IsOrphan());              // it had no other parent
  EXPECT_EQ(3u, _Model->GetNbDataInCollection()); // other, shared, isolated
  ExpectConsistent({_Model.get()});
}

TEST_F(SuppressionTest, ApplicationsBothWaysAreCleanedOnBothSides) {
  DataH applier = Entity(1, 2, KOVOxaValueLoad), applied = Set(2),
        second = Entity(3, 2, KOVOxaValueLoad);
  DataH target = Entity(4, 2, KOVOxaValueLoad);
  Apply(applier, applied);
  Apply(second, applied);
  Apply(second, target);
  {
    ListH pre;
    applied->GetApplyList(pre, KOVOxaListTypeApplyBy);
    ASSERT_EQ(2u, Items(pre).size());
  }
  // The applier goes: the set is impacted, cleaned, and left without Check.
  DataH h = applier;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  ListH by;
  applied->GetApplyList(by, KOVOxaListTypeApplyBy);
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{second.GetAccess()}, Items(by));
  // The applied set goes: its other applier keeps its other target only.
  h = applied;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  ListH to;
  second->GetApplyList(to, KOVOxaListTypeApplyTo);
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{target.GetAccess()}, Items(to, true));
  ExpectConsistent({_Model.get()});
  // A node is suppressed without a table: both sides are cut at once.
  DataH node = Entity(5, 2, KOVOxaValueNode);
  Apply(node, target);
  h = node;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  ExpectConsistent({_Model.get()});
  // The model goes with items applying to each other once the test's handles let go: a list
  // handle kept past the model would show as a leak of its pools.
  for (DataH* h2 : {&applier, &applied, &node, &second, &target, &h})
    h2->Nullify();
  by.Nullify();
  to.Nullify();
  EXPECT_EQ("", DestroyModel());
}

TEST_F(SuppressionTest, ListAndPhysicalTypeForms) {
  DataH top = Set(1, 1);
  std::vector<DataH> items;
  for (unsigned t = 10; t < 16; ++t)
    items.push_back(Child(top, Entity(t, t % 2 ? 5 : 6, KOVOxaValueLoad)));
  Apply(items[0], items[1]);
  ListH list;
  ASSERT_EQ(S_OK, _Model->GetModelDataFactory().CreateUserList(list));
  // The second is a descendant of the first: passed over once the first took it out.
  ASSERT_EQ(S_OK, list->Add(items[2].GetAccess()));
  ASSERT_EQ(S_OK, items[2]->AddChild(items[4]));
  ASSERT_EQ(S_OK, top->RemoveChild(items[4]));
  ASSERT_EQ(S_OK, list->Add(items[4].GetAccess()));
  ASSERT_EQ(S_OK, list->Add(items[0].GetAccess()));
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(list));
  EXPECT_EQ(0u, list->GetListLength());
  for (int i : {0, 2, 4})
    EXPECT_TRUE(items[i]->IsSuppressed());
  ExpectConsistent({_Model.get()});
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(5));
  EXPECT_EQ(0u, _Model->GetNumberOfPhysicalTypeInstance(5));
  EXPECT_FALSE(top->IsSuppressed()); // type 1
  EXPECT_FALSE(items[0]->IsSuppressed() && !items[1]->IsSuppressed());
  ExpectConsistent({_Model.get()});
}

TEST_F(SuppressionTest, BadInputIsRefusedAndChangesNothing) {
  DataH item = Set(1), kept = item;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(item));
  item = kept;
  ExpectError(_Model->SuppressFromModel(item), KOVOxaErrorTypeINVALID_CONDITION,
              "ioData->IsSuppressed()");
  ListH none;
  ExpectError(_Model->SuppressFromModel(none), KOVOxaErrorTypeNULL_POINTER, "ioModelDataList");
  for (int type : {0, 31})
    ExpectError(_Model->SuppressFromModel(type), KOVOxaErrorTypeINVALID_CONDITION,
                "!(iPhysicalType > 0 && iPhysicalType <= "
                "(KOVOxaPhysicalType)_ModelMaxPhysicalType)");
  auto otherModel = KOVNewUnsharedModel(30);
  DataH foreign;
  ASSERT_EQ(S_OK,
            otherModel->GetModelDataFactory().CreateSet(1, KOVOxaValueSet, DataH(), foreign, 7, 0));
  DataH again = foreign;
  ExpectError(_Model->SuppressFromModel(again), KOVOxaErrorTypeINVALID_CONDITION,
              "ioData->GetFieldModel() != this");
  EXPECT_FALSE(foreign->IsSuppressed());
  foreign.Nullify();
  again.Nullify();
}

TEST_F(SuppressionTest, NullHandleAndAChainTooDeepForRecursion) {
  DataH none;
  ExpectError(_Model->SuppressFromModel(none), KOVOxaErrorTypeNULL_POINTER, "ioData");
  // Each item is the only parent of the next: the whole chain goes with its top.
  constexpr unsigned kDepth = 200000;
  DataH top = Set(1), parent = top;
  for (unsigned i = 0; i < kDepth; ++i)
    parent = Child(parent, Entity(2 + i, 2, KOVOxaValueLoad));
  parent.Nullify();
  ASSERT_EQ(kDepth + 1, _Model->GetNbDataInCollection());
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(top));
  EXPECT_EQ(0u, _Model->GetNbDataInCollection());
  // The same chain left to the model's destruction.
  top = parent = Set(1);
  for (unsigned i = 0; i < kDepth; ++i)
    parent = Child(parent, Entity(2 + i, 2, KOVOxaValueLoad));
  parent.Nullify();
  top.Nullify();
  EXPECT_EQ("", DestroyModel());
}

TEST(ExternalDataFactory, PlugInCreatesAndRefusals) {
  KOVTestResetErrors();
  KOVOxaModelExternalData* data = nullptr;
  RegisterPlugIn(false);
  EXPECT_EQ(E_FAIL, KOVOxaModelExternalDataFactory::CreateIExpression(data));
  EXPECT_EQ(nullptr, data);
  KOVTestResetErrors();
  RegisterPlugIn(true);
  ASSERT_EQ(S_OK, KOVOxaModelExternalDataFactory::CreateIExpression(data));
  ASSERT_NE(nullptr, data);
  KOVOxaModelExternalData* kept = data;
  EXPECT_EQ(E_FAIL, KOVOxaModelExternalDataFactory::CreateCharacCollector(data));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "oCharacCollector");
  EXPECT_EQ(kept, data);
  // The defaults of an object that overrides nothing but the pure operations.
  EXPECT_EQ(0, *data->PublicWorkPtr);
  EXPECT_FALSE(data->IsStreamable() || data->IsUpToDate() || data->IsNumberingDependant());
  EXPECT_EQ(KOVOxaExternalDataNotImplemented, data->SetUpToDate(1));
  data->Release();
  RegisterPlugIn(false);
}

TEST_F(SuppressionTest, ExpressionsAndCollectorsAreGivenBackOnce) {
  RegisterPlugIn(true);
  // An expression entity holds the factory's object as its external pointer.
  DataH expression = Entity(1, 2, KOVOxaValueIExpression);
  KOVOxaModelExternalData* data = nullptr;
  ASSERT_EQ(S_OK, KOVOxaModelExternalDataFactory::CreateIExpression(data));
  ASSERT_EQ(S_OK, expression->SetDataStatus(
                      KOVOxaStatus(expression->GetDataStatus() | KOVOxaStatusExtPointer)));
  expression->SetDataExternal(data);
  // A set holds two collector characteristics; a third lives in the model left alive.
  DataH set = Set(2);
  std::vector<CountedData*> collectors;
  for (unsigned tag : {3u, 4u}) {
    DataH charac;
    ASSERT_EQ(S_OK, _Model->GetModelDataFactory().CreateCharac(
                        tag == 3 ? 16 : 17, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, set, charac, tag, 0));
    KOVOxaModelExternalData* c = nullptr;
    ASSERT_EQ(S_OK, KOVOxaModelExternalDataFactory::CreateCharacCollector(c));
    static_cast<void**>(charac->GetDataValuesArea())[0] = c;
    collectors.push_back(static_cast<CountedData*>(c));
    c->AddRef(); // the test's own hold, to read the counts afterwards
  }
  set->SetHadCollectors(1); // as the stream reader marks it
  DataH h = expression;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  // Made obsolete, then released once (the object is gone: only the counters are read).
  EXPECT_EQ(1, CountedData::s_Released);
  EXPECT_EQ(1, CountedData::s_ObsoleteAtRelease);
  h = set;
  ASSERT_EQ(S_OK, _Model->SuppressFromModel(h));
  // Unlinked, not deleted: SetAttachedToModel(0, charac, 0); only the characteristic collector
  // is made not streamable.
  EXPECT_EQ(std::vector<int>{0}, collectors[0]->Detachments);
  EXPECT_EQ(1, collectors[0]->Unstreamable);
  EXPECT_EQ(0, collectors[1]->Unstreamable);
  EXPECT_EQ(1, collectors[1]->Obsolete);
  // The suppressed characteristics gave back the holds the factory handed over: only the
  // test's holds are left.
  EXPECT_EQ(1, CountedData::s_Released);
  for (CountedData* c : collectors)
    c->Release();
  EXPECT_EQ(3, CountedData::s_Released);
  EXPECT_EQ(CountedData::s_Created, CountedData::s_Released);
}

TEST_F(SuppressionTest, DeleteAllCollectorsTreatsTheKindsAsked) {
  DataH set = Set(1);
  std::vector<CountedData*> collectors;
  for (int type : {16, 17}) {
    DataH charac;
    ASSERT_EQ(S_OK, _Model->GetModelDataFactory().CreateCharac(
                        type, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, set, charac, (unsigned)type, 0));
    collectors.push_back(new CountedData(true));
    static_cast<void**>(charac->GetDataValuesArea())[0] = collectors.back();
  }
  ExpectError(set->DeleteAllCollectors(0, 0), KOVOxaErrorTypeINVALID_CONDITION,
              "!(iSuppressCharacCollector || iSuppressEntityCollector)");
  ASSERT_EQ(S_OK, set->DeleteAllCollectors(0, 1));
  EXPECT_TRUE(collectors[0]->Detachments.empty());
  EXPECT_EQ(std::vector<int>{1}, collectors[1]->Detachments);
  EXPECT_EQ(0, collectors[1]->Unstreamable);
  ASSERT_EQ(S_OK, set->DeleteAllCollectors(1, 0));
  EXPECT_EQ(std::vector<int>{1}, collectors[0]->Detachments);
  EXPECT_EQ(1, collectors[0]->Unstreamable);
  // The characteristics still hold their collectors: the model's destruction gives them back.
  set.Nullify();
  EXPECT_EQ("", DestroyModel());
  EXPECT_EQ(2, CountedData::s_Released);
}

} // namespace

// Models of an assembly linked by proxies and by applications whose targets are weak.
class SuppressionAcrossModelsTest : public TwoLinkedModelsFixture {
protected:
  void SetUp() override {
    TwoLinkedModelsFixture::SetUp();
    CountedData::s_Created = CountedData::s_Released = CountedData::s_ObsoleteAtRelease = 0;
  }
  void TearDown() override {
    RegisterPlugIn(false);
    TwoLinkedModelsFixture::TearDown();
  }
  static DataH Proxy(KOVOxaModelFieldModel* iModel, unsigned iTag, KOVOxaValue iCategory) {
    DataH proxy = NewEntity(iModel, 0, iCategory);
    EXPECT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, 0}));
    EXPECT_EQ(S_OK, proxy->RealizeProxy());
    return proxy;
  }
  // iApplier applies to the item iTag of its linked model 0, the target realised.
  static ElemH ApplyAcross(const DataH& iApplier, unsigned iTag) {
    ElemH element;
    EXPECT_EQ(S_OK,
              static_cast<KOVOxaModelDataRootEntity*>(iApplier.GetAccess())
                  ->AddApplyTo(iTag, 0, 0, KOVOxaPositionNode, KOVOxaApplyQualifierLast, element));
    element->SetElementData(KOVOxaListTypeApplyBy) = iApplier.GetAccess();
    EXPECT_EQ(S_OK, element->RealizeTarget(KOVOxaListTypeApplyTo));
    return element;
  }
  static unsigned AppliedBy(const DataH& iItem) {
    ListH list;
    if (FAILED(iItem->GetApplyList(list, KOVOxaListTypeApplyBy)) || list.IsNull())
      return 0;
    return list->GetListLength();
  }
  static HRESULT Suppress(KOVOxaModelFieldModel* iModel, DataH iItem) {
    return iModel->SuppressFromModel(iItem);
  }
};

TEST_F(SuppressionAcrossModelsTest, ProxiesAndApplicationsOfTheOtherModel) {
  {
    DataH pointed = NewEntity(B, 1), other = NewEntity(B, 2), applied = NewEntity(B, 3),
          target = NewEntity(B, 4);
    DataH p1 = Proxy(A, 1, KOVOxaValueMaterial), p2 = Proxy(A, 1, KOVOxaValueMaterial),
          p3 = Proxy(A, 2, KOVOxaValueMaterial);
    DataH applier = NewEntity(A, 0, KOVOxaValueLoad), second = NewEntity(A, 0, KOVOxaValueLoad);
    ElemH onApplied = ApplyAcross(applier, 3), onTarget = ApplyAcross(second, 4);
    ExpectConsistent({A, B});

    // The designated entity goes: its proxies stay proxies, unrealized.
    ASSERT_EQ(S_OK, Suppress(B, pointed));
    EXPECT_TRUE(p1->IsProxy() && p2->IsProxy());
    EXPECT_FALSE(p1->IsProxyRealized() || p2->IsProxyRealized());
    // A proxy goes: what it designated is no longer pointed by proxy.
    ASSERT_EQ(S_OK, Suppress(A, p3));
    EXPECT_FALSE(other->GetDataStatus() & KOVOxaStatusExternalLinked);
    // The applied item goes: the applier of the other model keeps its application by tag.
    ASSERT_EQ(S_OK, Suppress(B, applied));
    ListH to;
    ASSERT_EQ(S_OK, applier->GetApplyList(to, KOVOxaListTypeApplyTo));
    EXPECT_EQ(1u, to->GetListLength());
    EXPECT_EQ(
        KOVOxaModelListTargetTypeWeakUnRealized,
        static_cast<KOVOxaModelListElementTarget*>(onApplied->GetElementData(KOVOxaListTypeApplyTo))
            ->GetTargetType());
    // The applier goes: the item of the other model loses it.
    ASSERT_EQ(1u, AppliedBy(target));
    ASSERT_EQ(S_OK, Suppress(A, second));
    EXPECT_EQ(0u, AppliedBy(target));
    ExpectConsistent({A, B});
    // A proxy whose designated model is gone is suppressed like any other item.
    for (DataH* h : {&pointed, &other, &applied, &target})
      h->Nullify();
    to.Nullify();
    onApplied.Nullify();
    onTarget.Nullify();
    EXPECT_EQ("", _Assembly.Unload({1}));
    KOVOxaModelFieldModel::SetCurrentFieldModel(A);
    ASSERT_EQ(S_OK, Suppress(A, p1));
    EXPECT_TRUE(p1->IsSuppressed());
    ExpectConsistent({A});
  }
  EXPECT_EQ("", _Assembly.Unload({}));
}

// A model full of every kind of item, links and plug-in data is destroyed: no pool reports a
// leak and every plug-in object is given back exactly once.
TEST_F(SuppressionAcrossModelsTest, WholeModelDestroyedWithEveryKindOfItem) {
  RegisterPlugIn(true);
  ASSERT_EQ(S_OK, A->SetLastPhysicalType(20));
  {
    const KOVOxaModelFactory& f = A->GetModelDataFactory();
    DataH top, mid, shared, group, entity, node;
    ASSERT_EQ(S_OK, f.CreateSet(1, KOVOxaValueSet, DataH(), top, 0, 1));
    ASSERT_EQ(S_OK, f.CreateSet(1, KOVOxaValueSet, top, mid, 0, 0));
    ASSERT_EQ(S_OK, f.CreateEntity(2, KOVOxaValueLoad, top, entity, 0, 0));
    ASSERT_EQ(S_OK, f.CreateEntity(2, KOVOxaValueNode, mid, node, 0, 0));
    ASSERT_EQ(S_OK, f.CreateEntity(2, KOVOxaValueLoad, top, shared, 0, 0));
    ASSERT_EQ(S_OK, mid->AddChild(shared));
    ASSERT_EQ(S_OK, f.CreateEntity(3, KOVOxaValueGroup, top, group, 0, 0));
    ASSERT_EQ(S_OK, entity->AddApplyTo(mid, nullptr, KOVOxaPositionSet));
    ASSERT_EQ(S_OK, shared->AddApplyTo(node, nullptr, KOVOxaPositionNode));
    // An expression entity and two collector characteristics with the plug-in's objects.
    DataH expression;
    ASSERT_EQ(S_OK, f.CreateEntity(5, KOVOxaValueIExpression, top, expression, 0, 0));
    KOVOxaModelExternalData* data = nullptr;
    ASSERT_EQ(S_OK, KOVOxaModelExternalDataFactory::CreateIExpression(data));
    ASSERT_EQ(S_OK, expression->SetExternalPointer(data));
    for (int type : {16, 17}) {
      DataH charac;
      ASSERT_EQ(S_OK, f.CreateCharac(type, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1,
                                     KOVOxaValuesDistributionModeLast, mid, charac, 0, 0));
      KOVOxaModelExternalData* c = nullptr;
      ASSERT_EQ(S_OK, KOVOxaModelExternalDataFactory::CreateCharacCollector(c));
      static_cast<void**>(charac->GetDataValuesArea())[0] = c;
    }
    mid->SetHadCollectors(1);
    DataH plain;
    ASSERT_EQ(S_OK, f.CreateCharac(4, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                   KOVOxaValuesDistributionModeLast, entity, plain, 0, 0));
    // A user list, an orphan, proxies both ways and an application across.
    ListH user;
    ASSERT_EQ(S_OK, f.CreateUserList(user));
    ASSERT_EQ(S_OK, user->Add(node.GetAccess()));
    DataH orphan = NewEntity(A);
    DataH inB = NewEntity(B, 1), appliedInB = NewEntity(B, 2);
    DataH proxy = Proxy(A, 1, KOVOxaValueMaterial);
    ElemH across = ApplyAcross(entity, 2);
    ASSERT_EQ(3, CountedData::s_Created);
    for (DataH* h :
         {&top, &mid, &shared, &group, &entity, &node, &expression, &plain, &orphan, &proxy})
      h->Nullify();
    user.Nullify();
    across.Nullify();
    // A goes while B's items are designated and applied from it.
    EXPECT_EQ("", _Assembly.Unload({}));
    EXPECT_EQ(3, CountedData::s_Released);
    KOVOxaModelFieldModel::SetCurrentFieldModel(B);
    EXPECT_EQ(0u, AppliedBy(appliedInB));
    EXPECT_FALSE(inB->GetDataStatus() & KOVOxaStatusExternalLinked);
    ExpectConsistent({B});
  }
  EXPECT_EQ("", _Assembly.Unload({1}));
}
