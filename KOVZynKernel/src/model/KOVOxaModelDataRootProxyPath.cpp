// Part of KOVOxaModelDataRoot: the chain of proxies that reaches an entity from the top of an
// assembly, and the suppression of every proxy that designates an item.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVRawCollPV.h"
#include "KOVZynReferencePath.h"
#include "KOVZynSequenceOfInt.h"

namespace {
// Puts the followed path and the proxy list back as they were before a parent's proxies were
// tried.
HRESULT Restore(const KOVRawCollPV& iListCopy, const KOVZynSequenceOfInt& iPathCopy,
                KOVRawCollPV& oProxyList, KOVZynSequenceOfInt& oFollowedPath) {
  KOVOXA_GUARD;
  {
    oProxyList = iListCopy;
    // The assignment returns no status that is tested, so a copy cut short by a lack of memory is
    // detected by comparing sizes.
    KOVOXA_CHECK(oProxyList.Size() != iListCopy.Size(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "oProxyList = ProxyListCopy");
    KOVOXA_CALL(oFollowedPath.Copy(iPathCopy));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Climbs one assembly level per call: from this entity to its parents, from each parent to the
// proxies that designate it, then again from the proxy. Each level adds a tag at the front of
// ioFollowedPath and a proxy to oProxyList. oFound is never reset here, so the caller must pass it
// as 0, or no parent is tried.
HRESULT KOVOxaModelDataRoot::BuildProxyPathToEntityFromAssemblyContext(
    KOVZynReferencePath* iAssemblyContext, KOVZynSequenceOfInt& ioFollowedPath,
    KOVRawCollPV* oProxyList, unsigned char& oFound) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oProxyList, KOVOxaErrorTypeNULL_POINTER, "oProxyList");
    KOVOXA_CHECK(!iAssemblyContext, KOVOxaErrorTypeNULL_POINTER, "iAssemblyContext");
    // An entity that proxies designate directly is refused; the way up leads through its parents.
    KOVOXA_CHECK(IsPointedByProxy(), KOVOxaErrorTypeINVALID_CONDITION, "IsPointedByProxy()");
    KOVOXA_CHECK(GetDataType() != KOVOxaDataTypeEntity, KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataType() != KOVOxaDataTypeEntity");
    KOVZynSequenceOfInt AssemblyTags;
    KOVOXA_CALL(iAssemblyContext->GetAssemblyTags(AssemblyTags));
    // The path must be shorter than the context's tags, which keeps the index used below from
    // going negative.
    KOVOXA_CHECK(!(ioFollowedPath.Size() < AssemblyTags.Size()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!(ioFollowedPath.Size() < AssemblyTags.Size())");
    KOVOXA_CHECK(AssemblyTags.Size() < 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "AssemblyTags.Size() < 1");
    // One tag per level, from the end of the context's tags toward their start.
    const int aNbTags = AssemblyTags.Size();
    // With context tags 5, 8, 2 and an empty path the index is 3 - 0 - 1 = 2, giving path 2. The
    // next level takes index 1 and gives 8, 2, and the last takes index 0 and gives 5, 8, 2.
    KOVOXA_CALL(
        ioFollowedPath.Prepend(AssemblyTags[(unsigned)(aNbTags - ioFollowedPath.Size() - 1)]));

    KOVOxaModelRootHandler_KOVOxaModelList aParents = _ParentList;
    // An item without parents gets the model's empty list, so the loop below needs no null test
    // and simply makes no turn.
    if (aParents.IsNull())
      aParents =
          KOVOxaModelFieldModel::GetCurrentFieldModel(*this)->GetEmptyList(KOVOxaListTypeParent);
    KOVOxaModelRootHandler_KOVOxaModelRoot aCurrent;
    for (aParents->FirstNotDead(aCurrent); !aCurrent.IsNull() && !oFound;
         aParents->NextNotDead(aCurrent)) {
      KOVOXA_ASSERT(aCurrent->IsInheritedFromDataRoot(), "aParent->IsInheritedFromDataRoot()");
      const KOVOxaModelDataRoot* aParent = static_cast<KOVOxaModelDataRoot*>(aCurrent.GetAccess());
      KOVOXA_ASSERT(aParent->GetDataType() != KOVOxaDataTypeCharac,
                    "aParent->GetDataType() != KOVOxaDataTypeCharac");
      // Only a parent of the same category that proxies designate can lead to a higher level.
      if (aParent->GetDataCategory() != GetDataCategory() || !aParent->IsPointedByProxy())
        continue;
      const KOVRawCollPV aListCopy(*oProxyList);
      KOVOXA_CHECK(aListCopy.Size() != oProxyList->Size(), KOVOxaErrorTypeBAD_ALLOCATION,
                   "ProxyListCopy = *oProxyList");
      // Copied after this level's tag was put in front, so restoring the copy keeps that tag and
      // drops only what deeper levels added.
      KOVZynSequenceOfInt aPathCopy;
      KOVOXA_CALL(aPathCopy.Copy(ioFollowedPath));

      const KOVOxaExternalLink* aLinkBy =
          static_cast<KOVOxaExternalLink*>(aParent->GetDataExternal());
      // The array belongs to the link and its length is read once, so the search must not add or
      // remove proxies of this parent.
      KOVOxaModelDataRoot* const* LinkedByEntity = aLinkBy->GetLinkedByEntity();
      const int aNbProxies = aLinkBy->GetNbLinkedByEntity();
      for (int i = 0; i < aNbProxies && !oFound; ++i) {
        KOVOxaModelDataRoot* ProxyExpPtr;
        KOVOXA_CHECK(!(ProxyExpPtr = LinkedByEntity[i]), KOVOxaErrorTypeNULL_POINTER,
                     "ProxyExpPtr = LinkedByEntity[i]");
        if (ProxyExpPtr->IsDead())
          continue;
        KOVOxaExternalLink* aLinkTo;
        KOVOXA_CHECK(!(aLinkTo = static_cast<KOVOxaExternalLink*>(ProxyExpPtr->GetDataExternal())),
                     KOVOxaErrorTypeNULL_POINTER,
                     "aLinkTo = (KOVOxaExternalLink*)(ProxyExpPtr->GetDataExternal())");
        KOVOXA_CHECK_TRACED(aLinkTo->GetType() != KOVOxaExternalLinkTypeTo,
                            KOVOxaErrorTypeINVALID_CONDITION, "Bad ExternalLinkType...",
                            "aLinkTo->GetType() != KOVOxaExternalLinkTypeTo");
        KOVOxaExplicitTag ProxyTag{};
        KOVOXA_CALL(aLinkTo->GetTag(ProxyTag));
        // The path by which the proxy's model sees this entity's model.
        KOVOxaModelExternalLinkManager* ProxyLinkManager =
            ProxyExpPtr->GetFieldModel()->GetLinkManager();
        KOVZynReferencePath* ProxyContext;
        KOVOXA_CHECK(!(ProxyContext = ProxyLinkManager->LocateLinkedToModelFromID(
                           GetFieldModel(), ProxyTag._ModelID)),
                     KOVOxaErrorTypeNULL_POINTER,
                     "ProxyContext = ProxyLinkManager->LocateLinkedToModelFromID(GetFieldModel(), "
                     "ProxyTag._ModelID)");
        KOVZynSequenceOfInt aLocalTags;
        KOVOXA_CALL(ProxyContext->GetAssemblyTags(aLocalTags));
        // The proxy's context must begin with the tag just added for this level. The test comes
        // before the insertion, so a proxy that is passed over leaves nothing to undo.
        if (aLocalTags.Size() < 1 || aLocalTags[0] != ioFollowedPath[0])
          continue;
        // Each level inserts at the same position, so the proxy of a higher level ends up ahead of
        // those found below it.
        KOVOXA_CHECK(oProxyList->InsertAt(1, ProxyExpPtr) < 0, KOVOxaErrorTypeBAD_ALLOCATION,
                     "oProxyList->InsertAt(1, ProxyExpPtr)");
        // While tags remain, the search goes on from the proxy, whose call adds the next one. With
        // two tags the first call goes deeper at size 1, and the second, at size 2, compares
        // models instead.
        if (ioFollowedPath.Size() < aNbTags) {
          KOVOXA_CALL(ProxyExpPtr->BuildProxyPathToEntityFromAssemblyContext(
              iAssemblyContext, ioFollowedPath, oProxyList, oFound));
        } else if (ProxyExpPtr->GetFieldModel() == iAssemblyContext->GetSourceModel()) {
          oFound = 1;
        }
        // A deeper search that found nothing is undone as a wrong complete path is, so that
        // the next proxy starts from this level's path.
        if (!oFound)
          KOVOXA_CALL(Restore(aListCopy, aPathCopy, *oProxyList, ioFollowedPath));
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::CleanProxyLink() {
  KOVOXA_GUARD;
  {
    if (!(_StatusWord & KOVOxaStatusExternalLinked))
      return S_OK;
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
    KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER, "aLink = (KOVOxaExternalLink*)_ExternalData");
    // The item is itself a proxy here; its own link is left alone, since only proxies that
    // designate this item are to go.
    if (aLink->GetType() == KOVOxaExternalLinkTypeTo)
      return S_OK;
    // Each suppression takes its proxy out of the By link; the last one deletes the link, so
    // the link is read again from the item at every turn.
    const int aNbProxies = aLink->GetNbLinkedByEntity();
    // The starting number limits the turns, so the loop ends even if a suppression leaves its
    // proxy in the link.
    for (int i = 0; i < aNbProxies; ++i) {
      if (!(_StatusWord & KOVOxaStatusExternalLinked))
        break;
      aLink = static_cast<KOVOxaExternalLink*>(GetDataExternal());
      if (!aLink || aLink->GetNbLinkedByEntity() == 0)
        break;
      KOVOxaModelRootHandler_KOVOxaModelDataRoot aCurrentData;
      // The first entry is taken each time because the list shrinks as proxies go; an advancing
      // index would pass over some of them. The handle keeps hold of the proxy during its own
      // suppression.
      KOVOXA_CHECK((aCurrentData = aLink->GetLinkedByEntity()[0]).IsNull(),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "(aCurrentData = aLink->GetLinkedByEntity()[0]).IsNull()");
      // The suppression goes through the proxy's own field model, which need not be the model of
      // this item.
      KOVOXA_CALL(aCurrentData->GetFieldModel()->SuppressFromModel(aCurrentData));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
