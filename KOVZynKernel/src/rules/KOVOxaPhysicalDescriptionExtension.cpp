// The extensions of a physical description, one per data type.
#include "rules/KOVOxaPhysicalDescriptionExtension.h"

#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPhysicalDescriptionAlloc.h"

#include <cstring>

namespace Alloc = KOVOxaPhysicalDescriptionAlloc;

KOVPool* KOVOxaPhysicalDescriptionExtensionForCharacteristic::_Pool = nullptr;
KOVPool* KOVOxaPhysicalDescriptionExtensionForSetOrEntity::_Pool = nullptr;

namespace {
// Marks a scalability category that has not been set yet. It shares the field with the flags
// themselves, so a flag passed in must be 0 or 1 and not this value.
constexpr unsigned kNotSet = 2;
constexpr KOVOxaValue kRestraint = KOVOxaValueRestraint;
constexpr KOVOxaValue kLoad = KOVOxaValueLoad;
constexpr KOVOxaValue kMass = KOVOxaValueMass;

// A text that can be stored once: refused when already stored, copied otherwise.
HRESULT SetOnce(char*& ioText, const KOVUnicodeString& iText, const char* iName) {
  // A non-null pointer is the only sign that a text is stored, so the constructors must set these
  // members to null. The copy belongs to the member, and the destructors release it with
  // Alloc::Free.
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioText, KOVOxaErrorTypeINVALID_CONDITION, iName);
    KOVOxaErrorType type = Alloc::CopyText(&ioText, iText.ConvertToChar(), iName);
    KOVOXA_CHECK(type != KOVOxaErrorTypeOK, type, iName);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A scalability category is set once; a confirming repeat succeeds, a contradicting one fails
// without recording anything.
template <class Field> HRESULT SetCategoryOnce(Field& ioField, unsigned char iFlag) {
  // Starting from the unset mark, flag 1 is stored and succeeds, a second 1 succeeds without a
  // change, and a following 0 fails and leaves 1 in place. Only the low four bits count, in the
  // first call and in the comparison, so 0x11 is the same as 1.
  if (ioField == kNotSet) {
    ioField = iFlag & 0xF;
    return S_OK;
  }
  return ioField == (iFlag & 0xF) ? S_OK : E_FAIL;
}
} // namespace

// Defaults.

KOVOxaPhysicalDescriptionExtension::~KOVOxaPhysicalDescriptionExtension() = default;
// The defaults refuse what an extension does not support: setters fail, so that a value is not
// lost silently, and getters return a neutral value. A derived extension replaces the ones its
// data type has.
HRESULT KOVOxaPhysicalDescriptionExtension::SetUnit(const KOVUnicodeString&) {
  return E_FAIL;
}
const char* KOVOxaPhysicalDescriptionExtension::GetUnit() const {
  return nullptr;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetConnectivity(const KOVUnicodeString&) {
  return E_FAIL;
}
const char* KOVOxaPhysicalDescriptionExtension::GetConnectivity() const {
  return nullptr;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetMathType(const KOVOxaMathType&) {
  return E_FAIL;
}
KOVOxaMathType KOVOxaPhysicalDescriptionExtension::GetMathType() {
  // Stands for no math type; a characteristic also holds this value until SetMathType is called.
  return KOVOxaMathTypeLast;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetMathDimension(int) {
  return E_FAIL;
}
int KOVOxaPhysicalDescriptionExtension::GetMathDimension() const {
  return 0;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetIsTransformed(unsigned char) {
  return E_FAIL;
}
unsigned char KOVOxaPhysicalDescriptionExtension::IsTransformed() const {
  return 0;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetRepeat(int) {
  return E_FAIL;
}
int KOVOxaPhysicalDescriptionExtension::GetRepeat() const {
  return 0;
}

// Routes the flag to the setter of the matching category, which a derived class can replace. The
// result is that setter's, so an extension without these categories fails here for the three value
// types.
HRESULT KOVOxaPhysicalDescriptionExtension::SetIsScalable(KOVOxaValue iValueType,
                                                          unsigned char iIsScalable) {
  switch ((int)iValueType) {
  case (int)kRestraint:
    return SetIsScalableForRestraint(iIsScalable);
  case (int)kLoad:
    return SetIsScalableForLoad(iIsScalable);
  case (int)kMass:
    return SetIsScalableForMass(iIsScalable);
  // Other value types have no category. The call succeeds although nothing is stored, and
  // IsScalable keeps answering 0 for them.
  default:
    return S_OK;
  }
}

// The answer 0 is ambiguous: the category may be set to 0, not set yet, not supported by this
// extension, or absent for the value type.
unsigned char KOVOxaPhysicalDescriptionExtension::IsScalable(KOVOxaValue iValueType) const {
  switch ((int)iValueType) {
  case (int)kRestraint:
    return IsScalableForRestraint();
  case (int)kLoad:
    return IsScalableForLoad();
  case (int)kMass:
    return IsScalableForMass();
  default:
    return 0;
  }
}

HRESULT
KOVOxaPhysicalDescriptionExtension::GetChildrenList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  // Having no list is not an error. Callers must test the pointer, since the status is S_OK with
  // or without a list.
  oList = nullptr;
  return S_OK;
}
HRESULT
KOVOxaPhysicalDescriptionExtension::GetApplyToList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  oList = nullptr;
  return S_OK;
}
HRESULT
KOVOxaPhysicalDescriptionExtension::GetApplyByList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  oList = nullptr;
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetIsScalableForMass(unsigned char) {
  return E_FAIL;
}
unsigned char KOVOxaPhysicalDescriptionExtension::IsScalableForMass() const {
  return 0;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetIsScalableForLoad(unsigned char) {
  return E_FAIL;
}
unsigned char KOVOxaPhysicalDescriptionExtension::IsScalableForLoad() const {
  return 0;
}
HRESULT KOVOxaPhysicalDescriptionExtension::SetIsScalableForRestraint(unsigned char) {
  return E_FAIL;
}
unsigned char KOVOxaPhysicalDescriptionExtension::IsScalableForRestraint() const {
  return 0;
}

// Characteristic.

KOVOxaPhysicalDescriptionExtensionForCharacteristic::
    KOVOxaPhysicalDescriptionExtensionForCharacteristic()
    : _Repeat(1), _MathDimension(1), _IsTransformed(0), _IsScalableForMass(kNotSet),
      _IsScalableForLoad(kNotSet), _IsScalableForRestraint(kNotSet), _MathType(KOVOxaMathTypeLast),
      _Unit(nullptr) {}

KOVOxaPhysicalDescriptionExtensionForCharacteristic::
    ~KOVOxaPhysicalDescriptionExtensionForCharacteristic() {
  // A characteristic without unit holds no text: only a stored unit is freed.
  KOVOXA_ASSERT(!_Unit || Alloc::Free(&_Unit, "_Unit") == KOVOxaErrorTypeOK, "SUCCEEDED(Reset())");
}

HRESULT
KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetUnit(const KOVUnicodeString& iUnit) {
  KOVOXA_GUARD;
  {
    // This check comes before the test for "NONE", so "NONE" after a stored unit is refused. The
    // other way round works: "NONE" stores nothing, and a real unit can still follow it.
    KOVOXA_CHECK(_Unit, KOVOxaErrorTypeINVALID_CONDITION, "_Unit");
    if (iUnit == "NONE")
      return S_OK;
    KOVOXA_CALL(SetOnce(_Unit, iUnit, "_Unit"));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetMathType(const KOVOxaMathType& iMathType) {
  // Unlike the unit and the scalability categories, the math type can be set again, and the last
  // value wins. The same holds for the dimension, the transformed flag and the repeat.
  _MathType = iMathType;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetMathDimension(int iMathDimension) {
  // Only the low 16 bits are kept, read as a signed number: 3 stays 3, but 70000 becomes 4464 and
  // 40000 becomes -25536. No range is checked and the call succeeds regardless.
  _MathDimension = (int16_t)(uint16_t)(iMathDimension & 0xFFFF);
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetIsTransformed(
    unsigned char iIsTransformed) {
  // Only the low four bits are kept, so 1 stays 1 while 0x10 becomes 0.
  _IsTransformed = iIsTransformed & 0xF;
  return S_OK;
}

HRESULT KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetRepeat(int iRepeat) {
  // Taken as given, zero and negative numbers included; without a call the repeat is 1.
  _Repeat = iRepeat;
  return S_OK;
}

uint64_t KOVOxaPhysicalDescriptionExtensionForCharacteristic::GetAllocatedSize() const {
  // Counts the characters of the unit without its ending zero, so "mm" adds 2. The test is needed
  // because strlen must not be given a null pointer.
  return sizeof(*this) + (_Unit ? std::strlen(_Unit) : 0);
}

HRESULT KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetIsScalableForMass(
    unsigned char iIsScalable) {
  // The rule is applied to a local copy, which is written back in every case. After a refusal the
  // copy is unchanged, so the write leaves the stored flag as it was.
  unsigned field = _IsScalableForMass;
  HRESULT hr = SetCategoryOnce(field, iIsScalable);
  _IsScalableForMass = field;
  return hr;
}
unsigned char KOVOxaPhysicalDescriptionExtensionForCharacteristic::IsScalableForMass() const {
  // The unset mark must not leave the class: as a non-zero number it would read as scalable.
  return _IsScalableForMass == kNotSet ? 0 : _IsScalableForMass;
}
HRESULT KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetIsScalableForLoad(
    unsigned char iIsScalable) {
  // Each category has its own field, so setting the load flag neither fixes nor contradicts the
  // flags for mass and restraint.
  unsigned field = _IsScalableForLoad;
  HRESULT hr = SetCategoryOnce(field, iIsScalable);
  _IsScalableForLoad = field;
  return hr;
}
unsigned char KOVOxaPhysicalDescriptionExtensionForCharacteristic::IsScalableForLoad() const {
  return _IsScalableForLoad == kNotSet ? 0 : _IsScalableForLoad;
}
HRESULT
KOVOxaPhysicalDescriptionExtensionForCharacteristic::SetIsScalableForRestraint(
    unsigned char iIsScalable) {
  unsigned field = _IsScalableForRestraint;
  HRESULT hr = SetCategoryOnce(field, iIsScalable);
  _IsScalableForRestraint = field;
  return hr;
}
unsigned char KOVOxaPhysicalDescriptionExtensionForCharacteristic::IsScalableForRestraint() const {
  return _IsScalableForRestraint == kNotSet ? 0 : _IsScalableForRestraint;
}

// Set or entity.

KOVOxaPhysicalDescriptionExtensionForSetOrEntity::KOVOxaPhysicalDescriptionExtensionForSetOrEntity()
    : _Connectivity(nullptr), _ChildrenList(KOVOxaPhysicalDescriptionReferenceTypeChildren),
      _ApplyToList(KOVOxaPhysicalDescriptionReferenceTypeApplyTo),
      _ApplyByList(KOVOxaPhysicalDescriptionReferenceTypeApplyBy) {}

KOVOxaPhysicalDescriptionExtensionForSetOrEntity::
    ~KOVOxaPhysicalDescriptionExtensionForSetOrEntity() {
  // The condition holds when there is no connectivity, or when freeing it succeeds. The three
  // lists are members and are destroyed on their own after this body.
  KOVOXA_ASSERT(
      !(_Connectivity && Alloc::Free(&_Connectivity, "_Connectivity") != KOVOxaErrorTypeOK),
      "SUCCEEDED(Reset())");
}

HRESULT
KOVOxaPhysicalDescriptionExtensionForSetOrEntity::SetConnectivity(
    const KOVUnicodeString& iConnectivity) {
  // There is no special case for "NONE" as there is for a unit: that text would be stored like any
  // other, and a second call then fails.
  return SetOnce(_Connectivity, iConnectivity, "_Connectivity");
}

HRESULT KOVOxaPhysicalDescriptionExtensionForSetOrEntity::GetChildrenList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  // Hands out the address of a member, not a copy. The caller can change the list through it
  // although the method is const, must not delete it, and may use it only while this extension
  // exists. Unlike the default, the pointer is not null, even for an empty list.
  oList = &_ChildrenList;
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionExtensionForSetOrEntity::GetApplyToList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  oList = &_ApplyToList;
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionExtensionForSetOrEntity::GetApplyByList(
    KOVOxaPhysicalDescriptionReferenceList*& oList) const {
  oList = &_ApplyByList;
  return S_OK;
}

// Adds the characters of the connectivity, without the ending zero, and whatever each list reports
// for itself; the result therefore changes as references are added to the lists.
uint64_t KOVOxaPhysicalDescriptionExtensionForSetOrEntity::GetAllocatedSize() const {
  return sizeof(*this) + (_Connectivity ? std::strlen(_Connectivity) : 0) +
         _ChildrenList.GetAllocatedSize() + _ApplyToList.GetAllocatedSize() +
         _ApplyByList.GetAllocatedSize();
}
