// The reference list of a physical description: its references in order, from its pool.
#include "KOVOxaPhysicalDescriptionReferenceList.h"

#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPhysicalDescriptionAlloc.h"

#include <cstring>

// Keeps an owned, ordered array of references together with a cursor on the current one. It is
// filled in one of two ways: count the entries with IncrementReferenceToPhysicalType and then add
// that many, or append one at a time, growing the array by a slot. Two lock bits record the phase:
// counting (increment 0, add 1), filling (1, 0) and full (1, 1). Adding or appending moves the
// cursor to the new entry, which the current-entry methods then read or change. Data a plain
// reference cannot hold makes the list swap it for an extended one.
KOVPool* KOVOxaPhysicalDescriptionReferenceList::S_KOVOxaPhysicalDescriptionReferenceListPool =
    nullptr;

namespace Alloc = KOVOxaPhysicalDescriptionAlloc;

namespace {
// Marks "no current entry". The entry count is capped at 8191, so the highest index is 8190 and
// this value fails every "current < count" test. Adding 1 and masking with it gives 0, so the step
// to the first slot needs no special case.
constexpr unsigned kNoCurrent = 0x1FFF;
}

// A new list starts in the counting phase without storage. The type is cut to four bits, so its
// enum value has to stay below 16 to survive the cast back in FillNextSlot.
KOVOxaPhysicalDescriptionReferenceList::KOVOxaPhysicalDescriptionReferenceList(
    KOVOxaPhysicalDescriptionReferenceType iReferenceType)
    : _NbReferencedPhysicalTypes(0), _CurrentReferencedPhysicalTypes(kNoCurrent),
      _ReferencedPhysicalTypesListType((uint32_t)iReferenceType & 0xF),
      _LockIncrementReferenceToPhysicalType(0), _LockAddReferenceToPhysicalType(1),
      _ReferencedPhysicalTypes(nullptr) {}

KOVOxaPhysicalDescriptionReferenceList::~KOVOxaPhysicalDescriptionReferenceList() {
  KOVOXA_ASSERT(!FAILED(Reset()), "SUCCEEDED(Reset())");
}

// Deletes the entries before the array that points to them, then returns to the counting phase so
// the list can be filled again. The list type is kept. Slots not yet filled are null, which delete
// accepts.
HRESULT KOVOxaPhysicalDescriptionReferenceList::Reset() {
  if (_ReferencedPhysicalTypes) {
    for (unsigned i = 0; i < _NbReferencedPhysicalTypes; ++i)
      delete _ReferencedPhysicalTypes[i];
    Alloc::Free(&_ReferencedPhysicalTypes, "_ReferencedPhysicalTypes");
  }
  _NbReferencedPhysicalTypes = 0;
  _CurrentReferencedPhysicalTypes = kNoCurrent;
  _LockIncrementReferenceToPhysicalType = 0;
  _LockAddReferenceToPhysicalType = 1;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionReferenceList::IncrementReferenceToPhysicalType() {
  KOVOXA_GUARD;
  {
    // Counting is possible until the first add or append; after that the array size is fixed to
    // the count and a higher count would run past it.
    KOVOXA_CHECK(_LockIncrementReferenceToPhysicalType || !_LockAddReferenceToPhysicalType,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_LockIncrementReferenceToPhysicalType || !_LockAddReferenceToPhysicalType");
    KOVOXA_CHECK(_NbReferencedPhysicalTypes >= (unsigned)MaxNumberOfReferences,
                 KOVOxaErrorTypeINVALID_CONDITION, "_NbReferencedPhysicalTypes >= 8191");
    _NbReferencedPhysicalTypes = _NbReferencedPhysicalTypes + 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Ends the counting phase and allocates one slot for each counted entry. It can run once; a second
// call is refused until Reset, since it would replace the array.
HRESULT KOVOxaPhysicalDescriptionReferenceList::LockIncrementReferenceToPhysicalType() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_LockIncrementReferenceToPhysicalType, KOVOxaErrorTypeINVALID_CONDITION,
                 "_LockIncrementReferenceToPhysicalType");
    _LockIncrementReferenceToPhysicalType = 1;
    _LockAddReferenceToPhysicalType = 0;
    KOVOxaErrorType type =
        Alloc::Malloc(&_ReferencedPhysicalTypes, _NbReferencedPhysicalTypes,
                      "_ReferencedPhysicalTypes", "KOVOxaPhysicalDescriptionReference*");
    KOVOXA_CHECK(type != KOVOxaErrorTypeOK, type, "_ReferencedPhysicalTypes");
    // Empty slots must read as null: Reset deletes every slot and the getters take null to mean
    // "not filled yet".
    for (unsigned i = 0; i < _NbReferencedPhysicalTypes; ++i)
      _ReferencedPhysicalTypes[i] = nullptr;
    _CurrentReferencedPhysicalTypes = kNoCurrent;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Puts a new reference into the slot after the cursor. It works in the filling phase alone, with
// storage in place and at least one slot still free.
HRESULT KOVOxaPhysicalDescriptionReferenceList::FillNextSlot(const int& iReferencedPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_LockIncrementReferenceToPhysicalType || _LockAddReferenceToPhysicalType,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!_LockIncrementReferenceToPhysicalType || _LockAddReferenceToPhysicalType");
    KOVOXA_CHECK(_NbReferencedPhysicalTypes <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbReferencedPhysicalTypes <= 0");
    // A cursor on the last slot means the list is full. An unset cursor is 8191 while the last
    // index is at most 8190, so an empty array is not mistaken for a full one.
    KOVOXA_CHECK((int)_CurrentReferencedPhysicalTypes == (int)_NbReferencedPhysicalTypes - 1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_CurrentReferencedPhysicalTypes == _NbReferencedPhysicalTypes - 1");
    KOVOXA_CHECK(!_ReferencedPhysicalTypes, KOVOxaErrorTypeNULL_POINTER,
                 "_ReferencedPhysicalTypes");
    // With three slots the cursor runs 8191, 0, 1, 2: (8191 + 1) & 0x1FFF is 0 for the first
    // entry, and later steps simply add one.
    const unsigned next = (_CurrentReferencedPhysicalTypes + 1) & kNoCurrent;
    KOVOxaPhysicalDescriptionReference* reference = new KOVOxaPhysicalDescriptionReference(
        (KOVOxaPhysicalDescriptionReferenceType)_ReferencedPhysicalTypesListType,
        iReferencedPhysicalType);
    KOVOXA_CHECK(!reference, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ReferencedPhysicalTypes[++_CurrentReferencedPhysicalTypes] = new "
                 "KOVOxaPhysicalDescriptionReference((KOVOxaPhysicalDescriptionReferenceType)_"
                 "ReferencedPhysicalTypesListType, iReferencedPhysicalType)");
    // The cursor moves after the reference has been created, so a failed creation leaves cursor
    // and slots as they were.
    _CurrentReferencedPhysicalTypes = next;
    _ReferencedPhysicalTypes[next] = reference;
    // Filling the last slot closes the list to further adds. This full state is also what
    // AppendReferenceToPhysicalType needs before it can grow the array.
    if (next + 1 == (unsigned)_NbReferencedPhysicalTypes)
      _LockAddReferenceToPhysicalType = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The first add ends the counting phase by itself, so callers need not lock first. At least one
// entry must have been counted, as FillNextSlot refuses a list of size zero.
HRESULT KOVOxaPhysicalDescriptionReferenceList::AddReferenceToPhysicalType(
    const int& iReferencedPhysicalType) {
  KOVOXA_GUARD;
  {
    if (!_LockIncrementReferenceToPhysicalType)
      KOVOXA_CALL(LockIncrementReferenceToPhysicalType());
    KOVOXA_CALL(FillNextSlot(iReferencedPhysicalType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Grows the array by one slot and lets FillNextSlot fill it, so creation and cursor handling stay
// in one place. The list must be either untouched or full.
HRESULT KOVOxaPhysicalDescriptionReferenceList::AppendReferenceToPhysicalType(
    const int& iReferencedPhysicalType) {
  KOVOXA_GUARD;
  KOVOxaPhysicalDescriptionReference** grown = nullptr;
  const bool wasCounting = !_LockIncrementReferenceToPhysicalType;
  {
    // A list in the middle of filling is refused: its remaining slots are empty, and a new entry
    // at the end would leave a gap before it.
    KOVOXA_CHECK(_LockIncrementReferenceToPhysicalType && !_LockAddReferenceToPhysicalType,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_LockIncrementReferenceToPhysicalType && _LockAddReferenceToPhysicalType)");
    // Counting and appending do not mix. After one IncrementReferenceToPhysicalType the count is 1
    // with no storage, and an append is refused.
    if (!wasCounting) {
      KOVOXA_CHECK(!(_ReferencedPhysicalTypes || _NbReferencedPhysicalTypes),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "!(_ReferencedPhysicalTypes || _NbReferencedPhysicalTypes)");
    } else {
      KOVOXA_CHECK(_ReferencedPhysicalTypes || _NbReferencedPhysicalTypes,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "_ReferencedPhysicalTypes || _NbReferencedPhysicalTypes");
    }
    KOVOXA_CHECK(_NbReferencedPhysicalTypes >= (unsigned)MaxNumberOfReferences,
                 KOVOxaErrorTypeINVALID_CONDITION, "_NbReferencedPhysicalTypes >= 8191");
    const unsigned count = _NbReferencedPhysicalTypes;
    // Each append allocates a new array, so four appends copy 0 + 1 + 2 + 3 = 6 pointers. When the
    // number of entries is known, counting first avoids this.
    KOVOxaErrorType type = Alloc::Malloc(&grown, (long long)count + 1, "_ReferencedPhysicalTypes",
                                         "KOVOxaPhysicalDescriptionReference*");
    KOVOXA_CHECK(type != KOVOxaErrorTypeOK, type, "_ReferencedPhysicalTypes");
    // The pointers are copied, not the references, so a reference obtained earlier keeps its
    // address when the list grows.
    if (count)
      std::memcpy(grown, _ReferencedPhysicalTypes, sizeof(*grown) * count);
    grown[count] = nullptr;
    // The member switches to the new array before the old one is released, and Free gets the
    // address of the local pointer, so the member keeps the new storage.
    KOVOxaPhysicalDescriptionReference** old = _ReferencedPhysicalTypes;
    _ReferencedPhysicalTypes = grown;
    grown = nullptr;
    if (old)
      Alloc::Free(&old, "_ReferencedPhysicalTypes");
    // Recreates the filling phase with one slot left. With two entries the count becomes 3 and the
    // cursor 1, so FillNextSlot writes slot 2 and closes the list again.
    _NbReferencedPhysicalTypes = count + 1;
    _CurrentReferencedPhysicalTypes = count ? count - 1 : kNoCurrent;
    _LockIncrementReferenceToPhysicalType = 1;
    _LockAddReferenceToPhysicalType = 0;
    const HRESULT filled = FillNextSlot(iReferencedPhysicalType);
    if (FAILED(filled)) {
      // The list goes back to what it held: the grown slot is dropped.
      _NbReferencedPhysicalTypes = count;
      _CurrentReferencedPhysicalTypes = count ? count - 1 : kNoCurrent;
      _LockAddReferenceToPhysicalType = 1;
      // A list that was empty must also lose its storage and return to counting; otherwise the
      // next append would find storage in the counting phase and be refused.
      if (!count) {
        Alloc::Free(&_ReferencedPhysicalTypes, "_ReferencedPhysicalTypes");
        _LockIncrementReferenceToPhysicalType = 0;
      }
      KOVOXA_CALL(filled);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Appends a type if no entry has it yet. A duplicate returns S_OK and leaves the cursor where it
// was, so current-entry calls made afterwards do not act on the matching entry.
HRESULT KOVOxaPhysicalDescriptionReferenceList::AppendUniqueReferenceToPhysicalType(
    const int& iReferencedPhysicalType) {
  KOVOXA_GUARD;
  {
    // A list still in the counting phase has no entries to compare with, so the append decides
    // alone whether the list may take one.
    if (!_LockIncrementReferenceToPhysicalType) {
      KOVOXA_CALL(AppendReferenceToPhysicalType(iReferencedPhysicalType));
      return S_OK;
    }
    KOVOXA_CHECK(!_ReferencedPhysicalTypes, KOVOxaErrorTypeNULL_POINTER,
                 "_ReferencedPhysicalTypes");
    KOVOXA_CHECK(!(_LockIncrementReferenceToPhysicalType && _LockAddReferenceToPhysicalType),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_LockIncrementReferenceToPhysicalType && _LockAddReferenceToPhysicalType)");
    // Entries store 16 bits, so the wanted number is cut the same way before comparing: 70000 is
    // stored as 4464 and would otherwise not match itself.
    const uint16_t wanted = (uint16_t)iReferencedPhysicalType;
    for (unsigned i = 0; i < _NbReferencedPhysicalTypes; ++i) {
      KOVOxaPhysicalDescriptionReference* aReferenceToPhysicalType = _ReferencedPhysicalTypes[i];
      KOVOXA_CHECK(!aReferenceToPhysicalType, KOVOxaErrorTypeNULL_POINTER,
                   "aReferenceToPhysicalType = _ReferencedPhysicalTypes[i]");
      if (aReferenceToPhysicalType->_PhysicalType == wanted)
        return S_OK;
    }
    KOVOXA_CALL(AppendReferenceToPhysicalType(iReferencedPhysicalType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// During counting and filling this is the number of slots planned, not the number already filled.
HRESULT
KOVOxaPhysicalDescriptionReferenceList::GetNumberOfReferenceToPhysicalType(int& oNumber) const {
  oNumber = _NbReferencedPhysicalTypes;
  return S_OK;
}

// Valid ids run from 0 to count - 1. The list keeps ownership of the returned reference, and
// extending the current entry deletes the plain object behind such a pointer.
HRESULT KOVOxaPhysicalDescriptionReferenceList::GetReferenceToPhysicalType(
    int iReferenceId, KOVOxaPhysicalDescriptionReference*& oReference) const {
  KOVOXA_GUARD;
  oReference = nullptr;
  {
    KOVOXA_CHECK(_NbReferencedPhysicalTypes <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbReferencedPhysicalTypes <= 0");
    KOVOXA_CHECK(!(iReferenceId >= 0 && iReferenceId < (int)_NbReferencedPhysicalTypes),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iReferenceId >= 0 && iReferenceId < (int)_NbReferencedPhysicalTypes)");
    // A list still counting has no storage to read.
    KOVOXA_CHECK(!_ReferencedPhysicalTypes, KOVOxaErrorTypeNULL_POINTER,
                 "_ReferencedPhysicalTypes");
    oReference = _ReferencedPhysicalTypes[iReferenceId];
    // While the list is being filled, an id within range may still point to an empty slot; that is
    // an error, not a null success.
    KOVOXA_CHECK(!oReference, KOVOxaErrorTypeNULL_POINTER,
                 "oCurrentReference = _ReferencedPhysicalTypes[iReferenceId]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The other current-entry methods go through here, so they share its conditions: counting has
// ended, the list is not empty and the cursor is on a filled slot. On failure the output is null.
HRESULT KOVOxaPhysicalDescriptionReferenceList::GetCurrentReferenceToPhysicalType(
    KOVOxaPhysicalDescriptionReference*& oCurrentReference) const {
  KOVOXA_GUARD;
  oCurrentReference = nullptr;
  {
    KOVOXA_CHECK(_LockIncrementReferenceToPhysicalType != 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_LockIncrementReferenceToPhysicalType != 1");
    KOVOXA_CHECK(_NbReferencedPhysicalTypes <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbReferencedPhysicalTypes <= 0");
    // This also catches the unset cursor: 8191 is not below a count that can be 8191 at most.
    KOVOXA_CHECK(!(_CurrentReferencedPhysicalTypes < _NbReferencedPhysicalTypes),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_CurrentReferencedPhysicalTypes >= 0 && _CurrentReferencedPhysicalTypes < "
                 "_NbReferencedPhysicalTypes)");
    if (_ReferencedPhysicalTypes)
      oCurrentReference = _ReferencedPhysicalTypes[_CurrentReferencedPhysicalTypes];
    KOVOXA_CHECK(!oCurrentReference, KOVOxaErrorTypeNULL_POINTER,
                 "oCurrentReference = _ReferencedPhysicalTypes[_CurrentReferencedPhysicalTypes]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentReferenceToPhysicalType(const int&) {
  KOVOXA_GUARD;
  _CurrentReferencedPhysicalTypes = kNoCurrent;
  {
    KOVOXA_CHECK(_NbReferencedPhysicalTypes <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbReferencedPhysicalTypes <= 0");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Runs one of the flag readers, passed as a member pointer, on the current entry. Failure gives 0,
// so the caller cannot tell a cleared flag from a missing current entry.
unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentFlag(
    unsigned char (KOVOxaPhysicalDescriptionReference::*iReader)() const) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));
    return (current->*iReader)();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentIsMandatory() {
  return CurrentFlag(&KOVOxaPhysicalDescriptionReference::IsMandatory);
}
unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentIsCombinable() {
  return CurrentFlag(&KOVOxaPhysicalDescriptionReference::IsCombinable);
}
unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentIsCollectable() {
  return CurrentFlag(&KOVOxaPhysicalDescriptionReference::IsCollectable);
}
unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentIsReferedTo() {
  return CurrentFlag(&KOVOxaPhysicalDescriptionReference::IsReferedTo);
}
unsigned char KOVOxaPhysicalDescriptionReferenceList::CurrentIsDimensionedBy() {
  return CurrentFlag(&KOVOxaPhysicalDescriptionReference::IsDimensionedBy);
}

// KOVOxaPositionLast is the failure value here. The reader asserts that the entry is of the
// ApplyTo kind.
KOVOxaPosition KOVOxaPhysicalDescriptionReferenceList::GetCurrentApplyToPosition() {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));
    return current->GetApplyToPosition();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return KOVOxaPositionLast;
}

int KOVOxaPhysicalDescriptionReferenceList::GetCurrentApplyToDimension() {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));
    return current->GetApplyToDimension();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// "Unspecified" comes back both for a plain entry and when there is no current entry. Reading does
// not extend the entry.
KOVOxaPhysicalDescriptionCardinalityType
KOVOxaPhysicalDescriptionReferenceList::GetCurrentCardinalityType() {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));
    return current->GetCardinalityType();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return KOVOxaPhysicalDescriptionCardinalityTypeUnspecified;
}

// A plain entry gives S_OK with a null pointer. Otherwise the pointer leads into the entry itself
// and lasts no longer than that entry.
HRESULT KOVOxaPhysicalDescriptionReferenceList::GetCurrentCardinality(
    KOVOxaPhysicalDescriptionCardinality*& oCardinality) const {
  KOVOXA_GUARD;
  oCardinality = nullptr;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));
    KOVOXA_CALL(current->GetCardinality(oCardinality));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The current-entry setters: each applies the reference setter of the same name.
#define KOVOXA_SET_CURRENT(iCall)                                                                  \
  KOVOXA_GUARD;                                                                                    \
  {                                                                                                \
    KOVOxaPhysicalDescriptionReference* current = nullptr;                                         \
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(current));                                       \
    KOVOXA_CALL(current->iCall);                                                                   \
  }                                                                                                \
  return S_OK;                                                                                     \
  KOVOXA_RETURN_E_FAIL

// The macro forms the whole body, returns included, so nothing may follow it. These setters write
// to the flag byte both classes share, so the entry need not be extended.
HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentIsMandatory() {
  KOVOXA_SET_CURRENT(SetIsMandatory());
}
HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentIsReferedTo() {
  KOVOXA_SET_CURRENT(SetIsReferedTo());
}
HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentIsDimensionedBy() {
  KOVOXA_SET_CURRENT(SetIsDimensionedBy());
}
HRESULT
KOVOxaPhysicalDescriptionReferenceList::SetCurrentIsCombinable(unsigned char iIsCombinable) {
  KOVOXA_SET_CURRENT(SetIsCombinable(iIsCombinable));
}
HRESULT
KOVOxaPhysicalDescriptionReferenceList::SetCurrentIsCollectable(unsigned char iIsCollectable) {
  KOVOXA_SET_CURRENT(SetIsCollectable(iIsCollectable));
}
// Position and dimension belong to the ApplyTo layout, so this setter and the next suit lists of
// that type, while the flag setters above suit Children lists.
HRESULT
KOVOxaPhysicalDescriptionReferenceList::SetCurrentApplyToPosition(KOVOxaPosition iPosition) {
  KOVOXA_SET_CURRENT(SetApplyToPosition(iPosition));
}
HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentApplyToDimension(int iDimension) {
  KOVOXA_SET_CURRENT(SetApplyToDimension(iDimension));
}

// Makes sure the current entry can hold a cardinality and sub-lists and returns it. An entry that
// is already extended is returned as it is, so its earlier data survives repeated calls.
HRESULT KOVOxaPhysicalDescriptionReferenceList::ExtendCurrent(
    KOVOxaPhysicalDescriptionReference*& oCurrentReference) {
  KOVOXA_GUARD;
  oCurrentReference = nullptr;
  {
    KOVOxaPhysicalDescriptionReference* CurrentReference = nullptr;
    KOVOXA_CALL(GetCurrentReferenceToPhysicalType(CurrentReference));
    if (CurrentReference->IsRoot()) {
      KOVOxaPhysicalDescriptionReference* NewCurrentReference =
          new KOVOxaPhysicalDescriptionReferenceExtended(*CurrentReference);
      KOVOXA_CHECK(!NewCurrentReference, KOVOxaErrorTypeBAD_ALLOCATION,
                   "NewCurrentReference = new "
                   "KOVOxaPhysicalDescriptionReferenceExtended(*CurrentReference)");
      // The list takes ownership of the new object when the replacement succeeds; after a failure
      // it still belongs to this method and must be deleted here.
      if (FAILED(ReplaceAndDeleteCurrentReferenceToPhysicalType(NewCurrentReference))) {
        delete NewCurrentReference;
        KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                    "ReplaceAndDeleteCurrentReferenceToPhysicalType(NewCurrentReference)");
      }
      // The old object has been deleted by now, so the local pointer must move on to the
      // replacement.
      CurrentReference = NewCurrentReference;
    }
    oCurrentReference = CurrentReference;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceList::SetCurrentCardinalityType(
    KOVOxaPhysicalDescriptionCardinalityType iCardinalityType) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    // A plain reference answers SetCardinalityType with E_FAIL, so extending comes first.
    KOVOXA_CALL(ExtendCurrent(current));
    KOVOXA_CALL(current->SetCardinalityType(iCardinalityType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceList::AppendCurrentReferToReferenceToPhysicalType(
    const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(ExtendCurrent(current));
    // The flag is set after the append, so a failed append does not leave an entry marked as
    // referred to without the new type in its sub-list.
    KOVOXA_CALL(current->AppendReferToReferenceToPhysicalType(iPhysicalType));
    KOVOXA_CALL(current->SetIsReferedTo());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceList::AppendCurrentDimensionedByReferenceToPhysicalType(
    const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReference* current = nullptr;
    KOVOXA_CALL(ExtendCurrent(current));
    // Same order as for the refer-to list: the sub-list entry first, then the flag that announces
    // it.
    KOVOXA_CALL(current->AppendDimensionedByReferenceToPhysicalType(iPhysicalType));
    KOVOXA_CALL(current->SetIsDimensionedBy());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Puts another object into the current slot and deletes the old one. Ownership passes to the list
// on success; after a failure the caller still owns the new object and the slot is unchanged.
HRESULT KOVOxaPhysicalDescriptionReferenceList::ReplaceAndDeleteCurrentReferenceToPhysicalType(
    KOVOxaPhysicalDescriptionReference* iNewCurrentReference) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iNewCurrentReference, KOVOxaErrorTypeNULL_POINTER, "iNewCurrentReference");
    KOVOXA_CHECK(_LockIncrementReferenceToPhysicalType != 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_LockIncrementReferenceToPhysicalType != 1");
    KOVOXA_CHECK(_NbReferencedPhysicalTypes <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbReferencedPhysicalTypes <= 0");
    KOVOXA_CHECK(!(_CurrentReferencedPhysicalTypes < _NbReferencedPhysicalTypes),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_CurrentReferencedPhysicalTypes >= 0 && _CurrentReferencedPhysicalTypes < "
                 "_NbReferencedPhysicalTypes)");
    KOVOxaPhysicalDescriptionReference* anOldCurrentReference =
        _ReferencedPhysicalTypes ? _ReferencedPhysicalTypes[_CurrentReferencedPhysicalTypes]
                                 : nullptr;
    KOVOXA_CHECK(!anOldCurrentReference, KOVOxaErrorTypeNULL_POINTER,
                 "anOldCurrentReference = "
                 "_ReferencedPhysicalTypes[_CurrentReferencedPhysicalTypes]");
    // Entries share the type of their list, and the type decides how the flag byte is read, so a
    // replacement of another kind is refused.
    KOVOXA_CHECK(iNewCurrentReference->GetReferenceType() !=
                     anOldCurrentReference->GetReferenceType(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iNewCurrentReference->GetReferenceType() != "
                 "anOldCurrentReference->GetReferenceType()");
    // The slot gets its new pointer before the old object is deleted, so it does not point to
    // freed memory at any moment.
    _ReferencedPhysicalTypes[_CurrentReferencedPhysicalTypes] = iNewCurrentReference;
    delete anOldCurrentReference;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Sums the list object, one pointer per slot and the size each entry reports, including the
// sub-lists of extended ones. With 8-byte pointers, three entries add 24 bytes for slots plus
// their own sizes. While counting there is no array, so the count adds nothing.
uint64_t KOVOxaPhysicalDescriptionReferenceList::GetAllocatedSize() const {
  uint64_t size = sizeof(*this);
  if (!_ReferencedPhysicalTypes)
    return size;
  size += sizeof(void*) * (uint64_t)_NbReferencedPhysicalTypes;
  for (unsigned i = 0; i < _NbReferencedPhysicalTypes; ++i)
    if (_ReferencedPhysicalTypes[i])
      size += _ReferencedPhysicalTypes[i]->GetAllocatedSize();
  return size;
}
