// Location of the files of a rules set along "KOVReffilesPath".
#include "FactoryTestAccess.h"
#include "RulesFileSupport.h"

namespace {
using Access = KOVOxaPhysicalDescriptionFactoryTestAccess;
using String = KOVUnicodeString;

// Builds small trees below a root of its own. Touch makes a file with some content, and Under
// gives the absolute path that goes into the variable.
class LocationTest : public KOVReffilesFixture {
protected:
  void Touch(const std::string& iRelative) const { KOVWriteFile(_Root / iRelative, "x"); }
  std::string Under(const std::string& iRelative) const { return _Root / iRelative; }
};
} // namespace

TEST_F(LocationTest, TheFirstEntryHoldingTheFileWins) {
  Touch("A/SIM/60212/Mesh.crc");
  Touch("B/SIM/60212/Mesh.crc");
  Touch("B/SIM/60212/Only.crc");
  SetPath({Under("A"), Under("B")});
  String dir("untouched");
  // The result is the directory that holds the file, with the version part included, not the entry
  // of the path.
  EXPECT_EQ(Access::Hasher(60212, "Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("A/SIM/60212"));
  EXPECT_EQ(Access::Hasher(60212, "Only", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("B/SIM/60212"));

  dir = "untouched";
  EXPECT_EQ(Access::Hasher(60212, "None", dir), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!Found || Directory.IsNull()");
  EXPECT_EQ(dir.Std(), "untouched"); // a single look-up leaves it as it was
  EXPECT_NE(_Trace.Text().find("Message: Unable To Locate File SIM/60212/None.crc\n"),
            std::string::npos);

  // With the trace flag at 0 a file that is not found is no failure: the call returns S_OK and
  // empties the directory. Callers must test the directory, not only the HRESULT.
  String search("stale");
  EXPECT_EQ(Access::Search("SIM/60212/None.crc", search, 0, 1), S_OK); // quiet: no error
  EXPECT_TRUE(search.IsNull());
  KOVExpectNoError();
}

TEST_F(LocationTest, EmptyEntriesArePassedOver) {
  // A relative path that is readable from the file system's root: an empty entry taken as a
  // directory would find it there and stop the walk.
  const std::string relative = Under("B/probe").substr(1);
  Touch("B/probe");
  Touch("C/" + relative);
  SetPath({"", Under("C"), ""});
  String dir;
  EXPECT_EQ(Access::Search(String(relative), dir, 1, 1), S_OK);
  EXPECT_EQ(dir.Std(), Under("C"));
}

TEST_F(LocationTest, AnUnsetVariableFailsEveryLookUp) {
  KOVSetEnv("KOVReffilesPath", nullptr);
  String dir("stale");
  EXPECT_EQ(Access::File(60212, "Mesh", dir), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "KOVReffilesPath = KOVGetOfficialVariable(\"KOVReffilesPath\")");
  EXPECT_TRUE(dir.IsNull());
  // The quiet flag covers a missing file only. Without the variable there is no path to walk, and
  // that remains an error.
  EXPECT_EQ(Access::Search("SIM/Mesh.xml", dir, 0, 1), E_FAIL); // quiet look included
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "KOVReffilesPath = KOVGetOfficialVariable(\"KOVReffilesPath\")");
}

// The whole path is searched for SIM/Mesh.xml before the versioned SIM/60212/Mesh.xml is tried. B
// therefore wins although A comes first and has a versioned file.
TEST_F(LocationTest, AnUnversionedRulesFileInAnyEntryWins) {
  Touch("A/SIM/60212/Mesh.xml");
  Touch("B/SIM/Mesh.xml");
  SetPath({Under("A"), Under("B")});
  String dir;
  EXPECT_EQ(Access::File(60212, "Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("B/SIM"));
  SetPath({Under("A")});
  EXPECT_EQ(Access::File(60212, "Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("A/SIM/60212"));
  // Another version does not stand in: 60212 is present, but 51600 fails.
  EXPECT_EQ(Access::File(51600, "Mesh", dir), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!Found || Directory.IsNull()");
  EXPECT_TRUE(dir.IsNull());
  EXPECT_NE(_Trace.Text().find("Unable To Locate File SIM/51600/Mesh.xml"), std::string::npos);
  // The unversioned look is the quiet one, so the trace names only the versioned file.
  EXPECT_EQ(_Trace.Text().find("Unable To Locate File SIM/Mesh.xml"), std::string::npos);
}

TEST_F(LocationTest, OnlyTheCatalogLookUpCutsEntriesBeforeReffiles) {
  Touch("views/bin/resources/msgcatalog/Mesh.KOVNls");
  Touch("views/bin/reffiles/SIM/60212/HTML/Mesh.htm");
  Touch("two/resources/msgcatalog/Twice.KOVNls");
  // The catalog look-up cuts the entry before "reffiles" and adds resources/msgcatalog. In the
  // second entry a cut at the last occurrence would leave two/reffiles and miss the file. The path
  // of the root itself must not contain "reffiles", or the cut would fall there.
  SetPath({Under("views/bin/reffiles"), Under("two/reffiles/reffiles")});
  String dir;
  EXPECT_EQ(Access::Catalog("Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("views/bin/resources/msgcatalog"));
  EXPECT_EQ(Access::Catalog("Twice", dir), S_OK); // the first occurrence decides
  EXPECT_EQ(dir.Std(), Under("two/resources/msgcatalog"));
  EXPECT_EQ(Access::Html(60212, "Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("views/bin/reffiles/SIM/60212/HTML"));

  // An entry that begins with "reffiles" leaves nothing: it is passed over.
  SetPath({"reffiles", Under("views/bin/reffiles")});
  EXPECT_EQ(Access::Catalog("Mesh", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("views/bin/resources/msgcatalog"));
}

TEST_F(LocationTest, APreferredSchemaDirectoryIsTakenWithoutTheVariable) {
  Touch("mine/Simulation.xsd");
  Touch("ref/SIM/60212/Simulation.xsd");
  KOVSetEnv("KOVReffilesPath", nullptr);
  String dir;
  // The file is in the preferred directory, so the unset variable is not noticed.
  EXPECT_EQ(Access::Schema(60212, "Simulation", Under("mine"), dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("mine"));
  SetPath({Under("ref")});
  // A preferred directory without the schema is no error; the search goes on along the variable,
  // as it does for an empty preference.
  EXPECT_EQ(Access::Schema(60212, "Simulation", Under("elsewhere"), dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("ref/SIM/60212"));
  EXPECT_EQ(Access::Schema(60212, "Simulation", "", dir), S_OK);
  EXPECT_EQ(dir.Std(), Under("ref/SIM/60212"));
}

TEST_F(LocationTest, SchemaNames) {
  // Only the exact name "Simulation" has its own schema. Case and length both count, and every
  // other name here, the empty one included, gets "Analysis".
  const struct {
    const char* Name;
    const char* Schema;
  } cases[] = {{"Simulation", "Simulation"},
               {"simulation", "Analysis"},
               {"Simulations", "Analysis"},
               {"", "Analysis"},
               {"Mesh", "Analysis"}};
  for (const auto& c : cases)
    EXPECT_EQ(Access::XSDName(c.Name).Std(), c.Schema) << c.Name;
  // Equal addresses show that the result is a lasting string and not one made for each call.
  EXPECT_EQ(&Access::XSDName("Simulation"), &Access::XSDName("Simulation"));
}

TEST_F(LocationTest, NamesThatAreNotPlainAreRefusedBeforeAnyLookUp) {
  KOVSetEnv("KOVReffilesPath", nullptr); // a look-up would fail with error 3 instead
  // The backslash and colon forms are refused on every platform, as are the slash, the empty name
  // and "..".
  for (const char* name : {"../Simulation", "a/b", "a\\b", "C:rules", "", "..", "/etc/passwd"}) {
    String dir("kept");
    EXPECT_EQ(Access::File(60212, name, dir), E_FAIL) << name;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!IsPlainName(iName)");
    EXPECT_TRUE(dir.IsNull()); // the rules file look-up empties it on every failure
    // The two look-ups differ on failure: the rules file look-up empties the directory, and the
    // catalog look-up leaves it as it was.
    dir = "kept";
    EXPECT_EQ(Access::Catalog(name, dir), E_FAIL) << name;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!IsPlainName(iName)");
    EXPECT_EQ(dir.Std(), "kept");
  }
}
