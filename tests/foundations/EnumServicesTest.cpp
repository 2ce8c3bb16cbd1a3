/*
 * Checks how the values of the model enumerations convert to display texts, identity keywords and
 * positions, and back from keywords and positions. The table rows hold callables made by small
 * templates, so that rows of unrelated enumeration types share one table and one test loop, and
 * nothing is converted until the loop calls them. Flag texts live in buffers that later calls
 * overwrite, so the helpers copy them to std::string. The last tests walk whole position ranges
 * and require value, keyword and position to lead back to one another.
 */
#include "KOVTestSupport.h"

#include "KOVOxaEnumServices.h"
#include "KOVOxaTraces.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// ---- display texts and identity keywords -------------------------------------------------

struct TextCase {
  const char* What;
  std::function<std::pair<std::string, std::string>()> Texts;
  const char* Display;
  const char* Identity;
};

// Builds the call for one value of type T. The int is cast inside the lambda, so a row can use
// numbers that name no enumerator, such as -1 or 1000. Both char pointers become std::string at
// once, so the pair stays right when the next row's call writes over the buffers.
template <class T> std::function<std::pair<std::string, std::string>()> Texts(int iValue) {
  return [iValue] {
    return std::make_pair(std::string(KOVOxaEnumString(T(iValue))),
                          std::string(KOVOxaEnumIdentity(T(iValue))));
  };
}

// Flag enumerations join the names of the set bits: Status 384 is 128 + 256 and lists two names.
// An unknown bit is dropped when a known one is set, so 513 (512 + 1) gives only "Displayed",
// while 512 alone is invalid. A named combination is used only when the whole value matches it:
// Dof 7 is "Ball join", but 15 (7 + 8) is spelled out as four single flags.
const TextCase kTextCases[] = {
    {"Value 0", Texts<KOVOxaValue>(0), "Character", "CHARACTER"},
    {"Value 21", Texts<KOVOxaValue>(21), "Boundary condition", "BOUNDARY_CONDITION"},
    {"Value 22", Texts<KOVOxaValue>(22), "Invalid type of value", "INVALID_VALUE"},
    {"Value -1", Texts<KOVOxaValue>(-1), "Invalid type of value", "INVALID_VALUE"},
    {"Value 1000", Texts<KOVOxaValue>(1000), "Invalid type of value", "INVALID_VALUE"},
    {"Space1D 3", Texts<KOVOxaSpace1DType>(3), "Invalid 1D space type", "INVALID_1DSPACE_TYPE"},
    {"Space2D 3", Texts<KOVOxaSpace2DType>(3), "Symmetric", "SYMMETRIC"},
    {"Space3D 0", Texts<KOVOxaSpace3DType>(0), "Tensor", "TENSOR"},
    {"SpaceVector 5", Texts<KOVOxaSpaceVectorType>(5), "Invalid type of vector",
     "INVALID_SPACEVECTOR_TYPE"},
    {"MathType 2", Texts<KOVOxaMathType>(2), "Symmetrical tensor", "SYMMETRICAL_TENSOR"},
    {"ListType 4", Texts<KOVOxaListType>(4), "Members of a physical type", "MEMBERS"},
    {"Position 8", Texts<KOVOxaPosition>(8), "Virtual Node", "VIRTUAL_NODE"},
    {"Position 13", Texts<KOVOxaPosition>(13), "Invalid type of position", "INVALID_POSITION_TYPE"},
    {"DataType 2", Texts<KOVOxaDataType>(2), "Characteristic", "CHARACTERISTIC"},
    {"CompareType 5", Texts<KOVOxaCompareType>(5), "Solver name", "SOLVER_NAME"},
    {"RefFrame 2", Texts<KOVOxaRefFrame>(2), "None", "NONE"},
    {"RefFrameType 4", Texts<KOVOxaRefFrameType>(4), "Spherical inward", "SPHERICAL_INWARD"},
    {"Aggregation 4", Texts<KOVOxaAggregationMode>(4), "Juxtapose", "JUXTAPOSE"},
    {"ApplyQualifier 5", Texts<KOVOxaApplyQualifier>(5), "Node of element", "NODE_OF_ELEMENT"},
    {"SubType 6", Texts<KOVOxaSubType>(6), "Invalid subtype", "INVALID_SUBTYPE"},
    {"Bending 3", Texts<KOVOxaBendingType>(3), "Arc angle", "ARC_ANGLE"},
    {"Wall 1", Texts<KOVOxaWallType>(1), "Limited plane", "LIMITED_PLANE"},
    {"Distribution 13", Texts<KOVOxaValuesDistributionMode>(13),
     "N Values Different For Each Position", "N_VALUES_DIFFERENT_FOR_EACH_POSITION"},
    {"Distribution 14", Texts<KOVOxaValuesDistributionMode>(14), "Invalide Distribution Mode",
     "INVALID_DISTRIBUTION_MODE"},
    // Flags.
    {"Status 0", Texts<KOVOxaStatus>(0), "None", "NONE"},
    {"Status 3", Texts<KOVOxaStatus>(3), "Displayed & External pointer", "DISPLAYED & EXT_POINTER"},
    {"Status 384", Texts<KOVOxaStatus>(384), "Linked on an other model & Condensed Mesh Entity",
     "EXTERNAL_LINKED & CONDENSED_MESH"},
    {"Status 512", Texts<KOVOxaStatus>(512), "Invalid status", "INVALID_STATUS"},
    {"Status 513", Texts<KOVOxaStatus>(513), "Displayed", "DISPLAYED"},
    {"Status -1", Texts<KOVOxaStatus>(-1), "Invalid status", "INVALID_STATUS"},
    {"Dof 0", Texts<KOVOxaDof>(0), "None", "NONE"},
    {"Dof 7", Texts<KOVOxaDof>(7), "Ball join", "BALL_JOIN"},
    {"Dof 31488", Texts<KOVOxaDof>(31488), "Fluid", "FLUID"},
    {"Dof 15", Texts<KOVOxaDof>(15), "X translation & Y translation & Z translation & X rotation",
     "TRANSLATION_X & TRANSLATION_Y & TRANSLATION_Z & ROTATION_X"},
    {"Dof 32768", Texts<KOVOxaDof>(32768), "Invalid degree of freedom", "INVALID_DOF"},
    // A negative value lists its low flags: no early stop for degrees of freedom.
    {"Dof -32767", Texts<KOVOxaDof>(-32767), "X translation", "TRANSLATION_X"},
    {"Component 0", Texts<KOVOxaComponent>(0), "None", "NONE"},
    {"Component 511", Texts<KOVOxaComponent>(511), "All", "ALL"},
    {"Component 17", Texts<KOVOxaComponent>(17), "C11 & C22", "C11 & C22"},
    {"Component 512", Texts<KOVOxaComponent>(512), "Invalid component", "INVALID_COMPONENT"},
    {"CheckType 0", Texts<KOVOxaCheckType>(0), "Invalid type of check", "INVALID_CHECK_TYPE"},
    {"CheckType 5", Texts<KOVOxaCheckType>(5), "Pointer & Apply to", "POINTER & APPLY_TO"},
    {"CheckType 32", Texts<KOVOxaCheckType>(32), "Invalid type of check", "INVALID_CHECK_TYPE"},
    {"CheckType 48", Texts<KOVOxaCheckType>(48), "Valid", "VALID"},
    {"MeshType 3", Texts<KOVOxaMeshType>(3), "Physical & Virtual", "PHYSICAL & VIRTUAL"},
    {"MeshType 4", Texts<KOVOxaMeshType>(4), "Invalid type of mesh", "INVALID_MESH_TYPE"},
};

TEST(EnumTexts, DisplayAndIdentity) {
  for (const TextCase& c : kTextCases) {
    auto texts = c.Texts();
    EXPECT_EQ(texts.first, c.Display) << c.What;
    EXPECT_EQ(texts.second, c.Identity) << c.What;
  }
}

TEST(EnumTexts, FlagTextsAreCutAt80) {
  // The seven keywords that fit take 59 characters and their seven separators 21, which makes 80.
  // The text therefore ends in a separator and the next keyword is lost.
  const std::string identity = KOVOxaEnumIdentity(KOVOxaStatusAll);
  EXPECT_EQ(identity, "DISPLAYED & EXT_POINTER & DELETED & DEAD & ISOLATED & CHECKING & "
                      "DESACTIVATED & ");
  EXPECT_EQ(identity.size(), 80u);
  // 32767 sets all fifteen single flags and matches no named combination, so the names are listed.
  // The first five with their separators take 74 characters, which puts the cut inside the sixth,
  // "Z rotation".
  EXPECT_EQ(std::string(KOVOxaEnumString(KOVOxaDof(32767))).size(), 80u);
}

TEST(EnumTexts, FlagBufferIsOverwrittenByTheNextCall) {
  // Raw pointers are needed here, as a std::string copy would hide the sharing. Value 1 is
  // DISPLAYED, so reading EXT_POINTER through first shows that the second call replaced the text.
  const char* first = KOVOxaEnumIdentity(KOVOxaStatus(1));
  const char* second = KOVOxaEnumIdentity(KOVOxaStatus(2));
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "EXT_POINTER");
  // Each kind of text has its own buffer.
  const char* display = KOVOxaEnumString(KOVOxaStatus(4));
  EXPECT_STREQ(display, "Deleted");
  EXPECT_STREQ(second, "EXT_POINTER");
}

// ---- keywords to values -----------------------------------------------------------------

struct IdentityCase {
  const char* What;
  std::function<std::pair<HRESULT, int>()> Read;
  HRESULT Status;
  int Value;
};

// Builds the call that reads one keyword as type T. Only the pointer is captured, so the text must
// outlive the table; the rows pass string literals or nullptr.
template <class T> std::function<std::pair<HRESULT, int>()> Read(const char* iIdentity) {
  return [iIdentity] {
    // No row expects this start value. Failing rows are checked for their value too, so the output
    // must be written even when the status is E_FAIL.
    T value = T(-12345);
    HRESULT rc = KOVOxaIdentityEnum(iIdentity, value);
    return std::make_pair(rc, int(value));
  };
}

// An unreadable keyword gives the invalid value for a plain enumeration (13 for Position) but 0
// for a flag enumeration, where only the status tells it from NONE. Joined keywords are combined
// bit by bit: TRANSLATION_X & ROTATION_Z is 1 + 32 = 33, BALL_JOIN & TEMPERATURE is 7 + 256 = 263,
// and C12 & ALL stays 511 because 2 is already part of it. UNREALIZED_LINK and CONDENSED_MESH both
// read as 256.
const IdentityCase kIdentityCases[] = {
    {"Position NODE", Read<KOVOxaPosition>("NODE"), S_OK, 0},
    {"Position invalid", Read<KOVOxaPosition>("INVALID_POSITION_TYPE"), S_OK, 13},
    {"Position case", Read<KOVOxaPosition>("node"), E_FAIL, 13},
    {"Position prefix", Read<KOVOxaPosition>("NOD"), E_FAIL, 13},
    {"Position null", Read<KOVOxaPosition>(nullptr), E_FAIL, 13},
    {"Value IEXPRESSION", Read<KOVOxaValue>("IEXPRESSION"), S_OK, 18},
    {"Distribution", Read<KOVOxaValuesDistributionMode>("DISTRIBUTED_ON_POSITIONS"), S_OK, 11},
    {"Status UNREALIZED_LINK", Read<KOVOxaStatus>("UNREALIZED_LINK"), S_OK, 256},
    {"Status CONDENSED_MESH", Read<KOVOxaStatus>("CONDENSED_MESH"), S_OK, 256},
    {"Status DELETED & DEAD", Read<KOVOxaStatus>("DELETED & DEAD"), S_OK, 12},
    {"Status NONE", Read<KOVOxaStatus>("NONE"), S_OK, 0},
    {"Status invalid", Read<KOVOxaStatus>("INVALID_STATUS"), E_FAIL, 0},
    {"Component C11 & C22", Read<KOVOxaComponent>("C11 & C22"), S_OK, 17},
    {"Component invalid", Read<KOVOxaComponent>("INVALID_COMPONENT"), E_FAIL, 0},
    {"Component ALL", Read<KOVOxaComponent>("ALL"), S_OK, 511},
    {"Component C12 & ALL", Read<KOVOxaComponent>("C12 & ALL"), S_OK, 511},
    {"Component NONE", Read<KOVOxaComponent>("NONE"), S_OK, 0},
    {"Dof PIVOT", Read<KOVOxaDof>("PIVOT"), S_OK, 31},
    {"Dof FLUID", Read<KOVOxaDof>("FLUID"), S_OK, 31488},
    {"Dof X & RZ", Read<KOVOxaDof>("TRANSLATION_X & ROTATION_Z"), S_OK, 33},
    {"Dof BALL_JOIN inside", Read<KOVOxaDof>("BALL_JOIN & TEMPERATURE"), S_OK, 263},
    {"Dof invalid", Read<KOVOxaDof>("INVALID_DOF"), S_OK, 23},
    {"Dof NONE", Read<KOVOxaDof>("NONE"), S_OK, 0},
    {"Dof unknown", Read<KOVOxaDof>("SOMETHING"), E_FAIL, 0},
    {"CheckType POINTER & CHILD", Read<KOVOxaCheckType>("POINTER & CHILD"), S_OK, 3},
    // The keyword search is by substring: "INVALID_CHECK_TYPE" holds "VALID".
    {"CheckType invalid", Read<KOVOxaCheckType>("INVALID_CHECK_TYPE"), S_OK, 16},
    {"CheckType none", Read<KOVOxaCheckType>("NOTHING"), E_FAIL, 0},
    {"MeshType VIRTUAL", Read<KOVOxaMeshType>("VIRTUAL"), S_OK, 2},
};

TEST(EnumIdentity, KeywordsToValues) {
  for (const IdentityCase& c : kIdentityCases) {
    auto result = c.Read();
    EXPECT_EQ(result.first, c.Status) << c.What;
    EXPECT_EQ(result.second, c.Value) << c.What;
  }
}

// ---- positions --------------------------------------------------------------------------

struct PositionCase {
  const char* What;
  std::function<std::pair<HRESULT, int>()> Run;
  HRESULT Status;
  int Result;
};

// Builds the value-to-position call. A value without a position gives S_OK and -1, so a caller
// must test the position and not the status.
template <class T> std::function<std::pair<HRESULT, int>()> IndexOf(int iValue) {
  return [iValue] {
    int position = 12345;
    HRESULT rc = KOVOxaEnumIndex(T(iValue), position);
    return std::make_pair(rc, position);
  };
}
// Builds the position-to-value call. Here a bad position does fail, and the output changes from
// 12345 to the invalid value of the enumeration, 512 for Component.
template <class T> std::function<std::pair<HRESULT, int>()> ValueAt(int iPosition) {
  return [iPosition] {
    T value = T(12345);
    HRESULT rc = KOVOxaIndexEnum(iPosition, value);
    return std::make_pair(rc, int(value));
  };
}

// Positions follow each enumeration's value list, not the bits. Dof 7 is a listed combination at
// position 15, while Dof 3 (1 + 2) isn't listed and gives -1. The count is found too: CheckType 5
// gives 5 as the count, not as the flags 1 + 4. Component lists zero first, which puts 256 at 9,
// whereas Status 256 is at 8 and Status 0 has no position. Component position 11 gives 511, but
// looking up 511 gives -1.
const PositionCase kPositionCases[] = {
    {"index Dof 31488", IndexOf<KOVOxaDof>(31488), S_OK, 22},
    {"index Dof 7", IndexOf<KOVOxaDof>(7), S_OK, 15},
    {"index Dof 3", IndexOf<KOVOxaDof>(3), S_OK, -1},
    {"index Dof 23", IndexOf<KOVOxaDof>(23), S_OK, 23},
    {"index Dof 32768", IndexOf<KOVOxaDof>(32768), S_OK, -1},
    {"index CheckType 5", IndexOf<KOVOxaCheckType>(5), S_OK, 5},
    {"index CheckType 16", IndexOf<KOVOxaCheckType>(16), S_OK, 4},
    {"index Status 256", IndexOf<KOVOxaStatus>(256), S_OK, 8},
    {"index Status 0", IndexOf<KOVOxaStatus>(0), S_OK, -1},
    {"index Component 0", IndexOf<KOVOxaComponent>(0), S_OK, 0},
    {"index Component 256", IndexOf<KOVOxaComponent>(256), S_OK, 9},
    {"index Component 511", IndexOf<KOVOxaComponent>(511), S_OK, -1},
    {"index Position 13", IndexOf<KOVOxaPosition>(13), S_OK, 13},
    {"index Position 14", IndexOf<KOVOxaPosition>(14), S_OK, -1},
    {"index Value -1", IndexOf<KOVOxaValue>(-1), S_OK, -1},
    {"at Component 0", ValueAt<KOVOxaComponent>(0), S_OK, 0},
    {"at Component 9", ValueAt<KOVOxaComponent>(9), S_OK, 256},
    {"at Component 10", ValueAt<KOVOxaComponent>(10), E_FAIL, 512},
    {"at Component 11", ValueAt<KOVOxaComponent>(11), S_OK, 511},
    {"at Component 12", ValueAt<KOVOxaComponent>(12), E_FAIL, 512},
    {"at Component -1", ValueAt<KOVOxaComponent>(-1), E_FAIL, 512},
    {"at Dof 22", ValueAt<KOVOxaDof>(22), S_OK, 31488},
    {"at Dof 23", ValueAt<KOVOxaDof>(23), E_FAIL, 32768},
    {"at Status 8", ValueAt<KOVOxaStatus>(8), S_OK, 256},
    {"at Status 9", ValueAt<KOVOxaStatus>(9), E_FAIL, 512},
    {"at CheckType 4", ValueAt<KOVOxaCheckType>(4), S_OK, 16},
    {"at CheckType -1", ValueAt<KOVOxaCheckType>(-1), E_FAIL, 32},
    {"at MeshType 2", ValueAt<KOVOxaMeshType>(2), E_FAIL, 4},
    {"at Value 21", ValueAt<KOVOxaValue>(21), S_OK, 21},
    {"at Value 22", ValueAt<KOVOxaValue>(22), E_FAIL, 22},
    {"at Value -1", ValueAt<KOVOxaValue>(-1), E_FAIL, 22},
};

TEST(EnumPositions, IndexAndValue) {
  for (const PositionCase& c : kPositionCases) {
    auto result = c.Run();
    EXPECT_EQ(result.first, c.Status) << c.What;
    EXPECT_EQ(result.second, c.Result) << c.What;
  }
}

TEST(EnumPositions, DuplicateMeshTypeIndexIsTraced) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  int position = 0;
  // MeshType has the values 1 and 2 followed by its count, which is 2 as well. Virtual (2)
  // therefore matches twice: the warning is written, and the first match, position 1, is kept.
  EXPECT_EQ(KOVOxaEnumIndex(KOVOxaMeshTypeVirtual, position), S_OK);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(capture.Text(), "\nKOVOxaEnumIndex(): WARNING! 2 index exist for this enum value.\n");
  // Drops the warning, so that the empty text expected below covers only the two lookups that
  // match once.
  capture.Clear();
  EXPECT_EQ(KOVOxaEnumIndex(KOVOxaMeshTypePhysical, position), S_OK);
  EXPECT_EQ(KOVOxaEnumIndex(KOVOxaDofSlider, position), S_OK);
  EXPECT_EQ(capture.Text(), "");
}

// ---- walks over every enumeration -------------------------------------------------------

struct WalkCase {
  const char* Name;
  std::function<void(int, int, const char*)> Walk;
  int Count;
  // Equal to Count for plain enumerations. For flag enumerations it is the next free bit, such as
  // 512 above the nine Status flags.
  int Invalid;
  const char* InvalidIdentity;
};

// The dictionary walk of the model streams: every position up to the count gives a value whose
// keyword reads back to it and whose position is that position; the count gives the invalid
// value and keyword.
template <class T> void WalkPositions(int iCount, int iInvalid, const char* iInvalidIdentity) {
  for (int p = 0; p <= iCount; ++p) {
    T value = T(-1);
    HRESULT rc = KOVOxaIndexEnum(p, value);
    if (p == iCount) {
      EXPECT_EQ(rc, E_FAIL);
      EXPECT_EQ(int(value), iInvalid);
      EXPECT_STREQ(KOVOxaEnumIdentity(value), iInvalidIdentity);
      continue;
    }
    // Leaves only this walk, as the value is of no use below; the test goes on with the next
    // enumeration.
    ASSERT_EQ(rc, S_OK) << p;
    const std::string identity = KOVOxaEnumIdentity(value);
    // A listed value must have a keyword of its own: Dof 7 has to give BALL_JOIN and not three
    // joined names.
    EXPECT_EQ(identity.find(" & "), std::string::npos) << identity;
    T back = T(-1);
    EXPECT_EQ(KOVOxaIdentityEnum(identity.c_str(), back), S_OK) << identity;
    EXPECT_EQ(int(back), int(value)) << identity;
    // -1 is a real answer, meaning no position, so the start value is -2.
    int position = -2;
    EXPECT_EQ(KOVOxaEnumIndex(value, position), S_OK);
    EXPECT_EQ(position, p) << identity;
    const std::string display = KOVOxaEnumString(value);
    // display has to be a copy: both calls may return the same buffer, and the second would then
    // replace the text being compared.
    EXPECT_NE(display, KOVOxaEnumString(T(iInvalid))) << identity;
  }
}

#define WALK(T, Count, Invalid, Identity)                                                          \
  { #T, WalkPositions < T>, Count, Invalid, Identity }
// A new enumerator raises the count here, and a plain enumeration's invalid value moves with it.
// Dof has 23 positions from 15 single flags and 8 named combinations, but its invalid value is 1
// << 15 = 32768. Component has 10, from zero and nine flags, and 1 << 9 = 512.
const WalkCase kWalkCases[] = {
    WALK(KOVOxaValue, 22, 22, "INVALID_VALUE"),
    WALK(KOVOxaSpace1DType, 3, 3, "INVALID_1DSPACE_TYPE"),
    WALK(KOVOxaSpace2DType, 4, 4, "INVALID_2DSPACE_TYPE"),
    WALK(KOVOxaSpace3DType, 3, 3, "INVALID_3DSPACE_TYPE"),
    WALK(KOVOxaSpaceVectorType, 5, 5, "INVALID_SPACEVECTOR_TYPE"),
    WALK(KOVOxaMathType, 6, 6, "INVALID_MATH_TYPE"),
    WALK(KOVOxaListType, 6, 6, "INVALID_LIST_TYPE"),
    WALK(KOVOxaPosition, 13, 13, "INVALID_POSITION_TYPE"),
    WALK(KOVOxaDataType, 6, 6, "INVALID_DATA_TYPE"),
    WALK(KOVOxaDof, 23, 32768, "INVALID_DOF"),
    WALK(KOVOxaStatus, 9, 512, "INVALID_STATUS"),
    WALK(KOVOxaCompareType, 11, 11, "INVALID_COMPARE_TYPE"),
    WALK(KOVOxaCheckType, 5, 32, "INVALID_CHECK_TYPE"),
    WALK(KOVOxaRefFrame, 3, 3, "INVALID_REF_FRAME"),
    WALK(KOVOxaRefFrameType, 5, 5, "INVALID_REF_FRAME_TYPE"),
    WALK(KOVOxaAggregationMode, 5, 5, "INVALID_AGGREGATION_MODE"),
    WALK(KOVOxaApplyQualifier, 7, 7, "INVALID_APPLY_QUALIFIER"),
    WALK(KOVOxaMeshType, 2, 4, "INVALID_MESH_TYPE"),
    WALK(KOVOxaSubType, 6, 6, "INVALID_SUBTYPE"),
    WALK(KOVOxaComponent, 10, 512, "INVALID_COMPONENT"),
    WALK(KOVOxaBendingType, 4, 4, "INVALID_BENDING_TYPE"),
    WALK(KOVOxaWallType, 4, 4, "INVALID_WALL_TYPE"),
    WALK(KOVOxaValuesDistributionMode, 14, 14, "INVALID_DISTRIBUTION_MODE"),
};
#undef WALK

TEST(EnumWalk, EveryEnumerationRoundTrips) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.Name);
    c.Walk(c.Count, c.Invalid, c.InvalidIdentity);
  }
}

TEST(EnumWalk, DofDictionaryOrder) {
  std::vector<std::string> keywords;
  // Runs one past the last position, 22. The status can be ignored because a failing call still
  // sets the value, here to the invalid one, which supplies the closing INVALID_DOF.
  for (int p = 0; p <= 23; ++p) {
    KOVOxaDof value;
    KOVOxaIndexEnum(p, value);
    keywords.push_back(KOVOxaEnumIdentity(value));
  }
  // The single flags come in bit order, then the combinations in list order, which isn't numeric:
  // 7, 56, 63, 31, 27, 60, 59, 31488.
  const std::vector<std::string> expected = {
      "TRANSLATION_X",      "TRANSLATION_Y", "TRANSLATION_Z", "ROTATION_X",  "ROTATION_Y",
      "ROTATION_Z",         "TRANSLATION_R", "ROTATION_RZ",   "TEMPERATURE", "PRESSURE",
      "ELECTRIC_POTENTIAL", "DENSITY",       "VELOCITY_X",    "VELOCITY_Y",  "VELOCITY_Z",
      "BALL_JOIN",          "PINNED",        "CLAMP",         "PIVOT",       "SLIDING_PIVOT",
      "SURFACE_SLIDER",     "SLIDER",        "FLUID",         "INVALID_DOF"};
  EXPECT_EQ(keywords, expected);
}

} // namespace
