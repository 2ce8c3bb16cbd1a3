// The container stream header and the field model type names.
#include "StreamFrameFixtures.h"

#include "KOVOxaStreamNew.h"
#include "KOVZynContainerStreamHeader.h"

namespace {
using ContainerHeader = KOVErrorFixture;

// One read's outcome: the HRESULT, the two values Unstream fills in, the engine it settled on and
// the stream's conversion flag once the header is done.
struct Read {
  HRESULT Result;
  int Version;
  KOVSimulationFieldModelType Type;
  KOVZynContainerStreamHeaderEngine Engine;
  unsigned char FlagAfter;
};

// Runs a reading header in mode 2 over iBytes. Version and type start at 0 and Analysis, which
// differ from the -1 and Last of a refused read, so a failure that left its outputs alone would
// show.
Read ReadHeader(const std::string& iBytes) {
  KOVMemoryStream bytes(iBytes.data(), iBytes.size());
  KOVOxaStreamNew stream(bytes);
  KOVZynContainerStreamHeader header(stream, 2);
  Read r{};
  r.Version = 0;
  r.Type = KOVSimulationFieldModelType_Analysis;
  r.Result = header.Unstream(r.Version, r.Type);
  // Asked after Unstream, since the engine follows from the engine number stored in the header.
  r.Engine = header.GetStreamEngine();
  r.FlagAfter = stream.GetConversion();
  return r;
}
} // namespace

TEST_F(ContainerHeader, WritesTheSpecsHeader) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew stream(bytes);
  KOVZynContainerStreamHeader header(stream, 2);
  // 1234 goes in, yet the second int of the bytes below is 34eb0000, which is 0xeb34 or 60212 in
  // little-endian order.
  EXPECT_EQ(header.Stream(1234, KOVSimulationFieldModelType_Specs), S_OK); // version ignored
  EXPECT_EQ(header.GetStreamEngine(), KOVZynContainerStreamHeaderEngine_R001);
  // The hex below spells the ints in little-endian order, so the comparison only holds on such a
  // host.
  ASSERT_TRUE(KOVHostIsLittleEndian());
  // Nine ints, then the name with its terminating zero: 1, the version, the engine number 1
  // (R001), six ints of -1 and "SPECS". That makes 9 * 4 + 6 = 42 bytes.
  EXPECT_EQ(bytes.Bytes(), KOVHexBytes("01000000 34eb0000 01000000"
                                       "ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff"
                                       "5350454353 00"));
  EXPECT_EQ(bytes.Size(), 42u);
  // One header object writes once: the first Stream took it out of the Ready status, so even a
  // valid second call is refused.
  EXPECT_EQ(header.Stream(60212, KOVSimulationFieldModelType_Specs), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                   "_HeaderStatus != KOVZynContainerStreamHeaderStatus_Ready");

  // Mode 1 writes nothing and still takes the status.
  KOVMemoryStream none;
  KOVOxaStreamNew noneStream(none);
  KOVZynContainerStreamHeader absent(noneStream, 1);
  EXPECT_EQ(absent.Stream(60212, KOVSimulationFieldModelType_Analysis), S_OK);
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_EQ(absent.GetStreamEngine(), KOVZynContainerStreamHeaderEngine_R000);
  EXPECT_EQ(absent.Stream(60212, KOVSimulationFieldModelType_Analysis), E_FAIL);
  // Drops what the refused Stream above recorded, so that the error checked further down belongs
  // to its own call.
  KOVTestResetErrors();
  // Start values that a mode 1 read can be told apart by: the type must change from Last to
  // Analysis, while the version must still be 7 because no header supplies one.
  int version = 7;
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  EXPECT_EQ(absent.Unstream(version, type), S_OK); // any number of times
  EXPECT_EQ(absent.Unstream(version, type), S_OK);
  EXPECT_EQ(type, KOVSimulationFieldModelType_Analysis);
  EXPECT_EQ(version, 7);

  // A type without a name writes nothing.
  KOVMemoryStream unnamed;
  KOVOxaStreamNew unnamedStream(unnamed);
  KOVZynContainerStreamHeader last(unnamedStream, 2);
  // The name is looked up before the first byte goes out, and the lookup's own failure is the
  // error seen here; a partial header would otherwise stay in the stream.
  EXPECT_EQ(last.Stream(60212, KOVSimulationFieldModelType_Last), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "oFieldModelTypeString == \"Unknown\"");
  EXPECT_EQ(unnamed.Size(), 0u);
}

// Covers the mapping of stored engine numbers, 1 to R001 but 0 and -1 to R000, and a second stored
// name for a type: "SIMTST" reads as Results just as "RESULTS" does.
TEST_F(ContainerHeader, ReadsStoredHeadersOfBothByteOrders) {
  struct Case {
    bool Big;
    const char* Name;
    int Version;
    int Engine;
    KOVSimulationFieldModelType Type;
    KOVZynContainerStreamHeaderEngine ExpectedEngine;
  } cases[] = {
      {false, "SPECS", 60212, 1, KOVSimulationFieldModelType_Specs,
       KOVZynContainerStreamHeaderEngine_R001},
      {true, "SPECS", 60212, 1, KOVSimulationFieldModelType_Specs,
       KOVZynContainerStreamHeaderEngine_R001},
      {false, "MATERIAL", 60206, -1, KOVSimulationFieldModelType_Material,
       KOVZynContainerStreamHeaderEngine_R000},
      {true, "SIMTST", 51400, 1, KOVSimulationFieldModelType_Results,
       KOVZynContainerStreamHeaderEngine_R001},
      {false, "KOVAnalysis", 60212, 0, KOVSimulationFieldModelType_Analysis,
       KOVZynContainerStreamHeaderEngine_R000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Big ? " big-endian" : " little-endian"));
    const Read r = ReadHeader(StoredHeader(c.Big, c.Name, c.Version, c.Engine));
    EXPECT_EQ(r.Result, S_OK);
    EXPECT_EQ(r.Version, c.Version);
    EXPECT_EQ(r.Type, c.Type);
    EXPECT_EQ(r.Engine, c.ExpectedEngine);
    EXPECT_EQ(r.FlagAfter, 0); // the rules infos detect the byte order again
  }
}

// 60213 is one above the highest version accepted. "Analysis" lacks the prefix of the stored name
// "KOVAnalysis". A cut at 20 bytes ends after five of the nine ints, and one at 38 leaves two
// letters of the name.
TEST_F(ContainerHeader, RefusesAlteredHeaders) {
  struct Case {
    std::string Bytes;
    KOVOxaErrorType Type;
    const char* Text;
  } cases[] = {
      {StoredHeader(false, "FEM", 60213), KOVOxaErrorTypeINVALID_CONDITION,
       "_HeaderData[0] > KOVOxaExplicitVersion"},
      {StoredHeader(true, "FEM", 60213), KOVOxaErrorTypeINVALID_CONDITION,
       "_HeaderData[0] > KOVOxaExplicitVersion"},
      {StoredHeader(false, "Analysis"), KOVOxaErrorTypeINVALID_CONDITION,
       "oFieldModelType == KOVSimulationFieldModelType_Last"},
      {StoredHeader(false, "FEM").substr(0, 20), KOVOxaErrorTypeINVALID_CONDITION,
       "iSize != oSize"},
      {StoredHeader(false, "FEM").substr(0, 38), KOVOxaErrorTypeINVALID_CONDITION,
       "iSize != oSize"}, // cut inside the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const Read r = ReadHeader(c.Bytes);
    EXPECT_EQ(r.Result, E_FAIL);
    // A refused read overwrites both outputs, even when the version itself was readable, as in the
    // case of the unknown name.
    EXPECT_EQ(r.Version, -1);
    EXPECT_EQ(r.Type, KOVSimulationFieldModelType_Last);
    // The conversion flag is cleared on failure too, including for the big-endian case.
    EXPECT_EQ(r.FlagAfter, 0);
    KOV_EXPECT_ERROR(c.Type, c.Text);
  }
}

TEST_F(ContainerHeader, TypeNames) {
  const char* names[] = {"KOVAnalysis", "MATERIAL", "FEM", "SPECS", "RESULTS"};
  // The names stand in the order of the enumeration, so the index doubles as the type: 0 is
  // Analysis and 4 is Results.
  for (int t = 0; t < 5; ++t) {
    KOVUnicodeString name;
    EXPECT_EQ(KOVZynFieldModelTypeToString((KOVSimulationFieldModelType)t, name), S_OK);
    EXPECT_EQ(std::string(name.CastToCharPtr()), names[t]);
    KOVSimulationFieldModelType back = KOVSimulationFieldModelType_Last;
    EXPECT_EQ(KOVZynStringToFieldModelType(name, back), S_OK);
    EXPECT_EQ(back, t);
  }
  KOVUnicodeString unknown;
  EXPECT_EQ(KOVZynFieldModelTypeToString(KOVSimulationFieldModelType_Last, unknown), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "oFieldModelTypeString == \"Unknown\"");
  // The failing conversion still fills in a name; callers must go by the result, not by whether
  // the string is empty.
  EXPECT_EQ(std::string(unknown.CastToCharPtr()), "Unknown");
  // Starts as a valid type so that the refusal has to replace it with Last. Names are
  // case-sensitive: "FEM" is known, "fem" is not.
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_FEM;
  EXPECT_EQ(KOVZynStringToFieldModelType(KOVUnicodeString("fem"), type), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                   "oFieldModelType == KOVSimulationFieldModelType_Last");
  EXPECT_EQ(type, KOVSimulationFieldModelType_Last);
  // Matching is narrower than conversion: "MATERIAL", "SPECS" and "RESULTS" convert to types above
  // but do not match here, while "SIMTST" does.
  const struct {
    const char* Name;
    unsigned char Match;
  } matches[] = {{"KOVAnalysis", 1}, {"FEM", 1},     {"SIMTST", 1}, {"MATERIAL", 0},
                 {"SPECS", 0},       {"RESULTS", 0}, {"", 0}};
  for (const auto& m : matches)
    EXPECT_EQ(KOVZynStringMatchFieldModelType(KOVUnicodeString(m.Name)), m.Match) << m.Name;
}
