#pragma once
// A fresh unshared field model for the characteristic tests, and creation through its factory.
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVTestSupport.h"
#include "KOVTestSupport.h"

#include <memory>

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

class CharacFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    _Model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 40,
                                                             nullptr, nullptr);
  }
  void TearDown() override {
    _Model.reset();
    KOVErrorFixture::TearDown();
  }
  const KOVOxaModelFactory& Factory() const { return _Model->GetModelDataFactory(); }
  // A parentless characteristic; fails the test when it cannot be made.
  KOVOxaModelDataRootCharac*
  Charac(KOVOxaValue iValue, KOVOxaMathType iMath, unsigned iDim, int iRepeat, DataH& oHandle,
         unsigned iTag = 0, KOVOxaValuesDistributionMode iMode = KOVOxaValuesDistributionModeLast) {
    EXPECT_EQ(S_OK, Factory().CreateCharac(20, iValue, iMath, iDim, iRepeat, iMode, DataH(),
                                           oHandle, iTag, 0));
    return static_cast<KOVOxaModelDataRootCharac*>(oHandle.GetAccess());
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Model;
};
