// The rules reader's SAX error handler: the parser's warnings, errors and fatal errors.
#include "KOVOxaPhysicalDescriptionErrorHandler.h"

// The error flag alone tells whether the other members describe a problem; the texts are empty
// until the first one is recorded.
KOVOxaPhysicalDescriptionErrorHandler::KOVOxaPhysicalDescriptionErrorHandler()
    : _LineNumber(0), _ColumnNumber(0), _IsError(0) {}

KOVOxaPhysicalDescriptionErrorHandler::~KOVOxaPhysicalDescriptionErrorHandler() = default;

// Every problem stops the parse, a warning as well: the rules are read only from a clean file.
HRESULT KOVOxaPhysicalDescriptionErrorHandler::Warning(KOVSAXParseException* iException) {
  // The problem is recorded before the failure is returned, so that the details can be fetched
  // with GetError after the parse has stopped. A null exception still returns E_FAIL but records
  // nothing.
  RecordParseException(iException);
  return E_FAIL;
}
HRESULT KOVOxaPhysicalDescriptionErrorHandler::Error(KOVSAXParseException* iException) {
  RecordParseException(iException);
  return E_FAIL;
}
HRESULT KOVOxaPhysicalDescriptionErrorHandler::FatalError(KOVSAXParseException* iException) {
  RecordParseException(iException);
  return E_FAIL;
}

// Keeps one problem only: a later one replaces the earlier. Its severity is not kept, so a warning
// and a fatal error look the same to GetError.
void KOVOxaPhysicalDescriptionErrorHandler::RecordParseException(KOVSAXParseException* iException) {
  if (!iException)
    return;
  _LineNumber = iException->GetLineNumber();
  _ColumnNumber = iException->GetColumnNumber();
  _SystemId = iException->GetSystemId();
  _Message = iException->GetMessage();
  _MessageKey = "ERR_Validation_XMLFile";
  _IsError = 1;
}

// Returns 1 when a problem is recorded and 0 otherwise. The outputs are assigned in both cases, so
// the caller must test the result before using them.
int KOVOxaPhysicalDescriptionErrorHandler::GetError(int& oLineNumber, int& oColumnNumber,
                                                    KOVUnicodeString& oSystemId,
                                                    KOVUnicodeString& oMessage,
                                                    KOVUnicodeString& oMessageKey) const {
  oLineNumber = _LineNumber;
  oColumnNumber = _ColumnNumber;
  oSystemId = _SystemId;
  oMessage = _Message;
  oMessageKey = _MessageKey;
  return _IsError;
}

void KOVOxaPhysicalDescriptionErrorHandler::ResetError() {
  // Only the flag is cleared. Position and texts keep their old values until the next problem, and
  // GetError still copies them out.
  _IsError = 0;
}

const KOVMetaClass* KOVOxaPhysicalDescriptionErrorHandler::MetaObject() {
  // The static local makes the retrieval run once, at the first call; later calls return the same
  // pointer.
  static const KOVMetaClass* meta = KOVMetaClass::Retrieve(
      "KOVOxaPhysicalDescriptionErrorHandler", 1, KOVSAXDefaultHandler::MetaObject(), "KOVNull",
      "KOVZynKernel", sizeof(KOVOxaPhysicalDescriptionErrorHandler));
  return meta;
}
const KOVMetaClass* KOVOxaPhysicalDescriptionErrorHandler::GetMetaObject() const {
  return MetaObject();
}
