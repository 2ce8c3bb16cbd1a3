// Model core hot paths side by side: pooled model-object allocation against malloc/free of the
// same sizes, and collection insertion and look-up by data tag against std::unordered_map.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVSysPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <unordered_map>
#include <vector>

namespace {
constexpr int kCount = 1000000;
// A spread of model-object sizes: list elements, lists, data roots, headers.
constexpr size_t kSizes[] = {16, 24, 32, 40, 48, 64, 24, 16};
constexpr int kNbSizes = sizeof(kSizes) / sizeof(kSizes[0]);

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

void PoolAllocRelease(benchmark::State& state) {
  KOVPool* pool = KOVSysCreatePool(0x400040, 0, "bench");
  std::vector<void*> blocks(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      blocks[i] = KOVSpecializedNew(kSizes[i % kNbSizes], pool, nullptr, 0, 0x400000);
    for (int i = 0; i < kCount; ++i)
      KOVSpecializedDelete(blocks[i], nullptr, 0x400040);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  KOVSysFlushPool(pool, 0);
}
BENCHMARK(PoolAllocRelease)->Unit(benchmark::kMillisecond);

void MallocFree(benchmark::State& state) {
  std::vector<void*> blocks(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      blocks[i] = std::malloc(kSizes[i % kNbSizes]);
    for (int i = 0; i < kCount; ++i)
      std::free(blocks[i]);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MallocFree)->Unit(benchmark::kMillisecond);

// Interleaved allocation and release, as model building and suppression mix them.
void PoolChurn(benchmark::State& state) {
  KOVPool* pool = KOVSysCreatePool(0x400040, 0, "churn");
  std::vector<void*> ring(1024, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      void*& slot = ring[(i * 7) & 1023];
      KOVSpecializedDelete(slot);
      slot = KOVSpecializedNew(kSizes[i % kNbSizes], pool);
    }
  }
  for (void* block : ring)
    KOVSpecializedDelete(block);
  state.SetItemsProcessed(state.iterations() * kCount);
  KOVSysFlushPool(pool, 0);
}
BENCHMARK(PoolChurn)->Unit(benchmark::kMillisecond);

void MallocChurn(benchmark::State& state) {
  std::vector<void*> ring(1024, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      void*& slot = ring[(i * 7) & 1023];
      std::free(slot);
      slot = std::malloc(kSizes[i % kNbSizes]);
    }
  }
  for (void* block : ring)
    std::free(block);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MallocChurn)->Unit(benchmark::kMillisecond);

// One model with 10^6 data roots; insertion through the field model, look-up by tag.
struct CollectionData {
  KOVOxaModelFieldModelUnshared Model{KOVSimulationFieldModelType_Last, 4, nullptr, nullptr};
  std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot> Items;
};

void CollectionInsert(benchmark::State& state) {
  for (auto _ : state) {
    CollectionData data;
    data.Items.reserve(kCount);
    for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot h(new BenchDataRoot(tag));
      data.Model.InsertInModelDataCollection(h);
      data.Items.push_back(h);
    }
    state.PauseTiming();
    for (auto& h : data.Items)
      data.Model.RemoveFromModelDataCollection(h.GetAccess());
    data.Items.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(CollectionInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

void UnorderedMapInsert(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<unsigned, void*> map;
    for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag)
      map.emplace(tag, &map);
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(UnorderedMapInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every tag once, in a random order.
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

void CollectionLookup(benchmark::State& state) {
  CollectionData data;
  for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag) {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot h(new BenchDataRoot(tag));
    data.Model.InsertInModelDataCollection(h);
    data.Items.push_back(h);
  }
  KOVOxaModelDataRootCollection* collection = data.Model.GetModelDataCollection();
  KOVOxaModelRootHandler_KOVOxaModelDataRoot found;
  const std::vector<unsigned>& keys = LookupKeys(state.range(0) != 0);
  size_t next = 0;
  for (auto _ : state) {
    collection->FindFromKey(found, &keys[next]);
    benchmark::DoNotOptimize(found.GetAccess());
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  // Items in their pages, one page-table entry per page, one head per bucket.
  const double perItem = (double)(collection->GetItemsPagesSize() * collection->GetNbItemsPages() *
                                      sizeof(KOVOxaModelDataRootCollectionItem) +
                                  collection->GetNbItemsPages() * (sizeof(void*) + 16) +
                                  collection->GetHasherModuleFactor() * sizeof(void*) +
                                  collection->GetTagIndexBytes()) /
                         kCount;
  state.counters["bytes_per_item"] = perItem;
  state.counters["buckets"] = collection->GetHasherModuleFactor();
  for (auto& h : data.Items)
    data.Model.RemoveFromModelDataCollection(h.GetAccess());
  data.Items.clear();
}
BENCHMARK(CollectionLookup)->Arg(0)->Arg(1);

void UnorderedMapLookup(benchmark::State& state) {
  std::unordered_map<unsigned, void*> map;
  for (unsigned tag = 1; tag <= (unsigned)kCount; ++tag)
    map.emplace(tag, &map);
  const std::vector<unsigned>& keys = LookupKeys(state.range(0) != 0);
  size_t next = 0;
  for (auto _ : state) {
    auto it = map.find(keys[next]);
    benchmark::DoNotOptimize(it->second);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  // A node (next, key, value: 24 bytes) is a 32-byte heap chunk, plus the bucket array.
  state.counters["bytes_per_item"] = (double)(map.bucket_count() * sizeof(void*)) / kCount + 32.0;
}
BENCHMARK(UnorderedMapLookup)->Arg(0)->Arg(1);
} // namespace
