// Typed stream array writes and reads over the memory byte stream, each timed beside a plain
// memcpy of the same bytes between two warm buffers, in the same iteration; a read that
// reverses every value (argument 1) is timed beside a memcpy followed by a byte swap of each
// value. Counter "ratio": typed time over baseline time; "<name>_ns": ns per value.
#include "BenchPair.h"
#include "KOVMemoryStream.h"
#include "KOVOxaStreamNew.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {
const unsigned int kValues = 10000000;

template <class T> std::vector<T> Source() {
  std::vector<T> values(kValues);
  for (unsigned int i = 0; i < kValues; ++i)
    values[i] = static_cast<T>(i * 3 + 1);
  return values;
}

// The baseline of a reversing read: the copy, then each value's bytes swapped in place.
template <class T> void SwapEach(std::vector<T>& ioValues) {
  using Word = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  static_assert(sizeof(Word) == sizeof(T), "4- or 8-byte values");
  for (T& value : ioValues) {
    Word w;
    std::memcpy(&w, &value, sizeof w);
    if constexpr (sizeof(T) == 8)
      w = __builtin_bswap64(w);
    else
      w = __builtin_bswap32(w);
    std::memcpy(&value, &w, sizeof w);
  }
}

void Report(benchmark::State& ioState, const BenchPair& iPair, size_t iValueSize) {
  iPair.ReportNs(ioState, kValues);
  iPair.ReportRatio(ioState, "ratio", "typed", "baseline");
  ioState.SetBytesProcessed(static_cast<int64_t>(ioState.iterations() * kValues * iValueSize));
}

template <class T> void BM_TypedWrite(benchmark::State& ioState) {
  const std::vector<T> source = Source<T>();
  std::vector<T> copy(kValues);
  KOVMemoryStream bytes;
  bytes.Reserve(sizeof(T) * kValues);
  KOVOxaStreamNew stream(bytes);
  BenchPair pair;
  for (auto _ : ioState) {
    bytes.Clear();
    pair.Run(
        "typed",
        [&] {
          if (stream.Write(source.data(), kValues) != S_OK)
            ioState.SkipWithError("write failed");
        },
        "baseline", [&] { std::memcpy(copy.data(), source.data(), sizeof(T) * kValues); });
  }
  Report(ioState, pair, sizeof(T));
}

template <class T> void BM_TypedRead(benchmark::State& ioState) {
  const std::vector<T> source = Source<T>();
  std::vector<T> target(kValues), copy(kValues);
  KOVMemoryStream bytes(source.data(), sizeof(T) * kValues);
  KOVOxaStreamNew stream(bytes);
  const bool reverse = ioState.range(0) != 0;
  stream.SetConversion(static_cast<unsigned char>(reverse));
  BenchPair pair;
  for (auto _ : ioState) {
    bytes.Rewind();
    pair.Run(
        "typed",
        [&] {
          if (stream.Read(target.data(), kValues) != S_OK)
            ioState.SkipWithError("read failed");
        },
        "baseline",
        [&] {
          std::memcpy(copy.data(), source.data(), sizeof(T) * kValues);
          if (reverse)
            SwapEach(copy);
        });
  }
  Report(ioState, pair, sizeof(T));
}
} // namespace

BENCHMARK_TEMPLATE(BM_TypedWrite, int)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypedWrite, double)->Unit(benchmark::kMillisecond);
// Argument: the conversion flag (1 reverses every value read).
BENCHMARK_TEMPLATE(BM_TypedRead, int)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TypedRead, double)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
