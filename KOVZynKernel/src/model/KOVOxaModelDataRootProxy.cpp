// What a data root answers and does as a proxy or as an item pointed by proxies.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"

namespace {
const unsigned int s_LinkedFlags = KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked;
}

unsigned char KOVOxaModelDataRoot::IsProxy() const {
  if ((_StatusWord & s_LinkedFlags) != s_LinkedFlags || !_ExternalData)
    return 0;
  return static_cast<KOVOxaExternalLink*>(GetDataExternal())->GetType() == KOVOxaExternalLinkTypeTo;
}

unsigned char KOVOxaModelDataRoot::IsPointedByProxy() const {
  if ((_StatusWord & s_LinkedFlags) != s_LinkedFlags)
    return 0;
  KOVOxaExternalLink* aLink;
  KOVOXA_ASSERT((aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal())),
                "(aLink = (KOVOxaExternalLink*)_ExternalData)");
  return aLink->GetType() != KOVOxaExternalLinkTypeTo;
}

unsigned char KOVOxaModelDataRoot::IsProxyRealized() const {
  return IsProxy() && static_cast<KOVOxaExternalLink*>(GetDataExternal())->GetLinkToType() ==
                          KOVOxaExternalLinkToTypeRealized;
}

HRESULT KOVOxaModelDataRoot::RealizeProxy() {
  KOVOXA_GUARD;
  {
    if (!(_StatusWord & KOVOxaStatusExternalLinked))
      return S_OK;
    KOVOxaExternalLink* aLink;
    KOVOXA_CHECK(!(aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal())),
                 KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    if (aLink->GetType() != KOVOxaExternalLinkTypeTo ||
        aLink->GetLinkToType() == KOVOxaExternalLinkToTypeRealized)
      return S_OK;
    KOVOXA_CALL(aLink->Realize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::UnRealizeProxy() {
  KOVOXA_GUARD;
  {
    if (!(_StatusWord & KOVOxaStatusExternalLinked))
      return S_OK;
    KOVOxaExternalLink* aLink;
    KOVOXA_CHECK(!(aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal())),
                 KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    if (aLink->GetType() != KOVOxaExternalLinkTypeTo ||
        aLink->GetLinkToType() != KOVOxaExternalLinkToTypeRealized)
      return S_OK;
    KOVOXA_CALL(aLink->UnRealize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::GetObjectPointedByProxy(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oObject) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK((_StatusWord & s_LinkedFlags) != s_LinkedFlags, KOVOxaErrorTypeINVALID_CONDITION,
                 "!((_DataStatus & KOVOxaStatusExtPointer) && (_DataStatus & "
                 "KOVOxaStatusExternalLinked))");
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
    KOVOXA_CHECK(!(aLink && aLink->GetType() == KOVOxaExternalLinkTypeTo),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!((aLink = (KOVOxaExternalLink*)_ExternalData) && aLink->GetType() == "
                 "KOVOxaExternalLinkTypeTo)");
    KOVOxaModelDataRoot* aPointed = nullptr;
    KOVOxaModelFieldModel* aPointedModel = nullptr;
    KOVOXA_CALL(aLink->GetPointers(aPointed, aPointedModel));
    oObject = aPointed;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
