// The list element: the data it holds for each of its two lists and its links in them.
#include "KOVOxaModelListElement.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelListElementTarget.h"

// An element sits in two lists at once, and an index of 0 or 1 picks the one a call works on. The
// links of list 0 are members, while those of list 1 live in a separate block that MakeLink
// creates on demand and FreeLink releases. The unchain and clean calls use the index to drop one
// side and leave the other standing. Questions about the target, and its realisation, are passed
// on when the held data is an element target. This table turns a list type into its index.
int KOVOxaModelListElement::_Indices[KOVOxaListTypeLast] = {0, 1, 0, 1, 0, 0};

KOVOxaModelListElementLink::~KOVOxaModelListElementLink() {
  _Next.Nullify();
  _Previous.Nullify();
}

KOVOxaModelListElement::KOVOxaModelListElement(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot)
    : KOVOxaModelRoot(KOVOxaModelClassTypeListElement), _TargetData(aRoot), _ElementLink(nullptr) {
  _Previous = this;
  _Next = this;
}

KOVOxaModelListElement::KOVOxaModelListElement(
    const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot,
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iPrevious,
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iNext)
    : KOVOxaModelListElement(aRoot, iPrevious.GetAccess(), iNext.GetAccess()) {}

// The allocation sits inside the assertion's condition, so the macro has to evaluate it in every
// build.
KOVOxaModelListElementLink* KOVOxaModelListElement::MakeLink() {
  if (!_ElementLink)
    KOVOXA_ASSERT((_ElementLink = new KOVOxaModelListElementLink()),
                  "(_ElementLink = new KOVOxaModelListElementLink())");
  return _ElementLink;
}

void KOVOxaModelListElement::FreeLink() {
  if (!_ElementLink)
    return;
  KOVOxaModelListElementLink* aLink = _ElementLink;
  // Cleared before the delete, so that code reached while the link's handles let go finds no link
  // instead of a dying one.
  _ElementLink = nullptr;
  delete aLink;
}

void KOVOxaModelListElement::UnChain(int iIndex) {
  if (iIndex) {
    FreeLink();
    return;
  }
  _Previous.Nullify();
  _Next.Nullify();
}

// Each side takes its own datum along: index 1 drops the source data, index 0 the target data, and
// the other list's links stay.
void KOVOxaModelListElement::CleanMembers(int iIndex) {
  if (iIndex) {
    _SourceData.Nullify();
    FreeLink();
    return;
  }
  _Previous.Nullify();
  _Next.Nullify();
  _TargetData.Nullify();
}

void KOVOxaModelListElement::CleanLink(int iIndex) {
  if (iIndex)
    FreeLink();
}

// The count stops at 0xFFFF: from 0xFFFE a call gives 0xFFFF, and the next one fails, leaves the
// count alone and reports 0xFFFFFFFF.
HRESULT KOVOxaModelListElement::AddRefExternalCounter(unsigned int& oCounter) {
  if (_RootHeader._Word == 0xFFFF) {
    oCounter = 0xFFFFFFFFu;
    return E_FAIL;
  }
  oCounter = ++_RootHeader._Word;
  return S_OK;
}

HRESULT KOVOxaModelListElement::ReleaseExternalCounter(unsigned int& oCounter) {
  if (_RootHeader._Word == 0) {
    oCounter = 0xFFFFFFFFu;
    return E_FAIL;
  }
  oCounter = --_RootHeader._Word;
  return S_OK;
}

void KOVOxaModelListElement::CheckBothData() const {
  KOVOXA_ASSERT(!_TargetData.IsNull() && !_SourceData.IsNull(),
                "!_TargetData.IsNull() && !_SourceData.IsNull()");
}

int KOVOxaModelListElement::IsRealizedTarget() const {
  CheckBothData();
  if (!_TargetData.GetAccess()->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return 1;
  return static_cast<const KOVOxaModelListElementTarget*>(_TargetData.GetAccess())
      ->IsRealizedTarget();
}

// An unrealised target is weak at once; otherwise the model tags decide, so source tag 3 against
// target tag 5 gives 1, and 3 against 3 gives 0. Missing data gives 0 here, where IsRealizedTarget
// asserts.
int KOVOxaModelListElement::IsWeakLink() const {
  if (_TargetData.IsNull() || _SourceData.IsNull())
    return 0;
  if (!_TargetData.GetAccess()->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return 0;
  const KOVOxaModelListElementTarget* aTarget =
      static_cast<const KOVOxaModelListElementTarget*>(_TargetData.GetAccess());
  if (!aTarget->IsRealizedTarget())
    return 1;
  const KOVOxaModelDataRoot* aTargetData = aTarget->GetTargetData();
  const KOVOxaModelRoot* aSource = _SourceData.GetAccess();
  if (!aTargetData || !aSource->IsInheritedFromDataRoot())
    return 0;
  return static_cast<const KOVOxaModelDataRoot*>(aSource)->GetModelTag() !=
         aTargetData->GetModelTag();
}

HRESULT KOVOxaModelListElement::RealizeTarget(KOVOxaListType iListType) {
  CheckBothData();
  if (!_TargetData.GetAccess()->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return S_OK;
  return static_cast<KOVOxaModelListElementTarget*>(_TargetData.GetAccess())
      ->RealizeTarget(_SourceData, this, iListType);
}

HRESULT KOVOxaModelListElement::UnRealizeTarget(KOVOxaListType iListType) {
  CheckBothData();
  if (!_TargetData.GetAccess()->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return S_OK;
  return static_cast<KOVOxaModelListElementTarget*>(_TargetData.GetAccess())
      ->UnRealizeTarget(_SourceData, this, iListType);
}

void KOVOxaModelListElement::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelListElement* aElement = static_cast<KOVOxaModelListElement*>(iObject);
  aElement->_RootHeader._Word = 0;
  aElement->_Previous.Nullify();
  aElement->_Next.Nullify();
  aElement->_TargetData.Nullify();
  aElement->_SourceData.Nullify();
  aElement->FreeLink();
  // Comes last, once the members are empty, because the base finishes off the object.
  KOVOxaModelRoot::InternalDestructor(iObject);
}
