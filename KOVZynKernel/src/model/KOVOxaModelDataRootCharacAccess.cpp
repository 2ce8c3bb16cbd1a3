// Part of KOVOxaModelDataRoot: the characteristic's members reached through a data root: a
// characteristic answers them, any other kind stops the program.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"

// Lets code that holds only a base data root pointer reach the members of a characteristic.
// AsCharacteristic checks the kind and casts down, and the members below it forward their
// arguments and hand back the result unchanged. The check has to come before the cast, because
// static_cast does not look at the real type of the object. The helper drops const, so the const
// getters and the setters can share it. A forward to a member of the same name relies on the
// characteristic class declaring its own version, since otherwise the call would come back here
// and recurse.
KOVOxaModelDataRootCharac* KOVOxaModelDataRoot::AsCharacteristic() const {
  KOVOXA_ASSERT(IsA(KOVOxaModelClassTypeDataRootCharac),
                "IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))");
  return static_cast<KOVOxaModelDataRootCharac*>(const_cast<KOVOxaModelDataRoot*>(this));
}

// The five output references go straight through, so what they hold after a failing HRESULT is
// decided by the characteristic.
HRESULT KOVOxaModelDataRoot::GetDataDefinition(KOVOxaMathType& oMathType, KOVOxaValue& oValueType,
                                               int& oDimension, int& oRepeat,
                                               KOVOxaValuesDistributionMode& oMode) const {
  return AsCharacteristic()->GetDataDefinition(oMathType, oValueType, oDimension, oRepeat, oMode);
}

unsigned int KOVOxaModelDataRoot::GetDataMathematicalDimension() const {
  return AsCharacteristic()->GetDataMathematicalDimension();
}

KOVOxaMathType KOVOxaModelDataRoot::GetDataMathematicalType() const {
  return AsCharacteristic()->GetDataMathematicalType();
}

KOVOxaValue KOVOxaModelDataRoot::GetDataValueType() const {
  return AsCharacteristic()->GetDataValueType();
}

void* KOVOxaModelDataRoot::GetDataValuesArea() const {
  return AsCharacteristic()->GetDataValuesArea();
}

KOVOxaValuesDistributionMode KOVOxaModelDataRoot::GetDataValuesDistributionMode() const {
  return AsCharacteristic()->GetDataValuesDistributionMode();
}

int KOVOxaModelDataRoot::GetDataValuesNumber() const {
  return AsCharacteristic()->GetDataValuesNumber();
}

int KOVOxaModelDataRoot::GetDataValuesNumberOfComponents() const {
  return AsCharacteristic()->GetDataValuesNumberOfComponents();
}

int KOVOxaModelDataRoot::GetDataValuesRepeat(unsigned char iSigned) const {
  return AsCharacteristic()->GetDataValuesRepeat(iSigned);
}

// The one forward whose target has another name: the size is computed on each call, so keep it in
// a local when it is needed repeatedly.
size_t KOVOxaModelDataRoot::GetValuesAreaSize() const {
  return AsCharacteristic()->ComputeCurrentValuesAreaSize();
}

unsigned char KOVOxaModelDataRoot::HasRepeatedValues() const {
  return AsCharacteristic()->HasRepeatedValues();
}

unsigned char KOVOxaModelDataRoot::IsVariable() const {
  return AsCharacteristic()->IsVariable();
}

// A refused definition comes back as the characteristic's failing HRESULT, whereas a wrong kind of
// data root fails the assertion in AsCharacteristic before any argument is used.
HRESULT KOVOxaModelDataRoot::SetDataDefinition(const KOVOxaMathType& iMathType,
                                               const KOVOxaValue& iValueType, const int& iDimension,
                                               const int& iRepeat,
                                               const KOVOxaValuesDistributionMode& iMode) {
  return AsCharacteristic()->SetDataDefinition(iMathType, iValueType, iDimension, iRepeat, iMode);
}

HRESULT KOVOxaModelDataRoot::SetDataMathematicalDimension(const unsigned int& iDimension) {
  return AsCharacteristic()->SetDataMathematicalDimension(iDimension);
}

HRESULT KOVOxaModelDataRoot::SetDataMathematicalType(const KOVOxaMathType& iMathType) {
  return AsCharacteristic()->SetDataMathematicalType(iMathType);
}

HRESULT KOVOxaModelDataRoot::SetDataValueType(const KOVOxaValue& iValueType) {
  return AsCharacteristic()->SetDataValueType(iValueType);
}

// iCollect is passed on untouched, so its meaning is settled in the characteristic alone.
HRESULT KOVOxaModelDataRoot::SetDataValuesArea(const void* iDataValuesArea,
                                               const unsigned char& iCollect) {
  return AsCharacteristic()->SetDataValuesArea(iDataValuesArea, iCollect);
}

HRESULT KOVOxaModelDataRoot::SetDataValuesRepeat(const int& iRepeat) {
  return AsCharacteristic()->SetDataValuesRepeat(iRepeat);
}
