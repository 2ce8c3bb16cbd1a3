// Appending 10^6 data roots to one list and walking it, against std::vector push_back and
// iteration of the same pointers. The bytes per element are reported as counters.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVSysPool.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int kCount = 1000000;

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
  size_t SmallPartsBytes() const {
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(Model->GetPool(KOVOxaModelClassTypeList)), nullptr,
                      &info, 1);
    return info.AllocatedSize;
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Model;
  std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot> Data;
};

BenchModel& Model() {
  static BenchModel s_Model;
  return s_Model;
}

void ListAppendAndWalk(benchmark::State& state) {
  BenchModel& model = Model();
  double bytesPerElement = 0;
  for (auto _ : state) {
    KOVOxaModelRootHandler_KOVOxaModelList list(new KOVOxaModelList(KOVOxaListTypeUser, 0));
    const size_t before = model.SmallPartsBytes();
    for (int i = 0; i < kCount; ++i)
      list->Add(model.Data[i].GetAccess());
    unsigned long long sum = 0;
    KOVOxaModelRootHandler_KOVOxaModelRoot data;
    for (list->First(data); !data.IsNull(); list->Next(data))
      sum += static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag();
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    bytesPerElement = double(model.SmallPartsBytes() - before) / kCount;
    list.Nullify();
    state.ResumeTiming();
  }
  state.counters["bytes_per_element"] = bytesPerElement;
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ListAppendAndWalk)->Unit(benchmark::kMillisecond);

void VectorPushBackAndIterate(benchmark::State& state) {
  BenchModel& model = Model();
  for (auto _ : state) {
    std::vector<KOVOxaModelDataRoot*> pointers;
    for (int i = 0; i < kCount; ++i)
      pointers.push_back(model.Data[i].GetAccess());
    unsigned long long sum = 0;
    for (KOVOxaModelDataRoot* data : pointers)
      sum += data->GetDataTag();
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    state.counters["bytes_per_element"] = double(pointers.capacity() * sizeof(void*)) / kCount;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(VectorPushBackAndIterate)->Unit(benchmark::kMillisecond);
} // namespace
