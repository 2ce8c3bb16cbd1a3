#pragma once
// Receiver of the problems of a parse. A failed status stops the parse. An error or a fatal
// error fails the parse even when the handler lets it go on; a warning fails it only when the
// handler says so.
#include "KOVSAXParseException.h"
#include "KOVSAXVar.h"

class KOVPLATFORM_EXPORT KOVISAXErrorHandler : public virtual KOVBaseUnknown {
public:
  virtual HRESULT Warning(KOVSAXParseException* iException) = 0;
  virtual HRESULT Error(KOVSAXParseException* iException) = 0;
  virtual HRESULT FatalError(KOVSAXParseException* iException) = 0;
};

typedef KOVSAXVar<KOVISAXErrorHandler> KOVISAXErrorHandler_var;
