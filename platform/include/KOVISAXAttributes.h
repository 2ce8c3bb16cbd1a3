#pragma once
// The attributes of one element start, in document order (namespace declarations among them
// when the reader reports prefixes). Names are qualified names. Valid only during the
// StartElement call that receives it; an index out of range answers an empty text.
#include "KOVSAXVar.h"
#include "KOVString.h"

class KOVPLATFORM_EXPORT KOVISAXAttributes : public virtual KOVBaseUnknown {
public:
  virtual int GetLength() const = 0;
  virtual const KOVUnicodeString& GetQName(int iIndex) const = 0;
  virtual const KOVUnicodeString& GetValue(int iIndex) const = 0;
};

typedef KOVSAXVar<KOVISAXAttributes> KOVISAXAttributes_var;
