#pragma once
// The entry point of streaming. A host builds one agent on its byte stream for one direction,
// writing a field model out (DownStream) or reading one in (UpStream), and calls the four steps
// of that direction in the order of the stream's blocks:
//
//   DownStream: StreamModelHeader, StreamModelRulesInfos, StreamModelSections, StreamModelData
//   UpStream:   UnstreamModelHeader (gives the field model type), UnstreamModelRulesInfos (gives
//               the rules name and certified flag), then, with the field model and the rules
//               directory the host chose, UnstreamModelSections and UnstreamModelData.
//
// The header step chooses the engine: R000 for a first-phase document (field model type 0, no
// container header), R001 for types 1 to 4. The other steps hand over to it. Every step returns
// S_OK or E_FAIL with the cause in the error record. The byte stream stays the caller's.
#include "KOVSimulationFieldModelType.h"
#include "KOVStatus.h"
#include "KOVStream.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;
class KOVOxaModelStreamEngine;
class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaStream;
class KOVOxaStreamNew;

class KOVZYN_EXPORT KOVOxaModelStreamAgent {
public:
  enum KOVOxaModelStreamAgentType { DownStream = 0, UpStream = 1 };

  KOVOxaModelStreamAgent(KOVStream& ioStream, KOVOxaModelStreamAgentType iType);
  virtual ~KOVOxaModelStreamAgent();
  KOVOxaModelStreamAgent(const KOVOxaModelStreamAgent&) = delete;
  KOVOxaModelStreamAgent& operator=(const KOVOxaModelStreamAgent&) = delete;

  // The typed stream over the byte stream, and the state the engines keep in the agent. A host
  // may set the numbering flag before the rules infos are written.
  KOVOxaStream& GetStream();
  int& GetVersion() { return _Version; }
  int& GetRevision() { return _Revision; }
  int& GetConversion() { return _Conversion; }
  unsigned char& GetNumberingOK() { return _NumberingOK; }
  KOVOxaModelStreamAgentType GetStreamAgentType() const { return _StreamAgentType; }
  // The field model type read by UnstreamModelHeader (KOVSimulationFieldModelType_Last before).
  KOVSimulationFieldModelType GetFieldModelType() const { return _FieldModelType; }
  // The engine chosen by the header step; null before it.
  KOVOxaModelStreamEngine* GetStreamEngine() const { return _StreamEngine; }

  HRESULT StreamModelHeader(KOVOxaModelFieldModel* iFieldModel);
  HRESULT StreamModelRulesInfos(KOVOxaModelFieldModel* iFieldModel,
                                KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT StreamModelSections(KOVOxaModelFieldModel* iFieldModel,
                              KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT StreamModelData(KOVOxaModelFieldModel* iFieldModel,
                          KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);

  // iPhase1 nonzero: a first-phase document, which has no container header.
  HRESULT UnstreamModelHeader(unsigned char iPhase1, KOVSimulationFieldModelType& oType);
  // oRulesFileName must be null; on success it points at the rules name held by the typed
  // stream, valid until the stream's next string read (the sections step): copy it.
  HRESULT UnstreamModelRulesInfos(const char*& oRulesFileName, unsigned char& oCertified);
  HRESULT UnstreamModelSections(KOVOxaModelFieldModel* iFieldModel,
                                KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  // Switches automatic deletion off and duplicate-child removal on for the step, and puts both
  // back on every exit.
  HRESULT UnstreamModelData(KOVOxaModelFieldModel* iFieldModel,
                            KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);

private:
  HRESULT CreateStreamEngine(int iEngine);
  HRESULT CheckStep(KOVOxaModelStreamAgentType iDirection) const;

  KOVOxaStreamNew* _ioStream;
  KOVOxaModelStreamEngine* _StreamEngine;
  KOVSimulationFieldModelType _FieldModelType;
  KOVOxaModelStreamAgentType _StreamAgentType;
  unsigned char _NumberingOK;
  int _Conversion;
  int _Revision;
  int _Version;
};
