// The HTML pages of a rules set: their bytes, their links, the escaping of the texts of the
// rules, and what a failure leaves on disk.
#include "ExportTestSupport.h"

#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"
#include "KOVRawFile.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace ExportTest;
using Streamer = KOVOxaPhysicalDescriptionDirectoryStreamer;

namespace {
// The position in this array is the index used on every vector that Pages returns: 0 is the
// content page, 1 the list, 2 the header, 3 the index page. The failure test relies on the content
// page being at 0, because it checks that one apart from the other three.
const char* const kPageSuffixes[] = {".htm", "_AlphabeticalList.htm", "_Header.htm", "_Index.htm"};

class HTMLExportTest : public ScratchFixture {
protected:
  // Puts both fault switches back to -1, the value that stands for no limit, so that a test which
  // ends while one is set does not make the exports of the next test fail.
  void TearDown() override {
    KOVReplacingFileFailWritesAfter(-1);
    KOVReplacingFileFailBeginsAfter(-1);
    ScratchFixture::TearDown();
  }
  // The four pages of Plate in iDirectory, in the order of kPageSuffixes.
  std::vector<std::string> Pages(const std::string& iDirectory, const char* iBase = "Plate") {
    std::vector<std::string> pages;
    for (const char* suffix : kPageSuffixes)
      pages.push_back(Read(iDirectory + "/" + iBase + suffix));
    return pages;
  }
};

// The content page expected for PlateRules, byte for byte. The number of an anchor is the index of
// the description, with NONE at 0, and every link is that index behind a '#'. Texts of the rules
// are escaped and the markup around them is not: the name <b>"A&B"</b> must come out as
// &lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;.
const char kPlateContent[] =
    "<html>\n<body bgcolor=#FFFFFF text=#000000 link=#0000FF vlink=#CC0000 alink=#00CC00>\n"
    "<!--mstheme--><font size=\"1\" face=\"Verdana, Arial, Helvetica\">\n"
    "<a name=0></a>// 0<br>\n"
    "$ID      = <a href=#0>NONE</a><br>\n"
    "$NAME    = None<br>\n"
    "$CATEGORY = NONE<br>\n"
    "<br>\n"
    "<a name=1></a>// 1<br>\n"
    "$ID      = <a href=#1>MESH</a><br>\n"
    "$NAME    = Mesh<br>\n"
    "$DTYPE    = SET<br>\n"
    "$CATEGORY = SET<br>\n"
    "$CHILD   = <a href=#2>NODES</a> [!]<br>\n"
    "$CHILD   = <a href=#3>ELEMENTS</a> [1~5]<br>\n"
    "$CHILD   = <a href=#4>TEMPERATURE</a> {$DIM=2} [!#]<br>\n"
    "$CHILD   = <a href=#5>COORDS</a> {$DIM=1, 3; $RANGE=<a href=#8>SIZE</a>; "
    "$REF=<a href=#2>NODES</a>,<a href=#3>ELEMENTS</a>} [%]<br>\n"
    "$CHILD   = <a href=#7>STRESS</a><br>\n"
    "<br>\n"
    "<a name=2></a>// 2<br>\n"
    "$ID      = <a href=#2>NODES</a><br>\n"
    "$NAME    = Nodes<br>\n"
    "$DTYPE    = SET<br>\n"
    "$CATEGORY = NODE<br>\n"
    "$PARENT  = <a href=#1>MESH</a><br>\n"
    "$APPLYBY = <a href=#6>MATERIAL</a><br>\n"
    "<br>\n"
    "<a name=3></a>// 3<br>\n"
    "$ID      = <a href=#3>ELEMENTS</a><br>\n"
    "$NAME    = Elements<br>\n"
    "$DTYPE    = ENTITY<br>\n"
    "$CATEGORY = ELEMENT [QUAD&lt;4&gt;]<br>\n"
    "$DOF     = TRANSLATION_X, CLAMP, <br>\n"
    "$PARENT  = <a href=#1>MESH</a><br>\n"
    "$APPLYBY = <a href=#6>MATERIAL</a><br>\n"
    "<br>\n"
    "<a name=4></a>// 4<br>\n"
    "$ID      = <a href=#4>TEMPERATURE</a><br>\n"
    "$NAME    = Temperature<br>\n"
    "$DTYPE    = CHARACTERISTIC<br>\n"
    "$VTYPE   = DOUBLE<br>\n"
    "$MTYPE   = SCALAR<br>\n"
    "$UNIT    = K<br>\n"
    "$PARENT  = <a href=#1>MESH</a><br>\n"
    "<br>\n"
    "<a name=5></a>// 5<br>\n"
    "$ID      = <a href=#5>COORDS</a><br>\n"
    "$NAME    = &lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;<br>\n"
    "$DTYPE    = CHARACTERISTIC<br>\n"
    "$VTYPE   = DOUBLE<br>\n"
    "$MTYPE   = VECTOR[3]<br>\n"
    "$UNIT    = m&amp;m<br>\n"
    "$PARENT  = <a href=#1>MESH</a><br>\n"
    "<br>\n"
    "<a name=6></a>// 6<br>\n"
    "$ID      = <a href=#6>MATERIAL</a><br>\n"
    "$NAME    = Steel &quot;S235&quot; \\ grade<br>\n"
    "$DTYPE    = ENTITY<br>\n"
    "$CATEGORY = MATERIAL<br>\n"
    "$APPLYTO = <a href=#3>ELEMENTS</a> <STRONG><FONT color=#990066>2D</FONT></STRONG> "
    "{$POS=ELEMENT}<br>\n"
    "$APPLYTO = <a href=#2>NODES</a> {$POS=NODE}<br>\n"
    "<br>\n"
    "<a name=7></a>// 7<br>\n"
    "$ID      = <a href=#7>STRESS</a><br>\n"
    "$NAME    = Stress<br>\n"
    "$DTYPE    = CHARACTERISTIC<br>\n"
    "$VTYPE   = DOUBLE {$VAL=<a href=#2>NODES</a>,<br>\n"
    // 28 + strlen("DOUBLE") blanks
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;<a href=#3>ELEMENTS</a>}<br>\n"
    "$MTYPE   = TENSOR[4x2]<br>\n"
    "$UNIT    = NONE<br>\n"
    "$PARENT  = <a href=#1>MESH</a><br>\n"
    "<br>\n"
    "<a name=8></a>// 8<br>\n"
    "$ID      = <a href=#8>SIZE</a><br>\n"
    "$NAME    = Size<br>\n"
    "$DTYPE    = CHARACTERISTIC<br>\n"
    "$VTYPE   = INTEGER<br>\n"
    "$MTYPE   = VECTOR[?]<br>\n"
    "$UNIT    = NONE<br>\n"
    "</font>\n</body>\n</html>\n";

// The parentheses hold the base name and the version number of the rules set. The base target
// "list" has to match a frame name in the index page.
const char kPlateHeader[] =
    "<html>\n  <head>\n    <base target=\"list\">\n  </head>\n  <body>\n"
    "    <p align=\"center\" style=\"MARGIN-TOP: 2px\"><b> <font size=\"6\">Physical Types "
    "Description &nbsp; (Plate 60212) </font></b>    </p>\n"
    "    <p align=\"center\">&nbsp;</p>\n  </body>\n</html>\n";

// Ties the other three pages together as frames. The sources are bare file names, so the four
// pages must stand in the same directory, and the frame names "list" and "content" are the targets
// that the header and list pages refer to.
const char kPlateIndex[] =
    "<html>\n  <head>\n    <title>Viewer</title>\n  </head>\n  <frameset rows=\"77,*\">\n"
    "    <frame name=\"banner\" scrolling=\"no\" noresize target=\"list\" "
    "src=\"Plate_Header.htm\">\n"
    "    <frameset cols=\"300,*\">\n"
    "      <frame name=\"list\" target=\"content\" src=\"Plate_AlphabeticalList.htm\">\n"
    "      <frame name=\"content\" src=\"Plate.htm\">\n"
    "    </frameset>\n  </frameset>\n</html>\n";

// The part of the list page that does not depend on the rules, shared by the tests below. Its base
// target sends a click on an identity to the "content" frame of the index page.
const char kListBegin[] =
    "<html>\n<head>\n<base target=content>\n</head>\n<body bgcolor=#FFFFFF text=#000000 "
    "link=#0000FF vlink=#CC0000 alink=#00CC00>\n<!--mstheme--><font face=\"Verdana, Arial, "
    "Helvetica\">\n<b><font size=\"2\"><i>Alphabetical List:</i></font></b><br>\n";
} // namespace

// Compares whole pages, so any change to the layout of the output, even a blank, must be made in
// the expected texts too.
TEST_F(HTMLExportTest, PagesAreWrittenAsSpecifiedWithTheRulesTextsEscaped) {
  auto rules = Make(PlateRules());
  Streamer streamer{KOVUnicodeString(_Scratch)};
  // The name stays null until an export has succeeded; only then does it give the path of the
  // index page.
  EXPECT_TRUE(streamer.GetHTMLHeaderFullAccessName().IsNull());
  ASSERT_EQ(streamer.StreamToHTML(rules.get()), S_OK) << TakeRulesError();
  EXPECT_EQ(streamer.GetHTMLHeaderFullAccessName().Std(), _Scratch + "/Plate_Index.htm");

  const std::vector<std::string> pages = Pages(_Scratch);
  EXPECT_EQ(pages[0], kPlateContent);
  EXPECT_EQ(pages[2], kPlateHeader);
  EXPECT_EQ(pages[3], kPlateIndex);
  // Each heading is the decimal code of the first character, 67 for C and 69 for E. The links keep
  // the index of the description, not its place in the sorted list: COORDS comes first here but
  // links to #5.
  EXPECT_EQ(pages[1], std::string(kListBegin) +
                          "<p><font size=\"1\"><b><i>&#67</i></b><br>\n"
                          "<a href=Plate.htm#5>COORDS</a><br>\n</font>\n</p>\n"
                          "<p><font size=\"1\"><b><i>&#69</i></b><br>\n"
                          "<a href=Plate.htm#3>ELEMENTS</a><br>\n</font>\n</p>\n"
                          "<p><font size=\"1\"><b><i>&#77</i></b><br>\n"
                          "<a href=Plate.htm#6>MATERIAL</a><br>\n"
                          "<a href=Plate.htm#1>MESH</a><br>\n</font>\n</p>\n"
                          "<p><font size=\"1\"><b><i>&#78</i></b><br>\n"
                          "<a href=Plate.htm#2>NODES</a><br>\n"
                          "<a href=Plate.htm#0>NONE</a><br>\n</font>\n</p>\n"
                          "<p><font size=\"1\"><b><i>&#83</i></b><br>\n"
                          "<a href=Plate.htm#8>SIZE</a><br>\n"
                          "<a href=Plate.htm#7>STRESS</a><br>\n</font>\n</p>\n"
                          "<p><font size=\"1\"><b><i>&#84</i></b><br>\n"
                          "<a href=Plate.htm#4>TEMPERATURE</a><br>\n</font>\n</p>\n"
                          "</body>\n</html>\n");
  ExpectLinkedPages(_Scratch, "Plate", *rules);
  // Readable as any file the process makes, not private as a temporary is.
  struct stat status;
  ASSERT_EQ(stat((_Scratch + "/Plate_Index.htm").c_str(), &status), 0);
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the mode expected below is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
  // Nothing but the four pages: no temporary is left behind.
  EXPECT_EQ(Entries(_Scratch), (std::vector<std::string>{"Plate.htm", "Plate_AlphabeticalList.htm",
                                                         "Plate_Header.htm", "Plate_Index.htm"}));
}

// The identities are given out of order on purpose: the links show the index in this input,
// counted from 1 because NONE takes 0, while the order of the lines shows the sort.
TEST_F(HTMLExportTest, IdentitiesAreGroupedByFirstCharacterInByteOrder) {
  // Identities that begin with a digit share one "#" group; a letter gets its character code
  // as heading; any other character, no heading.
  auto rules = Make({{"ANGLE", "", kSet, 16},
                     {"2D_AXIS", "", kSet, 16},
                     {"_X", "", kSet, 16},
                     {"AXIS", "", kSet, 16},
                     {"3D", "", kSet, 16},
                     {"a_lower", "", kSet, 16}},
                    "Analysis");
  Streamer streamer{KOVUnicodeString(_Scratch)};
  ASSERT_EQ(streamer.StreamToHTML(rules.get()), S_OK) << TakeRulesError();
  // The order follows the byte values: '2' is 50, 'A' 65, 'N' 78, '_' 95 and 'a' 97, so the
  // lower-case identity comes after the underscore. The digits share heading 35, the code of '#'.
  // Neither _X nor a_lower has a heading.
  EXPECT_EQ(Read(_Scratch + "/Analysis_AlphabeticalList.htm"),
            std::string(kListBegin) + "<p><font size=\"1\"><b><i>&#35</i></b><br>\n"
                                      "<a href=Analysis.htm#2>2D_AXIS</a><br>\n"
                                      "<a href=Analysis.htm#5>3D</a><br>\n</font>\n</p>\n"
                                      "<p><font size=\"1\"><b><i>&#65</i></b><br>\n"
                                      "<a href=Analysis.htm#1>ANGLE</a><br>\n"
                                      "<a href=Analysis.htm#4>AXIS</a><br>\n</font>\n</p>\n"
                                      "<p><font size=\"1\"><b><i>&#78</i></b><br>\n"
                                      "<a href=Analysis.htm#0>NONE</a><br>\n</font>\n</p>\n"
                                      "<a href=Analysis.htm#3>_X</a><br>\n</font>\n</p>\n"
                                      "<a href=Analysis.htm#6>a_lower</a><br>\n</font>\n</p>\n"
                                      "</body>\n</html>\n");
  ExpectLinkedPages(_Scratch, "Analysis", *rules);

  // The function takes pointers to the string pointers, as a qsort comparison does. "AXIS" is the
  // beginning of "AXIS_2", so this pair checks that the shorter of two such strings comes first.
  const char* a = "AXIS";
  const char* b = "AXIS_2";
  const char* high = "\xC3\x89"; // a byte above 127 sorts after every ASCII character
  EXPECT_EQ(Streamer::AlphabeticalOrder(&a, &b), -1);
  EXPECT_EQ(Streamer::AlphabeticalOrder(&b, &a), 1);
  EXPECT_EQ(Streamer::AlphabeticalOrder(&a, &a), 0);
  // The first byte of high is 0xC3, 195 when unsigned. Compared as signed char it would be
  // negative and sort before 'A', so this line holds the comparison to unsigned bytes.
  EXPECT_EQ(Streamer::AlphabeticalOrder(&b, &high), -1);
}

TEST_F(HTMLExportTest, BaseNameIsTheNameBeforeItsFirstDotAndMissingDirectoriesAreMade) {
  // Both names must give the base "Simulation". Cutting at the last dot instead would turn the
  // second into "Simulation.v2" and change all four file names.
  for (const char* name : {"Simulation.xml", "Simulation.v2.xml"}) {
    auto rules = Make(PlateRules(), name);
    // No directory below the scratch directory exists yet, so the export has to make three levels.
    // The name is part of the path so that each round lists a fresh directory and cannot pass on
    // the pages of the round before.
    const std::string out = _Scratch + "/" + name + "/deeper/HTML";
    Streamer streamer{KOVUnicodeString(out)};
    ASSERT_EQ(streamer.StreamToHTML(rules.get()), S_OK) << TakeRulesError();
    EXPECT_EQ(streamer.GetHTMLHeaderFullAccessName().Std(), out + "/Simulation_Index.htm");
    EXPECT_EQ(Entries(out),
              (std::vector<std::string>{"Simulation.htm", "Simulation_AlphabeticalList.htm",
                                        "Simulation_Header.htm", "Simulation_Index.htm"}));
    EXPECT_NE(Read(out + "/Simulation_Header.htm").find("(Simulation 60212)"), std::string::npos);
  }
}

TEST_F(HTMLExportTest, RefusalsComeBeforeAnythingIsWritten) {
  // This regular file serves two cases, as the output directory itself and as the parent of one.
  // It is also the only entry that may exist after each refusal.
  std::ofstream(_Scratch + "/file") << "a regular file";
  const std::string out = _Scratch + "/out";
  // Each row gives the name of the rules set, the output directory and the error expected. The
  // rows with a bad name use an output directory that could be made, so only the name can cause
  // the refusal. "Plate..xml" is refused although the part before its first dot would be a plain
  // "Plate", and ".xml" has nothing before its dot.
  const struct {
    const char* Name; // null: no directory
    std::string Output;
    RulesError Error;
  } cases[] = {
      {nullptr, out, Err(3, "iPhysicalDescriptionDirectory")},
      {"", out, Err(6, "PhysicalDescriptionDirectoryName.GetLengthInChar() == 0")},
      {"../Plate", out, Err(6, "!IsPlainName(PhysicalDescriptionDirectoryName)")},
      {"sub/Plate", out, Err(6, "!IsPlainName(PhysicalDescriptionDirectoryName)")},
      {"Plate..xml", out, Err(6, "!IsPlainName(PhysicalDescriptionDirectoryName)")},
      {".xml", out, Err(6, "!IsPlainName(PhysicalDescriptionDirectoryName)")},
      {"Plate", _Scratch + "/file/HTML", Err(11, (_Scratch + "/file/HTML").c_str())},
      {"Plate", _Scratch + "/file", Err(11, (_Scratch + "/file").c_str())},
      {"Plate", "", Err(11, "")},
  };
  for (const auto& c : cases) {
    std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> rules;
    // With a null Name the pointer stays null, and that null is what the first case passes to the
    // export.
    if (c.Name)
      rules = Make(PlateRules(), c.Name);
    Streamer streamer{KOVUnicodeString(c.Output)};
    EXPECT_EQ(streamer.StreamToHTML(rules.get()), E_FAIL) << c.Name << " " << c.Output;
    EXPECT_EQ(TakeRulesError(), c.Error) << (c.Name ? c.Name : "null");
    EXPECT_TRUE(streamer.GetHTMLHeaderFullAccessName().IsNull());
    // The directory "out" must be absent too: an export makes missing directories, but a refused
    // one must not get that far.
    EXPECT_EQ(Entries(_Scratch), std::vector<std::string>{"file"});
  }
}

TEST_F(HTMLExportTest, ADescriptionWithoutIdentityIsRefusedBeforeAnythingIsWritten) {
  // Possible through a rules file whose identifier lacks its ID: such a type can be neither
  // sorted nor linked nor made a catalog key.
  KOVOxaPhysicalDescriptionDirectory rules(KOVUnicodeString("Plate"), 60212, 0, 0);
  // Room is made for three descriptions and only 0 and 1 are initialized below, which leaves the
  // one at index 2 without an identity.
  ASSERT_EQ(RulesAccess::SetNunber(rules, 3), S_OK);
  ASSERT_EQ(RulesAccess::Initialize(rules, 0, "NONE"), S_OK);
  ASSERT_EQ(RulesAccess::Initialize(rules, 1, "MESH"), S_OK);
  Streamer streamer{KOVUnicodeString(_Scratch)};
  EXPECT_EQ(streamer.StreamToHTML(&rules), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "aPhysicalDescription->GetIdentity()"));
  // The catalog export must refuse the same rules with the same error, since the identity would be
  // its key.
  EXPECT_EQ(streamer.StreamToNLS(&rules), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "aPhysicalDescription->GetIdentity()"));
  EXPECT_TRUE(Entries(_Scratch).empty());
}

TEST_F(HTMLExportTest, FailureLeavesThePreviousPagesWholeAndNamesTheFailingFile) {
  // The pages of a first export stand; a second export of a changed rules set fails at each
  // step of the writing in turn. The pages written before the failure are complete and new,
  // the failing page and those after it keep their old contents.
  std::vector<RulesType> changed = PlateRules();
  // The constants count from 1, because index 0 of the finished rules set is NONE, while the
  // vector starts with the first real type; hence the - 1.
  changed[MESH - 1].Name = "Mesh, changed";
  changed[MESH - 1].Id = "MESH_CHANGED"; // so that the alphabetical list changes too
  auto before = Make(PlateRules());
  auto after = Make(changed);
  Streamer streamer{KOVUnicodeString(_Scratch)};
  ASSERT_EQ(streamer.StreamToHTML(before.get()), S_OK) << TakeRulesError();
  const std::vector<std::string> old = Pages(_Scratch);
  const std::string oldIndex = streamer.GetHTMLHeaderFullAccessName().Std();

  // The sizes of the new pages, from an export elsewhere: the header, index and list pages are
  // written before the content page.
  const std::string probe = _Scratch + "/probe";
  // Exports the changed rules with no fault set, to learn what complete new pages look like. The
  // directory is removed afterwards because the loop below expects exactly four entries in the
  // scratch directory.
  ASSERT_EQ(Streamer(KOVUnicodeString(probe)).StreamToHTML(after.get()), S_OK);
  const std::vector<std::string> fresh = Pages(probe);
  std::filesystem::remove_all(probe);
  // A budget of exactly this many bytes lets the list, header and index pages through whole and
  // runs out at the first byte of the content page.
  const long long beforeContent = fresh[1].size() + fresh[2].size() + fresh[3].size();
  // If the two lists were equal, the comparisons in the loop could not tell a replaced list page
  // from an old one.
  ASSERT_NE(fresh[1], old[1]);

  const std::string content = _Scratch + "/Plate.htm";
  const std::string header = _Scratch + "/Plate_Header.htm";
  // One fault per row, with -1 for no limit. The error names the page at which the export stopped,
  // which also fixes the order of the steps: the header is the first page written and the content
  // page the last.
  const struct {
    long long WritableBytes;
    // The number of pages that may be begun before the next one fails; 2 lets two through and
    // refuses the third, the header. All pages must still be old in that case, so the two begun
    // earlier may not have been put in place yet.
    long Opens;
    bool ContentIsADirectory;
    bool OthersWritten; // the header, index and list pages were written whole before the failure
    RulesError Error;
  } cases[] = {
      {0, -1, false, false, Err(14, header.c_str())},             // a full disk from the first byte
      {beforeContent, -1, false, true, Err(14, content.c_str())}, // full when the content comes
      {-1, 2, false, false, Err(11, header.c_str())},             // the third page cannot be made
      {-1, -1, true, true, Err(12, content.c_str())},             // the content cannot be renamed
  };
  for (const auto& c : cases) {
    ASSERT_EQ(streamer.StreamToHTML(before.get()), S_OK) << TakeRulesError(); // the old pages
    // A directory under the name of the content page makes the final rename fail after the other
    // three pages are in place. The directory stays there at the end of the round, and the export
    // of the old pages at the top of another round would fail on it, so this row must remain the
    // last.
    if (c.ContentIsADirectory) {
      std::filesystem::remove(content);
      std::filesystem::create_directory(content);
    }
    // The limits are set only now, after the old pages have been written again, so that they
    // strike the export under test and nothing else.
    KOVReplacingFileFailWritesAfter(c.WritableBytes);
    KOVReplacingFileFailBeginsAfter(c.Opens);
    EXPECT_EQ(streamer.StreamToHTML(after.get()), E_FAIL);
    // Lifted at once, because the next round begins with an export that must succeed.
    KOVReplacingFileFailWritesAfter(-1);
    KOVReplacingFileFailBeginsAfter(-1);
    EXPECT_EQ(TakeRulesError(), c.Error);
    // A failed export leaves the name of the last successful one in the streamer; it does not go
    // back to null.
    EXPECT_EQ(streamer.GetHTMLHeaderFullAccessName().Std(), oldIndex);
    const std::vector<std::string> now = Pages(_Scratch);
    // In the last case the content page is a directory, which has no old contents to compare.
    if (!c.ContentIsADirectory) {
      EXPECT_EQ(now[0], old[0]) << kPageSuffixes[0];
    }
    // Starts at 1 to pass over the content page, which is new in none of the cases. The other
    // three are either all new or all old, as the row says.
    for (size_t k = 1; k < now.size(); ++k)
      EXPECT_EQ(now[k], c.OthersWritten ? fresh[k] : old[k]) << kPageSuffixes[k];
    // Four names and no more: the temporaries of the pages that were not put in place must be gone
    // after each kind of failure.
    EXPECT_EQ(Entries(_Scratch),
              (std::vector<std::string>{"Plate.htm", "Plate_AlphabeticalList.htm",
                                        "Plate_Header.htm", "Plate_Index.htm"}));
  }
}

TEST_F(HTMLExportTest, AnUnwritableDirectoryRefusesThePages) {
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind root";
  const std::string locked = _Scratch + "/locked";
  // Mode 0500 lets the owner list and enter the directory but not create a file in it, so the
  // check that it is still empty can work.
  ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
  auto rules = Make(PlateRules());
  EXPECT_EQ(Streamer(KOVUnicodeString(locked)).StreamToHTML(rules.get()), E_FAIL);
  // The error names the content page because it is the first to be begun, although it is the last
  // to be written.
  EXPECT_EQ(TakeRulesError(), Err(11, (locked + "/Plate.htm").c_str()));
  EXPECT_TRUE(Entries(locked).empty());
  chmod(locked.c_str(), 0700);
}

TEST_F(HTMLExportTest, ABrowserReadsTheRulesTextsAsText) {
  // The browser's own parse of the records page, as it serialises its document: the texts of
  // the rules are text nodes (so the serialisation escapes them again), and every record has its
  // anchor. Skipped where no browser is installed.
  const std::string browser = "/usr/bin/chromium";
  if (access(browser.c_str(), X_OK) != 0)
    GTEST_SKIP() << "no Chromium on this machine";
  auto rules = Make(PlateRules());
  ASSERT_EQ(Streamer{KOVUnicodeString(_Scratch)}.StreamToHTML(rules.get()), S_OK);
  // The time limit keeps a hanging browser from blocking the test run, and the profile goes into
  // the scratch directory so that the run does not use the profile of the user. Messages are
  // dropped, as only the document on the standard output is wanted.
  const std::string command = "timeout 120 " + browser +
                              " --headless --no-sandbox --disable-gpu --user-data-dir=" + _Scratch +
                              "/profile --dump-dom file://" + _Scratch + "/Plate.htm 2>/dev/null";
  std::string dom;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Appends the count that fread returned, since the buffer has no terminating NUL; a count of 0
    // ends the loop at the end of the output. A browser that fails to start shows as an empty
    // document below.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      dom.append(buffer, n);
    pclose(pipe);
  }
  ASSERT_FALSE(dom.empty()) << command;
  // A browser escapes &, < and > when it writes out a text node, but not quotes. The &quot; of the
  // file therefore comes back as a plain quote, while &lt;b&gt; stays as it is. Had the text been
  // read as markup, a real b element would stand here.
  EXPECT_NE(dom.find("$NAME    = &lt;b&gt;\"A&amp;B\"&lt;/b&gt;<br>"), std::string::npos);
  EXPECT_NE(dom.find("$CATEGORY = ELEMENT [QUAD&lt;4&gt;]<br>"), std::string::npos);
  EXPECT_NE(dom.find("$NAME    = Steel \"S235\" \\ grade<br>"), std::string::npos);
  // The file has anchors without quotes, as in name=0; the browser adds the quotes when it writes
  // the document out.
  for (int i = 0; i < N; ++i)
    EXPECT_NE(dom.find("<a name=\"" + std::to_string(i) + "\"></a>// " + std::to_string(i)),
              std::string::npos)
        << i;
}
