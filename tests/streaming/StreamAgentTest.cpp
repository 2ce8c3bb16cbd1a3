// The stream agent, its engines and the rules infos block.
#include "StreamFrameFixtures.h"

#include "KOVOxaConvertEnum.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaStream.h"

namespace {
using Agent = KOVOxaModelStreamAgent;

// Stops each test before its body on a host of the other byte order: the expected conversion flags
// and stored bytes below are written out for a little-endian host.
class StreamAgent : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    ASSERT_TRUE(KOVHostIsLittleEndian());
  }
};

// An UpStream agent over stored bytes, past its header step.
struct Reader {
  // Runs the header step at once and keeps its HRESULT instead of asserting it, so a test can also
  // build a Reader over a header that must be refused. The type read is dropped here; tests ask
  // the agent for it.
  Reader(const std::string& iBytes, unsigned char iPhase1)
      : Bytes(iBytes.data(), iBytes.size()), TheAgent(Bytes, Agent::UpStream) {
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    HeaderResult = TheAgent.UnstreamModelHeader(iPhase1, type);
  }
  // Must stay declared before TheAgent: members are initialised in declaration order, and the
  // agent is constructed from this stream.
  KOVMemoryStream Bytes;
  Agent TheAgent;
  HRESULT HeaderResult;
};
} // namespace

// Analysis gets engine R000 and FEM gets R001. A null or untyped model gets none, and without an
// engine the later write steps refuse to run.
TEST_F(StreamAgent, HeaderStepChoosesTheEngine) {
  {
    ReadingModel analysis(KOVSimulationFieldModelType_Analysis, 4);
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    EXPECT_EQ(agent.GetVersion(), 60212);
    EXPECT_EQ(agent.GetConversion(), 0);
    EXPECT_EQ(agent.StreamModelHeader(&analysis), S_OK);
    // R000 puts no header in the stream, so the engine type is the only visible effect of this
    // step.
    EXPECT_EQ(bytes.Size(), 0u);
    EXPECT_NE(dynamic_cast<KOVOxaModelStreamEngineR000*>(agent.GetStreamEngine()), nullptr);
    // A second header would follow the first and replace the engine.
    EXPECT_EQ(agent.StreamModelHeader(&analysis), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamEngine");
    EXPECT_EQ(bytes.Size(), 0u);
  }
  {
    ReadingModel fem(KOVSimulationFieldModelType_FEM, 4);
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    EXPECT_EQ(agent.StreamModelHeader(&fem), S_OK);
    EXPECT_EQ(bytes.Bytes(), StoredHeader(false, "FEM"));
    EXPECT_NE(dynamic_cast<KOVOxaModelStreamEngineR001*>(agent.GetStreamEngine()), nullptr);
    EXPECT_EQ(agent.StreamModelHeader(&fem), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamEngine");
    // R001 does write a header, so comparing the full contents shows that the refused second call
    // appended nothing.
    EXPECT_EQ(bytes.Bytes(), StoredHeader(false, "FEM"));
  }
  {
    ReadingModel untyped(KOVSimulationFieldModelType_Last, 4);
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    EXPECT_EQ(agent.StreamModelHeader(nullptr), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    EXPECT_EQ(agent.StreamModelHeader(&untyped), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                     "myFieldModelType == KOVSimulationFieldModelType_Last");
    // Both refusals must leave the engine unset, because the three calls below rely on that. They
    // get a real model and real rules, so the missing engine is the one thing they can report.
    EXPECT_EQ(agent.GetStreamEngine(), nullptr);
    auto rules = MakeRules("Simulation", {"A"});
    EXPECT_EQ(agent.StreamModelRulesInfos(&untyped, rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    EXPECT_EQ(agent.StreamModelSections(&untyped, rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    EXPECT_EQ(agent.StreamModelData(&untyped, rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
  }
}

TEST_F(StreamAgent, ReadingHeaderStep) {
  {
    // Two headers: the second is read, then refused.
    Reader r(StoredHeader(false, "RESULTS") + StoredHeader(false, "FEM"), 0);
    EXPECT_EQ(r.HeaderResult, S_OK);
    EXPECT_EQ(r.TheAgent.GetFieldModelType(), KOVSimulationFieldModelType_Results);
    EXPECT_NE(dynamic_cast<KOVOxaModelStreamEngineR001*>(r.TheAgent.GetStreamEngine()), nullptr);
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    EXPECT_EQ(r.TheAgent.UnstreamModelHeader(0, type), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamEngine");
  }
  {
    Reader r("", 1); // a first-phase document has no header
    EXPECT_EQ(r.HeaderResult, S_OK);
    EXPECT_EQ(r.TheAgent.GetFieldModelType(), KOVSimulationFieldModelType_Analysis);
    EXPECT_NE(dynamic_cast<KOVOxaModelStreamEngineR000*>(r.TheAgent.GetStreamEngine()), nullptr);
  }
  {
    // No engine results from a header with this last value. The step then fails on the null
    // engine, not on a short read, and the agent's model type stays at Last.
    Reader r(StoredHeader(false, "FEM", 60212, 7), 0);
    EXPECT_EQ(r.HeaderResult, E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    EXPECT_EQ(r.TheAgent.GetStreamEngine(), nullptr);
    EXPECT_EQ(r.TheAgent.GetFieldModelType(), KOVSimulationFieldModelType_Last);
  }
  {
    // A header starts with 4-byte integers, as StreamByteReverser walks it, so 10 bytes end inside
    // the third one, and the step reports a short read.
    Reader r(StoredHeader(false, "FEM").substr(0, 10), 0);
    EXPECT_EQ(r.HeaderResult, E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
    EXPECT_EQ(r.TheAgent.GetStreamEngine(), nullptr);
  }
  {
    ReadingModel fem(KOVSimulationFieldModelType_FEM, 4);
    KOVMemoryStream bytes;
    Agent writer(bytes, Agent::DownStream);
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    // This agent has no engine yet, but the error names the direction, so the direction is tested
    // first.
    EXPECT_EQ(writer.UnstreamModelHeader(0, type), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamAgentType != UpStream");
    // Gives the writer an engine, so that the refusal below can only come from the direction.
    EXPECT_EQ(writer.StreamModelHeader(&fem), S_OK);
    const char* name = nullptr;
    unsigned char certified = 0;
    EXPECT_EQ(writer.UnstreamModelRulesInfos(name, certified), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamAgentType != UpStream");
    Reader r(StoredHeader(false, "FEM"), 0);
    auto rules = MakeRules("Simulation", {"A"});
    EXPECT_EQ(r.TheAgent.StreamModelData(&fem, rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_StreamAgentType != DownStream");
  }
}

// The two switches are static and outlive any agent, so a data step that fails must still leave
// them as it found them. Both start values are tried, since a step that left a fixed value behind
// would pass with one of them.
TEST_F(StreamAgent, DataStepPutsTheSwitchesBack) {
  ReadingModel fem(KOVSimulationFieldModelType_FEM, 4);
  auto rules = MakeRules("Simulation", {"A"});
  for (unsigned char before : {0, 1}) {
    KOVOxaModelRoot::ManageAutoDelete(before);
    KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(before);
    KOVMemoryStream empty;
    Agent noEngine(empty, Agent::UpStream);
    EXPECT_EQ(noEngine.UnstreamModelData(&fem, rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_StreamEngine");
    EXPECT_EQ(KOVOxaModelRoot::ManageAutoDelete(), before);
    // Checked through the result of a setting call, which passes the same value again and so does
    // not disturb the switch.
    EXPECT_EQ(KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(before), before);
  }
  // The loop ends with both switches at 1. They are set explicitly here because tests that run
  // later in the same process share them.
  KOVOxaModelRoot::ManageAutoDelete(1);
  KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(0);
}

TEST_F(StreamAgent, WritesTheRulesInfosOfEachEngine) {
  KOVOxaPhysicalDescriptionDirectory certified(KOVUnicodeString("Simulation"), 60212, 1, 0);
  // The revision tells the two layouts apart: 0 for the Specs model, 60206 for the Analysis model.
  // The reading test below shows that each engine refuses the other's kind.
  const struct {
    KOVSimulationFieldModelType Type;
    std::string Expected;
    int Revision;
  } cases[] = {
      {KOVSimulationFieldModelType_Specs, StoredRulesInfos(false, 60212, 0, 1, "Simulation", 1), 0},
      {KOVSimulationFieldModelType_Analysis,
       StoredRulesInfos(false, 60212, 60206, 1, "Simulation", 1), 60206},
  };
  for (const auto& c : cases) {
    ReadingModel model(c.Type, 4);
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    // The getter returns a reference, so this sets the agent's flag, which must come out as the
    // fourth stored value.
    agent.GetNumberingOK() = 1;
    ASSERT_EQ(agent.StreamModelHeader(&model), S_OK);
    // One model type stores a header and the other does not, so the comparison starts from the
    // measured size. Since it takes everything after that point, it also proves that the two
    // refused calls wrote no bytes.
    const size_t header = bytes.Size();
    EXPECT_EQ(agent.StreamModelRulesInfos(nullptr, &certified), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    EXPECT_EQ(agent.StreamModelRulesInfos(&model, nullptr), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
    EXPECT_EQ(agent.StreamModelRulesInfos(&model, &certified), S_OK);
    EXPECT_EQ(bytes.Bytes().substr(header), c.Expected);
    EXPECT_EQ(agent.GetRevision(), c.Revision);
    EXPECT_EQ(agent.GetVersion(), 60212);
  }
  // Three 4-byte integers, a 1-byte numbering flag, the name with its NUL (11) and a 1-byte
  // certified flag: 12 + 1 + 11 + 1 = 25.
  EXPECT_EQ(StoredRulesInfos(false, 60212, 0, 1, "Simulation", 1).size(), 25u);
}

TEST_F(StreamAgent, ReadsTheRulesInfosOfEachEngine) {
  // The cases pin the version limits: R001 takes 60206 but not 60205, while R000 takes 51400 to
  // 60212 but neither 51399 nor 60213. R001 needs revision 0, and R000 any other value, even -3.
  struct Case {
    const char* What;
    bool R000;
    std::string Bytes;
    HRESULT Result;
    KOVOxaErrorType Error;
    const char* Text;
    // The agent's state after the call, checked for failures too, which shows how far reading got.
    // A refused version leaves Version at 0, but a refused revision comes later and leaves 60212.
    // The truncated case keeps 18 bytes, 13 of fixed fields and "Simul", so Numbering is already 1
    // when the name fails.
    int Conversion, Version, Revision, Numbering;
  } cases[] = {
      {"R001 current", false, StoredRulesInfos(false, 60212, 0, 1, "Simulation", 1), S_OK,
       KOVOxaErrorTypeOK, "", 0, 60212, 0, 1},
      {"R001 other byte order", false, StoredRulesInfos(true, 60206, 0, 0, "Simulation", 0), S_OK,
       KOVOxaErrorTypeOK, "", 1, 60206, 0, 0},
      {"R001 too old", false, StoredRulesInfos(false, 60205, 0, 0, "S", 0), E_FAIL,
       KOVOxaErrorTypeBAD_VERSION, "", 0, 0, 0, 0},
      {"R001 given R000", false, StoredRulesInfos(false, 60212, 60206, 0, "S", 0), E_FAIL,
       KOVOxaErrorTypeINVALID_CONDITION, "StreamRev != 0", 0, 60212, 0, 0},
      {"R000 current", true, StoredRulesInfos(false, 60212, 60206, 1, "Analysis", 0), S_OK,
       KOVOxaErrorTypeOK, "", 0, 60212, 60206, 1},
      {"R000 oldest, other order", true, StoredRulesInfos(true, 51400, 60206, 1, "Analysis", 1),
       S_OK, KOVOxaErrorTypeOK, "", 1, 51400, 60206, 1},
      {"R000 no numbering", true, StoredRulesInfos(false, 51600, -3, -1, "Analysis", 1), S_OK,
       KOVOxaErrorTypeOK, "", 0, 51600, -3, 0},
      {"R000 too old", true, StoredRulesInfos(false, 51399, 60206, 1, "A", 0), E_FAIL,
       KOVOxaErrorTypeBAD_VERSION, "", 0, 0, 0, 0},
      {"R000 too new", true, StoredRulesInfos(true, 60213, 60206, 1, "A", 0), E_FAIL,
       KOVOxaErrorTypeBAD_VERSION, "", 1, 0, 0, 0},
      {"R000 given R001", true, StoredRulesInfos(false, 60212, 0, 1, "A", 0), E_FAIL,
       KOVOxaErrorTypeINVALID_CONDITION, "StreamRev == 0", 0, 60212, 0, 0},
      {"mark of 7", true,
       StoredBytes().I32(7).Bytes() +
           StoredBytes(true).I32(60212).I32(60206).U8(0).Str("A").U8(1).Bytes(),
       S_OK, KOVOxaErrorTypeOK, "", 1, 60212, 60206, 0}, // any mark but 1 means "reverse"
      {"truncated name", false, StoredRulesInfos(false, 60212, 0, 1, "Simulation", 1).substr(0, 18),
       E_FAIL, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize", 0, 60212, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // R000 cases have no header and pass 1 as the phase, which selects that engine; the others
    // need a FEM header to get R001.
    Reader r((c.R000 ? std::string() : StoredHeader(false, "FEM")) + c.Bytes, c.R000);
    ASSERT_EQ(r.HeaderResult, S_OK);
    const char* name = nullptr;
    // 9 is neither flag value, so finding it unchanged after a failure proves that the output was
    // not written.
    unsigned char certified = 9;
    EXPECT_EQ(r.TheAgent.UnstreamModelRulesInfos(name, certified), c.Result);
    if (c.Result == S_OK) {
      KOVExpectNoError();
      ASSERT_NE(name, nullptr);
      // The certified flag is the last byte of the record, and a single byte reads the same in
      // either order.
      EXPECT_EQ(certified, (unsigned char)c.Bytes.back());
      // The whole record must be consumed, or the next step would start reading at the wrong
      // place.
      EXPECT_EQ(r.Bytes.Position(), r.Bytes.Size());
    } else {
      KOV_EXPECT_ERROR(c.Error, c.Text);
      EXPECT_EQ(name, nullptr);
      EXPECT_EQ(certified, 9);
    }
    EXPECT_EQ(r.TheAgent.GetConversion(), c.Conversion);
    // The agent and its stream each report a conversion flag, and the two must agree.
    EXPECT_EQ(r.TheAgent.GetStream().GetConversion(), c.Conversion);
    EXPECT_EQ(r.TheAgent.GetVersion(), c.Version);
    EXPECT_EQ(r.TheAgent.GetRevision(), c.Revision);
    EXPECT_EQ(r.TheAgent.GetNumberingOK(), c.Numbering);
  }
  // A name pointer that is not null is refused before any byte is read.
  Reader r(StoredHeader(false, "FEM") + StoredRulesInfos(false, 60212, 0, 1, "S", 1), 0);
  const size_t before = r.Bytes.Position();
  const char* name = "set";
  unsigned char certified = 0;
  EXPECT_EQ(r.TheAgent.UnstreamModelRulesInfos(name, certified), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "oRulesFileName");
  EXPECT_EQ(r.Bytes.Position(), before);
}

TEST_F(StreamAgent, RulesInfosSetTheEnumerationConversionForTheVersion) {
  // Streams before 51500 had no boundary conditions: the stored value converts to the invalid one.
  Reader old(StoredRulesInfos(false, 51400, 60206, 1, "A", 0), 1);
  const char* name = nullptr;
  unsigned char certified = 0;
  ASSERT_EQ(old.TheAgent.UnstreamModelRulesInfos(name, certified), S_OK);
  // The conversion call receives no agent, so the version just read must reach it through state
  // shared outside the agent.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr), KOVOxaValueLast);
  // Reading a current stream second shows that the setting for 51400 does not stick, and it leaves
  // the shared state at 60212 when the test ends.
  Reader current(StoredRulesInfos(false, 60212, 60206, 1, "A", 0), 1);
  // Cleared because the step refuses a name pointer that is already set, and the first read set
  // it.
  name = nullptr;
  ASSERT_EQ(current.TheAgent.UnstreamModelRulesInfos(name, certified), S_OK);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr),
            KOVOxaValueBoundaryCondition);
}
