// The list iterators: the iterator over a list, and the scanner over a list and its elements.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelListPyxIterator.h"
#include "KOVOxaModelListScanner.h"
#include "model/KOVOxaModelListEntry.h"

namespace {
// Two cursors walk the linked elements of a list, and both find the two ends by moving the list's
// own cursor with First and Last. From there they follow GetNext along the link that belongs to
// the list's type, and the end is known by reaching the stored last element, not by a null link.
// What they hand out is the data root behind an element. The first cursor takes a list of any type
// through SetList and keeps a non-empty one flagged as not editable until it is unbound. The
// scanner takes child and parent lists only, and Init must succeed before First or Next.
typedef KOVOxaModelRootHandler_KOVOxaModelRoot RootHandle;

// The data root an element stands for on a list's side. On ApplyTo lists that side holds an
// element target: its applied item is returned (null while the target is not realised), never
// the target itself.
KOVOxaModelDataRoot* ItemOfElement(const KOVOxaModelListElement* iElement, int iLinkIndex) {
  if (!iElement)
    return nullptr;
  KOVOxaModelRoot* aData = iElement->GetElementData(iLinkIndex);
  if (!aData)
    return nullptr;
  return KOVOxaDataRootOfEntry(aData);
}
} // namespace

KOVOxaModelListPyxIterator::KOVOxaModelListPyxIterator()
    : _IteratorLast(nullptr), _IteratorFirst(nullptr), _IteratorCurrent(nullptr), _LinkIndex(0) {}

KOVOxaModelListPyxIterator::~KOVOxaModelListPyxIterator() {
  Unbind();
}

// Runs before a new list is bound and again on destruction, so the editable flag is given back
// before the handle is dropped.
void KOVOxaModelListPyxIterator::Unbind() {
  _IteratorLast = _IteratorFirst = _IteratorCurrent = nullptr;
  if (!_ListHandler.IsNull()) {
    _ListHandler->FlagEditable();
    _ListHandler.Nullify();
  }
}

KOVOxaModelDataRoot*
KOVOxaModelListPyxIterator::DataOf(const KOVOxaModelListElement* iElement) const {
  return ItemOfElement(iElement, _LinkIndex);
}

HRESULT KOVOxaModelListPyxIterator::SetList(const KOVOxaModelRootHandler_KOVOxaModelList& iList) {
  Unbind();
  _ListHandler = iList;
  if (_ListHandler.IsNull())
    return S_OK;
  KOVOXA_GUARD;
  {
    _LinkIndex = KOVOxaModelListElement::_Indices[_ListHandler->GetListType()];
    RootHandle aListCurrent;
    // Binding moves the list's own cursor, because CurrentListElement reports the element under
    // it. A caller's position in the list is lost.
    _ListHandler->First(aListCurrent);
    if (_ListHandler->GetListLength() == 0)
      return S_OK;
    KOVOXA_CHECK(!(_IteratorFirst = _ListHandler->CurrentListElement()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "_IteratorFirst = _ListHandler->CurrentListElement()");
    _ListHandler->Last(aListCurrent);
    KOVOXA_CHECK(aListCurrent.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aListCurrent.IsNull()");
    KOVOXA_CHECK(!(_IteratorLast = _ListHandler->CurrentListElement()), KOVOxaErrorTypeNULL_POINTER,
                 "_IteratorLast = _ListHandler->CurrentListElement()");
    // Comes after the last check, so a failed check leaves the flag alone and the exit path can
    // drop the handle without calling FlagEditable.
    _ListHandler->UnFlagEditable();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  _IteratorFirst = _IteratorCurrent = _IteratorLast = nullptr;
  _ListHandler.Nullify();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Null means an empty or unbound list, but also an apply-to entry whose target is not realised
// yet.
KOVOxaModelDataRoot* KOVOxaModelListPyxIterator::First() {
  if (!_IteratorFirst)
    return nullptr;
  _IteratorCurrent = _IteratorFirst;
  return DataOf(_IteratorCurrent);
}

// On the last element the cursor stays put, so further calls keep returning null until First
// restarts the walk.
KOVOxaModelDataRoot* KOVOxaModelListPyxIterator::Next() {
  if (!_IteratorCurrent || _IteratorCurrent == _IteratorLast)
    return nullptr;
  _IteratorCurrent = _IteratorCurrent->GetNext(_LinkIndex);
  return DataOf(_IteratorCurrent);
}

KOVOxaModelListScanner::KOVOxaModelListScanner()
    : _IsInitialized(0), _LinkIndex(0), _First(nullptr), _Last(nullptr), _Current(nullptr) {}

KOVOxaModelListScanner::~KOVOxaModelListScanner() {
  _IsInitialized = 0;
  _List.Nullify();
  _First = _Last = _Current = nullptr;
}

KOVOxaModelDataRoot* KOVOxaModelListScanner::DataOf(const KOVOxaModelListElement* iElement) const {
  return ItemOfElement(iElement, (int)_LinkIndex);
}

HRESULT KOVOxaModelListScanner::Init(const KOVOxaModelRootHandler_KOVOxaModelList& iList) {
  _IsInitialized = 0;
  _LinkIndex = 0;
  _List.Nullify();
  _First = _Last = _Current = nullptr;
  if (iList.IsNull())
    return E_FAIL;
  _List = iList;
  const KOVOxaListType aListType = _List->GetListType();
  if (aListType != KOVOxaListTypeChild && aListType != KOVOxaListTypeParent) {
    _List.Nullify();
    return E_FAIL;
  }
  // An empty list is a success: the ends stay null, and First and Next then give null with S_OK.
  if (_List->IsAnEmptyModelList()) {
    _IsInitialized = 1;
    return S_OK;
  }
  RootHandle aData;
  _List->First(aData);
  _First = _List->CurrentListElement();
  _List->Last(aData);
  _Last = _List->CurrentListElement();
  if (!_First || !_Last) {
    _First = _Last = nullptr;
    return E_FAIL;
  }
  _LinkIndex = (unsigned int)KOVOxaModelListElement::_Indices[aListType];
  _Current = nullptr;
  _IsInitialized = 1;
  return S_OK;
}

HRESULT KOVOxaModelListScanner::First(KOVOxaModelDataRoot*& oData) {
  KOVOXA_ASSERT(_IsInitialized, "_IsInitialized");
  oData = nullptr;
  if (!_First)
    return S_OK;
  _Current = _First;
  oData = DataOf(_Current);
  return S_OK;
}

HRESULT KOVOxaModelListScanner::Next(KOVOxaModelDataRoot*& oData) {
  KOVOXA_ASSERT(_IsInitialized, "_IsInitialized");
  oData = nullptr;
  if (!_Current)
    return S_OK;
  // Past the last element the cursor becomes null, and later calls give null until First is called
  // again.
  if (_Current == _Last) {
    _Current = nullptr;
    return S_OK;
  }
  _Current = _Current->GetNext((int)_LinkIndex);
  oData = DataOf(_Current);
  return S_OK;
}
