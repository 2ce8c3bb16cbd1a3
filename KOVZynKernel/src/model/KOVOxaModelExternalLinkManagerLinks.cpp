// The link manager's operations on the links between proxies and the entities they designate.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLinkTo.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"

#include <new>

namespace {
// Creates and removes the links by which a proxy designates an entity. The proxy holds a To link;
// once that link is realized, the entity holds a link of its own that lists its proxies, so both
// ends have to change together. AddLink builds the To link, and RemoveLink finds it again through
// the item's status bits and external data, which LinkOf checks and reads. The overload taking a
// tag first resolves it to an entity, then hands over to the one taking two handles.
typedef KOVOxaModelRootHandler_KOVOxaModelDataRoot DataHandle;

// The link the item holds, with the two status checks of the removals.
HRESULT LinkOf(KOVOxaModelDataRoot* iItem, unsigned char iCheckExtPointer,
               KOVOxaExternalLink*& oLink, const char* iNullText) {
  KOVOXA_GUARD;
  {
    const int aStatus = iItem->GetDataStatus();
    // The ExtPointer bit is asked for only on the proxy named by the caller; for entities, and for
    // proxies met in an entity's list, the argument is 0.
    if (iCheckExtPointer)
      KOVOXA_CHECK(!(aStatus & KOVOxaStatusExtPointer), KOVOxaErrorTypeINVALID_CONDITION,
                   "!(aStatus & KOVOxaStatusExtPointer)");
    KOVOXA_CHECK(!(aStatus & KOVOxaStatusExternalLinked), KOVOxaErrorTypeINVALID_CONDITION,
                 "!(aStatus & KOVOxaStatusExternalLinked)");
    KOVOXA_CHECK(!(oLink = static_cast<KOVOxaExternalLink*>(iItem->GetDataExternal())),
                 KOVOxaErrorTypeNULL_POINTER, iNullText);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Nothing is handed to the caller: the link's constructor attaches it to ioFrom, and RemoveLink
// later gets it back from there with LinkOf.
HRESULT KOVOxaModelExternalLinkManager::AddLink(DataHandle& ioFrom,
                                                const KOVOxaExplicitTag& iExplicitTagTo) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioFrom.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "ioFrom.IsNull()");
    KOVOXA_CHECK(ioFrom->IsProxy(), KOVOxaErrorTypeINVALID_CONDITION, "ioFrom->IsProxy()");
    // An item pointed by proxies keeps its By link: it cannot hold a second link.
    KOVOXA_CHECK(ioFrom->GetDataStatus() & KOVOxaStatusExternalLinked,
                 KOVOxaErrorTypeINVALID_CONDITION, "ioFrom is ExternalLinked");
    KOVOxaExternalLinkTo* aLinkTo;
    KOVOXA_CHECK(!(aLinkTo = new (std::nothrow) KOVOxaExternalLinkTo(ioFrom, iExplicitTagTo)),
                 KOVOxaErrorTypeBAD_ALLOCATION,
                 "aLinkTo = new KOVOxaExternalLinkTo(ioFrom, iExplicitTagTo)");
    // A constructor returns no status, so IsAttached tells whether the link took hold; an
    // unattached one has no owner and is deleted here.
    if (!aLinkTo->IsAttached()) {
      delete aLinkTo;
      KOVOXA_CALL(E_FAIL);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Handles three ways to name a link: both ends, the proxy alone, or the entity alone. With a
// proxy, that single link goes, and a given ioTo must agree with it; with the entity alone, every
// listed proxy is unbound. Two null handles are refused.
HRESULT KOVOxaModelExternalLinkManager::RemoveLink(DataHandle& ioFrom, DataHandle& ioTo) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioTo.IsNull() && ioFrom.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "ioTo.IsNull() && ioFrom.IsNull()");
    if (!ioFrom.IsNull()) {
      KOVOxaExternalLink* aLink = nullptr;
      KOVOXA_CALL(
          LinkOf(ioFrom, 1, aLink, "aLinkTo = (KOVOxaExternalLinkTo*)(ioFrom->GetDataExternal())"));
      KOVOXA_CHECK(aLink->GetType() != KOVOxaExternalLinkTypeTo, KOVOxaErrorTypeINVALID_CONDITION,
                   "aLinkTo->GetType() != KOVOxaExternalLinkTypeTo");
      KOVOxaExternalLinkTo* aLinkTo = static_cast<KOVOxaExternalLinkTo*>(aLink);
      // An unrealized link knows its target by tag alone, so there is no entity-side list to
      // update and deleting the To link is enough.
      if (aLinkTo->GetLinkToType() != KOVOxaExternalLinkToTypeRealized) {
        KOVOxaModelFieldModel* aFieldModel;
        KOVOXA_CHECK(!(aFieldModel = ioFrom->GetFieldModel()), KOVOxaErrorTypeNULL_POINTER,
                     "aFieldModel = ioFrom->GetFieldModel()");
        // The proxy's manager has to be fetched before aFieldModel is reused for the model of
        // ioTo, because the model ID in the tag is looked up from the proxy's side.
        const KOVOxaModelExternalLinkManager* aLinkManager = aFieldModel->GetLinkManager();
        KOVOxaExplicitTag aTagFromLink;
        KOVOXA_CALL(aLinkTo->GetTag(aTagFromLink));
        if (!ioTo.IsNull()) {
          KOVOXA_CHECK(!(aFieldModel = ioTo->GetFieldModel()), KOVOxaErrorTypeNULL_POINTER,
                       "aFieldModel = ioTo->GetFieldModel()");
          KOVOXA_CHECK(!aLinkManager->LocateLinkedToModelFromID(aFieldModel, aTagFromLink._ModelID),
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "!aLinkManager->LocateLinkedToModelFromID(aFieldModel, "
                       "aTagFromLink._ModelID)");
        }
        delete aLinkTo;
        return S_OK;
      }
      KOVOxaModelDataRoot* anExplicitPtrFromLink = nullptr;
      KOVOxaModelFieldModel* aFieldModelFromLink = nullptr;
      KOVOXA_CALL(aLinkTo->GetPointers(anExplicitPtrFromLink, aFieldModelFromLink));
      if (!ioTo.IsNull()) {
        KOVOxaModelDataRoot* anExplicitPtr;
        KOVOXA_CHECK((anExplicitPtr = ioTo.operator KOVOxaModelDataRoot*()) !=
                         anExplicitPtrFromLink,
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "(anExplicitPtr = ioTo.operator KOVOxaModelDataRoot* ()) != "
                     "anExplicitPtrFromLink");
        KOVOxaModelFieldModel* aFieldModel;
        KOVOXA_CHECK(!(aFieldModel = ioTo->GetFieldModel()), KOVOxaErrorTypeNULL_POINTER,
                     "aFieldModel = ioTo->GetFieldModel()");
        KOVOXA_CHECK(aFieldModel != aFieldModelFromLink, KOVOxaErrorTypeINVALID_CONDITION,
                     "aFieldModel != aFieldModelFromLink");
      } else {
        ioTo = anExplicitPtrFromLink;
      }
      KOVOxaExternalLink* aLinkBy = nullptr;
      KOVOXA_CALL(
          LinkOf(ioTo, 0, aLinkBy, "aLinkBy = (KOVOxaExternalLinkBy*)(ioTo->GetDataExternal())"));
      KOVOXA_CALL(aLinkBy->RemoveLinkedByPointer(ioFrom));
      aLinkTo->ForgetTarget(); // unlisted already
      delete aLinkTo;
      return S_OK;
    }
    // The entity is unbound from every proxy that designates it; they stay proxies.
    KOVOxaExternalLink* aLinkBy = nullptr;
    KOVOXA_CALL(
        LinkOf(ioTo, 0, aLinkBy, "aLinkBy = (KOVOxaExternalLinkBy*)(ioTo->GetDataExternal())"));
    // A By link deletes itself with its last proxy: it is never read after that step.
    const bool aSelfDeleting = aLinkBy->GetType() == KOVOxaExternalLinkTypeBy;
    // The list shrinks by one on each pass, so entry 0 is taken and the count read again. With
    // three proxies aCount runs 3, 2, 1; at 1 aLast is set before the unlisting, and a By link is
    // left through the break without another read.
    for (int aCount = aLinkBy->GetNbLinkedByEntity(); aCount > 0;
         aCount = aLinkBy->GetNbLinkedByEntity()) {
      DataHandle aLinkedByEntity(aLinkBy->GetLinkedByEntity()[0]);
      KOVOxaExternalLink* aLink = nullptr;
      KOVOXA_CALL(LinkOf(aLinkedByEntity, 0, aLink,
                         "aLinkTo = (KOVOxaExternalLinkTo*)(aLinkedByEntity->GetDataExternal())"));
      const bool aLast = aCount == 1;
      KOVOxaExternalLinkTo* aLinkTo = nullptr;
      // UnRealize is tried only on a realized To link whose target is this very entity; otherwise
      // aLinkTo stays null and the proxy is just taken off the list, its own link untouched.
      if (aLink->GetType() == KOVOxaExternalLinkTypeTo &&
          static_cast<KOVOxaExternalLinkTo*>(aLink)->GetLinkToType() ==
              KOVOxaExternalLinkToTypeRealized &&
          static_cast<KOVOxaExternalLinkTo*>(aLink)->_RealizedLink == ioTo.GetAccess())
        aLinkTo = static_cast<KOVOxaExternalLinkTo*>(aLink);
      // Unrealizing takes the proxy out of the entity's link; when it cannot, the proxy is
      // taken out here and forgets the entity all the same.
      if (!aLinkTo || FAILED(aLinkTo->UnRealize())) {
        if (aLinkTo)
          aLinkTo->ForgetTarget();
        KOVOXA_CALL(aLinkBy->RemoveLinkedByPointer(aLinkedByEntity));
      }
      if (aLast && aSelfDeleting)
        break;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ioFrom must not be null, as it is dereferenced before the other overload's checks.
HRESULT KOVOxaModelExternalLinkManager::RemoveLink(DataHandle& ioFrom,
                                                   const KOVOxaExplicitTag& iExplicitTagTo) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* aFieldModel;
    KOVOXA_CHECK(!(aFieldModel = ioFrom->GetFieldModel()), KOVOxaErrorTypeNULL_POINTER,
                 "aFieldModel = ioFrom->GetFieldModel()");
    KOVOxaModelFieldModel* aLinkedModel = nullptr;
    KOVOXA_CALL(
        aFieldModel->GetLinkManager()->GetModelFromID(iExplicitTagTo._ModelID, aLinkedModel));
    DataHandle aLinkedEntity;
    // A model that is not found, or a tag unknown in it, leaves aLinkedEntity null; the call below
    // then removes the link of ioFrom without comparing its target.
    if (aLinkedModel)
      KOVOXA_CALL(
          KOVOxaModelFieldModel::LinkWithTag(iExplicitTagTo._DataTag, aLinkedEntity, aLinkedModel));
    KOVOXA_CALL(RemoveLink(ioFrom, aLinkedEntity));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
