#pragma once
// The link held by an entity that proxies designate: the list of those proxies, in the order
// they were realized. It deletes itself when its last proxy is removed.
#include "KOVOxaExternalLink.h"

class KOVZYN_EXPORT KOVOxaExternalLinkBy : public KOVOxaExternalLink {
public:
  // Attached to the designated entity unless its model has no host pointer or it holds a link.
  explicit KOVOxaExternalLinkBy(KOVOxaModelDataRoot* iDesignatedEntity);
  ~KOVOxaExternalLinkBy() override;
  // At 0 proxies the link deletes itself: the caller must not use it afterwards.
  HRESULT RemoveLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer) override;
};
