// Reads phase 1 list records from arbitrary bytes into a small field model, as the data block
// reader does: the tag of an item, then its record, until a tag names no item or a record
// fails. The first byte chooses the byte stream (bit 1) and the engine and layout (bits 2-4):
// R000 with flags, R000 without (the model holds a proxy), the same in a material model, R001.
// R001 reads a sections block first, as its data block follows one: a linked-model section there
// gives the indexes that external targets name.
#include "FuzzOpaqueStream.h"
#include "KOVOxaEnumerations.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaExplicitVersion.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaStream.h"
#include "KOVZynSequenceOfInt.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The rules builder's own access: the fuzz target makes its directory by code.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  static KOVOxaPhysicalDescriptionDirectory* Make() {
    auto* d = new KOVOxaPhysicalDescriptionDirectory(KOVUnicodeString("Simulation"),
                                                     KOVOxaExplicitVersion, 0, 0);
    d->SetNunberOfPhysicalDescription(1);
    d->InitializePhysicalDescription(0, KOVUnicodeString("NONE"));
    return d;
  }
};

namespace {
using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

// Rules of the physical type 0 only: the sections block needs a directory. Made before the first
// input (its records live in the rules pool, which the leak checker does not scan).
std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> s_Rules;

template <class E> class ListEngine : public E {
public:
  explicit ListEngine(KOVOxaModelStreamAgent& ioAgent) : E(ioAgent) {}
  using KOVOxaModelStreamEngine::ReadListRecord;
  HRESULT ReadSectionsBlock(KOVOxaModelFieldModel* iModel) {
    this->_RulesInfosRead = 1;
    return this->ReadSections(iModel, s_Rules.get(), 1);
  }
};

// Items 1 to 12: sets, entities of several categories, an entity that applies to another, a dead
// one and a proxy of an item of linked model 0.
void MakeItems(KOVOxaModelFieldModel& ioModel) {
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  const KOVOxaValue kCategories[] = {KOVOxaValueMaterial, KOVOxaValueNode, KOVOxaValueElement};
  DataH item;
  for (unsigned tag = 1; tag <= 12; ++tag) {
    if (tag % 4 == 0)
      factory.CreateSet(3, KOVOxaValueNode, DataH(), item, tag, 1);
    else
      factory.CreateEntity(4, kCategories[tag % 3], DataH(), item, tag, 1);
  }
  DataH applier, applied;
  KOVOxaModelFieldModel::LinkWithTag(5, applier, &ioModel);
  KOVOxaModelFieldModel::LinkWithTag(6, applied, &ioModel);
  applier->AddApplyTo(applied, nullptr, KOVOxaPositionNode);
  KOVOxaModelFieldModel::LinkWithTag(7, item, &ioModel);
  item->AddFlagToDataStatus(KOVOxaStatusDead, 0);
  KOVOxaModelFieldModel::LinkWithTag(9, item, &ioModel);
  KOVOxaModelExternalLinkManager::AddLink(item, KOVOxaExplicitTag{30, 0});
}

template <class E>
void ReadRecords(KOVStream& ioBytes, KOVOxaModelFieldModel& ioModel, int iRevision,
                 bool iSections = false) {
  KOVOxaModelStreamAgent agent(ioBytes, KOVOxaModelStreamAgent::UpStream);
  agent.GetConversion() = 0;
  agent.GetVersion() = KOVOxaExplicitVersion;
  agent.GetRevision() = iRevision;
  ListEngine<E> engine(agent);
  if (iSections && FAILED(engine.ReadSectionsBlock(&ioModel)))
    return;
  const unsigned char duplicates = KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(1);
  for (;;) {
    int tag = 0;
    DataH item;
    if (FAILED(agent.GetStream().Read(tag)) ||
        FAILED(KOVOxaModelFieldModel::LinkWithTag((unsigned int)tag, item, &ioModel)) ||
        item.IsNull())
      break;
    unsigned int count = 0;
    if (FAILED(engine.ReadListRecord(item, &ioModel, count)))
      break;
  }
  KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(duplicates);
}

void Read(KOVStream& ioBytes, uint8_t iMode) {
  const int layout = (iMode >> 2) % 4;
  KOVOxaModelFieldModelUnshared model(layout == 2 ? KOVSimulationFieldModelType_Material
                                                  : KOVSimulationFieldModelType_FEM,
                                      10, nullptr, nullptr);
  KOVZynSequenceOfInt linked;
  linked.Append(1);
  model.GetLinkManager()->AppendLinkedToModel(linked);
  MakeItems(model);
  if (layout == 3)
    ReadRecords<KOVOxaModelStreamEngineR001>(ioBytes, model, 0, true);
  else
    ReadRecords<KOVOxaModelStreamEngineR000>(ioBytes, model, layout == 0 ? 60206 : 5);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_Rules.reset(KOVOxaPhysicalDescriptionTestAccess::Make());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  return FuzzOverEitherStream(iData, iSize, Read);
}
