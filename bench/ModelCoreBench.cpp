// Model core hot paths, each beside a baseline doing the same work in the same iteration:
// pooled model-object allocation against malloc/free of the same sizes, and collection
// insertion and look-up by data tag against a std::unordered_map to the same data roots.
#include "BenchPair.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVSysPool.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {
constexpr int kCount = 1000000;
// A spread of model-object sizes: list elements, lists, data roots, headers.
constexpr size_t kSizes[] = {16, 24, 32, 40, 48, 64, 24, 16};
constexpr int kNbSizes = sizeof(kSizes) / sizeof(kSizes[0]);

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

class BenchDataRoot : public KOVOxaModelDataRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootSet)
  BenchDataRoot(unsigned int iTag)
      : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootSet, iTag, 1, KOVOxaDataTypeSet) {}
  static void Destroy(KOVOxaModelRoot* iObject) { KOVOxaModelRoot::InternalDestructor(iObject); }
  // The data-root kinds bring their own destructors; the benchmark registers this one.
  static bool Register() {
    KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootSet] = Destroy;
    return true;
  }
};
const bool s_Registered = BenchDataRoot::Register();

// All blocks allocated, then all released; counter "ratio": pool time over malloc time.
void PoolAllocRelease(benchmark::State& state) {
  KOVPool* pool = KOVSysCreatePool(0x400040, 0, "bench");
  std::vector<void*> blocks(kCount);
  BenchPair pair;
  for (auto _ : state) {
    pair.Run(
        "pool",
        [&] {
          for (int i = 0; i < kCount; ++i)
            blocks[i] = KOVSpecializedNew(kSizes[i % kNbSizes], pool, nullptr, 0, 0x400000);
          for (int i = 0; i < kCount; ++i)
            KOVSpecializedDelete(blocks[i], nullptr, 0x400040);
        },
        "malloc",
        [&] {
          for (int i = 0; i < kCount; ++i)
            blocks[i] = std::malloc(kSizes[i % kNbSizes]);
          for (int i = 0; i < kCount; ++i)
            std::free(blocks[i]);
        });
    benchmark::DoNotOptimize(blocks.data());
  }
  pair.ReportNs(state, kCount);
  pair.ReportRatio(state, "ratio", "pool", "malloc");
  KOVSysFlushPool(pool, 0);
}
BENCHMARK(PoolAllocRelease)->Unit(benchmark::kMillisecond);

// Interleaved allocation and release, as model building and suppression mix them.
void PoolChurn(benchmark::State& state) {
  KOVPool* pool = KOVSysCreatePool(0x400040, 0, "churn");
  std::vector<void*> ring(1024, nullptr), mallocRing(1024, nullptr);
  BenchPair pair;
  for (auto _ : state) {
    pair.Run(
        "pool",
        [&] {
          for (int i = 0; i < kCount; ++i) {
            void*& slot = ring[(i * 7) & 1023];
            KOVSpecializedDelete(slot);
            slot = KOVSpecializedNew(kSizes[i % kNbSizes], pool);
          }
        },
        "malloc",
        [&] {
          for (int i = 0; i < kCount; ++i) {
            void*& slot = mallocRing[(i * 7) & 1023];
            std::free(slot);
            slot = std::malloc(kSizes[i % kNbSizes]);
          }
        });
  }
  for (void* block : ring)
    KOVSpecializedDelete(block);
  for (void* block : mallocRing)
    std::free(block);
  pair.ReportNs(state, kCount);
  pair.ReportRatio(state, "ratio", "pool", "malloc");
  KOVSysFlushPool(pool, 0);
}
BENCHMARK(PoolChurn)->Unit(benchmark::kMillisecond);

// 10^6 data roots inserted through the field model, beside a map from tag to data root
// filled with the same data roots.
void CollectionInsert(benchmark::State& state) {
  BenchPair pair;
  for (auto _ : state) {
    auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                                 4, nullptr, nullptr);
    std::vector<DataH> items;
    items.reserve(kCount);
    for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag)
      items.emplace_back(new BenchDataRoot(tag));
    std::unordered_map<unsigned, KOVOxaModelDataRoot*> map;
    pair.Run(
        "model",
        [&] {
          for (DataH& h : items)
            model->InsertInModelDataCollection(h);
        },
        "map",
        [&] {
          for (DataH& h : items)
            map.emplace(h->GetDataTag(), h.GetAccess());
        });
    benchmark::DoNotOptimize(map.size());
    state.PauseTiming();
    for (DataH& h : items)
      model->RemoveFromModelDataCollection(h.GetAccess());
    items.clear();
    model.reset();
    state.ResumeTiming();
  }
  pair.ReportNs(state, kCount);
  pair.ReportRatio(state, "ratio", "model", "map");
}
BENCHMARK(CollectionInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every tag once: in a random order (argument 1) or in tag order, as a stream reader binds.
const std::vector<unsigned>& LookupKeys(bool iShuffled) {
  static std::vector<unsigned> keys[2];
  std::vector<unsigned>& k = keys[iShuffled];
  if (k.empty()) {
    k.resize(kCount);
    for (int i = 0; i < kCount; ++i)
      k[i] = (unsigned)i + 1;
    if (iShuffled)
      std::shuffle(k.begin(), k.end(), std::mt19937(12345));
  }
  return k;
}

// Each pass looks every tag up and reads the found data root's tag. The collection answers
// with a counted handle; "ratio_handle" compares it with a map to the same data roots whose
// answer is also taken into a counted handle, "ratio_pointer" with the map's bare pointer.
// "bytes_per_item": the collection's own bytes beside the map's (node and bucket array).
void CollectionLookup(benchmark::State& state) {
  KOVOxaModelFieldModelUnshared model{KOVSimulationFieldModelType_Last, 4, nullptr, nullptr};
  std::vector<DataH> items;
  std::unordered_map<unsigned, KOVOxaModelDataRoot*> map;
  for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag) {
    DataH h(new BenchDataRoot(tag));
    model.InsertInModelDataCollection(h);
    map.emplace(tag, h.GetAccess());
    items.push_back(h);
  }
  KOVOxaModelDataRootCollection* collection = model.GetModelDataCollection();
  const std::vector<unsigned>& keys = LookupKeys(state.range(0) != 0);
  BenchPair pair;
  unsigned long long sum = 0;
  for (auto _ : state) {
    pair.Run(
        "model",
        [&] {
          DataH found;
          for (unsigned key : keys) {
            collection->FindFromKey(found, &key);
            sum += found.GetAccess()->GetDataTag();
          }
        },
        "map_handle",
        [&] {
          DataH found;
          for (unsigned key : keys) {
            found = map.find(key)->second;
            sum += found.GetAccess()->GetDataTag();
          }
        });
    pair.Time("map_pointer", [&] {
      for (unsigned key : keys)
        sum += map.find(key)->second->GetDataTag();
    });
  }
  benchmark::DoNotOptimize(sum);
  pair.ReportNs(state, kCount);
  pair.ReportRatio(state, "ratio_handle", "model", "map_handle");
  pair.ReportRatio(state, "ratio_pointer", "model", "map_pointer");
  state.counters["bytes_per_item"] = (double)BenchCollectionBytes(*collection) / kCount;
  // A map node (next, key, value: 24 bytes) is a 32-byte heap chunk, plus the bucket array.
  state.counters["map_bytes_per_item"] =
      (double)(map.bucket_count() * sizeof(void*)) / kCount + 32.0;
  for (DataH& h : items)
    model.RemoveFromModelDataCollection(h.GetAccess());
}
BENCHMARK(CollectionLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
