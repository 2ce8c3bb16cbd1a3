#pragma once
// An entity (class type 3): one apply list, whose type its first use fixes: an entity either
// applies to items or is applied to, never both. Its children list lives in its data extension.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelMemoryServices.h"

class KOVZYN_EXPORT KOVOxaModelDataRootEntity : public KOVOxaModelDataRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootEntity)
  KOVOxaModelDataRootEntity(const unsigned int& iTag, const int& iPhysicalType,
                            const KOVOxaValue& iCategory);

  // The applier's half of an application: a new element whose target designates the item
  // (by tag and model ID, weak and not realised; or by handle), appended to the apply-to list.
  HRESULT AddApplyTo(const unsigned int& iApplyToTag, const int& iApplyToModelID,
                     const unsigned int& iApplyToNumber, const KOVOxaPosition& iApplyToPosition,
                     const KOVOxaApplyQualifier& iApplyToQualifier,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement);
  HRESULT AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                     const int& iApplyToModelID, const unsigned int& iApplyToNumber,
                     const KOVOxaPosition& iApplyToPosition,
                     const KOVOxaApplyQualifier& iApplyToQualifier,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement);
  HRESULT AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                     const int& iApplyToModelID, const KOVOxaPosition& iApplyToPosition,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement);
  HRESULT RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity, const int& iModelID,
                              KOVOxaModelListElement* iElement);
  HRESULT AddInApplyByList(KOVOxaModelDataRoot* iApplier, KOVOxaModelListElement* iElement);
  HRESULT AddInApplyByList(KOVOxaModelListElement* iElement);
  HRESULT RemoveInApplyByList(KOVOxaModelDataRoot* iApplier, const int& iModelID,
                              KOVOxaModelListElement*& oElement);
  HRESULT UnchainInApplyByList(const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement);
  HRESULT UpdateApplyList();
  HRESULT GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList, int iListType) const;
  HRESULT GetAndRemoveApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList, int iListType);
  unsigned char HadApplyTo() const;
  unsigned char HadApplyBy() const;

private:
  ~KOVOxaModelDataRootEntity() {}

  KOVOxaModelRootHandler_KOVOxaModelList _ApplyList;

  friend class KOVOxaModelDataRoot;
  friend class KOVOxaModelDataRootSet;
};
static_assert(sizeof(KOVOxaModelDataRootEntity) == sizeof(KOVOxaModelDataRoot) + sizeof(void*),
              "an entity adds one list handle");
