#pragma once
// Small models for the data-root tests: an unshared field model and its sets, groups and
// entities, built as the factory will build them (current model, construction, insertion).
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFactory.h"
#include "ModelTestSupport.h"

#include <string>

class DataRootFixture : public KOVModelFixture {
protected:
  DataRootFixture() : KOVModelFixture(30) {}
  DataH Insert(KOVOxaModelDataRoot* iData) {
    DataH h(iData);
    _Model->InsertInModelDataCollection(h);
    return h;
  }
  DataH Set(unsigned iTag, int iType = 1, KOVOxaValue iCategory = KOVOxaValueSet) {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    return Insert(new KOVOxaModelDataRootSet(iTag, iType, iCategory));
  }
  DataH Entity(unsigned iTag, int iType = 2, KOVOxaValue iCategory = KOVOxaValueNode) {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    return Insert(new KOVOxaModelDataRootEntity(iTag, iType, iCategory));
  }
  DataH Group(unsigned iTag, int iType = 3) {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    return Insert(new KOVOxaModelDataRootGroup(iTag, iType, KOVOxaValueGroup));
  }
  // A parentless characteristic of one double, made by the model's factory.
  DataH Charac(unsigned iTag, int iType = 4) {
    DataH h;
    EXPECT_EQ(S_OK, _Model->GetModelDataFactory().CreateCharac(
                        iType, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), h, iTag, 0));
    return h;
  }
  // The type of the last error and the detail text its error object carries.
  static KOVOxaErrorType LastError(std::string* oText = nullptr) {
    if (oText)
      *oText = KOVReadPublishedError().Text;
    return KOVOxaGetLastError(nullptr, nullptr, nullptr);
  }
  // Expects the call to fail with that error type and detail text, then clears the record.
  void ExpectError(HRESULT iResult, KOVOxaErrorType iType, const char* iText) {
    EXPECT_EQ(E_FAIL, iResult);
    KOVExpectError(iType, iText);
  }
};
