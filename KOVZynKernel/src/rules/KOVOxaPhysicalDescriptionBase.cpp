// The physical description: its identity, names, flags, references and extension.
#include "KOVOxaPhysicalDescriptionBase.h"

#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPhysicalDescriptionAlloc.h"
#include "rules/KOVOxaPhysicalDescriptionExtension.h"

#include <cstring>

namespace Alloc = KOVOxaPhysicalDescriptionAlloc;

// Holds one record of the rules: its identity and name, and lists of dofs, authorized values and
// parents. What depends on the kind of record lives in an extension, which SetDataType creates;
// the unit, math, repeat, scaling and reference list methods forward to it and fail until then.
// The identity is set once, as an owned copy or a borrowed text, and Hash and Compare work on it
// alone. An alias gives a description a further identity and hashes in the same way. Reset returns
// the heap parts, and the destructors run it.
KOVPool* KOVOxaPhysicalDescriptionBase::S_KOVOxaPhysicalDescriptionBasePool = nullptr;
KOVPool* KOVOxaPhysicalDescriptionSequenceOfInt::S_KOVOxaPhysicalDescriptionSequenceOfIntPool =
    nullptr;
KOVPool* KOVOxaPhysicalDescriptionAlias::_Pool = nullptr;

namespace {
// No computed hash can take this value: a remainder is below its modulus, so at most 0xFFFFFFFE.
constexpr uint32_t kHashNotComputed = 0xFFFFFFFFu;

// The byte sum of an identity, each byte taken as signed, wrapping in 32 bits.
uint32_t IdentityHash(const char* iIdentity, uint32_t iModulus) {
  uint32_t sum = 0;
  // Bytes 0x41 and 0xE9 add 65 and -23, giving 42 whether plain char is signed or not. Order does
  // not count, so "AB" and "BA" share a hash and Compare has to tell them apart. iModulus must not
  // be 0.
  for (const char* c = iIdentity; *c; ++c)
    sum += (uint32_t)(int32_t)(int8_t)*c;
  return sum % iModulus;
}

// An owned identity copy, set once.
HRESULT CopyIdentity(char*& ioIdentity, const KOVUnicodeString& iIdentity) {
  KOVOXA_GUARD;
  {
    // A second identity is refused rather than replacing the first, which keeps a cached hash
    // valid and the first copy from being lost.
    KOVOXA_CHECK(ioIdentity, KOVOxaErrorTypeINVALID_CONDITION, "_Identity");
    KOVOxaErrorType type = Alloc::CopyText(&ioIdentity, iIdentity.ConvertToChar(), "_Identity");
    KOVOXA_CHECK(type != KOVOxaErrorTypeOK, type, "_Identity");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// DOF sequence.

KOVOxaPhysicalDescriptionSequenceOfInt::KOVOxaPhysicalDescriptionSequenceOfInt()
    : _NbIntInSequence(0) {
  // The count says which member is in use: _Value at 1, _PointerOfInt from 2 on. At 0 the pointer
  // has to be null, as AppendIntInSequence checks it before storing the first value.
  _IntInSequence._PointerOfInt = nullptr;
}

KOVOxaPhysicalDescriptionSequenceOfInt::~KOVOxaPhysicalDescriptionSequenceOfInt() {
  KOVOXA_ASSERT(!FAILED(Reset()), "SUCCEEDED(Reset())");
}

HRESULT KOVOxaPhysicalDescriptionSequenceOfInt::Reset() {
  // With one value no array was allocated, and there is nothing to free.
  if (_NbIntInSequence >= 2)
    Alloc::Free(&_IntInSequence._PointerOfInt, "_IntInSequence._PointerOfInt");
  _IntInSequence._PointerOfInt = nullptr;
  _NbIntInSequence = 0;
  return S_OK;
}

// oValue is 0 on failure, but 0 can also be a stored value, so the status decides. An empty
// sequence refuses every position.
HRESULT KOVOxaPhysicalDescriptionSequenceOfInt::GetIntInSequence(int iIntId, int& oValue) const {
  KOVOXA_GUARD;
  oValue = 0;
  {
    KOVOXA_CHECK(!(iIntId >= 0 && iIntId < _NbIntInSequence), KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iIntId >= 0 && iIntId < _NbIntInSequence)");
    oValue = _NbIntInSequence == 1 ? _IntInSequence._Value : _IntInSequence._PointerOfInt[iIntId];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Appending 5, 7, 9 keeps 5 in place, then builds the array {5, 7}, then a new one {5, 7, 9}: from
// the second value on, each append allocates exactly one more place. Duplicates are kept.
HRESULT KOVOxaPhysicalDescriptionSequenceOfInt::AppendIntInSequence(int iValue) {
  KOVOXA_GUARD;
  int32_t* values = nullptr;
  {
    if (_NbIntInSequence == 0) {
      KOVOXA_CHECK(_IntInSequence._PointerOfInt, KOVOxaErrorTypeINVALID_CONDITION,
                   "_IntInSequence._PointerOfInt");
      _IntInSequence._Value = iValue;
      _NbIntInSequence = 1;
      return S_OK;
    }
    // The new array is allocated before the old one is touched, so a refused allocation leaves the
    // sequence as it was.
    KOVOxaErrorType type = Alloc::Malloc(&values, (long long)_NbIntInSequence + 1,
                                         "_IntInSequence._PointerOfInt", "int");
    KOVOXA_CHECK(type != KOVOxaErrorTypeOK, type, "_IntInSequence._PointerOfInt");
    if (_NbIntInSequence == 1) {
      values[0] = _IntInSequence._Value;
    } else {
      std::memcpy(values, _IntInSequence._PointerOfInt, sizeof(int32_t) * _NbIntInSequence);
      Alloc::Free(&_IntInSequence._PointerOfInt, "_IntInSequence._PointerOfInt");
    }
    values[_NbIntInSequence] = iValue;
    _IntInSequence._PointerOfInt = values;
    ++_NbIntInSequence;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Three values add 12 bytes to the object; a single one adds none, being held in place.
uint64_t KOVOxaPhysicalDescriptionSequenceOfInt::GetAllocatedSize() const {
  return sizeof(*this) + (_NbIntInSequence >= 2 ? 4ull * _NbIntInSequence : 0);
}

// Description.

KOVOxaPhysicalDescriptionBase::KOVOxaPhysicalDescriptionBase()
    : _PhysicalTypeIndex(-1), _IdentityOwnership(0), _HashCode(kHashNotComputed),
      _DataType(KOVOxaDataTypeLast), _ValueType(KOVOxaValueLast), _Identity(nullptr),
      _Extension(nullptr), _DofSequence(nullptr), _AuthorizedValues(nullptr),
      _Parents(KOVOxaPhysicalDescriptionReferenceTypeParents) {}

KOVOxaPhysicalDescriptionBase::~KOVOxaPhysicalDescriptionBase() {
  KOVOXA_ASSERT(!FAILED(Reset()), "SUCCEEDED(Reset())");
}

// Brings the record back to a state where an identity can be set again, owned or borrowed. A
// second run, as from the destructor, finds null pointers and frees nothing more.
HRESULT KOVOxaPhysicalDescriptionBase::Reset() {
  _PhysicalTypeIndex = -1;
  _HashCode = kHashNotComputed;
  _DataType = KOVOxaDataTypeLast;
  _ValueType = KOVOxaValueLast;
  // Only a copy made by SetIdentity is freed; a text borrowed through SetPCSIdentity belongs to
  // its caller and is just dropped.
  if (_IdentityOwnership == 1 && _Identity) {
    if (Alloc::Free(&_Identity, "_Identity") != KOVOxaErrorTypeOK)
      return E_FAIL;
  }
  _Identity = nullptr;
  _IdentityOwnership = 0;
  delete _Extension;
  _Extension = nullptr;
  delete _DofSequence;
  _DofSequence = nullptr;
  delete _AuthorizedValues;
  _AuthorizedValues = nullptr;
  return S_OK;
}

// Gives null with S_OK while no dof has been appended. The sequence stays the record's and goes
// with Reset.
HRESULT KOVOxaPhysicalDescriptionBase::GetDofSequence(
    KOVOxaPhysicalDescriptionSequenceOfInt*& oDofSequence) const {
  oDofSequence = _DofSequence;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionBase::GetAuthorizedValuesList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  oList = _AuthorizedValues;
  return S_OK;
}

HRESULT
KOVOxaPhysicalDescriptionBase::GetParentsList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  // The parents list is a member, so unlike the dof sequence and the authorized values it is there
  // from the start and never null; the cast lets callers change it through a const record.
  oList = const_cast<KOVOxaPhysicalDescriptionReferenceList*>(&_Parents);
  return S_OK;
}

uint64_t KOVOxaPhysicalDescriptionBase::GetAllocatedSize() const {
  uint64_t size = sizeof(*this);
  // A borrowed identity is the caller's memory and is left out.
  if (_IdentityOwnership == 1 && _Identity)
    size += std::strlen(_Identity);
  if (_Extension)
    size += _Extension->GetAllocatedSize();
  if (_DofSequence)
    size += _DofSequence->GetAllocatedSize();
  if (_AuthorizedValues)
    size += _AuthorizedValues->GetAllocatedSize();
  size += _Parents.GetAllocatedSize();
  size += (uint64_t)_Name.GetLengthInByte();
  return size;
}

HRESULT KOVOxaPhysicalDescriptionBase::SetName(const KOVUnicodeString& iName) {
  _Name = iName;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionBase::SetValueType(const KOVOxaValue& iValueType) {
  _ValueType = iValueType;
  return S_OK;
}

// Chooses the extension class: one for sets and entities, one for characteristics; another type is
// refused. The call has to come before the forwarded setters, and a later call drops what they
// stored, even for the same type.
HRESULT KOVOxaPhysicalDescriptionBase::SetDataType(const KOVOxaDataType& iDataType) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionExtension* extension = nullptr;
    if (iDataType == KOVOxaDataTypeSet || iDataType == KOVOxaDataTypeEntity) {
      extension = new KOVOxaPhysicalDescriptionExtensionForSetOrEntity();
      KOVOXA_CHECK(!extension, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_Extension = new KOVOxaPhysicalDescriptionExtensionForSetOrEntity()");
    } else if (iDataType == KOVOxaDataTypeCharac) {
      extension = new KOVOxaPhysicalDescriptionExtensionForCharacteristic();
      KOVOXA_CHECK(!extension, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_Extension = new KOVOxaPhysicalDescriptionExtensionForCharacteristic()");
    } else {
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "!(iDataType == KOVOxaDataTypeSet || iDataType == KOVOxaDataTypeEntity || "
                  "iDataType == KOVOxaDataTypeCharac)");
    }
    // Replaced only now that the new extension exists, so a refused type leaves both the old
    // extension and _DataType in place.
    delete _Extension;
    _Extension = extension;
    _DataType = iDataType;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionBase::AppendDof(const KOVOxaDof& iDof) {
  KOVOXA_GUARD;
  {
    // The sequence is created with the first dof, so a record without dofs keeps a null pointer.
    if (!_DofSequence) {
      _DofSequence = new KOVOxaPhysicalDescriptionSequenceOfInt();
      KOVOXA_CHECK(!_DofSequence, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_DofSequence = new KOVOxaPhysicalDescriptionSequenceOfInt()");
    }
    KOVOXA_CALL(_DofSequence->AppendIntInSequence((int)iDof));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionBase::AppendAuthorizedValue(const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    if (!_AuthorizedValues) {
      _AuthorizedValues = new KOVOxaPhysicalDescriptionReferenceList(
          KOVOxaPhysicalDescriptionReferenceTypeAuthorizedValues);
      KOVOXA_CHECK(!_AuthorizedValues, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_AuthorizedValues = new "
                   "KOVOxaPhysicalDescriptionReferenceList("
                   "KOVOxaPhysicalDescriptionReferenceTypeAuthorizedValues)");
    }
    KOVOXA_CALL(_AuthorizedValues->AppendReferenceToPhysicalType(iPhysicalType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Forwarding: without extension error 3 "_Extension" and the default answer; a refusal of the
// extension is error 1 unless it recorded its own.
#define KOVOXA_FORWARD_VALUE(iCall, iDefault)                                                      \
  KOVOXA_GUARD;                                                                                    \
  {                                                                                                \
    KOVOXA_CHECK(!_Extension, KOVOxaErrorTypeNULL_POINTER, "_Extension");                          \
    return _Extension->iCall;                                                                      \
  }                                                                                                \
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)                                                              \
  KOVOXA_EXIT_END                                                                                  \
  return iDefault

// Form for calls that answer an HRESULT: the value form returns the extension's answer as it is,
// while here success is S_OK and a refusal takes the failure exit.
#define KOVOXA_FORWARD_STATUS(iCall)                                                               \
  KOVOXA_GUARD;                                                                                    \
  {                                                                                                \
    KOVOXA_CHECK(!_Extension, KOVOxaErrorTypeNULL_POINTER, "_Extension");                          \
    KOVOXA_CALL(_Extension->iCall);                                                                \
  }                                                                                                \
  return S_OK;                                                                                     \
  KOVOXA_RETURN_E_FAIL

// Without an extension the answer is null, so a null unit does not by itself tell that no unit was
// set.
const char* KOVOxaPhysicalDescriptionBase::GetUnit() const {
  KOVOXA_FORWARD_VALUE(GetUnit(), nullptr);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetUnit(const KOVUnicodeString& iUnit) {
  KOVOXA_FORWARD_STATUS(SetUnit(iUnit));
}
const char* KOVOxaPhysicalDescriptionBase::GetConnectivity() const {
  KOVOXA_FORWARD_VALUE(GetConnectivity(), nullptr);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetConnectivity(const KOVUnicodeString& iConnectivity) {
  KOVOXA_FORWARD_STATUS(SetConnectivity(iConnectivity));
}
KOVOxaMathType KOVOxaPhysicalDescriptionBase::GetMathType() {
  KOVOXA_FORWARD_VALUE(GetMathType(), KOVOxaMathTypeLast);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetMathType(const KOVOxaMathType& iMathType) {
  KOVOXA_FORWARD_STATUS(SetMathType(iMathType));
}
int KOVOxaPhysicalDescriptionBase::GetMathDimension() const {
  KOVOXA_FORWARD_VALUE(GetMathDimension(), 0);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetMathDimension(int iMathDimension) {
  KOVOXA_FORWARD_STATUS(SetMathDimension(iMathDimension));
}
int KOVOxaPhysicalDescriptionBase::GetRepeat() const {
  KOVOXA_FORWARD_VALUE(GetRepeat(), 0);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetRepeat(int iRepeat) {
  KOVOXA_FORWARD_STATUS(SetRepeat(iRepeat));
}
// 0 stands both for not transformed and for a record without extension; only the recorded error
// tells the two apart.
unsigned char KOVOxaPhysicalDescriptionBase::IsTransformed() const {
  KOVOXA_FORWARD_VALUE(IsTransformed(), 0);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetIsTransformed(unsigned char iIsTransformed) {
  KOVOXA_FORWARD_STATUS(SetIsTransformed(iIsTransformed));
}
unsigned char KOVOxaPhysicalDescriptionBase::IsScalable(KOVOxaValue iValueType) const {
  KOVOXA_FORWARD_VALUE(IsScalable(iValueType), 0);
}
HRESULT KOVOxaPhysicalDescriptionBase::SetIsScalable(KOVOxaValue iValueType,
                                                     unsigned char iIsScalable) {
  KOVOXA_FORWARD_STATUS(SetIsScalable(iValueType, iIsScalable));
}
// oList is written by the extension alone: without one it keeps the caller's value, so the status
// has to be checked before the list is used. The same holds for the two methods below.
HRESULT
KOVOxaPhysicalDescriptionBase::GetChildrenList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  KOVOXA_FORWARD_STATUS(GetChildrenList(oList));
}
HRESULT
KOVOxaPhysicalDescriptionBase::GetApplyToList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  KOVOXA_FORWARD_STATUS(GetApplyToList(oList));
}
HRESULT
KOVOxaPhysicalDescriptionBase::GetApplyByList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  KOVOXA_FORWARD_STATUS(GetApplyByList(oList));
}

HRESULT KOVOxaPhysicalDescriptionBase::SetIdentity(const KOVUnicodeString& iIdentity) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(CopyIdentity(_Identity, iIdentity));
    // Set after the copy has succeeded: a refusal because a borrowed text is held must leave the
    // ownership at 0, or Reset would free memory of the caller.
    _IdentityOwnership = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Keeps the caller's pointer and copies nothing, so the text must outlive the record or its next
// Reset. _IdentityOwnership stays 0.
HRESULT KOVOxaPhysicalDescriptionBase::SetPCSIdentity(const char* iIdentity) {
  KOVOXA_GUARD;
  {
    // A record that holds an identity keeps it: borrowing over an owned copy would leak it and
    // have the record free the caller's text.
    KOVOXA_CHECK(_Identity, KOVOxaErrorTypeINVALID_CONDITION, "_Identity");
    _Identity = const_cast<char*>(iIdentity);
    KOVOXA_CHECK(!_Identity, KOVOxaErrorTypeNULL_POINTER, "_Identity = (char*)iIdentity");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Keeps the low 30 bits and reads bit 29 as the sign, giving -536870912 to 536870911. -1 becomes
// 0x3FFFFFFF, has bit 29 set and comes back as -1; 536870912 lies just outside and wraps to
// -536870912, still with S_OK.
HRESULT KOVOxaPhysicalDescriptionBase::SetPhysicalTypeIndex(int iPhysicalTypeIndex) {
  int32_t index = iPhysicalTypeIndex & 0x3FFFFFFF;
  if (index & 0x20000000)
    index -= 0x40000000;
  _PhysicalTypeIndex = index;
  return S_OK;
}

// Computed on the first call and kept, which works because the identity is set once and Reset
// clears both. An identity has to be there first.
unsigned int KOVOxaPhysicalDescriptionBase::GetHashCode() {
  if (_HashCode == kHashNotComputed) {
    KOVOXA_ASSERT(_Identity, "_Identity");
    _HashCode = IdentityHash(_Identity, GetHashModuleFactor());
  }
  return _HashCode;
}

unsigned int KOVOxaPhysicalDescriptionBase::Hash(void* iPhysicalDescriptionBasePtr) {
  KOVOXA_ASSERT(iPhysicalDescriptionBasePtr, "iPhysicalDescriptionBasePtr");
  return static_cast<KOVOxaPhysicalDescriptionBase*>(iPhysicalDescriptionBasePtr)->GetHashCode();
}

// Answers 1 for equal and 0 for different, the reverse of strcmp's zero for equal, and gives no
// order to sort by.
int KOVOxaPhysicalDescriptionBase::Compare(void* iPhysicalDescriptionBase1Ptr,
                                           void* iPhysicalDescriptionBase2Ptr) {
  KOVOXA_ASSERT(iPhysicalDescriptionBase1Ptr && iPhysicalDescriptionBase2Ptr,
                "iPhysicalDescriptionBase1Ptr && iPhysicalDescriptionBase2Ptr");
  const char* Id1 =
      static_cast<KOVOxaPhysicalDescriptionBase*>(iPhysicalDescriptionBase1Ptr)->_Identity;
  const char* Id2 =
      static_cast<KOVOxaPhysicalDescriptionBase*>(iPhysicalDescriptionBase2Ptr)->_Identity;
  KOVOXA_ASSERT(Id1 && Id2, "Id1 && Id2");
  return std::strcmp(Id1, Id2) == 0 ? 1 : 0;
}

// Alias.

KOVOxaPhysicalDescriptionAlias::KOVOxaPhysicalDescriptionAlias()
    : _PhysicalDesctiption(nullptr), _HashCode(kHashNotComputed), _Identity(nullptr) {}

KOVOxaPhysicalDescriptionAlias::~KOVOxaPhysicalDescriptionAlias() {
  KOVOXA_ASSERT(!FAILED(Reset()), "SUCCEEDED(Reset())");
}

// The identity is always an owned copy here, so no ownership flag is needed. The description is
// only pointed to: the alias forgets it and never deletes it.
HRESULT KOVOxaPhysicalDescriptionAlias::Reset() {
  _HashCode = kHashNotComputed;
  if (_Identity && Alloc::Free(&_Identity, "_Identity") != KOVOxaErrorTypeOK)
    return E_FAIL;
  _PhysicalDesctiption = nullptr;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionAlias::SetIdentity(const KOVUnicodeString& iIdentity) {
  return CopyIdentity(_Identity, iIdentity);
}

// Bound once: a second description is refused until Reset. A null one fails too but leaves the
// alias unbound, so a later call can still succeed.
HRESULT KOVOxaPhysicalDescriptionAlias::SetPhysicalDescription(
    KOVOxaPhysicalDescriptionBase* iPhysicalDescription) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_PhysicalDesctiption, KOVOxaErrorTypeINVALID_CONDITION, "_PhysicalDesctiption");
    _PhysicalDesctiption = iPhysicalDescription;
    KOVOXA_CHECK(!_PhysicalDesctiption, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDesctiption = iPhysicalDescription");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Same byte sum and caching as GetHashCode, so an alias and a description with one text agree
// before the modulus is applied.
unsigned int KOVOxaPhysicalDescriptionAlias::Hash(void* iPhysicalDescriptionAliasPtr) {
  KOVOXA_ASSERT(iPhysicalDescriptionAliasPtr, "iPhysicalDescriptionAliasPtr");
  auto* alias = static_cast<KOVOxaPhysicalDescriptionAlias*>(iPhysicalDescriptionAliasPtr);
  KOVOXA_ASSERT(alias->_Identity, "_Identity");
  if (alias->_HashCode == kHashNotComputed)
    alias->_HashCode = IdentityHash(alias->_Identity, GetHashModuleFactor());
  return alias->_HashCode;
}

// Compares the alias identities, not the descriptions they lead to: two aliases of one description
// count as different. 1 means equal.
int KOVOxaPhysicalDescriptionAlias::Compare(void* iPhysicalDescriptionAlias1Ptr,
                                            void* iPhysicalDescriptionAlias2Ptr) {
  KOVOXA_ASSERT(iPhysicalDescriptionAlias1Ptr && iPhysicalDescriptionAlias2Ptr,
                "iPhysicalDescriptionAlias1Ptr && iPhysicalDescriptionAlias2Ptr");
  const char* Id1 =
      static_cast<KOVOxaPhysicalDescriptionAlias*>(iPhysicalDescriptionAlias1Ptr)->_Identity;
  const char* Id2 =
      static_cast<KOVOxaPhysicalDescriptionAlias*>(iPhysicalDescriptionAlias2Ptr)->_Identity;
  KOVOXA_ASSERT(Id1 && Id2, "Id1 && Id2");
  return std::strcmp(Id1, Id2) == 0 ? 1 : 0;
}
