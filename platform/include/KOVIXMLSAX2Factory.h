#pragma once
// Entry of the SAX2 services: a factory of readers and input sources.
//
//   KOVIXMLSAX2Factory_var factory;
//   CreateKOVIXMLSAX2Factory(factory, CLSID_XML4C5_SAX);
//   KOVISAXXMLReader_var reader;
//   factory->CreateXMLReader(reader);
//   reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1);   // and the two others
//   KOVIXMLSchemaLoader_var loader(reader);                           // the same object
//   loader->LoadSchema("urn:...", schemaSource);
//   reader->SetContentHandler(handler); reader->SetErrorHandler(errors);
//   reader->Parse(documentSource);
#include "KOVISAXInputSource.h"
#include "KOVISAXXMLReader.h"
#include "KOVIXMLSchemaLoader.h"

class KOVPLATFORM_EXPORT KOVIXMLSAX2Factory : public virtual KOVBaseUnknown {
public:
  virtual HRESULT CreateXMLReader(KOVISAXXMLReader_var& oReader) = 0;
  // The file is read at each parse. Fails on an empty path.
  virtual HRESULT CreateInputSourceFromFile(const KOVUnicodeString& iPath,
                                            const KOVUnicodeString& iSystemId,
                                            KOVISAXInputSource_var& oSource) = 0;
  // The bytes of iText are copied once; the document's declaration gives their encoding
  // (UTF-8 when it names none) unless SetEncoding forces one.
  virtual HRESULT CreateInputSourceFromString(const KOVUnicodeString& iText,
                                              const KOVUnicodeString& iSystemId,
                                              KOVISAXInputSource_var& oSource) = 0;
};

typedef KOVSAXVar<KOVIXMLSAX2Factory> KOVIXMLSAX2Factory_var;

// The class of the one SAX2 implementation the platform offers.
extern KOVPLATFORM_EXPORT const CLSID CLSID_XML4C5_SAX;

// A new factory for iClassId into oFactory; E_FAIL for another class.
KOVPLATFORM_EXPORT HRESULT CreateKOVIXMLSAX2Factory(KOVIXMLSAX2Factory_var& oFactory,
                                                    const CLSID& iClassId);
