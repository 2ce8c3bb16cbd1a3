// Applications inside one field model beside children links over the same pairs: 10^3 entities
// each bound to 10^3 of 10^6 other entities, once by AddApplyTo (a strong target, one element
// in the applier's apply-to list and the applied item's apply-by list) and once by AddChild
// (one element in the parent's children list and the child's parent list), each in a model of
// its own built the same way, timed in the same iteration in alternating order. Counters: ns per
// pair for each, and their ratio (goal: apply_over_child at most 1.2).
#include "BenchPair.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelFieldModelUnshared.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr unsigned kNbOwners = 1000;
constexpr unsigned kNbPairs = 1000000;

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ModelPtr = std::unique_ptr<KOVOxaModelFieldModelUnshared>;

// Argument 0: consecutive pairs go to different owners; 1: each owner takes a run of
// consecutive items, as a model built owner by owner does.
unsigned OwnerOf(unsigned iPair, int64_t iLayout) {
  return iLayout ? iPair / (kNbPairs / kNbOwners) : iPair % kNbOwners;
}

// A model of kNbOwners owners and kNbPairs items, all entities.
ModelPtr Build(std::vector<DataH>& oOwners, std::vector<DataH>& oItems) {
  ModelPtr model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                   10, nullptr, nullptr);
  unsigned tag = 1;
  auto make = [&](std::vector<DataH>& oList, unsigned iCount) {
    oList.resize(iCount);
    for (DataH& h : oList) {
      KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
      h = new KOVOxaModelDataRootEntity(tag++, 2, KOVOxaValueNode);
      model->InsertInModelDataCollection(h);
    }
  };
  make(oOwners, kNbOwners);
  make(oItems, kNbPairs);
  return model;
}

void ApplyToBesideAddChild(benchmark::State& state) {
  const int64_t layout = state.range(0);
  BenchPair pair;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<DataH> parents, children, appliers, applied;
    ModelPtr children_model = Build(parents, children);
    ModelPtr apply_model = Build(appliers, applied);
    state.ResumeTiming();
    pair.Run(
        "apply",
        [&] {
          for (unsigned p = 0; p < kNbPairs; ++p)
            appliers[OwnerOf(p, layout)]->AddApplyTo(applied[p], nullptr, KOVOxaPositionNode);
        },
        "child",
        [&] {
          for (unsigned p = 0; p < kNbPairs; ++p)
            parents[OwnerOf(p, layout)]->AddChild(children[p]);
        });
    state.PauseTiming();
    parents.clear();
    children.clear();
    appliers.clear();
    applied.clear();
    children_model.reset();
    apply_model.reset();
    state.ResumeTiming();
  }
  pair.ReportNs(state, kNbPairs);
  pair.ReportRatio(state, "apply_over_child", "apply", "child");
}
BENCHMARK(ApplyToBesideAddChild)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace
