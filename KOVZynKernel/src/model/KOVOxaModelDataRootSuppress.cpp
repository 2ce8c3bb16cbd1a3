// Part of KOVOxaModelDataRoot: suppression of a data root and the detaching of its parents.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"

namespace {
using ElementHandle = KOVOxaModelRootHandler_KOVOxaModelListElement;

// The applier's apply-to list takes the element out.
void RemoveFromAppliersList(KOVOxaModelDataRoot* iApplier, KOVOxaModelListElement* iElement) {
  switch (iApplier->GetClassType()) {
  case KOVOxaModelClassTypeDataRootGroup:
    static_cast<KOVOxaModelDataRootGroup*>(iApplier)->RemoveInApplyToList(nullptr, -1, iElement);
    break;
  case KOVOxaModelClassTypeDataRootEntity:
    static_cast<KOVOxaModelDataRootEntity*>(iApplier)->RemoveInApplyToList(nullptr, -1, iElement);
    break;
  default:
    break;
  }
}

// Both sides of every application this list holds are cut, then the list is empty.
void CutApplications(KOVOxaModelList* iList) {
  if (!iList)
    return;
  KOVOxaModelRootHandler_KOVOxaModelList hold(iList);
  const bool applyBy = iList->GetListType() == KOVOxaListTypeApplyBy;
  KOVOxaModelRootHandler_KOVOxaModelRoot data;
  for (iList->First(data); iList->GetListLength() != 0; iList->First(data)) {
    ElementHandle e(iList->CurrentListElement());
    if (e.IsNull())
      break;
    // An applier of another model keeps its application, by tag and model ID again: the
    // element only leaves this list. When its target cannot be unrealised, the application is
    // cut on both sides, so that nothing of the other model holds the item.
    if (applyBy && e->IsWeakLink() && SUCCEEDED(e->UnRealizeTarget(KOVOxaListTypeApplyBy))) {
      if (FAILED(iList->UnChainListElement(e.GetAccess())))
        break;
      continue;
    }
    if (applyBy) {
      KOVOxaModelRoot* anApplier = e->GetElementData(KOVOxaListTypeApplyBy);
      if (anApplier && anApplier->IsInheritedFromDataRoot())
        RemoveFromAppliersList(static_cast<KOVOxaModelDataRoot*>(anApplier), e.GetAccess());
    } else {
      KOVOxaModelRoot* aTarget = e->GetElementData(KOVOxaListTypeApplyTo);
      KOVOxaModelDataRoot* anApplied = nullptr;
      if (aTarget && aTarget->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
        anApplied = static_cast<KOVOxaModelListElementTarget*>(aTarget)->GetTargetData();
      else if (aTarget && aTarget->IsInheritedFromDataRoot())
        anApplied = static_cast<KOVOxaModelDataRoot*>(aTarget);
      if (anApplied)
        anApplied->UnchainInApplyByList(e);
    }
    KOVOxaModelListElement* anElement = e.GetAccess();
    if (FAILED(iList->Remove(anElement)))
      break;
  }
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

// What suppression needs of the relations so far: the item leaves both sides of every
// parent-child link (a link is a reference cycle between the two items, which would otherwise
// outlive them both) and its model's collection, and loses its external link. Children left
// without a parent stay in the collection; applications are cut on both sides as well, except
// that an applier of another model only has its target unrealized. Collectors are cleaned by
// their own part.
void KOVOxaModelDataRoot::Suppress(KOVSysSimpleHashTable*) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this);
  RemoveExternalLinks(self);
  KOVOxaModelRootHandler_KOVOxaModelRoot anOther;
  if (KOVOxaModelList* aParentList = _ParentList.GetAccess()) {
    for (aParentList->First(anOther); !anOther.IsNull(); aParentList->First(anOther)) {
      KOVOxaModelRootHandler_KOVOxaModelListElement e(aParentList->CurrentListElement());
      KOVOxaModelListElement* anElement = e.GetAccess();
      if (!anElement || FAILED(aParentList->Remove(anElement)))
        break;
      static_cast<KOVOxaModelDataRoot*>(anOther.GetAccess())->RemoveInChildrenList(this, anElement);
    }
  }
  if (KOVOxaModelList* aChildrenList = GetChildrenList()) {
    KOVOxaModelRootHandler_KOVOxaModelList hold(aChildrenList);
    for (aChildrenList->First(anOther); !anOther.IsNull(); aChildrenList->First(anOther)) {
      KOVOxaModelRootHandler_KOVOxaModelListElement e(aChildrenList->CurrentListElement());
      KOVOxaModelListElement* anElement = e.GetAccess();
      KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(anOther.GetAccess());
      if (!anElement)
        break;
      if (!aChild->_ParentList.IsNull())
        aChild->_ParentList->Remove(anElement);
      anElement = e.GetAccess();
      if (FAILED(aChildrenList->Remove(anElement)))
        break;
    }
  }
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    if (!_DataExtension.IsNull() && _DataExtension->HadApplyBy()) {
      KOVOxaModelRootHandler_KOVOxaModelList list;
      _DataExtension->GetApplyByList(list);
      CutApplications(list);
    }
    break;
  case KOVOxaModelClassTypeDataRootGroup:
    CutApplications(static_cast<KOVOxaModelDataRootGroup*>(this)->_ApplyToList);
    CutApplications(static_cast<KOVOxaModelDataRootGroup*>(this)->_ApplyByList);
    break;
  case KOVOxaModelClassTypeDataRootEntity:
    CutApplications(static_cast<KOVOxaModelDataRootEntity*>(this)->_ApplyList);
    break;
  default:
    break;
  }
  if (IsLocked())
    GetFieldModel()->RemoveFromModelDataCollection(this);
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
