// Suppression and destruction against building: a model of kEntities entities under one set is
// built through the factory, every second entity is suppressed by one user list, and the model
// is destroyed. Counters: ns per item of each step (built, suppressed, and left for the
// destruction), the ratios of suppression and destruction to building (goals: at most 1 and
// at most 0.5), and the collection's items per bucket once built.
#include "BenchPair.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"

#include <memory>

namespace {

constexpr int kEntities = 1000000;
constexpr int kSetType = 1, kEntityType = 2;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;

void BM_SuppressHalfThenDestroy(benchmark::State& state) {
  BenchPair pair;
  double built = 0, suppressed = 0, destroyed = 0;
  for (auto _ : state) {
    std::unique_ptr<KOVOxaModelFieldModelUnshared> model;
    ListH half;
    bool ok = true;
    pair.Time("build", [&] {
      model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 10,
                                                              nullptr, nullptr);
      const KOVOxaModelFactory& factory = model->GetModelDataFactory();
      DataH set, entity;
      ok = SUCCEEDED(factory.CreateSet(kSetType, KOVOxaValueSet, DataH(), set, 0, 0));
      for (int i = 0; ok && i < kEntities; ++i)
        ok = SUCCEEDED(factory.CreateEntity(kEntityType, KOVOxaValueLoad, set, entity, 0, 0));
    });
    // The list is made outside the timings: every second entity, in collection order.
    ok = ok && SUCCEEDED(model->GetModelDataFactory().CreateUserList(half));
    for (unsigned i = 1; ok && i < model->GetNbDataInCollection(); i += 2) {
      DataH item;
      model->GetDataInCollection((int)i, item);
      ok = SUCCEEDED(half->Add(item.GetAccess()));
    }
    if (!ok) {
      state.SkipWithError("the model could not be built");
      return;
    }
    const double listed = half->GetListLength();
    // Items per bucket of the collection when the model is full: what a removal walks.
    state.counters["items_per_bucket"] = (double)model->GetNbDataInCollection() /
                                         model->GetModelDataCollection()->GetHasherModuleFactor();
    pair.Time("suppress", [&] { ok = SUCCEEDED(model->SuppressFromModel(half)); });
    const double left = model->GetNbDataInCollection();
    half.Nullify();
    pair.Time("destroy", [&] { model.reset(); });
    if (!ok) {
      state.SkipWithError("the suppression failed");
      return;
    }
    built += kEntities + 1;
    suppressed += listed;
    destroyed += left;
  }
  const double ns = 1e9;
  const double buildNs = ns * pair.Seconds("build") / built;
  state.counters["build_ns"] = buildNs;
  state.counters["suppress_ns"] = ns * pair.Seconds("suppress") / suppressed;
  state.counters["destroy_ns"] = ns * pair.Seconds("destroy") / destroyed;
  state.counters["suppress_vs_build"] = state.counters["suppress_ns"] / buildNs;
  state.counters["destroy_vs_build"] = state.counters["destroy_ns"] / buildNs;
}
BENCHMARK(BM_SuppressHalfThenDestroy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
