// Engine R000: its revision, its acceptance of stored versions and revisions.
#include "KOVOxaModelStreamEngineR000.h"

namespace {
// WriteListRecord writes a flag for each target and a model ID for each external one, whatever the
// engine. Under R000, ReadListRecord and ReadProxyData recognise that form by comparing the
// agent's revision with 60206, so this number must stay equal to the constants they use.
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

HRESULT KOVOxaModelStreamEngineR000::StreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteDataBlock(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelRulesInfos(const char*& oRulesFileName,
                                                             unsigned char& oCertified) {
  // The reader is shared with R001; what differs here is this pair, {51400, 0} against {60206, 1}.
  static const RulesInfosRules kRules = {51400, 0};
  return ReadRulesInfos(oRulesFileName, oCertified, kRules);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return ReadSections(iFieldModel, iPhysicalDescriptionDirectory, 0);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return ReadDataBlock(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR000::StreamDataRoot(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    unsigned int& ioListItemCount, KOVSysSimpleHashTable& ioExpresionHTable) {
  // WriteExpression refuses a null table and looks each expression object up in it, so the caller
  // has to keep one table for the whole stream: with a fresh one, an object shared by two entities
  // would be written twice.
  return WriteDataRootRecord(iDataRoot, iPhase, ioListItemCount, &ioExpresionHTable);
}

HRESULT KOVOxaModelStreamEngineR000::UnstreamDataRoot(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    KOVOxaModelFieldModel* iFieldModel, int* iTypes, void*& ioBuffer, int& ioBufferSize,
    unsigned int& ioListItemCount, KOVSysSimpleHashTable& ioProxyMeshEntityTable) {
  // ReadProxyData inserts the node and element proxies of non-material models here and fails on a
  // null table, so the caller's table is handed on where R001 passes null.
  return ReadDataRootRecord(iDataRoot, iPhase, iFieldModel, iTypes, ioBuffer, ioBufferSize,
                            ioListItemCount, &ioProxyMeshEntityTable);
}
