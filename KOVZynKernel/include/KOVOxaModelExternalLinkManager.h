#pragma once
// The reference paths from a field model to the models it links to. This first form keeps the
// host's reference-path manager (one reference) and the owner; the path table comes with the
// reference paths.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVIZynReferencePathManager;
class KOVOxaModelFieldModel;

class KOVZYN_EXPORT KOVOxaModelExternalLinkManager {
public:
  explicit KOVOxaModelExternalLinkManager(KOVIZynReferencePathManager* iPathManager);
  ~KOVOxaModelExternalLinkManager();
  KOVOxaModelExternalLinkManager(const KOVOxaModelExternalLinkManager&) = delete;
  KOVOxaModelExternalLinkManager& operator=(const KOVOxaModelExternalLinkManager&) = delete;

  HRESULT SetOwnerModel(KOVOxaModelFieldModel* iOwner);
  HRESULT Reset();
  KOVIZynReferencePathManager* GetReferencePathManager() const { return _ReferencePathMngr; }
  KOVOxaModelFieldModel* GetOwnerModel() const { return _OwnerFieldModel; }

private:
  KOVIZynReferencePathManager* _ReferencePathMngr;
  KOVOxaModelFieldModel* _OwnerFieldModel;
};
