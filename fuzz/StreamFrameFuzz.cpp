// Reads the frame of a model stream from arbitrary bytes: container header, rules infos and
// sections block (with its linked-model section), into a field model of small rules that links
// one model, then translates every stored model ID the section gave. The first
// byte chooses a first-phase document (no header, engine R000) and whether the byte stream can
// tell how many bytes it holds.
#include "FuzzOpaqueStream.h"
#include "KOVError.h"
#include "KOVMemoryStream.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVZynSequenceOfInt.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The rules builder's own access: the fuzz target makes its directory by code, as the tests do.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  static KOVOxaPhysicalDescriptionDirectory* Make() {
    static const char* const kIdentities[] = {"NONE", "NODE_SET", "ELEMENT_SET", "GROUP_A",
                                              "PROPERTY_B"};
    auto* d = new KOVOxaPhysicalDescriptionDirectory(KOVUnicodeString("Simulation"), 60212, 0, 0);
    d->SetNunberOfPhysicalDescription(5);
    for (int k = 0; k < 5; ++k) {
      d->InitializePhysicalDescription(k, KOVUnicodeString(kIdentities[k]));
      d->GetPhysicalDescriptionFromId(k).SetName(KOVUnicodeString(kIdentities[k]));
    }
    return d;
  }
};

namespace {

// Made before the first input and destroyed at exit: its records live in the rules pool, which
// the leak checker does not scan, so a directory made during an input would read as leaking
// the identities it holds.
std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> s_Rules;

void ReadFrame(KOVStream& ioBytes, unsigned char iPhase1) {
  KOVOxaPhysicalDescriptionDirectory* rules = s_Rules.get();
  // A fresh model each time: translating stored model IDs adds to its table of linked models.
  KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_FEM, 5, nullptr, nullptr);
  KOVZynSequenceOfInt held;
  held.Append(10);
  held.Append(11);
  model.GetLinkManager()->AppendLinkedToModel(held);
  KOVOxaModelStreamAgent agent(ioBytes, KOVOxaModelStreamAgent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  if (FAILED(agent.UnstreamModelHeader(iPhase1, type)))
    return;
  const char* name = nullptr;
  unsigned char certified = 0;
  if (FAILED(agent.UnstreamModelRulesInfos(name, certified)) || !name)
    return;
  (void)std::strlen(name);
  if (FAILED(agent.UnstreamModelSections(&model, rules)))
    return;
  KOVOxaModelStreamEngine* engine = agent.GetStreamEngine();
  for (int k = -1; k <= engine->GetSectionNbLinkedModel(); ++k) {
    int id = 0;
    engine->GetSectionLinkedModelID(k, id);
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_Rules.reset(KOVOxaPhysicalDescriptionTestAccess::Make());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  return FuzzOverEitherStream(
      iData, iSize, [](KOVStream& ioBytes, uint8_t iMode) { ReadFrame(ioBytes, iMode & 1); });
}
