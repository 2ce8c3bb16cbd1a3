// The set: a data root with a children list, whose apply-by list lives in its data extension
// (made when first needed). Sets, groups and entities share the set's internal destructor.
#include "KOVOxaModelDataRootSet.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

// Stores the children half of a set's links and passes apply-by work on to the data extension.
// Adding creates the storage it lacks, while removing, unchaining and updating without an
// extension succeed and create nothing. The base class calls AddInChildrenList when the parent is
// a set, then gives the returned element to the child's parent list. Destruction chooses by class
// type which lists to release and ends in the base class.
KOVOxaModelDataRootSet::KOVOxaModelDataRootSet(const unsigned int& iTag, const int& iPhysicalType,
                                               const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootSet, iTag, KOVOxaDataTypeSet, iPhysicalType,
                          iCategory) {}

void KOVOxaModelDataRootSet::InternalDestructor(KOVOxaModelRoot* iObject) {
  // The stored class type tells which class iObject really is, and so which cast and which list
  // members are valid. A new class with lists of its own that shares this destructor needs a case
  // here.
  switch (static_cast<KOVOxaModelDataRoot*>(iObject)->GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    static_cast<KOVOxaModelDataRootSet*>(iObject)->_ChildrenList.Nullify();
    break;
  case KOVOxaModelClassTypeDataRootGroup: {
    KOVOxaModelDataRootGroup* group = static_cast<KOVOxaModelDataRootGroup*>(iObject);
    group->_ApplyToList.Nullify();
    group->_ApplyByList.Nullify();
    break;
  }
  case KOVOxaModelClassTypeDataRootEntity:
    static_cast<KOVOxaModelDataRootEntity*>(iObject)->_ApplyList.Nullify();
    break;
  default:
    break;
  }
  // Runs for every class type, after the lists of the derived part have been released.
  KOVOxaModelDataRoot::InternalDestructor(iObject);
}

// Asking does not create an extension: without one, nothing applies to this item.
unsigned char KOVOxaModelDataRootSet::HadApplyBy() const {
  return !_DataExtension.IsNull() && _DataExtension.GetAccess()->HadApplyBy();
}

// The extension and its list grow in the item's own pools, whoever applies.
HRESULT KOVOxaModelDataRootSet::EnsureDataExtension() {
  MakeOwnModelCurrent();
  if (_DataExtension.IsNull())
    _DataExtension = new KOVOxaModelDataExtension();
  return S_OK;
}

HRESULT KOVOxaModelDataRootSet::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                 KOVOxaModelListElement* iElement) {
  // Must come first, as the next line uses the extension without a test.
  EnsureDataExtension();
  return _DataExtension->AddInApplyByList(iApplier, iElement, this);
}

HRESULT KOVOxaModelDataRootSet::AddInApplyByList(KOVOxaModelListElement* iElement) {
  EnsureDataExtension();
  return _DataExtension->AddInApplyByList(iElement, this);
}

HRESULT KOVOxaModelDataRootSet::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                    const int& iModelID,
                                                    KOVOxaModelListElement*& oElement) {
  // oElement is left untouched here, so the caller must have set it to null to see that nothing
  // was removed.
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->RemoveInApplyByList(iApplier, iModelID, oElement);
}

HRESULT KOVOxaModelDataRootSet::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->UnchainInApplyByList(iElement);
}

HRESULT KOVOxaModelDataRootSet::UpdateApplyList() {
  if (_DataExtension.IsNull())
    return S_OK;
  return _DataExtension->UpdateApplyByList();
}

unsigned int KOVOxaModelDataRootSet::GetChildrenNumber() const {
  return _ChildrenList.IsNull() ? 0 : _ChildrenList.GetAccess()->GetListLength();
}

HRESULT KOVOxaModelDataRootSet::AddInChildrenList(KOVOxaModelDataRoot* iChild,
                                                  KOVOxaModelListElement*& oElement) {
  KOVOXA_GUARD;
  {
    if (_ChildrenList.IsNull()) {
      KOVOxaModelList* aChildrenListPtr = new KOVOxaModelList(KOVOxaListTypeChild, 0);
      KOVOXA_CHECK(!aChildrenListPtr, KOVOxaErrorTypeBAD_ALLOCATION,
                   "aChildrenListPtr = new KOVOxaModelList(KOVOxaListTypeChild)");
      // The set holds the list before anything is added. If Add then fails, an empty list remains,
      // which still counts as zero children.
      _ChildrenList = aChildrenListPtr;
    }
    KOVOXA_CALL(_ChildrenList->Add(iChild));
    // Add leaves the list positioned on the new element. It has to be read at once, before another
    // walk moves that position.
    oElement = _ChildrenList->CurrentListElement();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
