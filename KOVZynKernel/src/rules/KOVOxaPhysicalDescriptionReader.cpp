// The rules reader: the schema and the three passes over one rules file, with their place.
#include "KOVOxaPhysicalDescriptionReader.h"

#include "KOVError.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"

#include <cstdio>
#include <new>
#include <string>

// LoadSchema gives the schema to the loader under this namespace.
const char* const KOVOxaPhysicalDescriptionReader::Namespace = "urn:com:velmora:Simulation";

namespace {
// " at line L, column C of <system id>" after iText.
std::string Located(const char* iText, int iLine, int iColumn, const KOVUnicodeString& iSystemId) {
  // The fixed text takes 22 characters and each int at most 11, so 45 with the closing null fit in
  // 64. The system id has no such bound and is added to the string instead.
  char place[64];
  std::snprintf(place, sizeof place, " at line %d, column %d of ", iLine, iColumn);
  return std::string(iText ? iText : "") + place + iSystemId.Std();
}

// Holds the platform's last error in ioSlot for the length of a read.
class ErrorOnEntry {
public:
  // The slot is the reader's own member, which lets RecordPassFailure compare against it. Holding
  // the reference also keeps the error's address from being reused, so comparing pointers is
  // meaningful.
  explicit ErrorOnEntry(KOVError*& ioSlot) : _Slot(ioSlot) {
    _Slot = KOVError::KOVGetLastError(E_FAIL, nullptr);
  }
  ~ErrorOnEntry() {
    if (_Slot)
      _Slot->Release();
    // Cleared so that no pointer to a released error outlives the read.
    _Slot = nullptr;
  }
  // A copy would release the same reference twice.
  ErrorOnEntry(const ErrorOnEntry&) = delete;
  ErrorOnEntry& operator=(const ErrorOnEntry&) = delete;

private:
  KOVError*& _Slot;
};
} // namespace

KOVOxaPhysicalDescriptionReader::KOVOxaPhysicalDescriptionReader(
    const KOVISAXXMLReader_var& iParser)
    : _Parser(iParser), _ContentHandler(nullptr), _ErrorHandler(nullptr), _ErrorOnEntry(nullptr) {}

// The parser can outlive the reader, as it does in KOVOxaRulesSetParse, so it is made to drop both
// handlers before the reader gives up its references.
KOVOxaPhysicalDescriptionReader::~KOVOxaPhysicalDescriptionReader() {
  if (!_Parser.IsNull()) {
    _Parser->SetContentHandler(KOVISAXContentHandler_var());
    _Parser->SetErrorHandler(KOVISAXErrorHandler_var());
  }
  if (_ContentHandler)
    _ContentHandler->Release();
  if (_ErrorHandler)
    _ErrorHandler->Release();
}

// Has to come before LoadSchema and ReadDirectory, which refuse to run without handlers. The
// reader takes references of its own; the caller keeps and releases its own.
HRESULT KOVOxaPhysicalDescriptionReader::SetHandlers(
    KOVOxaPhysicalDescriptionContentHandler* iContentHandler,
    KOVOxaPhysicalDescriptionErrorHandler* iErrorHandler) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Parser.IsNull(), KOVOxaErrorTypeNULL_POINTER, "_Parser");
    KOVOXA_CHECK(!iContentHandler, KOVOxaErrorTypeNULL_POINTER, "iContentHandler");
    KOVOXA_CHECK(!iErrorHandler, KOVOxaErrorTypeNULL_POINTER, "iErrorHandler");
    KOVOXA_CALL(_Parser->SetContentHandler(KOVISAXContentHandler_var(iContentHandler)));
    KOVOXA_CALL(_Parser->SetErrorHandler(KOVISAXErrorHandler_var(iErrorHandler)));
    // The new references are taken before the old ones are released, so setting the same handler
    // again cannot destroy it in between.
    iContentHandler->AddRef();
    iErrorHandler->AddRef();
    if (_ContentHandler)
      _ContentHandler->Release();
    if (_ErrorHandler)
      _ErrorHandler->Release();
    _ContentHandler = iContentHandler;
    _ErrorHandler = iErrorHandler;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Turns a failed schema load or pass into one recorded error with its place. The error handler is
// asked first; if it holds nothing, the failure came from the content handler, whose details are
// in ErrorDepthHandler.
void KOVOxaPhysicalDescriptionReader::RecordPassFailure() {
  int line = 0;
  int column = 0;
  KOVUnicodeString systemId, message, key;
  if (_ErrorHandler->GetError(line, column, systemId, message, key)) {
    // The parser's own problem: nothing is in the record yet.
    _ErrorHandler->ResetError();
    KOVOxaRecordError(KOVOxaErrorTypeKO,
                      Located(message.ConvertToChar(), line, column, systemId).c_str(), -1,
                      __FILE__, __LINE__);
    return;
  }
  // A refusal of the content handler: its type and text, and where the parse stopped.
  KOVISAXLocator_var locator;
  _Parser->GetDocumentLocator(locator);
  if (!locator.IsNull()) {
    line = locator->GetLineNumber();
    column = locator->GetColumnNumber();
    systemId = locator->GetSystemId();
  }
  // A failure that left no type would otherwise be recorded as OK.
  KOVOxaErrorType type = ErrorDepthHandler::_ier_;
  if (type == KOVOxaErrorTypeOK)
    type = KOVOxaErrorTypeKO;
  // Type and text are taken out before KOVOxaRecordError is called, as they come from the error
  // record itself.
  const std::string text = Located(ErrorDepthHandler::_c_err_, line, column, systemId);
  KOVOxaRecordError(type, text.c_str(), ErrorDepthHandler::_i_err_, __FILE__, __LINE__);
  // The error published when the handler failed is this read's own: the outermost exit
  // publishes it again, with its place. One the platform held before the read stays.
  if (ErrorDepthHandler::_MustSendError_) {
    KOVError* last = KOVError::KOVGetLastError(E_FAIL, nullptr);
    if (last) {
      // An error other than the one held since entry arose during this read and is cleared; the
      // same pointer means it was there before.
      if (last != _ErrorOnEntry)
        KOVError::KOVClearLastError();
      // KOVGetLastError hands out a reference, which is given back whether or not the error was
      // cleared.
      last->Release();
    }
  }
}

HRESULT KOVOxaPhysicalDescriptionReader::LoadSchema(const KOVISAXInputSource_var& iSchema) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iSchema.IsNull(), KOVOxaErrorTypeNULL_POINTER, "iSchema");
    KOVOXA_CHECK(!_ErrorHandler, KOVOxaErrorTypeNULL_POINTER, "_ErrorHandler");
    // The loader is another interface of the same parser; a null handle means the parser does not
    // offer it.
    KOVIXMLSchemaLoader_var aLoader(_Parser);
    KOVOXA_CHECK(aLoader.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aLoader == NULL_var");
    // Taken before the load, so that an error published by the load can be told from an earlier
    // one.
    ErrorOnEntry entry(_ErrorOnEntry);
    if (FAILED(aLoader->LoadSchema(KOVUnicodeString(Namespace), iSchema))) {
      RecordPassFailure();
      // The error is already recorded with its place; this only takes the guarded exit.
      KOVOXA_CALL(E_FAIL);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Parses the same source three times, moving the content handler to its next step between passes,
// then collects the directory it built. The first failing pass ends the read.
HRESULT KOVOxaPhysicalDescriptionReader::ReadDirectory(
    const KOVISAXInputSource_var& iSource,
    const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    // The caller must pass a null pointer: a directory already there is refused, not overwritten.
    KOVOXA_CHECK(oDescriptionDirectory, KOVOxaErrorTypeINVALID_CONDITION, "oDescriptionDirectory");
    KOVOXA_CHECK(!_ContentHandler || !_ErrorHandler, KOVOxaErrorTypeNULL_POINTER,
                 "_ContentHandler && _ErrorHandler");
    KOVOXA_CHECK(iSource.IsNull(), KOVOxaErrorTypeNULL_POINTER, "iSource");
    ErrorOnEntry entry(_ErrorOnEntry);
    // The first entry is not used, since pass 0 runs in the step the handler is already in. Pass 1
    // instantiates and pass 2 links.
    static const KOVOxaPhysicalDescriptionActiveStep kNextPass[3] = {
        KOVOxaPhysicalDescriptionActiveStep_Count, KOVOxaPhysicalDescriptionActiveStep_Instanciate,
        KOVOxaPhysicalDescriptionActiveStep_Link};
    for (int pass = 0; pass < 3; ++pass) {
      // A pass refused at its start (the version, the number of types) is placed where the
      // pass before it ended.
      if (pass > 0 && FAILED(_ContentHandler->SetActiveStep(kNextPass[pass]))) {
        RecordPassFailure();
        KOVOXA_CALL(E_FAIL);
      }
      if (FAILED(_Parser->Parse(iSource))) {
        RecordPassFailure();
        KOVOXA_CALL(E_FAIL);
      }
    }
    KOVOXA_CALL(_ContentHandler->GetPhysicalDescriptionDirectory(oDescriptionDirectory));
    // A call that succeeds without giving a directory still counts as a failure, so S_OK means a
    // non-null result.
    KOVOXA_CHECK(!oDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER, "oDescriptionDirectory");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Does the whole read from texts in memory, with no files and no checksums. iIsCertified only
// reaches the content handler; the schema is used as given, so a caller wanting the reduced one
// for a certified set has to pass it.
HRESULT KOVOxaPhysicalDescriptionReader::ReadText(
    const KOVUnicodeString& iSchemaText, const KOVUnicodeString& iRulesText,
    const KOVUnicodeString& iName, unsigned char iIsCertified,
    const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory) {
  KOVOXA_GUARD;
  // Declared outside the block so that the failure exit can still release them.
  KOVOxaPhysicalDescriptionContentHandler* aContentHandler = nullptr;
  KOVOxaPhysicalDescriptionErrorHandler* anErrorHandler = nullptr;
  {
    KOVOXA_CHECK(oDescriptionDirectory, KOVOxaErrorTypeINVALID_CONDITION, "oDescriptionDirectory");
    KOVIXMLSAX2Factory_var aFactory;
    KOVOXA_CALL(CreateKOVIXMLSAX2Factory(aFactory, CLSID_XML4C5_SAX));
    KOVISAXXMLReader_var aParser;
    KOVOXA_CALL(aFactory->CreateXMLReader(aParser));
    KOVOXA_CALL(aParser->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1));
    KOVOXA_CALL(aParser->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1));
    KOVOXA_CALL(aParser->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, 1));
    aContentHandler = new (std::nothrow)
        KOVOxaPhysicalDescriptionContentHandler(iName, iIsCertified, (unsigned char)0);
    KOVOXA_CHECK(!aContentHandler, KOVOxaErrorTypeBAD_ALLOCATION,
                 "new KOVOxaPhysicalDescriptionContentHandler(iName, iIsCertified, 0)");
    anErrorHandler = new (std::nothrow) KOVOxaPhysicalDescriptionErrorHandler();
    KOVOXA_CHECK(!anErrorHandler, KOVOxaErrorTypeBAD_ALLOCATION,
                 "new KOVOxaPhysicalDescriptionErrorHandler()");
    // Declared after aParser and therefore destroyed before it, while the parser is still there to
    // have its handlers removed.
    KOVOxaPhysicalDescriptionReader aReader(aParser);
    KOVOXA_CALL(aReader.SetHandlers(aContentHandler, anErrorHandler));

    KOVISAXInputSource_var aSchemaSource;
    KOVOXA_CALL(aFactory->CreateInputSourceFromString(iSchemaText, KOVUnicodeString("Schema"),
                                                      aSchemaSource));
    // The schema must be loaded before the first pass, which validates against it.
    KOVOXA_CALL(aReader.LoadSchema(aSchemaSource));
    KOVISAXInputSource_var aRulesSource;
    KOVOXA_CALL(aFactory->CreateInputSourceFromString(iRulesText, iName, aRulesSource));
    KOVOXA_CALL(aReader.ReadDirectory(aRulesSource, oDescriptionDirectory));
    // Gives up only the references from creation. The reader still holds its own until the block
    // ends, so the handlers outlive its last use of them.
    aContentHandler->Release();
    anErrorHandler->Release();
  }
  return S_OK;
  // A failure can come before either handler exists, hence the null tests.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aContentHandler)
    aContentHandler->Release();
  if (anErrorHandler)
    anErrorHandler->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}
