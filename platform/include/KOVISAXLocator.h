#pragma once
// Where the SAX2 reader is in the document: the line and column (from 1) of the event being
// reported. After a parse has ended, it keeps answering the place of its last event.
#include "KOVSAXVar.h"
#include "KOVString.h"

class KOVPLATFORM_EXPORT KOVISAXLocator : public virtual KOVBaseUnknown {
public:
  virtual int GetLineNumber() const = 0;
  virtual int GetColumnNumber() const = 0;
  virtual const KOVUnicodeString& GetSystemId() const = 0;
};

typedef KOVSAXVar<KOVISAXLocator> KOVISAXLocator_var;
