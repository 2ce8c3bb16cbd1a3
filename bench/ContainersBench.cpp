// The exported containers on their hot paths, each beside a standard container doing the same
// work in the same iteration: filling and searching the paged hash collection (beside a
// std::unordered_map), walking a smart array of many segments in order (beside a vector of
// fixed-size segments).
#include "BenchPair.h"
#include "KOVOxaCollectionHashRoot.h"
#include "KOVZynMemoryArea.h"
#include "KOVZynSmartArrayOfInt.h"

#include <unordered_map>
#include <vector>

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
  BenchPair pair;
  unsigned int found = 0;
  for (auto _ : ioState) {
    pair.Run(
        "collection",
        [&] {
          Collection c(count);
          for (unsigned int k = 0; k < count; ++k) {
            Item item{k, k};
            c.Add(&item, 1);
          }
          for (unsigned int k = 0; k < count; ++k) {
            Item key{k, 0};
            found += c.Find(&key, nullptr) >= 0;
          }
        },
        "map",
        [&] {
          std::unordered_map<unsigned int, unsigned int> map;
          for (unsigned int k = 0; k < count; ++k)
            map.emplace(k, k);
          for (unsigned int k = 0; k < count; ++k)
            found += map.count(k);
        });
  }
  benchmark::DoNotOptimize(found);
  pair.ReportNs(ioState, count);
  pair.ReportRatio(ioState, "ratio", "collection", "map");
}
BENCHMARK(BM_CollectionAddFind)->Arg(1000)->Arg(100000);

class IntArray : public KOVZynSmartArrayOfInt {
public:
  using KOVZynSmartArray::AppendMemoryArea;
};

constexpr int kSegments = 1000, kSegmentValues = 64;

// Each value read once, in index order, one access at a time (the sum is kept in memory, so
// that neither loop is vectorised); counter "ratio": smart array over fixed segments.
void BM_SmartArraySequential(benchmark::State& ioState) {
  IntArray a;
  std::vector<std::vector<int>> segments(kSegments, std::vector<int>(kSegmentValues));
  for (int s = 0; s < kSegments; ++s) {
    KOVZynMemoryAreaRef area;
    KOVZynMemoryArea::AllocateMemoryArea(kSegmentValues * sizeof(int), area);
    int* values = (int*)area.GetAllocationZone();
    for (int i = 0; i < kSegmentValues; ++i)
      values[i] = segments[s][i] = s * kSegmentValues + i;
    a.AppendMemoryArea(area, kSegmentValues);
  }
  const unsigned int count = a.GetNumberOfValues();
  BenchPair pair;
  long sum = 0;
  for (auto _ : ioState) {
    for (int pass = 0; pass < 100; ++pass)
      pair.Run(
          "smart_array",
          [&] {
            for (unsigned int i = 0; i < count; ++i)
              benchmark::DoNotOptimize(sum += a[i]);
          },
          "segments",
          [&] {
            for (unsigned int i = 0; i < count; ++i)
              benchmark::DoNotOptimize(sum += segments[i / kSegmentValues][i % kSegmentValues]);
          });
    benchmark::DoNotOptimize(sum);
  }
  pair.ReportNs(ioState, 100.0 * count);
  pair.ReportRatio(ioState, "ratio", "smart_array", "segments");
}
BENCHMARK(BM_SmartArraySequential)->Unit(benchmark::kMillisecond);
} // namespace
