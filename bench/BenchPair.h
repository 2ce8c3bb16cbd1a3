#pragma once
// Helpers shared by the benchmarks: a model path and its baseline timed in the same iteration
// (in alternating order, so neither always runs on the other's warm cache; each pair alternates
// on its own, however many pairs an iteration times), the ratios of their totals as counters;
// the bytes a model holds in its pools and its collection; the mapped and resident bytes of the
// process.
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVSysPool.h"
#include "../tests/KOVModelPoolBytes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

class BenchPair {
public:
  // Times iModel and iBaseline once each and adds their durations to the named totals; the
  // pair's first run times the model first, its next the baseline first, and so on.
  template <class M, class B>
  void Run(const std::string& iModelName, M&& iModel, const std::string& iBaselineName,
           B&& iBaseline) {
    if (_Runs[iModelName + '\n' + iBaselineName]++ & 1) {
      Time(iBaselineName, iBaseline);
      Time(iModelName, iModel);
    } else {
      Time(iModelName, iModel);
      Time(iBaselineName, iBaseline);
    }
  }
  template <class F> void Time(const std::string& iName, F&& iWork) {
    const auto start = std::chrono::steady_clock::now();
    iWork();
    benchmark::ClobberMemory();
    _Seconds[iName] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double Seconds(const std::string& iName) const {
    auto it = _Seconds.find(iName);
    return it == _Seconds.end() ? 0 : it->second;
  }
  // Counter "<name>_ns": each total in ns per item; counter iCounter: iModel over iBaseline.
  void ReportNs(benchmark::State& ioState, double iItemsPerIteration) const {
    const double runs = (double)ioState.iterations() * iItemsPerIteration;
    for (const auto& total : _Seconds)
      ioState.counters[total.first + "_ns"] = 1e9 * total.second / runs;
  }
  void ReportRatio(benchmark::State& ioState, const std::string& iCounter,
                   const std::string& iModel, const std::string& iBaseline) const {
    const double baseline = Seconds(iBaseline);
    ioState.counters[iCounter] = baseline > 0 ? Seconds(iModel) / baseline : 0;
  }

private:
  std::map<std::string, double> _Seconds;
  // The runs of each pair, by its two names.
  std::map<std::string, unsigned> _Runs;
};

// Bytes of the collection: items in their pages, one page-table entry and page object per
// page, one head per bucket, the direct tag index.
inline size_t BenchCollectionBytes(const KOVOxaModelDataRootCollection& iCollection) {
  return (size_t)iCollection.GetItemsPagesSize() * iCollection.GetNbItemsPages() *
             sizeof(KOVOxaModelDataRootCollectionItem) +
         (size_t)iCollection.GetNbItemsPages() * (sizeof(void*) + 16) +
         (size_t)iCollection.GetHasherModuleFactor() * sizeof(void*) +
         iCollection.GetTagIndexBytes();
}

// Mapped (virtual) and resident bytes of the process.
struct BenchProcessBytes {
  long long Mapped = 0, Resident = 0;
};
inline BenchProcessBytes BenchProcessMemory() {
  BenchProcessBytes bytes;
  long long pages[2] = {0, 0};
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld %lld", &pages[0], &pages[1]) != 2)
      pages[0] = pages[1] = 0;
    std::fclose(statm);
  }
  const long long page = sysconf(_SC_PAGESIZE);
  bytes.Mapped = pages[0] * page;
  bytes.Resident = pages[1] * page;
  return bytes;
}
