#pragma once
// Shared helpers of the test suites: a fixture that starts each case from an idle error record
// and no platform last error, the one reader of the published error and the one check of an
// expected error.
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

inline void KOVTestResetErrors() {
  KOVError::KOVClearLastError();
  KOVOxaResetErrorContent();
  KOVOxaDisplayError(1);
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

// The platform's last error as it stands; type 0 when there is none. Only an error without a
// text carries its parameter (0 when it has none).
inline KOVPublishedError KOVReadPublishedError() {
  KOVPublishedError published;
  KOVError* error = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (!error)
    return published;
  if (auto* analysis = dynamic_cast<KOVOxaAnalysisErrors*>(error)) {
    published.Type = analysis->GetAnalysisErrorType();
    const char* text = analysis->GetAnalysisParameterChar();
    published.Text = text ? text : "";
    published.Parameter = published.Text.empty() ? analysis->GetAnalysisParameterId() : -1;
  }
  error->Release();
  return published;
}

// The same, cleared after reading.
inline KOVPublishedError KOVTakePublishedError() {
  KOVPublishedError published = KOVReadPublishedError();
  KOVError::KOVClearLastError();
  return published;
}

// Expects the published error of the last failed outermost call (type and detail text, and the
// last error type the record kept), then starts afresh.
inline void KOVExpectError(int iType, const char* iText) {
  EXPECT_EQ((int)KOVOxaGetLastError(nullptr, nullptr, nullptr), iType);
  KOVPublishedError published = KOVTakePublishedError();
  EXPECT_EQ((int)published.Type, iType);
  EXPECT_EQ(published.Text, std::string(iText));
  KOVTestResetErrors();
}

inline void KOVExpectNoError() {
  EXPECT_EQ(KOVError::KOVGetLastError(E_FAIL, nullptr), nullptr);
}

// Runs iFailing, which must fail, with an error of the host's pending: the host's error is still
// the platform's last error afterwards. Starts afresh.
inline void KOVExpectHostErrorKept(const std::function<HRESULT()>& iFailing) {
  KOVError* host = new KOVError(7u);
  KOVError::KOVSetLastError(host, nullptr);
  EXPECT_EQ(iFailing(), E_FAIL);
  KOVError* last = KOVError::KOVGetLastError(E_FAIL, nullptr);
  EXPECT_EQ(last, host);
  if (last)
    last->Release();
  host->Release();
  KOVTestResetErrors();
}
