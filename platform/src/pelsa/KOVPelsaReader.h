#pragma once
// The SAX2 reader over the XML library, and its schema loader. A bridge turns the library's
// callbacks into those of the handlers given, and stops the parse at the first failed one.
// The first schema a reader loads from a text is shared through the process's grammar cache:
// the same schema text loaded again validates with the grammar built the first time.
#include "KOVISAXXMLReader.h"
#include "KOVIXMLSchemaLoader.h"
#include "KOVPelsaGrammarCache.h"
#include "KOVPelsaInputSource.h"

#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>
#include <string>

class KOVPelsaBridge;

class KOVPelsaReader : public KOVISAXXMLReader, public KOVIXMLSchemaLoader {
public:
  // Null when out of memory; a parser the library cannot make fails the first call needing it.
  static KOVPelsaReader* Create();
  ~KOVPelsaReader() override;

  HRESULT SetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int iValue) override;
  HRESULT GetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int& oValue) const override;
  HRESULT SetContentHandler(const KOVISAXContentHandler_var& iHandler) override;
  HRESULT SetErrorHandler(const KOVISAXErrorHandler_var& iHandler) override;
  HRESULT Parse(const KOVISAXInputSource_var& iSource) override;
  HRESULT GetDocumentLocator(KOVISAXLocator_var& oLocator) const override;

  HRESULT LoadSchema(const KOVUnicodeString& iNamespace,
                     const KOVISAXInputSource_var& iSource) override;

private:
  KOVPelsaReader();
  // Makes the parser if there is none yet; false when the library cannot.
  bool HasParser();
  // Binds the reader to the cached grammar of iKey, building and caching it first if needed.
  HRESULT LoadSharedSchema(const KOVUnicodeString& iNamespace, KOVPelsaInputSource& iSource,
                           const std::string& iKey);
  // Loads one schema into ioParser's pool; failures go to the error handler.
  HRESULT LoadInto(xercesc::SAX2XMLReader& ioParser, const KOVUnicodeString& iNamespace,
                   const KOVPelsaInputSource& iSource);

  // The shared grammar the parser validates with (null when it has its own), and what it was
  // loaded from, should a second schema need a pool of the parser's own.
  std::shared_ptr<const KOVPelsaGrammarCache::Entry> _Shared;
  KOVUnicodeString _SharedNamespace;
  KOVSAXVar<KOVPelsaInputSource> _SharedSource;
  xercesc::SAX2XMLReader* _Parser; // null until first needed
  std::unique_ptr<xercesc::SecurityManager> _Security;
  std::unique_ptr<KOVPelsaBridge> _Bridge;
  int _Features[3];
  bool _InParse;
  bool _HasSchema; // a schema is loaded
};
