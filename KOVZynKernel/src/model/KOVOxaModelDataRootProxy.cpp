// What a data root answers and does as a proxy or as an item pointed by proxies.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"

namespace {
const unsigned int s_LinkedFlags = KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked;

// Realizes (iRealize 1) or unrealizes the To link of a proxy; any other item is left alone.
HRESULT ChangeRealisation(KOVOxaModelDataRoot* iItem, int iRealize) {
  KOVOXA_GUARD;
  {
    if (!(iItem->GetDataStatus() & KOVOxaStatusExternalLinked))
      return S_OK;
    KOVOxaExternalLink* aLink;
    KOVOXA_CHECK(!(aLink = static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal())),
                 KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    const int aRealized = aLink->GetLinkToType() == KOVOxaExternalLinkToTypeRealized;
    if (aLink->GetType() != KOVOxaExternalLinkTypeTo || aRealized == iRealize)
      return S_OK;
    KOVOXA_CALL(iRealize ? aLink->Realize() : aLink->UnRealize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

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
  return ChangeRealisation(this, 1);
}

HRESULT KOVOxaModelDataRoot::UnRealizeProxy() {
  return ChangeRealisation(this, 0);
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
