#pragma once
// A document for the SAX2 reader: a file or an in-memory text, named by a system identifier
// that the reader's locator and parse problems report. The text is held once and may be parsed
// any number of times.
#include "KOVSAXVar.h"
#include "KOVString.h"

class KOVPLATFORM_EXPORT KOVISAXInputSource : public virtual KOVBaseUnknown {
public:
  // Forces the encoding, whatever the document's own declaration says. For an in-memory text,
  // "UTF-16" means: the UTF-8 text is handed to the parser as UTF-16 code units.
  virtual HRESULT SetEncoding(const char* iEncoding) = 0;
  virtual const KOVUnicodeString& GetSystemId() const = 0;
};

typedef KOVSAXVar<KOVISAXInputSource> KOVISAXInputSource_var;
