// The external link manager of a field model: its construction and the models it links to.
#include "KOVOxaModelExternalLinkManager.h"

#include "KOVIZynReferencePathManager.h"

KOVOxaModelExternalLinkManager::KOVOxaModelExternalLinkManager(
    KOVIZynReferencePathManager* iPathManager)
    : _ReferencePathMngr(iPathManager), _OwnerFieldModel(nullptr) {
  if (_ReferencePathMngr)
    _ReferencePathMngr->AddRef();
}

KOVOxaModelExternalLinkManager::~KOVOxaModelExternalLinkManager() {
  Reset();
  if (_ReferencePathMngr)
    _ReferencePathMngr->Release();
  _ReferencePathMngr = nullptr;
  _OwnerFieldModel = nullptr;
}

HRESULT KOVOxaModelExternalLinkManager::SetOwnerModel(KOVOxaModelFieldModel* iOwner) {
  _OwnerFieldModel = iOwner;
  if (!iOwner)
    return Reset();
  return S_OK;
}

// The path table comes with the reference paths: nothing is held yet.
HRESULT KOVOxaModelExternalLinkManager::Reset() {
  return S_OK;
}
