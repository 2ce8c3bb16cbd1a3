// Realising proxies across field models: 10^5 proxies of one model, each designating its own
// entity of a second model (model ID 0 of the first), realised all at once, in a shuffled
// order of tags. Beside it, the same keys looked up in a std::unordered_map of tag to data root
// and the found root copied into a counted handle. Counter: ns per realisation (goal: at most
// 3 times the baseline).
#include "KOVMathTransformation.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVZynSequenceOfInt.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {
constexpr unsigned kNbProxies = 100000;

using Clock = std::chrono::steady_clock;
using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

// Tags 1 to kNbProxies in a fixed shuffled order.
std::vector<unsigned> ShuffledTags() {
  std::vector<unsigned> tags(kNbProxies);
  for (unsigned i = 0; i < kNbProxies; ++i)
    tags[i] = i + 1;
  std::shuffle(tags.begin(), tags.end(), std::mt19937(12345));
  return tags;
}

struct LinkedPair {
  LinkedPair() {
    // A host pointer: entities that proxies designate need one in their model.
    Designated = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                 10, nullptr, this);
    Proxies = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 10,
                                                              nullptr, this);
    KOVZynSequenceOfInt tags;
    tags.Append(1);
    Proxies->GetLinkManager()->AppendLinkedToModel(Designated.get(), tags, KOVMathTransformation());
    for (unsigned t = 1; t <= kNbProxies; ++t) {
      KOVOxaModelFieldModel::SetCurrentFieldModel(Designated.get());
      DataH e(new KOVOxaModelDataRootEntity(t, 2, KOVOxaValueNode));
      Designated->InsertInModelDataCollection(e);
      Entities.push_back(e);
    }
    for (unsigned t : ShuffledTags()) {
      KOVOxaModelFieldModel::SetCurrentFieldModel(Proxies.get());
      DataH p(new KOVOxaModelDataRootEntity(t, 2, KOVOxaValueNode));
      Proxies->InsertInModelDataCollection(p);
      KOVOxaModelExternalLinkManager::AddLink(p, KOVOxaExplicitTag{t, 0});
      ProxyItems.push_back(p);
    }
  }
  ~LinkedPair() {
    ProxyItems.clear();
    Entities.clear();
    Proxies.reset();
    Designated.reset();
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Designated, Proxies;
  std::vector<DataH> Entities, ProxyItems;
};

// Each run realises the proxies of a freshly built pair of models, as a host does once the
// models are loaded.
void Realize(benchmark::State& state) {
  double realize = 0;
  unsigned failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto pair = std::make_unique<LinkedPair>();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (DataH& p : pair->ProxyItems)
      failures += FAILED(p->RealizeProxy());
    const auto t1 = Clock::now();
    realize += std::chrono::duration<double, std::nano>(t1 - t0).count() / kNbProxies;
    state.PauseTiming();
    pair.reset();
    state.ResumeTiming();
  }
  if (failures)
    state.SkipWithError("a realisation failed");
  state.counters["realize_ns"] = realize / (double)state.iterations();
}
BENCHMARK(Realize)->Iterations(10)->Unit(benchmark::kMillisecond);

// ns per key of iFind(i, handle) over the shuffled keys, each found root kept in a handle.
template <class Find> void TimeLookUps(benchmark::State& state, Find iFind) {
  std::vector<DataH> found(kNbProxies);
  double lookup = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (unsigned i = 0; i < kNbProxies; ++i)
      iFind(i, found[i]);
    const auto t1 = Clock::now();
    lookup += std::chrono::duration<double, std::nano>(t1 - t0).count() / kNbProxies;
    state.PauseTiming();
    for (DataH& h : found)
      h.Nullify();
    state.ResumeTiming();
  }
  state.counters["realize_ns"] = lookup / (double)state.iterations();
}

// What the realisation spends in the designated model's collection alone: the look-up of the
// entity by data tag into a handle, for the same keys.
void CollectionLookUp(benchmark::State& state) {
  LinkedPair pair;
  const std::vector<unsigned> keys = ShuffledTags();
  TimeLookUps(state, [&](unsigned i, DataH& oFound) {
    KOVOxaModelFieldModel::LinkWithTag(keys[i], oFound, pair.Designated.get());
  });
}
BENCHMARK(CollectionLookUp)->Iterations(10)->Unit(benchmark::kMillisecond);

void Baseline(benchmark::State& state) {
  LinkedPair pair;
  std::unordered_map<unsigned, KOVOxaModelDataRoot*> byTag;
  for (DataH& e : pair.Entities)
    byTag.emplace(e->GetDataTag(), e.GetAccess());
  const std::vector<unsigned> keys = ShuffledTags();
  TimeLookUps(state, [&](unsigned i, DataH& oFound) { oFound = byTag.find(keys[i])->second; });
}
BENCHMARK(Baseline)->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
