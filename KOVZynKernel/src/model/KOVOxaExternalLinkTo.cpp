// The To link: held by a proxy, naming the entity it designates by tag and model ID.
#include "KOVOxaExternalLinkTo.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLinkBy.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"

#include <new>

namespace {
// The proxy enters the link of the entity it designates; an entity without link gets a By
// link, which is deleted again when it cannot attach or take the proxy.
HRESULT EnterInDesignatedLink(KOVOxaModelDataRoot* iLinkedEntity, KOVOxaModelDataRoot* iProxy) {
  KOVOXA_GUARD;
  {
    KOVOxaModelDataRoot* aLinkedEntity = iLinkedEntity;
    KOVOxaExternalLink* aLinkBy;
    if (aLinkedEntity->GetDataStatus() & KOVOxaStatusExternalLinked) {
      KOVOXA_CHECK(!(aLinkBy = static_cast<KOVOxaExternalLink*>(aLinkedEntity->GetDataExternal())),
                   KOVOxaErrorTypeNULL_POINTER,
                   "aLinkBy = (KOVOxaExternalLinkBy*)(aLinkedEntity->GetDataExternal())");
      KOVOXA_CALL(aLinkBy->AddLinkedByPointer(iProxy));
      return S_OK;
    }
    KOVOXA_CHECK(!(aLinkBy = new (std::nothrow) KOVOxaExternalLinkBy(aLinkedEntity)),
                 KOVOxaErrorTypeBAD_ALLOCATION,
                 "aLinkBy = new KOVOxaExternalLinkBy(aLinkedEntity)");
    if (!aLinkBy->IsAttached() || FAILED(aLinkBy->AddLinkedByPointer(iProxy))) {
      delete aLinkBy;
      KOVOXA_CALL(E_FAIL);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

KOVOxaExternalLinkTo::KOVOxaExternalLinkTo(KOVOxaModelDataRoot* iProxy,
                                           const KOVOxaExplicitTag& iExplicitTag)
    : KOVOxaExternalLink(KOVOxaExternalLinkTypeTo, iProxy), _UnRealizedLink(0),
      _LinkToType(KOVOxaExternalLinkToTypeUnRealized), _ModelID(-1) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_OwnerPointer, KOVOxaErrorTypeNULL_POINTER, "_OwnerPointer");
    _UnRealizedLink = iExplicitTag._DataTag;
    _ModelID = iExplicitTag._ModelID;
    KOVOXA_CALL(LinkToOwner());
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

KOVOxaExternalLinkTo::KOVOxaExternalLinkTo(KOVOxaModelDataRoot* iProxy,
                                           KOVOxaModelDataRoot* iExplicitPtr,
                                           KOVZynReferencePath* ioToPath)
    : KOVOxaExternalLink(KOVOxaExternalLinkTypeTo, iProxy), _UnRealizedLink(0),
      _LinkToType(KOVOxaExternalLinkToTypeUnRealized), _ModelID(-1) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!ioToPath, KOVOxaErrorTypeNULL_POINTER, "ioToPath");
    KOVOXA_CHECK(!iExplicitPtr, KOVOxaErrorTypeNULL_POINTER, "iExplicitPtr");
    KOVOXA_CHECK(!_OwnerPointer, KOVOxaErrorTypeNULL_POINTER, "_OwnerPointer");
    KOVOXA_CALL(_OwnerPointer->GetFieldModel()->GetLinkManager()->GetModelID(ioToPath, _ModelID));
    // Realized only once attached: a link its owner refused keeps the entity's tag, so that
    // deleting it leaves the entity's link, which lists the proxy's own link, alone.
    _UnRealizedLink = iExplicitPtr->GetDataTag();
    KOVOXA_CALL(LinkToOwner());
    _RealizedLink = iExplicitPtr;
    _LinkToType = KOVOxaExternalLinkToTypeRealized;
    // A realized link is always listed by the entity it designates, so that the entity's
    // suppression can unrealize it; when it cannot be listed it keeps only the tag.
    if (FAILED(EnterInDesignatedLink(iExplicitPtr, _OwnerPointer))) {
      ForgetTarget();
      KOVOXA_CALL(E_FAIL);
    }
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

KOVOxaExternalLinkTo::~KOVOxaExternalLinkTo() {
  if (_LinkToType == KOVOxaExternalLinkToTypeRealized && _RealizedLink && FAILED(UnRealize()))
    ForgetTarget();
  _UnRealizedLink = 0;
  _ModelID = -1;
}

void KOVOxaExternalLinkTo::ForgetTarget() {
  if (_LinkToType != KOVOxaExternalLinkToTypeRealized)
    return;
  const unsigned int aTag = _RealizedLink ? _RealizedLink->GetDataTag() : 0;
  _UnRealizedLink = aTag;
  _LinkToType = KOVOxaExternalLinkToTypeUnRealized;
}

HRESULT KOVOxaExternalLinkTo::GetTag(KOVOxaExplicitTag& oTag) const {
  KOVOXA_GUARD;
  {
    oTag._DataTag = (unsigned int)-1;
    oTag._ModelID = -1;
    if (_LinkToType == KOVOxaExternalLinkToTypeRealized) {
      KOVOXA_CHECK(!_RealizedLink, KOVOxaErrorTypeNULL_POINTER, "_RealizedLink");
      oTag._DataTag = _RealizedLink->GetDataTag();
    } else {
      oTag._DataTag = (unsigned int)(_UnRealizedLink & 0xFFFFFFFFu);
    }
    oTag._ModelID = _ModelID;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLinkTo::GetPointers(KOVOxaModelDataRoot*& oDataRoot,
                                          KOVOxaModelFieldModel*& oFieldModel) const {
  KOVOXA_GUARD;
  {
    oDataRoot = nullptr;
    oFieldModel = nullptr;
    if (_LinkToType != KOVOxaExternalLinkToTypeRealized)
      KOVOXA_CALL(const_cast<KOVOxaExternalLinkTo*>(this)->Realize());
    if (_LinkToType == KOVOxaExternalLinkToTypeRealized) {
      oDataRoot = _RealizedLink;
      oFieldModel = _RealizedLink->GetFieldModel();
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLinkTo::Realize() {
  if (_LinkToType == KOVOxaExternalLinkToTypeRealized)
    return S_OK;
  KOVOXA_GUARD;
  {
    const unsigned int aTag = (unsigned int)(_UnRealizedLink & 0xFFFFFFFFu);
    KOVOXA_CHECK(aTag == 0, KOVOxaErrorTypeNULL_POINTER, "OldExternalLink = _UnRealizedLink");
    KOVOxaModelFieldModel* aLinkedModel = nullptr;
    KOVOXA_CALL(
        _OwnerPointer->GetFieldModel()->GetLinkManager()->GetModelFromID(_ModelID, aLinkedModel));
    if (!aLinkedModel)
      return S_OK; // not loaded: the link keeps its tag
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aLinkedEntity;
    KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag(aTag, aLinkedEntity, aLinkedModel));
    KOVOXA_CHECK(aLinkedEntity.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "aLinkedEntity.IsNull()");
    KOVOXA_CALL(EnterInDesignatedLink(aLinkedEntity.GetAccess(), _OwnerPointer));
    _RealizedLink = aLinkedEntity.GetAccess();
    _LinkToType = KOVOxaExternalLinkToTypeRealized;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLinkTo::UnRealize() {
  if (_LinkToType != KOVOxaExternalLinkToTypeRealized)
    return S_OK;
  KOVOXA_GUARD;
  {
    KOVOxaModelDataRoot* anEntity = _RealizedLink;
    KOVOXA_CHECK(!anEntity, KOVOxaErrorTypeNULL_POINTER, "OldExternalLink = _RealizedLink");
    const unsigned int aTag = anEntity->GetDataTag();
    // The entity's link no longer lists the proxy (a By link goes with its last proxy).
    if (anEntity->GetDataStatus() & KOVOxaStatusExternalLinked) {
      if (KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(anEntity->GetDataExternal()))
        KOVOXA_CALL(aLink->RemoveLinkedByPointer(_OwnerPointer));
    }
    _UnRealizedLink = aTag;
    _LinkToType = KOVOxaExternalLinkToTypeUnRealized;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
