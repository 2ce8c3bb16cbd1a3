// The sections block: what both engines write, and what a reader learns from stored blocks of
// either engine, byte order and version.
#include "StreamFrameFixtures.h"

#include "KOVOxaConvertEnum.h"
#include "KOVOxaTraces.h"
#include "KOVTrace.h"

#include <algorithm>

namespace {
using Agent = KOVOxaModelStreamAgent;

class SectionsBlock : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    ASSERT_TRUE(KOVHostIsLittleEndian());
    Rules = MakeRules("Simulation", {"A", "B", "C"});
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
};

// The sections block a writer of iModel's type puts on the stream, after its header and infos.
std::string WrittenSections(KOVOxaModelFieldModel& iModel,
                            KOVOxaPhysicalDescriptionDirectory& iRules) {
  KOVMemoryStream bytes;
  Agent agent(bytes, Agent::DownStream);
  EXPECT_EQ(agent.StreamModelHeader(&iModel), S_OK);
  EXPECT_EQ(agent.StreamModelRulesInfos(&iModel, &iRules), S_OK);
  const size_t start = bytes.Size();
  EXPECT_EQ(agent.StreamModelSections(&iModel, &iRules), S_OK);
  return bytes.Bytes().substr(start);
}

// A stored frame: the header (R001 only), rules infos and the given sections block.
struct Frame {
  bool R000;
  bool Big;
  int Version;
};

std::string StoredFrame(const Frame& iFrame, const std::string& iSections) {
  std::string bytes;
  if (iFrame.R000) {
    const bool old = iFrame.Version < 60206;
    bytes =
        StoredRulesInfos(iFrame.Big, iFrame.Version, old ? -3 : 60206, old ? -1 : 1, "Analysis", 0);
  } else {
    bytes = StoredHeader(iFrame.Big, "FEM") +
            StoredRulesInfos(iFrame.Big, iFrame.Version, 0, 1, "Simulation", 1);
  }
  return bytes + iSections;
}

// The sections of the reading fixture: physical types renumbered (1 "B", 2 "A") or gone (3),
// an unknown section, one without identity, the two values SET and GROUP exchanged, and no
// linked model.
std::string StoredSections(bool iBig) {
  StoredBytes b(iBig);
  b.I32(5);
  b.Section("PhysicalType",
            b.Sub().I32(4).I32(1).Str("B").I32(2).Str("A").I32(3).Str("GONE").I32(-1));
  b.Section("Foo", b.Sub().I32(99).Str("ignored"));
  b.Section("", b.Sub().I32(7));
  b.Section("KOVOxaValue", b.Sub().I32(2).I32(16).Str("GROUP").I32(17).Str("SET"));
  b.Section("ExternalLinkDescriptor", b.Sub().I32(0));
  return b.Bytes();
}

// Reads a frame into iModel up to its sections block included.
HRESULT ReadFrame(const std::string& iBytes, bool iR000, KOVOxaModelFieldModel& iModel,
                  KOVOxaPhysicalDescriptionDirectory& iRules, size_t* oLeft = nullptr) {
  KOVMemoryStream bytes(iBytes.data(), iBytes.size());
  Agent agent(bytes, Agent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* name = nullptr;
  unsigned char certified = 0;
  if (FAILED(agent.UnstreamModelHeader(iR000, type)) ||
      FAILED(agent.UnstreamModelRulesInfos(name, certified)))
    return E_NOTIMPL; // the frame's own blocks are tested elsewhere
  const HRESULT result = agent.UnstreamModelSections(&iModel, &iRules);
  if (oLeft)
    *oLeft = bytes.Size() - bytes.Position();
  return result;
}

HRESULT ReadSections(const std::string& iSections, KOVOxaModelFieldModel& iModel,
                     KOVOxaPhysicalDescriptionDirectory& iRules, bool iR000 = false) {
  return ReadFrame(StoredFrame({iR000, false, 60212}, iSections), iR000, iModel, iRules);
}

// The conversions of stored numbers 0 to 4 (-1 where the table refuses one).
std::vector<int> Conversions(ReadingModel& iModel, int iUpTo = 4) {
  std::vector<int> numbers;
  for (int t = 0; t <= iUpTo; ++t)
    numbers.push_back(iModel.Converted(t));
  return numbers;
}
} // namespace

TEST_F(SectionsBlock, WritesTheTwentyFourSectionsInTableOrder) {
  const char* names[] = {"PhysicalType",
                         "KOVOxaValue",
                         "KOVOxaMathType",
                         "KOVOxaListType",
                         "KOVOxaPosition",
                         "KOVOxaDataType",
                         "KOVOxaDof",
                         "KOVOxaStatus",
                         "KOVOxaCompareType",
                         "KOVOxaCheckType",
                         "KOVOxaRefFrame",
                         "KOVOxaRefFrameType",
                         "KOVOxaSpace1DType",
                         "KOVOxaSpace2DType",
                         "KOVOxaSpace3DType",
                         "KOVOxaSpaceVectorType",
                         "KOVOxaAggregationMode",
                         "KOVOxaApplyQualifier",
                         "KOVOxaSubType",
                         "KOVOxaComponent",
                         "KOVOxaBendingType",
                         "KOVOxaWallType",
                         "KOVOxaValuesDistributionMode",
                         "ExternalLinkDescriptor"};
  const int entries[] = {23, 7, 7, 14, 7, 24, 10, 12, 6, 4, 6, 4, 5, 4, 6, 6, 8, 7, 11, 5, 5, 15};
  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_Analysis, KOVSimulationFieldModelType_Specs}) {
    ReadingModel model(type, 4);
    int count = 0;
    const std::vector<StoredSection> sections =
        SplitSections(WrittenSections(model, *Rules), count);
    EXPECT_EQ(count, 24);
    ASSERT_EQ(sections.size(), 24u);
    for (int i = 0; i < 24; ++i)
      EXPECT_EQ(sections[i].Identity, names[i]);
    EXPECT_EQ(sections[0].Content,
              StoredBytes().I32(4).I32(1).Str("A").I32(2).Str("B").I32(3).Str("C").I32(-1).Bytes());
    for (int d = 0; d < 22; ++d) {
      StoredReader r(sections[d + 1].Content);
      EXPECT_EQ(r.I32(), entries[d]) << names[d + 1];
    }
    EXPECT_EQ(sections[23].Content, StoredBytes().I32(0).Bytes());

    // The value dictionary: 0 to 21, then the invalid 22.
    StoredReader values(sections[1].Content);
    values.I32();
    for (int v = 0; v < 22; ++v) {
      EXPECT_EQ(values.I32(), v);
      values.Str();
    }
    EXPECT_EQ(values.I32(), 22);
    EXPECT_EQ(values.Str(), "INVALID_VALUE");
    EXPECT_TRUE(values.AtEnd());

    // Degrees of freedom: the single flags, the eight combinations, the invalid value.
    StoredReader dofs(sections[6].Content);
    dofs.I32();
    std::vector<int> dofValues;
    std::vector<std::string> dofNames;
    for (int e = 0; e < 24; ++e) {
      dofValues.push_back(dofs.I32());
      dofNames.push_back(dofs.Str());
    }
    std::vector<int> expected;
    for (int f = 0; f < 15; ++f)
      expected.push_back(1 << f);
    for (int combination : {7, 56, 63, 31, 27, 60, 59, 31488})
      expected.push_back(combination);
    expected.push_back(32768);
    EXPECT_EQ(dofValues, expected);
    EXPECT_EQ(dofNames[15], "BALL_JOIN");
    EXPECT_EQ(dofNames[22], "FLUID");

    // Components: no entry for ALL.
    StoredReader components(sections[19].Content);
    components.I32();
    std::vector<int> componentValues;
    std::string last;
    for (int e = 0; e < 11; ++e) {
      componentValues.push_back(components.I32());
      last = components.Str();
    }
    EXPECT_EQ(componentValues, (std::vector<int>{0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512}));
    EXPECT_EQ(last, "INVALID_COMPONENT");
  }
}

TEST_F(SectionsBlock, WritingEdgesAndFailures) {
  ReadingModel one(KOVSimulationFieldModelType_FEM, 1);
  int count = 0;
  std::vector<StoredSection> sections = SplitSections(WrittenSections(one, *Rules), count);
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections[0].Content, StoredBytes().I32(1).I32(-1).Bytes());

  // A number the rules do not describe fails the step with the rules' error.
  ReadingModel wide(KOVSimulationFieldModelType_FEM, 6);
  KOVMemoryStream bytes;
  Agent agent(bytes, Agent::DownStream);
  ASSERT_EQ(agent.StreamModelHeader(&wide), S_OK);
  EXPECT_EQ(agent.StreamModelSections(&wide, nullptr), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  EXPECT_EQ(agent.StreamModelSections(nullptr, Rules.get()), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(agent.StreamModelSections(&wide, Rules.get()), E_FAIL);
  KOVPublishedError published = KOVTakePublishedError();
  KOVTestResetErrors();
  EXPECT_EQ(published.Type, KOVOxaErrorTypeBAD_P_TYPE);
  EXPECT_EQ(published.Parameter, 4);

  // Writing resets the enumeration conversion to the current numbering.
  KOVOxaConvertEnumInit(51400);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr), KOVOxaValueLast);
  WrittenSections(one, *Rules);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr),
            KOVOxaValueBoundaryCondition);
}

TEST_F(SectionsBlock, ReadsStoredFramesOfEachEngineOrderAndVersion) {
  const Frame frames[] = {{false, false, 60212}, {false, true, 60212}, {false, false, 60206},
                          {false, true, 60206},  {true, false, 60212}, {true, true, 60212},
                          {true, false, 51400},  {true, true, 51400}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(std::string(f.R000 ? "R000 " : "R001 ") + (f.Big ? "big " : "little ") +
                 std::to_string(f.Version));
    ReadingModel model(
        f.R000 ? KOVSimulationFieldModelType_Analysis : KOVSimulationFieldModelType_FEM, 4);
    size_t left = 99;
    EXPECT_EQ(ReadFrame(StoredFrame(f, StoredSections(f.Big)), f.R000, model, *Rules, &left), S_OK);
    KOVExpectNoError();
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(Conversions(model), (std::vector<int>{-1, 2, 1, 0, -1}));
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueSet, 0, nullptr), KOVOxaValueGroup);
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueGroup, 0, nullptr), KOVOxaValueSet);
    // What the dictionaries do not name converts by the stream's version.
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr),
              f.Version < 51500 ? KOVOxaValueLast : KOVOxaValueBoundaryCondition);
  }
}

TEST_F(SectionsBlock, ReadingEdges) {
  {
    // No section: every stored number converts to 0.
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    EXPECT_EQ(ReadSections(StoredBytes().I32(0).Bytes(), model, *Rules), S_OK);
    EXPECT_EQ(Conversions(model), (std::vector<int>{-1, 0, 0, 0, -1}));
  }
  {
    // A stored last physical type above the reader's grows the table first.
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    StoredBytes b;
    b.I32(1).Section("PhysicalType", b.Sub().I32(9).I32(8).Str("C").I32(-1));
    EXPECT_EQ(ReadSections(b.Bytes(), model, *Rules), S_OK);
    EXPECT_EQ(model.Converted(8), 3);
    EXPECT_EQ(model.Converted(7), 0);
    EXPECT_EQ(model.Converted(9), -1);
  }
  {
    // A second physical type section that grows the table loses the first one's entries; one
    // that does not only adds to them.
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    StoredBytes b;
    b.I32(3);
    b.Section("PhysicalType", b.Sub().I32(4).I32(1).Str("C").I32(2).Str("C").I32(-1));
    b.Section("PhysicalType", b.Sub().I32(6).I32(5).Str("A").I32(-1));
    b.Section("PhysicalType", b.Sub().I32(2).I32(2).Str("B").I32(-1));
    EXPECT_EQ(ReadSections(b.Bytes(), model, *Rules), S_OK);
    EXPECT_EQ(Conversions(model, 6), (std::vector<int>{-1, 0, 2, 0, 0, 1, -1}));
  }
  {
    // An identity that the current enumeration does not know, or a flag keyword that names no
    // single flag, teaches nothing, fails nothing and leaves no error behind.
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    StoredBytes b;
    b.I32(2);
    b.Section("KOVOxaValue", b.Sub().I32(2).I32(5).Str("NOT_A_VALUE").I32(16).Str("GROUP"));
    b.Section("KOVOxaStatus", b.Sub().I32(2).I32(1).Str("NOT_A_FLAG").I32(8).Str("DEAD"));
    EXPECT_EQ(ReadSections(b.Bytes(), model, *Rules), S_OK);
    KOVExpectNoError();
    EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeOK);
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueSet, 0, nullptr), KOVOxaValueGroup);
  }
  {
    // Engine R000 recognises the linked-model section and does not read its content.
    ReadingModel model(KOVSimulationFieldModelType_Analysis, 4);
    StoredBytes b;
    b.I32(1).Section("ExternalLinkDescriptor", b.Sub().I32(5).I32(-7));
    EXPECT_EQ(ReadSections(b.Bytes(), model, *Rules, true), S_OK);
  }
}

TEST_F(SectionsBlock, TracesTheSectionsItMeets) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
  StoredBytes b;
  b.I32(2).Section("Foo\n\x1b[2J", b.Sub().I32(1)).Section("KOVOxaMathType", b.Sub().I32(0));
  std::string text;
  {
    KOVTraceCapture capture;
    EXPECT_EQ(ReadSections(b.Bytes(), model, *Rules), S_OK);
    text = capture.Text();
  }
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
  EXPECT_NE(text.find("Number of Sections detected :: 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   Section : Foo??[2J is skipped !\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   Section : KOVOxaMathType is decoded !\n"), std::string::npos) << text;
}

TEST_F(SectionsBlock, RefusesAlteredBlocksAndLeavesTheModelAsItWas) {
  const std::string good = StoredSections(false);
  StoredBytes noEnd;
  noEnd.I32(1).Section("PhysicalType", noEnd.Sub().I32(4).I32(1).Str("B"));
  StoredBytes hugeTable;
  hugeTable.I32(1).Section("PhysicalType", hugeTable.Sub().I32(0x7fffffff).I32(-1));
  StoredBytes outside;
  outside.I32(1).Section("PhysicalType", outside.Sub().I32(4).I32(4).Str("A").I32(-1));
  StoredBytes shortDictionary;
  shortDictionary.I32(1).Section("KOVOxaDof", shortDictionary.Sub().I32(1000).I32(1).Str("X"));
  StoredBytes longLength;
  longLength.I32(1).Str("KOVOxaValue").U32(0x7ffffff0).I32(0);
  StoredBytes tooLong;
  tooLong.I32(1).Str("KOVOxaValue").U32(0x80000000u);
  const StoredRefusal cases[] = {
      {"no end mark", noEnd.Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "section content ends early"},
      {"huge table", hugeTable.Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "N > KOVOxaModelPhysicalTypeMax"},
      {"number outside the table", outside.Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "iOldPhysicalType < 0 || iOldPhysicalType >= _NbConversionEntry"},
      {"dictionary past its content", shortDictionary.Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "section content ends early"},
      {"length beyond the stream", longLength.Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "iSize != oSize"},
      {"length beyond any allocation", tooLong.Bytes(), KOVOxaErrorTypeBAD_ALLOCATION_LENGTH,
       "aBuffer"},
      {"cut in a section", good.substr(0, 30), KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"},
      {"cut in the count", good.substr(0, 2), KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ReadingModel fresh(KOVSimulationFieldModelType_FEM, 4);
    EXPECT_EQ(ReadSections(c.Bytes, fresh, *Rules), E_FAIL);
    KOV_EXPECT_ERROR(c.Type, c.Text);
    EXPECT_EQ(Conversions(fresh), (std::vector<int>{-1, -1, -1, -1, -1}));
    // The failed read leaves the model free to read a stream.
    ASSERT_EQ(ReadSections(good, fresh, *Rules), S_OK);
    EXPECT_EQ(Conversions(fresh), (std::vector<int>{-1, 2, 1, 0, -1}));
    // A model that read a stream before keeps that stream's conversion.
    ReadingModel read(KOVSimulationFieldModelType_FEM, 4);
    ASSERT_EQ(ReadSections(good, read, *Rules), S_OK);
    EXPECT_EQ(ReadSections(c.Bytes, read, *Rules), E_FAIL);
    KOVTestResetErrors();
    EXPECT_EQ(Conversions(read), (std::vector<int>{-1, 2, 1, 0, -1}));
  }
}

TEST_F(SectionsBlock, ConversionsFollowTheModelsRules) {
  {
    // A current number beyond what the reading model holds is refused, even once the table
    // has grown to take it.
    auto wideRules = MakeRules("Simulation", {"A", "B", "C", "D", "E"});
    ReadingModel narrow(KOVSimulationFieldModelType_FEM, 3);
    StoredBytes b;
    b.I32(1).Section("PhysicalType", b.Sub().I32(6).I32(1).Str("E").I32(-1));
    EXPECT_EQ(ReadSections(b.Bytes(), narrow, *wideRules), E_FAIL);
    KOVPublishedError published = KOVTakePublishedError();
    KOVTestResetErrors();
    EXPECT_EQ(published.Type, KOVOxaErrorTypeBAD_P_TYPE);
    EXPECT_EQ(published.Text, "iNewPhysicalType > GetLastPhysicalType()");
    // Without the growth the table itself refuses it.
    StoredBytes small;
    small.I32(1).Section("PhysicalType", small.Sub().I32(3).I32(1).Str("E").I32(-1));
    EXPECT_EQ(ReadSections(small.Bytes(), narrow, *wideRules), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                     "iNewPhysicalType < 0 || iNewPhysicalType >= _NbConversionEntry");
  }
  {
    ReadingModel empty(KOVSimulationFieldModelType_FEM, 0);
    EXPECT_EQ(ReadSections(StoredBytes().I32(0).Bytes(), empty, *Rules), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                     "(_NbConversionEntry = iNbConversionEntry) <= 0");
  }
}

TEST_F(SectionsBlock, EachStreamConvertsByItsOwnSections) {
  // Two streams of different versions read one after the other into two models.
  StoredBytes renumbered(false);
  renumbered.I32(1).Section("PhysicalType",
                            renumbered.Sub().I32(4).I32(1).Str("C").I32(2).Str("B").I32(-1));
  ReadingModel first(KOVSimulationFieldModelType_Analysis, 4);
  ReadingModel second(KOVSimulationFieldModelType_FEM, 4);
  ASSERT_EQ(
      ReadFrame(StoredFrame({true, false, 51400}, StoredSections(false)), true, first, *Rules),
      S_OK);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr), KOVOxaValueLast);
  ASSERT_EQ(
      ReadFrame(StoredFrame({false, true, 60212}, StoredSections(true)), false, second, *Rules),
      S_OK);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValueBoundaryCondition, 0, nullptr),
            KOVOxaValueBoundaryCondition);
  EXPECT_EQ(Conversions(first), (std::vector<int>{-1, 2, 1, 0, -1}));
  EXPECT_EQ(Conversions(second), (std::vector<int>{-1, 2, 1, 0, -1}));

  // A second stream into a model that holds one is refused before any of its bytes is read,
  // and the model keeps the first stream's conversion.
  size_t left = 0;
  EXPECT_EQ(ReadFrame(StoredFrame({false, false, 60212}, renumbered.Bytes()), false, first, *Rules,
                      &left),
            E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_NbConversionEntry > 0 || _ConversionTable");
  EXPECT_EQ(left, renumbered.Bytes().size());
  EXPECT_EQ(Conversions(first), (std::vector<int>{-1, 2, 1, 0, -1}));
  // A fresh model reads it.
  ReadingModel third(KOVSimulationFieldModelType_FEM, 4);
  ASSERT_EQ(ReadSections(renumbered.Bytes(), third, *Rules), S_OK);
  EXPECT_EQ(Conversions(third), (std::vector<int>{-1, 3, 2, 0, -1}));
  EXPECT_EQ(Conversions(second), (std::vector<int>{-1, 2, 1, 0, -1}));
}

TEST_F(SectionsBlock, NeedsTheRulesInfosReadWhole) {
  // Without the rules infos no section would be read: a huge stored count must not be run.
  const std::string header = StoredHeader(false, "FEM");
  const std::string sections = StoredBytes().I32(200000000).Bytes();
  const std::string refusedInfos = StoredRulesInfos(false, 70000, 0, 1, "Simulation", 0);
  for (const std::string& infos : {std::string(), refusedInfos}) {
    SCOPED_TRACE(infos.empty() ? "no rules infos" : "refused rules infos");
    const std::string frame = header + infos + sections;
    KOVMemoryStream bytes(frame.data(), frame.size());
    Agent agent(bytes, Agent::UpStream);
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    ASSERT_EQ(agent.UnstreamModelHeader(0, type), S_OK);
    if (!infos.empty()) {
      const char* name = nullptr;
      unsigned char certified = 0;
      EXPECT_EQ(agent.UnstreamModelRulesInfos(name, certified), E_FAIL);
      KOVTestResetErrors();
    }
    const size_t before = bytes.Position();
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    EXPECT_EQ(agent.UnstreamModelSections(&model, Rules.get()), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "rules infos not read");
    EXPECT_EQ(bytes.Position(), before);
    EXPECT_EQ(Conversions(model), (std::vector<int>{-1, -1, -1, -1, -1}));
  }
}

TEST_F(SectionsBlock, ReadingArguments) {
  ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
  const std::string frame = StoredFrame({false, false, 60212}, StoredSections(false));
  KOVMemoryStream bytes(frame.data(), frame.size());
  Agent agent(bytes, Agent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* name = nullptr;
  unsigned char certified = 0;
  ASSERT_EQ(agent.UnstreamModelHeader(0, type), S_OK);
  ASSERT_EQ(agent.UnstreamModelRulesInfos(name, certified), S_OK);
  EXPECT_EQ(agent.UnstreamModelSections(nullptr, Rules.get()), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(agent.UnstreamModelSections(&model, nullptr), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iPhysicalDescriptionDirectory");
  EXPECT_EQ(agent.UnstreamModelSections(&model, Rules.get()), S_OK);
  EXPECT_EQ(Conversions(model), (std::vector<int>{-1, 2, 1, 0, -1}));
}

namespace {
// A byte stream that can tell how many bytes it holds or not, and notes the largest read asked
// of it: what a reader sized from a stored length.
class ProbedBytes : public KOVStream {
public:
  ProbedBytes(std::string iBytes, bool iTellsSize)
      : _Bytes(std::move(iBytes)), _TellsSize(iTellsSize) {}
  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override {
    MaxAsked = std::max<size_t>(MaxAsked, iSize);
    const size_t n = std::min<size_t>(iSize, _Bytes.size() - _At);
    std::memcpy(oBuffer, _Bytes.data() + _At, n);
    _At += n;
    *oRead = n;
    return S_OK;
  }
  HRESULT Write(const char*, unsigned long, unsigned long* oWritten) override {
    *oWritten = 0;
    return E_FAIL;
  }
  HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }
  HRESULT GetRemaining(unsigned long long* oRemaining) override {
    if (!_TellsSize)
      return E_NOTIMPL;
    *oRemaining = _Bytes.size() - _At;
    return S_OK;
  }
  size_t MaxAsked = 0;

private:
  std::string _Bytes;
  size_t _At = 0;
  bool _TellsSize;
};

HRESULT ReadProbed(const std::string& iSections, bool iTellsSize, ReadingModel& ioModel,
                   KOVOxaPhysicalDescriptionDirectory& iRules, size_t& oMaxAsked) {
  ProbedBytes bytes(StoredFrame({false, false, 60212}, iSections), iTellsSize);
  Agent agent(bytes, Agent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* name = nullptr;
  unsigned char certified = 0;
  EXPECT_EQ(agent.UnstreamModelHeader(0, type), S_OK);
  EXPECT_EQ(agent.UnstreamModelRulesInfos(name, certified), S_OK);
  const HRESULT result = agent.UnstreamModelSections(&ioModel, &iRules);
  oMaxAsked = bytes.MaxAsked;
  return result;
}
} // namespace

TEST_F(SectionsBlock, SectionContentIsTakenOnlyAsFarAsTheBytesGo) {
  StoredBytes large;
  large.I32(2);
  StoredBytes filler = large.Sub();
  for (int i = 0; i < 100000; ++i)
    filler.I32(i);
  large.Section("Filler", filler);
  large.Section("PhysicalType", large.Sub().I32(4).I32(3).Str("A").I32(-1));
  // A stored length far beyond the bytes: refused before a block of that length is asked for,
  // or, from a stream that cannot tell its size, read in doubling pieces as far as bytes come.
  StoredBytes cut;
  cut.I32(1).Str("Filler").U32(0x7ffffff0).Raw(filler.Bytes());
  for (bool tellsSize : {true, false}) {
    SCOPED_TRACE(tellsSize ? "size known" : "size unknown");
    ReadingModel model(KOVSimulationFieldModelType_FEM, 4);
    size_t maxAsked = 0;
    EXPECT_EQ(ReadProbed(large.Bytes(), tellsSize, model, *Rules, maxAsked), S_OK);
    EXPECT_EQ(Conversions(model), (std::vector<int>{-1, 0, 0, 1, -1}));
    ReadingModel other(KOVSimulationFieldModelType_FEM, 4);
    EXPECT_EQ(ReadProbed(cut.Bytes(), tellsSize, other, *Rules, maxAsked), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
    EXPECT_LE(maxAsked, tellsSize ? 64u : 2 * cut.Size());
  }
}
