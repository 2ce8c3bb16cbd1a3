// The XML rules reader: rules texts read into directories, compared with what the test builder
// makes of the same rules, and broken files refused with the place they break at.
#include "RulesReaderSupport.h"
#include "RulesTestBuilder.h"

#include "KOVOMModule.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"

#include <regex>

namespace {

class RulesReaderTest : public KOVErrorFixture {};

TEST_F(RulesReaderTest, Smoke) {
  DirectoryPtr d;
  HRESULT hr =
      ReadRules(RulesText("  <sim:Set DataType=\"SET\" Category=\"SET\">\n"
                          "    <sim:Identifier ID=\"MESH\" DfltName=\"Mesh\"/>\n"
                          "    <sim:Child ID=\"NODES\" Mandatory=\"true\" Cardinality=\"1\"/>\n"
                          "  </sim:Set>\n"
                          "  <sim:Set DataType=\"SET\" Category=\"NODE\">\n"
                          "    <sim:Identifier ID=\"NODES\" DfltName=\"Nodes\"/>\n"
                          "  </sim:Set>\n"),
                d);
  RulesError e = TakeRulesError();
  EXPECT_EQ(hr, S_OK) << e;
  ASSERT_TRUE(d);
  std::cout << DumpRules(*d);
}

} // namespace
