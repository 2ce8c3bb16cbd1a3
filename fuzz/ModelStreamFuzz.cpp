// Reads a whole model stream from arbitrary bytes: container header, rules infos, sections and
// data block, into a fresh field model of the sample rules, which is then destroyed. Bit 0 of
// the first byte chooses a first-phase document (analysis model, no header, engine R000), bit 1
// a byte stream that cannot tell how many bytes it holds. The tests' plug-in is loaded, so that
// collector characteristics and expression objects read their bodies.
//
// With KOV_MODEL_STREAM_SEEDS naming a directory, the target writes its seeds there instead:
// the stream of the sample model through each engine, in the host's byte order and, turned by
// the tests' byte reverser, in the other.
#include "FuzzOpaqueStream.h"
#include "KOVMemoryStream.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVTestPlugIn.h"
#include "ModelStreamSample.h"
#include "streaming/StreamByteReverser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// The rules builder's own access: the fuzz target makes its directory by code, as the tests do.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  static KOVOxaPhysicalDescriptionDirectory* Make() {
    auto* d = new KOVOxaPhysicalDescriptionDirectory(KOVUnicodeString("Simulation"), 60212, 0, 0);
    d->SetNunberOfPhysicalDescription(kModelStreamSampleNbTypes);
    d->InitializePhysicalDescription(0, KOVUnicodeString("NONE"));
    d->GetPhysicalDescriptionFromId(0).SetName(KOVUnicodeString("None"));
    for (int k = 1; k < kModelStreamSampleNbTypes; ++k) {
      const ModelStreamSampleType& t = kModelStreamSampleTypes[k - 1];
      KOVOxaPhysicalDescriptionBase& p = d->GetPhysicalDescriptionFromId(k);
      p.SetDataType(t.DataType);
      p.SetValueType(t.ValueType);
      d->InitializePhysicalDescription(k, KOVUnicodeString(t.Identity));
      p.SetName(KOVUnicodeString(t.Identity));
    }
    return d;
  }
};

namespace {

// Made before the first input and destroyed at exit (its records live in the rules pool).
std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> s_Rules;

KOVSimulationFieldModelType ModelType(unsigned char iFirstPhase) {
  return iFirstPhase ? KOVSimulationFieldModelType_Analysis : KOVSimulationFieldModelType_FEM;
}

void ReadModel(KOVStream& ioBytes, unsigned char iFirstPhase) {
  KOVOxaModelFieldModelUnshared model(ModelType(iFirstPhase), kModelStreamSampleNbTypes, nullptr,
                                      nullptr);
  ReadModelStream(ioBytes, model, *s_Rules);
}

// A collector characteristic of 40 pointers on the sample's mesh (the first of its items), whose
// plug-in object streams its own body.
bool AddCollector(KOVOxaModelFieldModel& ioModel,
                  std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot>& ioHeld) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot collector;
  if (FAILED(ioModel.GetModelDataFactory().CreateCharac(
          KOVOxaPhysicalTypeCharacCollectorPtr, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1,
          KOVOxaValuesDistributionModePositive, ioHeld[0], collector, 0, 0)))
    return false;
  ioHeld.push_back(collector);
  KOVOxaModelDataRootCharac* charac = collector->GetModelCharacteristic();
  auto* data = new KOVTestPlugInData("stiffness", {3, -5, 7});
  if (FAILED(charac->SetValues(
          static_cast<const void*>(static_cast<KOVOxaModelExternalData*>(data))))) {
    data->Release();
    return false;
  }
  // The collector stays the first pointer.
  return SUCCEEDED(charac->SetDataDefinition(KOVOxaMathTypeScalar, KOVOxaValuePointer, 1, 40,
                                             KOVOxaValuesDistributionModePositive));
}

// The stream of the sample model written by the engine of that first phase flag, with a
// collector characteristic when iCollector.
bool WriteSampleStream(unsigned char iFirstPhase, KOVMemoryStream& ioBytes,
                       bool iCollector = false) {
  ModelStreamSampleMesh mesh;
  KOVOxaModelFieldModelUnshared model(ModelType(iFirstPhase), kModelStreamSampleNbTypes, nullptr,
                                      nullptr);
  std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot> held;
  if (FAILED(model.SetFieldModelMeshProvider(&mesh)) ||
      FAILED(BuildModelStreamSample(model, held)) || (iCollector && !AddCollector(model, held)))
    return false;
  return SUCCEEDED(WriteModelStream(model, *s_Rules, ioBytes));
}

bool WriteSeed(const std::string& iPath, unsigned char iFirstPhase, const std::string& iBytes) {
  FILE* f = std::fopen(iPath.c_str(), "wb");
  const bool written = f && std::fputc(iFirstPhase, f) != EOF &&
                       std::fwrite(iBytes.data(), 1, iBytes.size(), f) == iBytes.size();
  if (!f || std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "%s cannot be written\n", iPath.c_str());
    return false;
  }
  return true;
}

bool WriteSeeds(const char* iDirectory) {
  for (unsigned char firstPhase : {0, 1}) {
    KOVMemoryStream bytes;
    if (!WriteSampleStream(firstPhase, bytes)) {
      std::fprintf(stderr, "the sample model cannot be written\n");
      return false;
    }
    const std::string stream = bytes.Bytes();
    const std::string reversed =
        StreamByteReverser(*s_Rules, !firstPhase, firstPhase).Reverse(stream);
    if (reversed.empty()) {
      std::fprintf(stderr, "the sample's stream cannot be turned to the other byte order\n");
      return false;
    }
    const std::string path = std::string(iDirectory) + (firstPhase ? "/r000-" : "/r001-");
    const uint16_t one = 1;
    const bool big = *reinterpret_cast<const unsigned char*>(&one) == 0;
    if (!WriteSeed(path + (big ? "be" : "le") + "-60212", firstPhase, stream) ||
        !WriteSeed(path + (big ? "le" : "be") + "-60212", firstPhase, reversed))
      return false;
    // With a collector, read through the byte stream that cannot tell its size; in the host's
    // byte order only (the reverser cannot know the layout of a plug-in's body).
    KOVMemoryStream withCollector;
    if (!WriteSampleStream(firstPhase, withCollector, true)) {
      std::fprintf(stderr, "the sample model cannot be written with a collector\n");
      return false;
    }
    if (!WriteSeed(path + (big ? "be" : "le") + "-60212-collector", firstPhase | 2,
                   withCollector.Bytes()))
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static KOVTestPlugIn s_PlugIn;
  s_Rules.reset(KOVOxaPhysicalDescriptionTestAccess::Make());
  if (const char* seeds = std::getenv("KOV_MODEL_STREAM_SEEDS")) {
    const bool written = WriteSeeds(seeds);
    s_Rules.reset();
    std::exit(written ? 0 : 1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  return FuzzOverEitherStream(
      iData, iSize, [](KOVStream& ioBytes, uint8_t iMode) { ReadModel(ioBytes, iMode & 1); });
}
