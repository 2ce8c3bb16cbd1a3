#pragma once
// Receiver of the document's content during a parse. Every callback returns a status; a failed
// status stops the parse, which then fails, and no further callback (EndDocument included)
// comes for that parse. Texts are UTF-8.
#include "KOVISAXAttributes.h"
#include "KOVISAXLocator.h"

class KOVPLATFORM_EXPORT KOVISAXContentHandler : public virtual KOVBaseUnknown {
public:
  // Given before StartDocument of every parse; never null.
  virtual HRESULT SetDocumentLocator(const KOVISAXLocator_var& iLocator) = 0;
  virtual HRESULT StartDocument() = 0;
  virtual HRESULT EndDocument() = 0;
  virtual HRESULT StartElement(const KOVUnicodeString& iNamespaceURI,
                               const KOVUnicodeString& iLocalName,
                               const KOVUnicodeString& iQualifiedName,
                               const KOVISAXAttributes_var& iAttributes) = 0;
  virtual HRESULT EndElement(const KOVUnicodeString& iNamespaceURI,
                             const KOVUnicodeString& iLocalName,
                             const KOVUnicodeString& iQualifiedName) = 0;
  virtual HRESULT Characters(const KOVUnicodeString& iCharacters) = 0;
  virtual HRESULT IgnorableWhitespace(const KOVUnicodeString& iCharacters) = 0;
  virtual HRESULT ProcessingInstruction(const KOVUnicodeString& iTarget,
                                        const KOVUnicodeString& iData) = 0;
  virtual HRESULT StartPrefixMapping(const KOVUnicodeString& iPrefix,
                                     const KOVUnicodeString& iURI) = 0;
  virtual HRESULT EndPrefixMapping(const KOVUnicodeString& iPrefix) = 0;
  virtual HRESULT SkippedEntity(const KOVUnicodeString& iName) = 0;
};

typedef KOVSAXVar<KOVISAXContentHandler> KOVISAXContentHandler_var;
