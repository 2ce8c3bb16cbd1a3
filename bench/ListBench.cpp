// Appending data roots to one list and walking it, each beside a std::vector of counted
// handles to the same data roots doing the same in the same iteration. Counters: ns per element
// of each path, "append_ratio" and "walk_ratio" (list over vector), "walk_handle_ratio" (over a
// vector walk that also hands each element out in a counted handle), bytes per element.
#include "BenchPair.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"

#include <memory>
#include <vector>

namespace {
constexpr int kCount = 1000000;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

class BenchDataRoot : public KOVOxaModelDataRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootSet)
  explicit BenchDataRoot(unsigned int iTag)
      : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootSet, iTag, 1, 1) {}
  static void Destroy(KOVOxaModelRoot* iObject) { KOVOxaModelRoot::InternalDestructor(iObject); }
};

struct BenchModel {
  BenchModel() {
    KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootSet] = BenchDataRoot::Destroy;
    Model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 10,
                                                            nullptr, nullptr);
    KOVOxaModelFieldModel::SetCurrentFieldModel(Model.get());
    Data.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
      Data.emplace_back(new BenchDataRoot((unsigned)i + 1));
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Model;
  std::vector<DataH> Data;
};

BenchModel& Model() {
  static BenchModel s_Model;
  return s_Model;
}

// Argument: the number of elements (10^4 stay in the caches, 10^6 do not).
void ListAppendAndWalk(benchmark::State& state) {
  BenchModel& model = Model();
  const int count = (int)state.range(0);
  BenchPair pair;
  double bytesPerElement = 0, vectorBytesPerElement = 0;
  unsigned long long sum = 0;
  for (auto _ : state) {
    KOVOxaModelRootHandler_KOVOxaModelList list(new KOVOxaModelList(KOVOxaListTypeUser, 0));
    std::vector<DataH> handles;
    const size_t before = KOVModelPoolBytes(*model.Model).Live;
    pair.Run(
        "list_append",
        [&] {
          for (int i = 0; i < count; ++i)
            list->Add(model.Data[i].GetAccess());
        },
        "vector_append",
        [&] {
          for (int i = 0; i < count; ++i)
            handles.push_back(model.Data[i].GetAccess());
        });
    pair.Run(
        "list_walk",
        [&] {
          KOVOxaModelRootHandler_KOVOxaModelRoot data;
          for (list->First(data); !data.IsNull(); list->Next(data))
            sum += static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag();
        },
        "vector_walk",
        [&] {
          for (const DataH& data : handles)
            sum += data.GetAccess()->GetDataTag();
        });
    // The list hands each element out in a counted handle: the vector walk that does the same.
    pair.Time("vector_walk_handle", [&] {
      KOVOxaModelRootHandler_KOVOxaModelRoot data;
      for (const DataH& element : handles) {
        data = element.GetAccess();
        sum += static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag();
      }
    });
    state.PauseTiming();
    bytesPerElement = double(KOVModelPoolBytes(*model.Model).Live - before) / count;
    vectorBytesPerElement = double(handles.capacity() * sizeof(DataH)) / count;
    list.Nullify();
    handles.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  pair.ReportNs(state, count);
  pair.ReportRatio(state, "append_ratio", "list_append", "vector_append");
  pair.ReportRatio(state, "walk_ratio", "list_walk", "vector_walk");
  pair.ReportRatio(state, "walk_handle_ratio", "list_walk", "vector_walk_handle");
  state.counters["bytes_per_element"] = bytesPerElement;
  state.counters["vector_bytes_per_element"] = vectorBytesPerElement;
}
BENCHMARK(ListAppendAndWalk)->Arg(1000000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
