#pragma once
// The validating, namespace-aware SAX2 reader.
//
// It works offline and resolves nothing a document names: a document with a DOCTYPE is refused,
// external entities are never opened, and schema location hints are ignored. With validation on,
// every document is validated against the schemas loaded through KOVIXMLSchemaLoader (the same
// object, queried), and only them; a document whose namespace has no loaded schema is invalid.
//
// One parse at a time; the same reader, handlers and input source serve any number of parses.
// Parse fails when the document is not well formed, when validation reports an error, or when a
// handler's callback fails; the parse stops at the first failed callback.
#include "KOVISAXContentHandler.h"
#include "KOVISAXErrorHandler.h"
#include "KOVISAXInputSource.h"

struct KOVSAXXMLReaderOptions {
  enum Feature {
    ValidationFeature,      // validate against the loaded schemas (off by default)
    NamespacesFeature,      // namespace processing (off by default)
    NamespacePrefixFeature, // report xmlns declarations among the attributes (off by default)
  };
};

class KOVPLATFORM_EXPORT KOVISAXXMLReader : public virtual KOVBaseUnknown {
public:
  virtual HRESULT SetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int iValue) = 0;
  virtual HRESULT GetFeature(KOVSAXXMLReaderOptions::Feature iFeature, int& oValue) const = 0;
  virtual HRESULT SetContentHandler(const KOVISAXContentHandler_var& iHandler) = 0;
  virtual HRESULT SetErrorHandler(const KOVISAXErrorHandler_var& iHandler) = 0;
  virtual HRESULT Parse(const KOVISAXInputSource_var& iSource) = 0;
  // The locator of the running or last parse: after a stopped parse it answers the place of the
  // event that stopped it.
  virtual HRESULT GetDocumentLocator(KOVISAXLocator_var& oLocator) const = 0;
};

typedef KOVSAXVar<KOVISAXXMLReader> KOVISAXXMLReader_var;
