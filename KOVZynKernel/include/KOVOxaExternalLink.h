#pragma once
// A link between field models, held in the external data of the data root that owns it: a To
// link on a proxy names the entity it stands for; a By link on that entity lists the proxies
// that designate it. While a link is attached its owner carries ExtPointer and ExternalLinked,
// and the link keeps the external pointer the owner had before. Heap objects, not counted:
// the owner's external data is the only way to them.
#include "KOVOxaExplicitTag.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;

enum KOVOxaExternalLinkType : int { KOVOxaExternalLinkTypeTo = 0, KOVOxaExternalLinkTypeBy = 1 };

enum KOVOxaExternalLinkToType : int {
  KOVOxaExternalLinkToTypeRealized = 0,
  KOVOxaExternalLinkToTypeUnRealized = 1,
  KOVOxaExternalLinkToTypeLast = 2
};

class KOVZYN_EXPORT KOVOxaExternalLink {
public:
  // Detaches the link from its owner when it is attached there.
  virtual ~KOVOxaExternalLink();

  // The proxies that designate the owner. A By link exists for them; a To link lists the
  // proxies that designate its owner when that owner is itself a proxy.
  virtual int GetNbLinkedByEntity() const;
  virtual KOVOxaExternalLinkToType GetLinkToType() const;
  virtual KOVOxaModelDataRoot* const* GetLinkedByEntity() const;
  virtual HRESULT GetTag(KOVOxaExplicitTag& oTag) const;
  virtual HRESULT GetPointers(KOVOxaModelDataRoot*& oDataRoot,
                              KOVOxaModelFieldModel*& oFieldModel) const;
  // The first proxy of that model, not dead, among those that designate the owner.
  virtual KOVOxaModelDataRoot* GetLinkedByPointerInModel(const KOVOxaModelFieldModel* iModel);
  virtual HRESULT Realize();
  virtual HRESULT UnRealize();
  virtual HRESULT AddLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer);
  virtual HRESULT RemoveLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer);
  virtual const KOVOxaModelFieldModel*
  GetModelLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer);

  KOVOxaExternalLinkType GetType() const { return _ExternalLinkType; }
  KOVOxaModelDataRoot* GetOwner() const { return _OwnerPointer; }
  // 1 while the link is the owner's external data.
  unsigned char IsAttached() const { return _Attached; }

  // The owner's previous external pointer, or, on a To link, its external tag.
  uint64_t _ExternalPointer;

protected:
  KOVOxaExternalLink(KOVOxaExternalLinkType iType, KOVOxaModelDataRoot* iOwner);
  KOVOxaExternalLink(const KOVOxaExternalLink&) = delete;
  KOVOxaExternalLink& operator=(const KOVOxaExternalLink&) = delete;

  HRESULT LinkToOwner();
  HRESULT UnlinkToOwner();
  // Takes the proxy out of the list (oRemoved 1 when it was there); never deletes the link.
  HRESULT Unlist(KOVOxaModelDataRoot* iLinkedByPointer, int& oRemoved);
  // Every proxy still listed forgets the owner: its To link becomes unrealized.
  void ForgetLinkedBy();
  // Frees the array of proxies unless it is the one-entry storage of the link.
  void ReleaseArray();

  KOVOxaExternalLinkType _ExternalLinkType;
  KOVOxaModelDataRoot* _OwnerPointer;
  KOVOxaModelDataRoot** _LinkedByExplicitPointer;
  int _NbLinkedByEntity;
  unsigned char _Attached;
  // Whether the owner had ExtPointer when the link was attached: detaching restores it so.
  unsigned char _OwnerHadExtPointer;
  // The array of a single proxy (a second one moves both to a guarded allocation).
  KOVOxaModelDataRoot* _FirstLinkedBy;

  friend class KOVOxaModelExternalLinkManager;
};
