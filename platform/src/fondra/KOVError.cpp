/*
 * Carries an error's identifier, message key and source position, throws it, and keeps one
 * process-wide last error. Throw records the source position, then raise calls OnBeforeThrow and
 * throws a ThrowSmartPtr, whose copies each hold a reference while the exception travels. The
 * message text is not stored: it is looked up in the message catalog on each request.
 */
#include "KOVError.h"

#include "KOVMsgCatalog.h"

#include <new>

namespace {
KOVError* s_LastError = nullptr;
}

KOVError::ThrowSmartPtr::ThrowSmartPtr(KOVError* iError) : _Error(iError) {
  if (_Error)
    _Error->AddRef();
}
KOVError::ThrowSmartPtr::ThrowSmartPtr(const ThrowSmartPtr& iOther) : _Error(iOther._Error) {
  if (_Error)
    _Error->AddRef();
}
KOVError::ThrowSmartPtr& KOVError::ThrowSmartPtr::operator=(const ThrowSmartPtr& iOther) {
  // The new reference is taken before the old one is dropped, so that self-assignment cannot
  // delete an error whose count is 1.
  if (iOther._Error)
    iOther._Error->AddRef();
  if (_Error)
    _Error->Release();
  _Error = iOther._Error;
  return *this;
}
KOVError::ThrowSmartPtr::~ThrowSmartPtr() {
  if (_Error)
    _Error->Release();
}

KOVError::KOVError() : KOVError(0u) {}
KOVError::KOVError(unsigned int iId)
    : _Id(iId), _SourceLine(0), _ReturnCode(E_FAIL), _InformationType(0) {}
KOVError::KOVError(unsigned int iId, const char* iMsgId, const char* iMsgCatalog)
    : _Id(iId), _MsgId(iMsgId), _MsgCatalog(iMsgCatalog), _SourceLine(0), _ReturnCode(E_FAIL),
      _InformationType(0) {}
KOVError::KOVError(const char* iMsgId, const char* iMsgCatalog)
    : KOVError(0u, iMsgId, iMsgCatalog) {}
KOVError::KOVError(const KOVError& iOther) = default;
KOVError& KOVError::operator=(const KOVError& iOther) = default;
KOVError::~KOVError() = default;

const KOVMetaClass* KOVError::MetaObject() {
  static const KOVMetaClass* meta = KOVMetaClass::Retrieve(
      "KOVError", 1, KOVBaseUnknown::MetaObject(), "KOVNull", "KOVPlatform", sizeof(KOVError));
  return meta;
}
const KOVMetaClass* KOVError::GetMetaObject() const {
  return MetaObject();
}
const char* KOVError::IsA() const {
  return GetMetaObject()->IsA();
}
int KOVError::IsAKindOf(const char* iClassName) const {
  return GetMetaObject()->IsAKindOf(iClassName);
}

KOVUnicodeString KOVError::GetMessageText() const {
  if (_MsgId.IsNull() || _MsgCatalog.IsNull())
    return KOVUnicodeString();
  // The catalog comes first here, while the constructors take the message identifier first.
  return KOVMsgCatalog::GetCatalogMsg(_MsgCatalog.CastToCharPtr(), _MsgId.CastToCharPtr())
      .BuildMessage();
}

KOVError* KOVError::CloneSelf() {
  return new (std::nothrow) KOVError(*this);
}

void KOVError::raise() {
  OnBeforeThrow();
  throw ThrowSmartPtr(this);
}

void KOVError::raise_ptr() {
  OnBeforeThrow();
  // A raw pointer holds no reference by itself, so one is added for the handler, which has to
  // release it.
  AddRef();
  throw this;
}

// The base error has no table and reports length 0 and null; either output pointer may be null.
void KOVError::GetErrorTable(unsigned int* oLength, const KOVErrDsc** oTable) {
  if (oLength)
    *oLength = 0;
  if (oTable)
    *oTable = nullptr;
}

KOVError* KOVError::Setup(const char* iSource, int iLine) {
  SetSourceContext(iSource, iLine);
  return this;
}

// The caller receives a reference of its own and must release it. Null means that no error is
// recorded; both arguments are ignored.
KOVError* KOVError::KOVGetLastError(HRESULT, void*) {
  if (s_LastError)
    s_LastError->AddRef();
  return s_LastError;
}

void KOVError::KOVSetLastError(KOVError* iError, void*) {
  // Adding before releasing keeps the error alive when the one already recorded is set again.
  // Passing null just clears the record.
  if (iError)
    iError->AddRef();
  if (s_LastError)
    s_LastError->Release();
  s_LastError = iError;
}

void KOVError::KOVClearLastError() {
  KOVSetLastError(nullptr, nullptr);
}

// The error must not be null, as it is used without a test.
void KOVError::Throw(KOVError* iError, const char* iFile, int iLine) {
  iError->Setup(iFile, iLine);
  iError->raise();
  throw ThrowSmartPtr(iError); // every raise() throws; this only satisfies the compiler
}
