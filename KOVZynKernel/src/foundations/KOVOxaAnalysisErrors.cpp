// The analysis error object: its type, message key and catalog, and the texts it publishes.
#include "KOVOxaAnalysisErrors.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Extends KOVError with an error type, an error ID and a parameter given as an ID, a C text or a
// string; each constructor fills in what its arguments supply. The C text is a heap copy owned by
// the object, so copying, assignment and destruction have to handle it explicitly. The run-time
// type queries go through one meta object, and the object can be thrown either in a smart pointer
// or as a raw counted pointer.
const KOVErrDsc KOVOxaAnalysisErrors::errorTable[1] = {{0, nullptr}};
// An array needs at least one entry, so this length of 0 is what tells a reader that the table is
// empty.
const unsigned int KOVOxaAnalysisErrors::errorTableLength = 0;

namespace {
// The copy comes from strdup and has to be released with free, not delete. A null text stays null,
// and null also results when memory runs out.
char* Duplicate(const char* iText) {
  return iText ? strdup(iText) : nullptr;
}
} // namespace

// The text is duplicated rather than shared, because each object's destructor frees its own.
KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(const KOVOxaAnalysisErrors& iOther)
    : KOVError(iOther), _ErrorId(iOther._ErrorId), _Type(iOther._Type),
      _ParameterId(iOther._ParameterId), _ParameterText(Duplicate(iOther._ParameterText)),
      _ParameterString(iOther._ParameterString) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(unsigned int iId) : KOVError(iId) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(unsigned int iId, const char* iMsgId,
                                           const char* iMsgCatalog)
    : KOVError(iId, iMsgId, iMsgCatalog) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(const char* iMsgId, const char* iMsgCatalog)
    : KOVError(iMsgId, iMsgCatalog) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(KOVOxaErrorType iType, int iParameterId, int iErrorId,
                                           const char* iMsgId, const char* iMsgCatalog)
    : KOVError(iMsgId, iMsgCatalog), _ErrorId(iErrorId), _Type(iType), _ParameterId(iParameterId) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(KOVOxaErrorType iType, int iErrorId, const char* iMsgId,
                                           const char* iMsgCatalog)
    : KOVError(iMsgId, iMsgCatalog), _ErrorId(iErrorId), _Type(iType) {}

// iText is copied, so the caller may release its own text afterwards.
KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(KOVOxaErrorType iType, const char* iText, int iErrorId,
                                           const char* iMsgId, const char* iMsgCatalog)
    : KOVError(iMsgId, iMsgCatalog), _ErrorId(iErrorId), _Type(iType),
      _ParameterText(Duplicate(iText)) {}

KOVOxaAnalysisErrors::KOVOxaAnalysisErrors(KOVOxaErrorType iType, KOVString iParameter,
                                           int iErrorId, const char* iMsgId,
                                           const char* iMsgCatalog)
    : KOVError(iMsgId, iMsgCatalog), _ErrorId(iErrorId), _Type(iType) {
  _ParameterString = iParameter;
}

KOVOxaAnalysisErrors::~KOVOxaAnalysisErrors() {
  std::free(_ParameterText);
  _ParameterText = nullptr;
  _ErrorId = 0;
  _ParameterId = 0;
}

KOVOxaAnalysisErrors& KOVOxaAnalysisErrors::operator=(const KOVOxaAnalysisErrors& iOther) {
  if (this == &iOther)
    return *this;
  KOVError::operator=(iOther);
  _ErrorId = iOther._ErrorId;
  _Type = iOther._Type;
  _ParameterId = iOther._ParameterId;
  // The new copy is made before the old text is freed, so the member does not point at freed
  // memory in between.
  char* text = Duplicate(iOther._ParameterText);
  std::free(_ParameterText);
  _ParameterText = text;
  _ParameterString = iOther._ParameterString;
  return *this;
}

const KOVMetaClass* KOVOxaAnalysisErrors::MetaObject() {
  // Retrieved once, at the first call; asking KOVError for its meta object as an argument makes
  // the parent's available first.
  static const KOVMetaClass* meta =
      KOVMetaClass::Retrieve("KOVOxaAnalysisErrors", 1, KOVError::MetaObject(), "KOVNull",
                             "KOVZynKernel", sizeof(KOVOxaAnalysisErrors));
  return meta;
}
const KOVMetaClass* KOVOxaAnalysisErrors::GetMetaObject() const {
  return MetaObject();
}
const char* KOVOxaAnalysisErrors::IsA() const {
  return MetaObject()->IsA();
}
int KOVOxaAnalysisErrors::IsAKindOf(const char* iClassName) const {
  return MetaObject()->IsAKindOf(iClassName);
}
const IID& KOVOxaAnalysisErrors::ClassId() {
  return MetaObject()->GetClassId();
}
const char* KOVOxaAnalysisErrors::ClassName() {
  return MetaObject()->IsA();
}

// Goes through the copy constructor, so the clone has its own text; null when the allocation
// fails.
KOVError* KOVOxaAnalysisErrors::CloneSelf() {
  return new (std::nothrow) KOVOxaAnalysisErrors(*this);
}

void KOVOxaAnalysisErrors::raise() {
  OnBeforeThrow();
  throw ThrowSmartPtr(this);
}

void KOVOxaAnalysisErrors::raise_ptr() {
  OnBeforeThrow();
  // A raw pointer holds no reference of its own, so one is added here to keep the object alive on
  // its way to the handler that catches it.
  AddRef();
  throw this;
}

void KOVOxaAnalysisErrors::GetErrorTable(unsigned int* oLength, const KOVErrDsc** oTable) {
  if (oLength)
    *oLength = errorTableLength;
  if (oTable)
    *oTable = errorTable;
}

// Returns the derived type, so a call chained onto a new error keeps its class.
KOVOxaAnalysisErrors* KOVOxaAnalysisErrors::Setup(const char* iSource, int iLine) {
  KOVError::Setup(iSource, iLine);
  return this;
}
