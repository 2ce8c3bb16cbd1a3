// The renumbering of sets: the entities of a plain set by their place and what they stand for,
// and the nodes and elements of a MESH set checked against an in-memory mesh.
#include "MeshTestSupport.h"

#include "KOVMathTransformation.h"
#include "KOVOxaTraces.h"
#include "KOVTrace.h"
#include "KOVZynSequenceOfInt.h"

#include <vector>

namespace {

class RenumberFixture : public MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  }
  void TearDown() override {
    _MeshSet.Nullify();
    _NodesSet.Nullify();
    _ElementsSet.Nullify();
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    KOVTraControle("OXATraceExpDbg").TraPutFlg(0);
    MeshFixture::TearDown();
  }
  HRESULT Renumber(const DataH& iSet) { return _Model->RenumberSet(Rules(), iSet); }
  static std::vector<int> Numbers(const std::vector<DataH>& iItems) {
    std::vector<int> numbers;
    for (const DataH& item : iItems)
      numbers.push_back(item->GetDataSeqNumber());
    return numbers;
  }
  // A set of iCount plain entities.
  DataH SetOf(int iCount, const DataH& iParent = DataH()) {
    DataH set = MakeSet(1, iParent);
    for (int i = 0; i < iCount; ++i)
      MakeEntity(KOVOxaValueNode, 0, set);
    return set;
  }
  // The mesh of the tests: MESH holding NODES and ELEMENTS.
  void MakeMesh() {
    _MeshSet = MakeSet(MESH);
    _NodesSet = MakeSet(NODES, _MeshSet);
    _ElementsSet = MakeSet(ELEMENTS, _MeshSet);
  }
  DataH _MeshSet, _NodesSet, _ElementsSet;
};

TEST_F(RenumberFixture, PlainSetOrder) {
  // [A, combined M on a set of 5 entities, B, combined L on no set]: the combined entities first,
  // each reserving what its set holds (one without a set reserves one), then the plain ones.
  DataH five = SetOf(5);
  DataH set = MakeSet(1);
  DataH a = MakeEntity(KOVOxaValueNode, 0, set);
  DataH m = MakeEntity(KOVOxaValueSet, (int)five->GetDataTag(), set, 10);
  DataH b = MakeEntity(KOVOxaValueNode, 0, set);
  DataH l = MakeEntity(KOVOxaValueSet, -1, set, 11);
  ASSERT_EQ(S_OK, Renumber(set));
  EXPECT_EQ((std::vector<int>{6, 0, 7, 5}), Numbers({a, m, b, l}));
  EXPECT_EQ(0, _Model->GetNbListUser());
}

TEST_F(RenumberFixture, SiblingsDeadAndDesactivated) {
  DataH top = MakeSet(1);
  DataH first = SetOf(2, top), second = SetOf(0, top);
  DataH dead = MakeEntity(KOVOxaValueNode, 0, second);
  DataH asleep = MakeEntity(KOVOxaValueNode, 0, second);
  DataH awake = MakeEntity(KOVOxaValueNode, 0, second);
  dead->SetDataSeqNumber(40);
  asleep->SetDataSeqNumber(41);
  ASSERT_EQ(S_OK, dead->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  ASSERT_EQ(S_OK, asleep->AddFlagToDataStatus(KOVOxaStatusDesactivated, 0));
  ASSERT_EQ(S_OK, Renumber(top));
  // Each set numbers from 0; dead and desactivated entities keep their numbers.
  EXPECT_EQ(0, awake->GetDataSeqNumber());
  EXPECT_EQ(40, dead->GetDataSeqNumber());
  EXPECT_EQ(41, asleep->GetDataSeqNumber());
  ListH children;
  ASSERT_EQ(S_OK, first->GetChildrenList(children));
  RootH child;
  children->First(child);
  EXPECT_EQ(0, static_cast<KOVOxaModelDataRoot*>(child.GetAccess())->GetDataSeqNumber());
  children->Next(child);
  EXPECT_EQ(1, static_cast<KOVOxaModelDataRoot*>(child.GetAccess())->GetDataSeqNumber());
  // Nothing stays registered.
  EXPECT_EQ(0, _Model->GetNbListUser());
}

TEST_F(RenumberFixture, BadInput) {
  EXPECT_EQ(E_FAIL, Renumber(DataH()));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iSetToRenumber.IsNull()");
  DataH set = MakeSet(1);
  EXPECT_EQ(E_FAIL, _Model->RenumberSet(nullptr, set));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  // A dead set is done before anything is checked.
  ASSERT_EQ(S_OK, set->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  EXPECT_EQ(S_OK, _Model->RenumberSet(nullptr, set));
  // A set of another model.
  auto other = NewModel(KOVSimulationFieldModelType_FEM);
  DataH foreign;
  ASSERT_EQ(S_OK,
            other->GetModelDataFactory().CreateSet(1, KOVOxaValueSet, DataH(), foreign, 0, 1));
  EXPECT_EQ(E_FAIL, Renumber(foreign));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iSetToRenumber->GetFieldModel() != this");
  int count = 0;
  char* flags = nullptr;
  ListH lists[2];
  EXPECT_EQ(E_FAIL, _Model->RenumberMeshSet(Rules(), foreign, count, flags, lists[0], count, flags,
                                            lists[1]));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iMeshSetToRenumber->GetFieldModel() != this");
}

TEST_F(RenumberFixture, MeshNodesAndElements) {
  MakeMesh();
  void* n0 = _Mesh.AddNode(100);
  void* n1 = _Mesh.AddNode(101);
  void* e0 = _Mesh.AddElement(7);
  DataH loose = MakeEntity(KOVOxaValueNode, 5, _NodesSet);
  DataH bound1 = MakeBound(KOVOxaValueNode, n1, _NodesSet);
  DataH bound0 = MakeBound(KOVOxaValueNode, n0, _NodesSet);
  // A second entity on the same mesh node is numbered once, and so is one met again through
  // another NODES set.
  DataH twin = MakeBound(KOVOxaValueNode, n0, _NodesSet);
  twin->SetDataSeqNumber(77);
  DataH again = MakeSet(NODES, _MeshSet);
  ASSERT_EQ(S_OK, again->AddChild(bound0));
  DataH element = MakeBound(KOVOxaValueElement, e0, _ElementsSet);
  // Virtual nodes from 0, one with two parents keeps its first number.
  DataH virtuals = MakeSet(VIRTUAL_NODES, _MeshSet), virtuals2 = MakeSet(VIRTUAL_NODES, _MeshSet);
  DataH v0 = MakeEntity(KOVOxaValueVirtualNode, 0, virtuals);
  DataH v1 = MakeEntity(KOVOxaValueVirtualNode, 0, virtuals2);
  ASSERT_EQ(S_OK, virtuals2->AddChild(v0));
  // Entities straight under MESH are stray: numbered from 0 among themselves, warned about on the
  // debug trace.
  DataH stray = MakeEntity(KOVOxaValueNode, 0, _MeshSet, 2);
  KOVTraControle("OXATraceExpDbg").TraPutFlg(1);
  KOVTraceCapture capture;
  ASSERT_EQ(S_OK, Renumber(_MeshSet));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 77, 0}), Numbers({loose, bound1, bound0, twin, element}));
  EXPECT_EQ((std::vector<int>{0, 1, 0}), Numbers({v0, v1, stray}));
  const char* identity = nullptr;
  ASSERT_EQ(S_OK, _Rules->GetPhysicalTypeIdentity(2, identity));
  EXPECT_NE(std::string::npos,
            capture.Text().find(std::string("\nWarning: An entity ") + identity +
                                " has been found directly under the set MESH\n"));
  EXPECT_EQ(std::string::npos, capture.Text().find("Topology"));
  EXPECT_EQ(0, _Model->GetNbListUser());
}

TEST_F(RenumberFixture, TopologyMessages) {
  MakeMesh();
  // The provider reports no node: a bound node stays unnumbered, an unbound one is numbered,
  // which is more than the provider has.
  _Mesh.Totals = std::make_pair(0, 0);
  DataH bound = MakeBound(KOVOxaValueNode, _Mesh.AddNode(9), _NodesSet);
  bound->SetDataSeqNumber(-9);
  DataH loose = MakeEntity(KOVOxaValueNode, 3, _NodesSet);
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  {
    KOVTraceCapture capture;
    ASSERT_EQ(S_OK, Renumber(_MeshSet));
    EXPECT_EQ(-9, bound->GetDataSeqNumber());
    EXPECT_EQ(0, loose->GetDataSeqNumber());
    EXPECT_EQ("\nWarning: Topology is not updated\n\n", capture.Text());
  }
  // A provider with one node and one element, and three nodes numbered.
  _Mesh.Totals.reset();
  _Mesh.AddElement(1);
  MakeEntity(KOVOxaValueNode, 4, _NodesSet);
  KOVTraceCapture capture;
  ASSERT_EQ(S_OK, Renumber(_MeshSet));
  EXPECT_EQ("\nError: Topology is not correct\n\n", capture.Text());
}

TEST_F(RenumberFixture, MeshRefusals) {
  MakeMesh();
  void* node = _Mesh.AddNode(1);
  DataH bound = MakeBound(KOVOxaValueNode, node, _NodesSet);
  // A provider that reports the node deleted.
  InMemoryMesh::Of(node).Deleted = 1;
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  {
    KOVTraceCapture capture;
    EXPECT_EQ(E_FAIL, Renumber(_MeshSet));
    EXPECT_NE(std::string::npos,
              capture.Text().find("The PyxNode has been deleted.It doesn't exist anymore..."));
  }
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "IsMeshEntityDeleted");
  EXPECT_EQ(0, _Model->GetNbListUser());
  // An index outside the provider's mesh is refused, never written into the flags.
  InMemoryMesh::Of(node).Deleted = 0;
  InMemoryMesh::Of(node).Index = 1;
  EXPECT_EQ(E_FAIL, Renumber(_MeshSet));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "aIndex < 0 || aIndex >= the provider's total");
  // A skipped node stays unnumbered.
  InMemoryMesh::Of(node).Index = 0;
  InMemoryMesh::Of(node).Skip = 1;
  bound->SetDataSeqNumber(-5);
  EXPECT_EQ(S_OK, Renumber(_MeshSet));
  EXPECT_EQ(-5, bound->GetDataSeqNumber());
  // No provider, own or linked.
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(nullptr));
  EXPECT_EQ(E_FAIL, Renumber(_MeshSet));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aMeshProvider");
}

TEST_F(RenumberFixture, ProviderOfALinkedMeshModel) {
  MakeMesh();
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(nullptr));
  // The first linked model is a FEM model without provider, the second one has one.
  InMemoryMesh linkedMesh;
  auto bare = NewModel(KOVSimulationFieldModelType_FEM);
  auto meshed = NewModel(KOVSimulationFieldModelType_FEM);
  void* node = linkedMesh.AddNode(1);
  ASSERT_EQ(S_OK, meshed->SetFieldModelMeshProvider(&linkedMesh));
  KOVZynSequenceOfInt first, second;
  first.Append(1);
  second.Append(2);
  ASSERT_EQ(S_OK, _Model->GetLinkManager()->AppendLinkedToModel(bare.get(), first,
                                                                KOVMathTransformation()));
  ASSERT_EQ(S_OK, _Model->GetLinkManager()->AppendLinkedToModel(meshed.get(), second,
                                                                KOVMathTransformation()));
  DataH bound = MakeBound(KOVOxaValueNode, node, _NodesSet);
  bound->SetDataSeqNumber(-1);
  ASSERT_EQ(S_OK, Renumber(_MeshSet));
  EXPECT_EQ(0, bound->GetDataSeqNumber());
  EXPECT_GT(linkedMesh.Calls, 0);
  EXPECT_EQ(0, _Mesh.Calls);
  _Model->GetLinkManager()->Reset();
}

} // namespace

#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "LinkedModelsHost.h"

namespace {

class RenumberLinkedFixture : public TwoLinkedModelsFixture {
protected:
  void SetUp() override {
    TwoLinkedModelsFixture::SetUp();
    KOVSetEnv("KOVReffilesPath", KOV_RULES_DIR);
    ASSERT_EQ(S_OK, KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(
                        60212, "Simulation", _Rules));
  }
  void TearDown() override {
    delete _Rules;
    KOVSetEnv("KOVReffilesPath", nullptr);
    TwoLinkedModelsFixture::TearDown();
  }
  static DataH Child(KOVOxaModelFieldModel* iModel, const DataH& iParent, int iType,
                     KOVOxaValue iCategory) {
    DataH out;
    EXPECT_EQ(S_OK,
              iModel->GetModelDataFactory().CreateEntity(iType, iCategory, iParent, out, 0, 0));
    return out;
  }
  static DataH SetWith(KOVOxaModelFieldModel* iModel, int iEntities) {
    DataH set;
    EXPECT_EQ(S_OK, iModel->GetModelDataFactory().CreateSet(3, KOVOxaValueSet, DataH(), set, 0, 1));
    for (int i = 0; i < iEntities; ++i)
      Child(iModel, set, 4, KOVOxaValueNode);
    return set;
  }
  const KOVOxaPhysicalDescriptionDirectory* _Rules = nullptr;
};

TEST_F(RenumberLinkedFixture, CombinedEntitiesThenProxiesThenPlainEntities) {
  int mesh = 0;
  ASSERT_EQ(S_OK, _Rules->GetPhysicalTypeNumber("MESH", mesh));
  ASSERT_NE(3, mesh);
  // [A, combined M on a set of 5, proxy P of a set of 3 in the linked model, B].
  DataH five = SetWith(A, 5), three = SetWith(B, 3);
  DataH set = SetWith(A, 0);
  DataH a = Child(A, set, 4, KOVOxaValueNode);
  DataH m = Child(A, set, 10, KOVOxaValueSet);
  m->SetDataExternalTag((int)five->GetDataTag());
  DataH p = Child(A, set, 4, KOVOxaValueNode);
  ASSERT_EQ(S_OK,
            KOVOxaModelExternalLinkManager::AddLink(p, KOVOxaExplicitTag{three->GetDataTag(), 0}));
  DataH b = Child(A, set, 4, KOVOxaValueNode);
  ASSERT_EQ(S_OK, A->RenumberSet(const_cast<KOVOxaPhysicalDescriptionDirectory*>(_Rules), set));
  EXPECT_EQ((std::vector<int>{0, 5, 8, 9}),
            (std::vector<int>{m->GetDataSeqNumber(), p->GetDataSeqNumber(), a->GetDataSeqNumber(),
                              b->GetDataSeqNumber()}));
  // The set the proxy stands for was numbered too, from 0.
  ListH children;
  ASSERT_EQ(S_OK, three->GetChildrenList(children));
  RootH child;
  children->Last(child);
  EXPECT_EQ(2, static_cast<KOVOxaModelDataRoot*>(child.GetAccess())->GetDataSeqNumber());
  EXPECT_EQ(0, A->GetNbListUser());
  EXPECT_EQ(0, B->GetNbListUser());
}

} // namespace
