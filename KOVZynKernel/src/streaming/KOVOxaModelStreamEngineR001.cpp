// Engine R001: its revision, its acceptance of stored versions and revisions.
#include "KOVOxaModelStreamEngineR001.h"

namespace {
// The R001 reading of lists and proxies does not depend on the revision: once IsR000() is false,
// ReadListRecord takes the layout with flags and ReadProxyData resolves the model through the
// section's maps.
const int kR001Revision = 0;
} // namespace

KOVOxaModelStreamEngineR001::KOVOxaModelStreamEngineR001(KOVOxaModelStreamAgent& iAgent)
    : KOVOxaModelStreamEngine(iAgent) {}

KOVOxaModelStreamEngineR001::~KOVOxaModelStreamEngineR001() = default;

HRESULT KOVOxaModelStreamEngineR001::StreamModelRulesInfos(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteRulesInfos(iFieldModel, iPhysicalDescriptionDirectory, kR001Revision);
}

HRESULT KOVOxaModelStreamEngineR001::StreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteSections(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR001::StreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return WriteDataBlock(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR001::UnstreamModelRulesInfos(const char*& oRulesFileName,
                                                             unsigned char& oCertified) {
  static const RulesInfosRules kRules = {60206, 1};
  return ReadRulesInfos(oRulesFileName, oCertified, kRules);
}

HRESULT KOVOxaModelStreamEngineR001::UnstreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // The sections have to be read before the data: the model numbers in the records are indexes
  // into the section's linked models, and GetSectionLinkedModelID fails while its map of used
  // entries is null. With three linked models it accepts 0 to 2 and refuses 3.
  return ReadSections(iFieldModel, iPhysicalDescriptionDirectory, 1);
}

HRESULT KOVOxaModelStreamEngineR001::UnstreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  return ReadDataBlock(iFieldModel, iPhysicalDescriptionDirectory);
}

HRESULT KOVOxaModelStreamEngineR001::StreamDataRoot(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    unsigned int& ioListItemCount) {
  // The null stands for the expression table, without which WriteExpression fails: a record that
  // reached that method from here would be refused.
  return WriteDataRootRecord(iDataRoot, iPhase, ioListItemCount, nullptr);
}

HRESULT
KOVOxaModelStreamEngineR001::UnstreamDataRoot(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                                              int iPhase, KOVOxaModelFieldModel* iFieldModel,
                                              int* iTypes, void*& ioBuffer, int& ioBufferSize,
                                              unsigned int& ioListItemCount) {
  // Null is enough for the proxy table, because ReadProxyData touches it only when IsR000() holds.
  return ReadDataRootRecord(iDataRoot, iPhase, iFieldModel, iTypes, ioBuffer, ioBufferSize,
                            ioListItemCount, nullptr);
}
