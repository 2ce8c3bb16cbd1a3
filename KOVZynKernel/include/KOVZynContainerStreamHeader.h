#pragma once
// The header that opens the model stream of a field model of type 1 to 4 (a container of the
// second phase); a type-0 model (a first-phase document) is streamed without one. It tells the
// reader the writer's byte order, the stream version, the engine that wrote the rest and the
// field model type by name:
//
//   int 1 (a reader that finds another value reverses the header), int version (60212),
//   int engine (1; -1 stands for engine 0), six reserved ints (-1), the type name and its NUL.
//
// Mode 1 is "no header on the stream" (nothing is written or read), mode 2 "header". One object
// serves one Stream or one Unstream in mode 2.
#include "KOVOxaStream.h"
#include "KOVSimulationFieldModelType.h"
#include "KOVString.h"

enum KOVZynContainerStreamHeaderEngine : int {
  KOVZynContainerStreamHeaderEngine_R000 = 0,
  KOVZynContainerStreamHeaderEngine_R001 = 1
};

enum KOVZynContainerStreamHeaderStatus : int {
  KOVZynContainerStreamHeaderStatus_Ready = 0,
  KOVZynContainerStreamHeaderStatus_Streamed = 1,
  KOVZynContainerStreamHeaderStatus_Unstreamed = 2
};

class KOVZYN_EXPORT KOVZynContainerStreamHeader {
public:
  KOVZynContainerStreamHeader(KOVOxaStream& ioStream, int iMode);
  virtual ~KOVZynContainerStreamHeader();
  KOVZynContainerStreamHeader(const KOVZynContainerStreamHeader&) = delete;
  KOVZynContainerStreamHeader& operator=(const KOVZynContainerStreamHeader&) = delete;

  // Writes the header in mode 2; the version written is always the current one, whatever
  // iVersion says.
  HRESULT Stream(int iVersion, KOVSimulationFieldModelType iFieldModelType);
  // Reads the header in mode 2 (mode 1 gives type 0 and reads nothing). The stream's conversion
  // flag is the caller's again afterwards, on success and failure alike; on failure oVersion is
  // -1 and the type KOVSimulationFieldModelType_Last.
  HRESULT Unstream(int& oVersion, KOVSimulationFieldModelType& oFieldModelType);

  KOVZynContainerStreamHeaderEngine GetStreamEngine() const { return _StreamEngine; }
  int GetConversion() const { return _Conversion; }
  KOVZynContainerStreamHeaderStatus GetStatus() const { return _HeaderStatus; }
  // Element 0 the version, 1 the engine, 2 to 7 reserved.
  int GetHeaderData(int iIndex) const {
    return iIndex >= 0 && iIndex < 8 ? _HeaderData[iIndex] : -1;
  }

private:
  HRESULT ReadHeader(int& oVersion, KOVSimulationFieldModelType& oFieldModelType);

  KOVOxaStream* _ioStream;
  int _Conversion;
  KOVZynContainerStreamHeaderEngine _StreamEngine;
  int _HeaderData[8];
  int _Mode;
  KOVZynContainerStreamHeaderStatus _HeaderStatus;
};

// Field model type names: "KOVAnalysis" 0, "MATERIAL" 1, "FEM" 2, "SPECS" 3, "RESULTS" 4; the
// name "SIMTST" also reads as 4. Any other type gives "Unknown" and fails.
KOVZYN_EXPORT HRESULT KOVZynFieldModelTypeToString(KOVSimulationFieldModelType iFieldModelType,
                                                   KOVUnicodeString& oFieldModelTypeString);
KOVZYN_EXPORT HRESULT KOVZynStringToFieldModelType(const KOVUnicodeString& iFieldModelTypeString,
                                                   KOVSimulationFieldModelType& oFieldModelType);
// 1 for "KOVAnalysis", "FEM" and "SIMTST", else 0.
KOVZYN_EXPORT unsigned char
KOVZynStringMatchFieldModelType(const KOVUnicodeString& iFieldModelTypeString);
