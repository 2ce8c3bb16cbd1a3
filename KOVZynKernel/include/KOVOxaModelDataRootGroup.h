#pragma once
// A group: an entity of category Group (class type 2) that may both apply and be applied to.
// Its children list lives in its data extension.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelMemoryServices.h"

class KOVZYN_EXPORT KOVOxaModelDataRootGroup : public KOVOxaModelDataRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootGroup)
  // Stops the program unless the category is Group.
  KOVOxaModelDataRootGroup(const unsigned int& iTag, const int& iPhysicalType,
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
  unsigned char HadApplyTo() const { return !_ApplyToList.IsNull(); }
  unsigned char HadApplyBy() const { return !_ApplyByList.IsNull(); }

private:
  ~KOVOxaModelDataRootGroup() {}

  KOVOxaModelRootHandler_KOVOxaModelList _ApplyToList;
  KOVOxaModelRootHandler_KOVOxaModelList _ApplyByList;

  friend class KOVOxaModelDataRoot;
  friend class KOVOxaModelDataRootSet;
};
static_assert(sizeof(KOVOxaModelDataRootGroup) == sizeof(KOVOxaModelDataRoot) + 2 * sizeof(void*),
              "a group adds two list handles");
