#pragma once
// The last error an outermost call published, as the tests of the foundations compare it.
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"

#include <string>

struct KOVPublishedError {
  KOVOxaErrorType Type = KOVOxaErrorTypeOK;
  std::string Text;
  int Parameter = -1;
  bool operator==(const KOVPublishedError& iOther) const {
    return Type == iOther.Type && Text == iOther.Text && Parameter == iOther.Parameter;
  }
};

inline std::ostream& operator<<(std::ostream& ioStream, const KOVPublishedError& iError) {
  return ioStream << "{type " << int(iError.Type) << ", \"" << iError.Text << "\", "
                  << iError.Parameter << "}";
}

// The platform's last error, cleared after reading; type 0 when there is none. A negative
// parameter is published as none.
inline KOVPublishedError KOVTakePublishedError() {
  KOVPublishedError published;
  KOVError* error = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (!error)
    return published;
  if (auto* analysis = dynamic_cast<KOVOxaAnalysisErrors*>(error)) {
    published.Type = analysis->GetAnalysisErrorType();
    const char* text = analysis->GetAnalysisParameterChar();
    published.Text = text ? text : "";
    // Only an error without a text carries its parameter (0 when it has none).
    published.Parameter = published.Text.empty() ? analysis->GetAnalysisParameterId() : -1;
  }
  error->Release();
  KOVError::KOVClearLastError();
  return published;
}
