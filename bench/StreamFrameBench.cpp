// The frame of a model stream (container header, rules infos, sections block) of a model with
// 1,000 physical types and 100 linked models, written and read back, beside a memcpy of the same
// bytes. Counter "ratio" is frame time over memcpy time; "us_per_frame" the write and read of one
// frame; "frame_bytes" its size.
#include "KOVMemoryStream.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVZynSequenceOfInt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Identities of the shapes rules use (words of 4 to 12 letters joined by '_'), distinct per
// number; numbered names ("TYPE_1" ...) would all fall into the few buckets of the rules'
// byte-sum hash.
inline std::string Identity(int iNumber) {
  std::string identity;
  unsigned int seed = 2654435761u * static_cast<unsigned int>(iNumber);
  for (int word = 0; word < 2; ++word) {
    if (word)
      identity += '_';
    const int length = 4 + static_cast<int>((seed >> 7) % 9);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      identity += static_cast<char>('A' + (seed >> 16) % 26);
    }
  }
  return identity + "_" + std::to_string(iNumber);
}

// The rules builder's own access: the benchmark makes its directory by code, as the tests do.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  static KOVOxaPhysicalDescriptionDirectory* Make(int iNbTypes) {
    auto* d = new KOVOxaPhysicalDescriptionDirectory(KOVUnicodeString("Simulation"), 60212, 1, 0);
    d->SetNunberOfPhysicalDescription(iNbTypes + 1);
    for (int k = 0; k <= iNbTypes; ++k) {
      const std::string identity = k ? Identity(k) : "NONE";
      d->InitializePhysicalDescription(k, KOVUnicodeString(identity.c_str()));
      d->GetPhysicalDescriptionFromId(k).SetName(KOVUnicodeString(identity.c_str()));
    }
    return d;
  }
};

namespace {
const int kPhysicalTypes = 1000;
const int kLinkedModels = 100;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point iFrom, Clock::time_point iTo) {
  return std::chrono::duration<double>(iTo - iFrom).count();
}

bool WriteFrame(KOVOxaModelFieldModel& iModel, KOVOxaPhysicalDescriptionDirectory& iRules,
                KOVMemoryStream& ioBytes) {
  KOVOxaModelStreamAgent agent(ioBytes, KOVOxaModelStreamAgent::DownStream);
  return agent.StreamModelHeader(&iModel) == S_OK &&
         agent.StreamModelRulesInfos(&iModel, &iRules) == S_OK &&
         agent.StreamModelSections(&iModel, &iRules) == S_OK;
}

bool ReadFrame(KOVOxaModelFieldModel& iModel, KOVOxaPhysicalDescriptionDirectory& iRules,
               KOVMemoryStream& ioBytes) {
  KOVOxaModelStreamAgent agent(ioBytes, KOVOxaModelStreamAgent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* name = nullptr;
  unsigned char certified = 0;
  return agent.UnstreamModelHeader(0, type) == S_OK &&
         agent.UnstreamModelRulesInfos(name, certified) == S_OK &&
         agent.UnstreamModelSections(&iModel, &iRules) == S_OK;
}

void BM_StreamFrame(benchmark::State& ioState) {
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> rules(
      KOVOxaPhysicalDescriptionTestAccess::Make(kPhysicalTypes));
  KOVOxaModelFieldModelUnshared writer(KOVSimulationFieldModelType_FEM, kPhysicalTypes + 1, nullptr,
                                       nullptr);
  // Linked models of three assembly tags; each reader holds every other one.
  std::vector<KOVZynSequenceOfInt> linked(kLinkedModels);
  for (int m = 0; m < kLinkedModels; ++m) {
    linked[m].Append(1);
    linked[m].Append(100 + m);
    linked[m].Append(7 * m);
    if (FAILED(writer.GetLinkManager()->AppendLinkedToModel(linked[m]))) {
      ioState.SkipWithError("linked model not registered");
      return;
    }
  }
  // A field model takes the sections of one stream: every read goes into a new one, made and
  // destroyed outside the timed part.
  auto newReader = [&linked]() {
    auto reader = std::make_unique<KOVOxaModelFieldModelUnshared>(
        KOVSimulationFieldModelType_FEM, kPhysicalTypes + 1, nullptr, nullptr);
    for (int m = 1; m < kLinkedModels; m += 2)
      if (FAILED(reader->GetLinkManager()->AppendLinkedToModel(linked[m])))
        reader.reset();
    return reader;
  };
  KOVMemoryStream bytes;
  bytes.Reserve(1 << 20);
  if (!WriteFrame(writer, *rules, bytes)) {
    ioState.SkipWithError("frame not written");
    return;
  }
  const size_t frameBytes = bytes.Size();
  std::vector<char> source(bytes.Data(), bytes.Data() + frameBytes), copy(frameBytes);
  double frame = 0, memcopy = 0;
  for (auto _ : ioState) {
    std::unique_ptr<KOVOxaModelFieldModelUnshared> reader = newReader();
    bytes.Clear();
    auto t0 = Clock::now();
    bool ok = reader && WriteFrame(writer, *rules, bytes);
    bytes.Rewind();
    ok = ok && ReadFrame(*reader, *rules, bytes);
    auto t1 = Clock::now();
    // The same bytes moved twice, as the frame moves them out and back.
    std::memcpy(copy.data(), source.data(), frameBytes);
    benchmark::ClobberMemory();
    std::memcpy(source.data(), copy.data(), frameBytes);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    if (!ok)
      ioState.SkipWithError("frame failed");
    frame += Seconds(t0, t1);
    memcopy += Seconds(t1, t2);
  }
  const double n = static_cast<double>(ioState.iterations());
  ioState.counters["ratio"] = memcopy > 0 ? frame / memcopy : 0;
  ioState.counters["us_per_frame"] = 1e6 * frame / n;
  ioState.counters["memcpy_us"] = 1e6 * memcopy / n;
  ioState.counters["frame_bytes"] = static_cast<double>(frameBytes);
}
BENCHMARK(BM_StreamFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);
} // namespace
