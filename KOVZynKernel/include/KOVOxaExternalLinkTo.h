#pragma once
// The link held by a proxy: the entity it stands for, by explicit tag (data tag and the model
// ID of its field model in the proxy's link manager) or, once realized, by address. A realized
// link is listed in the link of the entity it designates.
#include "KOVOxaExternalLink.h"

class KOVZynReferencePath;

class KOVZYN_EXPORT KOVOxaExternalLinkTo : public KOVOxaExternalLink {
public:
  // Realized on iExplicitPtr, whose model the proxy's link manager knows by ioToPath; the
  // proxy is entered in the entity's link (a By link is made when it has none). A link the
  // proxy cannot take (it already holds one) stays unrealized on the entity's tag.
  KOVOxaExternalLinkTo(KOVOxaModelDataRoot* iProxy, KOVOxaModelDataRoot* iExplicitPtr,
                       KOVZynReferencePath* ioToPath);
  // Unrealized on the explicit tag.
  KOVOxaExternalLinkTo(KOVOxaModelDataRoot* iProxy, const KOVOxaExplicitTag& iExplicitTag);
  // A realized link first leaves the list of the entity it designates.
  ~KOVOxaExternalLinkTo() override;

  KOVOxaExternalLinkToType GetLinkToType() const override { return _LinkToType; }
  HRESULT GetTag(KOVOxaExplicitTag& oTag) const override;
  // Realizes an unrealized link first; two nulls when the linked model is not loaded.
  HRESULT GetPointers(KOVOxaModelDataRoot*& oDataRoot,
                      KOVOxaModelFieldModel*& oFieldModel) const override;
  // Resolves the tag in the linked model and enters the proxy in the designated entity's link;
  // a linked model that is not loaded leaves the link unrealized and succeeds.
  HRESULT Realize() override;
  // Forgets the address, keeps the tag, and takes the proxy out of the entity's link.
  HRESULT UnRealize() override;

protected:
  // Back to the tag of the designated entity without touching that entity's link.
  void ForgetTarget();

  union {
    uint64_t _UnRealizedLink;
    KOVOxaModelDataRoot* _RealizedLink;
  };
  KOVOxaExternalLinkToType _LinkToType;
  int _ModelID;

  friend class KOVOxaExternalLink;
  friend class KOVOxaModelExternalLinkManager;
};
