#pragma once
// The SAX2 reader over the XML library, and its schema loader. A bridge turns the library's
// callbacks into those of the handlers given, and stops the parse at the first failed one.
#include "KOVISAXXMLReader.h"
#include "KOVIXMLSchemaLoader.h"

#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>

class KOVPelsaBridge;

class KOVPelsaReader : public KOVISAXXMLReader, public KOVIXMLSchemaLoader {
public:
  // Null when the library cannot make a reader.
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
  KOVPelsaReader(xercesc::SAX2XMLReader* iParser);

  xercesc::SAX2XMLReader* _Parser;
  std::unique_ptr<xercesc::SecurityManager> _Security;
  std::unique_ptr<KOVPelsaBridge> _Bridge;
  int _Features[3];
  bool _InParse;
};
