// What a data root answers and does as a proxy or as an item pointed by proxies.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"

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
    // Yields 0 or 1 and is compared directly with iRealize, which must therefore be exactly 0 or
    // 1. A link already in the wanted state returns below, so Realize and UnRealize run only on a
    // real change.
    const int aRealized = aLink->GetLinkToType() == KOVOxaExternalLinkToTypeRealized;
    if (aLink->GetType() != KOVOxaExternalLinkTypeTo || aRealized == iRealize)
      return S_OK;
    KOVOXA_CALL(iRealize ? aLink->Realize() : aLink->UnRealize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

} // namespace

// Answers 0 when the flags are set but the external data is null, so it can be asked of any item
// before its link is read.
unsigned char KOVOxaModelDataRoot::IsProxy() const {
  if ((_StatusWord & s_LinkedFlags) != s_LinkedFlags || !_ExternalData)
    return 0;
  return static_cast<KOVOxaExternalLink*>(GetDataExternal())->GetType() == KOVOxaExternalLinkTypeTo;
}

unsigned char KOVOxaModelDataRoot::IsPointedByProxy() const {
  if ((_StatusWord & s_LinkedFlags) != s_LinkedFlags)
    return 0;
  KOVOxaExternalLink* aLink;
  // The assertion also assigns aLink, so its expression has to be evaluated in every build. Unlike
  // IsProxy, linked flags without a link are treated as an error here.
  KOVOXA_ASSERT((aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal())),
                "(aLink = (KOVOxaExternalLink*)_ExternalData)");
  // Any link type other than To counts as being pointed by proxies.
  return aLink->GetType() != KOVOxaExternalLinkTypeTo;
}

unsigned char KOVOxaModelDataRoot::IsProxyRealized() const {
  // IsProxy must stay on the left: it establishes that the external data is a non-null link before
  // the cast is used.
  return IsProxy() && static_cast<KOVOxaExternalLink*>(GetDataExternal())->GetLinkToType() ==
                          KOVOxaExternalLinkToTypeRealized;
}

HRESULT KOVOxaModelDataRoot::RealizeProxy() {
  return ChangeRealisation(this, 1);
}

HRESULT KOVOxaModelDataRoot::UnRealizeProxy() {
  return ChangeRealisation(this, 0);
}

namespace {
// The To link of a proxy, with the two texts of an item that is none.
HRESULT ToLinkOf(const KOVOxaModelDataRoot* iItem, KOVOxaExternalLink*& oLink) {
  // Does the same tests as IsProxy but reports an error instead of answering 0. When the second
  // check fails oLink may already hold a null or non-To link, so it may be used only after
  // success.
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK((iItem->GetDataStatus() & s_LinkedFlags) != s_LinkedFlags,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!((_DataStatus & KOVOxaStatusExtPointer) && (_DataStatus & "
                 "KOVOxaStatusExternalLinked))");
    oLink = static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal());
    KOVOXA_CHECK(!(oLink && oLink->GetType() == KOVOxaExternalLinkTypeTo),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!((aLink = (KOVOxaExternalLink*)_ExternalData) && aLink->GetType() == "
                 "KOVOxaExternalLinkTypeTo)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The children count with a status: any failure makes the whole count 0.
HRESULT CountEntitiesInChildren(const KOVOxaModelDataRoot* iItem, unsigned char iFollowProxy,
                                unsigned int& oCount) {
  // The total is kept in a local and copied here only at the end, so an error anywhere below
  // leaves 0. With one plain entity and one proxy to a set of three plain entities, the result is
  // 4 when proxies are followed and 1 when they are not.
  oCount = 0;
  KOVOXA_GUARD;
  {
    KOVOxaModelRootHandler_KOVOxaModelList aChildren;
    KOVOXA_CALL(iItem->GetChildrenList(aChildren));
    if (aChildren.IsNull())
      return S_OK;
    KOVOxaModelRootHandler_KOVOxaModelRoot aCurrent;
    unsigned int aCount = 0;
    for (aChildren->First(aCurrent); !aCurrent.IsNull(); aChildren->Next(aCurrent)) {
      // Must precede the cast below, since the list may hold elements that are not data roots.
      if (!aCurrent->IsInheritedFromDataRoot())
        continue;
      const KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(aCurrent.GetAccess());
      if (aChild->IsDead() || aChild->GetDataType() != KOVOxaDataTypeEntity)
        continue;
      unsigned int aSub = 0;
      if (aChild->IsProxy()) {
        if (!iFollowProxy)
          continue;
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aPointed;
        KOVOXA_CALL(aChild->GetObjectPointedByProxy(aPointed));
        // Not loaded: nothing that can be counted.
        if (aPointed.IsNull())
          continue;
        KOVOxaDataType aDataType;
        // The condition also assigns aDataType, which the choice below relies on. A proxy may
        // stand for an entity or a set; anything else makes the whole count fail.
        KOVOXA_CHECK(!(((aDataType = aPointed->GetDataType()) == KOVOxaDataTypeEntity) ||
                       (aDataType == KOVOxaDataTypeSet)),
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "!(((aDataType = aPointedObject->GetDataType()) == KOVOxaDataTypeEntity) || "
                     "(aDataType == KOVOxaDataTypeSet))");
        // Adds 1 even when the designated entity is a combined one, whose set is not opened on
        // this path.
        if (aDataType == KOVOxaDataTypeEntity) {
          ++aCount;
          continue;
        }
        KOVOXA_CALL(CountEntitiesInChildren(aPointed.GetAccess(), iFollowProxy, aSub));
      } else if (aChild->IsACombinedEntity()) {
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aSet;
        KOVOXA_CALL(aChild->GetPointedSetByCombinedEntity(aSet));
        // A combined entity whose tag finds no set stands for itself.
        if (aSet.IsNull())
          aSub = 1;
        else
          KOVOXA_CALL(CountEntitiesInChildren(aSet.GetAccess(), iFollowProxy, aSub));
      } else {
        aSub = 1;
      }
      // aSub starts at 0 for each child and the recursion sets it afresh, so each child's share is
      // added once.
      aCount += aSub;
    }
    oCount = aCount;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

HRESULT KOVOxaModelDataRoot::GetObjectPointedByProxy(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oObject) const {
  KOVOXA_GUARD;
  {
    KOVOxaExternalLink* aLink;
    KOVOXA_CALL(ToLinkOf(this, aLink));
    KOVOxaModelDataRoot* aPointed = nullptr;
    KOVOxaModelFieldModel* aPointedModel = nullptr;
    KOVOXA_CALL(aLink->GetPointers(aPointed, aPointedModel));
    // A link whose model is not loaded gives a null handle with S_OK, so callers must test the
    // handle as well as the status. After an error oObject is left as it was.
    oObject = aPointed;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelDataRoot::GetObjectPathPointedByProxy(KOVZynReferencePath*& oPointedObjectPath) const {
  KOVOXA_GUARD;
  {
    // The caller must pass a null pointer; one that already holds a path is refused, so that it is
    // not overwritten.
    KOVOXA_CHECK_TRACED(oPointedObjectPath, KOVOxaErrorTypeINVALID_CONDITION,
                        "oPointedObjectPath not NULL...", "oPointedObjectPath");
    KOVOxaExternalLink* aLink;
    KOVOXA_CALL(ToLinkOf(this, aLink));
    KOVOxaModelDataRoot* aPointed = nullptr;
    KOVOxaModelFieldModel* aFieldModel = nullptr;
    KOVOXA_CALL(aLink->GetPointers(aPointed, aFieldModel));
    KOVOxaExplicitTag aExplicitTag{};
    KOVOXA_CALL(aLink->GetTag(aExplicitTag));
    KOVOxaModelExternalLinkManager* aLinkManager = GetFieldModel()->GetLinkManager();
    // The order of the tests matters: the model and the manager are checked before the lookup that
    // uses them, and the assignment comes last. An unloaded model is thus an error here, whereas
    // GetObjectPointedByProxy returns null with success.
    KOVOXA_CHECK(!aFieldModel || !aLinkManager ||
                     !(oPointedObjectPath = aLinkManager->LocateLinkedToModelFromID(
                           aFieldModel, aExplicitTag._ModelID)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "oPointedObjectPath = aLinkManager->LocateLinkedToModelFromID(aFieldModel, "
                 "aExplicitTag._ModelID)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

unsigned char KOVOxaModelDataRoot::IsACombinedEntity() const {
  // The physical type counts only together with the entity data type, so a set with one of these
  // three types answers 0.
  const int aType = GetPhysicalType();
  return GetDataType() == KOVOxaDataTypeEntity &&
         (aType == KOVOxaPhysicalTypeCombinedLoad || aType == KOVOxaPhysicalTypeCombinedMass ||
          aType == KOVOxaPhysicalTypeCombinedRestraint);
}

HRESULT KOVOxaModelDataRoot::GetPointedSetByCombinedEntity(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!IsACombinedEntity(), KOVOxaErrorTypeINVALID_CONDITION, "!IsACombinedEntity()");
    int aTag = -1;
    KOVOXA_CALL(GetExternalTag(aTag));
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aPointedSetFromTag;
    // The tag is looked up in this item's own field model. An aTag still at -1 is passed as
    // 4294967295.
    KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)aTag, aPointedSetFromTag,
                                                   GetFieldModel()));
    if (aPointedSetFromTag.IsNull()) {
      // No set under this tag is a normal outcome, told by the null handle. The failed checks
      // below leave oSet unchanged instead, so it should be read only after success.
      oSet.Nullify();
      return S_OK;
    }
    KOVOXA_CHECK(aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "aPointedSetFromTag->GetDataType() != KOVOxaDataTypeSet");
    KOVOXA_CHECK(GetDataCategory() != aPointedSetFromTag->GetDataCategory(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataCategory() != aPointedSetFromTag->GetDataCategory()");
    oSet = aPointedSetFromTag;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

unsigned int
KOVOxaModelDataRoot::GetEntitiesNumberInChildren(const unsigned char& iFollowProxy) const {
  unsigned int aCount = 0;
  // An error and an item without entities both give 0 here; callers that must tell them apart
  // cannot do so from this number.
  return SUCCEEDED(CountEntitiesInChildren(this, iFollowProxy, aCount)) ? aCount : 0;
}
