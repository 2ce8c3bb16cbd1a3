// The rules factory on copies of the shipped rules set: certified, used uncertified with a
// warning, or refused, and what a bad rules file leaves behind.
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "RulesFileSupport.h"

#include <memory>
#include <regex>

namespace {
using Directory = KOVOxaPhysicalDescriptionDirectory;
using Factory = KOVOxaPhysicalDescriptionFactory;

// Relative to an entry of the search path; its number is the version Load asks for, and both parts
// come back in the expected traces, so the three change together.
const char* const kVersionDir = "SIM/60212";
// Printed ahead of each certification warning. The tests compare the whole trace with it, so its
// length and its line end count.
const char* const kBanner =
    "========================================================================\n";

// Each case works on a copy of the shipped rules set, the only entry of "KOVReffilesPath".
class FactoryCertificationTest : public KOVReffilesFixture {
protected:
  void SetUp() override {
    KOVReffilesFixture::SetUp();
    // The official files lie two directories down, in SIM/60212, and without the recursive option
    // fs::copy would leave the subdirectories out. Edits then touch only the copy under _Root.
    fs::copy(KOV_RULES_DIR, _Root / "ref", fs::copy_options::recursive);
    SetPath({Ref()});
  }
  std::string Ref() const { return _Root / "ref"; }
  std::string Official(const char* iFile) const { return Ref() + "/" + kVersionDir + "/" + iFile; }
  // Replaces the first occurrence of iFrom in the file.
  static void Edit(const std::string& iPath, const std::string& iFrom, const std::string& iTo) {
    std::string text = KOVReadFile(iPath);
    const size_t at = text.find(iFrom);
    // A text that is not found must fail the test, or a case would run on an unchanged file.
    // ASSERT leaves only Edit, though: the calling test goes on.
    ASSERT_NE(at, std::string::npos) << iFrom;
    // Only the first occurrence changes, so iFrom has to be long enough to hit the intended
    // element first.
    KOVWriteFile(iPath, text.replace(at, iFrom.size(), iTo));
  }
  static void ToCRLF(const std::string& iPath) {
    std::string text, lf = KOVReadFile(iPath);
    // Expects a file with plain line feeds: "a\nb" becomes "a\r\nb", while a line that already
    // ends in "\r\n" would get a second carriage return.
    for (char c : lf)
      text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    KOVWriteFile(iPath, text);
  }
  // Certifies the files of the official directory again, as the build does.
  void Recertify() const {
    KOVOxaPhysicalDescriptionHasher hasher;
    unsigned int schema = 0, rules = 0;
    const std::string dir = Ref() + "/" + kVersionDir;
    // Both checksums are taken from the files as they are now, so this has to run after the last
    // edit. An edit made later is refused as a changed official file.
    ASSERT_EQ(hasher.ComputeFileCRC(dir, "Simulation.xsd", schema), S_OK);
    ASSERT_EQ(hasher.ComputeFileCRC(dir, "Simulation.xml", rules), S_OK);
    ASSERT_EQ(
        hasher.WriteReferenceCRC(dir, "Simulation", "Simulation", "Simulation", schema, rules),
        S_OK);
  }
  // Loads the rules set; the directory is owned by the test.
  HRESULT Load(std::unique_ptr<const Directory>& oDirectory) {
    // The factory refuses an output pointer that is not null, so each load starts from a fresh
    // null pointer instead of the one oDirectory holds.
    const Directory* directory = nullptr;
    const HRESULT hr = Factory::InstanciatePhysicalDescription(60212, "Simulation", directory);
    // Runs after a failure too: oDirectory then becomes empty, which the tests check. A directory
    // it held from an earlier load is deleted here, after the new one was built.
    oDirectory.reset(directory);
    return hr;
  }
};
} // namespace

TEST_F(FactoryCertificationTest, TheShippedSetLoadsCertifiedAndComplete) {
  std::unique_ptr<const Directory> rules;
  ASSERT_EQ(Load(rules), S_OK);
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->IsCertifiedInputSourceFiles(), 1);
  // An empty trace means neither a misplaced nor an uncertified warning, and no message about a
  // modified schema.
  EXPECT_EQ(_Trace.Text(), "");
  EXPECT_STREQ(rules->GetPhysicalDescriptionName(), "Simulation");
  // The model and the streams rely on these identities and on the first 25 numbers.
  const struct {
    const char* Identity;
    int Number;
  } fixed[] = {{"GENERIC_SET", 1},
               {"MESH", 2},
               {"NODES", 3},
               {"ELEMENTS", 4},
               {"VIRTUAL_NODES", 5},
               {"VIRTUAL_ELEMENTS", 6},
               {"COMBINED_LOAD", 10},
               {"COMBINED_MASS", 11},
               {"COMBINED_RESTRAINT", 12},
               {"CHARAC_COLLECTOR_POINTER", 16},
               {"ENTITY_COLLECTOR_POINTER", 17},
               {"EXPRESSION_POINTER", 18},
               {"ORIENTATION_NODE", 25}};
  for (const auto& f : fixed) {
    // Starts at a number no type has here, so a call that returns S_OK without setting it shows up
    // in the comparison.
    int number = -1;
    EXPECT_EQ(rules->GetPhysicalTypeNumber(f.Identity, number), S_OK) << f.Identity;
    EXPECT_EQ(number, f.Number) << f.Identity;
  }
  // Completed: parents known, display names from the catalog.
  int nodes = 0, count = 0;
  // The call allocates this array and the caller releases it with delete[]. The count is checked
  // before the first element is read.
  int* parents = nullptr;
  ASSERT_EQ(rules->GetPhysicalTypeNumber("NODES", nodes), S_OK);
  ASSERT_EQ(rules->GetPhysicalTypeAuthorizedParents(nodes, count, parents), S_OK);
  ASSERT_EQ(count, 1);
  // 2 is the number of MESH in the table above: nodes are allowed under a mesh and nowhere else.
  EXPECT_EQ(parents[0], 2);
  delete[] parents;
  // Stays the property of the directory: it is not deleted here and must not be used once rules is
  // gone.
  const KOVOxaPhysicalDescriptionBase* mesh = nullptr;
  ASSERT_EQ(rules->GetPhysicalDescription(2, mesh), S_OK);
  // The text comes from the message catalog; the rules file itself carries DfltName="Mesh", which
  // other tests edit.
  EXPECT_EQ(mesh->GetName().Std(), "Finite element mesh");
}

// The certification file is not written again, so the load succeeds only if the checksums come out
// the same for "\n" and "\r\n".
TEST_F(FactoryCertificationTest, LineEndsDoNotChangeTheCertification) {
  ToCRLF(Official("Simulation.xml"));
  ToCRLF(Official("Simulation.xsd"));
  std::unique_ptr<const Directory> rules;
  ASSERT_EQ(Load(rules), S_OK);
  EXPECT_EQ(rules->IsCertifiedInputSourceFiles(), 1);
  EXPECT_EQ(_Trace.Text(), "");
}

TEST_F(FactoryCertificationTest, ChangedOfficialFilesAreRefused) {
  // Each case makes one small change. Dropping a comment line or adding a single line end after
  // the root element is enough to change the checksum, although the kind of line end does not
  // matter.
  const struct {
    const char* File;
    const char* From;
    const char* To;
    const char* Error;
  } cases[] = {
      {"Simulation.xml", "DfltName=\"Mesh\"", "DfltName=\"Mash\"", "aXMLCRC != aRefXMLCRC"},
      {"Simulation.xml", "  <!-- Materials. -->\n", "", "aXMLCRC != aRefXMLCRC"},
      {"Simulation.xml", "</sim:PhysicalDescriptionDirectory>",
       "</sim:PhysicalDescriptionDirectory>\n", "aXMLCRC != aRefXMLCRC"},
      {"Simulation.xsd", "Value types of the attributes", "Value types of the attribute",
       "aXSDCRC != aRefXSDCRC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + ": " + c.From);
    const std::string original = KOVReadFile(Official(c.File));
    Edit(Official(c.File), c.From, c.To);
    // Drops the messages of the previous case, so the text looked for below can only come from
    // this load.
    _Trace.Clear();
    std::unique_ptr<const Directory> rules;
    EXPECT_EQ(Load(rules), E_FAIL);
    EXPECT_FALSE(rules);
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.Error);
    // The message speaks of the schema even when the rules file is the one that changed; the path
    // at its end tells which file it was.
    EXPECT_TRUE(Traced("Message: Not authorized to modified Schema : " + Official(c.File) + "\n"));
    // Without this the change to the rules file would still be there in the schema case, which is
    // meant to have a single difference.
    KOVWriteFile(Official(c.File), original);
  }
}

TEST_F(FactoryCertificationTest, ARulesFileElsewhereIsUsedUncertifiedWithAWarning) {
  // Unchanged, in SIM of another entry: certified but misplaced.
  KOVWriteFile(_Root / "user/SIM/Simulation.xml", KOVReadFile(Official("Simulation.xml")));
  // The official entry comes first, yet the file in SIM of the second entry is the one used, as
  // the trace below shows.
  SetPath({Ref(), _Root / "user"});
  std::unique_ptr<const Directory> rules;
  ASSERT_EQ(Load(rules), S_OK);
  // The content still matches the certification file; the place alone makes the result 0.
  EXPECT_EQ(rules->IsCertifiedInputSourceFiles(), 0);
  EXPECT_EQ(_Trace.Text(), std::string(kBanner) +
                               "WARNING :: XML Input file used is certified by VELMORA but not\n"
                               "           located at the right place!!!\n"
                               "XML Input file used : " +
                               (_Root / "user/SIM/Simulation.xml") + "\n");

  // Changed there: not certified, validated against the whole schema, loaded all the same.
  Edit(_Root / "user/SIM/Simulation.xml", "DfltName=\"Mesh\"", "DfltName=\"Plate mesh\"");
  _Trace.Clear();
  // Loading again into the same pointer replaces the first directory, which is freed.
  ASSERT_EQ(Load(rules), S_OK);
  EXPECT_EQ(rules->IsCertifiedInputSourceFiles(), 0);
  EXPECT_EQ(_Trace.Text(), std::string(kBanner) +
                               "WARNING :: XML Input file used is not certified by VELMORA !!!\n"
                               "XML Input file used : " +
                               (_Root / "user/SIM/Simulation.xml") + "\n");
}

TEST_F(FactoryCertificationTest, AnUncertifiedRulesFileIsValidatedAgainstTheWholeSchema) {
  // An undefined type passes the schema without its identity constraints (a certified file is
  // refused by the reader instead); uncertified, the schema's key references refuse it.
  KOVWriteFile(_Root / "user/SIM/Simulation.xml", KOVReadFile(Official("Simulation.xml")));
  // Only the reference changes and the file stays well formed, so nothing but the key references
  // of the schema can object.
  Edit(_Root / "user/SIM/Simulation.xml", "<sim:Child ID=\"AXIS_SYSTEM\"/>",
       "<sim:Child ID=\"NO_SUCH_TYPE\"/>");
  SetPath({Ref(), _Root / "user"});
  std::unique_ptr<const Directory> rules;
  EXPECT_EQ(Load(rules), E_FAIL);
  EXPECT_FALSE(rules);
  const KOVPublishedError error = KOVTakePublishedError();
  EXPECT_EQ(error.Type, KOVOxaErrorTypeKO);
  // A search from the end limited to position 0 tests how the text begins. The rest is the
  // parser's wording and is not fixed here, apart from the place.
  EXPECT_EQ(error.Text.rfind("identity constraint key", 0), 0u) << error.Text;
  EXPECT_NE(error.Text.find(" at line "), std::string::npos) << error.Text;
}

TEST_F(FactoryCertificationTest, ASchemaAwayFromTheCertificationFileIsReportedAndUsed) {
  // The certification file in one entry, the schema and the rules file in the next.
  const std::string other = _Root / "other";
  fs::create_directories(other + "/" + kVersionDir);
  // The files are moved, not copied, so the certification file stays alone in the first entry and
  // the look-up finds the other two only in the second.
  for (const char* file : {"Simulation.xml", "Simulation.xsd"})
    fs::rename(Official(file), other + "/" + kVersionDir + "/" + file);
  SetPath({Ref(), other});
  std::unique_ptr<const Directory> rules;
  ASSERT_EQ(Load(rules), S_OK);
  EXPECT_EQ(rules->IsCertifiedInputSourceFiles(), 1); // the rules file is beside its schema
  // The same message goes with a refusal when a checksum differs. Here the contents match, so it
  // is only traced and the load succeeds.
  EXPECT_EQ(_Trace.Text(), "Message: Not authorized to modified Schema : " + other + "/" +
                               kVersionDir + "/Simulation.xsd\n");
}

TEST_F(FactoryCertificationTest, TheCertificationFileIsRequired) {
  fs::remove(Official("Simulation.crc"));
  std::unique_ptr<const Directory> rules;
  EXPECT_EQ(Load(rules), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!Found || Directory.IsNull()");
  EXPECT_TRUE(Traced("Message: Unable To Locate File SIM/60212/Simulation.crc\n"));

  // One written for other file names.
  KOVOxaPhysicalDescriptionHasher hasher;
  // One of the three names is "Analysis", which Load never asks for. The error expected below is
  // not the one for a changed official file, so this refusal can be told apart from a checksum
  // that differs.
  ASSERT_EQ(hasher.WriteReferenceCRC(Ref() + "/" + kVersionDir, "Simulation", "Analysis",
                                     "Simulation", 1, 2),
            S_OK);
  EXPECT_EQ(Load(rules), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "CRCCouple[0][0] != aXSDCRC || CRCCouple[1][0] != aXMLCRC");
}

TEST_F(FactoryCertificationTest, BadCallsAreRefusedBeforeAnyFileIsTouched) {
  KOVSetEnv("KOVReffilesPath", nullptr); // a look-up would record error 3
  // Any address that is not null would do, as the call has to refuse it without reading through
  // it. It must not go to Load or a smart pointer, which would delete it.
  const Directory* held = reinterpret_cast<const Directory*>(this);
  EXPECT_EQ(Factory::InstanciatePhysicalDescription(60212, "Simulation", held), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "oDescriptionDirectory");
  const Directory* none = nullptr;
  // The name becomes part of file names, so one with directory separators is refused before it can
  // lead out of the searched directories.
  EXPECT_EQ(Factory::InstanciatePhysicalDescription(60212, "../ref/Simulation", none), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!IsPlainName(iName)");
  EXPECT_EQ(none, nullptr);
}

TEST_F(FactoryCertificationTest, TwoCallsGiveTwoDirectories) {
  std::unique_ptr<const Directory> first, second;
  ASSERT_EQ(Load(first), S_OK);
  ASSERT_EQ(Load(second), S_OK);
  EXPECT_NE(first.get(), second.get());
  // Destroying the first directory before using the second shows that they share no data a caller
  // could lose.
  first.reset();
  int number = 0;
  EXPECT_EQ(second->GetPhysicalTypeNumber("MESH", number), S_OK);
}

TEST_F(FactoryCertificationTest, ABadRulesFileIsRefusedWithItsPlaceAndLeavesNoDirectory) {
  // Certified (changed in the official directory, then certified again) the schema is used
  // without its identity constraints and the reader itself refuses what they would; used
  // uncertified from another entry, the whole schema refuses it first.
  const struct {
    const char* Name;
    // Chooses the file to edit, whether it is certified again and which entries are searched.
    bool Certified;
    // Null stands for an empty rules file: nothing is edited and To is not used.
    const char* From;
    const char* To;
    // KO goes with the cases refused by the parser, which are those with a null Text; the others
    // carry a type and a text of their own.
    KOVOxaErrorType Type;
    const char* Text; // the text before its place; null: the parser's own message
    int Line;         // where the parse stopped; 0: not parsed, the text has no place
  } cases[] = {
      {"not well formed", false, "</sim:PhysicalDescriptionDirectory>",
       "</sim:PhysicalDescriptionDirector>", KOVOxaErrorTypeKO, nullptr, 393},
      // No parse: the checksum of an empty file is refused first.
      {"empty", false, nullptr, "", KOVOxaErrorTypeINVALID_CONDITION, "_NbFileLines <= 0", 0},
      {"breaks the schema", true, "<sim:Child ID=\"NODES\" Mandatory=\"true\"",
       "<sim:Child ID=\"NODES\" Mandatory=\"yes\"", KOVOxaErrorTypeKO, nullptr, 23},
      {"unknown identity", false, "<sim:AuthorizedValues ID=\"NODE\"/>",
       "<sim:AuthorizedValues ID=\"NO_SUCH_TYPE\"/>", KOVOxaErrorTypeKO, nullptr, 393},
      {"unknown identity, certified", true, "<sim:AuthorizedValues ID=\"NODE\"/>",
       "<sim:AuthorizedValues ID=\"NO_SUCH_TYPE\"/>", KOVOxaErrorTypeBAD_PHYSICAL_TYPE_IDENTIFIER,
       "NO_SUCH_TYPE", 151},
      {"duplicate identity", false, "<sim:Identifier ID=\"NODES\"", "<sim:Identifier ID=\"MESH\"",
       KOVOxaErrorTypeKO, nullptr, 33},
      {"duplicate identity, certified", true, "<sim:Identifier ID=\"NODES\"",
       "<sim:Identifier ID=\"MESH\"", KOVOxaErrorTypeINVALID_CONDITION,
       "_PhysicalDescriptionFinder->Insert(aPhysicalDescription) != 1", 33},
      {"bad cardinality", false, "Cardinality=\"0-1\"", "Cardinality=\"2-1\"",
       KOVOxaErrorTypeINVALID_CONDITION, "CardinalityValues[1] <= CardinalityValues[0]", 25},
      {"a child naming an undefined type", false, "<sim:Child ID=\"AXIS_SYSTEM\"/>",
       "<sim:Child ID=\"NO_SUCH_TYPE\"/>", KOVOxaErrorTypeKO, nullptr, 393},
      {"a child naming an undefined type, certified", true, "<sim:Child ID=\"AXIS_SYSTEM\"/>",
       "<sim:Child ID=\"NO_SUCH_TYPE\"/>", KOVOxaErrorTypeBAD_PHYSICAL_TYPE_IDENTIFIER,
       "NO_SUCH_TYPE", 27},
  };
  // Read before any case changes the file, then used as the starting point of each case so that
  // edits do not add up.
  const std::string shipped = KOVReadFile(Official("Simulation.xml"));
  const std::string user = _Root / "user/SIM/Simulation.xml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = c.Certified ? Official("Simulation.xml") : user;
    KOVWriteFile(file, c.From ? shipped : "");
    if (c.From)
      Edit(file, c.From, c.To);
    // Has to follow the edit: otherwise the checksum comparison would refuse the file and neither
    // the schema nor the reader would see the mistake.
    if (c.Certified)
      Recertify();
    SetPath(c.Certified ? std::initializer_list<std::string>{Ref()}
                        : std::initializer_list<std::string>{Ref(), _Root / "user"});
    std::unique_ptr<const Directory> rules;
    EXPECT_EQ(Load(rules), E_FAIL);
    EXPECT_FALSE(rules);
    const KOVPublishedError error = KOVTakePublishedError();
    EXPECT_EQ(error.Type, c.Type) << error;
    std::smatch place;
    if (c.Line == 0) {
      EXPECT_EQ(error.Text, c.Text);
    } else if (std::regex_match(
                   error.Text, place,
                   std::regex("([\\s\\S]+) at line (\\d+), column (\\d+) of Simulation"))) {
      if (c.Text) {
        EXPECT_EQ(place[1].str(), c.Text);
      }
      EXPECT_EQ(std::stoi(place[2].str()), c.Line) << error;
      // The column is only required to be present and positive; the cases fix the line alone.
      EXPECT_GT(std::stoi(place[3].str()), 0) << error;
    } else {
      ADD_FAILURE() << "no place in " << error;
    }
    KOVTestResetErrors();
    // Only the rules file is put back. The certification file keeps the checksums of the last
    // certified case, which does no harm to the order here: a certified case writes it again and
    // the others load the user file.
    KOVWriteFile(Official("Simulation.xml"), shipped);
    // Certified cases never create this file; fs::remove returns false for a missing file and does
    // not throw.
    fs::remove(user);
  }
}

TEST_F(FactoryCertificationTest, ADirectoryThatCannotBeCompletedIsNotHandedOut) {
  // Valid and readable, but without a single physical type: completion refuses it.
  KOVWriteFile(Official("Simulation.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<sim:PhysicalDescriptionDirectory xmlns:sim=\"urn:com:velmora:Simulation\" "
               "Version=\"60212\"/>\n");
  // Gets the new content past the checksum comparison, so that the load reaches the completion
  // step.
  Recertify();
  // A plain pointer instead of Load, to see that the factory itself leaves the output null after a
  // late failure.
  const Directory* rules = nullptr;
  EXPECT_EQ(Factory::InstanciatePhysicalDescription(60212, "Simulation", rules), E_FAIL);
  EXPECT_EQ(rules, nullptr);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_NbOfPhysicalDescription <= 1");
}
