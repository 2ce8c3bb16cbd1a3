#pragma once
// A fresh unshared field model for the characteristic tests, and creation through its factory.
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"
#include "ModelTestSupport.h"

class CharacFixture : public KOVModelFixture {
protected:
  const KOVOxaModelFactory& Factory() const { return _Model->GetModelDataFactory(); }
  // A parentless characteristic; fails the test when it cannot be made.
  KOVOxaModelDataRootCharac*
  Charac(KOVOxaValue iValue, KOVOxaMathType iMath, unsigned iDim, int iRepeat, DataH& oHandle,
         unsigned iTag = 0, KOVOxaValuesDistributionMode iMode = KOVOxaValuesDistributionModeLast) {
    EXPECT_EQ(S_OK, Factory().CreateCharac(20, iValue, iMath, iDim, iRepeat, iMode, DataH(),
                                           oHandle, iTag, 0));
    return static_cast<KOVOxaModelDataRootCharac*>(oHandle.GetAccess());
  }
};
