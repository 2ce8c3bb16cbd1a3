// The message catalogs of a rules set and of the enumerations: their lines, their reading back
// through the platform's catalog reader, the meta line, and what a failure leaves on disk.
#include "ExportTestSupport.h"

#include "KOVEnv.h"
#include "KOVMsgCatalog.h"
#include "KOVOxaEnumServices.h"
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"
#include "KOVRawFile.h"

using namespace ExportTest;
using Streamer = KOVOxaPhysicalDescriptionDirectoryStreamer;

namespace {
// Catalogs are exported where the platform looks them up: <entry>/resources/msgcatalog.
class CatalogExportTest : public ScratchFixture {
protected:
  void SetUp() override {
    ScratchFixture::SetUp();
    _Catalogs = _Scratch + "/resources/msgcatalog";
    KOVSetEnv("KOVReffilesPath", _Scratch.c_str());
    KOVSetEnv("ZQX_WRT_TMP", nullptr);
  }
  void TearDown() override {
    KOVReplacingFileFailWritesAfter(-1);
    KOVSetEnv("ZQX_WRT_TMP", nullptr);
    ScratchFixture::TearDown();
  }
  std::string _Catalogs;
};

// A rules set whose names hold what a catalog line must escape, and one empty name.
std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Escapes() {
  auto rules = Make(PlateRules());
  EXPECT_EQ(RulesAccess::FromId(*rules, NODES).SetName(KOVUnicodeString("two\nlines\tand \\n\r")),
            S_OK);
  EXPECT_EQ(RulesAccess::FromId(*rules, SIZE).SetName(KOVUnicodeString("")), S_OK);
  return rules;
}

// The entry lines of each section of the enumeration catalog, in file order.
const struct {
  const char* Comment;
  int Lines;
} kEnumSections[] = {
    {"// KOVOxaValue", 23},
    {"// KOVOxaMathType", 7},
    {"// KOVOxaListType", 7},
    {"// KOVOxaPosition", 14},
    {"// KOVOxaDof", 24},
    {"// KOVOxaDataType", 7},
    {"// KOVOxaStatus", 10},
    {"// KOVOxaCompareType", 12},
    {"// KOVOxaCheckType", 6},
    {"// KOVOxaRefFrame", 4},
    {"// KOVOxaRefFrameType", 6},
    {"// KOVOxaApplyQualifier", 8},
    {"// KOVOxaSpace1DType", 4},
    {"// KOVOxaSpace2DType", 5},
    {"// KOVOxaSpace3DType", 4},
    {"// KOVOxaSpaceVectorType", 6},
    {"// KOVOxaAggregationMode", 6},
    {"// KOVOxaMeshType", 3},
    {"// KOVOxaSubType", 7},
    {"// KOVOxaComponent", 15},
    {"// KOVOxaBendingType", 5},
    {"// KOVOxaWallType", 5},
    {"// KOVOxaEntityType", 6},
    {"// KOVOxaEvalType", 3},
    {"// KOVOxaPositionData", 2},
};

// The key and text of an entry line `Key = "text" ...`, the text read back as the reader does.
void KeyAndText(const std::string& iLine, std::string& oKey, std::string& oText) {
  oKey = iLine.substr(0, iLine.find(' '));
  oText.clear();
  for (size_t k = iLine.find('"') + 1; k < iLine.size() && iLine[k] != '"'; ++k) {
    if (iLine[k] == '\\')
      ++k;
    oText += iLine[k];
  }
}
} // namespace

TEST_F(CatalogExportTest, RulesCatalogReadsBackKeyByKey) {
  auto rules = Escapes();
  Streamer streamer{KOVUnicodeString(_Catalogs)};
  ASSERT_EQ(streamer.StreamToNLS(rules.get()), S_OK) << TakeRulesError();
  const std::vector<std::string> lines = Lines(Read(_Catalogs + "/Plate.KOVNls"));
  ASSERT_EQ(lines.size(), (size_t)N);
  EXPECT_EQ(lines[0], "NONE = \"None\"; // 0");
  EXPECT_EQ(lines[NODES], "NODES = \"two\\nlines\\tand \\\\n\\r\"; // 2");
  EXPECT_EQ(lines[COORDS], "COORDS = \"<b>\\\"A&B\\\"</b>\"; // 5");
  EXPECT_EQ(lines[MATERIAL], "MATERIAL = \"Steel \\\"S235\\\" \\\\ grade\"; // 6");
  EXPECT_EQ(lines[SIZE], "SIZE = \"\"; // 8");

  for (int i = 0; i < N; ++i) {
    const KOVOxaPhysicalDescriptionBase& description = RulesAccess::FromId(*rules, i);
    EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Plate", description.GetIdentity()).BuildMessage().Std(),
              description.GetName().Std())
        << description.GetIdentity();
  }
  KOVMsgCatalog::UnloadMsgCatalog("Plate");

  // The rules' own reading of the catalog gives a fresh directory the exported names.
  std::vector<RulesType> bare = PlateRules();
  for (RulesType& type : bare)
    type.Name.clear();
  KOVOxaPhysicalDescriptionDirectory* fresh = nullptr;
  ASSERT_EQ(RulesAccess::Build("Plate", bare, fresh), S_OK);
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> owner(fresh);
  ASSERT_EQ(RulesAccess::Complete(*fresh, 1), S_OK) << TakeRulesError();
  for (int i : {NODES, COORDS, MATERIAL})
    EXPECT_EQ(RulesAccess::FromId(*fresh, i).GetName().Std(),
              RulesAccess::FromId(*rules, i).GetName().Std());
}

TEST_F(CatalogExportTest, EnumCatalogHasEverySectionAndReadsBackAsTheEnglishTexts) {
  Streamer streamer{KOVUnicodeString(_Catalogs)};
  ASSERT_EQ(streamer.StreamEnumToNLS(), S_OK) << TakeRulesError();
  const std::vector<std::string> lines = Lines(Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls"));

  // Sections in order, a blank line before each comment but the first, EvalType and
  // PositionData; every entry with a blank before its semicolon.
  size_t k = 0;
  for (const auto& section : kEnumSections) {
    const std::string comment = section.Comment;
    if (k > 0 && comment != "// KOVOxaEvalType" && comment != "// KOVOxaPositionData") {
      ASSERT_LT(k, lines.size());
      EXPECT_EQ(lines[k++], "") << "before " << comment;
    }
    ASSERT_LT(k, lines.size());
    EXPECT_EQ(lines[k++], comment);
    for (int line = 0; line < section.Lines; ++line, ++k) {
      ASSERT_LT(k, lines.size());
      EXPECT_NE(lines[k].find("\" ; // "), std::string::npos) << comment << ": " << lines[k];
    }
  }
  EXPECT_EQ(k, lines.size());

  const std::string text = Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls");
  EXPECT_NE(
      text.find("Value_INVALID_VALUE = \"Invalid type of value\" ; // 22\n\n// KOVOxaMathType"),
      std::string::npos);
  EXPECT_NE(text.find("Component_C33 = \"C33\" ; // 256\n"
                      "Component_C1 = \"C1\" ; // 1\n"
                      "Component_C2 = \"C2\" ; // 16\n"
                      "Component_C3 = \"C3\" ; // 256\n"
                      "Component_ALL = \"All\" ; // 511\n"
                      "Component_INVALID_COMPONENT = "),
            std::string::npos);
  const std::string last = "PositionData_ALL_NODES = \"All nodes\" ; // 1\n";
  EXPECT_EQ(text.substr(text.size() - last.size()), last);

  // Key by key, the reader gives back the text of each line.
  for (const std::string& line : lines) {
    if (line.empty() || line.compare(0, 2, "//") == 0)
      continue;
    std::string key, expected;
    KeyAndText(line, key, expected);
    EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("KOVOxaEnumTypes", key.c_str()).BuildMessage().Std(),
              expected)
        << key;
  }
  KOVMsgCatalog::UnloadMsgCatalog("KOVOxaEnumTypes");
  // The library's translated texts, read from this catalog, are the English ones.
  KOVOxaEnumLoadMsgCatalog();
  KOVUnicodeString translated;
  KOVOxaEnumString(KOVOxaValueDouble, translated);
  EXPECT_EQ(translated.Std(), "Double precision real");
  KOVOxaEnumString(KOVOxaPositionVirtualNode, translated);
  EXPECT_EQ(translated.Std(), KOVOxaEnumString(KOVOxaPositionVirtualNode));
}

TEST_F(CatalogExportTest, MetaLineFollowsTheVariableAtEachCall) {
  auto rules = Escapes();
  Streamer streamer{KOVUnicodeString(_Catalogs)};
  const std::string meta = "<meta charset=\"UTF-8\"/>";
  KOVSetEnv("ZQX_WRT_TMP", "");
  ASSERT_EQ(streamer.StreamToNLS(rules.get()), S_OK);
  ASSERT_EQ(streamer.StreamEnumToNLS(), S_OK);
  EXPECT_EQ(Lines(Read(_Catalogs + "/Plate.KOVNls"))[0], meta);
  EXPECT_EQ(Lines(Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls"))[0], meta);
  // The reader passes over the meta line.
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Plate", "NONE").BuildMessage().Std(), "None");
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("Plate", "MATERIAL").BuildMessage().Std(),
            "Steel \"S235\" \\ grade");
  EXPECT_EQ(KOVMsgCatalog::GetCatalogMsg("KOVOxaEnumTypes", "Value_CHARACTER").BuildMessage().Std(),
            "Character");

  KOVSetEnv("ZQX_WRT_TMP", nullptr);
  ASSERT_EQ(streamer.StreamToNLS(rules.get()), S_OK);
  EXPECT_EQ(Lines(Read(_Catalogs + "/Plate.KOVNls"))[0], "NONE = \"None\"; // 0");
  EXPECT_EQ(Lines(Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls"))[0], meta);
}

TEST_F(CatalogExportTest, FailureLeavesTheOldCatalogAndNamesTheFile) {
  auto rules = Escapes();
  Streamer streamer{KOVUnicodeString(_Catalogs)};
  ASSERT_EQ(streamer.StreamToNLS(rules.get()), S_OK);
  ASSERT_EQ(streamer.StreamEnumToNLS(), S_OK);
  const std::string oldRules = Read(_Catalogs + "/Plate.KOVNls");
  const std::string oldEnums = Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls");
  auto renamed = Make(PlateRules());

  KOVReplacingFileFailWritesAfter(10);
  EXPECT_EQ(streamer.StreamToNLS(renamed.get()), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(14, (_Catalogs + "/Plate.KOVNls").c_str()));
  KOVSetEnv("ZQX_WRT_TMP", "1"); // a changed catalog, refused as well
  EXPECT_EQ(streamer.StreamEnumToNLS(), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(14, (_Catalogs + "/KOVOxaEnumTypes.KOVNls").c_str()));
  KOVReplacingFileFailWritesAfter(-1);
  EXPECT_EQ(Read(_Catalogs + "/Plate.KOVNls"), oldRules);
  EXPECT_EQ(Read(_Catalogs + "/KOVOxaEnumTypes.KOVNls"), oldEnums);
  EXPECT_EQ(Entries(_Catalogs),
            (std::vector<std::string>{"KOVOxaEnumTypes.KOVNls", "Plate.KOVNls"}));

  // Refusals before anything is written: the rules set's name and the output directory.
  auto outside = Make(PlateRules(), "../Plate");
  EXPECT_EQ(streamer.StreamToNLS(outside.get()), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "!IsPlainName(PhysicalDescriptionDirectoryName)"));
  EXPECT_EQ(streamer.StreamToNLS(nullptr), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "iPhysicalDescriptionDirectory"));
  const std::string underFile = _Catalogs + "/Plate.KOVNls/sub";
  Streamer misplaced{KOVUnicodeString(underFile)};
  EXPECT_EQ(misplaced.StreamEnumToNLS(), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(11, underFile.c_str()));
  EXPECT_EQ(Read(_Catalogs + "/Plate.KOVNls"), oldRules);
}
