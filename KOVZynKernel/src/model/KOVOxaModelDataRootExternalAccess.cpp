// External data, combined entities and the entities that children stand for.
#include "KOVOxaModelDataRootExternalAccess.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"

namespace {
// The two bits together say that the external data is a link object. Readers compare the masked
// status with the whole value, because one bit alone does not allow the cast to
// KOVOxaExternalLink.
const unsigned int s_LinkedFlags = KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked;
}

// The status decides how the external data is read, since the same field may hold an integer tag,
// a bare pointer or a link object. Without an external tag the result is -1 with S_OK, so the
// status alone does not tell that a tag was found.
HRESULT KOVOxaReadExternalTag(const KOVOxaModelDataRoot* iData, int& oTag) {
  KOVOXA_GUARD;
  oTag = -1;
  {
    const unsigned int aStatus = iData->GetDataStatus();
    if (!(aStatus & KOVOxaStatusExtPointer)) {
      // The tag sits in the pointer field itself, and the casts keep its low 32 bits. A stored 12
      // gives 12, while a stored 0 cannot be told from an empty field and gives -1.
      const int aTag = (int)(uint32_t)(uintptr_t)iData->GetDataExternal();
      oTag = aTag ? aTag : -1;
      return S_OK;
    }
    // A pointer without link holds no tag.
    if ((aStatus & s_LinkedFlags) != s_LinkedFlags)
      return S_OK;
    const KOVOxaExternalLink* aLink =
        static_cast<const KOVOxaExternalLink*>(iData->GetDataExternal());
    KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    // Only a To link carries a tag. An item with any other link type fails here and oTag stays -1.
    KOVOXA_CHECK(aLink->GetType() != KOVOxaExternalLinkTypeTo, KOVOxaErrorTypeINVALID_CONDITION,
                 "aLink->GetType() != KOVOxaExternalLinkTypeTo");
    // For a To link this member holds the tag, cut to 32 bits. Unlike the unlinked case above, a 0
    // is passed on as 0.
    oTag = (int)(uint32_t)aLink->_ExternalPointer;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaReadExternalPointer(const KOVOxaModelDataRoot* iData, void*& oPointer) {
  KOVOXA_GUARD;
  oPointer = nullptr;
  {
    const unsigned int aStatus = iData->GetDataStatus();
    // Without this flag the field holds an integer tag, which must not be handed out as an
    // address.
    KOVOXA_CHECK(!(aStatus & KOVOxaStatusExtPointer), KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_DataStatus & KOVOxaStatusExtPointer)");
    if (!(aStatus & KOVOxaStatusExternalLinked)) {
      oPointer = iData->GetDataExternal();
      return S_OK;
    }
    const KOVOxaExternalLink* aLink =
        static_cast<const KOVOxaExternalLink*>(iData->GetDataExternal());
    KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                 "aLink = (KOVOxaExternalLink*)oExternalPointer");
    if (aLink->GetType() == KOVOxaExternalLinkTypeBy) {
      oPointer = (void*)(uintptr_t)aLink->_ExternalPointer;
      return S_OK;
    }
    // Any type but By is resolved as a proxy, and GetObjectPointedByProxy fails if the link is not
    // a To link.
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aDesignated;
    KOVOXA_CALL(iData->GetObjectPointedByProxy(aDesignated));
    // The caller gets a bare pointer taken from a local handle, so it must not count on this call
    // to keep the entity alive.
    oPointer = aDesignated.GetAccess();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

unsigned char KOVOxaIsCombinedEntity(const KOVOxaModelDataRoot* iData) {
  const int aType = iData->GetPhysicalType();
  // The physical type is not enough by itself: a set of physical type 10 is not a combined entity.
  return iData->GetDataType() == KOVOxaDataTypeEntity && aType >= 10 && aType <= 12;
}

HRESULT KOVOxaGetCombinedEntitySet(const KOVOxaModelDataRoot* iData,
                                   KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet) {
  KOVOXA_GUARD;
  oSet.Nullify();
  {
    KOVOXA_CHECK(!KOVOxaIsCombinedEntity(iData), KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsACombinedEntity()");
    int aTag = -1;
    KOVOXA_CALL(KOVOxaReadExternalTag(iData, aTag));
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aPointedSetFromTag;
    // An item without tag is not stopped earlier: its -1 becomes 4294967295 in the unsigned
    // lookup.
    KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)aTag, aPointedSetFromTag,
                                                   iData->GetFieldModel()));
    if (aPointedSetFromTag.IsNull())
      return S_OK;
    KOVOXA_CHECK(aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet");
    // The set must be of the same category as the entity. oSet is filled only after this last
    // check, so it stays null on failure.
    KOVOXA_CHECK(iData->GetDataCategory() != aPointedSetFromTag->GetDataCategory(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataCategory() != aPointedSetFromTag->GetDataCategory()");
    oSet = aPointedSetFromTag;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

namespace {
// Adds to oCount without resetting it, so that one total runs through the whole recursion; the
// first caller must start it at 0. Two plain entities beside a combined entity whose set holds
// three plain ones give 5.
HRESULT CountEntitiesInChildren(const KOVOxaModelDataRoot* iData, unsigned char iFollowProxy,
                                unsigned int& oCount) {
  KOVOXA_GUARD;
  unsigned int& aCount = oCount;
  {
    KOVOxaModelRootHandler_KOVOxaModelList aChildren;
    KOVOXA_CALL(iData->GetChildrenList(aChildren));
    const unsigned int aLength = aChildren.IsNull() ? 0 : aChildren->GetListLength();
    KOVOxaModelRootHandler_KOVOxaModelRoot aElement;
    for (unsigned int i = 0; i < aLength; ++i) {
      i ? aChildren->Next(aElement) : aChildren->First(aElement);
      const KOVOxaModelDataRoot* aChild =
          static_cast<const KOVOxaModelDataRoot*>(aElement.GetAccess());
      if (!aChild || aChild->IsDead() || aChild->GetDataType() != KOVOxaDataTypeEntity)
        continue;
      if (aChild->IsProxy()) {
        if (!iFollowProxy)
          continue;
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aPointedObject;
        KOVOXA_CALL(aChild->GetObjectPointedByProxy(aPointedObject));
        // An unloaded proxy adds nothing, whereas a combined entity without a set still adds 1 for
        // itself.
        if (aPointedObject.IsNull())
          continue;
        KOVOxaDataType aDataType;
        KOVOXA_CHECK(!(((aDataType = aPointedObject->GetDataType()) == KOVOxaDataTypeEntity) ||
                       (aDataType == KOVOxaDataTypeSet)),
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "!(((aDataType = aPointedObject->GetDataType()) == KOVOxaDataTypeEntity) || "
                     "(aDataType == KOVOxaDataTypeSet))");
        // A designated entity adds 1 even if it is a combined one; its set is not opened from
        // here.
        if (aDataType == KOVOxaDataTypeEntity)
          ++aCount;
        else
          KOVOXA_CALL(CountEntitiesInChildren(aPointedObject.GetAccess(), iFollowProxy, aCount));
      } else if (KOVOxaIsCombinedEntity(aChild)) {
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aSet;
        KOVOXA_CALL(KOVOxaGetCombinedEntitySet(aChild, aSet));
        if (aSet.IsNull())
          ++aCount;
        else
          KOVOXA_CALL(CountEntitiesInChildren(aSet.GetAccess(), iFollowProxy, aCount));
      } else {
        ++aCount;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

unsigned int KOVOxaCountEntitiesInChildren(const KOVOxaModelDataRoot* iData,
                                           unsigned char iFollowProxy) {
  unsigned int aCount = 0;
  // A failure may leave a partial total in aCount, which is dropped here. Callers cannot tell a
  // failure from an item without entities by the returned number.
  return SUCCEEDED(CountEntitiesInChildren(iData, iFollowProxy, aCount)) ? aCount : 0;
}
