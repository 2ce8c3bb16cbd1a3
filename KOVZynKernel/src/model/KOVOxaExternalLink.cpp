// The external link common to To and By links: its owner and the proxies it lists.
#include "KOVOxaExternalLink.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLinkTo.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"

namespace {
const char* const s_ByText = "_ExternalLinkType == KOVOxaExternalLinkTypeBy";
const char* const s_ToText = "_ExternalLinkType == KOVOxaExternalLinkTypeTo";

// The neutral body of an operation reached for the kind that overrides it.
HRESULT Misrouted(const char* iText) {
  // Reports the given condition as an error and returns E_FAIL, so a call that lands in the base
  // body for the wrong kind of link does not pass as success.
  KOVOXA_GUARD;
  { KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, iText); }
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Only stores the owner and leaves it untouched; the owner changes when LinkToOwner is called.
KOVOxaExternalLink::KOVOxaExternalLink(KOVOxaExternalLinkType iType, KOVOxaModelDataRoot* iOwner)
    : _ExternalPointer(0), _ExternalLinkType(iType), _OwnerPointer(iOwner),
      _LinkedByExplicitPointer(nullptr), _NbLinkedByEntity(0), _Attached(0), _OwnerHadExtPointer(0),
      _FirstLinkedBy(nullptr) {}

KOVOxaExternalLink::~KOVOxaExternalLink() {
  // Must run while the list and the owner pointer are still in place, because it visits each
  // listed proxy and compares its target with the owner.
  ForgetLinkedBy();
  // A link that never attached leaves the owner's own link alone.
  if (_Attached && FAILED(UnlinkToOwner()))
    KOVOxaRecordCallFailure(__FILE__, __LINE__);
  _NbLinkedByEntity = 0;
  ReleaseArray();
}

void KOVOxaExternalLink::ReleaseArray() {
  // The list is either an allocated block or the address of the member _FirstLinkedBy. Only the
  // block may be freed.
  if (_LinkedByExplicitPointer && _LinkedByExplicitPointer != &_FirstLinkedBy)
    KOVOxaFree(&_LinkedByExplicitPointer, "_LinkedByExplicitPointer");
  _LinkedByExplicitPointer = nullptr;
}

HRESULT KOVOxaExternalLink::LinkToOwner() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_OwnerPointer, KOVOxaErrorTypeNULL_POINTER, "_OwnerPointer");
    const int anOwnerStatus = _OwnerPointer->GetDataStatus();
    // An owner carries one external link at a time; a second one would save the first link as if
    // it were the owner's own external data.
    KOVOXA_CHECK(anOwnerStatus & KOVOxaStatusExternalLinked, KOVOxaErrorTypeINVALID_CONDITION,
                 "anOwnerStatus & KOVOxaStatusExternalLinked");
    // Remembered so that UnlinkToOwner knows whether the pointer flag was the owner's before or
    // was added by this link.
    _OwnerHadExtPointer = (anOwnerStatus & KOVOxaStatusExtPointer) != 0;
    // An external tag of the owner is not kept: only a pointer is.
    _ExternalPointer =
        _OwnerHadExtPointer ? (uint64_t)(uintptr_t)_OwnerPointer->GetDataExternal() : 0;
    _OwnerPointer->SetDataExternal(this);
    // From here the owner's external data is this link, so the destructor has to go through
    // UnlinkToOwner.
    _Attached = 1;
    KOVOXA_CALL(_OwnerPointer->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0));
    KOVOXA_CALL(_OwnerPointer->AddFlagToDataStatus(KOVOxaStatusExternalLinked, 0));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLink::UnlinkToOwner() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!(_OwnerPointer->GetDataStatus() & KOVOxaStatusExternalLinked),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_OwnerPointer->GetDataStatus() & KOVOxaStatusExternalLinked)");
    // Cleared before the calls that may fail, so the destructor does not try to detach a second
    // time.
    _Attached = 0;
    KOVOXA_CALL(_OwnerPointer->RemoveFlagToDataStatus(KOVOxaStatusExternalLinked, 0));
    _OwnerPointer->SetDataExternal((const void*)(uintptr_t)_ExternalPointer);
    // The flag stays if the owner had its own pointer, now put back. Otherwise the saved value was
    // 0 and the flag added by LinkToOwner is removed.
    if (!_OwnerHadExtPointer)
      KOVOXA_CALL(_OwnerPointer->RemoveFlagToDataStatus(KOVOxaStatusExtPointer, 0));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Tells the proxies that their target is going away, so that none keeps a realized link to an
// owner that has lost this link.
void KOVOxaExternalLink::ForgetLinkedBy() {
  for (int i = 0; i < _NbLinkedByEntity; ++i) {
    KOVOxaModelDataRoot* aProxy = _LinkedByExplicitPointer[i];
    KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(aProxy->GetDataExternal());
    // The status flag is tested before the link is used, because without it the external data may
    // be something other than a link. The type test then makes the cast to a To link valid.
    if ((aProxy->GetDataStatus() & KOVOxaStatusExternalLinked) && aLink &&
        aLink->GetType() == KOVOxaExternalLinkTypeTo) {
      KOVOxaExternalLinkTo* aLinkTo = static_cast<KOVOxaExternalLinkTo*>(aLink);
      // A proxy that is not realized, or is realized on another entity, keeps its state.
      if (aLinkTo->_LinkToType == KOVOxaExternalLinkToTypeRealized &&
          aLinkTo->_RealizedLink == _OwnerPointer)
        aLinkTo->ForgetTarget();
    }
  }
}

// ---- The list of the proxies that designate the owner.

int KOVOxaExternalLink::GetNbLinkedByEntity() const {
  return _NbLinkedByEntity;
}

// The address holds only until the list next changes: adding or removing a proxy can free the
// block or move the list into the link.
KOVOxaModelDataRoot* const* KOVOxaExternalLink::GetLinkedByEntity() const {
  return _NbLinkedByEntity ? _LinkedByExplicitPointer : nullptr;
}

KOVOxaModelDataRoot*
KOVOxaExternalLink::GetLinkedByPointerInModel(const KOVOxaModelFieldModel* iModel) {
  if (!_NbLinkedByEntity || !iModel)
    return nullptr;
  for (int i = 0; i < _NbLinkedByEntity; ++i) {
    KOVOxaModelDataRoot* anExplicitPtr;
    KOVOXA_ASSERT((anExplicitPtr = _LinkedByExplicitPointer[i]),
                  "(anExplicitPtr = _LinkedByExplicitPointer[i])");
    // Dead proxies are passed over, so the result is the first live one of that model in list
    // order, or null.
    if (anExplicitPtr->GetFieldModel() == iModel && !anExplicitPtr->IsDead())
      return anExplicitPtr;
  }
  return nullptr;
}

const KOVOxaModelFieldModel*
KOVOxaExternalLink::GetModelLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer) {
  if (!_NbLinkedByEntity || !iLinkedByPointer)
    return nullptr;
  for (int i = 0; i < _NbLinkedByEntity; ++i) {
    KOVOxaModelDataRoot* anExplicitPtr;
    KOVOXA_ASSERT((anExplicitPtr = _LinkedByExplicitPointer[i]),
                  "(anExplicitPtr = _LinkedByExplicitPointer[i])");
    // The model is returned only for a proxy that is in this list; an unlisted one gives null even
    // if it has a model.
    if (anExplicitPtr == iLinkedByPointer)
      return anExplicitPtr->GetFieldModel();
  }
  return nullptr;
}

HRESULT KOVOxaExternalLink::AddLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer) {
  KOVOXA_GUARD;
  KOVOxaModelDataRoot** aNew = nullptr;
  {
    KOVOXA_CHECK(!iLinkedByPointer, KOVOxaErrorTypeNULL_POINTER, "iLinkedByPointer");
    iLinkedByPointer->GetFieldModel(); // a proxy without live field model stops the program
    // A proxy is listed once at most: adding it again succeeds without a change, so a single
    // removal is enough.
    for (int i = 0; i < _NbLinkedByEntity; ++i)
      if (_LinkedByExplicitPointer[i] == iLinkedByPointer)
        return S_OK;
    if (_NbLinkedByEntity == 0) {
      // Most entities are designated by one proxy: it is kept in the link itself.
      ReleaseArray();
      _FirstLinkedBy = iLinkedByPointer;
      _LinkedByExplicitPointer = &_FirstLinkedBy;
      _NbLinkedByEntity = 1;
      return S_OK;
    }
    const KOVOxaErrorType aType =
        KOVOxaMalloc(&aNew, (unsigned)sizeof(KOVOxaModelDataRoot*), _NbLinkedByEntity + 1, 10,
                     "_LinkedByExplicitPointer", __FILE__, __LINE__, "KOVOxaExplicitPtr");
    // Checked before the list is touched, so a failed allocation leaves the old list and its count
    // valid.
    KOVOXA_CHECK(aType != KOVOxaErrorTypeOK, aType, "_LinkedByExplicitPointer");
    for (int i = 0; i < _NbLinkedByEntity; ++i)
      aNew[i] = _LinkedByExplicitPointer[i];
    // The count serves as the index and then grows: with one proxy listed, the new one goes to
    // entry 1 and the count becomes 2.
    aNew[_NbLinkedByEntity++] = iLinkedByPointer;
    // The old list is released only after its entries were copied, since they may sit in a block
    // that this call frees.
    ReleaseArray();
    _LinkedByExplicitPointer = aNew;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLink::Unlist(KOVOxaModelDataRoot* iLinkedByPointer, int& oRemoved) {
  // Set before any exit, because the By link reads it whatever status comes back.
  oRemoved = 0;
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iLinkedByPointer, KOVOxaErrorTypeNULL_POINTER, "iLinkedByPointer");
    iLinkedByPointer->GetFieldModel();
    int aFound = -1;
    for (int i = 0; i < _NbLinkedByEntity && aFound < 0; ++i)
      if (_LinkedByExplicitPointer[i] == iLinkedByPointer)
        aFound = i;
    // A proxy that is not listed is no error; oRemoved stays 0 to tell the caller that nothing
    // changed.
    if (aFound < 0)
      return S_OK;
    // Removal never allocates, so that it cannot fail while a proxy's link goes: a longer list
    // shrinks in place, the last one left moves back into the link itself.
    if (_NbLinkedByEntity <= 2) {
      // With two entries, 1 - aFound is the other one: 0 gives 1 and 1 gives 0. It is read before
      // ReleaseArray frees the block.
      KOVOxaModelDataRoot* aKept =
          _NbLinkedByEntity == 2 ? _LinkedByExplicitPointer[1 - aFound] : nullptr;
      ReleaseArray();
      if (aKept) {
        _FirstLinkedBy = aKept;
        _LinkedByExplicitPointer = &_FirstLinkedBy;
      }
    } else {
      // Closes the gap and keeps the order: removing A from A, B, C leaves B, C in the same block,
      // with the last entry no longer counted.
      for (int i = aFound + 1; i < _NbLinkedByEntity; ++i)
        _LinkedByExplicitPointer[i - 1] = _LinkedByExplicitPointer[i];
    }
    --_NbLinkedByEntity;
    oRemoved = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaExternalLink::RemoveLinkedByPointer(KOVOxaModelDataRoot* iLinkedByPointer) {
  // A By link's own body deletes the link after its last proxy.
  if (_ExternalLinkType == KOVOxaExternalLinkTypeBy)
    return Misrouted(s_ByText);
  int aRemoved;
  // The removal flag is dropped because a link of this kind stays alive with an empty list.
  return Unlist(iLinkedByPointer, aRemoved);
}

// ---- Neutral bodies of the To kind's operations.

KOVOxaExternalLinkToType KOVOxaExternalLink::GetLinkToType() const {
  // The return type cannot carry a failure, so the error is only reported, and the caller gets the
  // Last value for both kinds.
  if (_ExternalLinkType == KOVOxaExternalLinkTypeTo)
    Misrouted(s_ToText);
  return KOVOxaExternalLinkToTypeLast;
}

// For a By link this succeeds without writing the tag, so S_OK alone does not prove that the
// output was set.
HRESULT KOVOxaExternalLink::GetTag(KOVOxaExplicitTag&) const {
  return _ExternalLinkType == KOVOxaExternalLinkTypeTo ? Misrouted(s_ToText) : S_OK;
}

// As with GetTag, a By link returns S_OK and leaves both outputs as the caller had them.
HRESULT KOVOxaExternalLink::GetPointers(KOVOxaModelDataRoot*&, KOVOxaModelFieldModel*&) const {
  return _ExternalLinkType == KOVOxaExternalLinkTypeTo ? Misrouted(s_ToText) : S_OK;
}

// Nothing to do for a By link, so callers can ask any link to realize without testing its kind
// first.
HRESULT KOVOxaExternalLink::Realize() {
  return _ExternalLinkType == KOVOxaExternalLinkTypeTo ? Misrouted(s_ToText) : S_OK;
}

HRESULT KOVOxaExternalLink::UnRealize() {
  return _ExternalLinkType == KOVOxaExternalLinkTypeTo ? Misrouted(s_ToText) : S_OK;
}
