// Part of KOVOxaPhysicalDescriptionDirectory: construction, reset, the descriptions and their
// look-up by number and identity.
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include "KOVOxaErrorMacros.h"
#include "KOVSysSimpleHashTable.h"

#include <new>

// Holds the physical descriptions of one rules directory in an array indexed by type number, with
// a hash table that finds the same objects by identity and an optional second table for alias
// names. SetNunberOfPhysicalDescription must run first to create the blank slots;
// InitializePhysicalDescription then gives a slot its identity and enters it in the finder.
// Look-ups by text go through LocateIdentity, and the getters by number go through DescriptionAt
// or make the same range and null checks. Reset deletes the descriptions, both tables and the
// scratch arrays, after which a new size can be set.
KOVOxaPhysicalDescriptionDirectory::KOVOxaPhysicalDescriptionDirectory(
    const KOVUnicodeString& iName, int iVersion, unsigned char iIsCertifiedInputSourceFiles,
    unsigned char iIsMandatoryCertifiedSource)
    : _PhysicalDescriptionVersion(iVersion), _NbOfPhysicalDescription(0),
      _MaxNbOfAuthorizedValues(0), _MaxNbOfReferedToValues(0), _MaxNbOfChildren(0),
      _MaxNbOfParents(0), _MaxNbOfApplyTo(0), _MaxNbOfApplyBy(0), _ReverseLinkAlreadyComputed(0),
      _IsCertifiedInputSourceFiles(iIsCertifiedInputSourceFiles),
      _IsMandatoryCertifiedSource(iIsMandatoryCertifiedSource), _CompletionFailed(0),
      _TemporaryAuthorizedValues(nullptr), _TemporaryReferedToValues(nullptr),
      _TemporaryChildren(nullptr), _TemporaryParents(nullptr), _TemporaryApplyBy(nullptr),
      _TemporaryApplyTo(nullptr), _TemporaryApplyToPosition(nullptr),
      _PhysicalDescriptionFinder(nullptr), _PhysicalDescriptionAliases(nullptr),
      _ArrayOfPhysicalDescription(nullptr), _PhysicalDescriptionName(iName) {
  // Mandatory certification only makes sense for a directory marked as certified, so mandatory
  // without certified is the one combination the assertion refuses.
  if (_IsMandatoryCertifiedSource)
    KOVOXA_ASSERT(_IsCertifiedInputSourceFiles, "_IsCertifiedInputSourceFiles");
}

KOVOxaPhysicalDescriptionDirectory::~KOVOxaPhysicalDescriptionDirectory() {
  KOVOXA_ASSERT(!FAILED(Reset()), "SUCCEEDED(Reset())");
}

// Deletes what the directory owns, then nulls the pointers and zeroes the counts, so a second
// call, or the destructor after an explicit call, finds nothing left to delete. A half-built
// directory is accepted too: slots may be null and either table may be absent. The name and
// version given at construction are kept.
HRESULT KOVOxaPhysicalDescriptionDirectory::Reset() {
  if (_ArrayOfPhysicalDescription) {
    // The loop needs _NbOfPhysicalDescription to match the array length, which is why the count is
    // zeroed only at the end.
    for (int i = 0; i < _NbOfPhysicalDescription; ++i) {
      delete _ArrayOfPhysicalDescription[i];
      _ArrayOfPhysicalDescription[i] = nullptr;
    }
    delete[] _ArrayOfPhysicalDescription;
    _ArrayOfPhysicalDescription = nullptr;
  }
  // The finder's entries are the descriptions just deleted through the array, so only the table
  // itself is released here.
  delete _PhysicalDescriptionFinder;
  _PhysicalDescriptionFinder = nullptr;
  // Unlike the finder, this table is the only holder of its entries, so they must be deleted
  // before it. The entries come back as untyped pointers, and the cast is needed for the right
  // destructor to run.
  if (_PhysicalDescriptionAliases) {
    for (int i = 0; i < _PhysicalDescriptionAliases->Size(); ++i)
      delete static_cast<KOVOxaPhysicalDescriptionAlias*>(_PhysicalDescriptionAliases->Get(i));
    delete _PhysicalDescriptionAliases;
    _PhysicalDescriptionAliases = nullptr;
  }
  delete[] _TemporaryAuthorizedValues;
  delete[] _TemporaryReferedToValues;
  delete[] _TemporaryChildren;
  delete[] _TemporaryParents;
  delete[] _TemporaryApplyBy;
  delete[] _TemporaryApplyTo;
  delete[] _TemporaryApplyToPosition;
  _TemporaryAuthorizedValues = _TemporaryReferedToValues = _TemporaryChildren = nullptr;
  _TemporaryParents = _TemporaryApplyBy = _TemporaryApplyTo = nullptr;
  _TemporaryApplyToPosition = nullptr;
  // With a count of 0 each type number fails the range check in DescriptionAt.
  _NbOfPhysicalDescription = 0;
  _MaxNbOfAuthorizedValues = _MaxNbOfReferedToValues = _MaxNbOfChildren = 0;
  _MaxNbOfParents = _MaxNbOfApplyTo = _MaxNbOfApplyBy = 0;
  return S_OK;
}

// Creates the blank descriptions and the empty finder. A count of zero or less is refused, and so
// is a call while an array or finder still exists, so Reset has to come before a new size. A count
// of 3 gives slots 0, 1 and 2, still without identities.
HRESULT
KOVOxaPhysicalDescriptionDirectory::SetNunberOfPhysicalDescription(
    int iNunberOfPhysicalDescription) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iNunberOfPhysicalDescription <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iNunberOfPhysicalDescription <= 0");
    KOVOXA_CHECK(_ArrayOfPhysicalDescription, KOVOxaErrorTypeINVALID_CONDITION,
                 "_ArrayOfPhysicalDescription");
    KOVOXA_CHECK(_PhysicalDescriptionFinder, KOVOxaErrorTypeINVALID_CONDITION,
                 "_PhysicalDescriptionFinder");
    // Set before the allocation, so if that fails the count is positive while the array is null.
    // Readers therefore test the array pointer as well as the range.
    _NbOfPhysicalDescription = iNunberOfPhysicalDescription;
    _ArrayOfPhysicalDescription =
        new (std::nothrow) KOVOxaPhysicalDescriptionBase*[_NbOfPhysicalDescription];
    KOVOXA_CHECK(!_ArrayOfPhysicalDescription, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ArrayOfPhysicalDescription = new "
                 "KOVOxaPhysicalDescriptionBase*[_NbOfPhysicalDescription = "
                 "iNunberOfPhysicalDescription]");
    // Empty slots first, so that a failure part-way leaves nothing undefined to release.
    for (int i = 0; i < _NbOfPhysicalDescription; ++i)
      _ArrayOfPhysicalDescription[i] = nullptr;
    for (int i = 0; i < _NbOfPhysicalDescription; ++i) {
      _ArrayOfPhysicalDescription[i] = new KOVOxaPhysicalDescriptionBase();
      KOVOXA_CHECK(!_ArrayOfPhysicalDescription[i], KOVOxaErrorTypeBAD_ALLOCATION,
                   "_ArrayOfPhysicalDescription[i] = new KOVOxaPhysicalDescriptionBase()");
    }
    // The table hashes and compares whole descriptions, so a look-up needs a temporary description
    // as its key, not a bare string.
    _PhysicalDescriptionFinder = new (std::nothrow) KOVSysSimpleHashTable(
        (int)KOVOxaPhysicalDescriptionBase::GetHashModuleFactor(),
        KOVOxaPhysicalDescriptionBase::Hash, KOVOxaPhysicalDescriptionBase::Compare);
    KOVOXA_CHECK(!_PhysicalDescriptionFinder, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_PhysicalDescriptionFinder = new "
                 "KOVSysSimpleHashTable(KOVOxaPhysicalDescriptionBase::GetHashModuleFactor(), "
                 "KOVOxaPhysicalDescriptionBase::Hash, KOVOxaPhysicalDescriptionBase::Compare)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Names one slot and makes it findable by that name. It can succeed only once per slot, and only
// after SetNunberOfPhysicalDescription has built the array and the finder.
HRESULT KOVOxaPhysicalDescriptionDirectory::InitializePhysicalDescription(
    int iPhysicalDescriptionId, const KOVUnicodeString& iIdentityOfNewType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_ArrayOfPhysicalDescription, KOVOxaErrorTypeNULL_POINTER,
                 "_ArrayOfPhysicalDescription");
    KOVOXA_CHECK(
        iPhysicalDescriptionId < 0 || iPhysicalDescriptionId >= _NbOfPhysicalDescription,
        KOVOxaErrorTypeINVALID_CONDITION,
        "iPhysicalDescriptionId < 0 || iPhysicalDescriptionId >= _NbOfPhysicalDescription");
    KOVOxaPhysicalDescriptionBase* aPhysicalDescription =
        _ArrayOfPhysicalDescription[iPhysicalDescriptionId];
    KOVOXA_CHECK(!aPhysicalDescription, KOVOxaErrorTypeNULL_POINTER,
                 "aPhysicalDescription =_ArrayOfPhysicalDescription[iPhysicalDescriptionId]");
    // An identity already present means the slot was initialized before; renaming it now would
    // leave its finder entry filed under the old identity.
    KOVOXA_CHECK(aPhysicalDescription->GetIdentity(), KOVOxaErrorTypeINVALID_CONDITION,
                 "aPhysicalDescription->GetIdentity()");
    // Must precede the insertion, because the finder places and compares descriptions by their
    // identity.
    KOVOXA_CALL(aPhysicalDescription->SetIdentity(iIdentityOfNewType));
    KOVOXA_CHECK(!_PhysicalDescriptionFinder, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionFinder");
    // The table holds each identity once: a rules file naming two types alike is refused here.
    KOVOXA_CHECK(_PhysicalDescriptionFinder->Insert(aPhysicalDescription) != 1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_PhysicalDescriptionFinder->Insert(aPhysicalDescription) != 1");
    // A finder hit returns only the object, so the description has to carry its own number:
    // LocateIdentity reads it back from here, and slot 7 reports type 7.
    aPhysicalDescription->SetPhysicalTypeIndex(iPhysicalDescriptionId);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Common search behind the look-ups by text. Real identities are tried first and aliases second,
// so an alias never hides a description of the same name. An unknown text is a success with oFound
// false, which leaves each caller to decide whether that is an error. oPhysicalType is written
// only on a hit.
HRESULT KOVOxaPhysicalDescriptionDirectory::LocateIdentity(const char* iIdentity,
                                                           int& oPhysicalType, bool& oFound) const {
  KOVOXA_GUARD;
  oFound = false;
  {
    KOVOXA_CHECK(!_PhysicalDescriptionFinder, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionFinder");
    // A blank description on the stack serves as the key; filling in its identity is enough for
    // the table's hash and comparison.
    KOVOxaPhysicalDescriptionBase aKey;
    KOVOXA_CALL(aKey.SetPCSIdentity(iIdentity));
    auto* found =
        static_cast<KOVOxaPhysicalDescriptionBase*>(_PhysicalDescriptionFinder->Locate(&aKey));
    if (found) {
      oPhysicalType = found->GetPhysicalTypeIndex();
      oFound = true;
      return S_OK;
    }
    // No alias has an empty identity (its copy refuses one): "" is simply not found.
    if (_PhysicalDescriptionAliases && *iIdentity) {
      KOVOxaPhysicalDescriptionAlias aLocalizedPhysicalDescriptionAlias;
      KOVOXA_CALL(aLocalizedPhysicalDescriptionAlias.SetIdentity(KOVUnicodeString(iIdentity)));
      auto* alias = static_cast<KOVOxaPhysicalDescriptionAlias*>(
          _PhysicalDescriptionAliases->Locate(&aLocalizedPhysicalDescriptionAlias));
      if (alias) {
        // The number reported is that of the alias's target. If CLEARANCE is type 40, asking for
        // CONTACT_CLEARANCE also gives 40.
        KOVOxaPhysicalDescriptionBase* aLocalizedPhysicalDescription =
            alias->GetPhysicalDescription();
        KOVOXA_CHECK(!aLocalizedPhysicalDescription, KOVOxaErrorTypeNULL_POINTER,
                     "aLocalizedPhysicalDescription = "
                     "aLocalizedPhysicalDescriptionAlias->GetPhysicalDescription()");
        oPhysicalType = aLocalizedPhysicalDescription->GetPhysicalTypeIndex();
        oFound = true;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Strict look-up: an unknown identity is a failure whose message is the text itself.
HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeNumber(const char* iIdentity,
                                                                  int& oPhysicalType) const {
  KOVOXA_GUARD;
  {
    bool found = false;
    int number = 0;
    KOVOXA_CALL(LocateIdentity(iIdentity, number, found));
    // Written before the check below, which leaves the block when nothing was found, so the caller
    // gets 0 together with the failure.
    oPhysicalType = found ? number : 0;
    KOVOXA_CHECK(!found, KOVOxaErrorTypeBAD_PHYSICAL_TYPE_IDENTIFIER, iIdentity);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Look-up for callers that want a plain number. The status is dropped and any failure gives 0,
// which is also a valid slot number; a caller that must tell the two apart needs
// IsDefinePhysicalTypeNumber.
int KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeNumberFromIdentity(
    const char* iIdentity) const {
  // Has to be declared before the look-up, so that its lifetime spans the error an unknown
  // identity raises there.
  KOVOxaDisplayErrorScope displayOff(0);
  int number = 0;
  GetPhysicalTypeNumber(iIdentity, number);
  return number;
}

// Tolerant look-up: an unknown identity is a success with -1, a number no slot can have. A failure
// status means the search itself could not be made, for instance because no finder exists yet.
HRESULT KOVOxaPhysicalDescriptionDirectory::IsDefinePhysicalTypeNumber(const char* iIdentity,
                                                                       int& oPhysicalType) const {
  KOVOXA_GUARD;
  {
    bool found = false;
    int number = 0;
    KOVOXA_CALL(LocateIdentity(iIdentity, number, found));
    oPhysicalType = found ? number : -1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalDescription(
    const int& iPhysicalType, const KOVOxaPhysicalDescriptionBase*& oPhysicalDescription) const {
  // DescriptionAt takes a reference to a pointer to non-const, which cannot bind to the caller's
  // pointer to const, hence this local. It is null after a failure, and so is the output.
  KOVOxaPhysicalDescriptionBase* aDescription = nullptr;
  const HRESULT aResult =
      DescriptionAt(iPhysicalType, aDescription, "_ArrayOfPhysicalDescription[iPhysicalType]");
  oPhysicalDescription = aDescription;
  return aResult;
}

// Turns a type number into its description. Valid numbers run from 0 to _NbOfPhysicalDescription -
// 1, and the output is cleared first, so a failed call leaves null. iMissingText is the error text
// for an empty slot, which lets each caller name the expression it was evaluating.
HRESULT KOVOxaPhysicalDescriptionDirectory::DescriptionAt(
    int iPhysicalType, KOVOxaPhysicalDescriptionBase*& oPhysicalDescription,
    const char* iMissingText) const {
  KOVOXA_GUARD;
  oPhysicalDescription = nullptr;
  {
    KOVOXA_CHECK_P(iPhysicalType < 0 || iPhysicalType >= _NbOfPhysicalDescription,
                   KOVOxaErrorTypeBAD_P_TYPE, "", iPhysicalType);
    KOVOXA_CHECK(!_ArrayOfPhysicalDescription, KOVOxaErrorTypeNULL_POINTER,
                 "_ArrayOfPhysicalDescription");
    oPhysicalDescription = _ArrayOfPhysicalDescription[iPhysicalType];
    KOVOXA_CHECK(!oPhysicalDescription, KOVOxaErrorTypeNULL_POINTER, iMissingText);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeIdentity(int iPhysicalType,
                                                                    const char*& oIdentity) const {
  KOVOXA_GUARD;
  oIdentity = nullptr;
  {
    const KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iPhysicalType, aPhysicalDescription));
    // Null for a slot that has not been given an identity yet, so S_OK alone does not promise a
    // text.
    oIdentity = aPhysicalDescription->GetIdentity();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeDataType(int iPhysicalType,
                                                            KOVOxaDataType& oDataType) const {
  KOVOXA_GUARD;
  // Remains the answer when the look-up fails, so the caller never reads a leftover value;
  // GetPhysicalTypeValueType does the same with its own enumeration.
  oDataType = KOVOxaDataTypeLast;
  {
    const KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iPhysicalType, aPhysicalDescription));
    oDataType = aPhysicalDescription->GetDataType();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeValueType(int iPhysicalType,
                                                             KOVOxaValue& oValueType) const {
  KOVOXA_GUARD;
  oValueType = KOVOxaValueLast;
  {
    const KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iPhysicalType, aPhysicalDescription));
    oValueType = aPhysicalDescription->GetValueType();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A reference cannot be null, so a bad number or an empty slot is reported as an error and
// answered with description 0. With 10 descriptions, number 12 returns slot 0, which is why that
// slot is asserted on entry.
KOVOxaPhysicalDescriptionBase&
KOVOxaPhysicalDescriptionDirectory::GetPhysicalDescriptionFromId(int iPhysicalDescriptionId) const {
  // With no description array there is no description to hand out, not even number 0.
  KOVOXA_ASSERT(_ArrayOfPhysicalDescription && _NbOfPhysicalDescription > 0 &&
                    _ArrayOfPhysicalDescription[0],
                "_ArrayOfPhysicalDescription");
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_P(iPhysicalDescriptionId < 0 || iPhysicalDescriptionId >= _NbOfPhysicalDescription,
                   KOVOxaErrorTypeBAD_P_TYPE, "", iPhysicalDescriptionId);
    KOVOxaPhysicalDescriptionBase* aPhysicalDescription =
        _ArrayOfPhysicalDescription[iPhysicalDescriptionId];
    KOVOXA_CHECK(!aPhysicalDescription, KOVOxaErrorTypeNULL_POINTER,
                 "aPhysicalDescription =_ArrayOfPhysicalDescription[iPhysicalDescriptionId]");
    return *aPhysicalDescription;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return *_ArrayOfPhysicalDescription[0];
}

// Compares the whole directory name. The answer 0 makes InitializePhysicalTypesAliases build no
// alias table.
unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhase1() const {
  return _PhysicalDescriptionName == "Simulation" ? 0 : 1;
}

// Adds up an estimate in bytes: the object, two pointers per entry for each table, the scratch
// arrays that exist, and the descriptions.
uint64_t KOVOxaPhysicalDescriptionDirectory::GetAllocatedSize() const {
  uint64_t size = sizeof(*this);
  if (_PhysicalDescriptionFinder)
    size += sizeof(KOVSysSimpleHashTable) +
            2 * sizeof(void*) * (uint64_t)_PhysicalDescriptionFinder->Size();
  if (_PhysicalDescriptionAliases)
    size += sizeof(KOVSysSimpleHashTable) +
            2 * sizeof(void*) * (uint64_t)_PhysicalDescriptionAliases->Size();
  // Pairs each scratch array with the maximum that gives its length. Entries count four bytes, so
  // a maximum of 25 adds 100; both apply-to arrays use the same maximum.
  const struct {
    const void* Array;
    int Maximum;
  } scratch[] = {{_TemporaryAuthorizedValues, _MaxNbOfAuthorizedValues},
                 {_TemporaryReferedToValues, _MaxNbOfReferedToValues},
                 {_TemporaryChildren, _MaxNbOfChildren},
                 {_TemporaryParents, _MaxNbOfParents},
                 {_TemporaryApplyBy, _MaxNbOfApplyBy},
                 {_TemporaryApplyTo, _MaxNbOfApplyTo},
                 {_TemporaryApplyToPosition, _MaxNbOfApplyTo}};
  for (const auto& s : scratch)
    if (s.Array)
      size += 4ull * (uint64_t)s.Maximum;
  if (_NbOfPhysicalDescription != 0 && _ArrayOfPhysicalDescription) {
    // The pointer slots are counted even when empty; the descriptions behind them are separate
    // objects and report their own size.
    size += sizeof(void*) * (uint64_t)_NbOfPhysicalDescription;
    for (int i = 0; i < _NbOfPhysicalDescription; ++i)
      if (_ArrayOfPhysicalDescription[i])
        size += _ArrayOfPhysicalDescription[i]->GetAllocatedSize();
  }
  return size;
}
