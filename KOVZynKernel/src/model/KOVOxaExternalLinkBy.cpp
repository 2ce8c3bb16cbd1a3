// The By link: held by an entity that proxies designate.
#include "KOVOxaExternalLinkBy.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"

KOVOxaExternalLinkBy::KOVOxaExternalLinkBy(KOVOxaModelDataRoot* iDesignatedEntity)
    : KOVOxaExternalLink(KOVOxaExternalLinkTypeBy, iDesignatedEntity) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_OwnerPointer, KOVOxaErrorTypeNULL_POINTER, "_OwnerPointer");
    KOVOXA_CHECK(!_OwnerPointer->GetFieldModel()->GetAnalysisExplicitModel(),
                 KOVOxaErrorTypeNULL_POINTER,
                 "_OwnerPointer->GetFieldModel()->GetAnalysisExplicitModel()");
    // Comes after the checks, so an entity refused above keeps its external data and the link
    // stays unattached.
    KOVOXA_CALL(LinkToOwner());
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

KOVOxaExternalLinkBy::~KOVOxaExternalLinkBy() = default;

HRESULT KOVOxaExternalLinkBy::RemoveLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer) {
  int aRemoved = 0;
  const HRESULT aStatus = Unlist(iLinkedByPointer, aRemoved);
  // The link must have been created with new, and a caller must not use it after removing the last
  // proxy. The status is held in a local because no member can be read after the delete.
  if (aRemoved && _NbLinkedByEntity == 0)
    delete this; // the designated entity gets back its own external data
  return aStatus;
}
