// The renumbering of a MESH set and the cycle check, each beside a plain loop doing the same
// work in the same iteration. Counters: ns per item of each path and the ratio of the library's
// path over its baseline ("renumber_ratio", goal at most 2; "cycle_ratio", goal at most 3).
#include "BenchPair.h"
#include "KOVEnv.h"
#include "KOVIZynMeshProvider.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"

#include <memory>
#include <vector>

namespace {
// The mesh has this many nodes and as many elements, 2,000,000 items in all. CycleModel makes 1000
// sets of kCount / 1000 entities, so keep it a multiple of 1000: otherwise fewer entities are
// built than the adjacency size and the reported ns assume.
constexpr int kCount = 1000000;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;

// A mesh whose data are the addresses of its index array's cells.
class ArrayMesh : public KOVIZynMeshProvider {
public:
  // Both vectors keep their size from here on: the model's items hold addresses of these cells,
  // which a reallocation would leave dangling.
  ArrayMesh() : Nodes(kCount), Elements(kCount) {
    // Each cell holds its own place, so an index is found from a datum with a single read and the
    // provider adds little to the timed renumbering.
    for (int i = 0; i < kCount; ++i)
      Nodes[i] = Elements[i] = i;
  }
  HRESULT NotifyReset() override { return S_OK; }
  HRESULT UnbindNode(void*, int) override { return S_OK; }
  HRESULT UnbindElement(void*, int) override { return S_OK; }
  HRESULT BindNode(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT BindElement(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT GetNodeDatum(int, void*& oDatum) override { return oDatum = nullptr, S_OK; }
  HRESULT GetElementDatum(int, void*& oDatum) override { return oDatum = nullptr, S_OK; }
  HRESULT GetNodeTagFromDatum(void*, int&, unsigned char&) override { return E_NOTIMPL; }
  HRESULT GetElementTagFromDatum(void*, int&, unsigned char&) override { return E_NOTIMPL; }
  HRESULT Reserved3() override { return E_NOTIMPL; }
  HRESULT GetMeshTotals(int& oNbNodes, int& oNbElements) override {
    oNbNodes = oNbElements = kCount;
    return S_OK;
  }
  // The datum must be the address of a live cell of Nodes, as set through SetDataExternal; it is
  // read without a null check.
  HRESULT GetNodeIndex(void* iDatum, int& oIndex, unsigned char& oDeleted,
                       unsigned char& oSkip) override {
    oIndex = *static_cast<int*>(iDatum);
    oDeleted = oSkip = 0;
    return S_OK;
  }
  HRESULT GetElementIndex(void* iDatum, int& oIndex, unsigned char& oDeleted) override {
    oIndex = *static_cast<int*>(iDatum);
    oDeleted = 0;
    return S_OK;
  }
  HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable*) override { return S_OK; }
  std::vector<int> Nodes, Elements;
};

// Member order matters: Mesh comes first and so is destroyed last, after the model that was given
// its address and the items that point into its arrays.
struct MeshModel {
  MeshModel() {
    KOVSetEnv("KOVReffilesPath", KOV_RULES_DIR);
    const KOVOxaPhysicalDescriptionDirectory* rules = nullptr;
    KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(60212, "Simulation", rules);
    // The factory hands out a const pointer that the caller must delete; the cast lets the
    // unique_ptr own it as the non-const type RenumberSet is given.
    Rules.reset(const_cast<KOVOxaPhysicalDescriptionDirectory*>(rules));
    int mesh = 0, nodes = 0, elements = 0;
    Rules->GetPhysicalTypeNumber("MESH", mesh);
    Rules->GetPhysicalTypeNumber("NODES", nodes);
    Rules->GetPhysicalTypeNumber("ELEMENTS", elements);
    Model = std::make_unique<KOVOxaModelFieldModelUnshared>(
        KOVSimulationFieldModelType_FEM, (unsigned)Rules->GetNumberOfPhysicalDescription(), nullptr,
        nullptr);
    Model->SetFieldModelMeshProvider(&Mesh);
    const KOVOxaModelFactory& factory = Model->GetModelDataFactory();
    // The empty parent handle makes this the top set; the node and element sets then hang under
    // it.
    factory.CreateSet(mesh, KOVOxaValueSet, DataH(), MeshSet, 0, 1);
    DataH nodesSet, elementsSet;
    factory.CreateSet(nodes, KOVOxaValueSet, MeshSet, nodesSet, 0, 0);
    factory.CreateSet(elements, KOVOxaValueSet, MeshSet, elementsSet, 0, 0);
    Items.reserve(2 * kCount);
    // Nodes fill places 0 to kCount - 1 and elements the rest, an order the baseline loop relies
    // on. Item 1,000,000 is thus the first element and points to Elements[0].
    for (int i = 0; i < 2 * kCount; ++i) {
      const bool node = i < kCount;
      DataH item;
      factory.CreateEntity(1, node ? KOVOxaValueNode : KOVOxaValueElement,
                           node ? nodesSet : elementsSet, item, 0, 0);
      item->SetDataExternal(node ? &Mesh.Nodes[i] : &Mesh.Elements[i - kCount]);
      item->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0);
      Items.push_back(item);
    }
  }
  // Handles to the model's data are let go before the model itself is destroyed.
  ~MeshModel() {
    Items.clear();
    MeshSet.Nullify();
    Model.reset();
  }
  ArrayMesh Mesh;
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Model;
  DataH MeshSet;
  std::vector<DataH> Items;
};

void RenumberMesh(benchmark::State& state) {
  static MeshModel s_Model;
  BenchPair pair;
  for (auto _ : state) {
    pair.Run(
        "renumber", [&] { s_Model.Model->RenumberSet(s_Model.Rules.get(), s_Model.MeshSet); },
        "loop",
        [&] {
          // Nodes and elements are numbered apart, each from 0: item 999,999 gets node number
          // 999,999 and item 1,000,000 gets element number 0.
          int n = 0, e = 0;
          for (int i = 0; i < 2 * kCount; ++i)
            s_Model.Items[i]->SetDataSeqNumber(i < kCount ? n++ : e++);
        });
  }
  pair.ReportNs(state, 2.0 * kCount);
  pair.ReportRatio(state, "renumber_ratio", "renumber", "loop");
}
BENCHMARK(RenumberMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

// A model of 10^6 entities without cycle: a top set over 1000 sets of 1000 entities, each
// entity of odd place applying to the entity before it in its set.
struct CycleModel {
  CycleModel() {
    Model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_FEM, 10,
                                                            nullptr, nullptr);
    const KOVOxaModelFactory& factory = Model->GetModelDataFactory();
    factory.CreateSet(1, KOVOxaValueSet, DataH(), Top, 0, 1);
    // One row for the top set, 1000 for the sets and one per entity: 1,001,001 rows. An entity
    // that applies to nothing keeps an empty row.
    Adjacency.resize(1 + 1000 + kCount);
    int next = 1;
    for (int s = 0; s < 1000; ++s) {
      DataH set;
      factory.CreateSet(1, KOVOxaValueSet, Top, set, 0, 0);
      // Numbers follow creation order: the first set is 1 with entities 2 to 1001, the second set
      // is 1002.
      const int setNode = next++;
      Adjacency[0].push_back(setNode);
      DataH previous;
      for (int e = 0; e < kCount / 1000; ++e) {
        DataH entity;
        factory.CreateEntity(2, KOVOxaValueNode, set, entity, 0, 0);
        const int entityNode = next++;
        Adjacency[setNode].push_back(entityNode);
        // The first entity of a set has e = 0, so previous is filled before it is ever used.
        if (e & 1) {
          KOVOxaModelRootHandler_KOVOxaModelListElement element;
          // The link is recorded at both ends; the list element obtained here is what the
          // applied-to entity stores next, so this call comes first.
          static_cast<KOVOxaModelDataRootEntity*>(entity.GetAccess())
              ->AddApplyTo(previous, -1, KOVOxaPositionNode, element);
          previous->AddInApplyByList(entity.GetAccess(), element.GetAccess());
          // Entities of a set are numbered consecutively, so the previous one is entityNode - 1:
          // entity 3 points to 2.
          Adjacency[entityNode].push_back(entityNode - 1);
        }
        previous = entity;
      }
    }
  }
  ~CycleModel() {
    Top.Nullify();
    Model.reset();
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Model;
  DataH Top;
  std::vector<std::vector<int>> Adjacency;
};

// The baseline: an iterative depth-first search with on-path and finished marks.
bool VectorHasCycle(const std::vector<std::vector<int>>& iAdjacency) {
  // Marks: 0 not reached, 1 on the current path, 2 finished. The search starts at row 0, which
  // must exist, and sees only what can be reached from it.
  std::vector<unsigned char> state(iAdjacency.size(), 0);
  std::vector<std::pair<int, size_t>> stack{{0, 0}};
  state[0] = 1;
  while (!stack.empty()) {
    auto& [node, position] = stack.back();
    if (position == iAdjacency[node].size()) {
      state[node] = 2;
      stack.pop_back();
      continue;
    }
    // The position advances before the push, so the row resumes at its next neighbour; the push
    // may move the stack, and neither reference is used after it.
    const int next = iAdjacency[node][position++];
    // Only a node still on the path closes a cycle. A finished one is merely shared: entity 2,
    // reached from its set and again from entity 3, is skipped the second time.
    if (state[next] == 1)
      return true;
    if (state[next] == 0) {
      state[next] = 1;
      stack.emplace_back(next, 0);
    }
  }
  return false;
}

void CycleCheck(benchmark::State& state) {
  static CycleModel s_Model;
  BenchPair pair;
  bool cycle = false;
  for (auto _ : state) {
    pair.Run(
        "check",
        [&] {
          ListH path;
          // Any failure code counts as a cycle, and the flag gathers the answers of both paths
          // over all iterations.
          cycle |= FAILED(s_Model.Model->CheckCyclicity(s_Model.Top, path));
        },
        "vector_dfs", [&] { cycle |= VectorHasCycle(s_Model.Adjacency); });
  }
  // The model has no cycle by construction, so a reported one means a wrong answer and the run is
  // marked as failed.
  if (cycle)
    state.SkipWithError("a cycle was reported");
  pair.ReportNs(state, (double)kCount);
  pair.ReportRatio(state, "cycle_ratio", "check", "vector_dfs");
}
BENCHMARK(CycleCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
