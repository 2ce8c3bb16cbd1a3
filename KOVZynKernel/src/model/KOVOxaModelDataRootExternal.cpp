// Part of KOVOxaModelDataRoot: the external pointer and external tag of an item wherever a link
// has moved them, and what the stream writers write of an entity.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaErrors.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"

namespace {
// The tag as an external word: sign-extended to 64 bits.
uint64_t TagWord(int iTag) {
  return (uint64_t)(int64_t)iTag;
}
} // namespace

HRESULT KOVOxaModelDataRoot::GetExternalPointer(void*& oExternalPointer) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!(_StatusWord & KOVOxaStatusExtPointer), KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_DataStatus & KOVOxaStatusExtPointer)");
    if (!(_StatusWord & KOVOxaStatusExternalLinked)) {
      oExternalPointer = GetDataExternal();
      return S_OK;
    }
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
    KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                 "aLink = (KOVOxaExternalLink*)oExternalPointer");
    if (aLink->GetType() != KOVOxaExternalLinkTypeTo) {
      oExternalPointer = (void*)(uintptr_t)aLink->_ExternalPointer;
      return S_OK;
    }
    // A proxy's pointer is the entity it stands for.
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aPointed;
    KOVOXA_CALL(GetObjectPointedByProxy(aPointed));
    oExternalPointer = aPointed.GetAccess();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// const as the callers see it: the external word is the item's data, not its identity.
HRESULT KOVOxaModelDataRoot::SetExternalPointer(const void* iExternalPointer) const {
  KOVOxaModelDataRoot* self = const_cast<KOVOxaModelDataRoot*>(this);
  KOVOXA_GUARD;
  {
    if (_StatusWord & KOVOxaStatusExternalLinked) {
      KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
      KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                   "aLink = (KOVOxaExternalLink*)_ExternalData");
      aLink->_ExternalPointer = (uint64_t)(uintptr_t)iExternalPointer;
      return S_OK;
    }
    self->SetStatusBits(KOVOxaStatusExtPointer);
    self->_ExternalData = (uint64_t)(uintptr_t)iExternalPointer;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::GetExternalTag(int& oExternalTag) const {
  oExternalTag = -1;
  KOVOXA_GUARD;
  {
    if (!(_StatusWord & KOVOxaStatusExtPointer)) {
      const int aTag = (int)(uint32_t)(_ExternalData & 0xFFFFFFFFu);
      oExternalTag = aTag ? aTag : -1;
      return S_OK;
    }
    // A pointer without link is not a tag: reading it as one would hand out an address.
    KOVOXA_CHECK(!(_StatusWord & KOVOxaStatusExternalLinked) && _ExternalData,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(_DataStatus & KOVOxaStatusExtPointer) && _ExternalData");
    if (!(_StatusWord & KOVOxaStatusExternalLinked))
      return S_OK;
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
    KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    KOVOXA_CHECK(aLink->GetType() != KOVOxaExternalLinkTypeTo, KOVOxaErrorTypeINVALID_CONDITION,
                 "aLink->GetType() != KOVOxaExternalLinkTypeTo");
    oExternalTag = (int)(uint32_t)(aLink->_ExternalPointer & 0xFFFFFFFFu);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::SetExternalTag(int iExternalTag) const {
  KOVOxaModelDataRoot* self = const_cast<KOVOxaModelDataRoot*>(this);
  KOVOXA_GUARD;
  {
    if (!(_StatusWord & KOVOxaStatusExtPointer) || !_ExternalData) {
      self->ClearStatusBits(KOVOxaStatusExtPointer);
      self->_ExternalData = TagWord(iExternalTag);
      return S_OK;
    }
    // The pointer an unlinked item holds is kept: the caller must take it away first.
    KOVOXA_CHECK(!(_StatusWord & KOVOxaStatusExternalLinked), KOVOxaErrorTypeINVALID_CONDITION,
                 "(_DataStatus & KOVOxaStatusExtPointer) && _ExternalData");
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
    KOVOXA_CHECK(aLink->GetType() != KOVOxaExternalLinkTypeTo, KOVOxaErrorTypeINVALID_CONDITION,
                 "aLink->GetType() != KOVOxaExternalLinkTypeTo");
    KOVOXA_CHECK(aLink->_ExternalPointer != 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "aLink->_ExternalPointer != NULL");
    aLink->_ExternalPointer = TagWord(iExternalTag);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

namespace {
// The decision of IsStreamable with a status: a failure is recorded and answered 1 by the
// caller.
HRESULT DecideStreamable(const KOVOxaModelDataRoot* iItem, unsigned char& oOwnExternalData,
                         KOVOxaExternalLink*& oLink, int& ioStatus, unsigned char& oStreamable) {
  oStreamable = 1;
  KOVOXA_GUARD;
  {
    if (iItem->GetDataType() != KOVOxaDataTypeEntity)
      return S_OK;
    const unsigned int aStatus = iItem->GetDataStatus();
    if (!(aStatus & KOVOxaStatusExternalLinked)) {
      if (!iItem->IsACombinedEntity())
        oOwnExternalData = 1;
      return S_OK;
    }
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal());
    // Without a link, neither role can be asked of the item.
    KOVOXA_CHECK(!aLink && (aStatus & KOVOxaStatusExtPointer), KOVOxaErrorTypeNULL_POINTER,
                 "oLinkTo = (KOVOxaExternalLink*)_ExternalData");
    const bool isProxy = iItem->IsProxy();
    const bool isPointedByProxy = !isProxy && iItem->IsPointedByProxy();
    KOVOXA_CHECK_TRACED(!(isProxy || isPointedByProxy), KOVOxaErrorTypeINVALID_CONDITION,
                        "Bad status...", "!(isProxy || isPointedByProxy)");
    if (isProxy) {
      oLink = aLink;
      const KOVOxaValue aCategory = iItem->GetDataCategory();
      if (aCategory == KOVOxaValueNode && aLink->_ExternalPointer != 0) {
        ioStatus |= KOVOxaStatusCondensedMesh;
        oOwnExternalData = 1;
        return S_OK;
      }
      if (aCategory != KOVOxaValueNode && aCategory != KOVOxaValueElement)
        return S_OK;
      // A node or element proxy without a datum of its own is written only while something
      // applies to it.
      KOVOxaModelRootHandler_KOVOxaModelList aList;
      KOVOXA_CHECK(FAILED(iItem->GetApplyList(aList, KOVOxaListTypeApplyBy)) || aList.IsNull(),
                   KOVOxaErrorTypeKO, "");
      KOVOxaModelRootHandler_KOVOxaModelRoot aFirst;
      aList->FirstNotDead(aFirst);
      oStreamable = aFirst.IsNull() ? 0 : 1;
      return S_OK;
    }
    ioStatus &= ~(int)KOVOxaStatusExternalLinked;
    void* aKept = nullptr;
    oOwnExternalData = 1;
    KOVOXA_CALL(iItem->GetExternalPointer(aKept));
    if (!aKept)
      ioStatus &= ~(int)KOVOxaStatusExtPointer;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

unsigned char KOVOxaModelDataRoot::IsStreamable(unsigned char& oOwnExternalData,
                                                KOVOxaExternalLink*& oLink, int& ioStatus,
                                                HRESULT* oFailure) const {
  oOwnExternalData = 0;
  unsigned char aStreamable = 1;
  const HRESULT aResult = DecideStreamable(this, oOwnExternalData, oLink, ioStatus, aStreamable);
  if (oFailure)
    *oFailure = FAILED(aResult) ? E_FAIL : S_OK;
  return FAILED(aResult) ? 1 : aStreamable;
}
