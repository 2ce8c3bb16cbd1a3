/*
 * Supplies a SAX handler that accepts the parser's events and does nothing with them: each
 * callback ignores its arguments and returns S_OK. A handler built on it therefore needs code only
 * for the events it cares about. QueryInterface answers for the content and error handler
 * interfaces by name and leaves other names to KOVBaseUnknown, and the meta object is fetched
 * once, on first request.
 */
#include "KOVSAXDefaultHandler.h"

#include <cstring>

KOVSAXDefaultHandler::~KOVSAXDefaultHandler() = default;

HRESULT KOVSAXDefaultHandler::SetDocumentLocator(const KOVISAXLocator_var&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::StartDocument() {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::EndDocument() {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::StartElement(const KOVUnicodeString&, const KOVUnicodeString&,
                                           const KOVUnicodeString&, const KOVISAXAttributes_var&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::EndElement(const KOVUnicodeString&, const KOVUnicodeString&,
                                         const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::Characters(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::IgnorableWhitespace(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::ProcessingInstruction(const KOVUnicodeString&,
                                                    const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::StartPrefixMapping(const KOVUnicodeString&, const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::EndPrefixMapping(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::SkippedEntity(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::Warning(KOVSAXParseException*) {
  return S_OK;
}
HRESULT KOVSAXDefaultHandler::Error(KOVSAXParseException*) {
  return S_OK;
}
// Even a fatal parse error is answered with S_OK and the exception object is left untouched, so
// nothing is recorded here about broken input.
HRESULT KOVSAXDefaultHandler::FatalError(KOVSAXParseException*) {
  return S_OK;
}

HRESULT KOVSAXDefaultHandler::QueryInterface(const char* iInterfaceName, void** oPPV) {
  if (oPPV && iInterfaceName &&
      (std::strcmp(iInterfaceName, "KOVISAXContentHandler") == 0 ||
       std::strcmp(iInterfaceName, "KOVISAXErrorHandler") == 0)) {
    // The reference is taken on behalf of the caller, who must release it.
    AddRef();
    *oPPV = static_cast<KOVBaseUnknown*>(this);
    return S_OK;
  }
  return KOVBaseUnknown::QueryInterface(iInterfaceName, oPPV);
}

const KOVMetaClass* KOVSAXDefaultHandler::MetaObject() {
  // The local static runs Retrieve on the first call only; later calls return the same pointer.
  static const KOVMetaClass* meta =
      KOVMetaClass::Retrieve("KOVSAXDefaultHandler", 1, KOVBaseUnknown::MetaObject(), "KOVNull",
                             "KOVPlatform", sizeof(KOVSAXDefaultHandler));
  return meta;
}
const KOVMetaClass* KOVSAXDefaultHandler::GetMetaObject() const {
  return MetaObject();
}
