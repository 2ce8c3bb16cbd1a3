#pragma once
// Loads the XML Schema that validates the documents of one namespace. A schema that is not
// well formed or not valid, that warns, that includes or imports another file, or whose target
// namespace is not the one named, is refused and leaves the loaded schemas as they were.
#include "KOVISAXInputSource.h"

class KOVPLATFORM_EXPORT KOVIXMLSchemaLoader : public virtual KOVBaseUnknown {
public:
  virtual HRESULT LoadSchema(const KOVUnicodeString& iNamespace,
                             const KOVISAXInputSource_var& iSource) = 0;
};

typedef KOVSAXVar<KOVIXMLSchemaLoader> KOVIXMLSchemaLoader_var;
