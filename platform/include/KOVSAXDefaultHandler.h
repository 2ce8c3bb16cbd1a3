/*
 * Gives a SAX2 reader one object that can serve as both its content handler and its error handler.
 * The reader calls it during Parse, and since 0 counts as success, a callback left as it is never
 * stops the parse. A handle made from a raw pointer takes its own reference, so the creator must
 * still release the first one.
 */
#pragma once
// Base of content and error handlers: every callback does nothing and returns 0, so a derived
// handler overrides only what it needs. Reference counted, made with one reference.
#include "KOVISAXContentHandler.h"
#include "KOVISAXErrorHandler.h"

class KOVPLATFORM_EXPORT KOVSAXDefaultHandler : public KOVISAXContentHandler,
                                                public KOVISAXErrorHandler {
public:
  KOVSAXDefaultHandler() = default;
  ~KOVSAXDefaultHandler() override;

  // The base keeps no locator; a derived handler that needs positions overrides this and holds its
  // own handle.
  HRESULT SetDocumentLocator(const KOVISAXLocator_var& iLocator) override;
  HRESULT StartDocument() override;
  HRESULT EndDocument() override;
  HRESULT StartElement(const KOVUnicodeString& iNamespaceURI, const KOVUnicodeString& iLocalName,
                       const KOVUnicodeString& iQualifiedName,
                       const KOVISAXAttributes_var& iAttributes) override;
  HRESULT EndElement(const KOVUnicodeString& iNamespaceURI, const KOVUnicodeString& iLocalName,
                     const KOVUnicodeString& iQualifiedName) override;
  HRESULT Characters(const KOVUnicodeString& iCharacters) override;
  HRESULT IgnorableWhitespace(const KOVUnicodeString& iCharacters) override;
  HRESULT ProcessingInstruction(const KOVUnicodeString& iTarget,
                                const KOVUnicodeString& iData) override;
  HRESULT StartPrefixMapping(const KOVUnicodeString& iPrefix,
                             const KOVUnicodeString& iURI) override;
  HRESULT EndPrefixMapping(const KOVUnicodeString& iPrefix) override;
  HRESULT SkippedEntity(const KOVUnicodeString& iName) override;

  HRESULT Warning(KOVSAXParseException* iException) override;
  // Returning 0 lets parsing go on but does not excuse the document: Parse still fails on a
  // validation error, with its message lost unless this is overridden.
  HRESULT Error(KOVSAXParseException* iException) override;
  HRESULT FatalError(KOVSAXParseException* iException) override;

  // Answers "KOVISAXContentHandler" and "KOVISAXErrorHandler" besides the class chain.
  HRESULT QueryInterface(const char* iInterfaceName, void** oPPV) override;
  using KOVBaseUnknown::QueryInterface;
  const KOVMetaClass* GetMetaObject() const override;
  static const KOVMetaClass* MetaObject();
};
