#include "KOVPelsaReader.h"

#include "KOVPelsaGrammarCache.h"
#include "KOVPelsaInputSource.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <new>
#include <string>
#include <vector>

using namespace xercesc;

namespace {

// Thrown through the XML library to stop a parse; caught by Parse and LoadSchema.
struct ParseStopped {};

inline void Convert(const XMLCh* iText, KOVUnicodeString& oText) {
  oText.BuildFromUTF16(iText, iText ? XMLString::stringLen(iText) : 0);
}

// The place of the parse: live while the library reports events, kept after the parse ends.
class PelsaLocator : public KOVISAXLocator {
public:
  int GetLineNumber() const override { return _Live ? (int)_Live->getLineNumber() : _Line; }
  int GetColumnNumber() const override { return _Live ? (int)_Live->getColumnNumber() : _Column; }
  const KOVUnicodeString& GetSystemId() const override {
    if (_Live)
      Convert(_Live->getSystemId(), _SystemId);
    return _SystemId;
  }
  void Attach(const xercesc::Locator* iLive) { _Live = iLive; }
  // Keeps the live place, which the library forgets once the parse unwinds.
  void Keep() {
    if (!_Live)
      return;
    _Line = (int)_Live->getLineNumber();
    _Column = (int)_Live->getColumnNumber();
    Convert(_Live->getSystemId(), _SystemId);
  }
  void KeepAt(int iLine, int iColumn, const KOVUnicodeString& iSystemId) {
    _Line = iLine;
    _Column = iColumn;
    _SystemId = iSystemId;
  }
  // The library's locator is not to be read once its parse has unwound.
  void Detach() { _Live = nullptr; }

private:
  const xercesc::Locator* _Live = nullptr;
  int _Line = 0;
  int _Column = 0;
  mutable KOVUnicodeString _SystemId;
};

// The attributes of the element being started, converted on first request.
class PelsaAttributes : public KOVISAXAttributes {
public:
  int GetLength() const override { return _Count; }
  const KOVUnicodeString& GetQName(int iIndex) const override {
    if (iIndex < 0 || iIndex >= _Count)
      return _Empty;
    Slot& slot = _Slots[iIndex];
    if (!slot.HasName) {
      Convert(_Live->getQName((XMLSize_t)iIndex), slot.Name);
      slot.HasName = true;
    }
    return slot.Name;
  }
  const KOVUnicodeString& GetValue(int iIndex) const override {
    if (iIndex < 0 || iIndex >= _Count)
      return _Empty;
    Slot& slot = _Slots[iIndex];
    if (!slot.HasValue) {
      Convert(_Live->getValue((XMLSize_t)iIndex), slot.Value);
      slot.HasValue = true;
    }
    return slot.Value;
  }
  void Attach(const xercesc::Attributes* iLive) {
    _Live = iLive;
    _Count = iLive ? (int)iLive->getLength() : 0;
    if (_Slots.size() < (size_t)_Count)
      _Slots.resize((size_t)_Count);
    for (int i = 0; i < _Count; ++i)
      _Slots[i].HasName = _Slots[i].HasValue = false;
  }
  void Detach() {
    _Live = nullptr;
    _Count = 0;
  }

private:
  struct Slot {
    KOVUnicodeString Name;
    KOVUnicodeString Value;
    bool HasName = false;
    bool HasValue = false;
  };
  const xercesc::Attributes* _Live = nullptr;
  int _Count = 0;
  mutable std::vector<Slot> _Slots;
  KOVUnicodeString _Empty;
};

} // namespace

// Receives the XML library's callbacks and hands them to the handlers.
class KOVPelsaBridge : public DefaultHandler {
public:
  KOVPelsaBridge() : _Locator(new PelsaLocator()), _Attributes(new PelsaAttributes()) {
    _LocatorVar.Attach(_Locator);
    _AttributesVar.Attach(_Attributes);
  }

  KOVISAXContentHandler_var Content;
  KOVISAXErrorHandler_var Errors;
  // Set during a schema load: every problem, warnings included, refuses the schema.
  bool LoadingSchema = false;
  // An error or fatal error was reported during the running parse.
  bool ErrorSeen = false;

  const KOVISAXLocator_var& GetLocator() const { return _LocatorVar; }
  void StartParse() {
    ErrorSeen = false;
    _LocatorObject().KeepAt(0, 0, KOVUnicodeString());
  }
  void EndParse() {
    _LocatorObject().Detach();
    _AttributesObject().Detach();
  }

  // The library's own failure, outside any callback.
  void Report(const XMLException& iException) {
    KOVUnicodeString message;
    Convert(iException.getMessage(), message);
    ReportProblem(2, 0, 0, _LocatorObject().GetSystemId(), message, false);
  }

  void setDocumentLocator(const xercesc::Locator* const iLocator) override {
    _LocatorObject().Attach(iLocator);
    if (Content.IsNull())
      return;
    Check(Content->SetDocumentLocator(_LocatorVar));
  }
  void startDocument() override {
    if (!Content.IsNull())
      Check(Content->StartDocument());
  }
  void endDocument() override {
    if (Content.IsNull())
      return;
    _LocatorObject().Keep();
    Check(Content->EndDocument());
  }
  void startElement(const XMLCh* const iUri, const XMLCh* const iLocalName,
                    const XMLCh* const iQName, const xercesc::Attributes& iAttributes) override {
    if (Content.IsNull())
      return;
    ConvertElementUri(iUri);
    Convert(iLocalName, _Local);
    Convert(iQName, _QName);
    _AttributesObject().Attach(&iAttributes);
    HRESULT status = Content->StartElement(_ElementUri, _Local, _QName, _AttributesVar);
    _AttributesObject().Detach();
    Check(status);
  }
  void endElement(const XMLCh* const iUri, const XMLCh* const iLocalName,
                  const XMLCh* const iQName) override {
    if (Content.IsNull())
      return;
    ConvertElementUri(iUri);
    Convert(iLocalName, _Local);
    Convert(iQName, _QName);
    Check(Content->EndElement(_ElementUri, _Local, _QName));
  }
  void characters(const XMLCh* const iChars, const XMLSize_t iLength) override {
    if (Content.IsNull())
      return;
    _Text.BuildFromUTF16(iChars, iLength);
    Check(Content->Characters(_Text));
  }
  void ignorableWhitespace(const XMLCh* const iChars, const XMLSize_t iLength) override {
    if (Content.IsNull())
      return;
    _Text.BuildFromUTF16(iChars, iLength);
    Check(Content->IgnorableWhitespace(_Text));
  }
  void processingInstruction(const XMLCh* const iTarget, const XMLCh* const iData) override {
    if (Content.IsNull())
      return;
    Convert(iTarget, _Uri);
    Convert(iData, _Text);
    Check(Content->ProcessingInstruction(_Uri, _Text));
  }
  void startPrefixMapping(const XMLCh* const iPrefix, const XMLCh* const iUri) override {
    if (Content.IsNull())
      return;
    Convert(iPrefix, _Local);
    Convert(iUri, _Uri);
    Check(Content->StartPrefixMapping(_Local, _Uri));
  }
  void endPrefixMapping(const XMLCh* const iPrefix) override {
    if (Content.IsNull())
      return;
    Convert(iPrefix, _Local);
    Check(Content->EndPrefixMapping(_Local));
  }
  void skippedEntity(const XMLCh* const iName) override {
    if (Content.IsNull())
      return;
    Convert(iName, _Local);
    Check(Content->SkippedEntity(_Local));
  }

  // A document type declaration could declare entities; no document of ours has one.
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    _LocatorObject().Keep();
    ReportProblem(2, _LocatorObject().GetLineNumber(), _LocatorObject().GetColumnNumber(),
                  _LocatorObject().GetSystemId(),
                  KOVUnicodeString("A document type declaration is not allowed"), true);
  }

  // Nothing a document or a schema names (an entity, a DTD, an included or imported schema) is
  // ever opened: an empty text stands for it, which then fails to parse.
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const iSystemId) override {
    static const XMLByte kNothing[1] = {0};
    static const XMLCh kNoName[1] = {0};
    return new MemBufInputSource(kNothing, 0, iSystemId ? iSystemId : kNoName, false);
  }

  void warning(const SAXParseException& iException) override { Problem(0, iException); }
  void error(const SAXParseException& iException) override { Problem(1, iException); }
  void fatalError(const SAXParseException& iException) override { Problem(2, iException); }

private:
  PelsaLocator& _LocatorObject() { return *_Locator; }
  PelsaAttributes& _AttributesObject() { return *_Attributes; }

  // The elements of a document mostly share one namespace: it is converted when it changes.
  void ConvertElementUri(const XMLCh* iUri) {
    const size_t length = iUri ? XMLString::stringLen(iUri) : 0;
    if (length == _ElementUriUtf16.size() &&
        std::char_traits<char16_t>::compare(_ElementUriUtf16.data(), iUri, length) == 0)
      return;
    _ElementUriUtf16.assign(iUri ? iUri : u"", length);
    _ElementUri.BuildFromUTF16(iUri, length);
  }

  void Check(HRESULT iStatus) {
    if (FAILED(iStatus)) {
      _LocatorObject().Keep();
      throw ParseStopped();
    }
  }

  void Problem(int iSeverity, const SAXParseException& iException) {
    KOVUnicodeString systemId, message;
    Convert(iException.getSystemId(), systemId);
    Convert(iException.getMessage(), message);
    ReportProblem(iSeverity, (int)iException.getLineNumber(), (int)iException.getColumnNumber(),
                  systemId, message, iSeverity == 2);
  }

  // Hands one problem (0 warning, 1 error, 2 fatal) to the error handler; stops the parse when
  // the handler fails, when a schema is being loaded, when there is no handler for an error, or
  // when iStop says so.
  void ReportProblem(int iSeverity, int iLine, int iColumn, const KOVUnicodeString& iSystemId,
                     const KOVUnicodeString& iMessage, bool iStop) {
    if (iSeverity > 0)
      ErrorSeen = true;
    _LocatorObject().KeepAt(iLine, iColumn, iSystemId);
    bool stop = iStop || LoadingSchema || (iSeverity > 0 && Errors.IsNull());
    if (!Errors.IsNull()) {
      KOVSAXParseException exception(iLine, iColumn, iSystemId, iMessage);
      HRESULT status = iSeverity == 0   ? Errors->Warning(&exception)
                       : iSeverity == 1 ? Errors->Error(&exception)
                                        : Errors->FatalError(&exception);
      stop = stop || FAILED(status);
    }
    if (LoadingSchema)
      ErrorSeen = true;
    if (stop) {
      ErrorSeen = true;
      throw ParseStopped();
    }
  }

  // Counted objects, owned through the handles below; a handler may keep a reference of its own.
  PelsaLocator* _Locator;
  PelsaAttributes* _Attributes;
  KOVISAXLocator_var _LocatorVar;
  KOVISAXAttributes_var _AttributesVar;
  KOVUnicodeString _Uri, _Local, _QName, _Text;
  KOVUnicodeString _ElementUri;
  std::u16string _ElementUriUtf16; // what _ElementUri was converted from
};

namespace {
const XMLCh* const kFeatureNames[3] = {XMLUni::fgSAX2CoreValidation, XMLUni::fgSAX2CoreNameSpaces,
                                       XMLUni::fgSAX2CoreNameSpacePrefixes};

// Hands ioParser to this reader: its handlers, its limits and the reader's features; false when
// the library refuses.
bool Bind(SAX2XMLReader& ioParser, SecurityManager* iSecurity, KOVPelsaBridge* iBridge,
          const int (&iFeatures)[3]) {
  try {
    for (int i = 0; i < 3; ++i)
      ioParser.setFeature(kFeatureNames[i], iFeatures[i] != 0);
    ioParser.setProperty(XMLUni::fgXercesSecurityManager, iSecurity);
  } catch (...) {
    return false;
  }
  ioParser.setContentHandler(iBridge);
  ioParser.setErrorHandler(iBridge);
  ioParser.setLexicalHandler(iBridge);
  ioParser.setEntityResolver(iBridge);
  return true;
}

// A parser validating with iPool's grammars (its own pool when null), offline and closed:
// nothing a document names is fetched, only the loaded schemas validate. Null when the library
// cannot make one.
SAX2XMLReader* NewParser(XMLGrammarPool* iPool, SecurityManager* iSecurity, KOVPelsaBridge* iBridge,
                         const int (&iFeatures)[3]) {
  SAX2XMLReader* parser = nullptr;
  try {
    parser = XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager, iPool);
    parser->setFeature(XMLUni::fgXercesDynamic, false);
    parser->setFeature(XMLUni::fgXercesSchema, true);
    parser->setFeature(XMLUni::fgXercesSchemaFullChecking, true);
    parser->setFeature(XMLUni::fgXercesIdentityConstraintChecking, true);
    parser->setFeature(XMLUni::fgXercesLoadSchema, false);
    parser->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
    parser->setFeature(XMLUni::fgXercesCacheGrammarFromParse, false);
    parser->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFeature(XMLUni::fgXercesSkipDTDValidation, true);
    parser->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    parser->setFeature(XMLUni::fgXercesHandleMultipleImports, false);
    parser->setFeature(XMLUni::fgXercesContinueAfterFatalError, false);
  } catch (...) {
    delete parser;
    return nullptr;
  }
  if (!Bind(*parser, iSecurity, iBridge, iFeatures)) {
    delete parser;
    return nullptr;
  }
  return parser;
}

// The key of a schema in the process's cache: its namespace and what the parser reads of it.
bool SchemaKey(const KOVUnicodeString& iNamespace, const KOVPelsaInputSource& iSource,
               std::string& oKey) {
  std::string content;
  if (!iSource.GetContentKey(content))
    return false;
  const size_t length = iNamespace.Std().size();
  oKey.assign(reinterpret_cast<const char*>(&length), sizeof length);
  oKey += iNamespace.Std();
  oKey += content;
  return true;
}
} // namespace

KOVPelsaReader* KOVPelsaReader::Create() {
  return new (std::nothrow) KOVPelsaReader();
}

// The parser is made when first needed: a reader whose first schema is shared gets the parser
// that validates with it, and no other.
KOVPelsaReader::KOVPelsaReader()
    : _Parser(nullptr), _Security(new SecurityManager()),
      _Bridge(new KOVPelsaBridge()), _Features{0, 0, 0}, _InParse(false), _HasSchema(false) {
  _Security->setEntityExpansionLimit(100);
}

bool KOVPelsaReader::HasParser() {
  if (!_Parser)
    _Parser = NewParser(nullptr, _Security.get(), _Bridge.get(), _Features);
  return _Parser != nullptr;
}

KOVPelsaReader::~KOVPelsaReader() {
  // A parser of a shared grammar is left for the next reader of that schema, without the
  // handlers and limits of this one.
  if (_Shared && _Parser && !_Shared->Spare) {
    _Parser->setContentHandler(nullptr);
    _Parser->setErrorHandler(nullptr);
    _Parser->setLexicalHandler(nullptr);
    _Parser->setEntityResolver(nullptr);
    try {
      _Parser->setProperty(XMLUni::fgXercesSecurityManager, nullptr);
      _Shared->Spare = _Parser;
      _Parser = nullptr;
    } catch (...) {
    }
  }
  delete _Parser; // before the shared grammar it may validate with
}

HRESULT KOVPelsaReader::SetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int iValue) {
  if (_InParse || iFeature < KOVSAXXMLReaderOptions::ValidationFeature ||
      iFeature > KOVSAXXMLReaderOptions::NamespacePrefixFeature)
    return E_FAIL;
  try {
    if (_Parser)
      _Parser->setFeature(kFeatureNames[iFeature], iValue != 0);
  } catch (...) {
    return E_FAIL;
  }
  _Features[iFeature] = iValue != 0;
  return S_OK;
}

HRESULT KOVPelsaReader::GetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int& oValue) const {
  if (iFeature < KOVSAXXMLReaderOptions::ValidationFeature ||
      iFeature > KOVSAXXMLReaderOptions::NamespacePrefixFeature)
    return E_FAIL;
  oValue = _Features[iFeature];
  return S_OK;
}

HRESULT KOVPelsaReader::SetContentHandler(const KOVISAXContentHandler_var& iHandler) {
  if (_InParse)
    return E_FAIL;
  _Bridge->Content = iHandler;
  return S_OK;
}

HRESULT KOVPelsaReader::SetErrorHandler(const KOVISAXErrorHandler_var& iHandler) {
  if (_InParse)
    return E_FAIL;
  _Bridge->Errors = iHandler;
  return S_OK;
}

HRESULT KOVPelsaReader::GetDocumentLocator(KOVISAXLocator_var& oLocator) const {
  oLocator = _Bridge->GetLocator();
  return S_OK;
}

HRESULT KOVPelsaReader::Parse(const KOVISAXInputSource_var& iSource) {
  auto* source = dynamic_cast<KOVPelsaInputSource*>(iSource.Get());
  if (!source || _InParse || !HasParser())
    return E_FAIL;
  _InParse = true;
  _Bridge->StartParse();
  bool stopped = false;
  try {
    std::unique_ptr<InputSource> input = source->MakeParserInput();
    _Parser->parse(*input);
  } catch (const ParseStopped&) {
    stopped = true;
  } catch (const XMLException& iException) {
    // Reported to the error handler like any other problem, unless it stops there.
    try {
      _Bridge->Report(iException);
    } catch (const ParseStopped&) {
    }
    stopped = true;
  } catch (...) {
    stopped = true;
  }
  _Bridge->EndParse();
  _InParse = false;
  return stopped || _Bridge->ErrorSeen ? E_FAIL : S_OK;
}

HRESULT KOVPelsaReader::LoadSchema(const KOVUnicodeString& iNamespace,
                                   const KOVISAXInputSource_var& iSource) {
  auto* source = dynamic_cast<KOVPelsaInputSource*>(iSource.Get());
  if (!source || _InParse)
    return E_FAIL;
  std::string key;
  if (!_HasSchema && SchemaKey(iNamespace, *source, key))
    return LoadSharedSchema(iNamespace, *source, key);

  // A second schema, or one from a file: loaded into this parser's own pool, beside the schema
  // it already validates with.
  if (_Shared) {
    SAX2XMLReader* own = NewParser(nullptr, _Security.get(), _Bridge.get(), _Features);
    if (!own)
      return E_FAIL;
    const bool reloaded = SUCCEEDED(LoadInto(*own, _SharedNamespace, *_SharedSource.Get()));
    delete _Parser;
    _Parser = own;
    _Shared.reset();
    _SharedSource = KOVSAXVar<KOVPelsaInputSource>();
    if (!reloaded) {
      _Parser->resetCachedGrammarPool();
      _HasSchema = false;
      return E_FAIL;
    }
  }
  if (!HasParser())
    return E_FAIL;
  const HRESULT status = LoadInto(*_Parser, iNamespace, *source);
  // A refused schema leaves no schema at all: nothing half-loaded can validate a document.
  if (FAILED(status))
    _Parser->resetCachedGrammarPool();
  _HasSchema = SUCCEEDED(status);
  return status;
}

HRESULT KOVPelsaReader::LoadSharedSchema(const KOVUnicodeString& iNamespace,
                                         KOVPelsaInputSource& iSource, const std::string& iKey) {
  std::shared_ptr<const KOVPelsaGrammarCache::Entry> entry;
  try {
    entry = KOVPelsaGrammarCache::Find(iKey);
    if (!entry) {
      // Built once in a pool of its own; the parser that built it is not kept, so that no
      // parser ever adds to the pool once it is shared.
      std::unique_ptr<XMLGrammarPool> pool(
          new XMLGrammarPoolImpl(XMLPlatformUtils::fgMemoryManager));
      std::unique_ptr<SAX2XMLReader> builder(
          NewParser(pool.get(), _Security.get(), _Bridge.get(), _Features));
      if (!builder || FAILED(LoadInto(*builder, iNamespace, iSource)))
        return E_FAIL;
      builder.reset();
      entry = KOVPelsaGrammarCache::Add(iKey, pool.get());
      pool.release();
    }
  } catch (...) {
    return E_FAIL;
  }
  SAX2XMLReader* parser = entry->Spare;
  entry->Spare = nullptr;
  if (parser && !Bind(*parser, _Security.get(), _Bridge.get(), _Features)) {
    delete parser;
    parser = nullptr;
  }
  if (!parser)
    parser = NewParser(entry->Pool, _Security.get(), _Bridge.get(), _Features);
  if (!parser)
    return E_FAIL;
  delete _Parser;
  _Parser = parser;
  _Shared = entry;
  _SharedNamespace = iNamespace;
  _SharedSource = KOVSAXVar<KOVPelsaInputSource>(&iSource);
  _HasSchema = true;
  return S_OK;
}

HRESULT KOVPelsaReader::LoadInto(SAX2XMLReader& ioParser, const KOVUnicodeString& iNamespace,
                                 const KOVPelsaInputSource& iSource) {
  _InParse = true;
  _Bridge->StartParse();
  _Bridge->LoadingSchema = true;
  bool failed = false;
  try {
    std::unique_ptr<InputSource> input = iSource.MakeParserInput();
    Grammar* grammar = ioParser.loadGrammar(*input, Grammar::SchemaGrammarType, true);
    failed = !grammar || grammar->getTargetNamespace() == nullptr ||
             iNamespace.ConvertToUTF16() != grammar->getTargetNamespace();
  } catch (const ParseStopped&) {
    failed = true;
  } catch (const XMLException& iException) {
    try {
      _Bridge->Report(iException);
    } catch (const ParseStopped&) {
    }
    failed = true;
  } catch (...) {
    failed = true;
  }
  _Bridge->LoadingSchema = false;
  failed = failed || _Bridge->ErrorSeen;
  _Bridge->EndParse();
  _InParse = false;
  return failed ? E_FAIL : S_OK;
}
