// The reference from one physical description to another, with its cardinality, from its pool.
#include "KOVOxaPhysicalDescriptionReference.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionReferenceList.h"

// Holds one link to a physical type in compact form: a 16-bit type number, a kind and one flag
// byte whose layout depends on the kind. The plain class has no room for a cardinality or
// sub-lists and answers such calls with "unspecified", null or E_FAIL. The extended class is built
// from a plain reference and adds an embedded cardinality and two sub-lists created on demand. The
// owning list uses IsRoot to tell the two apart and swaps plain for extended before storing such
// data. Sub-lists hold references in turn, so deletion and size counting run down the tree.
KOVPool* KOVOxaPhysicalDescriptionReference::S_KOVOxaPhysicalDescriptionReferencePool = nullptr;
KOVPool* KOVOxaPhysicalDescriptionReferenceExtended::_Pool = nullptr;

namespace {
// Flag bits of a Children reference. SetIsCombinable and SetIsCollectable shift their argument by
// a literal 2 and 3, so kCombinable and kCollectable must stay at those bit positions.
enum : uint8_t {
  kReferedTo = 1 << 0,
  kMandatory = 1 << 1,
  kCombinable = 1 << 2,
  kCollectable = 1 << 3,
  kDimensionedBy = 1 << 4
};
} // namespace

// The flag byte has two layouts, so its accessors first assert the kind they belong to; reading an
// ApplyTo byte as Children flags would turn position bits into booleans.
#define KOVOXA_ASSERT_CHILDREN                                                                     \
  KOVOXA_ASSERT(_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeChildren,                  \
                "_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeChildren")
// In the ApplyTo layout bits 0 to 5 hold the position and bits 6 and 7 the dimension. Position 5
// with dimension 2 gives 5 | (2 << 6) = 133; masking with 0x3F returns 5 and shifting right by 6
// returns 2.
#define KOVOXA_ASSERT_APPLY_TO                                                                     \
  KOVOXA_ASSERT(_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeApplyTo,                   \
                "_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeApplyTo")

// The type number is narrowed to 16 bits, so 65537 would be stored as 1. A Children reference
// starts at 4 | 8 = 12, combinable and collectable until a setter clears them. Other kinds start
// at 0, which for ApplyTo reads as position 0 and dimension 0.
KOVOxaPhysicalDescriptionReference::KOVOxaPhysicalDescriptionReference(
    KOVOxaPhysicalDescriptionReferenceType iReferenceType, const int& iPhysicalType)
    : _PhysicalType((uint16_t)iPhysicalType), _ReferenceType((uint8_t)iReferenceType),
      _ReferenceFlags(iReferenceType == KOVOxaPhysicalDescriptionReferenceTypeChildren
                          ? (uint8_t)(kCombinable | kCollectable)
                          : (uint8_t)0) {}

// The extended constructor relies on this copy to carry over the flags already set on the plain
// reference it replaces.
KOVOxaPhysicalDescriptionReference::KOVOxaPhysicalDescriptionReference(
    const KOVOxaPhysicalDescriptionReference& iReference)
    : _PhysicalType(iReference._PhysicalType), _ReferenceType(iReference._ReferenceType),
      _ReferenceFlags(iReference._ReferenceFlags) {}

KOVOxaPhysicalDescriptionReference::~KOVOxaPhysicalDescriptionReference() = default;

// A result of 1 marks the plain form and tells the list's ExtendCurrent that the reference must be
// replaced before it can take extended data.
unsigned char KOVOxaPhysicalDescriptionReference::IsRoot() {
  return 1;
}

KOVOxaPhysicalDescriptionCardinalityType KOVOxaPhysicalDescriptionReference::GetCardinalityType() {
  return KOVOxaPhysicalDescriptionCardinalityTypeUnspecified;
}

// There is no member to store the value in, so the call is refused; the reference has to be
// extended first.
HRESULT
KOVOxaPhysicalDescriptionReference::SetCardinalityType(KOVOxaPhysicalDescriptionCardinalityType) {
  return E_FAIL;
}

// S_OK with a null pointer means there is no cardinality, so callers must test the pointer as well
// as the result.
HRESULT KOVOxaPhysicalDescriptionReference::GetCardinality(
    KOVOxaPhysicalDescriptionCardinality*& oCardinality) const {
  oCardinality = nullptr;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionReference::AppendReferToReferenceToPhysicalType(const int&) {
  return E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReference::AppendDimensionedByReferenceToPhysicalType(const int&) {
  return E_FAIL;
}

// Unlike the extended version, this one accepts whatever kind is asked for and reports that no
// sub-list exists.
HRESULT KOVOxaPhysicalDescriptionReference::GetExtensionList(
    KOVOxaPhysicalDescriptionReferenceType, KOVOxaPhysicalDescriptionReferenceList*& oList) {
  oList = nullptr;
  return S_OK;
}

uint64_t KOVOxaPhysicalDescriptionReference::GetAllocatedSize() const {
  return sizeof(*this);
}

HRESULT
KOVOxaPhysicalDescriptionReference::SetExtensionContent(KOVOxaPhysicalDescriptionReferenceType) {
  return E_FAIL;
}

unsigned char KOVOxaPhysicalDescriptionReference::IsReferedTo() const {
  KOVOXA_ASSERT_CHILDREN;
  return (_ReferenceFlags & kReferedTo) ? 1 : 0;
}
unsigned char KOVOxaPhysicalDescriptionReference::IsMandatory() const {
  KOVOXA_ASSERT_CHILDREN;
  return (_ReferenceFlags & kMandatory) ? 1 : 0;
}
unsigned char KOVOxaPhysicalDescriptionReference::IsCombinable() const {
  KOVOXA_ASSERT_CHILDREN;
  return (_ReferenceFlags & kCombinable) ? 1 : 0;
}
unsigned char KOVOxaPhysicalDescriptionReference::IsCollectable() const {
  KOVOXA_ASSERT_CHILDREN;
  return (_ReferenceFlags & kCollectable) ? 1 : 0;
}
unsigned char KOVOxaPhysicalDescriptionReference::IsDimensionedBy() const {
  KOVOXA_ASSERT_CHILDREN;
  return (_ReferenceFlags & kDimensionedBy) ? 1 : 0;
}

KOVOxaPosition KOVOxaPhysicalDescriptionReference::GetApplyToPosition() const {
  KOVOXA_ASSERT_APPLY_TO;
  return (KOVOxaPosition)(_ReferenceFlags & 0x3F);
}
int KOVOxaPhysicalDescriptionReference::GetApplyToDimension() const {
  KOVOXA_ASSERT_APPLY_TO;
  return (_ReferenceFlags >> 6) & 0x3;
}

// Sets the bit and leaves the others alone: a new Children reference goes from 12 to 14. The
// method takes no argument that could clear it again.
HRESULT KOVOxaPhysicalDescriptionReference::SetIsMandatory() {
  KOVOXA_ASSERT_CHILDREN;
  _ReferenceFlags |= kMandatory;
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionReference::SetIsReferedTo() {
  KOVOXA_ASSERT_CHILDREN;
  _ReferenceFlags |= kReferedTo;
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionReference::SetIsDimensionedBy() {
  KOVOXA_ASSERT_CHILDREN;
  _ReferenceFlags |= kDimensionedBy;
  return S_OK;
}
// Clears bit 2, then writes the lowest bit of the argument there: from 12, passing 0 gives 8.
// Higher argument bits are ignored, so 2 acts like 0.
HRESULT KOVOxaPhysicalDescriptionReference::SetIsCombinable(unsigned char iIsCombinable) {
  KOVOXA_ASSERT_CHILDREN;
  _ReferenceFlags = (uint8_t)((_ReferenceFlags & ~kCombinable) | ((iIsCombinable & 1) << 2));
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionReference::SetIsCollectable(unsigned char iIsCollectable) {
  KOVOXA_ASSERT_CHILDREN;
  _ReferenceFlags = (uint8_t)((_ReferenceFlags & ~kCollectable) | ((iIsCollectable & 1) << 3));
  return S_OK;
}
// The dimension bits are kept, so position and dimension can be set in either order. The position
// has six bits, 0 to 63; 64 would be stored as 0.
HRESULT KOVOxaPhysicalDescriptionReference::SetApplyToPosition(KOVOxaPosition iPosition) {
  KOVOXA_ASSERT_APPLY_TO;
  _ReferenceFlags = (uint8_t)((_ReferenceFlags & 0xC0) | ((int)iPosition & 0x3F));
  return S_OK;
}
// Two bits remain for the dimension, so the range is 0 to 3 and a 5 would be stored as 1.
HRESULT KOVOxaPhysicalDescriptionReference::SetApplyToDimension(int iDimension) {
  KOVOXA_ASSERT_APPLY_TO;
  _ReferenceFlags = (uint8_t)((_ReferenceFlags & 0x3F) | ((iDimension & 0x3) << 6));
  return S_OK;
}

// Extended reference.

KOVOxaPhysicalDescriptionReferenceExtended::KOVOxaPhysicalDescriptionReferenceExtended(
    const KOVOxaPhysicalDescriptionReference& iReference)
    : KOVOxaPhysicalDescriptionReference(iReference), _ReferToListOfReferencedPhysicalType(nullptr),
      _DimensionnedByListOfReferencedPhysicalType(nullptr) {}

// Both sub-lists are owned here. Either may still be null, which delete accepts.
KOVOxaPhysicalDescriptionReferenceExtended::~KOVOxaPhysicalDescriptionReferenceExtended() {
  delete _ReferToListOfReferencedPhysicalType;
  delete _DimensionnedByListOfReferencedPhysicalType;
}

unsigned char KOVOxaPhysicalDescriptionReferenceExtended::IsRoot() {
  return 0;
}

KOVOxaPhysicalDescriptionCardinalityType
KOVOxaPhysicalDescriptionReferenceExtended::GetCardinalityType() {
  return _Cardinality.GetCardinalityType();
}

HRESULT KOVOxaPhysicalDescriptionReferenceExtended::SetCardinalityType(
    KOVOxaPhysicalDescriptionCardinalityType iCardinalityType) {
  return _Cardinality.SetCardinalityType(iCardinalityType);
}

// Hands out the address of the embedded member, not a copy: the caller must not delete it, and it
// dies with this reference, for example when the list replaces or resets it.
HRESULT KOVOxaPhysicalDescriptionReferenceExtended::GetCardinality(
    KOVOxaPhysicalDescriptionCardinality*& oCardinality) const {
  oCardinality = &_Cardinality;
  return S_OK;
}

#define KOVOXA_EXTENSION_KIND_TEXT                                                                 \
  "!(iPhysicalDescriptionReferenceType == KOVOxaPhysicalDescriptionReferenceTypeReferTo || "       \
  "iPhysicalDescriptionReferenceType == KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy)"

// A null list with S_OK means the sub-list has not been created yet, which AppendToSubList depends
// on. A kind other than ReferTo or DimensionedBy is an error and also leaves null.
HRESULT KOVOxaPhysicalDescriptionReferenceExtended::GetExtensionList(
    KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType,
    KOVOxaPhysicalDescriptionReferenceList*& oList) {
  KOVOXA_GUARD;
  oList = nullptr;
  {
    if (iPhysicalDescriptionReferenceType == KOVOxaPhysicalDescriptionReferenceTypeReferTo)
      oList = _ReferToListOfReferencedPhysicalType;
    else if (iPhysicalDescriptionReferenceType ==
             KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy)
      oList = _DimensionnedByListOfReferencedPhysicalType;
    else
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, KOVOXA_EXTENSION_KIND_TEXT);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceExtended::SetExtensionContent(
    KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType) {
  KOVOXA_GUARD;
  {
    if (iPhysicalDescriptionReferenceType == KOVOxaPhysicalDescriptionReferenceTypeReferTo) {
      // A second creation is refused, because overwriting the pointer would leak the existing
      // sub-list and its entries.
      KOVOXA_CHECK(_ReferToListOfReferencedPhysicalType, KOVOxaErrorTypeINVALID_CONDITION,
                   "_ReferToListOfReferencedPhysicalType");
      // The kind becomes the type of the new list, which passes it on to each entry it creates;
      // such entries start with a flag byte of 0.
      _ReferToListOfReferencedPhysicalType =
          new KOVOxaPhysicalDescriptionReferenceList(iPhysicalDescriptionReferenceType);
      KOVOXA_CHECK(!_ReferToListOfReferencedPhysicalType, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_ReferToListOfReferencedPhysicalType = new "
                   "KOVOxaPhysicalDescriptionReferenceList(iPhysicalDescriptionReferenceType)");
    } else if (iPhysicalDescriptionReferenceType ==
               KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy) {
      KOVOXA_CHECK(_DimensionnedByListOfReferencedPhysicalType, KOVOxaErrorTypeINVALID_CONDITION,
                   "_DimensionnedByListOfReferencedPhysicalType");
      _DimensionnedByListOfReferencedPhysicalType =
          new KOVOxaPhysicalDescriptionReferenceList(iPhysicalDescriptionReferenceType);
      KOVOXA_CHECK(!_DimensionnedByListOfReferencedPhysicalType, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_DimensionnedByListOfReferencedPhysicalType = new "
                   "KOVOxaPhysicalDescriptionReferenceList(iPhysicalDescriptionReferenceType)");
    } else {
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, KOVOXA_EXTENSION_KIND_TEXT);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceExtended::AppendToSubList(
    KOVOxaPhysicalDescriptionReferenceType iKind, const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReferenceList* aReferenceList = nullptr;
    KOVOXA_CALL(GetExtensionList(iKind, aReferenceList));
    if (!aReferenceList) {
      KOVOXA_CALL(SetExtensionContent(iKind));
      // SetExtensionContent returns no pointer, so the list it created has to be fetched again.
      KOVOXA_CALL(GetExtensionList(iKind, aReferenceList));
    }
    KOVOXA_CHECK(!aReferenceList, KOVOxaErrorTypeNULL_POINTER, "aReferenceList");
    KOVOXA_CALL(aReferenceList->AppendReferenceToPhysicalType(iPhysicalType));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionReferenceExtended::AppendReferToReferenceToPhysicalType(
    const int& iPhysicalType) {
  return AppendToSubList(KOVOxaPhysicalDescriptionReferenceTypeReferTo, iPhysicalType);
}

HRESULT KOVOxaPhysicalDescriptionReferenceExtended::AppendDimensionedByReferenceToPhysicalType(
    const int& iPhysicalType) {
  return AppendToSubList(KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy, iPhysicalType);
}

// The embedded cardinality is already inside sizeof; the sub-lists are separate objects and add
// their own size, slots and entries. A sub-list that was not created adds nothing.
uint64_t KOVOxaPhysicalDescriptionReferenceExtended::GetAllocatedSize() const {
  uint64_t size = sizeof(*this);
  if (_ReferToListOfReferencedPhysicalType)
    size += _ReferToListOfReferencedPhysicalType->GetAllocatedSize();
  if (_DimensionnedByListOfReferencedPhysicalType)
    size += _DimensionnedByListOfReferencedPhysicalType->GetAllocatedSize();
  return size;
}
