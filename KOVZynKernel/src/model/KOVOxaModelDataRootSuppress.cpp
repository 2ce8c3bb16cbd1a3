// Part of KOVOxaModelDataRoot: suppression of a data root, its apply lists and its children,
// and the cleaning of the items a suppression impacted.
#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVSysSimpleHashTable.h"

#include <utility>
#include <vector>

namespace {
using ElementHandle = KOVOxaModelRootHandler_KOVOxaModelListElement;
using ListHandle = KOVOxaModelRootHandler_KOVOxaModelList;
using RootHandle = KOVOxaModelRootHandler_KOVOxaModelRoot;

// The item an apply-to element targets: a data root, or the target data of a list element
// target (null for a weak target that is not realized).
KOVOxaModelDataRoot* AppliedItemOf(KOVOxaModelRoot* iTarget) {
  if (!iTarget)
    return nullptr;
  if (iTarget->IsInheritedFromDataRoot())
    return static_cast<KOVOxaModelDataRoot*>(iTarget);
  if (iTarget->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return static_cast<KOVOxaModelListElementTarget*>(iTarget)->GetTargetData();
  return nullptr;
}

// An item left with entries of suppressed items in its apply lists enters the table once.
HRESULT InsertImpacted(KOVSysSimpleHashTable* ioImpactedData, KOVOxaModelDataRoot* iItem) {
  KOVOXA_GUARD;
  {
    if (!iItem || iItem->IsSuppressed() || (iItem->GetDataStatus() & KOVOxaStatusCheck))
      return S_OK;
    KOVOXA_CHECK(ioImpactedData->Insert(iItem) == -1, KOVOxaErrorTypeINVALID_CONDITION,
                 "ioImpactedData->Insert(ImpactedDataPtr) == -1");
    KOVOXA_CALL(iItem->AddFlagToDataStatus(KOVOxaStatusCheck, 0));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The element under the list's cursor, with the two texts of a missing one.
HRESULT CurrentElement(KOVOxaModelList* iList, ElementHandle& oElement) {
  KOVOXA_GUARD;
  {
    KOVOxaModelListElement* anApplyListElementPtr;
    KOVOXA_CHECK(!(anApplyListElementPtr = iList->CurrentListElement()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "anApplyListElementPtr = aListPtr->CurrentListElement()");
    oElement = anApplyListElementPtr;
    KOVOXA_CHECK(oElement.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "(anApplyListElement = anApplyListElementPtr).IsNull()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The item's external link goes: the proxies that designate it stay proxies with unrealized
// links, and a proxy leaves the link of the entity it designates.
void RemoveExternalLinks(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioItem) {
  if (!(ioItem->GetDataStatus() & KOVOxaStatusExternalLinked) || !ioItem->GetDataExternal())
    return;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot aNone;
  if (static_cast<KOVOxaExternalLink*>(ioItem->GetDataExternal())->GetNbLinkedByEntity() > 0)
    KOVOxaModelExternalLinkManager::RemoveLink(aNone, ioItem);
  if (ioItem->IsProxy())
    KOVOxaModelExternalLinkManager::RemoveLink(ioItem, aNone);
}
} // namespace

HRESULT KOVOxaModelDataRoot::RemoveApplyToForSuppress(KOVOxaModelList* iApplyToList,
                                                      KOVOxaModelListElement* iApplyToListElement) {
  if (!iApplyToList)
    return E_FAIL;
  KOVOXA_ASSERT(iApplyToListElement, "iApplyToListElement");
  KOVOXA_GUARD;
  {
    ElementHandle aHold(iApplyToListElement);
    KOVOxaModelRoot* anElementData = iApplyToListElement->GetElementData(KOVOxaListTypeApplyTo);
    KOVOXA_ASSERT(anElementData, "anElementData");
    KOVOxaModelDataRoot* anApplyToFromElement = nullptr;
    if (anElementData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
      KOVOxaModelListElementTarget* aTarget =
          static_cast<KOVOxaModelListElementTarget*>(anElementData);
      if (aTarget->GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized)
        KOVOXA_ASSERT((anApplyToFromElement = aTarget->GetTargetData()),
                      "(anApplyToFromElement = "
                      "((KOVOxaModelListElementTarget*)(anElementData))->GetTargetData())");
    } else {
      KOVOXA_ASSERT(anElementData->IsInheritedFromDataRoot(), "0");
      anApplyToFromElement = static_cast<KOVOxaModelDataRoot*>(anElementData);
    }
    if (anApplyToFromElement)
      KOVOXA_CALL(anApplyToFromElement->UnchainInApplyByList(aHold));
    KOVOxaModelListElement* anElement = iApplyToListElement;
    KOVOXA_CALL(iApplyToList->Remove(anElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::RemoveApplyByForSuppress(KOVOxaModelList* iApplyByList,
                                                      KOVOxaModelListElement* iApplyByListElement) {
  if (!iApplyByList)
    return E_FAIL;
  KOVOXA_ASSERT(iApplyByListElement, "iApplyByListElement");
  KOVOXA_GUARD;
  {
    ElementHandle aHold(iApplyByListElement);
    KOVOxaModelRoot* anApplier = iApplyByListElement->GetElementData(KOVOxaListTypeApplyBy);
    if (anApplier && anApplier->IsInheritedFromDataRoot()) {
      KOVOxaModelDataRoot* anApplyByFromElement = static_cast<KOVOxaModelDataRoot*>(anApplier);
      KOVOxaModelListElement* anElement = iApplyByListElement;
      switch (anApplyByFromElement->GetClassType()) {
      case KOVOxaModelClassTypeDataRootGroup:
        KOVOXA_CALL(static_cast<KOVOxaModelDataRootGroup*>(anApplyByFromElement)
                        ->RemoveInApplyToList(nullptr, -1, anElement));
        break;
      case KOVOxaModelClassTypeDataRootEntity:
        KOVOXA_CALL(static_cast<KOVOxaModelDataRootEntity*>(anApplyByFromElement)
                        ->RemoveInApplyToList(nullptr, -1, anElement));
        break;
      default:
        break;
      }
    }
    KOVOxaModelListElement* anElement = iApplyByListElement;
    KOVOXA_CALL(iApplyByList->Remove(anElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Both apply lists are emptied the same way: each application leaves the item's list and the
// other side's list at once. With a table, the other side is also collected as impacted, so
// that it is cleaned once more and loses its Check mark at the end.
HRESULT KOVOxaModelDataRoot::SuppressApplyTo(KOVSysSimpleHashTable* ioImpactedData) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(GetDataType() > KOVOxaDataTypeEntity, KOVOxaErrorTypeKO, "");
    ListHandle aList;
    KOVOXA_CALL(GetApplyList(aList, KOVOxaListTypeApplyTo));
    if (aList.IsNull() || aList->IsMustBeEmpty())
      return S_OK;
    RootHandle aData;
    for (aList->First(aData); aList->GetListLength() != 0; aList->First(aData)) {
      ElementHandle anElement;
      KOVOXA_CALL(CurrentElement(aList, anElement));
      KOVOxaModelRoot* aListCurrent = aData.GetAccess();
      KOVOXA_CHECK(!aListCurrent ||
                       (!aListCurrent->IsInheritedFromDataRoot() &&
                        !aListCurrent->IsAKindOf(KOVOxaModelClassTypeListElementTarget)),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "!aListCurrent->IsAKindOf(KOVOxaModelClassType(KOVOxaModelListElementTarget))");
      if (ioImpactedData)
        KOVOXA_CALL(InsertImpacted(ioImpactedData, AppliedItemOf(aListCurrent)));
      KOVOXA_CALL(RemoveApplyToForSuppress(aList, anElement.GetAccess()));
    }
    ListHandle aDetached;
    KOVOXA_CALL(GetAndRemoveApplyList(aDetached, KOVOxaListTypeApplyTo));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::SuppressApplyBy(KOVSysSimpleHashTable* ioImpactedData) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(GetDataType() > KOVOxaDataTypeEntity, KOVOxaErrorTypeKO, "");
    ListHandle aList;
    KOVOXA_CALL(GetApplyList(aList, KOVOxaListTypeApplyBy));
    if (aList.IsNull() || aList->IsMustBeEmpty())
      return S_OK;
    RootHandle aData;
    for (aList->First(aData); aList->GetListLength() != 0; aList->First(aData)) {
      ElementHandle anElement;
      KOVOXA_CALL(CurrentElement(aList, anElement));
      // An applier of another model keeps its application by tag and model ID: the element
      // only leaves this list. When its target cannot be unrealised, the application is cut
      // on both sides, so that nothing of the other model holds the item.
      if (anElement->IsWeakLink() && SUCCEEDED(anElement->UnRealizeTarget(KOVOxaListTypeApplyBy))) {
        KOVOXA_CALL(aList->UnChainListElement(anElement.GetAccess()));
        continue;
      }
      KOVOxaModelDataRoot* anApplier = nullptr;
      if (!aData.IsNull() && aData->IsInheritedFromDataRoot())
        anApplier = static_cast<KOVOxaModelDataRoot*>(aData.GetAccess());
      if (ioImpactedData && anApplier && !anApplier->IsSuppressed() &&
          !(anApplier->GetDataStatus() & KOVOxaStatusCheck)) {
        KOVOXA_ASSERT(ioImpactedData->Insert(anApplier) != -1,
                      "ioImpactedData->Insert(ImpactedDataPtr) != -1");
        KOVOXA_CALL(anApplier->AddFlagToDataStatus(KOVOxaStatusCheck, 0));
      }
      KOVOXA_CALL(RemoveApplyByForSuppress(aList, anElement.GetAccess()));
    }
    ListHandle aDetached;
    KOVOXA_CALL(GetAndRemoveApplyList(aDetached, KOVOxaListTypeApplyBy));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::UpdateApplyList() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!(GetDataType() == KOVOxaDataTypeEntity || GetDataType() == KOVOxaDataTypeSet),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(GetDataType() == KOVOxaDataTypeEntity || GetDataType() == KOVOxaDataTypeSet)");
    ClearStatusBits(KOVOxaStatusCheck);
    switch (GetClassType()) {
    case KOVOxaModelClassTypeDataRootEntity:
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootEntity*>(this)->UpdateApplyList());
      break;
    case KOVOxaModelClassTypeDataRootGroup:
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootGroup*>(this)->UpdateApplyList());
      break;
    case KOVOxaModelClassTypeDataRootSet:
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootSet*>(this)->UpdateApplyList());
      break;
    default:
      break;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The children that only a suppressed item held are suppressed after it, from a work list
// rather than by recursion, so that a deep chain cannot exhaust the stack.
void KOVOxaModelDataRoot::Suppress(KOVSysSimpleHashTable* ioImpactedData) {
  std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot> aPending;
  SuppressItem(ioImpactedData, aPending);
  while (!aPending.empty()) {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aChild = std::move(aPending.back());
    aPending.pop_back();
    aChild->SuppressItem(ioImpactedData, aPending);
  }
}

// The steps run in order; a failure is recorded and ends the suppression of the item there.
void KOVOxaModelDataRoot::SuppressItem(
    KOVSysSimpleHashTable* ioImpactedData,
    std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot>& ioPending) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this);
  KOVOxaModelFieldModel* myFieldModel = GetFieldModel();
  KOVOXA_GUARD;
  {
    _RootHeader._Byte1 |= KOVOxaModelRootSuppressedMask;
    if (ioImpactedData && ioImpactedData->Remove(this))
      ClearStatusBits(KOVOxaStatusCheck);
    // A caller that did not detach the parents: the links are reference cycles that would
    // keep both sides alive.
    if (!_ParentList.IsNull() && _ParentList->GetListLength() != 0)
      myFieldModel->DetachParentsForSuppress(this);
    if (HadCollectors())
      KOVOXA_CALL(UnlinkAllCollectorsFromCharac());
    if (IsLocked())
      KOVOXA_CALL(myFieldModel->RemoveFromModelDataCollection(this));

    const KOVOxaDataType aDataType = GetDataType();
    // A characteristic has no category.
    const KOVOxaValue aCategory =
        aDataType == KOVOxaDataTypeCharac ? KOVOxaValueLast : GetDataCategory();
    const bool aLinked = (_StatusWord & KOVOxaStatusExternalLinked) != 0;
    // Binding passes over a proxy element that no proxy points at: its link still keeps the
    // element's mesh number, not a datum of the provider.
    const bool anUnboundProxyElement =
        aLinked && aCategory == KOVOxaValueElement && IsProxy() && !IsPointedByProxy();
    if (aDataType <= KOVOxaDataTypeEntity && (_StatusWord & KOVOxaStatusExtPointer) &&
        (aCategory == KOVOxaValueNode || aCategory == KOVOxaValueElement) && _ExternalData &&
        !anUnboundProxyElement) {
      void* aDatum = aLinked
                         ? (void*)(uintptr_t) static_cast<KOVOxaExternalLink*>(GetDataExternal())
                               ->_ExternalPointer
                         : GetDataExternal();
      if (aDatum && myFieldModel->IsLinkToMesh()) {
        KOVIZynMeshProvider* aModelMeshProvider;
        KOVOXA_CHECK(!(aModelMeshProvider = myFieldModel->_MeshProvider),
                     KOVOxaErrorTypeNULL_POINTER,
                     "aModelMeshProvider = myFieldModel->_ModelMeshProvider");
        const HRESULT anUnbound = aCategory == KOVOxaValueNode
                                      ? aModelMeshProvider->UnbindNode(aDatum, aCategory)
                                      : aModelMeshProvider->UnbindElement(aDatum, aCategory);
        // A refusal ends the suppression, but the links go all the same: left behind, they
        // would outlive the model.
        if (FAILED(anUnbound) && aLinked)
          RemoveExternalLinks(self);
        KOVOXA_CALL(anUnbound);
      }
    }
    if (!aLinked) {
      if (aDataType == KOVOxaDataTypeEntity && aCategory == KOVOxaValueIExpression &&
          (_StatusWord & KOVOxaStatusExtPointer) && _ExternalData) {
        KOVOxaModelExternalData* anExpression =
            static_cast<KOVOxaModelExternalData*>(GetDataExternal());
        anExpression->SetObsolete(1);
        _ExternalData = 0;
        anExpression->Release();
      }
    } else {
      RemoveExternalLinks(self);
    }
    if (aDataType == KOVOxaDataTypeCharac) {
      ReleaseOwnCollector();
      return;
    }
    if (HadApplyTo())
      KOVOXA_CALL(SuppressApplyTo(ioImpactedData));
    if (HadApplyBy())
      KOVOXA_CALL(SuppressApplyBy(ioImpactedData));

    if (KOVOxaModelList* aChildrenListPtr = GetChildrenList()) {
      ListHandle aHold(aChildrenListPtr);
      RootHandle aListCurrent;
      // Every branch takes the child out of the list: the walk restarts from the first.
      for (aChildrenListPtr->First(aListCurrent); aChildrenListPtr->GetListLength() != 0;
           aChildrenListPtr->First(aListCurrent)) {
        KOVOxaModelListElement* aListElementFromChildPtr;
        KOVOXA_CHECK(!(aListElementFromChildPtr = aChildrenListPtr->CurrentListElement()),
                     KOVOxaErrorTypeNULL_POINTER,
                     "aListElementFromChildPtr = aChildrenListPtr->CurrentListElement()");
        KOVOxaModelDataRoot* aCurrentDataRootPtr;
        KOVOXA_CHECK(!(aCurrentDataRootPtr = (KOVOxaModelDataRoot*)aListCurrent.GetAccess()),
                     KOVOxaErrorTypeNULL_POINTER,
                     "aCurrentDataRootPtr = (KOVOxaModelDataRoot*)(aListCurrent.operator "
                     "KOVOxaModelRoot*())");
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aChild(aCurrentDataRootPtr);
        const bool aShared = aChild->GetParentNumber() > 1;
        const bool anIsolated = (aChild->GetDataStatus() & KOVOxaStatusIsolated) != 0;
        KOVOxaModelListElement* anElement = aListElementFromChildPtr;
        KOVOXA_CALL(aChild->RemoveParentForSuppress(aChildrenListPtr, anElement));
        if (aShared)
          continue;
        if (anIsolated) {
          // What an orphan's isolated child becomes is left as it is: neither registered nor
          // suppressed, held by whoever holds it.
          if (!IsOrphan() && aChild->GetParentNumber() == 0 && !aChild->IsOrphan())
            KOVOXA_CALL(myFieldModel->InsertOrphanModelData(aChild.GetAccess()));
          continue;
        }
        aChild->SetDataRootFlag(KOVOxaModelRootSuppressedMask, 1);
        ioPending.push_back(std::move(aChild));
      }
    }
    // The children list and the extension go with the item.
    if (GetClassType() == KOVOxaModelClassTypeDataRootSet)
      static_cast<KOVOxaModelDataRootSet*>(this)->_ChildrenList.Nullify();
    else if (!_DataExtension.IsNull()) {
      ListHandle aChildren;
      KOVOXA_CALL(_DataExtension->GetAndRemoveChildrenList(aChildren));
    }
    _DataExtension.Nullify();
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

HRESULT KOVOxaModelDataRoot::GetParentListForSuppress(KOVOxaModelList*& oParentList) const {
  oParentList = _ParentList.GetAccess();
  return S_OK;
}

HRESULT KOVOxaModelDataRoot::RemoveParentForSuppress(KOVOxaModelList* iChildrenList,
                                                     KOVOxaModelListElement*& ioElement) {
  if (!iChildrenList)
    return E_FAIL;
  KOVOXA_GUARD;
  {
    // The element is shared by both lists: held until both have let it go.
    KOVOxaModelRootHandler_KOVOxaModelListElement hold(ioElement);
    KOVOxaModelListElement* anElement = ioElement;
    KOVOXA_CALL(_ParentList->Remove(anElement));
    anElement = hold.GetAccess();
    KOVOXA_CALL(iChildrenList->Remove(anElement));
    ioElement = nullptr;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
