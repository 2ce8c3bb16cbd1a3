// The stream agent: the header step chooses the engine, the other steps check the agent's state
// and hand over to it.
#include "KOVOxaModelStreamAgent.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitVersion.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaStreamNew.h"
#include "streaming/KOVOxaStreamStepReads.h"
#include "streaming/KOVOxaStreamStepWrites.h"
#include "KOVOxaTraces.h"
#include "KOVZynContainerStreamHeader.h"

#include <new>

namespace {
// While a data block is read, a data root that only the reader holds is not deleted, and a child
// bound twice is taken once.
struct ReadingSwitches {
  // Each call sets its switch and returns the value it had, which the destructor puts back. The
  // calls name no agent or model, so the settings are not bound to the agent that is reading and
  // must not outlast the step.
  ReadingSwitches()
      : AutoDelete(KOVOxaModelRoot::ManageAutoDelete(0)),
        RemoveDuplicate(KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(1)) {}
  ~ReadingSwitches() {
    KOVOxaModelRoot::ManageAutoDelete(AutoDelete);
    KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(RemoveDuplicate);
  }
  // The settings found on entry, not assumed defaults, so a reading started inside another one
  // gives the outer one its own settings back.
  const unsigned char AutoDelete;
  const unsigned char RemoveDuplicate;
};
} // namespace

// Makes an agent that has a stream but no engine yet. The direction is fixed here for good, and
// the engine steps stay refused until StreamModelHeader or UnstreamModelHeader has succeeded.
KOVOxaModelStreamAgent::KOVOxaModelStreamAgent(KOVStream& ioStream,
                                               KOVOxaModelStreamAgentType iType)
    : _ioStream(nullptr), _StreamEngine(nullptr), _FieldModelType(KOVSimulationFieldModelType_Last),
      _StreamAgentType(iType), _NumberingOK(0), _Conversion(-1), _Revision(0), _Version(0) {
  ioStream.SetType(2, 0x10000);
  // A constructor has no HRESULT to return, so a failed allocation goes to KOVFatalError.
  // GetStream and the steps dereference _ioStream without testing it.
  if (!(_ioStream = new (std::nothrow) KOVOxaStreamNew(ioStream)))
    KOVFatalError("AssertionFailed:(_ioStream = new KOVOxaStreamNew(ioStream))", __FILE__,
                  __LINE__);
  // A writer knows its version from the start, the same one that StreamModelHeader puts in the
  // header. A reader keeps the initial values here, since its version depends on the stream.
  if (_StreamAgentType == DownStream) {
    _Version = KOVOxaExplicitVersion;
    _Conversion = 0;
  }
}

KOVOxaModelStreamAgent::~KOVOxaModelStreamAgent() {
  // The engine goes first because it works through this agent and its stream. The KOVStream given
  // to the constructor is not deleted here: it remains the caller's.
  delete _StreamEngine;
  _StreamEngine = nullptr;
  delete _ioStream;
  _ioStream = nullptr;
}

KOVOxaStream& KOVOxaModelStreamAgent::GetStream() {
  return *_ioStream;
}

// Makes the engine that all later steps use; the agent owns it. The pointer is overwritten without
// deleting an earlier engine, so both header steps check that there is none before they call this.
HRESULT KOVOxaModelStreamAgent::CreateStreamEngine(int iEngine) {
  KOVOXA_GUARD;
  {
    // Every value other than R000 gives the R001 engine, so a value read from a stream must be
    // checked by the caller first, as UnstreamModelHeader does.
    if (iEngine == KOVZynContainerStreamHeaderEngine_R000) {
      _StreamEngine = new (std::nothrow) KOVOxaModelStreamEngineR000(*this);
      KOVOXA_CHECK(!_StreamEngine, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_StreamEngine = new KOVOxaModelStreamEngineR000(*this)");
    } else {
      _StreamEngine = new (std::nothrow) KOVOxaModelStreamEngineR001(*this);
      KOVOXA_CHECK(!_StreamEngine, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_StreamEngine = new KOVOxaModelStreamEngineR001(*this)");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The first step of a writing agent. All checks come before the header is streamed, so a null
// model, a reading agent, a second call or a model without a type is refused with no header
// written.
HRESULT KOVOxaModelStreamAgent::StreamModelHeader(KOVOxaModelFieldModel* iFieldModel) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(_StreamAgentType != DownStream, KOVOxaErrorTypeINVALID_CONDITION,
                 "_StreamAgentType != DownStream");
    // A second header would follow the first on the stream and replace the engine.
    KOVOXA_CHECK(_StreamEngine, KOVOxaErrorTypeINVALID_CONDITION, "_StreamEngine");
    const KOVSimulationFieldModelType myFieldModelType = iFieldModel->GetModelType();
    // The Last value stands for no type at all; UnstreamModelHeader starts from it too, before the
    // header gives the real one.
    KOVOXA_CHECK(myFieldModelType == KOVSimulationFieldModelType_Last,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "myFieldModelType == KOVSimulationFieldModelType_Last");
    // 1 for an analysis model and 2 for any other type, the same two values that the reading side
    // derives from iPhase1. The reader has to be told which one was used.
    KOVZynContainerStreamHeader myFieldModelStreamHeader(
        *_ioStream, myFieldModelType == KOVSimulationFieldModelType_Analysis ? 1 : 2);
    // The engine is made only once the header has gone out. If the header fails, _StreamEngine
    // stays null and CheckStep refuses the steps that follow.
    KOVOXA_CALL(myFieldModelStreamHeader.Stream(KOVOxaExplicitVersion, myFieldModelType));
    KOVOXA_CALL(CreateStreamEngine(myFieldModelStreamHeader.GetStreamEngine()));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The first step of a reading agent: it reads the header, then creates the engine the header
// names. iPhase1 comes from the caller and is not detected from the stream.
HRESULT KOVOxaModelStreamAgent::UnstreamModelHeader(unsigned char iPhase1,
                                                    KOVSimulationFieldModelType& oType) {
  KOVOXA_GUARD;
  {
    KOVZynContainerStreamHeader myFieldModelStreamHeader(*_ioStream, iPhase1 ? 1 : 2);
    Tra_OXATraceExpDbg.TraPutLN(iPhase1
                                    ? " ===> FieldModel Container comes from Phase 1 Document !"
                                    : " ===> FieldModel Container comes from Phase 2 Document !");
    // Tested before Unstream, so a writing agent reads no header from its stream.
    KOVOXA_CHECK(_StreamAgentType != UpStream, KOVOxaErrorTypeINVALID_CONDITION,
                 "_StreamAgentType != UpStream");
    int version = 0;
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    KOVOXA_CALL(myFieldModelStreamHeader.Unstream(version, type));
    // An engine left by an earlier header is kept, never replaced: replacing it would leak it and
    // change engines in the middle of a stream.
    KOVOXA_CHECK(_StreamEngine, KOVOxaErrorTypeINVALID_CONDITION, "_StreamEngine");
    const int engine = myFieldModelStreamHeader.GetStreamEngine();
    // A phase 1 container is accepted with the R000 engine only. With iPhase1 set, a header naming
    // R001 fails here with INVALID_CONDITION, while the same engine passes for phase 2.
    if (iPhase1)
      KOVOXA_CHECK(engine != KOVZynContainerStreamHeaderEngine_R000,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "myFieldModelStreamHeader.GetStreamEngine() != "
                   "KOVZynContainerStreamHeaderEngine_R000");
    // Needed because CreateStreamEngine would take an unknown value for R001 and read the data
    // with the wrong engine. The error is the one for a null engine, since none can be made.
    KOVOXA_CHECK(engine != KOVZynContainerStreamHeaderEngine_R000 &&
                     engine != KOVZynContainerStreamHeaderEngine_R001,
                 KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    KOVOXA_CALL(CreateStreamEngine(engine));
    // Stored last, so that on any failure both the agent's type and the caller's oType keep their
    // former values.
    _FieldModelType = type;
    oType = type;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The precondition shared by the six engine steps. A missing engine, meaning that no header step
// has succeeded, gives NULL_POINTER; a step in the wrong direction gives INVALID_CONDITION. For
// example, StreamModelData on an UpStream agent that has read its header passes the first test and
// fails the second.
HRESULT KOVOxaModelStreamAgent::CheckStep(KOVOxaModelStreamAgentType iDirection) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_StreamEngine, KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    if (iDirection == DownStream)
      KOVOXA_CHECK(_StreamAgentType != DownStream, KOVOxaErrorTypeINVALID_CONDITION,
                   "_StreamAgentType != DownStream");
    else
      KOVOXA_CHECK(_StreamAgentType != UpStream, KOVOxaErrorTypeINVALID_CONDITION,
                   "_StreamAgentType != UpStream");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The six engine steps: the agent's checks, then the engine's operation of the same name. A
// writing step gathers its writes and hands the last of them over before it returns: a byte
// stream that refuses them fails the step. A reading step reads a memory stream in place.
#define KOVOXA_AGENT_STEP(iDirection, iCall)                                                       \
  KOVOXA_GUARD;                                                                                    \
  {                                                                                                \
    KOVOXA_CALL(CheckStep(iDirection));                                                            \
    if (iDirection == DownStream) {                                                                \
      KOVOxaStreamStepWrites writes(*_ioStream);                                                   \
      KOVOXA_CALL(_StreamEngine->iCall);                                                           \
      KOVOXA_CALL(writes.Flush());                                                                 \
    } else {                                                                                       \
      KOVOxaStreamStepReads reads(*_ioStream);                                                     \
      KOVOXA_CALL(_StreamEngine->iCall);                                                           \
    }                                                                                              \
  }                                                                                                \
  return S_OK;                                                                                     \
  KOVOXA_RETURN_E_FAIL

HRESULT KOVOxaModelStreamAgent::StreamModelRulesInfos(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // The call is pasted after "_StreamEngine->", so it is evaluated only once CheckStep has found
  // an engine. Its commas lie inside its own parentheses, which keeps it a single macro argument.
  KOVOXA_AGENT_STEP(DownStream, StreamModelRulesInfos(iFieldModel, iPhysicalDescriptionDirectory));
}

HRESULT KOVOxaModelStreamAgent::StreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // Neither pointer is tested by the agent; both reach the engine as the caller gave them.
  KOVOXA_AGENT_STEP(DownStream, StreamModelSections(iFieldModel, iPhysicalDescriptionDirectory));
}

HRESULT
KOVOxaModelStreamAgent::StreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // The macro holds the whole body, return included, so nothing placed after it would run.
  KOVOXA_AGENT_STEP(DownStream, StreamModelData(iFieldModel, iPhysicalDescriptionDirectory));
}

HRESULT KOVOxaModelStreamAgent::UnstreamModelRulesInfos(const char*& oRulesFileName,
                                                        unsigned char& oCertified) {
  // The agent sets neither output itself: when CheckStep refuses the step, both keep what the
  // caller had in them.
  KOVOXA_AGENT_STEP(UpStream, UnstreamModelRulesInfos(oRulesFileName, oCertified));
}

HRESULT KOVOxaModelStreamAgent::UnstreamModelSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // Unlike UnstreamModelData, this step runs with the deletion and duplicate switches as it finds
  // them.
  KOVOXA_AGENT_STEP(UpStream, UnstreamModelSections(iFieldModel, iPhysicalDescriptionDirectory));
}

HRESULT KOVOxaModelStreamAgent::UnstreamModelData(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  // Made before the guard, so that the switches are put back after it on every exit, a throw
  // of the error record included.
  const ReadingSwitches switches;
  // The macro's stream reads object lives in an inner block, so it is gone before the switches are
  // put back. The switches are already set when CheckStep runs, so a refused step restores them as
  // well.
  KOVOXA_AGENT_STEP(UpStream, UnstreamModelData(iFieldModel, iPhysicalDescriptionDirectory));
}
