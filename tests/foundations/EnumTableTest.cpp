// Every value of every model enumeration against its display text, identity keyword and
// position, in both directions, and the translated texts' catalog keys.
#include "KOVTestSupport.h"

#include "KOVMsgCatalog.h"
#include "KOVOxaComponentServices.h"
#include "KOVOxaEnumServices.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One value of a plain enumeration. Within a table the row's index equals Value, and the last row
// is the invalid value.
struct Row {
  int Value;
  const char* Display;
  const char* Identity;
};

// A plain enumeration: values 0 to N-1 and the invalid value N, which is also the count.
template <class T> void CheckPlain(const std::vector<Row>& iRows) {
  // Index of the last row, which is the invalid value and the count at once. Space1DType has four
  // rows, so n is 3 and the valid positions are 0 to 2.
  const int n = int(iRows.size()) - 1;
  for (const Row& r : iRows) {
    SCOPED_TRACE(r.Identity);
    // Guards the table itself: a missing or swapped row would make iRows[n] and the expected
    // positions wrong. The loop variable must stay a reference, because the address of a copy
    // would not lie inside the vector.
    ASSERT_EQ(r.Value, &r - iRows.data());
    EXPECT_STREQ(KOVOxaEnumString(T(r.Value)), r.Display);
    EXPECT_STREQ(KOVOxaEnumIdentity(T(r.Value)), r.Identity);
    T value = T(-5);
    EXPECT_EQ(KOVOxaIdentityEnum(r.Identity, value), S_OK);
    EXPECT_EQ(int(value), r.Value);
    int position = -5;
    // The invalid value is found too, at the count: Space1DType 3 gives 3. Going back from that
    // position is what fails, yet it still sets the invalid value.
    EXPECT_EQ(KOVOxaEnumIndex(T(r.Value), position), S_OK);
    EXPECT_EQ(position, r.Value);
    value = T(-5);
    EXPECT_EQ(KOVOxaIndexEnum(r.Value, value), r.Value < n ? S_OK : E_FAIL);
    EXPECT_EQ(int(value), r.Value);
  }
  // One number on either side of the range and one far beyond it. They take the texts of the
  // invalid row, but a position lookup gives -1, unlike n itself, which is found at n.
  for (int outside : {-1, n + 1, 1 << 20}) {
    EXPECT_STREQ(KOVOxaEnumString(T(outside)), iRows[n].Display);
    EXPECT_STREQ(KOVOxaEnumIdentity(T(outside)), iRows[n].Identity);
    T value = T(0);
    EXPECT_EQ(KOVOxaIndexEnum(outside, value), E_FAIL);
    EXPECT_EQ(int(value), n);
    int position = 0;
    EXPECT_EQ(KOVOxaEnumIndex(T(outside), position), S_OK);
    EXPECT_EQ(position, -1);
  }
  // Keywords are compared whole and case-sensitively.
  std::string lower = iRows[0].Identity;
  // The cast keeps negative char values away from tolower, for which they would be undefined; the
  // reference changes the string in place.
  for (char& c : lower)
    c = char(std::tolower((unsigned char)c));
  // For Value these are "character", "CHARACTER " with a trailing blank, and the empty string.
  // Each must fail and give n, so a search that ignores case, trims blanks or accepts a partial
  // match is caught.
  for (const std::string& keyword : {lower, std::string(iRows[0].Identity) + " ", std::string()}) {
    T value = T(0);
    EXPECT_EQ(KOVOxaIdentityEnum(keyword.c_str(), value), E_FAIL) << keyword;
    EXPECT_EQ(int(value), n);
  }
}

struct PlainCase {
  const char* Name;
  void (*Check)(const std::vector<Row>&);
  std::vector<Row> Rows;
};

// Rows stand in value order without gaps. A new enumerator goes before the last row, whose value
// then grows by one; the counts and invalid values for that enumeration in the other tables move
// with it. The same keyword may stand for different values in different enumerations, as
// CONTINUOUS is 1 in Space2DType and 4 in SpaceVectorType, because the type of the output argument
// selects the list.
const PlainCase kPlainCases[] = {
    {"Value",
     &CheckPlain<KOVOxaValue>,
     {
         {0, "Character", "CHARACTER"},
         {1, "Short integer", "SHORT"},
         {2, "Integer", "INTEGER"},
         {3, "Real", "REAL"},
         {4, "Double precision real", "DOUBLE"},
         {5, "Complex", "COMPLEX"},
         {6, "Double precision complex", "COMPLEX_DOUBLE"},
         {7, "Pointer", "POINTER"},
         {8, "Node", "NODE"},
         {9, "Element", "ELEMENT"},
         {10, "Material", "MATERIAL"},
         {11, "Axis system", "AXIS"},
         {12, "Property", "PROPERTY"},
         {13, "Restraint", "RESTRAINT"},
         {14, "Load", "LOAD"},
         {15, "Mass", "MASS"},
         {16, "Set", "SET"},
         {17, "Group", "GROUP"},
         {18, "IExpression", "IEXPRESSION"},
         {19, "Virtual node", "VIRTUAL_NODE"},
         {20, "Virtual element", "VIRTUAL_ELEMENT"},
         {21, "Boundary condition", "BOUNDARY_CONDITION"},
         {22, "Invalid type of value", "INVALID_VALUE"},
     }},
    {"Space1DType",
     &CheckPlain<KOVOxaSpace1DType>,
     {
         {0, "Vector", "VECTOR"},
         {1, "Continuous", "CONTINUOUS"},
         {2, "Sparse", "SPARSE"},
         {3, "Invalid 1D space type", "INVALID_1DSPACE_TYPE"},
     }},
    {"Space2DType",
     &CheckPlain<KOVOxaSpace2DType>,
     {
         {0, "Matrix", "MATRIX"},
         {1, "Continuous", "CONTINUOUS"},
         {2, "Sparse", "SPARSE"},
         {3, "Symmetric", "SYMMETRIC"},
         {4, "Invalid 2D space type", "INVALID_2DSPACE_TYPE"},
     }},
    {"Space3DType",
     &CheckPlain<KOVOxaSpace3DType>,
     {
         {0, "Tensor", "TENSOR"},
         {1, "Continuous", "CONTINUOUS"},
         {2, "Sparse", "SPARSE"},
         {3, "Invalid 3D space type", "INVALID_3DSPACE_TYPE"},
     }},
    {"SpaceVectorType",
     &CheckPlain<KOVOxaSpaceVectorType>,
     {
         {0, "Nominal", "NOMINAL"},
         {1, "Ordinal", "ORDINAL"},
         {2, "Interval", "INTERVAL"},
         {3, "Ratio", "RATIO"},
         {4, "Continuous", "CONTINUOUS"},
         {5, "Invalid type of vector", "INVALID_SPACEVECTOR_TYPE"},
     }},
    {"MathType",
     &CheckPlain<KOVOxaMathType>,
     {
         {0, "Scalar", "SCALAR"},
         {1, "Vector", "VECTOR"},
         {2, "Symmetrical tensor", "SYMMETRICAL_TENSOR"},
         {3, "Tensor", "TENSOR"},
         {4, "Eigen values", "EIGEN_VALUES"},
         {5, "Bit array", "BIT_ARRAY"},
         {6, "Invalid mathematical type", "INVALID_MATH_TYPE"},
     }},
    {"ListType",
     &CheckPlain<KOVOxaListType>,
     {
         {0, "Children", "CHILDREN"},
         {1, "Parent", "PARENT"},
         {2, "Apply to", "APPLY_TO"},
         {3, "Apply by", "APPLY_BY"},
         {4, "Members of a physical type", "MEMBERS"},
         {5, "User", "USER"},
         {6, "Invalid type of list", "INVALID_LIST_TYPE"},
     }},
    {"Position",
     &CheckPlain<KOVOxaPosition>,
     {
         {0, "Node", "NODE"},
         {1, "Element", "ELEMENT"},
         {2, "Center of element", "CENTER"},
         {3, "Degree of freedom", "DOF"},
         {4, "Node of element", "NODE_OF_ELEMENT"},
         {5, "Edge of element", "EDGE"},
         {6, "Face of element", "FACE"},
         {7, "Gauss point of element", "GAUSS"},
         {8, "Virtual Node", "VIRTUAL_NODE"},
         {9, "Virtual Element", "VIRTUAL_ELEMENT"},
         {10, "User Defined", "USER_DEFINED"},
         {11, "Group", "GROUP"},
         {12, "Set", "SET"},
         {13, "Invalid type of position", "INVALID_POSITION_TYPE"},
     }},
    {"DataType",
     &CheckPlain<KOVOxaDataType>,
     {
         {0, "Set", "SET"},
         {1, "Entity", "ENTITY"},
         {2, "Characteristic", "CHARACTERISTIC"},
         {3, "List", "LIST"},
         {4, "Mathematical", "MATHEMATICAL"},
         {5, "Apply", "APPLY"},
         {6, "Invalid type of data", "INVALID_DATA_TYPE"},
     }},
    {"CompareType",
     &CheckPlain<KOVOxaCompareType>,
     {
         {0, "Pointer", "POINTER"},
         {1, "Tag", "TAG"},
         {2, "Category", "CATEGORY"},
         {3, "User number", "USER_NUMBER"},
         {4, "Physical type", "PHYSICAL_TYPE"},
         {5, "Solver name", "SOLVER_NAME"},
         {6, "User name", "USER_NAME"},
         {7, "External pointer", "EXTERNAL_POINTER"},
         {8, "Sequential number", "SEQUENTIAL_NUMBER"},
         {9, "Data type", "DATA_TYPE"},
         {10, "External tag", "EXTERNAL_TAG"},
         {11, "Invalid type of compare", "INVALID_COMPARE_TYPE"},
     }},
    {"RefFrame",
     &CheckPlain<KOVOxaRefFrame>,
     {
         {0, "Local", "LOCAL"},
         {1, "Global", "GLOBAL"},
         {2, "None", "NONE"},
         {3, "Invalid reference frame", "INVALID_REF_FRAME"},
     }},
    {"RefFrameType",
     &CheckPlain<KOVOxaRefFrameType>,
     {
         {0, "Rectangular", "RECTANGULAR"},
         {1, "Cylindrical", "CYLINDRICAL"},
         {2, "Cylindrical inward", "CYLINDRICAL_INWARD"},
         {3, "Spherical", "SPHERICAL"},
         {4, "Spherical inward", "SPHERICAL_INWARD"},
         {5, "Invalid reference frame type", "INVALID_REF_FRAME_TYPE"},
     }},
    {"AggregationMode",
     &CheckPlain<KOVOxaAggregationMode>,
     {
         {0, "Add", "ADD"},
         {1, "Replace", "REPLACE"},
         {2, "Multiply", "MULTIPLY"},
         {3, "Suppress", "SUPPRESS"},
         {4, "Juxtapose", "JUXTAPOSE"},
         {5, "Invalid aggregation mode", "INVALID_AGGREGATION_MODE"},
     }},
    {"ApplyQualifier",
     &CheckPlain<KOVOxaApplyQualifier>,
     {
         {0, "Upper", "UPPER"},
         {1, "Middle", "MIDDLE"},
         {2, "Lower", "LOWER"},
         {3, "Main", "MAIN"},
         {4, "Secondary", "SECONDARY"},
         {5, "Node of element", "NODE_OF_ELEMENT"},
         {6, "None", "NONE"},
         {7, "Invalid apply qualifier", "INVALID_APPLY_QUALIFIER"},
     }},
    {"SubType",
     &CheckPlain<KOVOxaSubType>,
     {
         {0, "Nominal", "NOMINAL"},
         {1, "Logarithmic", "LOGARITHMIC"},
         {2, "Elastic", "ELASTIC"},
         {3, "Inelastic", "INELASTIC"},
         {4, "Thermal", "THERMAL"},
         {5, "Plastic", "PLASTIC"},
         {6, "Invalid subtype", "INVALID_SUBTYPE"},
     }},
    {"BendingType",
     &CheckPlain<KOVOxaBendingType>,
     {
         {0, "Center of curvature", "CENTER_OF_CURVATURE"},
         {1, "Tangency", "TANGENCY"},
         {2, "Bend radius", "BEND_RADIUS"},
         {3, "Arc angle", "ARC_ANGLE"},
         {4, "Invalid bending type", "INVALID_BENDING_TYPE"},
     }},
    {"WallType",
     &CheckPlain<KOVOxaWallType>,
     {
         {0, "Infinite plane", "INFINITE_PLANE"},
         {1, "Limited plane", "LIMITED_PLANE"},
         {2, "Cylindrical", "CYLINDRICAL"},
         {3, "Spherical", "SPHERICAL"},
         {4, "Invalid wall type", "INVALID_WALL_TYPE"},
     }},
    {"ValuesDistributionMode",
     &CheckPlain<KOVOxaValuesDistributionMode>,
     {
         {0, "Positive", "POSITIVE"},
         {1, "Negative", "NEGATIVE"},
         {2, "Repeated", "REPEATED"},
         {3, "Distributed", "DISTRIBUTED"},
         {4, "Repeated On Vertex Of Elements", "REPEATED_ON_VERTEX_OF_ELEMENTS"},
         {5, "Distributed On Vertex Of Elements", "DISTRIBUTED_ON_VERTEX_OF_ELEMENTS"},
         {6, "Repeated On Vertex Of Faces", "REPEATED_ON_VERTEX_OF_FACES"},
         {7, "Distributed On Vertex Of Faces", "DISTRIBUTED_ON_VERTEX_OF_FACES"},
         {8, "Repeated On Vertex Of Edges", "REPEATED_ON_VERTEX_OF_EDGES"},
         {9, "Distributed On Vertex Of Edges", "DISTRIBUTED_ON_VERTEX_OF_EDGES"},
         {10, "Repeated On Positions", "REPEATED_ON_POSITIONS"},
         {11, "Distributed On Positions", "DISTRIBUTED_ON_POSITIONS"},
         {12, "One Value Different For Each Position", "ONE_VALUE_DIFFERENT_FOR_EACH_POSITION"},
         {13, "N Values Different For Each Position", "N_VALUES_DIFFERENT_FOR_EACH_POSITION"},
         {14, "Invalide Distribution Mode", "INVALID_DISTRIBUTION_MODE"},
     }},
};

TEST(EnumTable, PlainEnumerations) {
  for (const PlainCase& c : kPlainCases) {
    // Two traces nest here, the enumeration's name from this line and the row's keyword from
    // CheckPlain, which tells apart keywords that several enumerations share.
    SCOPED_TRACE(c.Name);
    c.Check(c.Rows);
  }
}

// A flag enumeration: the rows of its text table (values, texts, keywords), its value list in
// the order of the positions, its count and its invalid value, and what each row's keyword
// reads back as.
struct FlagRow {
  int Value;
  const char* Display;
  const char* Identity;
  // Kept apart from Value because the two can differ: INVALID_CHECK_TYPE belongs to 32 but reads
  // as 16.
  int ReadValue;
  HRESULT ReadStatus;
};

// Checks texts and keywords row by row, then positions against iValueList, then the numbers at the
// edges of the list. The two inputs are independent: iRows may hold entries without a position,
// such as Status 0, and may be empty, as for Component. iInvalid must not appear in iValueList,
// since it is expected to have no position.
template <class T>
void CheckFlags(const std::vector<FlagRow>& iRows, const std::vector<int>& iValueList, int iCount,
                int iInvalid) {
  for (const FlagRow& r : iRows) {
    SCOPED_TRACE(r.Identity);
    EXPECT_STREQ(KOVOxaEnumString(T(r.Value)), r.Display);
    EXPECT_STREQ(KOVOxaEnumIdentity(T(r.Value)), r.Identity);
    // No row has -5 as its ReadValue, so failing rows also prove that the output is written, with
    // 0.
    T value = T(-5);
    EXPECT_EQ(KOVOxaIdentityEnum(r.Identity, value), r.ReadStatus);
    EXPECT_EQ(int(value), r.ReadValue);
  }
  // Stops here on a wrong length, because the loops below index the list up to iCount.
  ASSERT_EQ(int(iValueList.size()), iCount);
  for (int p = 0; p < iCount; ++p) {
    SCOPED_TRACE(p);
    T value = T(-5);
    EXPECT_EQ(KOVOxaIndexEnum(p, value), S_OK);
    EXPECT_EQ(int(value), iValueList[p]);
    int position = -5;
    EXPECT_EQ(KOVOxaEnumIndex(T(iValueList[p]), position), S_OK);
    EXPECT_EQ(position, p);
  }
  // The count entry closes the value list and is found there.
  int position = -5;
  EXPECT_EQ(KOVOxaEnumIndex(T(iCount), position), S_OK);
  // The count is normally found behind the last value, at position iCount. If a value in the list
  // equals the count, the earlier position wins: MeshType has {1, 2} and count 2, so the answer is
  // 1. For CheckType, 5 is not among 1, 2, 4, 8 and 16, and the answer stays 5.
  int expected = iCount;
  for (int p = 0; p < iCount; ++p)
    if (iValueList[p] == iCount) {
      expected = p;
      break;
    }
  EXPECT_EQ(position, expected);
  EXPECT_EQ(KOVOxaEnumIndex(T(iInvalid), position), S_OK);
  EXPECT_EQ(position, -1);
  // Below the list, at the count and past it: -1, 5 and 7 for CheckType. For Component the last
  // number is 12, beyond position 11, which gives the all value.
  for (int outside : {-1, iCount, iCount + 2}) {
    if (outside == 11 && iInvalid == 512 && iCount == 10)
      continue; // the all value of the components
    T value = T(0);
    EXPECT_EQ(KOVOxaIndexEnum(outside, value), E_FAIL) << outside;
    EXPECT_EQ(int(value), iInvalid) << outside;
  }
}

// Reading the invalid keyword succeeds here, so a caller can't recognise it by the status, unlike
// in MeshType and Status.
TEST(EnumTable, CheckType) {
  CheckFlags<KOVOxaCheckType>(
      {
          {1, "Pointer", "POINTER", 1, S_OK},
          {2, "Child", "CHILD", 2, S_OK},
          {4, "Apply to", "APPLY_TO", 4, S_OK},
          {8, "Recurse", "RECURSE", 8, S_OK},
          {16, "Valid", "VALID", 16, S_OK},
          {32, "Invalid type of check", "INVALID_CHECK_TYPE", 16, S_OK},
      },
      {1, 2, 4, 8, 16}, 5, 32);
}

// Neither PHYSICAL nor VIRTUAL occurs in the invalid keyword, so reading it fails and gives 0. The
// second value equals the count, 2, which is the case CheckFlags provides for when it works out
// the count's position.
TEST(EnumTable, MeshType) {
  CheckFlags<KOVOxaMeshType>(
      {
          {1, "Physical", "PHYSICAL", 1, S_OK},
          {2, "Virtual", "VIRTUAL", 2, S_OK},
          {4, "Invalid type of mesh", "INVALID_MESH_TYPE", 0, E_FAIL},
      },
      {1, 2}, 2, 4);
}

// Zero has texts and a keyword but no place in the value list, so NONE can be read and written but
// not reached by position. Position p holds the flag 1 << p, for example 256 at 8.
TEST(EnumTable, Status) {
  CheckFlags<KOVOxaStatus>(
      {
          {0, "None", "NONE", 0, S_OK},
          {1, "Displayed", "DISPLAYED", 1, S_OK},
          {2, "External pointer", "EXT_POINTER", 2, S_OK},
          {4, "Deleted", "DELETED", 4, S_OK},
          {8, "Dead", "DEAD", 8, S_OK},
          {16, "Isolated", "ISOLATED", 16, S_OK},
          {32, "Check", "CHECKING", 32, S_OK},
          {64, "Desactivated", "DESACTIVATED", 64, S_OK},
          {128, "Linked on an other model", "EXTERNAL_LINKED", 128, S_OK},
          {256, "Condensed Mesh Entity", "CONDENSED_MESH", 256, S_OK},
          {512, "Invalid status", "INVALID_STATUS", 0, E_FAIL},
      },
      {1, 2, 4, 8, 16, 32, 64, 128, 256}, 9, 512);
  // The older keywords of the nine flags.
  const char* const older[] = {"DISPLAYED",    "EXT_POINTER",     "DELETED",
                               "DEAD",         "ISOLATED",        "CHECKING",
                               "DESACTIVATED", "EXTERNAL_LINKED", "UNREALIZED_LINK"};
  // The first eight keywords are those of the rows above; the ninth, UNREALIZED_LINK, is a second
  // keyword for 1 << 8 = 256, whose identity text comes out as CONDENSED_MESH. Starting from None
  // is enough to notice an unwritten output, since each expected value is at least 1.
  for (int f = 0; f < 9; ++f) {
    KOVOxaStatus value = KOVOxaStatusNone;
    EXPECT_EQ(KOVOxaIdentityEnum(older[f], value), S_OK);
    EXPECT_EQ(int(value), 1 << f) << older[f];
  }
}

// Pinned is 8 + 16 + 32 = 56, Clamp is 7 + 56 = 63, and Fluid is 256 + 512 + 2048 + 4096 + 8192 +
// 16384 = 31488, without Electric potential (1024). SLIDING_PIVOT contains PIVOT and
// SURFACE_SLIDER contains SLIDER, yet they must read as 27 and 60; merging in the shorter keyword
// would give 31 and 63. INVALID_DOF reads as 23, the count, and not as its own value 32768.
TEST(EnumTable, Dof) {
  CheckFlags<KOVOxaDof>(
      {
          {0, "None", "NONE", 0, S_OK},
          {1, "X translation", "TRANSLATION_X", 1, S_OK},
          {2, "Y translation", "TRANSLATION_Y", 2, S_OK},
          {4, "Z translation", "TRANSLATION_Z", 4, S_OK},
          {8, "X rotation", "ROTATION_X", 8, S_OK},
          {16, "Y rotation", "ROTATION_Y", 16, S_OK},
          {32, "Z rotation", "ROTATION_Z", 32, S_OK},
          {64, "R translation", "TRANSLATION_R", 64, S_OK},
          {128, "RZ rotation", "ROTATION_RZ", 128, S_OK},
          {256, "Temperature", "TEMPERATURE", 256, S_OK},
          {512, "Pressure", "PRESSURE", 512, S_OK},
          {1024, "Electric potential", "ELECTRIC_POTENTIAL", 1024, S_OK},
          {2048, "Density", "DENSITY", 2048, S_OK},
          {4096, "X velocity", "VELOCITY_X", 4096, S_OK},
          {8192, "Y velocity", "VELOCITY_Y", 8192, S_OK},
          {16384, "Z velocity", "VELOCITY_Z", 16384, S_OK},
          {7, "Ball join", "BALL_JOIN", 7, S_OK},
          {56, "Pinned join", "PINNED", 56, S_OK},
          {63, "Clamp", "CLAMP", 63, S_OK},
          {31, "Pivot", "PIVOT", 31, S_OK},
          {27, "Sliding pivot", "SLIDING_PIVOT", 27, S_OK},
          {60, "Surface slider", "SURFACE_SLIDER", 60, S_OK},
          {59, "Slider", "SLIDER", 59, S_OK},
          {31488, "Fluid", "FLUID", 31488, S_OK},
          {32768, "Invalid degree of freedom", "INVALID_DOF", 23, S_OK},
      },
      {1,    2,    4,     8, 16, 32, 64, 128, 256, 512, 1024, 2048,
       4096, 8192, 16384, 7, 56, 63, 31, 27,  60,  59,  31488},
      23, 32768);
}

struct ComponentRow {
  // Position in the list, not the flag: C22 is number 5 and value 16. From 1 to 9 the value is 1
  // << (Number - 1); 10 and 11 are the invalid and the all entries.
  int Number;
  int Value;
  const char* Tensor;
  const char* Vector;
  const char* Identity;
};

TEST(EnumTable, Component) {
  const ComponentRow rows[] = {
      {0, 0, "None", "None", "NONE"},
      {1, 1, "C11", "C1", "C11"},
      {2, 2, "C12", "??", "C12"},
      {3, 4, "C13", "??", "C13"},
      {4, 8, "C21", "??", "C21"},
      {5, 16, "C22", "C2", "C22"},
      {6, 32, "C23", "??", "C23"},
      {7, 64, "C31", "??", "C31"},
      {8, 128, "C32", "??", "C32"},
      {9, 256, "C33", "C3", "C33"},
      {10, 512, "Invalid component", "Invalid component", "INVALID_COMPONENT"},
      {11, 511, "All", "All", "ALL"},
  };
  for (const ComponentRow& r : rows) {
    SCOPED_TRACE(r.Identity);
    EXPECT_STREQ(KOVOxaEnumString(KOVOxaComponent(r.Value)), r.Tensor);
    EXPECT_STREQ(KOVOxaEnumIdentity(KOVOxaComponent(r.Value)), r.Identity);
    KOVString text;
    // GetComponentString takes the number cast to the enumeration type, while KOVOxaEnumString
    // above takes the flag value: for C33 that is 9 here and 256 there. The second argument
    // chooses the notation, 0 for tensor and 1 for vector. Both calls use the same text object, so
    // each has to replace the old content.
    EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(r.Number), 0, text),
              S_OK);
    EXPECT_STREQ(text.CastToCharPtr(), r.Tensor);
    EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(r.Number), 1, text),
              S_OK);
    EXPECT_STREQ(text.CastToCharPtr(), r.Vector);
    KOVOxaComponent value = KOVOxaComponent(-5);
    // INVALID_COMPONENT is the one keyword of the table that can't be read. It gives 0, the same
    // as NONE, and only the status tells them apart.
    const bool read = r.Value != 512;
    EXPECT_EQ(KOVOxaIdentityEnum(r.Identity, value), read ? S_OK : E_FAIL);
    EXPECT_EQ(int(value), read ? r.Value : 0);
  }
  // No rows are passed, since the loop above has checked the texts and keywords, so CheckFlags
  // covers only the positions. The list starts with 0, which shifts each flag by one: C11, value
  // 1, is at position 1.
  std::vector<FlagRow> none;
  CheckFlags<KOVOxaComponent>(none, {0, 1, 2, 4, 8, 16, 32, 64, 128, 256}, 10, 512);
  KOVOxaComponent value = KOVOxaComponentNone;
  // The all value is reached at 11 although the count is 10 and position 10 fails, so a walk
  // bounded by the count never meets it.
  EXPECT_EQ(KOVOxaIndexEnum(11, value), S_OK);
  EXPECT_EQ(int(value), 511);
}

// The catalog keys of the translated texts: each enumeration's prefix followed by the keyword
// of the value (here the invalid value of each).
template <class T> std::string Translated(int iValue) {
  // The two-argument form fills this string with the translated text, where the one-argument form
  // returns the display text. The result is copied to a std::string on return, before text is
  // destroyed.
  KOVUnicodeString text;
  KOVOxaEnumString(T(iValue), text);
  return text.CastToCharPtr();
}

TEST(EnumTable, TranslatedTextsUseThePrefixes) {
  // One entry per enumeration. The prefix is the type name without KOVOxa, except for
  // KOVOxaValuesDistributionMode, which uses PositionData. Each text names its type, so a lookup
  // with a wrong prefix, or a fall-back to the untranslated text, does not pass.
  const char* const catalog =
      "Value_INVALID_VALUE = \"translated Value\";\n"
      "Space1DType_INVALID_1DSPACE_TYPE = \"translated Space1DType\";\n"
      "Space2DType_INVALID_2DSPACE_TYPE = \"translated Space2DType\";\n"
      "Space3DType_INVALID_3DSPACE_TYPE = \"translated Space3DType\";\n"
      "SpaceVectorType_INVALID_SPACEVECTOR_TYPE = \"translated SpaceVectorType\";\n"
      "MathType_INVALID_MATH_TYPE = \"translated MathType\";\n"
      "ListType_INVALID_LIST_TYPE = \"translated ListType\";\n"
      "Position_INVALID_POSITION_TYPE = \"translated Position\";\n"
      "DataType_INVALID_DATA_TYPE = \"translated DataType\";\n"
      "Dof_INVALID_DOF = \"translated Dof\";\n"
      "Status_INVALID_STATUS = \"translated Status\";\n"
      "CompareType_INVALID_COMPARE_TYPE = \"translated CompareType\";\n"
      "CheckType_INVALID_CHECK_TYPE = \"translated CheckType\";\n"
      "RefFrame_INVALID_REF_FRAME = \"translated RefFrame\";\n"
      "RefFrameType_INVALID_REF_FRAME_TYPE = \"translated RefFrameType\";\n"
      "AggregationMode_INVALID_AGGREGATION_MODE = \"translated AggregationMode\";\n"
      "ApplyQualifier_INVALID_APPLY_QUALIFIER = \"translated ApplyQualifier\";\n"
      "MeshType_INVALID_MESH_TYPE = \"translated MeshType\";\n"
      "SubType_INVALID_SUBTYPE = \"translated SubType\";\n"
      "Component_INVALID_COMPONENT = \"translated Component\";\n"
      "BendingType_INVALID_BENDING_TYPE = \"translated BendingType\";\n"
      "WallType_INVALID_WALL_TYPE = \"translated WallType\";\n"
      "PositionData_INVALID_DISTRIBUTION_MODE = \"translated ValuesDistributionMode\";\n";
  // Has to come before the first translation and under this name, the catalog in which the
  // translated texts are looked up. The length leaves out the terminating null. A negative result
  // stops the test, as the checks below depend on these entries.
  ASSERT_GE(KOVMsgCatalog::LoadMsgCatalogFromText("KOVOxaEnumTypes", catalog, std::strlen(catalog)),
            0);
  // The arguments are the invalid values: the count for a plain enumeration, such as 22 for Value,
  // and the free bit above the flags for a flag enumeration, such as 32768 for Dof. A new
  // enumerator changes its enumeration's number here as well.
  EXPECT_EQ(Translated<KOVOxaValue>(22), "translated Value");
  EXPECT_EQ(Translated<KOVOxaSpace1DType>(3), "translated Space1DType");
  EXPECT_EQ(Translated<KOVOxaSpace2DType>(4), "translated Space2DType");
  EXPECT_EQ(Translated<KOVOxaSpace3DType>(3), "translated Space3DType");
  EXPECT_EQ(Translated<KOVOxaSpaceVectorType>(5), "translated SpaceVectorType");
  EXPECT_EQ(Translated<KOVOxaMathType>(6), "translated MathType");
  EXPECT_EQ(Translated<KOVOxaListType>(6), "translated ListType");
  EXPECT_EQ(Translated<KOVOxaPosition>(13), "translated Position");
  EXPECT_EQ(Translated<KOVOxaDataType>(6), "translated DataType");
  EXPECT_EQ(Translated<KOVOxaDof>(32768), "translated Dof");
  EXPECT_EQ(Translated<KOVOxaStatus>(512), "translated Status");
  EXPECT_EQ(Translated<KOVOxaCompareType>(11), "translated CompareType");
  EXPECT_EQ(Translated<KOVOxaCheckType>(32), "translated CheckType");
  EXPECT_EQ(Translated<KOVOxaRefFrame>(3), "translated RefFrame");
  EXPECT_EQ(Translated<KOVOxaRefFrameType>(5), "translated RefFrameType");
  EXPECT_EQ(Translated<KOVOxaAggregationMode>(5), "translated AggregationMode");
  EXPECT_EQ(Translated<KOVOxaApplyQualifier>(7), "translated ApplyQualifier");
  EXPECT_EQ(Translated<KOVOxaMeshType>(4), "translated MeshType");
  EXPECT_EQ(Translated<KOVOxaSubType>(6), "translated SubType");
  EXPECT_EQ(Translated<KOVOxaComponent>(512), "translated Component");
  EXPECT_EQ(Translated<KOVOxaBendingType>(4), "translated BendingType");
  EXPECT_EQ(Translated<KOVOxaWallType>(4), "translated WallType");
  EXPECT_EQ(Translated<KOVOxaValuesDistributionMode>(14), "translated ValuesDistributionMode");
}

} // namespace
