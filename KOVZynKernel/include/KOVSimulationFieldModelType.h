#pragma once
// The kind of a field model; _Last means that the kind is not set yet.
enum KOVSimulationFieldModelType : int {
  KOVSimulationFieldModelType_Analysis = 0,
  KOVSimulationFieldModelType_Material = 1,
  KOVSimulationFieldModelType_FEM = 2,
  KOVSimulationFieldModelType_Specs = 3,
  KOVSimulationFieldModelType_Results = 4,
  KOVSimulationFieldModelType_Last = 5
};
