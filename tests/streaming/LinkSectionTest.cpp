// The linked-model section: the writer's table of linked models, and the maps from its model
// IDs to the reading field model's own.
#include "StreamFrameFixtures.h"

#include "KOVMathTransformation.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVZynSequenceOfInt.h"

#include <vector>

namespace {
using Agent = KOVOxaModelStreamAgent;
using Tags = std::vector<int>;

// Rules holds a directory with the single rule A, shared by the tests that need no rules of their
// own.
class LinkSection : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so on a host of the other byte
    // order these tests stop here instead of comparing bytes laid out for little-endian.
    ASSERT_TRUE(KOVHostIsLittleEndian());
    Rules = MakeRules("Simulation", {"A"});
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
};

// Returns void because ASSERT_EQ needs that; a failure leaves this helper only, not the calling
// test. The order of the calls sets the model IDs: the first tags linked get 0, the next 1.
void Link(KOVOxaModelFieldModel& ioModel, const Tags& iTags) {
  KOVZynSequenceOfInt sequence;
  for (int t : iTags)
    sequence.Append(t);
  ASSERT_EQ(ioModel.GetLinkManager()->AppendLinkedToModel(sequence), S_OK);
}

// The position in the result is the model ID in the model's own table, so comparing whole tables
// checks the IDs as well as the tags.
std::vector<Tags> Table(const KOVOxaModelFieldModel& iModel) {
  std::vector<Tags> table;
  const KOVOxaModelExternalLinkManager* links = iModel.GetLinkManager();
  for (int i = 0; i < links->GetNbLinkedModels(); ++i) {
    KOVZynSequenceOfInt sequence;
    EXPECT_EQ(links->GetAssemblyTagsByIndex(i, sequence), S_OK);
    Tags tags;
    for (int k = 0; k < sequence.Size(); ++k)
      tags.push_back(sequence[(unsigned)k]);
    table.push_back(tags);
  }
  return table;
}

// The content of a linked-model section holding those tags.
StoredBytes Content(const std::vector<Tags>& iTable, bool iBig = false) {
  // Layout: the number of models, then for each model its tag count and its tags. {{10, 11}, {12}}
  // becomes 2, 2, 10, 11, 1, 12.
  StoredBytes b(iBig);
  b.I32((int)iTable.size());
  for (const Tags& tags : iTable) {
    b.I32((int)tags.size());
    for (int t : tags)
      b.I32(t);
  }
  return b;
}

std::string Block(const StoredBytes& iContent) {
  // The leading 1 is the number of sections that follow. The wrapping is little-endian whatever
  // the content, so a big-endian frame has to build its own block.
  StoredBytes b(false);
  b.I32(1).Section("ExternalLinkDescriptor", iContent);
  return b.Bytes();
}

// An agent past the sections of a stored frame, kept for its engine's maps.
struct Read {
  Read(const std::string& iSections, KOVOxaModelFieldModel& ioModel,
       KOVOxaPhysicalDescriptionDirectory& iRules, bool iR000 = false, bool iBig = false)
      : Bytes(Frame(iSections, iR000, iBig)), Stream(Bytes.data(), Bytes.size()),
        TheAgent(Stream, Agent::UpStream) {
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    const char* name = nullptr;
    unsigned char certified = 0;
    // Header and rules infos come first in the stream and must be consumed before the sections.
    // The checks are EXPECT because ASSERT cannot be used in a constructor.
    EXPECT_EQ(TheAgent.UnstreamModelHeader(iR000, type), S_OK);
    EXPECT_EQ(TheAgent.UnstreamModelRulesInfos(name, certified), S_OK);
    // Kept rather than checked, since some tests expect the sections to be refused.
    Result = TheAgent.UnstreamModelSections(&ioModel, &iRules);
  }
  static std::string Frame(const std::string& iSections, bool iR000, bool iBig) {
    // A frame for R000 begins directly with the rules infos; the other one has a stored header in
    // front of them.
    return iR000 ? StoredRulesInfos(iBig, 60212, 60206, 1, "Analysis", 0) + iSections
                 : StoredHeader(iBig, "FEM") +
                       StoredRulesInfos(iBig, 60212, 0, 1, "Simulation", 0) + iSections;
  }
  KOVOxaModelStreamEngine& Engine() { return *TheAgent.GetStreamEngine(); }
  int Translate(int iStored) {
    // -7 is no model ID, so one return value covers both a refusal and an ID left unset. The error
    // raised stays for the caller to check.
    int id = -7;
    if (FAILED(Engine().GetSectionLinkedModelID(iStored, id)))
      return -7;
    return id;
  }
  // Members are initialised in the order declared here: Stream takes the data of Bytes and
  // TheAgent takes Stream, so this order must stay.
  std::string Bytes;
  KOVMemoryStream Stream;
  Agent TheAgent;
  HRESULT Result;
};
} // namespace

TEST_F(LinkSection, WritesTheLinkedModelsInModelIdOrder) {
  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_FEM, KOVSimulationFieldModelType_Analysis}) {
    ReadingModel writer(type, 2);
    Link(writer, {10, 11});
    Link(writer, {12});
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    ASSERT_EQ(agent.StreamModelHeader(&writer), S_OK);
    // The header's bytes are cut off, so that splitting starts at the section count.
    const size_t start = bytes.Size();
    ASSERT_EQ(agent.StreamModelSections(&writer, Rules.get()), S_OK);
    int count = 0;
    const std::vector<StoredSection> sections = SplitSections(bytes.Bytes().substr(start), count);
    // Fatal, because the next check indexes the last of the 24 sections.
    ASSERT_EQ(sections.size(), 24u);
    EXPECT_EQ(sections[23].Content,
              StoredBytes().I32(2).I32(2).I32(10).I32(11).I32(1).I32(12).Bytes());
  }

  // Engine R000, reading, recognises it and leaves it aside.
  ReadingModel reader(KOVSimulationFieldModelType_Analysis, 2);
  Read r(Block(Content({{10, 11}, {12}})), reader, *Rules, true);
  EXPECT_EQ(r.Result, S_OK);
  // The read succeeds but builds no map: the count stays 0, a translation fails on the null map,
  // and the reader's own table gains nothing.
  EXPECT_EQ(r.Engine().GetSectionNbLinkedModel(), 0);
  EXPECT_EQ(r.Translate(0), -7);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_SectionLinkedModelUsedMap");
  EXPECT_TRUE(Table(reader).empty());
}

TEST_F(LinkSection, TranslatesStoredModelIdsIntoTheOwnTable) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    ReadingModel reader(KOVSimulationFieldModelType_FEM, 2);
    // Linked in the opposite order to the stored one, so a translation that merely returned the
    // stored ID would fail.
    Link(reader, {12});
    Link(reader, {10, 11});
    StoredBytes b(big);
    b.I32(1).Section("ExternalLinkDescriptor", Content({{10, 11}, {12}, {20}, {40}}, big));
    Read r(b.Bytes(), reader, *Rules, false, big);
    ASSERT_EQ(r.Result, S_OK);
    KOVExpectNoError(); // the model has no reference-path manager: nothing is left pending
    EXPECT_EQ(r.Engine().GetSectionNbLinkedModel(), 4);
    // Reading the section leaves the own table as it was.
    EXPECT_EQ(Table(reader), (std::vector<Tags>{{12}, {10, 11}}));
    // Stored 0 is {10, 11}, which the reader holds at 1; stored 1 is {12}, held at 0. Neither adds
    // an entry.
    EXPECT_EQ(r.Translate(0), 1);
    EXPECT_EQ(r.Translate(1), 0);
    EXPECT_EQ(Table(reader).size(), 2u);
    // A linked model the reader did not hold enters its table on first use, once.
    EXPECT_EQ(r.Translate(2), 2);
    EXPECT_EQ(r.Translate(2), 2);
    EXPECT_EQ(Table(reader), (std::vector<Tags>{{12}, {10, 11}, {20}}));
    // One that entered the table since the section was read keeps the ID it has there.
    Link(reader, {40});
    // {40} now has ID 3, after {20} at 2, and {50} has 4. Stored 3 must be found by its tags:
    // appending it again would give 5.
    Link(reader, {50});
    EXPECT_EQ(r.Translate(3), 3);
    // Stored model IDs outside the section are refused.
    for (int stored : {-1, 4}) {
      // The section has four entries, so -1 and 4 are the nearest values outside the valid range 0
      // to 3.
      EXPECT_EQ(r.Translate(stored), -7);
      KOV_EXPECT_ERROR(
          KOVOxaErrorTypeINVALID_CONDITION,
          "iSectionLinkedModelID < 0 || iSectionLinkedModelID >= _SectionNbLinkedModel");
    }
  }
}

TEST_F(LinkSection, TranslatingKeepsWhatTheHostLinkedMeanwhile) {
  ReadingModel reader(KOVSimulationFieldModelType_FEM, 2);
  ReadingModel target(KOVSimulationFieldModelType_FEM, 2);
  Read r(Block(Content({{40}})), reader, *Rules);
  ASSERT_EQ(r.Result, S_OK);
  // The host links the stored model with a transformation before the records use it.
  KOVZynSequenceOfInt tags;
  tags.Append(40);
  // The first nine coefficients are an identity matrix; the last three, 5, 6 and 7, are the ones
  // looked for afterwards.
  const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  ASSERT_EQ(
      reader.GetLinkManager()->AppendLinkedToModel(&target, tags, KOVMathTransformation(moved)),
      S_OK);
  // The translation must find the host's entry by its tags; a new or replaced entry would show as
  // a second row or as lost coefficients.
  EXPECT_EQ(r.Translate(0), 0);
  EXPECT_EQ(Table(reader), (std::vector<Tags>{{40}}));
  KOVMathTransformation kept;
  ASSERT_EQ(reader.GetLinkManager()->GetModelTransformation(tags, kept), S_OK);
  double coefficients[12] = {};
  kept.GetCoefficients(coefficients);
  EXPECT_EQ(std::vector<double>(coefficients + 9, coefficients + 12),
            (std::vector<double>{5, 6, 7}));
}

TEST_F(LinkSection, WithoutLinkedModelsTheMapsStayEmpty) {
  // Two ways to have no linked model: a section whose count is 0, and a frame with no section at
  // all. Both leave the map null.
  for (const std::string& sections : {Block(Content({})), StoredBytes().I32(0).Bytes()}) {
    ReadingModel reader(KOVSimulationFieldModelType_FEM, 2);
    Read r(sections, reader, *Rules);
    ASSERT_EQ(r.Result, S_OK);
    EXPECT_EQ(r.Translate(0), -7);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_SectionLinkedModelUsedMap");
  }
  // A second section replaces the first.
  ReadingModel reader(KOVSimulationFieldModelType_FEM, 2);
  StoredBytes b;
  b.I32(2);
  b.Section("ExternalLinkDescriptor", Content({{1}, {2}}));
  b.Section("ExternalLinkDescriptor", Content({{3}}));
  Read r(b.Bytes(), reader, *Rules);
  ASSERT_EQ(r.Result, S_OK);
  EXPECT_EQ(r.Engine().GetSectionNbLinkedModel(), 1);
  EXPECT_EQ(r.Translate(0), 0);
  // {1} and {2} never reach the own table, because an entry is made only when its stored ID is
  // translated.
  EXPECT_EQ(Table(reader), (std::vector<Tags>{{3}}));
}

TEST_F(LinkSection, RefusesAlteredSections) {
  // Each case breaks one rule of the layout. In "entry past the content", the second entry
  // announces three tags and holds one; the "cut short" cases end inside a four-byte integer.
  const StoredRefusal cases[] = {
      {"negative count", Block(StoredBytes().I32(-1)), KOVOxaErrorTypeBAD_ALLOCATION,
       "oLinkUsedMap = new int[NbLinkedModel]"},
      {"count beyond the content", Block(StoredBytes().I32(0x10000000).I32(1).I32(5)),
       KOVOxaErrorTypeINVALID_CONDITION, "NbLinkedModel > entries in the section"},
      {"entry without tags", Block(Content({{1}, {}})), KOVOxaErrorTypeINVALID_CONDITION,
       "iAssemblyTags.Size() <= 0"},
      {"the same new tags twice", Block(Content({{1}, {1}})), KOVOxaErrorTypeNULL_POINTER,
       "iReferencePath"},
      {"entry past the content", Block(StoredBytes().I32(2).I32(1).I32(7).I32(3).I32(1)),
       KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size]"},
      {"empty content", Block(StoredBytes()), KOVOxaErrorTypeINVALID_CONDITION,
       "section content ends early"},
      {"count cut short", Block(StoredBytes().Raw(std::string("\1\0\0", 3))),
       KOVOxaErrorTypeINVALID_CONDITION, "section content ends early"},
      {"entry count cut short",
       Block(StoredBytes().I32(2).I32(1).I32(7).Raw(std::string("\1\0", 2))),
       KOVOxaErrorTypeINVALID_CONDITION, "section content ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ReadingModel reader(KOVSimulationFieldModelType_FEM, 2);
    // An entry made beforehand shows that a refused section neither adds to the own table nor
    // removes from it.
    Link(reader, {9});
    Read r(c.Bytes, reader, *Rules);
    EXPECT_EQ(r.Result, E_FAIL);
    KOV_EXPECT_ERROR(c.Type, c.Text);
    // The count is 0 even where a valid entry came before the bad one, as in {{1}, {}}: no
    // half-read section remains usable.
    EXPECT_EQ(r.Engine().GetSectionNbLinkedModel(), 0);
    EXPECT_EQ(Table(reader), (std::vector<Tags>{{9}}));
  }
}

TEST_F(LinkSection, WrittenFramesReadBackThroughEitherEngine) {
  auto rules = MakeRules("Simulation", {"A", "B", "C"});
  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_Analysis, KOVSimulationFieldModelType_Results}) {
    const bool phase1 = type == KOVSimulationFieldModelType_Analysis;
    SCOPED_TRACE(phase1 ? "R000" : "R001");
    ReadingModel writer(type, 4);
    Link(writer, {5, 6});
    Link(writer, {7});
    KOVMemoryStream bytes;
    {
      Agent out(bytes, Agent::DownStream);
      // Set before writing so that the reading agent can be seen to get the value 1 from the
      // stream.
      out.GetNumberingOK() = 1;
      ASSERT_EQ(out.StreamModelHeader(&writer), S_OK);
      ASSERT_EQ(out.StreamModelRulesInfos(&writer, rules.get()), S_OK);
      ASSERT_EQ(out.StreamModelSections(&writer, rules.get()), S_OK);
    }
    bytes.Rewind();
    ReadingModel reader(type, 4);
    // The reader knows {7} beforehand, so stored and own IDs differ: {5, 6} is stored as 0 and {7}
    // as 1.
    Link(reader, {7});
    Agent in(bytes, Agent::UpStream);
    KOVSimulationFieldModelType read = KOVSimulationFieldModelType_Last;
    ASSERT_EQ(in.UnstreamModelHeader(phase1, read), S_OK);
    EXPECT_EQ(read, type);
    const char* name = nullptr;
    // Starts at 9 so that the 0 checked below must come from the stream.
    unsigned char certified = 9;
    ASSERT_EQ(in.UnstreamModelRulesInfos(name, certified), S_OK);
    EXPECT_STREQ(name, "Simulation");
    EXPECT_EQ(certified, 0);
    EXPECT_EQ(in.GetNumberingOK(), 1);
    EXPECT_EQ(in.GetRevision(), phase1 ? 60206 : 0);
    ASSERT_EQ(in.UnstreamModelSections(&reader, rules.get()), S_OK);
    KOVExpectNoError();
    // Every byte is consumed, so no section was read short.
    EXPECT_EQ(bytes.Position(), bytes.Size());
    for (int t = 1; t < 4; ++t)
      EXPECT_EQ(reader.Converted(t), t);
    int id = -1;
    if (phase1) {
      EXPECT_EQ(in.GetStreamEngine()->GetSectionLinkedModelID(0, id), E_FAIL);
      // Clears the expected error, which would otherwise fail the no-error check of the next pass.
      KOVTestResetErrors();
    } else {
      // Stored 1 is {7}, already at 0. Stored 0 is {5, 6}, which enters the table on this first
      // use and gets 1.
      EXPECT_EQ(in.GetStreamEngine()->GetSectionLinkedModelID(1, id), S_OK);
      EXPECT_EQ(id, 0);
      EXPECT_EQ(in.GetStreamEngine()->GetSectionLinkedModelID(0, id), S_OK);
      EXPECT_EQ(id, 1);
      EXPECT_EQ(Table(reader), (std::vector<Tags>{{7}, {5, 6}}));
    }
  }
}
