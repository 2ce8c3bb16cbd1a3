// Building and walking a containment graph: 10^6 entities under 10^3 sets, each entity bound as
// the child of one set, then every children list walked. The model (pooled data roots, one
// list element per link sitting in two lists) side by side with a plain struct-and-vector
// baseline of the same relations. Counters: ns per item for creation, binding and the walk,
// and bytes per item (the model's from its pool statistics), for two layouts of the links.
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVSysPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {
constexpr unsigned kNbSets = 1000;
constexpr unsigned kNbEntities = 1000000;

using Clock = std::chrono::steady_clock;

// Argument 0: consecutive entities go to different sets (each set's children lie far apart in
// memory); 1: each set takes a run of consecutive entities, as a model built set by set does.
unsigned ParentOf(unsigned iEntity, int64_t iLayout) {
  return iLayout ? iEntity / (kNbEntities / kNbSets) : iEntity % kNbSets;
}
double NsPerItem(Clock::time_point iStart, Clock::time_point iEnd) {
  return std::chrono::duration<double, std::nano>(iEnd - iStart).count() / kNbEntities;
}

size_t PoolBytes(KOVOxaModelFieldModel& iModel) {
  size_t bytes = 0;
  // One pool per pool id: other objects, data roots, values areas.
  for (KOVOxaModelClassType t : {KOVOxaModelClassTypeList, KOVOxaModelClassTypeDataRootSet,
                                 KOVOxaModelClassTypeValuesArea}) {
    if (!iModel.IsPoolAllocated(t))
      continue;
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(iModel.GetPool(t)), nullptr, &info, 1);
    bytes += info.AllocatedSize;
  }
  return bytes;
}

void Model(benchmark::State& state) {
  double create = 0, bind = 0, walk = 0, bytes = 0;
  for (auto _ : state) {
    auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                 10, nullptr, nullptr);
    using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
    std::vector<KOVOxaModelDataRoot*> sets(kNbSets), entities(kNbEntities);
    const auto t0 = Clock::now();
    unsigned tag = 1;
    for (unsigned s = 0; s < kNbSets; ++s) {
      KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
      DataH h(new KOVOxaModelDataRootSet(tag++, 1, KOVOxaValueSet));
      model->InsertInModelDataCollection(h);
      sets[s] = h;
    }
    for (unsigned e = 0; e < kNbEntities; ++e) {
      KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
      DataH h(new KOVOxaModelDataRootEntity(tag++, 2, KOVOxaValueNode));
      model->InsertInModelDataCollection(h);
      entities[e] = h;
    }
    const auto t1 = Clock::now();
    for (unsigned e = 0; e < kNbEntities; ++e) {
      DataH child(entities[e]);
      sets[ParentOf(e, state.range(0))]->AddChild(child);
    }
    const auto t2 = Clock::now();
    unsigned long long sum = 0;
    {
      KOVOxaModelRootHandler_KOVOxaModelList list;
      KOVOxaModelRootHandler_KOVOxaModelRoot child;
      for (unsigned s = 0; s < kNbSets; ++s) {
        sets[s]->GetChildrenList(list);
        for (list->First(child); !child.IsNull(); list->Next(child))
          sum += static_cast<KOVOxaModelDataRoot*>(child.GetAccess())->GetDataTag();
      }
    }
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(sum);
    create += NsPerItem(t0, t1);
    bind += NsPerItem(t1, t2);
    walk += NsPerItem(t2, t3);
    bytes += (double)PoolBytes(*model) / kNbEntities;
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  const double n = (double)state.iterations();
  state.counters["create_ns"] = create / n;
  state.counters["bind_ns"] = bind / n;
  state.counters["walk_ns"] = walk / n;
  state.counters["bytes"] = bytes / n;
}
BENCHMARK(Model)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same relations in plain structures: children and parents as vectors of pointers.
struct PlainSet;
struct PlainEntity {
  unsigned Tag;
  int PhysicalType;
  unsigned Status;
  std::vector<PlainSet*> Parents;
};
struct PlainSet {
  unsigned Tag;
  int PhysicalType;
  unsigned Status;
  std::vector<PlainEntity*> Children;
};

void Baseline(benchmark::State& state) {
  double create = 0, bind = 0, walk = 0, bytes = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<PlainSet>> sets(kNbSets);
    std::vector<std::unique_ptr<PlainEntity>> entities(kNbEntities);
    const auto t0 = Clock::now();
    unsigned tag = 1;
    for (auto& s : sets)
      s.reset(new PlainSet{tag++, 1, 0, {}});
    for (auto& e : entities)
      e.reset(new PlainEntity{tag++, 2, 0, {}});
    const auto t1 = Clock::now();
    for (unsigned e = 0; e < kNbEntities; ++e) {
      PlainSet* parent = sets[ParentOf(e, state.range(0))].get();
      parent->Children.push_back(entities[e].get());
      entities[e]->Parents.push_back(parent);
    }
    const auto t2 = Clock::now();
    unsigned long long sum = 0;
    for (auto& s : sets)
      for (PlainEntity* e : s->Children)
        sum += e->Tag;
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(sum);
    size_t total = sets.capacity() * sizeof(void*) + entities.capacity() * sizeof(void*);
    for (auto& s : sets)
      total += sizeof(PlainSet) + s->Children.capacity() * sizeof(void*);
    for (auto& e : entities)
      total += sizeof(PlainEntity) + e->Parents.capacity() * sizeof(void*);
    create += NsPerItem(t0, t1);
    bind += NsPerItem(t1, t2);
    walk += NsPerItem(t2, t3);
    bytes += (double)total / kNbEntities;
  }
  const double n = (double)state.iterations();
  state.counters["create_ns"] = create / n;
  state.counters["bind_ns"] = bind / n;
  state.counters["walk_ns"] = walk / n;
  state.counters["bytes"] = bytes / n;
}
BENCHMARK(Baseline)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
