// The rules check tools on copies of the shipped rules set: what they write, what they print,
// what they refuse; and the export of a directory's HTML documentation.
#include "ExportTestSupport.h"
#include "KOVEnv.h"
#include "KOVOxaPhysicalDescriptionFactory.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVTrace.h"
#include "RulesFileSupport.h"

#include <regex>

namespace {
using Directory = KOVOxaPhysicalDescriptionDirectory;
using Factory = KOVOxaPhysicalDescriptionFactory;

class FactoryCheckTest : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    fs::copy(KOV_RULES_DIR, _Root / "ref", fs::copy_options::recursive);
    KOVSetEnv("KOVReffilesPath", Ref().c_str());
  }
  void TearDown() override {
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    KOVSetEnv("KOVReffilesPath", nullptr);
    KOVErrorFixture::TearDown();
  }
  std::string Ref() const { return _Root / "ref"; }
  std::string Official() const { return Ref() + "/SIM/60212"; }
  std::string Catalogs() const { return Ref() + "/resources/msgcatalog"; }
  // The lines of the comparison list that begin with iCommand.
  std::vector<std::string> Commands(const std::string& iCommand) const {
    std::vector<std::string> found;
    for (const std::string& line : ExportTest::Lines(_Trace.Text()))
      if (line.compare(0, iCommand.size(), iCommand) == 0)
        found.push_back(line);
    return found;
  }
  bool Traced(const std::string& iText) const {
    return _Trace.Text().find(iText) != std::string::npos;
  }
  // The shipped set as the factory loads it, for the identities and numbers of its pages.
  std::unique_ptr<const Directory> Shipped() {
    const Directory* rules = nullptr;
    EXPECT_EQ(Factory::InstanciatePhysicalDescription(60212, "Simulation", rules), S_OK);
    return std::unique_ptr<const Directory>(rules);
  }

  KOVTemporaryDirectory _Root;
  KOVTraceCapture _Trace;
};

const std::string kHash93(93, '#');
} // namespace

TEST_F(FactoryCheckTest, CertifiedCheckOfTheShippedSetMatchesItsOfficialFiles) {
  const std::string out = _Root / "out";
  ASSERT_EQ(Factory::InstanciatePhysicalDescriptionForCertifiedCheck(60212, out, "Simulation"),
            S_OK)
      << TakeRulesError();
  // The summary, the allocated size aside (it depends on the memory layout).
  const std::string summary = std::regex_replace(
      _Trace.Text(), std::regex("Allocated Memore Size =[0-9]+ Ko"), "Allocated Memore Size =# Ko");
  const std::string html = Official() + "/HTML";
  EXPECT_EQ(summary,
            kHash93 + "\nPhysicalDescription XML processing\n" +
                "  XSD used     : Simulation.xsd from : " + Official() + "\n" +
                "  XML used     : Simulation.xml from : " + Official() + "\n" +
                "  HTM produced : Simulation in : " + out + "/HTML\n" +
                "  NLS produced : Simulation.KOVNls in : " + out + "\n" +
                "  NLS produced : KOVOxaEnumTypes.KOVNls in : " + out + "\n" +
                "\nPhysicalDescription XML Check\n" + "   * Name                  = Simulation\n" +
                "   * Version               =60212\n" + "   * Certified Source      = TRUE\n" +
                "   * PhysicalType Number   =70\n" + "   * Allocated Memore Size =# Ko.\n" +
                std::string(92, '#') + "\n" + kHash93 + "\n" +
                "PhysicalDescription XML Cheker Comparator process list\n" + "diff " + out +
                "/HTML/Simulation.htm " + html + "/Simulation.htm\n" + "diff " + out +
                "/HTML/Simulation_Index.htm " + html + "/Simulation_Index.htm\n" + "diff " + out +
                "/HTML/Simulation_Header.htm " + html + "/Simulation_Header.htm\n" + "diff " + out +
                "/HTML/Simulation_AlphabeticalList.htm " + html +
                "/Simulation_AlphabeticalList.htm\n" + "diff " + out + "/Simulation.KOVNls " +
                Catalogs() + "/Simulation.KOVNls\n" + "diff " + out + "/KOVOxaEnumTypes.KOVNls " +
                Catalogs() + "/KOVOxaEnumTypes.KOVNls\n" + kHash93 + "\n");

  // The shipped pages and enumeration catalog are what the check writes; the rules set's own
  // catalog holds display names of its own, while the export writes the rules file's.
  for (const char* page : {"Simulation.htm", "Simulation_Index.htm", "Simulation_Header.htm",
                           "Simulation_AlphabeticalList.htm"})
    EXPECT_EQ(ExportTest::Read(out + "/HTML/" + page), ExportTest::Read(html + "/" + page))
        << page << ": the shipped pages are out of date";
  EXPECT_EQ(ExportTest::Read(out + "/KOVOxaEnumTypes.KOVNls"),
            ExportTest::Read(Catalogs() + "/KOVOxaEnumTypes.KOVNls"));
  auto rules = Shipped();
  ASSERT_TRUE(rules);
  ExportTest::ExpectLinkedPages(out + "/HTML", "Simulation", *rules);
  EXPECT_EQ(ExportTest::Entries(out),
            (std::vector<std::string>{"HTML", "KOVOxaEnumTypes.KOVNls", "Simulation.KOVNls"}));
}

TEST_F(FactoryCheckTest, CheckOfAFileNotYetCertifiedWritesItsCertificationFile) {
  // An output directory that does not exist yet, with a blank in its path: the commands quote it.
  // "OXA_DumpInGlobalRTV" changes nothing: the outputs are in the output directory.
  const std::string out = _Root / "out dir/check";
  KOVSetEnv("OXA_DumpInGlobalRTV", "1");
  ASSERT_EQ(Factory::InstanciatePhysicalDescriptionForCheck("", out, "Simulation"), S_OK)
      << TakeRulesError();
  EXPECT_EQ(ExportTest::Read(out + "/Simulation.crc"),
            ExportTest::Read(Official() + "/Simulation.crc"));
  EXPECT_TRUE(Traced("  CRC produced : Simulation.crc in : " + out + "\n"));
  EXPECT_TRUE(Traced("   * Certified Source      = FALSE\n"));
  EXPECT_EQ(Commands("cmp "), std::vector<std::string>{"cmp '" + out + "/Simulation.crc' " +
                                                       Official() + "/Simulation.crc"});
  const std::vector<std::string> diffs = Commands("diff ");
  ASSERT_EQ(diffs.size(), 8u);
  EXPECT_EQ(diffs[0], "diff " + Official() + "/Simulation.xsd " + Official() + "/Simulation.xsd");
  EXPECT_EQ(diffs[1], "diff " + Official() + "/Simulation.xml " + Official() + "/Simulation.xml");
  EXPECT_EQ(diffs[2],
            "diff '" + out + "/HTML/Simulation.htm' " + Official() + "/HTML/Simulation.htm");
  EXPECT_EQ(ExportTest::Read(out + "/HTML/Simulation.htm"),
            ExportTest::Read(Official() + "/HTML/Simulation.htm"));
  KOVSetEnv("OXA_DumpInGlobalRTV", nullptr);

  // A rules file of its own directory, beside a schema of its own: that schema is used and
  // certified.
  const std::string draft = _Root / "draft";
  KOVWriteFile(draft + "/Simulation.xml", KOVReadFile(Official() + "/Simulation.xml"));
  KOVWriteFile(draft + "/Simulation.xsd",
               KOVReadFile(Official() + "/Simulation.xsd") + "<!-- a draft -->\n");
  _Trace.Clear();
  const std::string draftOut = _Root / "draft-out";
  ASSERT_EQ(Factory::InstanciatePhysicalDescriptionForCheck(draft, draftOut, "Simulation"), S_OK)
      << TakeRulesError();
  EXPECT_TRUE(Traced("  XSD used     : Simulation.xsd from : " + draft + "\n"));
  KOVOxaPhysicalDescriptionHasher hasher;
  unsigned int schema = 0, rules = 0, refSchema = 0, refRules = 0;
  ASSERT_EQ(hasher.ComputeFileCRC(draft, "Simulation.xsd", schema), S_OK);
  ASSERT_EQ(hasher.ComputeFileCRC(draft, "Simulation.xml", rules), S_OK);
  ASSERT_EQ(hasher.ReadReferenceCRC(draftOut, "Simulation", "Simulation", "Simulation", refSchema,
                                    refRules),
            S_OK);
  EXPECT_EQ(refSchema, schema);
  EXPECT_EQ(refRules, rules);
  EXPECT_NE(ExportTest::Read(draftOut + "/Simulation.crc"),
            ExportTest::Read(Official() + "/Simulation.crc"));
}

TEST_F(FactoryCheckTest, RefusalsAndWhatTheyLeave) {
  const std::string out = _Root / "out";
  const std::string sim = Ref() + "/SIM/Simulation.xml";
  const std::string copy = KOVReadFile(Official() + "/Simulation.xml");

  // Certified check: a rules file in SIM wins the look-up and is never certified.
  KOVWriteFile(sim, copy);
  EXPECT_EQ(Factory::InstanciatePhysicalDescriptionForCertifiedCheck(60212, out, "Simulation"),
            E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "!(anXSDRuntimeViewDirectory == anXMLRuntimeViewDirectory)"));
  EXPECT_TRUE(Traced("WARNING :: XML Input file used is certified by VELMORA but not\n"));
  KOVWriteFile(sim, copy + "<!-- changed -->\n");
  EXPECT_EQ(Factory::InstanciatePhysicalDescriptionForCertifiedCheck(60212, out, "Simulation"),
            E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "!(aXSDCRC == aRefXSDCRC && aXMLCRC == aRefXMLCRC)"));
  EXPECT_TRUE(Traced("WARNING :: XML Input file used is not certified by VELMORA !!!\n"));
  fs::remove(sim);
  EXPECT_FALSE(fs::exists(out)); // refused before any output

  // The check of a file not certified yet: an invalid rules file fails after its certification
  // file was written, and the certification file stays.
  const std::string broken = _Root / "broken";
  std::string invalid = copy;
  invalid.replace(invalid.find("DataType=\""), 10, "DataType=\"NOT_A_TYPE");
  KOVWriteFile(broken + "/Simulation.xml", invalid);
  EXPECT_EQ(Factory::InstanciatePhysicalDescriptionForCheck(broken, out, "Simulation"), E_FAIL);
  EXPECT_EQ(TakeRulesError().Type, 1);
  EXPECT_EQ(ExportTest::Entries(out), std::vector<std::string>{"Simulation.crc"});

  // Refused before anything is looked up, printed or written.
  std::ofstream(_Root / "file") << "a regular file";
  _Trace.Clear();
  const std::string underFile = _Root / "file/out";
  const struct {
    std::string Output;
    const char* Name;
    bool Certified;
    RulesError Error;
  } refused[] = {
      {_Root / "a", "../Simulation", false, Err(6, "!IsPlainName(iName)")},
      {_Root / "a", "sub/Simulation", true, Err(6, "!IsPlainName(iName)")},
      {underFile, "Simulation", false, Err(11, underFile.c_str())},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(r.Certified ? Factory::InstanciatePhysicalDescriptionForCertifiedCheck(
                                60212, r.Output, r.Name)
                          : Factory::InstanciatePhysicalDescriptionForCheck("", r.Output, r.Name),
              E_FAIL);
    EXPECT_EQ(TakeRulesError(), r.Error) << r.Name;
    EXPECT_FALSE(fs::exists(_Root / "a"));
  }
  // The output directory refused: the header was printed, no certification file written.
  EXPECT_FALSE(fs::exists(underFile));

  // The official schema missing, while the check uses a schema of its own: the comparison list
  // needs it, so the call fails after the summary and before the commands.
  const std::string draft = _Root / "draft";
  KOVWriteFile(draft + "/Simulation.xml", copy);
  KOVWriteFile(draft + "/Simulation.xsd", KOVReadFile(Official() + "/Simulation.xsd"));
  fs::remove(Official() + "/Simulation.xsd");
  _Trace.Clear();
  EXPECT_EQ(
      Factory::InstanciatePhysicalDescriptionForCheck(draft, _Root / "draft-out", "Simulation"),
      E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "!Found || Directory.IsNull()"));
  EXPECT_TRUE(Traced("PhysicalDescription XML Cheker Comparator process list\n"));
  EXPECT_TRUE(Commands("cmp ").empty());
  EXPECT_TRUE(Commands("diff ").empty());
  EXPECT_TRUE(fs::exists(_Root / "draft-out/HTML/Simulation_Index.htm"));
  KOVWriteFile(Official() + "/Simulation.xsd", KOVReadFile(draft + "/Simulation.xsd"));

  // An official file missing: the look-up fails before anything is printed.
  fs::remove_all(Official() + "/HTML");
  _Trace.Clear();
  EXPECT_EQ(Factory::InstanciatePhysicalDescriptionForCertifiedCheck(60212, out, "Simulation"),
            E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "!Found || Directory.IsNull()"));
  EXPECT_EQ(
      _Trace.Text().rfind("Message: Unable To Locate File SIM/60212/HTML/Simulation.htm\n", 0), 0u);
  EXPECT_FALSE(Traced("PhysicalDescription XML processing"));
}

TEST_F(FactoryCheckTest, ExportRulesDataToHTMLGivesTheIndexPage) {
  auto rules = Shipped();
  ASSERT_TRUE(rules);
  const std::string docs = _Root / "docs";
  KOVUnicodeString index("unchanged");
  ASSERT_EQ(Factory::ExportRulesDataToHTML(docs, rules.get(), index), S_OK);
  EXPECT_EQ(index.Std(), docs + "/Simulation_Index.htm");
  ExportTest::ExpectLinkedPages(docs, "Simulation", *rules);
  // The factory's directory holds the catalog's display names.
  EXPECT_NE(ExportTest::Read(docs + "/Simulation.htm").find("$NAME    = Finite element mesh<br>"),
            std::string::npos);

  KOVUnicodeString kept("unchanged");
  EXPECT_EQ(Factory::ExportRulesDataToHTML(docs, nullptr, kept), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "iPhysicalDescriptionDirectory"));
  EXPECT_EQ(kept.Std(), "unchanged");
}
