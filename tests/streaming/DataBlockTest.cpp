// The data block: its counts and end marks, the walk of the writer, the records the reader
// dispatches or refuses, the progress line and the R000 repairs after reading.
#include "ModelStreamFixtures.h"

#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVTrace.h"
#include "KOVEnv.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVSysSimpleHashTable.h"
#include "KOVZynSequenceOfInt.h"
#include "model/LinkedModelsHost.h"
#include "model/ModelTestSupport.h"

#include <functional>

namespace {

const char* const kPhase0Header = "0%              - Phase 0 in progress -                 100%\n";
const char* const kPhase1Header = "0%              - Phase 1 in progress -                 100%\n";
// A completed progress line holds 60 dots, however many items it stands for.
const std::string kDots(60, '.');

// Fixture for blocks put together by hand: a test takes a real frame from Frame, appends its own
// data block and reads the two as one stream, with the trace of the data step captured when it
// matters.
class DataBlock : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    ASSERT_TRUE(KOVHostIsLittleEndian());
    // Types are numbered from 1 in this order, so a record of physical type 2 means B.
    Rules = MakeRules("Simulation", {"A", "B", "C"});
  }
  void TearDown() override {
    // Traced clears the flag itself, but a step that throws would skip that line and leave tracing
    // on for the tests that follow.
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    KOVErrorFixture::TearDown();
  }
  // The frame of a stream of this engine's model type, written with iRules.
  std::string Frame(KOVSimulationFieldModelType iType, KOVOxaPhysicalDescriptionDirectory& iRules) {
    // An item-free model gives a stream whose data block is known, so what precedes it can be cut
    // off and put in front of another block.
    ReadingModel empty(iType, 4);
    return FrameOfEmptyModelStream(WrittenModelStream(empty, iRules));
  }
  // Runs iStep with the main trace active and gives what it traced.
  static std::string Traced(const std::function<void()>& iStep) {
    // The flag is raised before the capture begins, and the text is copied out while the capture
    // is still alive.
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    KOVTraceCapture capture;
    iStep();
    std::string text = capture.Text();
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    return text;
  }
  // Reads the frame of iBytes, then traces the reading of its data block.
  static std::string TracedRead(const std::string& iBytes, KOVOxaModelFieldModel& ioModel,
                                KOVOxaPhysicalDescriptionDirectory& iRules, HRESULT& oResult) {
    KOVMemoryStream bytes(iBytes.data(), iBytes.size());
    ModelStreamReader reader(bytes, ioModel, iRules);
    // Read outside the capture, so that the trace starts with the data block and tests can compare
    // it from position 0. If the frame fails, oResult keeps that failure and the text is empty.
    oResult = reader.Frame();
    if (FAILED(oResult))
      return "";
    return Traced([&] { oResult = reader.Data(); });
  }
  static DataH NewSet(KOVOxaModelFieldModel& ioModel, unsigned int iTag = 0) {
    // With iTag 0 the model picks the next tag: the first set of a new model gets 1, and 59 sets
    // leave the last tag at 59.
    DataH set;
    EXPECT_EQ(ioModel.GetModelDataFactory().CreateSet(1, KOVOxaValueSet, DataH(), set, iTag, 0),
              S_OK);
    return set;
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
};

} // namespace

TEST_F(DataBlock, EmptyModelIsTwentyBytesAndReadsBackInEitherEngine) {
  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_Analysis, KOVSimulationFieldModelType_FEM}) {
    ReadingModel written(type, 4);
    // An argument of 1 takes the next tag and 0 only looks, so three calls leave the last tag at 3
    // without any item.
    for (int k = 0; k < 3; ++k)
      written.GetModelDataLastTag(1);
    std::string bytes;
    const std::string writeTrace = Traced([&] { bytes = WrittenModelStream(written, *Rules); });
    ASSERT_GT(bytes.size(), 20u);
    // Five 32-bit values: item count 0, end mark -1, last tag 3, total of list items 0, end mark
    // -1.
    EXPECT_EQ(bytes.substr(bytes.size() - 20), StoredEmptyDataBlock(false, 3));
    EXPECT_EQ(writeTrace, "\n\n") << "each phase ends its line, no header, no dot";

    ReadingModel read(type, 4);
    // Starts as a failure so that a step which never ran cannot pass for a success.
    HRESULT result = E_FAIL;
    const std::string readTrace = TracedRead(bytes, read, *Rules, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(ItemsIn(read), 0u);
    EXPECT_EQ(read.GetModelDataLastTag(0), 3u);
    EXPECT_EQ(readTrace.find("in progress"), std::string::npos) << readTrace;
    // rfind with position 0 tests that the trace begins with this text. The line break in front is
    // the end of phase 0's progress line, which is empty here.
    EXPECT_EQ(readTrace.rfind("\nPhase 0 : Elapsed : ", 0), 0u) << readTrace;
    EXPECT_NE(readTrace.find("\nPhase 0 : CPU : "), std::string::npos) << readTrace;
    EXPECT_NE(readTrace.find("\n\nPhase 1 : Elapsed : "), std::string::npos) << readTrace;
    EXPECT_NE(readTrace.find("\nPhase 1 : CPU : "), std::string::npos) << readTrace;
  }
}

// What a read leaves behind: the resize statistics as they were, and in R001 none of the
// linked-model maps that the sections gave the engine.
TEST_F(DataBlock, AReadPutsBackTheSwitchAndReleasesTheLinkMaps) {
  ReadingModel written(KOVSimulationFieldModelType_FEM, 4);
  KOVZynSequenceOfInt linked;
  linked.Append(3);
  ASSERT_EQ(written.GetLinkManager()->AppendLinkedToModel(linked), S_OK);
  const std::string bytes = WrittenModelStream(written, *Rules);
  ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
  // Set to 1 beforehand because a read that switched it off and forgot it would go unnoticed if it
  // had been 0 from the start.
  read.GetModelDataCollection()->DumpResizeStasistic(1);
  KOVMemoryStream in(bytes.data(), bytes.size());
  ModelStreamReader reader(in, read, *Rules);
  ASSERT_EQ(reader.Frame(), S_OK);
  // The link maps are filled by the sections, which belong to the frame. Reading frame and data in
  // two steps lets the test see the count at 1 in between and at 0 afterwards.
  KOVOxaModelStreamEngine* engine = reader.Agent().GetStreamEngine();
  EXPECT_EQ(engine->GetSectionNbLinkedModel(), 1);
  EXPECT_EQ(reader.Data(), S_OK);
  EXPECT_EQ(engine->GetSectionNbLinkedModel(), 0);
  EXPECT_EQ(read.GetModelDataCollection()->DumpResizeStasistic(0), 1);
}

TEST_F(DataBlock, RefusesNullArguments) {
  ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
  KOVMemoryStream out;
  KOVOxaModelStreamAgent writer(out, KOVOxaModelStreamAgent::DownStream);
  ASSERT_EQ(writer.StreamModelHeader(&model), S_OK);
  // Taken after the model header, so that the comparison below covers just the two refused calls:
  // they must fail before they put out a byte.
  const size_t before = out.Size();
  EXPECT_EQ(writer.StreamModelData(nullptr, Rules.get()), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(writer.StreamModelData(&model, nullptr), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  EXPECT_EQ(out.Size(), before);

  const std::string bytes = WrittenModelStream(model, *Rules);
  KOVMemoryStream in(bytes.data(), bytes.size());
  KOVOxaModelStreamAgent reader(in, KOVOxaModelStreamAgent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* name = nullptr;
  unsigned char certified = 0;
  ReadingModel target(KOVSimulationFieldModelType_FEM, 4);
  // The agent is taken through the steps in stream order, header, rules infos, sections and then
  // data; each has to leave the stream where the next one starts.
  ASSERT_EQ(reader.UnstreamModelHeader(0, type), S_OK);
  ASSERT_EQ(reader.UnstreamModelRulesInfos(name, certified), S_OK);
  ASSERT_EQ(reader.UnstreamModelSections(&target, Rules.get()), S_OK);
  EXPECT_EQ(reader.UnstreamModelData(nullptr, Rules.get()), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(reader.UnstreamModelData(&target, nullptr), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  // The refused calls consumed nothing and did not use up the data step, so the same agent can
  // still read the block.
  EXPECT_EQ(reader.UnstreamModelData(&target, Rules.get()), S_OK);
}

TEST_F(DataBlock, ATagHeldByTwoItemsFailsTheWrite) {
  ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
  // These items are constructed directly rather than by the model's factory, which is how two of
  // them come to share tag 7.
  KOVOxaModelFieldModel::SetCurrentFieldModel(&model);
  DataH first(new TestDataRoot(7, 1));
  DataH second(new TestDataRoot(7, 1));
  ASSERT_EQ(model.InsertInModelDataCollection(first), S_OK);
  ASSERT_EQ(model.InsertInModelDataCollection(second), S_OK);
  DataH found;
  // Looking tag 7 up yields the item inserted last. The writer makes the same lookup for the item
  // it is at and fails when another comes back, so it stops at the first one.
  model.GetModelDataCollection()->FindFromKey(found, &first->GetDataTag());
  ASSERT_EQ(found.GetAccess(), second.GetAccess()) << "the first item is the one refused";
  // The write must fail with the error display on and off; the display decides only whether the
  // error and the trace line appear.
  for (int display : {1, 0}) {
    const KOVOxaDisplayErrorScope shown(display);
    KOVMemoryStream out;
    HRESULT result = S_OK;
    const std::string trace = Traced([&] { result = WriteModelStream(model, *Rules, out); });
    EXPECT_EQ(result, E_FAIL);
    if (display) // with the display off, nothing is published
      KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aModelDataFromTag != aCurrentData");
    // Both sides are truth values: the message has to be there when display is 1 and absent when
    // it is 0.
    EXPECT_EQ(trace.find("ExplicitModel incorrect : Data Tag can not be streamed twice....\n") !=
                  std::string::npos,
              display == 1)
        << trace;
  }
}

TEST_F(DataBlock, DeadItemsAreLeftOutAndEveryPositionPacesTheProgressLine) {
  // 59 is the highest count without a progress line. With 120 positions, one of the 60 dots stands
  // for two items.
  for (unsigned int count : {59u, 120u}) {
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    std::vector<DataH> items;
    for (unsigned int k = 0; k < count; ++k) {
      items.push_back(NewSet(model));
      ASSERT_EQ(items.back()->AddFlagToDataStatus(KOVOxaStatusDead, 0), S_OK);
    }
    std::string bytes;
    const std::string trace = Traced([&] { bytes = WrittenModelStream(model, *Rules); });
    // The count still includes the dead items: for 120 sets the block is 120, -1, last tag 120,
    // list total 0, -1, with no record between the count and the end mark.
    const std::string block =
        StoredBytes().I32((int)count).I32(-1).I32((int)count).U32(0).I32(-1).Bytes();
    EXPECT_EQ(bytes.substr(bytes.size() - 20), block);
    // Below 60 items each phase leaves just its line break. From 60 on the writer paces both
    // phases, even phase 1, which has no list to write here.
    if (count < 60)
      EXPECT_EQ(trace, "\n\n");
    else
      EXPECT_EQ(trace, kPhase0Header + kDots + "\n" + kPhase1Header + kDots + "\n");
  }
}

// Feeds the reader two kinds of record that consist of three ints alone, and checks that it steps
// over exactly those, keeps its place in the stream and still counts them for the progress line.
TEST_F(DataBlock, RecordsWithoutBodyCreateNothing) {
  for (int count : {59, 120}) {
    StoredBytes block;
    block.I32(count);
    for (int k = 0; k < count; ++k) {
      // Odd positions hold a characteristic of tag -1, the same shape the writer gives collectors
      // it cannot stream; even ones hold a data type for which no item is built, so their tag 9 is
      // not taken.
      if (k % 2)
        block.I32(1).I32(KOVOxaDataTypeCharac).I32(-1); // a characteristic without body
      else
        block.I32(2).I32(KOVOxaDataTypeMathematical).I32(9); // no item of this data type
    }
    // End of phase 0, last tag 50, no list items, end of phase 1. The model takes over the 50
    // although none of the records left an item.
    block.I32(-1).I32(50).U32(0).I32(-1);
    ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
    HRESULT result = E_FAIL;
    const std::string trace = TracedRead(
        Frame(KOVSimulationFieldModelType_FEM, *Rules) + block.Bytes(), read, *Rules, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(ItemsIn(read), 0u);
    EXPECT_EQ(read.GetModelDataLastTag(0), 50u);
    if (count < 60)
      EXPECT_EQ(trace.rfind("\nPhase 0 : Elapsed : ", 0), 0u) << trace;
    else
      EXPECT_EQ(trace.rfind(kPhase0Header + kDots + "\nPhase 0 : Elapsed : ", 0), 0u) << trace;
    // Unlike the writer, the reader paces phase 1 by the stored total of list items, which is 0
    // here even with 120 records.
    EXPECT_EQ(trace.find(kPhase1Header), std::string::npos) << "no list item to pace";
  }
}

TEST_F(DataBlock, RefusesTypesAndTagsItCannotKeep) {
  // Without B, stored type 2 is valid in the stream's own dictionary but has no counterpart in the
  // rules given to the reader, and so converts to 0.
  auto fewerRules = MakeRules("Simulation", {"A", "C"});
  const std::string fem = Frame(KOVSimulationFieldModelType_FEM, *Rules);
  // Wraps one phase 0 record into a whole block: count 1, the record, end mark, last tag 9, no
  // list items, end mark. Any failure then comes from the record and not from its surroundings.
  const auto phase0 = [](StoredBytes iRecord) {
    return StoredBytes().I32(1).Raw(iRecord.Bytes()).I32(-1).I32(9).U32(0).I32(-1).Bytes();
  };
  // The first two cases carry tag 5, which the model already holds, and still report the type:
  // types are checked before tags. The final case has no phase 0 record and names tag 77 in phase
  // 1, where every record must find its item.
  const struct {
    const char* What;
    std::string Block;
    bool FewerRules;
    KOVOxaErrorType Type;
    const char* Text;
  } cases[] = {
      {"a type the current rules lack", phase0(StoredBytes().I32(2).I32(0).I32(5).I32(0).U8(0)),
       true, KOVOxaErrorTypeINVALID_CONDITION, "PhysicalType == 0"},
      {"a type outside the stored dictionary", phase0(StoredBytes().I32(99).I32(0).I32(5)), false,
       KOVOxaErrorTypeINVALID_CONDITION,
       "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry"},
      {"a set of tag 0", phase0(StoredBytes().I32(1).I32(0).I32(0).I32(0).U8(0)), false,
       KOVOxaErrorTypeINVALID_CONDITION, "DataTag == 0"},
      {"a characteristic of tag 0", phase0(StoredBytes().I32(1).I32(2).I32(0)), false,
       KOVOxaErrorTypeINVALID_CONDITION, "DataTag == 0"},
      {"a set of a negative tag", phase0(StoredBytes().I32(1).I32(0).I32(-5).I32(0).U8(0)), false,
       KOVOxaErrorTypeINVALID_CONDITION, "iDataTag < 0"},
      {"an entity of the lowest tag",
       phase0(StoredBytes().I32(1).I32(1).I32(INT32_MIN).I32(0).U8(0)), false,
       KOVOxaErrorTypeINVALID_CONDITION, "iDataTag < 0"},
      {"an entity of a tag the model holds",
       phase0(StoredBytes().I32(1).I32(1).I32(5).I32(0).U8(0)), false,
       KOVOxaErrorTypeINVALID_CONDITION, "duplicate data tag"},
      {"a phase 1 record of no item",
       StoredBytes().I32(0).I32(-1).I32(9).U32(0).I32(0).I32(77).I32(-1).Bytes(), false,
       KOVOxaErrorTypeINVALID_CONDITION, "aDataRoot.IsNull()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
    // Holds tag 5 for the duplicate case, and gives the later count something to compare with: a
    // refused record must leave this one item and no half-built second one.
    const DataH held = NewSet(read, 5);
    read.GetModelDataCollection()->DumpResizeStasistic(1);
    HRESULT result = S_OK;
    const std::string trace =
        TracedRead(fem + c.Block, read, c.FewerRules ? *fewerRules : *Rules, result);
    EXPECT_EQ(result, E_FAIL);
    KOV_EXPECT_ERROR(c.Type, c.Text);
    EXPECT_EQ(ItemsIn(read), 1u);
    // The failing path has to restore the switch as well, not just a read that reaches the end.
    EXPECT_EQ(read.GetModelDataCollection()->DumpResizeStasistic(0), 1) << "switch restored";
    // The trace line belongs to the type missing from the current rules; type 99 fails earlier, on
    // the stored dictionary, without it.
    EXPECT_EQ(trace.find("Unknown PhysicalType...\n") != std::string::npos, c.FewerRules) << trace;
  }
}

// The model ends with the higher of its own last tag and the stored one. With 10 in the model and
// 4 in the stream it stays at 10; taking the 4 would hand out tags 5 to 10 a second time.
TEST_F(DataBlock, StoredLastTagNeverLowersTheModels) {
  ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
  for (int k = 0; k < 10; ++k)
    read.GetModelDataLastTag(1);
  EXPECT_EQ(ReadModelStream(Frame(KOVSimulationFieldModelType_FEM, *Rules) +
                                StoredEmptyDataBlock(false, 4),
                            read, *Rules),
            S_OK);
  EXPECT_EQ(read.GetModelDataLastTag(0), 10u);
}

namespace {

// The model goes on numbering from the stored last tag: one from which the next tags would wrap
// onto tags held (0, then the set of tag 1) or reach the end mark -1 is refused, and the model's
// last tag stays. Tags beyond the positive numbers are those of very large models.
struct LastTagCase {
  // Signed as in the stream, while the model counts unsigned: -3 stands for 4294967293.
  int LastTag;
  const char* Refusal; // null: read, and the next tag follows the stored one
};

// Shares one check between a process with the very large models switch off and one with it on; the
// tables of cases differ only in which stored tags are refused.
class StoredLastTag : public DataBlock {
protected:
  void ExpectRead(std::initializer_list<LastTagCase> iCases) {
    const std::string frame = Frame(KOVSimulationFieldModelType_FEM, *Rules);
    for (const LastTagCase& c : iCases) {
      SCOPED_TRACE(c.LastTag);
      ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
      // Takes tag 1, which is both the tag a wrapped numbering would hit and the last tag that a
      // refused read must leave in place.
      const DataH held = NewSet(read, 1);
      const HRESULT result =
          ReadModelStream(frame + StoredEmptyDataBlock(false, c.LastTag), read, *Rules);
      if (c.Refusal) {
        EXPECT_EQ(result, E_FAIL);
        KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, c.Refusal);
        EXPECT_EQ(read.GetModelDataLastTag(0), 1u);
      } else {
        EXPECT_EQ(result, S_OK);
        // Takes the next tag rather than looking at the last one. The cast comes before the
        // addition because INT32_MAX + 1 would overflow as an int; unsigned it gives 2147483648.
        EXPECT_EQ(read.GetModelDataLastTag(1), (unsigned int)c.LastTag + 1);
      }
    }
  }
};

} // namespace

TEST_F(StoredLastTag, BeyondThePositiveNumbersIsRefused) {
  // The refusals below hold only while the switch is off, so the test stops at once if it is
  // already on.
  ASSERT_EQ(KOVOxaModelDataRoot::AllowVeryLargeModels(), 0);
  ExpectRead({{-1, "aLastDataTag < 0"},
              {-2, "aLastDataTag < 0"},
              {INT32_MIN, "aLastDataTag < 0"},
              {INT32_MAX, nullptr}});
}

TEST_F(StoredLastTag, VeryLargeModelsNumberOnUpToTheEndMark) {
  // "0" converts and leaves the number at 0: the switch is on for the whole process.
  KOVSetEnv("KOVOxaAllowVeryLargeModels", "0");
  ASSERT_EQ(KOVOxaModelDataRoot::AllowVeryLargeModels(), 1);
  // After -1 the next tag would be 0, and after -2 it would be -1, the end mark. -3 is the highest
  // accepted: its successor, -2, can still be told from the mark.
  ExpectRead({{-1, "aLastDataTag == -1 || aLastDataTag == -2"},
              {-2, "aLastDataTag == -1 || aLastDataTag == -2"},
              {-3, nullptr},
              {INT32_MIN, nullptr}});
  // Removes the variable again so that it does not stay in the environment of later tests.
  KOVSetEnv("KOVOxaAllowVeryLargeModels", nullptr);
}

TEST_F(DataBlock, OldR000RevisionsGetTheirOrphanMarksFromTheParents) {
  // An Analysis stream, which the R000 engine handles. The same bytes serve each pass, with only
  // the revision overwritten.
  std::string stream =
      Frame(KOVSimulationFieldModelType_Analysis, *Rules) + StoredEmptyDataBlock(false, 0);
  for (int revision : {1, 2, 3, 60206}) {
    SCOPED_TRACE(revision);
    std::memcpy(&stream[8], &revision, 4); // rules infos: mark, version, revision
    ReadingModel read(KOVSimulationFieldModelType_Analysis, 4);
    // Put into the model before reading, since the block is empty. It has no parent and is not
    // marked, so a mark found afterwards can only come from the step that goes through the model's
    // items after reading.
    const DataH lone = NewSet(read);
    ASSERT_FALSE(lone->IsOrphan());
    EXPECT_EQ(ReadModelStream(stream, read, *Rules), S_OK);
    // Revisions 1 and 2 are below the limit and get the mark; 3 and 60206 keep the item as it was.
    EXPECT_EQ(lone->IsOrphan() != 0, revision < 3);
  }
}

namespace {

// The R000 engine's repairs after reading, on tables filled as the records fill them.
class RepairingEngine : public KOVOxaModelStreamEngineR000 {
public:
  using KOVOxaModelStreamEngine::RepairAfterReading;
  using KOVOxaModelStreamEngineR000::KOVOxaModelStreamEngineR000;
};

// Runs the repair step by itself on proxies in A that designate items of B. The tests fill the two
// tables, sets in one and nodes or elements in the other, in place of a reader.
class DataBlockRepairs : public TwoLinkedModelsFixture {
protected:
  // A node proxy of A on tag iTag of B.
  DataH NodeProxy(unsigned int iTag) {
    // A plain node at first; adding the link is what turns it into a proxy.
    DataH proxy = NewEntity(A, 0, KOVOxaValueNode);
    EXPECT_EQ(KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{iTag, 0}), S_OK);
    return proxy;
  }
  HRESULT Repair(int iRevision, KOVSysSimpleHashTable& ioSets, KOVSysSimpleHashTable& ioMesh) {
    KOVMemoryStream bytes;
    KOVOxaModelStreamAgent agent(bytes, KOVOxaModelStreamAgent::UpStream);
    // No header is read here, so the revision the engine goes by is set through the reference the
    // agent gives out. The byte stream stays empty: the repairs work on the model and the tables
    // alone.
    agent.GetRevision() = iRevision;
    RepairingEngine engine(agent);
    return engine.RepairAfterReading(*A, ioSets, ioMesh);
  }
};

} // namespace

// The external tag decides. The proxy without one is removed from the model, while the one with
// mesh tag 42 loses its link and its proxy flags and goes on as an ordinary node with that tag.
TEST_F(DataBlockRepairs, NodeAndElementProxiesAreSuppressedOrMadePlain) {
  const DataH lost = NodeProxy(20);
  const DataH condensed = NodeProxy(21);
  ASSERT_EQ(condensed->SetExternalTag(42), S_OK); // the mesh tag the record kept
  // Kept because the item is looked up by tag once the repair has taken it out of the model.
  const unsigned int lostTag = lost->GetDataTag();
  KOVSysSimpleHashTable sets, mesh;
  // The tables hold bare pointers, not handles, so an entry does not keep its item alive.
  mesh.Insert(lost.GetAccess());
  mesh.Insert(condensed.GetAccess());
  // Set to 0, not left at 1, so that a repair which simply ended by writing 1 would be caught. It
  // is put back to 1 for the rest of the test.
  KOVOxaModelRoot::ManageAutoDelete(0);
  EXPECT_EQ(Repair(60206, sets, mesh), S_OK);
  EXPECT_EQ(KOVOxaModelRoot::ManageAutoDelete(), 0) << "switch restored";
  KOVOxaModelRoot::ManageAutoDelete(1);
  DataH found;
  // A tag that names nothing is not an error for LinkWithTag: it returns S_OK with a null handle,
  // so the handle has to be checked as well.
  ASSERT_EQ(KOVOxaModelFieldModel::LinkWithTag(lostTag, found, A), S_OK);
  EXPECT_TRUE(found.IsNull()) << "a proxy that keeps nothing is suppressed";
  EXPECT_FALSE(condensed->IsProxy());
  EXPECT_EQ(condensed->GetDataStatus() & (KOVOxaStatusExtPointer | KOVOxaStatusExternalLinked), 0);
  EXPECT_EQ(condensed->GetDataExternalTag(), 42);
}

// The writer keeps a node or element proxy only when something applies to it, and the current
// layout binds that application to the proxy again: such a proxy stays as read. Older layouts
// name the designated item instead, and an applied proxy there is refused.
TEST_F(DataBlockRepairs, AnAppliedProxyStaysInTheCurrentLayoutOnly) {
  for (int revision : {60206, 5}) {
    SCOPED_TRACE(revision);
    // Each pass builds its own proxy, load and tables. The proxy of the first pass stays in A but
    // is in no table of the second, so it does not affect it.
    const DataH proxy = NodeProxy(20);
    DataH load = NewEntity(A, 0, KOVOxaValueLoad);
    // Gives the proxy an entry in its applied-by list, the one thing that separates it from the
    // proxies suppressed in the test above.
    ASSERT_EQ(load->AddApplyTo(proxy, nullptr, KOVOxaPositionNode), S_OK);
    KOVSysSimpleHashTable sets, mesh;
    mesh.Insert(proxy.GetAccess());
    if (revision == 60206) {
      EXPECT_EQ(Repair(revision, sets, mesh), S_OK);
      EXPECT_TRUE(proxy->IsProxy());
      EXPECT_TRUE(proxy->HadApplyBy());
    } else {
      EXPECT_EQ(Repair(revision, sets, mesh), E_FAIL);
      KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                       "anApplyByList.IsNull() || anApplyByList->GetListLength() != 0");
    }
  }
}

TEST_F(DataBlockRepairs, RefusesATableEntryThatIsNoProxy) {
  const DataH plain = NewEntity(A, 0, KOVOxaValueNode);
  // Gives the node external data of another kind than a link. The check must therefore look at
  // what the data is; that some is present does not make the item a proxy.
  ASSERT_EQ(plain->SetExternalTag(42), S_OK); // its external data is no link
  KOVSysSimpleHashTable sets, mesh;
  mesh.Insert(plain.GetAccess());
  EXPECT_EQ(Repair(60206, sets, mesh), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER,
                   "aLink = (KOVOxaExternalLink*)aDataRoot->GetDataExternal()");
}

TEST_F(DataBlockRepairs, AProxySetThatCannotBeRealisedIsPublishedAndTheReadGoesOn) {
  const DataH designated = NewSet(B, 20);
  DataH realisable = NewSet(A), unrealisable = NewSet(A);
  ASSERT_EQ(KOVOxaModelExternalLinkManager::AddLink(realisable, KOVOxaExplicitTag{20, 0}), S_OK);
  // No item of B has tag 999, so this link can be made but not followed when the set is realised.
  ASSERT_EQ(KOVOxaModelExternalLinkManager::AddLink(unrealisable, KOVOxaExplicitTag{999, 0}), S_OK);
  KOVSysSimpleHashTable sets, mesh;
  sets.Insert(unrealisable.GetAccess());
  sets.Insert(realisable.GetAccess());
  // One failing set does not stop the step: the result is S_OK and the other set is realised. The
  // failure is visible only as the published error checked below.
  EXPECT_EQ(Repair(60206, sets, mesh), S_OK);
  EXPECT_TRUE(realisable->IsProxyRealized());
  EXPECT_FALSE(unrealisable->IsProxyRealized());
  const KOVPublishedError published = KOVReadPublishedError();
  EXPECT_EQ(published.Type, KOVOxaErrorTypeUNREALISABLE_PROXY) << published;
  EXPECT_EQ(KOVOxaModelFieldModel::_DisplayError, 1) << "error display restored";
}

// Suppressing a proxy suppresses the proxies below it that it alone holds: their entries of the
// table are passed over, never used once released.
TEST_F(DataBlockRepairs, AProxySuppressedWithAnEarlierOneIsPassedOver) {
  const DataH upper = NodeProxy(20);
  KOVSysSimpleHashTable sets, mesh;
  mesh.Insert(upper.GetAccess());
  {
    // Scoped so that this handle is gone before the repair; otherwise the test itself would hold
    // the lower proxy and it would outlive the upper one.
    DataH lower;
    ASSERT_EQ(A->GetModelDataFactory().CreateEntity(4, KOVOxaValueNode, upper, lower, 0, 0), S_OK);
    ASSERT_EQ(KOVOxaModelExternalLinkManager::AddLink(lower, KOVOxaExplicitTag{21, 0}), S_OK);
    // Both proxies are in the table, so once the upper one is suppressed this entry points to a
    // released item.
    mesh.Insert(lower.GetAccess());
  }
  const unsigned int before = ItemsIn(*A);
  EXPECT_EQ(Repair(60206, sets, mesh), S_OK);
  // Two items fewer: the upper proxy and, with it, the lower one.
  EXPECT_EQ(ItemsIn(*A), before - 2);
}

namespace {

// A collector object that its characteristics hold and that is never streamed.
class UnstreamableCollector : public KOVOxaModelExternalData {
public:
  UnstreamableCollector() : KOVOxaModelExternalData(0) {}
  void SetObsolete(unsigned char) override {}
  void PlugInReserved() override {}
  // Release and AddRef count nothing, so a single static object can stand behind many
  // characteristics without being deleted by the last one to let go.
  void Release() override {}
  void AddRef() override {}
};

// Models of the sample rules, whose records the record writers and readers stream.
class DataBlockWithItems : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    Rules = SampleRules();
    Model = NewSampleModel(KOVSimulationFieldModelType_FEM);
    // The set that the other items hang from, and the first item of the model.
    ASSERT_EQ(Factory().CreateSet(1, KOVOxaValueSet, DataH(), Mesh, 0, 1), S_OK);
  }
  void TearDown() override {
    // A test that raises the flag itself and then stops at a failed ASSERT does not reach its own
    // line that clears it.
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    // The handle is let go before the model it points into is destroyed.
    Mesh.Nullify();
    Model.reset();
    KOVErrorFixture::TearDown();
  }
  const KOVOxaModelFactory& Factory() const { return Model->GetModelDataFactory(); }
  // Creates a characteristic with room for one scalar value on the mesh set and leaves the value
  // for the caller to fill in.
  DataH Charac(int iPhysicalType, KOVOxaValue iValueType) {
    DataH charac;
    EXPECT_EQ(Factory().CreateCharac(iPhysicalType, iValueType, KOVOxaMathTypeScalar, 1, 1,
                                     KOVOxaValuesDistributionModeLast, Mesh, charac, 0, 0),
              S_OK);
    return charac;
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
  std::unique_ptr<ReadingModel> Model;
  DataH Mesh;
};

} // namespace

// The characteristic collectors follow every other record of phase 0, in the order the walk met
// them, past the first hundred; other pointer-valued characteristics, entity collectors and dead
// items are not written and do not exist after reading.
TEST_F(DataBlockWithItems, CollectorsComeLastAndPointerValuesAreLeftOut) {
  const int kCollectors = 250;
  // Static because the characteristics keep its bare address until TearDown destroys the model,
  // after the test's locals are gone.
  static UnstreamableCollector s_Collector;
  for (int k = 0; k < kCollectors; ++k) {
    const DataH collector = Charac(KOVOxaPhysicalTypeCharacCollectorPtr, KOVOxaValuePointer);
    // The pointer is written straight into the values area.
    static_cast<void**>(collector->GetDataValuesArea())[0] = &s_Collector;
  }
  Charac(15, KOVOxaValuePointer);
  Charac(KOVOxaPhysicalTypeEntityCollectorPtr, KOVOxaValuePointer);
  const DataH count = Charac(13, KOVOxaValueInteger);
  ASSERT_EQ(count->GetModelCharacteristic()->SetValues(7), S_OK);
  DataH dead;
  ASSERT_EQ(Factory().CreateSet(1, KOVOxaValueSet, DataH(), dead, 0, 1), S_OK);
  ASSERT_EQ(dead->AddFlagToDataStatus(KOVOxaStatusDead, 0), S_OK);

  const std::string bytes = WrittenModelStream(*Model, *Rules);
  StoredBytes collectorsThenEnd;
  // Each collector is written as three ints: its type, data type 2 (characteristic) and tag -1,
  // with no body. The reader creates nothing for such a record.
  for (int k = 0; k < kCollectors; ++k)
    collectorsThenEnd.I32(KOVOxaPhysicalTypeCharacCollectorPtr).I32(2).I32(-1);
  // Adding the end mark and last tag to the searched bytes proves the position: all 250 records
  // are in one run and nothing comes between them and the end of phase 0.
  collectorsThenEnd.I32(-1).I32((int)Model->GetModelDataLastTag(0));
  EXPECT_NE(bytes.find(collectorsThenEnd.Bytes()), std::string::npos);

  std::unique_ptr<ReadingModel> read = NewSampleModel(KOVSimulationFieldModelType_FEM);
  ASSERT_EQ(ReadModelStream(bytes, *read, *Rules), S_OK) << KOVReadPublishedError();
  EXPECT_EQ(ItemsIn(*read), 2u) << "the mesh and the integer characteristic";
  DataH found;
  ASSERT_EQ(KOVOxaModelFieldModel::LinkWithTag(count->GetDataTag(), found, read.get()), S_OK);
  ASSERT_FALSE(found.IsNull());
  int value = 0;
  EXPECT_EQ(found->GetModelCharacteristic()->GetValues(value), S_OK);
  EXPECT_EQ(value, 7);
  // Tags of items left out are not given back: the last tag is stored as the model had it, so
  // numbering after the read continues past them.
  EXPECT_EQ(read->GetModelDataLastTag(0), Model->GetModelDataLastTag(0));
}

TEST_F(DataBlockWithItems, ProgressLinesPaceEveryPhase) {
  const std::string header0 = "0%              - Phase 0 in progress -                 100%\n";
  const std::string header1 = "0%              - Phase 1 in progress -                 100%\n";
  const std::string line = std::string(60, '.') + "\n";
  // 130 children give the mesh a list long enough for the reader's phase 1, which counts list
  // items, to show its progress line as well.
  for (int k = 0; k < 130; ++k) {
    DataH set;
    ASSERT_EQ(Factory().CreateSet(5, KOVOxaValueSet, Mesh, set, 0, 0), S_OK);
  }
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  std::string bytes, written, read;
  {
    KOVTraceCapture capture;
    bytes = WrittenModelStream(*Model, *Rules);
    written = capture.Text();
  }
  std::unique_ptr<ReadingModel> target = NewSampleModel(KOVSimulationFieldModelType_FEM);
  KOVMemoryStream in(bytes.data(), bytes.size());
  ModelStreamReader reader(in, *target, *Rules);
  // Read before the capture starts, so that the trace begins with the header of phase 0.
  ASSERT_EQ(reader.Frame(), S_OK);
  {
    KOVTraceCapture capture;
    ASSERT_EQ(reader.Data(), S_OK);
    read = capture.Text();
  }
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
  // Compares only the end of the trace, as this capture covers the whole write and may hold text
  // from the frame first. Both headers have the same length, hence the factor 2.
  EXPECT_EQ(written.substr(written.size() - 2 * (header0.size() + line.size())),
            header0 + line + header1 + line);
  EXPECT_EQ(read.rfind(header0 + line + "Phase 0 : Elapsed : ", 0), 0u) << read;
  EXPECT_NE(read.find("\n" + header1 + line + "Phase 1 : Elapsed : "), std::string::npos) << read;
}

TEST_F(DataBlockWithItems, AStoredLastTagBelowATagReadIsRaised) {
  const DataH count = Charac(13, KOVOxaValueInteger);
  const int last = (int)Model->GetModelDataLastTag(0);
  // The characteristic was created last, so it holds the highest tag, the one the lowered value
  // must collide with.
  ASSERT_EQ((int)count->GetDataTag(), last);
  std::string bytes = WrittenModelStream(*Model, *Rules);
  const std::string stored = StoredBytes().I32(-1).I32(last).Bytes();
  // Searched from the end, as the same eight bytes could also occur earlier. The tag begins four
  // bytes further on, after the end mark, and is replaced by 1.
  const size_t at = bytes.rfind(stored);
  ASSERT_NE(at, std::string::npos);
  const int lowered = 1;
  std::memcpy(&bytes[at + 4], &lowered, 4);
  std::unique_ptr<ReadingModel> read = NewSampleModel(KOVSimulationFieldModelType_FEM);
  ASSERT_EQ(ReadModelStream(bytes, *read, *Rules), S_OK);
  // The reader keeps the highest tag it has met, not the stored 1; otherwise the next new item
  // could be given a tag already in use.
  EXPECT_EQ((int)read->GetModelDataLastTag(0), last);
}

// Whether an entity is a combined one is decided on its physical type as the writer numbered it:
// read under rules that number the combined load otherwise, its record keeps its shape.
TEST_F(DataBlockWithItems, BuiltInTypesAreDecidedOnTheStoredNumber) {
  DataH combined;
  // Type 10 is the combined load in the sample rules, counting from 1.
  ASSERT_EQ(Factory().CreateEntity(10, KOVOxaValueLoad, Mesh, combined, 0, 0), S_OK);
  ASSERT_EQ(combined->SetExternalTag(5), S_OK);
  const std::string bytes = WrittenModelStream(*Model, *Rules);
  std::vector<RulesType> swapped;
  for (const ModelStreamSampleType& t : kModelStreamSampleTypes)
    swapped.emplace_back(t.Identity, t.Identity, t.DataType, (int)t.ValueType);
  // Exchanges the types numbered 9 and 10, so the stored 10 has to become 9 in the model while the
  // record is still laid out as a combined load.
  std::swap(swapped[8], swapped[9]); // PROPERTY and COMBINED_LOAD
  KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  ASSERT_EQ(KOVOxaPhysicalDescriptionTestAccess::Build("Simulation", swapped, directory), S_OK);
  // Build hands back a bare pointer, which is owned from here on.
  const std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> renumbered(directory);
  std::unique_ptr<ReadingModel> read = NewSampleModel(KOVSimulationFieldModelType_FEM);
  ASSERT_EQ(ReadModelStream(bytes, *read, *renumbered), S_OK) << KOVReadPublishedError();
  DataH found;
  ASSERT_EQ(KOVOxaModelFieldModel::LinkWithTag(combined->GetDataTag(), found, read.get()), S_OK);
  ASSERT_FALSE(found.IsNull());
  EXPECT_EQ(found->GetPhysicalType(), 9);
  int externalTag = 0;
  EXPECT_EQ(found->GetExternalTag(externalTag), S_OK);
  // The external tag only comes back as 5 if the record was read in the shape it was written in.
  EXPECT_EQ(externalTag, 5);
}
