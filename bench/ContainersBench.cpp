// The exported containers on their hot paths: filling and searching the paged hash collection,
// walking a smart array of many segments in order.
#include "KOVOxaCollectionHashRoot.h"
#include "KOVZynMemoryArea.h"
#include "KOVZynSmartArrayOfInt.h"

#include <benchmark/benchmark.h>

namespace {
struct Item {
  unsigned int _Key;
  unsigned int _Value;
};
unsigned int HashOfItem(void* iItem, unsigned int* iModulus) {
  return (((Item*)iItem)->_Key * 2654435761u) % *iModulus;
}
int CompareKeys(void* iStored, void* iKey) {
  return ((Item*)iStored)->_Key != ((Item*)iKey)->_Key;
}

class Collection : public KOVOxaCollectionHashRoot {
public:
  explicit Collection(unsigned int iCount)
      : KOVOxaCollectionHashRoot(sizeof(Item), CompareKeys, HashOfItem, iCount / 4, iCount, 1) {}
  const char* GetCollectionName() const override { return "Bench"; }
};

void BM_CollectionAddFind(benchmark::State& ioState) {
  const unsigned int count = (unsigned int)ioState.range(0);
  for (auto _ : ioState) {
    Collection c(count);
    for (unsigned int k = 0; k < count; ++k) {
      Item item{k, k};
      c.Add(&item, 1);
    }
    unsigned int found = 0;
    for (unsigned int k = 0; k < count; ++k) {
      Item key{k, 0};
      found += c.Find(&key, nullptr) >= 0;
    }
    benchmark::DoNotOptimize(found);
  }
  ioState.SetItemsProcessed(ioState.iterations() * (int64_t)count * 2);
}
BENCHMARK(BM_CollectionAddFind)->Arg(1000)->Arg(100000);

class IntArray : public KOVZynSmartArrayOfInt {
public:
  using KOVZynSmartArray::AppendMemoryArea;
};

void BM_SmartArraySequential(benchmark::State& ioState) {
  IntArray a;
  for (int s = 0; s < 1000; ++s) {
    KOVZynMemoryAreaRef area;
    KOVZynMemoryArea::AllocateMemoryArea(64 * sizeof(int), area);
    int* values = (int*)area.GetAllocationZone();
    for (int i = 0; i < 64; ++i)
      values[i] = i;
    a.AppendMemoryArea(area, 64);
  }
  const unsigned int count = a.GetNumberOfValues();
  for (auto _ : ioState) {
    long sum = 0;
    for (unsigned int i = 0; i < count; ++i)
      sum += a[i];
    benchmark::DoNotOptimize(sum);
  }
  ioState.SetItemsProcessed(ioState.iterations() * (int64_t)count);
}
BENCHMARK(BM_SmartArraySequential);
} // namespace
