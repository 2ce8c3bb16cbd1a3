// Building a mesh through the model factory: one node entity per node under a mesh set, each
// with a characteristic of three double coordinates, written once. Beside it, in the same
// iteration, plain structures with the same relations (parent and child links in vectors, the
// coordinates in a vector) and a per-model tag map. Counters: ns and bytes per node of each,
// their ratios, and what the process maps and keeps resident for the first model it builds and
// for a second one.
#include "BenchPair.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"

#include <malloc.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kNodes = 1000000;
constexpr int kMeshSetType = 1, kNodeType = 2, kCoordinatesType = 3;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The model of kNodes nodes with their coordinates; null when the factory refuses.
std::unique_ptr<KOVOxaModelFieldModelUnshared> BuildModel() {
  auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 10,
                                                               nullptr, nullptr);
  const KOVOxaModelFactory& factory = model->GetModelDataFactory();
  DataH mesh, node, charac;
  if (FAILED(factory.CreateSet(kMeshSetType, KOVOxaValueNode, DataH(), mesh, 0, 0)))
    return nullptr;
  for (int i = 0; i < kNodes; ++i) {
    if (FAILED(factory.CreateEntity(kNodeType, KOVOxaValueNode, mesh, node, 0, 0)) ||
        FAILED(factory.CreateCharac(kCoordinatesType, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                    KOVOxaValuesDistributionModeLast, node, charac, 0, 0)))
      return nullptr;
    const double xyz[3] = {i * 0.5, i * 0.25, -i * 0.125};
    static_cast<KOVOxaModelDataRootCharac*>(charac.GetAccess())->SetValues(xyz);
  }
  return model;
}

size_t ModelBytes(KOVOxaModelFieldModel& iModel) {
  return KOVModelPoolBytes(iModel).Held + BenchCollectionBytes(*iModel.GetModelDataCollection());
}

// The same relations in plain structures.
struct PlainItem {
  unsigned Tag;
  int PhysicalType;
  int Category;
  std::vector<PlainItem*> Parents;
  std::vector<PlainItem*> Children;
};
struct PlainCharac : PlainItem {
  int ValueType, MathType, Dimension;
  std::vector<double> Values;
};
struct PlainModel {
  unsigned LastTag = 0;
  std::unordered_map<unsigned, std::unique_ptr<PlainItem>> Items;
  PlainItem* Add(PlainItem* iItem, PlainItem* iParent) {
    iItem->Tag = ++LastTag;
    if (iParent) {
      iParent->Children.push_back(iItem);
      iItem->Parents.push_back(iParent);
    }
    Items.emplace(iItem->Tag, std::unique_ptr<PlainItem>(iItem));
    return iItem;
  }
};

std::unique_ptr<PlainModel> BuildPlain() {
  auto model = std::make_unique<PlainModel>();
  PlainItem* mesh = model->Add(new PlainItem{0, kMeshSetType, KOVOxaValueNode, {}, {}}, nullptr);
  for (int i = 0; i < kNodes; ++i) {
    PlainItem* node = model->Add(new PlainItem{0, kNodeType, KOVOxaValueNode, {}, {}}, mesh);
    auto* charac = new PlainCharac{};
    charac->PhysicalType = kCoordinatesType;
    charac->ValueType = KOVOxaValueDouble;
    charac->MathType = KOVOxaMathTypeVector;
    charac->Dimension = 3;
    charac->Values = {i * 0.5, i * 0.25, -i * 0.125};
    model->Add(charac, node);
  }
  return model;
}

// The first model of the process: registered first, so that nothing before it has used the
// pools (with repetitions, only the first one is). Mapped and resident bytes are the growth of
// the process while the model is built.
void FirstAndSecondModel(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* which : {"first", "second"}) {
      const BenchProcessBytes before = BenchProcessMemory();
      auto model = BuildModel();
      if (!model) {
        state.SkipWithError("factory");
        return;
      }
      const BenchProcessBytes after = BenchProcessMemory();
      const KOVPoolBytes pools = KOVModelPoolBytes(*model);
      const std::string name(which);
      state.counters[name + "_mapped_per_node"] = double(after.Mapped - before.Mapped) / kNodes;
      state.counters[name + "_resident_per_node"] =
          double(after.Resident - before.Resident) / kNodes;
      state.counters[name + "_pool_live_per_node"] = double(pools.Live) / kNodes;
      const size_t collection = BenchCollectionBytes(*model->GetModelDataCollection());
      state.counters[name + "_collection_per_node"] = double(collection) / kNodes;
      // Mapped growth over the live pool bytes, and over those with the collection's bytes.
      state.counters[name + "_mapped_ratio"] = double(after.Mapped - before.Mapped) / pools.Live;
      state.counters[name + "_mapped_ratio_with_collection"] =
          double(after.Mapped - before.Mapped) / double(pools.Live + collection);
      model.reset();
    }
  }
}
BENCHMARK(FirstAndSecondModel)->Unit(benchmark::kMillisecond)->Iterations(1);

void FactoryNodesWithCoordinates(benchmark::State& state) {
  // The plain structures' bytes, from the heap, in a build of their own (the heap statistics
  // are too slow for the timed builds).
  const size_t heapBefore = HeapInUse();
  const double plainBytes = [&] {
    auto plain = BuildPlain();
    return double(HeapInUse() - heapBefore) / kNodes;
  }();
  BenchPair pair;
  double modelBytes = 0;
  for (auto _ : state) {
    std::unique_ptr<KOVOxaModelFieldModelUnshared> model;
    std::unique_ptr<PlainModel> plain;
    pair.Run(
        "model", [&] { model = BuildModel(); }, "plain", [&] { plain = BuildPlain(); });
    if (!model) {
      state.SkipWithError("factory");
      return;
    }
    modelBytes = double(ModelBytes(*model)) / kNodes;
    state.PauseTiming();
    model.reset();
    plain.reset();
    state.ResumeTiming();
  }
  pair.ReportNs(state, kNodes);
  pair.ReportRatio(state, "time_ratio", "model", "plain");
  state.counters["model_bytes_per_node"] = modelBytes;
  state.counters["plain_bytes_per_node"] = plainBytes;
  state.counters["bytes_ratio"] = modelBytes / plainBytes;
}
BENCHMARK(FactoryNodesWithCoordinates)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
