// Line checksums, the certified schema text and the certification file.
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVSysCRC32.h"
#include "KOVTestSupport.h"
#include "RulesFileSupport.h"

#include <vector>

namespace {
using Hasher = KOVOxaPhysicalDescriptionHasher;

class HasherTest : public KOVErrorFixture {
protected:
  // A failing call is reported here but does not stop the test. The hasher keeps the piece
  // checksums of the last call, which the tests read afterwards.
  unsigned int Checksum(const std::string& iText) {
    unsigned int crc = 0;
    EXPECT_EQ(_Hasher.ComputeTextCRC(iText.data(), iText.size(), crc), S_OK);
    return crc;
  }
  Hasher _Hasher;
  KOVTemporaryDirectory _Dir;
};

unsigned int CRC(const std::string& iBytes) {
  return KOVSysCRC32(iBytes.data(), (unsigned long)iBytes.size());
}
// The file checksum of the given piece checksums: their CRC-32, least significant byte first.
unsigned int FileCRC(const std::vector<unsigned int>& iPieces) {
  // A piece checksum of 0x01020304 adds the bytes 04 03 02 01. This is the reverse of the order in
  // the certification file, so the two must not share a helper.
  std::string bytes;
  for (unsigned int crc : iPieces)
    for (int b = 0; b < 4; ++b)
      bytes += (char)(crc >> (8 * b));
  return CRC(bytes);
}
} // namespace

TEST_F(HasherTest, PiecesAreLinesOrRunsOf1023Bytes) {
  // 2056 x's and a line feed, 2057 bytes in all. The pieces are 1023, 1023 and 11 bytes long, the
  // last one holding ten x's and the line feed.
  const std::string longLine = std::string(2046 + 10, 'x') + "\n";
  // The pieces are written out as the hasher must see them, after CR LF has become LF. The texts
  // with a NUL carry an explicit length, because a string made from the literal alone would end at
  // the NUL. The last case shows that the CR of a long line is dropped without moving the cuts.
  struct Case {
    std::string Text;
    std::vector<std::string> Pieces;
  } cases[] = {
      {"only line, no line feed", {"only line, no line feed"}},
      {"a\nb\n", {"a\n", "b\n"}},
      {"a\r\nb\r\n", {"a\n", "b\n"}},                         // CR LF reads as LF
      {"a\rb\n", {"a\rb\n"}},                                 // a lone CR stays in its piece
      {std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}}, // every byte counts, NUL included
      {"a\x1a\nb\n", {"a\x1a\n", "b\n"}},                     // and a Ctrl-Z does not end the text
      {longLine, {longLine.substr(0, 1023), longLine.substr(1023, 1023), longLine.substr(2046)}},
      {longLine.substr(0, longLine.size() - 1) + "\r\n",
       {longLine.substr(0, 1023), longLine.substr(1023, 1023), longLine.substr(2046)}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned int> pieces;
    for (const std::string& piece : c.Pieces)
      pieces.push_back(CRC(piece));
    EXPECT_EQ(Checksum(c.Text), FileCRC(pieces)) << c.Text.substr(0, 20);
    // Stops the test if the count is wrong, because the next check reads that many elements from
    // the array of the hasher.
    ASSERT_EQ(_Hasher.GetNbFileLines(), (int)pieces.size());
    EXPECT_EQ(std::vector<unsigned int>(_Hasher.GetLineCRCArray(),
                                        _Hasher.GetLineCRCArray() + pieces.size()),
              pieces);
  }
}

TEST_F(HasherTest, AnyChangeOfBytesOrOrderChangesTheChecksum) {
  // The order of the lines counts because the file checksum is taken over the piece checksums in
  // sequence. The additional line feed below forms a piece of its own and so changes the result as
  // well.
  const unsigned int reference = Checksum("first line\nsecond line\n");
  EXPECT_EQ(Checksum("first line\r\nsecond line\r\n"), reference);
  EXPECT_NE(Checksum("first line\nsecond lime\n"), reference);
  EXPECT_NE(Checksum("second line\nfirst line\n"), reference);
  EXPECT_NE(Checksum("first line\nsecond line\n\n"), reference);
  // Bytes after a NUL are checked like any other.
  EXPECT_NE(Checksum(std::string("a\0b\n", 4)), Checksum(std::string("a\0c\n", 4)));
}

TEST_F(HasherTest, FilesAreReadWholeAndFailuresLeaveTheHasherEmpty) {
  KOVWriteFile(_Dir / "rules.xml", "a\r\nb\n");
  unsigned int crc = 1;
  EXPECT_EQ(_Hasher.ComputeFileCRC(_Dir.Path(), "rules.xml", crc), S_OK);
  EXPECT_EQ(crc, FileCRC({CRC("a\n"), CRC("b\n")}));

  KOVWriteFile(_Dir / "empty.xml", "");
  // An empty file has no piece and is refused. The hasher still held two pieces from the file
  // before, so the checks that follow show that a failure clears the old count and array and sets
  // the checksum to 0.
  EXPECT_EQ(_Hasher.ComputeFileCRC(_Dir.Path(), "empty.xml", crc), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_NbFileLines <= 0");
  EXPECT_EQ(crc, 0u);
  EXPECT_EQ(_Hasher.GetNbFileLines(), 0);
  EXPECT_EQ(_Hasher.GetLineCRCArray(), nullptr);

  EXPECT_EQ(_Hasher.ComputeFileCRC(_Dir.Path(), "missing.xml", crc), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeERROR_IN_OPEN_FILE, (_Dir / "missing.xml").c_str());
}

TEST_F(HasherTest, CertifiedSchemaLeavesOutKeyAndKeyrefBlocks) {
  // Whole lines are left out, from the one with the opening tag to the one with the closing tag.
  // The key block ends on a line that also holds its field element, the keyref block opens and
  // closes on a single line, and the CR of a kept line is dropped.
  const std::string schema = "<xsd:schema>\n"
                             "  <xsd:element name=\"Root\">\n"
                             "    <xsd:key name=\"TypeId\">\n"
                             "      <xsd:selector xpath=\".//sim:Identifier\"/>\n"
                             "      <xsd:field xpath=\"@ID\"/></xsd:key>\n"
                             "    <xsd:keyref name=\"ChildId\" refer=\"sim:TypeId\"></xsd:keyref>\n"
                             "  </xsd:element>\r\n"
                             "</xsd:schema>\n";
  KOVWriteFile(_Dir / "Simulation.xsd", schema);
  KOVUnicodeString text;
  EXPECT_EQ(_Hasher.BuildCertifiedXSDBuffer(_Dir.Path(), "Simulation.xsd", text), S_OK);
  EXPECT_EQ(text.Std(), "<xsd:schema>\n"
                        "  <xsd:element name=\"Root\">\n"
                        "  </xsd:element>\n"
                        "</xsd:schema>\n");
  // The text still holds the result of the first call. The buffer must be empty on entry, so a
  // caller cannot append a second schema to it.
  EXPECT_EQ(_Hasher.BuildCertifiedXSDBuffer(_Dir.Path(), "Simulation.xsd", text), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "oCertifiedXSDBuffer.GetLengthInChar() != 0");
}

TEST_F(HasherTest, MisplacedKeyBlocksAreRefused) {
  // The condition tested after the last line: a block still open, or nothing kept at all.
  const char* const kEnd = "SkipKey || SkipKeyRef || oCertifiedXSDBuffer.GetLengthInChar() == 0";
  // The first four cases fail at the line in question: a block opened inside one of its own kind,
  // or closed without having been opened. The errors tell key from keyref, although the one tag
  // begins with the letters of the other.
  const struct {
    const char* Schema;
    const char* Text;
  } cases[] = {
      {"<a>\n<xsd:key name=\"k\">\n<xsd:key name=\"j\">\n</xsd:key>\n</a>\n", "SkipKey"},
      {"<a>\n<xsd:keyref name=\"k\">\n<xsd:keyref name=\"j\">\n</xsd:keyref>\n", "SkipKeyRef"},
      {"<a>\n</xsd:key>\n</a>\n", "!SkipKey"},
      {"<a>\n</xsd:keyref>\n</a>\n", "!SkipKeyRef"},
      {"<a>\n<xsd:key name=\"k\"/>\n</a>\n", kEnd}, // self-closing: never closed
      {"<xsd:key name=\"k\">\n</xsd:key>\n", kEnd}, // nothing kept
      {"", kEnd},
  };
  for (const auto& c : cases) {
    KOVUnicodeString text;
    EXPECT_EQ(_Hasher.BuildCertifiedXSDBufferFromText(c.Schema, strlen(c.Schema), text), E_FAIL)
        << c.Schema;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.Text);
  }
}

TEST_F(HasherTest, CertificationFileRoundTripsAndBindsTheFileNames) {
  EXPECT_EQ(
      _Hasher.WriteReferenceCRC(_Dir.Path(), "Mesh", "Analysis", "Mesh", 0x01020304u, 0xA0B0C0D0u),
      S_OK);
  const std::string bytes = KOVReadFile(_Dir / "Mesh.crc");
  ASSERT_EQ(bytes.size(), 16u);
  // The file is four words of 4 bytes: the checksum of the schema tag and file name, the schema
  // checksum, the checksum of the rules tag and file name, and the rules checksum. The names are
  // hashed with their extensions.
  const unsigned int schemaTag = CRC(KOVOXA_CERTIFICATION_SCHEMA_TAG "Analysis.xsd");
  std::string expected;
  for (unsigned int value :
       {schemaTag, 0x01020304u, CRC(KOVOXA_CERTIFICATION_RULES_TAG "Mesh.xml"), 0xA0B0C0D0u})
    for (int b = 3; b >= 0; --b)
      expected += (char)(value >> (8 * b)); // most significant byte first
  EXPECT_EQ(bytes, expected);

  unsigned int schema = 0, rules = 0;
  EXPECT_EQ(_Hasher.ReadReferenceCRC(_Dir.Path(), "Mesh", "Analysis", "Mesh", schema, rules), S_OK);
  EXPECT_EQ(schema, 0x01020304u);
  EXPECT_EQ(rules, 0xA0B0C0D0u);
  // The first round changes only the schema name and the second only the rules name, so each of
  // the two name checks is shown to refuse by itself. Both outputs must be 0 after a refusal, not
  // the values that were read.
  for (const char* otherSchema : {"Simulation", "Analysis"}) {
    const char* otherRules = std::string(otherSchema) == "Analysis" ? "Other" : "Mesh";
    EXPECT_EQ(_Hasher.ReadReferenceCRC(_Dir.Path(), "Mesh", otherSchema, otherRules, schema, rules),
              E_FAIL);
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "CRCCouple[0][0] != aXSDCRC || CRCCouple[1][0] != aXMLCRC");
    EXPECT_EQ(schema, 0u);
    EXPECT_EQ(rules, 0u);
  }
}

TEST_F(HasherTest, ShortOrMissingCertificationFilesAreRefused) {
  ASSERT_EQ(_Hasher.WriteReferenceCRC(_Dir.Path(), "Mesh", "Analysis", "Mesh", 1, 2), S_OK);
  const std::string whole = KOVReadFile(_Dir / "Mesh.crc");
  unsigned int schema = 0, rules = 0;
  // Cuts the file to nothing, after each of the first three words, and one byte short of the full
  // 16.
  for (size_t length : {0, 4, 8, 12, 15}) {
    KOVWriteFile(_Dir / "Mesh.crc", whole.substr(0, length));
    EXPECT_EQ(_Hasher.ReadReferenceCRC(_Dir.Path(), "Mesh", "Analysis", "Mesh", schema, rules),
              E_FAIL)
        << length;
    KOVExpectError(KOVOxaErrorTypeERROR_IN_FILE_READ, "");
  }
  EXPECT_EQ(_Hasher.ReadReferenceCRC(_Dir.Path(), "None", "Analysis", "None", schema, rules),
            E_FAIL);
  KOVExpectError(KOVOxaErrorTypeERROR_IN_OPEN_FILE, (_Dir / "None.crc").c_str());
}

TEST_F(HasherTest, WritingReplacesTheWholeFileOrLeavesItAlone) {
  // Longer than the 16 bytes of a certification file, so that writing over it in place without
  // cutting it would leave 24 old bytes at the end.
  KOVWriteFile(_Dir / "Mesh.crc", std::string(40, 'z'));
  ASSERT_EQ(_Hasher.WriteReferenceCRC(_Dir.Path(), "Mesh", "Analysis", "Mesh", 1, 2), S_OK);
  EXPECT_EQ(fs::file_size(_Dir / "Mesh.crc"), 16u); // no stale bytes after a shorter write
  // A missing directory is an error here; it is not made.
  EXPECT_EQ(_Hasher.WriteReferenceCRC(_Dir / "missing", "Mesh", "Analysis", "Mesh", 1, 2), E_FAIL);
  KOVExpectError(KOVOxaErrorTypeERROR_IN_OPEN_FILE, (_Dir / "missing/Mesh.crc").c_str());
  int files = 0;
  for (const auto& entry : fs::directory_iterator(_Dir.Path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1); // no temporary file left beside it
}
