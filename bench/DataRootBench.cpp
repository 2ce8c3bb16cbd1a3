// Building and walking a containment graph: 10^6 entities under 10^3 sets, each entity bound as
// the child of one set, then every children list walked. The model (pooled data roots, one
// list element per link sitting in two lists) beside plain structures with the same relations
// (vectors of pointers), both in the same iteration. Counters: ns per item of each phase, the
// model over plain ratio of each, and bytes per item (the model's from its pools), for two
// layouts of the links.
#include "BenchPair.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"

#include <memory>
#include <vector>

namespace {
constexpr unsigned kNbSets = 1000;
constexpr unsigned kNbEntities = 1000000;

// Argument 0: consecutive entities go to different sets (each set's children lie far apart in
// memory); 1: each set takes a run of consecutive entities, as a model built set by set does.
unsigned ParentOf(unsigned iEntity, int64_t iLayout) {
  return iLayout ? iEntity / (kNbEntities / kNbSets) : iEntity % kNbSets;
}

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

void ContainmentGraph(benchmark::State& state) {
  using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
  const int64_t layout = state.range(0);
  BenchPair pair;
  double bytes = 0, plainBytes = 0;
  unsigned long long sum = 0;
  for (auto _ : state) {
    auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                 10, nullptr, nullptr);
    std::vector<KOVOxaModelDataRoot*> sets(kNbSets), entities(kNbEntities);
    std::vector<std::unique_ptr<PlainSet>> plainSets(kNbSets);
    std::vector<std::unique_ptr<PlainEntity>> plainEntities(kNbEntities);
    pair.Run(
        "create",
        [&] {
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
        },
        "plain_create",
        [&] {
          unsigned tag = 1;
          for (auto& s : plainSets)
            s.reset(new PlainSet{tag++, 1, 0, {}});
          for (auto& e : plainEntities)
            e.reset(new PlainEntity{tag++, 2, 0, {}});
        });
    pair.Run(
        "bind",
        [&] {
          for (unsigned e = 0; e < kNbEntities; ++e) {
            DataH child(entities[e]);
            sets[ParentOf(e, layout)]->AddChild(child);
          }
        },
        "plain_bind",
        [&] {
          for (unsigned e = 0; e < kNbEntities; ++e) {
            PlainSet* parent = plainSets[ParentOf(e, layout)].get();
            parent->Children.push_back(plainEntities[e].get());
            plainEntities[e]->Parents.push_back(parent);
          }
        });
    pair.Run(
        "walk",
        [&] {
          KOVOxaModelRootHandler_KOVOxaModelList list;
          KOVOxaModelRootHandler_KOVOxaModelRoot child;
          for (unsigned s = 0; s < kNbSets; ++s) {
            sets[s]->GetChildrenList(list);
            for (list->First(child); !child.IsNull(); list->Next(child))
              sum += static_cast<KOVOxaModelDataRoot*>(child.GetAccess())->GetDataTag();
          }
        },
        "plain_walk",
        [&] {
          for (auto& s : plainSets)
            for (PlainEntity* e : s->Children)
              sum += e->Tag;
        });
    bytes = (double)KOVModelPoolBytes(*model).Live / kNbEntities;
    size_t total = 0;
    for (auto& s : plainSets)
      total += sizeof(PlainSet) + s->Children.capacity() * sizeof(void*);
    for (auto& e : plainEntities)
      total += sizeof(PlainEntity) + e->Parents.capacity() * sizeof(void*);
    plainBytes = (double)total / kNbEntities;
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  pair.ReportNs(state, kNbEntities);
  for (const char* phase : {"create", "bind", "walk"})
    pair.ReportRatio(state, std::string(phase) + "_ratio", phase, std::string("plain_") + phase);
  state.counters["bytes"] = bytes;
  state.counters["plain_bytes"] = plainBytes;
}
BENCHMARK(ContainmentGraph)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
