#pragma once
// Shared helpers of the test suites: a fixture that starts each case from an idle error record
// and no platform last error.
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelFieldModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void KOVTestResetErrors() {
  KOVError::KOVClearLastError();
  KOVOxaResetErrorContent();
  KOVOxaModelFieldModel::_DisplayError = 1;
}

class KOVErrorFixture : public ::testing::Test {
protected:
  void SetUp() override { KOVTestResetErrors(); }
  void TearDown() override { KOVTestResetErrors(); }
};

// The last error an outermost call published.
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

// Expects the published error of the last failed outermost call (type and detail text, and the
// last error type the record kept), then starts afresh.
inline void KOVExpectError(KOVOxaErrorType iType, const char* iText) {
  EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), iType);
  KOVPublishedError published = KOVTakePublishedError();
  EXPECT_EQ(published.Type, iType);
  EXPECT_EQ(published.Text, std::string(iText));
  KOVTestResetErrors();
}

inline void KOVExpectNoError() {
  EXPECT_EQ(KOVError::KOVGetLastError(E_FAIL, nullptr), nullptr);
}
