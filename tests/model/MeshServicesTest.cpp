// Mesh services against an in-memory mesh: binding nodes and elements once, the mesh datum of
// an entity, the provider of a linked FEM model, and the check and repair of orphan MESH sets.
#include "MeshTestSupport.h"

#include "KOVMathTransformation.h"
#include "KOVOxaErrorType.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVZynSequenceOfInt.h"

#include <cstring>
#include <vector>

namespace {

class MeshServicesFixture : public MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    _Nodes = MakeSet(NODES);
  }
  void TearDown() override {
    _Nodes.Nullify();
    _Model->GetLinkManager()->Reset();
    _Meshed.reset();
    _Bare.reset();
    MeshFixture::TearDown();
  }
  void* Datum(const DataH& iData) {
    void* datum = nullptr;
    EXPECT_EQ(S_OK, iData->GetMSHDatum(datum));
    return datum;
  }
  static bool IsBound(const DataH& iData) {
    return (iData->GetDataStatus() & KOVOxaStatusExtPointer) != 0;
  }
  // Links the model's linked models: a FEM model without provider, then one with iMesh.
  void LinkMeshModels(InMemoryMesh& iMesh) {
    _Bare = NewModel(KOVSimulationFieldModelType_FEM);
    _Meshed = NewModel(KOVSimulationFieldModelType_FEM);
    ASSERT_EQ(S_OK, _Meshed->SetFieldModelMeshProvider(&iMesh));
    KOVZynSequenceOfInt first, second;
    first.Append(1);
    second.Append(2);
    KOVOxaModelExternalLinkManager* links = _Model->GetLinkManager();
    ASSERT_EQ(S_OK, links->AppendLinkedToModel(_Bare.get(), first, KOVMathTransformation()));
    ASSERT_EQ(S_OK, links->AppendLinkedToModel(_Meshed.get(), second, KOVMathTransformation()));
  }
  DataH _Nodes;
  InMemoryMesh _LinkedMesh;
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Bare, _Meshed;
};

TEST_F(MeshServicesFixture, BindsOnceAndSuppressesWhatCannotBeBound) {
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  void* n7 = _Mesh.AddNode(7);
  void* e3 = _Mesh.AddElement(3);
  DataH node = MakeEntity(KOVOxaValueNode, 7, _Nodes);
  DataH element = MakeEntity(KOVOxaValueElement, 3, _Nodes);
  DataH unknown = MakeEntity(KOVOxaValueNode, 8, _Nodes);
  DataH numberless = MakeEntity(KOVOxaValueElement, -1, _Nodes);
  DataH set = MakeSet(1, _Nodes);
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  EXPECT_TRUE(_Model->IsLinkToMesh());
  EXPECT_TRUE(IsBound(node));
  EXPECT_EQ(n7, node->GetDataExternal());
  EXPECT_EQ(node.GetAccess(), InMemoryMesh::Of(n7).Bound);
  EXPECT_EQ(e3, element->GetDataExternal());
  EXPECT_EQ(element.GetAccess(), InMemoryMesh::Of(e3).Bound);
  // What the provider does not know, and what has no number, is suppressed.
  EXPECT_TRUE(unknown->IsSuppressed());
  EXPECT_TRUE(numberless->IsSuppressed());
  EXPECT_FALSE(set->IsSuppressed());
  // Two look-ups (7, 3 and 8 asked; -1 never) and two binds.
  EXPECT_EQ(5, _Mesh.Calls);
  EXPECT_EQ(0, _Model->GetNbListUser());
  // A second call binds nothing twice and asks the provider nothing.
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  EXPECT_EQ(5, _Mesh.Calls);
  // The datum of a bound node is its own, without asking the provider.
  EXPECT_EQ(n7, Datum(node));
  EXPECT_EQ(5, _Mesh.Calls);
}

TEST_F(MeshServicesFixture, OnlyTheKindsAskedForAreBoundOrCleaned) {
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  void* n1 = _Mesh.AddNode(1);
  _Mesh.AddElement(2);
  DataH node = MakeEntity(KOVOxaValueNode, 1, _Nodes);
  DataH element = MakeEntity(KOVOxaValueElement, 2, _Nodes);
  DataH stray = MakeEntity(KOVOxaValueElement, 9, _Nodes);
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 0));
  EXPECT_EQ(n1, node->GetDataExternal());
  // Elements were not asked for: none is bound, none is suppressed.
  EXPECT_FALSE(IsBound(element));
  EXPECT_FALSE(element->IsSuppressed());
  EXPECT_FALSE(stray->IsSuppressed());
  EXPECT_EQ(2, element->GetDataExternalTag());
}

TEST_F(MeshServicesFixture, AFailingLookUpFailsTheCall) {
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  _Mesh.AddNode(1);
  DataH node = MakeEntity(KOVOxaValueNode, 1, _Nodes);
  _Mesh.FailLookups = true;
  EXPECT_EQ(E_FAIL, _Model->LinkToMeshManager(1, 1));
  KOVExpectError(KOVOxaErrorTypeKO, "");
  EXPECT_FALSE(_Model->IsLinkToMesh());
  EXPECT_FALSE(IsBound(node));
  EXPECT_FALSE(node->IsSuppressed());
  EXPECT_EQ(0, _Mesh.Binds);
  EXPECT_EQ(0, _Model->GetNbListUser());
  // The call may be repeated once the provider answers.
  _Mesh.FailLookups = false;
  EXPECT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  EXPECT_TRUE(IsBound(node));
}

TEST_F(MeshServicesFixture, DatumOfAnUnboundEntity) {
  void* n4 = _Mesh.AddNode(4);
  void* e4 = _Mesh.AddElement(4);
  DataH node = MakeEntity(KOVOxaValueNode, 4, _Nodes);
  DataH element = MakeEntity(KOVOxaValueElement, 4, _Nodes);
  DataH numberless = MakeEntity(KOVOxaValueNode, -1, _Nodes);
  // Without a provider of its own model only a numberless entity answers.
  EXPECT_EQ(nullptr, Datum(numberless));
  void* datum = nullptr;
  EXPECT_EQ(E_FAIL, node->GetMSHDatum(datum));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "aModelMeshProvider = myFieldModel->_ModelMeshProvider");
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  EXPECT_EQ(n4, Datum(node));
  EXPECT_EQ(e4, Datum(element));
  EXPECT_EQ(nullptr, Datum(numberless));
  EXPECT_FALSE(IsBound(node));
}

TEST_F(MeshServicesFixture, ProviderOfALinkedModel) {
  DataH node = MakeEntity(KOVOxaValueNode, 5, _Nodes);
  EXPECT_EQ(E_FAIL, _Model->LinkToMeshManager(1, 1));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aMeshProvider");
  EXPECT_EQ(E_FAIL, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 1));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aMeshProvider");
  // The first linked FEM model has no provider; the second one's is taken.
  void* n5 = _LinkedMesh.AddNode(5);
  LinkMeshModels(_LinkedMesh);
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  EXPECT_EQ(n5, node->GetDataExternal());
  EXPECT_EQ(node.GetAccess(), InMemoryMesh::Of(n5).Bound);
  EXPECT_EQ(0, _Mesh.Calls);
}

TEST_F(MeshServicesFixture, OrphanMeshSetChecks) {
  EXPECT_EQ(E_FAIL, _Model->CheckExistancyOfOrphanMeshSet(nullptr, 0));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  // Rules of another name are not looked at, even without a provider.
  KOVOxaPhysicalDescriptionDirectory other(KOVUnicodeString("Thermal"), 1, 0, 0);
  EXPECT_EQ(S_OK, _Model->CheckExistancyOfOrphanMeshSet(&other, 0));
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  // _Nodes is an orphan, but not a MESH set.
  EXPECT_EQ(S_OK, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 0));
  DataH mesh = MakeSet(MESH);
  EXPECT_EQ(E_FAIL, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 0));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "OrphanMeshSet.Size() != 0");
  // A provider that repairs everything: nothing is published, nothing suppressed.
  _Mesh.Repair = [](KOVSysSimpleHashTable& ioTable) {
    while (ioTable.Size() > 0)
      ioTable.Remove(ioTable.Get(0));
  };
  EXPECT_EQ(S_OK, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 1));
  EXPECT_EQ(0, _Session.Reporter.Reports);
  EXPECT_FALSE(mesh->IsSuppressed());
  EXPECT_EQ(1, _Mesh.Repairs);
}

TEST_F(MeshServicesFixture, UnrepairedMeshSetsAreReportedAndSuppressed) {
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  DataH first = MakeSet(MESH), second = MakeSet(MESH);
  ASSERT_EQ(S_OK, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 1));
  EXPECT_EQ(1, _Session.Reporter.Reports);
  EXPECT_EQ(3, _Session.Reporter.LastInformation);
  EXPECT_EQ(KOVOxaErrorTypeFIELDTOMESH_INCONSISTENCY, KOVTakePublishedError().Type);
  EXPECT_TRUE(first->IsSuppressed());
  EXPECT_TRUE(second->IsSuppressed());
  EXPECT_FALSE(_Nodes->IsSuppressed());
}

TEST_F(MeshServicesFixture, WhatTheRepairLeavesIsActedOnOnlyWhereTheCheckPutIt) {
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
  // The test holds no handle on the sets: only the model and the check keep them.
  MakeSet(MESH);
  MakeSet(MESH);
  // The provider suppresses one set and leaves it, with the other, in the table, and adds an
  // entry of its own that is no data root.
  static long s_NotADataRoot[8];
  _Mesh.Repair = [this](KOVSysSimpleHashTable& ioTable) {
    DataH set(static_cast<KOVOxaModelDataRoot*>(ioTable.Get(0)));
    EXPECT_EQ(S_OK, _Model->SuppressFromModel(set));
    // Read as a data root, its bits would say: an orphan.
    std::memset(s_NotADataRoot, 0xFF, sizeof(s_NotADataRoot));
    ioTable.Insert(s_NotADataRoot);
  };
  ASSERT_EQ(S_OK, _Model->CheckExistancyOfOrphanMeshSet(_Rules, 1));
  EXPECT_EQ(1, _Session.Reporter.Reports);
  // Only _Nodes is left without parent.
  EXPECT_EQ(1, _Model->GetNbOrphanModelData());
}

} // namespace

namespace {

// A model meshed and linked to another model (tag 1), with proxies whose To link keeps a mesh
// number, as a stream reader leaves them.
class MeshProxyFixture : public MeshServicesFixture {
protected:
  void SetUp() override {
    MeshServicesFixture::SetUp();
    ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&_Mesh));
    KOVZynSequenceOfInt tags;
    tags.Append(1);
    ASSERT_EQ(S_OK, _Model->GetLinkManager()->AppendLinkedToModel(tags));
    _N7 = _Mesh.AddNode(7);
    _E3 = _Mesh.AddElement(3);
  }
  DataH Proxy(KOVOxaValue iCategory, int iNumber) {
    DataH item = MakeEntity(iCategory, 0, _Nodes);
    EXPECT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(item, KOVOxaExplicitTag{99, 0}));
    Kept(item) = (uint64_t)iNumber;
    return item;
  }
  static uint64_t& Kept(const DataH& iItem) {
    return static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal())->_ExternalPointer;
  }
  void *_N7 = nullptr, *_E3 = nullptr;
};

TEST_F(MeshProxyFixture, ProxiesAreBoundThroughTheNumberTheirLinkKeeps) {
  DataH proxy = Proxy(KOVOxaValueNode, 7);
  DataH keptZero = Proxy(KOVOxaValueNode, 0);
  DataH proxyElement = Proxy(KOVOxaValueElement, 3);
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  // The datum goes into the link; the proxy stays a proxy.
  EXPECT_EQ((uint64_t)(uintptr_t)_N7, Kept(proxy));
  EXPECT_TRUE(proxy->IsProxy());
  EXPECT_EQ(proxy.GetAccess(), InMemoryMesh::Of(_N7).Bound);
  EXPECT_EQ(_N7, Datum(proxy));
  // A link that keeps 0 is neither bound nor suppressed; a proxy element is never bound.
  EXPECT_EQ(0u, Kept(keptZero));
  EXPECT_FALSE(keptZero->IsSuppressed());
  EXPECT_EQ(3u, Kept(proxyElement));
  EXPECT_FALSE(proxyElement->IsSuppressed());
  EXPECT_EQ(nullptr, InMemoryMesh::Of(_E3).Bound);
}

// Suppressing linked items once the model is bound to its mesh (the sanitizer build sees the
// links a suppression leaves behind).
TEST_F(MeshProxyFixture, SuppressingALinkedItemUnbindsOnlyWhatBindingBound) {
  DataH proxyElement = Proxy(KOVOxaValueElement, 3);
  DataH proxyNode = Proxy(KOVOxaValueNode, 7);
  ASSERT_EQ(S_OK, _Model->LinkToMeshManager(1, 1));
  ASSERT_TRUE(_Model->IsLinkToMesh());
  ASSERT_EQ(proxyNode.GetAccess(), InMemoryMesh::Of(_N7).Bound);

  // The element's link still keeps its number 3: the mesh is not asked to unbind it.
  DataH suppressed = proxyElement;
  EXPECT_EQ(S_OK, _Model->SuppressFromModel(suppressed));
  EXPECT_TRUE(proxyElement->IsSuppressed());
  EXPECT_EQ(0, _Mesh.UnknownUnbinds);

  // A provider that refuses the datum ends the suppression; the link goes all the same.
  static int s_NotADatum;
  Kept(proxyNode) = (uint64_t)(uintptr_t)&s_NotADatum;
  suppressed = proxyNode;
  EXPECT_EQ(S_OK, _Model->SuppressFromModel(suppressed));
  EXPECT_EQ(1, _Mesh.UnknownUnbinds);
  EXPECT_TRUE(proxyNode->IsSuppressed());
}

} // namespace
