#pragma once
// The text a host program prints for the library's last failure: the last error message, then
// the detail text of the published error object (the error record's second text stays empty).
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrors.h"

#include <string>

inline std::string KOVHostErrorText(const char* iNoMessage) {
  const char* message = nullptr;
  KOVOxaGetLastError(&message, nullptr, nullptr);
  std::string text = message ? message : iNoMessage;
  if (KOVError* error = KOVError::KOVGetLastError(E_FAIL, nullptr)) {
    if (auto* analysis = dynamic_cast<KOVOxaAnalysisErrors*>(error)) {
      const char* detail = analysis->GetAnalysisParameterChar();
      if (detail && *detail)
        text += std::string(": ") + detail;
    }
    error->Release();
  }
  return text;
}
