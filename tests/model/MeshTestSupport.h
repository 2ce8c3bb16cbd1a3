#pragma once
// What the mesh tests share: a mesh provider as a host implements it (a small in-memory mesh
// of nodes and elements with their own numbers), the shipped rules set, a field model sized for
// it, and a session whose reporter counts published errors.
#include "KOVEnv.h"
#include "KOVIZynMeshProvider.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"
#include "KOVSession.h"
#include "KOVSysSimpleHashTable.h"
#include "ModelTestSupport.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

// The mesh: nodes and elements live in deques, so that the address of each, its datum, stays
// put; a datum's index is its place in its deque unless the test moves it.
class InMemoryMesh : public KOVIZynMeshProvider {
public:
  struct Item {
    int Number;
    int Index;
    unsigned char Deleted = 0;
    unsigned char Skip = 0;
    KOVOxaModelDataRoot* Bound = nullptr;
  };
  void* AddNode(int iNumber) { return Add(Nodes, iNumber); }
  void* AddElement(int iNumber) { return Add(Elements, iNumber); }
  static Item& Of(void* iDatum) { return *static_cast<Item*>(iDatum); }

  HRESULT NotifyReset() override { return S_OK; }
  HRESULT UnbindNode(void* iDatum, int) override { return Unbind(Known(Nodes, iDatum)); }
  HRESULT UnbindElement(void* iDatum, int) override { return Unbind(Known(Elements, iDatum)); }
  HRESULT BindNode(void* iDatum, KOVOxaModelDataRoot* iNode) override {
    return Bind(iDatum, iNode);
  }
  HRESULT BindElement(void* iDatum, KOVOxaModelDataRoot* iElement) override {
    return Bind(iDatum, iElement);
  }
  HRESULT GetNodeDatum(int iNumber, void*& oDatum) override { return Find(Nodes, iNumber, oDatum); }
  HRESULT GetElementDatum(int iNumber, void*& oDatum) override {
    return Find(Elements, iNumber, oDatum);
  }
  HRESULT GetNodeTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    return TagOf(Nodes, iDatum, oTag, oDeleted);
  }
  HRESULT GetElementTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    return TagOf(Elements, iDatum, oTag, oDeleted);
  }
  HRESULT Reserved3() override { return E_NOTIMPL; }
  HRESULT GetMeshTotals(int& oNbNodes, int& oNbElements) override {
    ++Calls;
    oNbNodes = Totals ? Totals->first : (int)Nodes.size();
    oNbElements = Totals ? Totals->second : (int)Elements.size();
    return S_OK;
  }
  HRESULT GetNodeIndex(void* iDatum, int& oIndex, unsigned char& oDeleted,
                       unsigned char& oSkip) override {
    ++Calls;
    Item* item = Known(Nodes, iDatum);
    if (!item)
      return E_FAIL;
    oIndex = item->Index;
    oDeleted = item->Deleted;
    oSkip = item->Skip;
    return S_OK;
  }
  HRESULT GetElementIndex(void* iDatum, int& oIndex, unsigned char& oDeleted) override {
    ++Calls;
    Item* item = Known(Elements, iDatum);
    if (!item)
      return E_FAIL;
    oIndex = item->Index;
    oDeleted = item->Deleted;
    return S_OK;
  }
  HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable* ioOrphanMeshSets) override {
    ++Calls;
    ++Repairs;
    if (Repair)
      Repair(*ioOrphanMeshSets);
    return S_OK;
  }

  std::deque<Item> Nodes, Elements;
  int Calls = 0, Binds = 0, Unbinds = 0, UnknownUnbinds = 0, Repairs = 0;
  // The totals reported in place of the mesh's own.
  std::optional<std::pair<int, int>> Totals;
  // Makes every datum look-up fail.
  bool FailLookups = false;
  // What the repair does with the table of orphan MESH sets; nothing by default.
  std::function<void(KOVSysSimpleHashTable&)> Repair;

private:
  void* Add(std::deque<Item>& ioItems, int iNumber) {
    ioItems.push_back(Item{iNumber, (int)ioItems.size()});
    return &ioItems.back();
  }
  HRESULT Find(std::deque<Item>& iItems, int iNumber, void*& oDatum) {
    ++Calls;
    if (FailLookups)
      return E_FAIL;
    oDatum = nullptr;
    for (Item& item : iItems)
      if (item.Number == iNumber)
        oDatum = &item;
    return S_OK;
  }
  HRESULT Bind(void* iDatum, KOVOxaModelDataRoot* iEntity) {
    ++Calls;
    ++Binds;
    Of(iDatum).Bound = iEntity;
    return S_OK;
  }
  HRESULT TagOf(std::deque<Item>& iItems, void* iDatum, int& oTag, unsigned char& oDeleted) {
    ++Calls;
    Item* item = Known(iItems, iDatum);
    if (!item)
      return E_FAIL;
    oTag = item->Number;
    oDeleted = item->Deleted;
    return S_OK;
  }
  // What the model hands back that is not one of the mesh's data is never read.
  static Item* Known(std::deque<Item>& iItems, void* iDatum) {
    for (Item& item : iItems)
      if (&item == iDatum)
        return &item;
    return nullptr;
  }
  // Unbinding what it does not hold is refused: the model must only hand back the data it
  // was given.
  HRESULT Unbind(Item* iItem) {
    ++Calls;
    if (!iItem) {
      ++UnknownUnbinds;
      return E_FAIL;
    }
    ++Unbinds;
    iItem->Bound = nullptr;
    return S_OK;
  }
};

class CountingReporter : public KOVIReporter {
public:
  HRESULT ReportError(KOVBaseUnknown*&, const KOVUnicodeString&, KOVError* iError) override {
    ++Reports;
    LastInformation = iError ? iError->GetInformationOnErrorType() : -1;
    return S_OK;
  }
  int Reports = 0;
  int LastInformation = -1;
};

class ReporterSession : public KOVSession {
public:
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override {
    if (iIID == IID_KOVIReporter) {
      Reporter.AddRef();
      *oPPV = &Reporter;
      return S_OK;
    }
    return KOVSession::QueryInterface(iIID, oPPV);
  }
  CountingReporter Reporter;
};

// A field model sized for the shipped rules set, with the numbers of its mesh types.
class MeshFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    KOVSetEnv("KOVReffilesPath", KOV_RULES_DIR);
    ASSERT_EQ(S_OK, KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(
                        60212, "Simulation", _Rules));
    for (auto& [identity, number] : {std::pair<const char*, int*>{"MESH", &MESH},
                                     {"NODES", &NODES},
                                     {"ELEMENTS", &ELEMENTS},
                                     {"VIRTUAL_NODES", &VIRTUAL_NODES},
                                     {"VIRTUAL_ELEMENTS", &VIRTUAL_ELEMENTS}})
      ASSERT_EQ(S_OK, _Rules->GetPhysicalTypeNumber(identity, *number)) << identity;
    _Model = NewModel(KOVSimulationFieldModelType_FEM);
    KOVSession::SetPtrSession(&_Session);
  }
  void TearDown() override {
    KOVSession::SetPtrSession(nullptr);
    _Model.reset();
    delete _Rules;
    KOVSetEnv("KOVReffilesPath", nullptr);
    KOVErrorFixture::TearDown();
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> NewModel(KOVSimulationFieldModelType iType) {
    return std::make_unique<KOVOxaModelFieldModelUnshared>(
        iType, (unsigned)_Rules->GetNumberOfPhysicalDescription(), nullptr, nullptr);
  }
  KOVOxaPhysicalDescriptionDirectory* Rules() {
    return const_cast<KOVOxaPhysicalDescriptionDirectory*>(_Rules);
  }
  const KOVOxaModelFactory& Factory() { return _Model->GetModelDataFactory(); }
  DataH MakeSet(int iType, const DataH& iParent = DataH()) {
    DataH out;
    EXPECT_EQ(S_OK, Factory().CreateSet(iType, KOVOxaValueSet, iParent, out, 0, iParent.IsNull()));
    return out;
  }
  // An entity whose external data holds its mesh number.
  DataH MakeEntity(KOVOxaValue iCategory, int iNumber, const DataH& iParent, int iType = 1) {
    DataH out;
    EXPECT_EQ(S_OK, Factory().CreateEntity(iType, iCategory, iParent, out, 0, iParent.IsNull()));
    out->SetDataExternalTag(iNumber);
    return out;
  }
  // An entity bound by hand to a datum, as LinkToMeshManager leaves it.
  DataH MakeBound(KOVOxaValue iCategory, void* iDatum, const DataH& iParent, int iType = 1) {
    DataH out = MakeEntity(iCategory, 0, iParent, iType);
    out->SetDataExternal(iDatum);
    EXPECT_EQ(S_OK, out->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0));
    return out;
  }

  const KOVOxaPhysicalDescriptionDirectory* _Rules = nullptr;
  int MESH = 0, NODES = 0, ELEMENTS = 0, VIRTUAL_NODES = 0, VIRTUAL_ELEMENTS = 0;
  InMemoryMesh _Mesh;
  ReporterSession _Session;
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Model;
};
