// A mesh streamed whole: 10^6 node entities, each with a characteristic of three double
// coordinates, and 10^6 element entities, each with a characteristic pointing to four nodes,
// under one mesh set. The stream is written to a memory byte stream beside an fwrite of the same
// number of bytes from one buffer to a temporary file (through stdio and flushed to the page
// cache, not synced to the disk), and read back into a new model beside building the same model
// through the factory, in the same iteration. Both sinks are warm before timing: the memory
// stream holds the storage of a first write, the file the pages of a first fwrite. The read
// takes its bytes from the written stream itself, rewound, with no copy.
// Counters: "write_MBps" and "fwrite_MBps", their ratio "write_bandwidth_ratio" (goal >= 0.5);
// "write_ns" and "read_ns" per item (data root); "read_ratio", reading over building (goal
// <= 1.3); "bytes_per_node", the stream bytes of a node with its coordinates (a stream of nodes
// alone), beside the 24 bytes of its three doubles.
#include "../fuzz/ModelStreamSample.h"
#include "BenchPair.h"
#include "KOVMemoryStream.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kNodes = 1000000;
constexpr int kElements = 1000000;
constexpr int kNodesPerElement = 4;
enum { kMeshType = 1, kNodeType, kElementType, kCoordinatesType, kElementNodesType, kNbTypes };

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using Model = KOVOxaModelFieldModelUnshared;

} // namespace

// The rules builder's own access: the benchmark makes its directory by code, as the tests do.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  static KOVOxaPhysicalDescriptionDirectory* Make() {
    static const struct {
      const char* Identity;
      KOVOxaDataType DataType;
      KOVOxaValue ValueType;
    } kTypes[kNbTypes] = {{"NONE", KOVOxaDataTypeSet, KOVOxaValueLast},
                          {"MESH", KOVOxaDataTypeSet, KOVOxaValueSet},
                          {"NODE", KOVOxaDataTypeEntity, KOVOxaValueNode},
                          {"ELEMENT", KOVOxaDataTypeEntity, KOVOxaValueElement},
                          {"COORDINATES", KOVOxaDataTypeCharac, KOVOxaValueDouble},
                          {"ELEMENT_NODES", KOVOxaDataTypeCharac, KOVOxaValueNode}};
    auto* d = new KOVOxaPhysicalDescriptionDirectory(KOVUnicodeString("Simulation"), 60212, 1, 0);
    d->SetNunberOfPhysicalDescription(kNbTypes);
    for (int k = 0; k < kNbTypes; ++k) {
      KOVOxaPhysicalDescriptionBase& p = d->GetPhysicalDescriptionFromId(k);
      if (k) {
        p.SetDataType(kTypes[k].DataType);
        p.SetValueType(kTypes[k].ValueType);
      }
      d->InitializePhysicalDescription(k, KOVUnicodeString(kTypes[k].Identity));
      p.SetName(KOVUnicodeString(kTypes[k].Identity));
    }
    return d;
  }
};

namespace {

// A model whose nodes and elements are written against a mesh without data (mesh tags -1).
std::unique_ptr<Model> NewModel() {
  static ModelStreamSampleMesh s_Mesh;
  auto model = std::make_unique<Model>(KOVSimulationFieldModelType_FEM, kNbTypes, nullptr, nullptr);
  model->SetFieldModelMeshProvider(&s_Mesh);
  return model;
}

// The mesh through the factory; iElements 0 leaves the elements out. Null when refused.
std::unique_ptr<Model> BuildMesh(int iElements) {
  std::unique_ptr<Model> model = NewModel();
  const KOVOxaModelFactory& factory = model->GetModelDataFactory();
  const KOVOxaValuesDistributionMode mode = KOVOxaValuesDistributionModeLast;
  DataH mesh, item, charac;
  if (FAILED(factory.CreateSet(kMeshType, KOVOxaValueSet, DataH(), mesh, 0, 1)))
    return nullptr;
  std::vector<KOVOxaModelDataRoot*> nodes(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    if (FAILED(factory.CreateEntity(kNodeType, KOVOxaValueNode, mesh, item, 0, 0)) ||
        FAILED(factory.CreateCharac(kCoordinatesType, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                    mode, item, charac, 0, 0)))
      return nullptr;
    const double xyz[3] = {i * 0.5, i * 0.25, -i * 0.125};
    static_cast<KOVOxaModelDataRootCharac*>(charac.GetAccess())->SetValues(xyz);
    nodes[i] = item.GetAccess();
  }
  for (int i = 0; i < iElements; ++i) {
    if (FAILED(factory.CreateEntity(kElementType, KOVOxaValueElement, mesh, item, 0, 0)) ||
        FAILED(factory.CreateCharac(kElementNodesType, KOVOxaValueNode, KOVOxaMathTypeScalar, 1,
                                    kNodesPerElement, mode, item, charac, 0, 0)))
      return nullptr;
    KOVOxaModelDataRoot* const corners[kNodesPerElement] = {
        nodes[i % kNodes], nodes[(i + 1) % kNodes], nodes[(i + 2) % kNodes],
        nodes[(i + 3) % kNodes]};
    static_cast<KOVOxaModelDataRootCharac*>(charac.GetAccess())->SetValues(corners);
  }
  return model;
}

bool Write(Model& iModel, KOVOxaPhysicalDescriptionDirectory& iRules, KOVMemoryStream& ioBytes) {
  return WriteModelStream(iModel, iRules, ioBytes) == S_OK;
}

bool Read(Model& ioModel, KOVOxaPhysicalDescriptionDirectory& iRules, KOVMemoryStream& ioBytes) {
  return ReadModelStream(ioBytes, ioModel, iRules) == S_OK;
}

void BM_ModelStream(benchmark::State& state) {
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> rules(
      KOVOxaPhysicalDescriptionTestAccess::Make());
  std::unique_ptr<Model> source = BuildMesh(kElements);
  KOVMemoryStream stream;
  if (!source || !Write(*source, *rules, stream)) {
    state.SkipWithError("the mesh cannot be built or written");
    return;
  }
  const size_t streamBytes = stream.Size();
  const double items = (double)source->GetNbDataInCollection();
  double nodeBytes = 0;
  {
    std::unique_ptr<Model> nodesOnly = BuildMesh(0);
    KOVMemoryStream nodesStream;
    if (!nodesOnly || !Write(*nodesOnly, *rules, nodesStream)) {
      state.SkipWithError("the nodes cannot be written");
      return;
    }
    nodeBytes = (double)nodesStream.Size() / kNodes;
  }
  const std::vector<char> buffer(streamBytes, '\x5a');
  FILE* file = std::tmpfile();
  if (!file) {
    state.SkipWithError("no temporary file");
    return;
  }
  // The file's first write allocates its pages: done once untimed, as the memory stream's is.
  const auto fwriteAll = [&] {
    std::rewind(file);
    return std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size() &&
           std::fflush(file) == 0;
  };
  bool ok = fwriteAll();
  BenchPair pair;
  for (auto _ : state) {
    pair.Run(
        "write",
        [&] {
          stream.Clear();
          ok = Write(*source, *rules, stream) && ok;
        },
        "fwrite", [&] { ok = fwriteAll() && ok; });
    std::unique_ptr<Model> read, built;
    pair.Run(
        "read",
        [&] {
          read = NewModel();
          stream.Rewind();
          ok = Read(*read, *rules, stream) && read->GetNbDataInCollection() == items && ok;
        },
        "build", [&] { built = BuildMesh(kElements); });
    state.PauseTiming();
    read.reset();
    built.reset();
    state.ResumeTiming();
  }
  std::fclose(file);
  if (!ok) {
    state.SkipWithError("a write or read failed");
    return;
  }
  const double runs = (double)state.iterations();
  const double megabytes = (double)streamBytes * runs / 1e6;
  state.counters["write_MBps"] = megabytes / pair.Seconds("write");
  state.counters["fwrite_MBps"] = megabytes / pair.Seconds("fwrite");
  state.counters["write_bandwidth_ratio"] = pair.Seconds("fwrite") / pair.Seconds("write");
  state.counters["write_ns"] = 1e9 * pair.Seconds("write") / (runs * items);
  state.counters["read_ns"] = 1e9 * pair.Seconds("read") / (runs * items);
  state.counters["build_ns"] = 1e9 * pair.Seconds("build") / (runs * items);
  pair.ReportRatio(state, "read_ratio", "read", "build");
  state.counters["bytes_per_node"] = nodeBytes;
  state.counters["double_bytes_per_node"] = 24;
  state.counters["stream_MB"] = (double)streamBytes / 1e6;
}

} // namespace

BENCHMARK(BM_ModelStream)->Unit(benchmark::kMillisecond)->Iterations(3);
