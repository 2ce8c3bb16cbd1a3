// Engine R000: its revision, its acceptance of stored versions and revisions.
#include "KOVOxaModelStreamEngineR000.h"

namespace {
const int kR000Revision = 60206;
} // namespace

KOVOxaModelStreamEngineR000::KOVOxaModelStreamEngineR000(KOVOxaModelStreamAgent& iAgent)
    : KOVOxaModelStreamEngine(iAgent) {}

KOVOxaModelStreamEngineR000::~KOVOxaModelStreamEngineR000() = default;

HRESULT KOVOxaModelStreamEngineR000::StreamModelRulesInfos(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteRulesInfos(iFieldModel, iPhysicalDescriptionDirectory, kR000Revision);
}

HRESULT KOVOxaModelStreamEngineR000::StreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteSections(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR000::StreamModelData(KOVOxaModelFieldModel*,
                                                     KOVOxaPhysicalDescriptionDirectory*) {
  return DataBlockMissing("StreamModelData");
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelRulesInfos(const char*& oRulesFileName,
                                                             unsigned char& oCertified) {
  static const RulesInfosRules kRules = {51400, 0};
  return ReadRulesInfos(oRulesFileName, oCertified, kRules);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return ReadSections(iFieldModel, iPhysicalDescriptionDirectory, 0);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelData(KOVOxaModelFieldModel*,
                                                       KOVOxaPhysicalDescriptionDirectory*) {
  return DataBlockMissing("UnstreamModelData");
}
