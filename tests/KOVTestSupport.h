#pragma once
// Shared helpers of the test suites: a fixture that starts each case from an idle error record
// and no platform last error.
#include "KOVError.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelFieldModel.h"

#include <gtest/gtest.h>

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
