// The entity: a data root with one apply list, which is either an apply-to or an apply-by list,
// never both.
#include "KOVOxaModelDataRootEntity.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelDataRootApplyParts.h"

using namespace KOVOxaApplyParts;

KOVOxaModelDataRootEntity::KOVOxaModelDataRootEntity(const unsigned int& iTag,
                                                     const int& iPhysicalType,
                                                     const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootEntity, iTag, KOVOxaDataTypeEntity,
                          iPhysicalType, iCategory) {}

unsigned char KOVOxaModelDataRootEntity::HadApplyTo() const {
  return !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == KOVOxaListTypeApplyTo;
}

unsigned char KOVOxaModelDataRootEntity::HadApplyBy() const {
  return !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy;
}

HRESULT KOVOxaModelDataRootEntity::GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                                int iListType) const {
  if (!_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == iListType)
    oList = _ApplyList;
  else
    oList.Nullify();
  return S_OK;
}

HRESULT
KOVOxaModelDataRootEntity::GetAndRemoveApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                                 int iListType) {
  if (!_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == iListType) {
    oList = _ApplyList;
    _ApplyList.Nullify();
  } else {
    oList.Nullify();
  }
  return S_OK;
}

static void KOVOxaCheckEntityApplyBy(const KOVOxaModelRootHandler_KOVOxaModelList& iList) {
  KOVOXA_ASSERT(iList.IsNull() || iList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                "_ApplyList->GetListType() == KOVOxaListTypeApplyBy");
}

// An entity that applies to items cannot be applied to. A model stream can ask for it, so it
// is refused as an error rather than a stop of the program.
HRESULT KOVOxaModelDataRootEntity::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                    KOVOxaModelListElement* iElement) {
  MakeOwnModelCurrent(); // the list grows in the item's own pools, whoever applies
  return KOVOxaAddInApplyBy(_ApplyList, this, iApplier, iElement,
                            "_ApplyList->GetListType() != KOVOxaListTypeApplyBy");
}

HRESULT KOVOxaModelDataRootEntity::AddInApplyByList(KOVOxaModelListElement* iElement) {
  return AddInApplyByList(nullptr, iElement);
}

HRESULT KOVOxaModelDataRootEntity::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                       const int& iModelID,
                                                       KOVOxaModelListElement*& oElement) {
  if (_ApplyList.IsNull())
    return S_OK;
  KOVOxaCheckEntityApplyBy(_ApplyList);
  return KOVOxaRemoveFromApplyBy(*_ApplyList, iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootEntity::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  if (_ApplyList.IsNull())
    return S_OK;
  KOVOxaCheckEntityApplyBy(_ApplyList);
  return _ApplyList->UnChainListElement(iElement.GetAccess());
}

HRESULT KOVOxaModelDataRootEntity::UpdateApplyList() {
  // A list that its applications have all left has nothing to clean.
  if (_ApplyList.IsNull() || _ApplyList->GetListLength() == 0)
    return S_OK;
  return _ApplyList->RemoveDeletedEntries();
}

// An entity that is applied to cannot apply: refused before anything is bound.
static const char* const KOVOxaEntityAppliedText =
    "_ApplyList->GetListType() != KOVOxaListTypeApplyTo";

HRESULT KOVOxaModelDataRootEntity::AddApplyTo(
    const unsigned int& iApplyToTag, const int& iApplyToModelID, const unsigned int& iApplyToNumber,
    const KOVOxaPosition& iApplyToPosition, const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent(); // the target and its element come from the item's own pools
  const ByTag a{iApplyToTag, iApplyToModelID, iApplyToNumber, iApplyToPosition, iApplyToQualifier};
  return AppendTarget(
      _ApplyList, this, "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)", MakeByTag, &a,
      TargetText(true, IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier), false),
      oElement, KOVOxaEntityAppliedText);
}

HRESULT KOVOxaModelDataRootEntity::AddApplyTo(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo, const int& iApplyToModelID,
    const unsigned int& iApplyToNumber, const KOVOxaPosition& iApplyToPosition,
    const KOVOxaApplyQualifier& iApplyToQualifier,
    KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent(); // the target and its element come from the item's own pools
  const bool plain = IsPlainTarget(iApplyToNumber, iApplyToPosition, iApplyToQualifier);
  const ByHandle a{&iApplyTo,        iApplyToModelID,   iApplyToNumber,
                   iApplyToPosition, iApplyToQualifier, plain};
  return AppendTarget(_ApplyList, this, "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)",
                      MakeByHandle, &a, TargetText(false, plain, iApplyToModelID == -1), oElement,
                      KOVOxaEntityAppliedText);
}

HRESULT
KOVOxaModelDataRootEntity::AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyTo,
                                      const int& iApplyToModelID,
                                      const KOVOxaPosition& iApplyToPosition,
                                      KOVOxaModelRootHandler_KOVOxaModelListElement& oElement) {
  MakeOwnModelCurrent(); // the target and its element come from the item's own pools
  // Without number and qualifier the target is always plain.
  const ByHandle a{&iApplyTo,        iApplyToModelID,          0u,
                   iApplyToPosition, KOVOxaApplyQualifierLast, true};
  return AppendTarget(_ApplyList, this, "_ApplyList = AllocateApplyList(KOVOxaListTypeApplyTo)",
                      MakeByHandle, &a, TargetText(false, true, iApplyToModelID == -1), oElement,
                      KOVOxaEntityAppliedText);
}

HRESULT KOVOxaModelDataRootEntity::RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity,
                                                       const int& iModelID,
                                                       KOVOxaModelListElement* iElement) {
  return RemoveFromApplyTo(_ApplyList, "_ApplyList->GetListType() != KOVOxaListTypeApplyTo",
                           iAppliedEntity, iModelID, iElement);
}
