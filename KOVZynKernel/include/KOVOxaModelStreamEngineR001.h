#pragma once
// Engine R001: field model types 1 to 4, behind the container header; written with the
// revision 0 and read from version 60206 on, revision 0 only. It reads the linked-model section
// into the engine's maps.
#include "KOVOxaModelStreamEngine.h"

class KOVZYN_EXPORT KOVOxaModelStreamEngineR001 : public KOVOxaModelStreamEngine {
public:
  explicit KOVOxaModelStreamEngineR001(KOVOxaModelStreamAgent& iAgent);
  ~KOVOxaModelStreamEngineR001() override;

  HRESULT
  StreamModelRulesInfos(KOVOxaModelFieldModel* iFieldModel,
                        KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) override;
  HRESULT
  StreamModelSections(KOVOxaModelFieldModel* iFieldModel,
                      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) override;
  HRESULT
  StreamModelData(KOVOxaModelFieldModel* iFieldModel,
                  KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) override;
  HRESULT UnstreamModelRulesInfos(const char*& oRulesFileName, unsigned char& oCertified) override;
  HRESULT
  UnstreamModelSections(KOVOxaModelFieldModel* iFieldModel,
                        KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) override;
  HRESULT
  UnstreamModelData(KOVOxaModelFieldModel* iFieldModel,
                    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) override;
};
