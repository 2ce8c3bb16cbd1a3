// The names of the field model types, as the container stream header carries them.
#include "KOVOxaErrorMacros.h"
#include "KOVZynContainerStreamHeader.h"

#include <cstring>

namespace {
// Maps field model types to their names and back through one table, where a type's numeric value
// is its index. The order must therefore follow the enumeration, and the spellings must stay,
// since streams carry them.
const char* const kTypeNames[] = {"KOVAnalysis", "MATERIAL", "FEM", "SPECS", "RESULTS"};
const int kNbTypeNames = 5;
} // namespace

HRESULT KOVZynFieldModelTypeToString(KOVSimulationFieldModelType iFieldModelType,
                                     KOVUnicodeString& oFieldModelTypeString) {
  KOVOXA_GUARD;
  {
    // Doubles as the failure mark: type 2 gives "FEM", while 5 or a negative value leaves
    // "Unknown" and fails the check below.
    oFieldModelTypeString = "Unknown";
    if (iFieldModelType >= 0 && iFieldModelType < kNbTypeNames)
      oFieldModelTypeString = kTypeNames[iFieldModelType];
    KOVOXA_CHECK(oFieldModelTypeString == "Unknown", KOVOxaErrorTypeINVALID_CONDITION,
                 "oFieldModelTypeString == \"Unknown\"");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynStringToFieldModelType(const KOVUnicodeString& iFieldModelTypeString,
                                     KOVSimulationFieldModelType& oFieldModelType) {
  KOVOXA_GUARD;
  {
    // Last stands for "not found" until a name matches.
    oFieldModelType = KOVSimulationFieldModelType_Last;
    for (int t = 0; t < kNbTypeNames; ++t)
      if (iFieldModelTypeString == kTypeNames[t]) {
        oFieldModelType = static_cast<KOVSimulationFieldModelType>(t);
        break;
      }
    // "SIMTST" is a second name accepted on reading only; the table never writes it.
    if (oFieldModelType == KOVSimulationFieldModelType_Last && iFieldModelTypeString == "SIMTST")
      oFieldModelType = KOVSimulationFieldModelType_Results;
    KOVOXA_CHECK(oFieldModelType == KOVSimulationFieldModelType_Last,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "oFieldModelType == KOVSimulationFieldModelType_Last");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Accepts fewer names than KOVZynStringToFieldModelType: "MATERIAL", "SPECS" and "RESULTS" convert
// there but give 0 here.
unsigned char KOVZynStringMatchFieldModelType(const KOVUnicodeString& iFieldModelTypeString) {
  return iFieldModelTypeString == "KOVAnalysis" || iFieldModelTypeString == "FEM" ||
         iFieldModelTypeString == "SIMTST";
}
