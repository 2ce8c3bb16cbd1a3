// Building a mesh through the model factory: one node entity per node under a mesh set, each
// with a characteristic of three double coordinates; every coordinate written and read back.
// Beside it, the same data in a plain array of structs. Counters: ns and bytes per node.
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kNodes = 1000000;
constexpr int kMeshSetType = 1, kNodeType = 2, kCoordinatesType = 3;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void FactoryNodesWithCoordinates(benchmark::State& state) {
  double bytesPerNode = 0;
  double checksum = 0;
  double createNs = 0, setNs = 0, getNs = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const size_t heapBefore = HeapInUse();
    const Clock::time_point start = Clock::now();
    auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                 10, nullptr, nullptr);
    const KOVOxaModelFactory& factory = model->GetModelDataFactory();
    DataH mesh;
    if (FAILED(factory.CreateSet(kMeshSetType, KOVOxaValueNode, DataH(), mesh, 0, 0)))
      state.SkipWithError("mesh set");
    std::vector<KOVOxaModelDataRootCharac*> coordinates(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      DataH node, charac;
      if (FAILED(factory.CreateEntity(kNodeType, KOVOxaValueNode, mesh, node, 0, 0)) ||
          FAILED(factory.CreateCharac(kCoordinatesType, KOVOxaValueDouble, KOVOxaMathTypeVector, 3,
                                      1, KOVOxaValuesDistributionModeLast, node, charac, 0, 0))) {
        state.SkipWithError("node");
        break;
      }
      coordinates[i] = static_cast<KOVOxaModelDataRootCharac*>(charac.GetAccess());
    }
    const Clock::time_point created = Clock::now();
    for (int i = 0; i < kNodes; ++i) {
      const double xyz[3] = {i * 0.5, i * 0.25, -i * 0.125};
      coordinates[i]->SetValues(xyz);
    }
    const Clock::time_point set = Clock::now();
    double xyz[3];
    for (int i = 0; i < kNodes; ++i) {
      coordinates[i]->GetValues(xyz);
      checksum += xyz[0] + xyz[1] + xyz[2];
    }
    const Clock::time_point read = Clock::now();
    createNs += std::chrono::duration<double, std::nano>(created - start).count() / kNodes;
    setNs += std::chrono::duration<double, std::nano>(set - created).count() / kNodes;
    getNs += std::chrono::duration<double, std::nano>(read - set).count() / kNodes;
    // The vector of pointers is the benchmark's own, not the model's.
    bytesPerNode = double(HeapInUse() - heapBefore - kNodes * sizeof(void*)) / kNodes;
    state.PauseTiming();
    mesh.Nullify();
    model.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["ns_per_node"] =
      benchmark::Counter(double(kNodes) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_node"] = bytesPerNode;
  state.counters["create_ns"] = createNs / double(state.iterations());
  state.counters["set_ns"] = setNs / double(state.iterations());
  state.counters["get_ns"] = getNs / double(state.iterations());
}
BENCHMARK(FactoryNodesWithCoordinates)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PlainNode {
  unsigned int Tag;
  double Coordinates[3];
};

void PlainArrayOfStructs(benchmark::State& state) {
  double bytesPerNode = 0;
  double checksum = 0;
  for (auto _ : state) {
    const size_t heapBefore = HeapInUse();
    std::vector<PlainNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      nodes[i].Tag = unsigned(i + 1);
      nodes[i].Coordinates[0] = i * 0.5;
      nodes[i].Coordinates[1] = i * 0.25;
      nodes[i].Coordinates[2] = -i * 0.125;
    }
    for (const PlainNode& node : nodes)
      checksum += node.Coordinates[0] + node.Coordinates[1] + node.Coordinates[2];
    bytesPerNode = double(HeapInUse() - heapBefore) / kNodes;
    benchmark::DoNotOptimize(nodes.data());
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["ns_per_node"] =
      benchmark::Counter(double(kNodes) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_node"] = bytesPerNode;
}
BENCHMARK(PlainArrayOfStructs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
