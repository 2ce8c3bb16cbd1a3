// The default answers of a plug-in's external data: nothing streamable, nothing attached,
// every setter and stream operation not implemented.
#include "KOVOxaModelExternalData.h"

// Answers 0 to the queries and KOVOxaExternalDataNotImplemented to the setters and stream calls.
// The setters store nothing, so a query made after one still answers 0, and a caller has to test
// the returned code. PublicWorkPtr points at the object's own _WorkValue, so both share one
// lifetime.
KOVOxaModelExternalData::KOVOxaModelExternalData(int iWorkValue)
    : PublicWorkPtr(&_WorkValue), _WorkValue(iWorkValue) {}

KOVOxaModelExternalData::~KOVOxaModelExternalData() {
  // Readers through PublicWorkPtr see the same storage, so the pointer must not be kept beyond the
  // object.
  _WorkValue = -1;
}

unsigned char KOVOxaModelExternalData::IsStreamable() const {
  return 0;
}
HRESULT KOVOxaModelExternalData::SetStreamable(unsigned char) {
  return KOVOxaExternalDataNotImplemented;
}
HRESULT KOVOxaModelExternalData::Stream(KOVOxaStream&, int) {
  return KOVOxaExternalDataNotImplemented;
}
HRESULT KOVOxaModelExternalData::UnStream(KOVOxaStream&, int, const KOVOxaModelFieldModel*) {
  return KOVOxaExternalDataNotImplemented;
}
unsigned char KOVOxaModelExternalData::IsUpToDate() const {
  return 0;
}
unsigned char KOVOxaModelExternalData::IsAttachedToModel() const {
  return 0;
}
HRESULT KOVOxaModelExternalData::SetUpToDate(unsigned char) {
  return KOVOxaExternalDataNotImplemented;
}
HRESULT KOVOxaModelExternalData::SetAttachedToModel(unsigned char, KOVOxaModelDataRoot*,
                                                    unsigned char) {
  return KOVOxaExternalDataNotImplemented;
}
unsigned char KOVOxaModelExternalData::IsNumberingDependant() const {
  return 0;
}
