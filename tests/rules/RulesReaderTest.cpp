// The XML rules reader: rules texts read into directories, compared with what the test builder
// makes of the same rules; broken files refused with the place they break at.
#include "RulesReaderSupport.h"
#include "RulesTestBuilder.h"

#include "KOVOMModule.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"

#include <regex>

namespace {

class RulesReaderTest : public KOVErrorFixture {};

// The builder hands out a plain pointer that has to be deleted here; only the dump is kept for the
// comparison.
std::string Built(const std::vector<RulesType>& iTypes) {
  KOVOxaPhysicalDescriptionDirectory* d = nullptr;
  EXPECT_EQ(RulesAccess::Build("Simulation", iTypes, d), S_OK);
  std::string dump = DumpRules(*d);
  delete d;
  return dump;
}

// A failed read returns an empty string, so the caller's comparison fails too, without a null
// directory being used. The streamed TakeRulesError is evaluated only when the expectation fails,
// so a good read leaves the error record alone.
std::string Read(const std::string& iText, const std::string& iSchema = SimulationSchema()) {
  DirectoryPtr d;
  EXPECT_EQ(ReadRules(iText, d, iSchema), S_OK) << TakeRulesError();
  return d ? DumpRules(*d) : std::string();
}

// MESH comes first and names NODES, ELEMENTS and THICKNESS, which are defined after it, so the
// identities can be resolved only once the whole text has been seen. MeshTypes below describes the
// same rules for the builder; a change to one has to be made in the other.
const char kMeshRules[] =
    "  <sim:Set DataType=\"SET\" Category=\"SET\" Connectivity=\"NONE\">\n"
    "    <sim:Identifier ID=\"MESH\" DfltName=\"Mesh\"/>\n"
    "    <sim:Child ID=\"NODES\" Mandatory=\"true\" Cardinality=\"1\"/>\n"
    // "ID" last: the flags and the cardinality are still this child's.
    "    <sim:Child Cardinality=\"[0 - 3]\" Combinable=\"false\" ID=\"ELEMENTS\">\n"
    "      <sim:ReferTo ID=\"NODES\"/>\n"
    "      <sim:DimensionedBy ID=\"THICKNESS\"/>\n"
    "    </sim:Child>\n"
    "    <sim:Child ID=\"THICKNESS\" Cardinality=\"0,2,4\" Collectable=\"false\"/>\n"
    "    <sim:ApplyTo Dimension=\"2D\" ID=\"NODES\" Position=\"VIRTUAL_NODE\"/>\n"
    "    <sim:AuthorizedValues ID=\"ELEMENTS\"/>\n"
    "    <sim:Dof Dof=\"CLAMP\"/>\n"
    "    <sim:Dof Dof=\"FLUID\"/>\n"
    "  </sim:Set>\n"
    "  <sim:Node DataType=\"SET\" Category=\"NODE\">\n"
    "    <sim:Identifier ID=\"NODES\" DfltName=\"Nodes\"/>\n"
    "  </sim:Node>\n"
    // The later of ValueType and Category wins.
    "  <sim:Element DataType=\"ENTITY\" ValueType=\"NODE\" Category=\"ELEMENT\" "
    "Connectivity=\"TRIA3\">\n"
    "    <sim:Identifier ID=\"ELEMENTS\" DfltName=\"Elements\"/>\n"
    "  </sim:Element>\n"
    // DataType is applied first wherever it stands.
    "  <sim:Characteristic Unit=\"mm\" DataType=\"CHARACTERISTIC\" ValueType=\"DOUBLE\" "
    "MathType=\"VECTOR\" Dimension=\"3x2\">\n"
    "    <sim:Identifier ID=\"THICKNESS\" DfltName=\"Thickness\"/>\n"
    "  </sim:Characteristic>\n";

// The types are returned in the order of the text. The dump prints type numbers that follow from
// this order, so swapping two entries would break the comparison even with equal contents.
std::vector<RulesType> MeshTypes() {
  RulesType mesh("MESH", "Mesh", KOVOxaDataTypeSet, 16);
  mesh.Connectivity = "NONE";
  RulesChild nodes("NODES", 1);
  nodes.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeSingle;
  nodes.CardinalityValues = {1};
  // The three numbers are mandatory, combinable and collectable. The text sets Combinable to false
  // here and Collectable to false for THICKNESS, hence 0, 0, 1 and 0, 1, 0.
  RulesChild elements("ELEMENTS", 0, 0, 1);
  elements.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeInterval;
  elements.CardinalityValues = {0, 3};
  elements.ReferTo = {"NODES"};
  elements.DimensionedBy = {"THICKNESS"};
  RulesChild thickness("THICKNESS", 0, 1, 0);
  thickness.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeSequence;
  thickness.CardinalityValues = {0, 2, 4};
  mesh.Children = {nodes, elements, thickness};
  mesh.ApplyTo = {RulesApplyTo("NODES", 8, 2)};
  mesh.Values = {"ELEMENTS"};
  mesh.Dofs = {63, 31488};
  // The value type 9 comes from Category ELEMENT, which is written after ValueType NODE in the
  // text and so replaces it.
  RulesType element("ELEMENTS", "Elements", KOVOxaDataTypeEntity, 9);
  element.Connectivity = "TRIA3";
  RulesType charac("THICKNESS", "Thickness", KOVOxaDataTypeCharac, 4, "mm");
  // MathType VECTOR reads as 1, and Dimension "3x2" splits at the x into a dimension of 3 and a
  // repeat of 2.
  charac.MathType = 1;
  charac.MathDimension = 3;
  charac.Repeat = 2;
  return {mesh, RulesType("NODES", "Nodes", KOVOxaDataTypeSet, 8), element, charac};
}

TEST_F(RulesReaderTest, ReadsWhatTheBuilderBuilds) {
  const std::string expected = Built(MeshTypes());
  EXPECT_EQ(Read(RulesText(kMeshRules)), expected);
  // A certified file is validated without the identity constraints: the same directory.
  EXPECT_EQ(Read(RulesText(kMeshRules), StrippedSchema()), expected);
}

// Type 0, NONE, is there even for an empty body, so the first type defined by a file gets number
// 1.
TEST_F(RulesReaderTest, DocumentWithoutMainElementsHoldsOnlyNone) {
  EXPECT_EQ(Read(RulesText("")), "Simulation v60212 n1\n0 NONE 'None' dt6 vt22\n");
}

// What a child, an apply-to entry or a characteristic's dimension reads as.
TEST_F(RulesReaderTest, AttributeValuesAsRead) {
  struct Case {
    const char* Element; // inside the main element of A, after its identifier
    const char* Expected;
  };
  // A is type 1 and B type 2, hence the 2 in front of each brace. The digit after "card" is 0 for
  // a single value, 1 for an interval and 2 for a sequence. An interval makes the child mandatory
  // when its low end is above 0: "2-5" gives m1, "-5" is read as 0 to 5 and gives m0. A single 3
  // leaves the child optional unless Mandatory says otherwise. Flags match lower-case "true"
  // exactly, so Combinable='TRUE' turns the flag off.
  const Case cases[] = {
      {"<sim:Child ID='B' Cardinality='[0-5]'/>", "children[ 2{m0 c1 k1 card1:0,5} ]"},
      {"<sim:Child ID='B' Cardinality='2-5'/>", "children[ 2{m1 c1 k1 card1:2,5} ]"},
      {"<sim:Child ID='B' Cardinality='-5'/>", "children[ 2{m0 c1 k1 card1:0,5} ]"},
      {"<sim:Child ID='B' Cardinality='1,2-5'/>", "children[ 2{m1 c1 k1 card1:1,5} ]"},
      {"<sim:Child ID='B' Cardinality='0,2,4'/>", "children[ 2{m0 c1 k1 card2:0,2,4} ]"},
      {"<sim:Child ID='B' Cardinality='0,5,3'/>", "children[ 2{m0 c1 k1 card2:0,5,3} ]"},
      {"<sim:Child ID='B' Cardinality=' 3 '/>", "children[ 2{m0 c1 k1 card0:3} ]"},
      {"<sim:Child ID='B' Mandatory='true' Cardinality='3'/>", "children[ 2{m1 c1 k1 card0:3} ]"},
      {"<sim:Child ID='B' Mandatory='false' Combinable='TRUE' Collectable='true'/>",
       "children[ 2{m0 c0 k1} ]"},
      {"<sim:ApplyTo ID='B' Position='VIRTUAL_ELEMENT' Dimension='3D'/>", "applyto[ 2{p9 d3} ]"},
      {"<sim:ApplyTo ID='B' Position='DOF'/>", "applyto[ 2{p3 d0} ]"},
  };
  for (const Case& c : cases) {
    const std::string text =
        RulesText(std::string("<sim:Set DataType='SET'><sim:Identifier ID='A'/>") + c.Element +
                  "</sim:Set><sim:Set DataType='SET'><sim:Identifier ID='B'/></sim:Set>");
    // Only the named part of the dump is searched for. A refused read gives an empty dump, in
    // which nothing is found, so it fails here as well.
    EXPECT_NE(Read(text, PermissiveSchema()).find(c.Expected), std::string::npos) << c.Element;
  }
  // The repeat is 1 when there is no x. A question mark without an x gives -1, even behind a digit
  // as in "4?", while one in front of the x gives 0.
  const Case dimensions[] = {
      {"6", "dim6x1"}, {"?", "dim-1x1"}, {"4?", "dim-1x1"}, {"3x2", "dim3x2"}, {"?x3", "dim0x3"}};
  for (const Case& c : dimensions) {
    const std::string text =
        RulesText(std::string("<sim:Characteristic DataType='CHARACTERISTIC' Dimension='") +
                  c.Element + "'><sim:Identifier ID='A'/></sim:Characteristic>");
    EXPECT_NE(Read(text, PermissiveSchema()).find(c.Expected), std::string::npos) << c.Element;
  }
}

// Every broken file is refused with the error saying where it breaks, and no directory.
struct BrokenCase {
  const char* Name;
  std::string Text;
  // Points to one of the shared schema texts, which live until the process ends, so the cases need
  // no copies.
  const std::string* Schema;
  int Type;
  const char* Text0; // the error text before its place; null: the parser's message
  int Line;
};

// Splits the error text into message, line and column, and checks each on its own. The column only
// has to be positive, so cases can be reworded without counting characters.
void ExpectRefused(const BrokenCase& c) {
  SCOPED_TRACE(c.Name);
  DirectoryPtr d;
  EXPECT_EQ(ReadRules(c.Text, d, *c.Schema), E_FAIL);
  EXPECT_FALSE(d);
  // Kept in a local because the match results point into its text; they would dangle if the error
  // were a temporary.
  const RulesError e = TakeRulesError();
  EXPECT_EQ(e.Type, c.Type) << e;
  std::smatch m;
  // The class [\s\S] is used since a dot doesn't match line breaks, which a parser message may
  // contain. ASSERT leaves only this function on a mismatch, so the caller goes on with its
  // remaining cases.
  ASSERT_TRUE(std::regex_match(e.Text, m,
                               std::regex("([\\s\\S]*) at line (\\d+), column (\\d+) "
                                          "of Simulation")))
      << e;
  // A null Text0 accepts any message that isn't empty. An empty Text0 is stricter: nothing may
  // stand before the place.
  if (c.Text0)
    EXPECT_EQ(m[1].str(), c.Text0);
  else
    EXPECT_FALSE(m[1].str().empty());
  EXPECT_EQ(std::stoi(m[2].str()), c.Line) << e;
  EXPECT_GT(std::stoi(m[3].str()), 0) << e;
}

std::string TwoTypes(const std::string& iInFirst, const char* iSecondId = "B") {
  return RulesText("  <sim:Set DataType=\"SET\">\n    <sim:Identifier ID=\"A\"/>\n" + iInFirst +
                   "  </sim:Set>\n  <sim:Set DataType=\"SET\">\n    <sim:Identifier ID=\"" +
                   iSecondId + "\"/>\n  </sim:Set>\n");
}

TEST_F(RulesReaderTest, BrokenFilesAreRefusedWithTheirPlace) {
  const std::string* full = &SimulationSchema();
  const std::string* stripped = &StrippedSchema();
  std::string huge = RulesText("");
  huge.insert(huge.find("Version"), "Filler=\"" + std::string(50u << 20, 'x') + "\" ");
  std::string deep = "  <sim:Set DataType=\"SET\">\n    <sim:Identifier ID=\"A\"/>\n";
  for (int i = 0; i < 100000; ++i)
    deep += "<sim:Child ID=\"A\">";
  for (int i = 0; i < 100000; ++i)
    deep += "</sim:Child>";
  deep = RulesText(deep + "</sim:Set>\n");
  const BrokenCase cases[] = {
      {"not well formed", RulesText("  <sim:Set DataType=\"SET\">\n  </sim:Sett>\n"), full, 1,
       nullptr, 4},
      {"breaking the schema", TwoTypes("    <sim:Child ID=\"B\" Colour=\"red\"/>\n"), full, 1,
       nullptr, 5},
      {"unknown identity", TwoTypes("    <sim:AuthorizedValues ID=\"C\"/>\n"), full, 1, nullptr,
       10},
      {"unknown identity, certified", TwoTypes("    <sim:AuthorizedValues ID=\"C\"/>\n"), stripped,
       50, "C", 5},
      {"duplicate identity", TwoTypes("", "A"), full, 1, nullptr, 7},
      {"duplicate identity, certified", TwoTypes("", "A"), stripped, 6,
       "_PhysicalDescriptionFinder->Insert(aPhysicalDescription) != 1", 7},
      {"bad cardinality", TwoTypes("    <sim:Child ID=\"B\" Cardinality=\"2-1\"/>\n"), full, 6,
       "CardinalityValues[1] <= CardinalityValues[0]", 5},
      {"cardinality beyond 16 bits", TwoTypes("    <sim:Child ID=\"B\" Cardinality=\"70000\"/>\n"),
       full, 6, "CardinalityValue > 32767", 5},
      {"child naming an undefined type", TwoTypes("    <sim:Child ID=\"C\"/>\n"), full, 1, nullptr,
       10},
      {"child naming an undefined type, certified", TwoTypes("    <sim:Child ID=\"C\"/>\n"),
       stripped, 50, "C", 5},
      {"empty file", "", full, 1, nullptr, 1},
      {"50 MB file of one element", huge, full, 1, nullptr, 2},
      {"deep nesting", deep, full, 1, nullptr, 5},
  };
  for (const BrokenCase& c : cases)
    ExpectRefused(c);
}

// A read that fails leaves an error the host already had as the last error, whether the content
// handler or the parser refused.
TEST_F(RulesReaderTest, AnErrorTheHostHeldStays) {
  // The first text is well formed and fails on its cardinality in the content handler; the second
  // has a closing tag that doesn't match and fails in the parser.
  const std::string refused[] = {
      TwoTypes("    <sim:Child ID=\"B\" Cardinality=\"2-1\"/>\n"),
      RulesText("  <sim:Set DataType=\"SET\">\n  </sim:Sett>\n"),
  };
  for (const std::string& text : refused) {
    DirectoryPtr d;
    KOVExpectHostErrorKept([&] { return ReadRules(text, d); });
    EXPECT_FALSE(d);
  }
}

// Refusals of the reader itself, past a schema that lets everything through.
TEST_F(RulesReaderTest, ReaderRefusals) {
  const std::string* any = &PermissiveSchema();
  // Leaves the element open, so that whatever is added lands inside type A; the cases close it
  // themselves.
  const char* kSet = "<sim:Set DataType='SET'><sim:Identifier ID='A'/>";
  std::string deep = kSet;
  for (int i = 0; i < 1000; ++i)
    deep += "<sim:Child ID='A'>";
  for (int i = 0; i < 1000; ++i)
    deep += "</sim:Child>";
  deep = RulesText(deep + "</sim:Set>");
  // The 0 and the numbers 1 to 1024 make 1025 values, one more than allowed. They increase, so the
  // check on their order can't be what refuses them.
  std::string pieces = "0";
  for (int i = 1; i <= 1024; ++i)
    pieces += "," + std::to_string(i);
  // The identities T0 to T65534 are distinct, so the count is refused and not a duplicate. 65535
  // is the first number of identifiers that is too high.
  std::string types;
  for (int i = 0; i < 65535; ++i)
    types += "<sim:Set DataType='SET'><sim:Identifier ID='T" + std::to_string(i) + "'/></sim:Set>";
  auto one = [&](const std::string& iInside) {
    return RulesText(std::string(kSet) + iInside + "</sim:Set>");
  };
  const BrokenCase cases[] = {
      // Beyond what a directory or its lists can hold.
      {"nesting past 255", deep, any, 6, "_NumberOfSubElementOpened >= 255", 3},
      {"version below 51600", RulesText("", "51599"), any, 57,
       "_PhysicalDescriptionVersion < 51600", 4},
      {"a prefix other than sim",
       "<s:PhysicalDescriptionDirectory "
       "xmlns:s='urn:com:velmora:Simulation' Version='60212'/>",
       any, 57, "_PhysicalDescriptionVersion < 51600", 1},
      {"65535 physical types", RulesText(types), any, 6, "_NumberOfIdentifier >= 65535", 4},
      {"1025 cardinality values", one("<sim:Child ID='A' Cardinality='" + pieces + "'/>"), any, 6,
       "NumberOfCardinalityValues > 1024", 3},
      {"main element without identifier",
       RulesText("<sim:Set DataType='SET'/>\n<sim:Identifier ID='A'/>\n"), any, 6,
       "!aPhysicalDescription->GetIdentity()", 3},
      // As the file format says.
      {"no Version", "<sim:PhysicalDescriptionDirectory xmlns:sim='urn:com:velmora:Simulation'/>",
       any, 6, "!FoundVersion", 1},
      {"more identifiers than main elements",
       RulesText(std::string(kSet) + "</sim:Set><sim:Identifier ID='B'/>"), any, 6,
       "_NumberOfMainElement != _NumberOfIdentifier", 4},
      {"no DataType", RulesText("<sim:Set><sim:Identifier ID='A'/></sim:Set>"), any, 6,
       "!FoundDataType", 3},
      {"namespace declaration on a main element",
       RulesText("<sim:Set xmlns:x='urn:x' DataType='SET'><sim:Identifier ID='A'/></sim:Set>"), any,
       6, "AttributeNotProcessed", 3},
      {"math type on a set",
       RulesText("<sim:Set DataType='SET' MathType='SCALAR'><sim:Identifier ID='A'/></sim:Set>"),
       any, 1, "", 3},
      {"nested main element", one("<sim:Set DataType='SET'><sim:Identifier ID='B'/></sim:Set>"),
       any, 6, "SubElementNotProcessed", 3},
      {"unknown sub-element", one("<sim:Colour/>"), any, 6, "SubElementNotProcessed", 3},
      {"unknown attribute of an identifier",
       RulesText("<sim:Set DataType='SET'><sim:Identifier ID='A' X='1'/></sim:Set>"), any, 6,
       "AttributeNotProcessed", 3},
      {"unknown attribute of a child", one("<sim:Child ID='A' X='1'/>"), any, 6,
       "AttributeNotProcessed || !FoundID", 3},
      {"child without ID", one("<sim:Child Mandatory='true'/>"), any, 6,
       "AttributeNotProcessed || !FoundID", 3},
      {"child of a characteristic",
       RulesText("<sim:Characteristic DataType='CHARACTERISTIC'><sim:Identifier ID='A'/>"
                 "<sim:Child ID='A'/></sim:Characteristic>"),
       any, 3, "ChildrenList", 3},
      {"repeat ?",
       RulesText("<sim:Characteristic DataType='CHARACTERISTIC' Dimension='3x?'>"
                 "<sim:Identifier ID='A'/></sim:Characteristic>"),
       any, 6, "aSubString2 == \"?\"", 3},
      {"mandatory then optional", one("<sim:Child ID='A' Mandatory='true' Cardinality='0-3'/>"),
       any, 6, "DeclaredMandatory", 3},
      {"optional then mandatory", one("<sim:Child ID='A' Cardinality='0-3' Mandatory='true'/>"),
       any, 6, "OptionalByCardinality", 3},
      {"single 0", one("<sim:Child ID='A' Cardinality='0'/>"), any, 6, "CardinalityValue <= 0", 3},
      {"interval 1-1", one("<sim:Child ID='A' Cardinality='1-1'/>"), any, 6,
       "CardinalityValues[1] <= CardinalityValues[0]", 3},
      {"sequence 2,3,1", one("<sim:Child ID='A' Cardinality='2,3,1'/>"), any, 6,
       "CardinalityValues[1] <= CardinalityValues[0]", 3},
      {"sequence 0,,3", one("<sim:Child ID='A' Cardinality='0,,3'/>"), any, 6,
       "CardinalityValues[1] <= CardinalityValues[0]", 3},
      {"position Node", one("<sim:ApplyTo ID='A' Position='Node'/>"), any, 6,
       "AttributeValueNotProcessed", 3},
      {"unknown DOF", one("<sim:Dof Dof='PINNED'/>"), any, 6, "AttributeValueNotProcessed", 3},
      {"unknown attribute of a DOF", one("<sim:Dof Dof='CLAMP' X='1'/>"), any, 6,
       "AttributeNotProcessed", 3},
      {"unknown identity", one("<sim:ReferTo ID='Z'/>"), any, 50, "Z", 3},
  };
  for (const BrokenCase& c : cases)
    ExpectRefused(c);
}

TEST_F(RulesReaderTest, DimensionedByBeforeAnyChildFailsInTheLinkPass) {
  DirectoryPtr d;
  // DimensionedBy adds to a child entry, and here it stands before the first Child, so there is no
  // entry it could add to. Which error is recorded is left open; there just has to be one.
  EXPECT_EQ(ReadRules(RulesText("<sim:Set DataType='SET'><sim:Identifier ID='A'/>"
                                "<sim:DimensionedBy ID='A'/><sim:Child ID='A'/></sim:Set>"),
                      d, PermissiveSchema()),
            E_FAIL);
  EXPECT_FALSE(d);
  EXPECT_NE(TakeRulesError().Type, 0);
}

// The handler's steps, driven without a parser.
TEST_F(RulesReaderTest, StepTransitions) {
  auto* h = new KOVOxaPhysicalDescriptionContentHandler(KOVUnicodeString("Simulation"), 0, 0);
  // An empty locator is refused by the status alone, without an entry in the error record.
  EXPECT_EQ(h->SetDocumentLocator(KOVISAXLocator_var()), E_FAIL);
  EXPECT_EQ(TakeRulesError().Type, 0);
  // A new handler is in the Count step. A step can be left only after EndDocument has marked it as
  // done, so asking for the next one right away is refused.
  EXPECT_EQ(h->SetActiveStep(KOVOxaPhysicalDescriptionActiveStep_Instanciate), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_InstanciateDone || "
                   "_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_CountDone || _ActiveStep "
                   "== KOVOxaPhysicalDescriptionActiveStep_LinkDone)"));
  EXPECT_EQ(h->EndDocument(), S_OK); // Count -> CountDone
  // From CountDone the one way on is Instanciate. Skipping to Link is refused and leaves the step
  // where it was.
  EXPECT_EQ(h->SetActiveStep(KOVOxaPhysicalDescriptionActiveStep_Link), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Instanciate"));
  EXPECT_EQ(h->GetActiveStep(), KOVOxaPhysicalDescriptionActiveStep_CountDone);
  EXPECT_EQ(h->SetActiveStep((KOVOxaPhysicalDescriptionActiveStep)7), E_FAIL);
  EXPECT_EQ(TakeRulesError().Type, 6);
  // No root was seen: the version reads 0, which no directory takes.
  EXPECT_EQ(h->SetActiveStep(KOVOxaPhysicalDescriptionActiveStep_Instanciate), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(57, "_PhysicalDescriptionVersion < 51600"));
  // The step has moved on although the call failed: it is changed before the directory is made.
  // After such a failure the handler is not back in CountDone.
  EXPECT_EQ(h->GetActiveStep(), KOVOxaPhysicalDescriptionActiveStep_Instanciate);
  const KOVOxaPhysicalDescriptionDirectory* d = nullptr;
  EXPECT_EQ(h->GetPhysicalDescriptionDirectory(d), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_ActiveStep != KOVOxaPhysicalDescriptionActiveStep_LinkDone"));
  h->Release();
}

TEST_F(RulesReaderTest, HandOverOnceThenNoMore) {
  auto* h = new KOVOxaPhysicalDescriptionContentHandler(KOVUnicodeString("Simulation"), 0, 0);
  KOVISAXAttributes_var none;
  // One pass over a bare root: Version from a hand-made attribute list.
  struct Version : KOVISAXAttributes {
    // The list has a single attribute, so the index passed to the getters can be ignored.
    int GetLength() const override { return 1; }
    const KOVUnicodeString& GetQName(int) const override { return _Name; }
    const KOVUnicodeString& GetValue(int) const override { return _Value; }
    KOVUnicodeString _Name{"Version"}, _Value{"60212"};
  };
  auto* version = new Version();
  KOVISAXAttributes_var attributes;
  attributes.Attach(version);
  const KOVUnicodeString root("sim:PhysicalDescriptionDirectory"), empty;
  // Plays the three passes over the document: count, instanciate and link, with the same events
  // each time. The value is the step to enter after the pass. The final Count only marks the end
  // of the loop and is not set, which leaves the handler in LinkDone, the step in which it gives
  // out the directory.
  for (KOVOxaPhysicalDescriptionActiveStep next :
       {KOVOxaPhysicalDescriptionActiveStep_Instanciate, KOVOxaPhysicalDescriptionActiveStep_Link,
        KOVOxaPhysicalDescriptionActiveStep_Count}) {
    ASSERT_EQ(h->StartElement(empty, empty, root, attributes), S_OK);
    ASSERT_EQ(h->EndElement(empty, empty, root), S_OK);
    ASSERT_EQ(h->EndDocument(), S_OK);
    if (next != KOVOxaPhysicalDescriptionActiveStep_Count) {
      ASSERT_EQ(h->SetActiveStep(next), S_OK);
    }
  }
  const KOVOxaPhysicalDescriptionDirectory* d = nullptr;
  ASSERT_EQ(h->GetPhysicalDescriptionDirectory(d), S_OK);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetNumberOfPhysicalDescription(), 1);
  // d still holds the directory, and the call refuses an output pointer that isn't null, so that a
  // directory already held is not overwritten.
  EXPECT_EQ(h->GetPhysicalDescriptionDirectory(d), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "oPhysicalDescriptionDirectory"));
  const KOVOxaPhysicalDescriptionDirectory* again = nullptr;
  // With a null pointer the call gets further and finds that the handler has nothing left: the
  // first call gave the directory away.
  EXPECT_EQ(h->GetPhysicalDescriptionDirectory(again), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_PhysicalDescriptionDirectory"));
  // From LinkDone a new round may start.
  EXPECT_EQ(h->SetActiveStep(KOVOxaPhysicalDescriptionActiveStep_Count), S_OK);
  // The directory belongs to the caller since it was handed over, so releasing the handler doesn't
  // free it.
  delete d;
  h->Release();
}

TEST_F(RulesReaderTest, ErrorHandlerKeepsTheLastProblem) {
  auto* h = new KOVOxaPhysicalDescriptionErrorHandler();
  // The outputs start with values that mean something, to show that GetError resets them even when
  // it has nothing to report.
  int line = -1, column = -1;
  KOVUnicodeString id("x"), message("x"), key("x");
  EXPECT_EQ(h->GetError(line, column, id, message, key), 0);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  EXPECT_TRUE(id.IsNull() && message.IsNull() && key.IsNull());
  // A null exception is answered with E_FAIL like any other, but nothing is stored, as the next
  // GetError shows.
  EXPECT_EQ(h->Warning(nullptr), E_FAIL);
  EXPECT_EQ(h->GetError(line, column, id, message, key), 0);
  KOVSAXParseException first(3, 4, KOVUnicodeString("A"), KOVUnicodeString("first"));
  KOVSAXParseException second(5, 6, KOVUnicodeString("B"), KOVUnicodeString("second"));
  EXPECT_EQ(h->Warning(&first), E_FAIL);
  EXPECT_EQ(h->FatalError(&second), E_FAIL);
  h->ResetError();
  EXPECT_EQ(h->GetError(line, column, id, message, key), 0);
  EXPECT_EQ(line, 5);
  EXPECT_EQ(column, 6);
  EXPECT_EQ(id, "B");
  EXPECT_EQ(message, "second");
  EXPECT_EQ(key, "ERR_Validation_XMLFile");
  EXPECT_EQ(h->Error(&first), E_FAIL);
  EXPECT_EQ(h->GetError(line, column, id, message, key), 1);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(TakeRulesError().Type, 0); // the library's record is untouched
  h->Release();
}

TEST_F(RulesReaderTest, HandlersAreRegisteredAtLoad) {
  // The handlers are created by class and interface name alone, which works only if they have
  // registered themselves beforehand. The cast confirms the interface, and each object made has to
  // be released.
  KOVBaseUnknown* content = KOVOMModule::CreateLateType("KOVOxaPhysicalDescriptionContentHandler",
                                                        "KOVISAXContentHandler");
  ASSERT_TRUE(content);
  EXPECT_TRUE(dynamic_cast<KOVISAXContentHandler*>(content));
  content->Release();
  KOVBaseUnknown* errors =
      KOVOMModule::CreateLateType("KOVOxaPhysicalDescriptionErrorHandler", "KOVISAXErrorHandler");
  ASSERT_TRUE(errors);
  EXPECT_TRUE(dynamic_cast<KOVISAXErrorHandler*>(errors));
  errors->Release();
  // "Ended" stands at both ends of the table, at 0 and 14, which leaves the indexes 1 to 13 for
  // element names. Adding a name moves the closing mark and the numbers checked here.
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::_MainElement[0], "Ended");
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::_MainElement[13], "sim:Characteristic");
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::_MainElement[14], "Ended");
}

TEST(RulesMainElementHash, SumOfSignedCharactersAnd127) {
  const KOVUnicodeString name("sim:Set"), same("sim:Set"), other("sim:Axis");
  KOVOxaPhysicalDescriptionContentHandler::HashMainElement a(&name), b(&same), c(&other);
  // For "sim:Set" the characters add up to 687, and the lowest seven bits of that are 47. The mask
  // keeps the result between 0 and 127, also for characters that count as negative.
  unsigned sum = 0;
  for (char ch : std::string("sim:Set"))
    sum += (signed char)ch;
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::HashMainElement::Hash(&a), sum & 127);
  // Compare answers 1 for equal names and 0 for different ones, the reverse of strcmp. The keys a
  // and b hold separate strings, so the contents are compared and not the addresses.
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::HashMainElement::Compare(&a, &b), 1);
  EXPECT_EQ(KOVOxaPhysicalDescriptionContentHandler::HashMainElement::Compare(&a, &c), 0);
}

} // namespace
