// Typed stream array writes and reads over the memory byte stream, each timed beside a plain
// memcpy of the same bytes between two warm buffers. Counter "ratio" is typed time over memcpy
// time; "memcpy_ms" is the memcpy time of one iteration.
#include "KOVMemoryStream.h"
#include "KOVOxaStreamNew.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {
const unsigned int kValues = 10000000;
using Clock = std::chrono::steady_clock;

template <class T> std::vector<T> Source() {
  std::vector<T> values(kValues);
  for (unsigned int i = 0; i < kValues; ++i)
    values[i] = static_cast<T>(i * 3 + 1);
  return values;
}

struct Totals {
  double Typed = 0, Copy = 0;
  void Report(benchmark::State& ioState, size_t iValueSize) {
    ioState.counters["ratio"] = Copy > 0 ? Typed / Copy : 0;
    ioState.counters["memcpy_ms"] = 1e3 * Copy / static_cast<double>(ioState.iterations());
    ioState.SetBytesProcessed(static_cast<int64_t>(ioState.iterations() * kValues * iValueSize));
  }
};

double Seconds(Clock::time_point iFrom, Clock::time_point iTo) {
  return std::chrono::duration<double>(iTo - iFrom).count();
}

template <class T> void BM_TypedWrite(benchmark::State& ioState) {
  const std::vector<T> source = Source<T>();
  std::vector<T> copy(kValues);
  KOVMemoryStream bytes;
  bytes.Reserve(sizeof(T) * kValues);
  KOVOxaStreamNew stream(bytes);
  Totals totals;
  for (auto _ : ioState) {
    bytes.Clear();
    auto t0 = Clock::now();
    if (stream.Write(source.data(), kValues) != S_OK)
      ioState.SkipWithError("write failed");
    auto t1 = Clock::now();
    std::memcpy(copy.data(), source.data(), sizeof(T) * kValues);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    totals.Typed += Seconds(t0, t1);
    totals.Copy += Seconds(t1, t2);
    ioState.SetIterationTime(Seconds(t0, t1));
  }
  totals.Report(ioState, sizeof(T));
}

template <class T> void BM_TypedRead(benchmark::State& ioState) {
  const std::vector<T> source = Source<T>();
  std::vector<T> target(kValues), copy(kValues);
  KOVMemoryStream bytes(source.data(), sizeof(T) * kValues);
  KOVOxaStreamNew stream(bytes);
  stream.SetConversion(static_cast<unsigned char>(ioState.range(0)));
  Totals totals;
  for (auto _ : ioState) {
    bytes.Rewind();
    auto t0 = Clock::now();
    if (stream.Read(target.data(), kValues) != S_OK)
      ioState.SkipWithError("read failed");
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    std::memcpy(copy.data(), source.data(), sizeof(T) * kValues);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    totals.Typed += Seconds(t0, t1);
    totals.Copy += Seconds(t1, t2);
    ioState.SetIterationTime(Seconds(t0, t1));
  }
  totals.Report(ioState, sizeof(T));
}
} // namespace

BENCHMARK_TEMPLATE(BM_TypedWrite, int)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypedWrite, double)->UseManualTime()->Unit(benchmark::kMillisecond);
// Argument: the conversion flag (1 reverses every value read).
BENCHMARK_TEMPLATE(BM_TypedRead, int)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypedRead, double)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
