// Proxies and expression objects in set and entity records: the designation a proxy carries in
// each engine and stream revision, items pointed by proxies written as plain ones, condensed
// node proxies, and R000 expression objects written once and shared by tag.
#include "DataRootRecordSupport.h"
#include "model/MeshTestSupport.h"

#include "KOVOxaExplicitTag.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelExternalLinkManager.h"

#include <vector>

namespace {

using LinkManager = KOVOxaModelExternalLinkManager;

class ProxyExpressionRecord : public TwoLinkedModelsFixture {
protected:
  void SetUp() override {
    TwoLinkedModelsFixture::SetUp();
    C = _Assembly.Load({5});
    RegisterStreamedExpressions(true);
    StreamedExpression::s_FailUnStream = false;
    StreamedExpression::s_FactoryGivesNone = false;
  }
  void TearDown() override {
    // The mesh goes before the assembly's models.
    A->SetFieldModelMeshProvider(nullptr);
    B->SetFieldModelMeshProvider(nullptr);
    RegisterStreamedExpressions(false);
    TwoLinkedModelsFixture::TearDown();
  }
  // iItem made a proxy of the item iTag of the linked model iModelID.
  static DataH Proxy(const DataH& iItem, unsigned iTag, int iModelID) {
    DataH proxy = iItem;
    EXPECT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, iModelID}));
    return proxy;
  }
  static KOVOxaExplicitTag Designation(const DataH& iProxy) {
    KOVOxaExplicitTag tag = {0, -7};
    EXPECT_TRUE(iProxy->IsProxy());
    if (iProxy->IsProxy()) {
      EXPECT_EQ(S_OK, static_cast<KOVOxaExternalLink*>(iProxy->GetDataExternal())->GetTag(tag));
    }
    return tag;
  }
  static std::vector<std::vector<int>> LinkTable(KOVOxaModelFieldModel* iModel) {
    std::vector<std::vector<int>> table;
    const LinkManager* links = iModel->GetLinkManager();
    for (int i = 0; i < links->GetNbLinkedModels(); ++i) {
      KOVZynSequenceOfInt sequence;
      EXPECT_EQ(S_OK, links->GetAssemblyTagsByIndex(i, sequence));
      table.push_back(TagsOf(sequence));
    }
    return table;
  }
  static DataH Expression(KOVOxaModelFieldModel* iModel, unsigned iTag) {
    return NewEntity(iModel, iTag, KOVOxaValueIExpression);
  }
  KOVOxaModelFieldModel* C = nullptr;
  InMemoryMesh Mesh;
};

// The bytes of a set or entity record body without names, feature or user number.
StoredBytes PlainBody(int iStatus) {
  StoredBytes b;
  b.U8(0).I32(iStatus).U8(0).U8(0).I32(0);
  return b;
}
constexpr int kProxyStatus = KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer;

// Records written one after the other; each body without its head.
std::vector<std::string> Bodies(RecordWriter& ioWriter, const std::vector<DataH>& iItems) {
  std::vector<std::string> bodies;
  size_t start = 0;
  for (const DataH& item : iItems) {
    EXPECT_EQ(S_OK, ioWriter.Write(item));
    const std::string all = ioWriter.Bytes();
    bodies.push_back(all.substr(start + kRecordHeadSize));
    start = all.size();
  }
  return bodies;
}

TEST_F(ProxyExpressionRecord, ProxyDataRoundTripInR000) {
  DataH set = Proxy(NewSet(A, 10), 7, 0);
  DataH entity = Proxy(NewEntity(A, 11), 8, 0);
  for (const DataH* proxy : {&set, &entity}) {
    RecordWriter w(RecordEngine::R000);
    ASSERT_EQ(S_OK, w.Write(*proxy));
    const std::string body = w.Bytes().substr(kRecordHeadSize);
    const StoredBytes expected =
        PlainBody((int)(*proxy)->GetDataStatus()).I32((int)Designation(*proxy)._DataTag).I32(0);
    EXPECT_EQ(RecordHex(expected.Bytes()), RecordHex(body));

    RecordReader r(RecordEngine::R000, body);
    DataH twin = (*proxy)->GetDataType() == KOVOxaDataTypeSet ? NewSet(C, 20) : NewEntity(C, 21);
    ASSERT_EQ(S_OK, r.Read(twin, C));
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_EQ(Designation(*proxy)._DataTag, Designation(twin)._DataTag);
    EXPECT_EQ(0, Designation(twin)._ModelID);
    EXPECT_FALSE(twin->IsProxyRealized());
    EXPECT_EQ((*proxy)->GetDataStatus() & kProxyStatus, twin->GetDataStatus() & kProxyStatus);
  }
}

TEST_F(ProxyExpressionRecord, OlderR000RevisionsStoreOneAssemblyTag) {
  ASSERT_EQ(S_OK, C->GetLinkManager()->AppendLinkedToModel(TagSequence({9})));
  const std::string body = PlainBody(kProxyStatus).I32(7).I32(3).Bytes();
  RecordReader r(RecordEngine::R000, body + body, 5);
  DataH first = NewSet(C, 20), second = NewSet(C, 21);
  ASSERT_EQ(S_OK, r.Read(first, C));
  ASSERT_EQ(S_OK, r.Read(second, C));
  // The tag's linked model is registered once, after the one the model had.
  EXPECT_EQ((std::vector<std::vector<int>>{{9}, {3}}), LinkTable(C));
  EXPECT_EQ(1, Designation(first)._ModelID);
  EXPECT_EQ(1, Designation(second)._ModelID);
  EXPECT_EQ(7u, Designation(second)._DataTag);

  DataH third = NewSet(C, 22);
  EXPECT_EQ(E_FAIL, RecordReader(RecordEngine::R000, body, 5).Read(third, nullptr));
  KOV_EXPECT_ERROR(3, "iFieldModel");

  // Revision 60206 stores the model ID itself, and R000 reads no linked models from the
  // stream: an ID the reading model has no linked model for yet stays an unrealised proxy,
  // which cannot be realised until the host links that model.
  DataH fifth = NewSet(C, 24);
  ASSERT_EQ(S_OK, RecordReader(RecordEngine::R000, PlainBody(kProxyStatus).I32(7).I32(1000).Bytes())
                      .Read(fifth, C));
  EXPECT_EQ(1000, Designation(fifth)._ModelID);
  EXPECT_EQ(E_FAIL, fifth->RealizeProxy());
  KOV_EXPECT_ERROR(3, "theLocatedReferencePath");
  // None cannot be linked.
  DataH fourth = NewSet(C, 23);
  EXPECT_EQ(E_FAIL, RecordReader(RecordEngine::R000, PlainBody(kProxyStatus).I32(7).I32(-1).Bytes())
                        .Read(fourth, C));
  KOV_EXPECT_ERROR(6, "ExplTag._ModelID == -1");
  EXPECT_FALSE(fourth->GetDataStatus() & KOVOxaStatusExternalLinked);
}

TEST_F(ProxyExpressionRecord, R001StoresASectionIndex) {
  DataH proxy = Proxy(NewEntity(A, 11), 8, 0);
  RecordWriter w(RecordEngine::R001);
  ASSERT_EQ(S_OK, w.Write(proxy));
  const std::string body = w.Bytes().substr(kRecordHeadSize);
  EXPECT_EQ(RecordHex(PlainBody((int)proxy->GetDataStatus()).I32(8).I32(0).Bytes()),
            RecordHex(body));

  // The section lists two linked models; the record names the first, which the reading model
  // registers after its own.
  ASSERT_EQ(S_OK, C->GetLinkManager()->AppendLinkedToModel(TagSequence({9})));
  auto rules = MakeRules("Simulation", {"A"});
  const StoredBytes section = StoredBytes().I32(2).I32(1).I32(1).I32(1).I32(2);
  const std::string sections =
      StoredBytes().I32(1).Section("ExternalLinkDescriptor", section).Bytes();
  {
    RecordReader r(RecordEngine::R001, sections + body);
    ASSERT_EQ(S_OK, r.R001().ReadSectionsBlock(C, rules.get())) << KOVTakePublishedError();
    DataH twin = NewEntity(C, 21);
    ASSERT_EQ(S_OK, r.Read(twin, C));
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_EQ(8u, Designation(twin)._DataTag);
    EXPECT_EQ(1, Designation(twin)._ModelID);
    EXPECT_EQ((std::vector<std::vector<int>>{{9}, {1}}), LinkTable(C));
  }
  // An index the section does not list (read into a model of its own: a model takes the
  // sections of one stream).
  KOVOxaModelFieldModel* D = _Assembly.Load({6});
  RecordReader r(RecordEngine::R001, sections + PlainBody(kProxyStatus).I32(8).I32(2).Bytes());
  ASSERT_EQ(S_OK, r.R001().ReadSectionsBlock(D, rules.get()));
  DataH twin = NewEntity(D, 22);
  EXPECT_EQ(E_FAIL, r.Read(twin, D));
  KOV_EXPECT_ERROR(6,
                   "iSectionLinkedModelID < 0 || iSectionLinkedModelID >= _SectionNbLinkedModel");
  EXPECT_FALSE(twin->GetDataStatus() & KOVOxaStatusExternalLinked);
}

TEST_F(ProxyExpressionRecord, CondensedNodeProxiesCarryTheirMeshTag) {
  ASSERT_EQ(S_OK, A->SetFieldModelMeshProvider(&Mesh));
  DataH node = Proxy(NewEntity(A, 11, KOVOxaValueNode), 8, 0);
  static_cast<KOVOxaExternalLink*>(node->GetDataExternal())->_ExternalPointer =
      (uint64_t)(uintptr_t)Mesh.AddNode(77);
  RecordWriter w(RecordEngine::R000);
  ASSERT_EQ(S_OK, w.Write(node));
  const std::string body = w.Bytes().substr(kRecordHeadSize);
  const int status = (int)node->GetDataStatus() | KOVOxaStatusCondensedMesh;
  EXPECT_EQ(RecordHex(PlainBody(status).I32(8).I32(0).I32(77).Bytes()), RecordHex(body));

  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_Analysis, KOVSimulationFieldModelType_Material}) {
    SCOPED_TRACE(type);
    KOVOxaModelFieldModelUnshared reading(type, 10, nullptr, nullptr);
    RecordReader r(RecordEngine::R000, body);
    DataH twin = NewEntity(&reading, 11, KOVOxaValueNode);
    ASSERT_EQ(S_OK, r.Read(twin, &reading));
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_FALSE(twin->GetDataStatus() & KOVOxaStatusCondensedMesh);
    EXPECT_FALSE(twin->IsProxyRealized());
    int meshTag = 0;
    ASSERT_EQ(S_OK, twin->GetExternalTag(meshTag));
    EXPECT_EQ(77, meshTag);
    // A material model keeps no node proxy for the mesh repairs.
    EXPECT_EQ(type == KOVSimulationFieldModelType_Material ? nullptr : twin.GetAccess(),
              r.ProxyMeshEntities.Locate(twin.GetAccess()));
  }

  // The table refuses an entity it holds already.
  RecordReader again(RecordEngine::R000, body);
  DataH twin = NewEntity(C, 11, KOVOxaValueNode);
  again.ProxyMeshEntities.Insert(twin.GetAccess());
  EXPECT_EQ(E_FAIL, again.Read(twin, C));
  KOV_EXPECT_ERROR(6, "ioProxyMeshEntityTable.Insert(iDataRootPtr) == -1");
}

TEST_F(ProxyExpressionRecord, OnlyAMeshDatumMakesANodeProxyCondensed) {
  // A node proxy whose own status says condensed, whose link keeps no mesh datum, written
  // because something applies to it: no mesh tag follows, so the flag does not either.
  DataH node = Proxy(NewEntity(A, 11, KOVOxaValueNode), 8, 0);
  ASSERT_EQ(S_OK, node->AddFlagToDataStatus(KOVOxaStatusCondensedMesh, 0));
  ASSERT_EQ(S_OK, NewEntity(A, 12, KOVOxaValueLoad)->AddApplyTo(node, nullptr, KOVOxaPositionNode));
  RecordWriter w(RecordEngine::R000);
  ASSERT_EQ(S_OK, w.Write(node));
  const std::string body = w.Bytes().substr(kRecordHeadSize);
  const int status = (int)node->GetDataStatus() & ~KOVOxaStatusCondensedMesh;
  EXPECT_EQ(RecordHex(PlainBody(status).I32(8).I32(0).Bytes()), RecordHex(body));

  RecordReader r(RecordEngine::R000, body + StoredBytes().I32(-1).Bytes());
  DataH twin = NewEntity(C, 11, KOVOxaValueNode);
  ASSERT_EQ(S_OK, r.Read(twin, C));
  EXPECT_EQ(4u, r.Remaining()); // the next record's first int is left alone
  EXPECT_TRUE(twin->IsProxy());
  EXPECT_EQ(8u, Designation(twin)._DataTag);
}

TEST_F(ProxyExpressionRecord, ItemsPointedByProxiesAreWrittenPlain) {
  ASSERT_EQ(S_OK, B->SetFieldModelMeshProvider(&Mesh));
  DataH pointedSet = NewSet(B, 7);
  // A combined node entity: the reader takes no mesh tag from it.
  DataH combinedNode;
  ASSERT_EQ(S_OK, B->GetModelDataFactory().CreateEntity(10, KOVOxaValueNode, DataH(), combinedNode,
                                                        8, 1));
  DataH node = NewEntity(B, 9, KOVOxaValueNode);
  for (unsigned tag : {7u, 8u, 9u}) {
    DataH proxy = Proxy(tag == 7 ? NewSet(A) : NewEntity(A, 0, KOVOxaValueNode), tag, 0);
    ASSERT_EQ(S_OK, proxy->RealizeProxy());
  }
  struct Case {
    const char* What;
    DataH* Item;
    std::vector<int> Tail;
  } cases[] = {
      {"set", &pointedSet, {}}, {"combined node", &combinedNode, {}}, {"node", &node, {-1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE((*c.Item)->IsPointedByProxy());
    RecordWriter w(RecordEngine::R000);
    ASSERT_EQ(S_OK, w.Write(*c.Item));
    const std::string body = w.Bytes().substr(kRecordHeadSize);
    StoredBytes expected = PlainBody((int)(*c.Item)->GetDataStatus() & ~kProxyStatus);
    for (int v : c.Tail)
      expected.I32(v);
    EXPECT_EQ(RecordHex(expected.Bytes()), RecordHex(body));
    RecordReader r(RecordEngine::R000, body);
    DataH twin;
    if ((*c.Item)->GetDataType() == KOVOxaDataTypeSet) {
      twin = NewSet(C, (*c.Item)->GetDataTag());
    } else {
      ASSERT_EQ(S_OK,
                C->GetModelDataFactory().CreateEntity((*c.Item)->GetPhysicalType(), KOVOxaValueNode,
                                                      DataH(), twin, (*c.Item)->GetDataTag(), 1));
    }
    ASSERT_EQ(S_OK, r.Read(twin, C));
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_FALSE(twin->IsProxy());
  }
}

TEST_F(ProxyExpressionRecord, ProxyWriterRefusals) {
  // A set marked linked with no link at all.
  DataH set = NewSet(A, 10);
  ASSERT_EQ(S_OK,
            set->SetDataStatus((KOVOxaStatus)(set->GetDataStatus() | KOVOxaStatusExternalLinked)));
  EXPECT_EQ(E_FAIL, RecordWriter(RecordEngine::R000).Write(set));
  KOV_EXPECT_ERROR(6, "!(iDataRootPtr->IsProxy() || iDataRootPtr->IsPointedByProxy())");
  // Both flags of a proxy, and no link to ask.
  ASSERT_EQ(S_OK,
            set->SetDataStatus((KOVOxaStatus)(set->GetDataStatus() | KOVOxaStatusExtPointer)));
  set->SetDataExternal(nullptr);
  EXPECT_EQ(E_FAIL, RecordWriter(RecordEngine::R000).Write(set));
  KOV_EXPECT_ERROR(3, "aLinkTo = (KOVOxaExternalLink*)(iDataRootPtr->_ExternalData)");
  ASSERT_EQ(S_OK, set->SetDataStatus((KOVOxaStatus)(set->GetDataStatus() & ~kProxyStatus)));

  // A designation without linked model.
  for (bool isSet : {true, false}) {
    SCOPED_TRACE(isSet);
    DataH proxy = isSet ? NewSet(A) : NewEntity(A);
    ASSERT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{7, -1}));
    EXPECT_EQ(E_FAIL, RecordWriter(RecordEngine::R001).Write(proxy));
    KOV_EXPECT_ERROR(6, "ExplTag._ModelID == -1");
  }
}

TEST_F(ProxyExpressionRecord, SharedExpressionWrittenOnceAndReadShared) {
  DataH first = Expression(A, 1), second = Expression(A, 2), bare = Expression(A, 3),
        muted = Expression(A, 4);
  StreamedExpression* shared = AttachExpression(first, 55);
  ASSERT_EQ(S_OK, second->SetExternalPointer(shared));
  shared->AddRef();
  AttachExpression(muted, 66)->Streamable = 0;

  RecordWriter w(RecordEngine::R000);
  const std::vector<std::string> bodies = Bodies(w, {first, second, bare, muted});
  const int status = (int)first->GetDataStatus();
  EXPECT_EQ(RecordHex(PlainBody(status).I32(1).I32(55).Bytes()), RecordHex(bodies[0]));
  EXPECT_EQ(RecordHex(PlainBody(status).I32(2).I32(1).Bytes()), RecordHex(bodies[1]));
  EXPECT_EQ(RecordHex(PlainBody((int)bare->GetDataStatus()).I32(0).Bytes()), RecordHex(bodies[2]));
  EXPECT_EQ(RecordHex(PlainBody(status).I32(0).Bytes()), RecordHex(bodies[3]));
  EXPECT_EQ(0, shared->WorkWhileStreamed);
  EXPECT_EQ(1, *shared->PublicWorkPtr);

  RecordReader r(RecordEngine::R000, bodies[0] + bodies[1] + bodies[2] + bodies[3]);
  std::vector<DataH> twins = {Expression(C, 1), Expression(C, 2), Expression(C, 3),
                              Expression(C, 4)};
  for (DataH& twin : twins)
    ASSERT_EQ(S_OK, r.Read(twin, C));
  EXPECT_EQ(0u, r.Remaining());
  void* read[4] = {};
  for (int i = 0; i < 4; ++i)
    if (twins[i]->GetDataStatus() & KOVOxaStatusExtPointer) {
      ASSERT_EQ(S_OK, twins[i]->GetExternalPointer(read[i]));
    }
  ASSERT_NE(nullptr, read[0]);
  EXPECT_EQ(read[0], read[1]);
  EXPECT_EQ(nullptr, read[2]);
  EXPECT_EQ(nullptr, read[3]);
  StreamedExpression* back =
      static_cast<StreamedExpression*>(static_cast<KOVOxaModelExternalData*>(read[0]));
  EXPECT_EQ(55, back->Payload);
  EXPECT_EQ(2, back->Count); // one reference per entity
}

TEST_F(ProxyExpressionRecord, OldStreamsKnowOnlyNewExpressions) {
  // Version 51500, or revision 3: any marker but 0 is a new expression with its bytes.
  for (std::pair<int, int> versionRevision :
       {std::make_pair(51500, 60206), std::make_pair(60212, 3)}) {
    const std::string body = PlainBody(0).I32(2).I32(66).Bytes();
    RecordReader r(RecordEngine::R000, body, versionRevision.second, versionRevision.first);
    DataH twin = Expression(C, 0);
    ASSERT_EQ(S_OK, r.Read(twin, C));
    EXPECT_EQ(0u, r.Remaining());
    void* object = nullptr;
    ASSERT_EQ(S_OK, twin->GetExternalPointer(object));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(
        66,
        static_cast<StreamedExpression*>(static_cast<KOVOxaModelExternalData*>(object))->Payload);
  }
}

TEST_F(ProxyExpressionRecord, ExpressionRefusals) {
  // An entity whose external pointer is the host's, not an expression object; an expression
  // entity without object.
  static int hostData = 0;
  ASSERT_EQ(S_OK, NewEntity(C, 50)->SetExternalPointer(&hostData));
  Expression(C, 51);
  const int live = StreamedExpression::s_Live;
  struct Case {
    const char* What;
    std::string Body;
    int Type;
    const char* Text;
    bool FailUnStream = false, GiveNone = false;
  } cases[] = {
      {"marker 3", PlainBody(0).I32(3).Bytes(), 6, "!(Number == 1 || Number == 2)"},
      {"owner tag of no item", PlainBody(0).I32(2).I32(99).Bytes(), 6,
       "anExpressionFromTag.IsNull()"},
      {"owner that is no expression", PlainBody(0).I32(2).I32(50).Bytes(), 6,
       "anExpressionFromTag->GetDataCategory() != KOVOxaValueIExpression"},
      {"owner without expression", PlainBody(0).I32(2).I32(51).Bytes(), 3, "anIExpression"},
      {"factory without object", PlainBody(0).I32(1).I32(5).Bytes(), 3, "anIExpression", false,
       true},
      {"object that cannot read itself", PlainBody(0).I32(1).I32(5).Bytes(), 1, "", true},
      {"bytes cut short", PlainBody(0).I32(1).Bytes(), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    StreamedExpression::s_FailUnStream = c.FailUnStream;
    StreamedExpression::s_FactoryGivesNone = c.GiveNone;
    RecordReader r(RecordEngine::R000, c.Body);
    DataH twin = Expression(C, 0);
    EXPECT_EQ(E_FAIL, r.Read(twin, C));
    if (c.Type != 1) {
      KOV_EXPECT_ERROR(c.Type, c.Text);
    } else {
      EXPECT_NE(0, KOVTakePublishedError().Type);
    }
    // A new object that was not attached is given back.
    EXPECT_EQ(live, StreamedExpression::s_Live);
  }

  // A shared object the table holds without its owner's tag.
  DataH entity = Expression(A, 1);
  StreamedExpression* e = AttachExpression(entity, 5);
  RecordWriter w(RecordEngine::R000);
  w.Expressions.Insert(static_cast<KOVOxaModelExternalData*>(e));
  *e->PublicWorkPtr = 0;
  EXPECT_EQ(E_FAIL, w.Write(entity));
  KOV_EXPECT_ERROR(6, "*(IExpression->PublicWorkPtr) <= 0");
}

TEST_F(ProxyExpressionRecord, ExpressionProxiesCarryNoExpression) {
  // The pointer of a proxy of an expression entity is the designated entity, never an object
  // to stream.
  DataH designated = Expression(B, 7);
  AttachExpression(designated, 5);
  DataH proxy = Expression(A, 0);
  ASSERT_EQ(S_OK, LinkManager::AddLink(proxy, KOVOxaExplicitTag{7, 0}));
  ASSERT_EQ(S_OK, proxy->RealizeProxy());
  ASSERT_TRUE(proxy->IsProxyRealized());
  RecordWriter w(RecordEngine::R000);
  ASSERT_EQ(S_OK, w.Write(proxy));
  const std::string body = w.Bytes().substr(kRecordHeadSize);
  EXPECT_EQ(RecordHex(PlainBody((int)proxy->GetDataStatus()).I32(7).I32(0).I32(0).Bytes()),
            RecordHex(body));
  {
    RecordReader r(RecordEngine::R000, body);
    DataH twin = Expression(C, 0);
    ASSERT_EQ(S_OK, r.Read(twin, C));
    EXPECT_TRUE(twin->IsProxy());
  }
  // A stored proxy that claims an expression is refused.
  RecordReader r(RecordEngine::R000, PlainBody(kProxyStatus).I32(7).I32(0).I32(1).I32(5).Bytes());
  DataH twin = Expression(C, 0);
  EXPECT_EQ(E_FAIL, r.Read(twin, C));
  KOV_EXPECT_ERROR(6, "iDataRootPtr->IsProxy()");
  // So is an expression shared with a proxy: its pointer is the designated entity.
  RecordReader shared(RecordEngine::R000,
                      PlainBody(0).I32(2).I32((int)proxy->GetDataTag()).Bytes());
  DataH sharing = Expression(A, 0);
  EXPECT_EQ(E_FAIL, shared.Read(sharing, A));
  KOV_EXPECT_ERROR(6, "anExpressionFromTag->GetDataCategory() != KOVOxaValueIExpression");
  EXPECT_FALSE(sharing->GetDataStatus() & KOVOxaStatusExtPointer);
  // Unbound, the designated entity holds its expression as its own again and gives it back
  // with its model.
  ASSERT_EQ(S_OK, proxy->UnRealizeProxy());
}

} // namespace
