#pragma once
// The host's current session and its reporter, which receives published errors.
// A host installs its session with SetPtrSession; GetPtrSession returns it (or null).
// A session answers IID_KOVIReporter with a KOVIReporter when it has one.
#include "KOVBaseUnknown.h"
#include "KOVError.h"
#include "KOVString.h"

extern KOVPLATFORM_EXPORT const IID IID_KOVIReporter;

class KOVPLATFORM_EXPORT KOVIReporter : public KOVBaseUnknown {
public:
  // Reports an error; may hand back an interface in oAnswer, which the caller releases.
  virtual HRESULT ReportError(KOVBaseUnknown*& oAnswer, const KOVUnicodeString& iContext,
                              KOVError* iError) = 0;
};

class KOVPLATFORM_EXPORT KOVSession : public KOVBaseUnknown {
public:
  static KOVSession* GetPtrSession();
  static void SetPtrSession(KOVSession* iSession);
};
