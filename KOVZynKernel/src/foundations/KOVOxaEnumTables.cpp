// The texts, keywords and value lists of the model enumerations. Every text is the library's
// own and is used byte for byte.
#include "foundations/KOVOxaEnumTables.h"

namespace {

// The value list of a plain enumeration of N values is 0 to N-1 followed by its count N.
const int kPlainValues[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// In a plain table like this one the row index is the value itself and the last row belongs to the
// invalid value: 23 rows give the values 0 to 21 and the invalid value 22. This is the longest
// plain table and uses kPlainValues to its end, so one more row here needs one more number there.
const KOVOxaEnumRow kValueRows[] = {
    {"Character", "CHARACTER", nullptr},
    {"Short integer", "SHORT", nullptr},
    {"Integer", "INTEGER", nullptr},
    {"Real", "REAL", nullptr},
    {"Double precision real", "DOUBLE", nullptr},
    {"Complex", "COMPLEX", nullptr},
    {"Double precision complex", "COMPLEX_DOUBLE", nullptr},
    {"Pointer", "POINTER", nullptr},
    {"Node", "NODE", nullptr},
    {"Element", "ELEMENT", nullptr},
    {"Material", "MATERIAL", nullptr},
    {"Axis system", "AXIS", nullptr},
    {"Property", "PROPERTY", nullptr},
    {"Restraint", "RESTRAINT", nullptr},
    {"Load", "LOAD", nullptr},
    {"Mass", "MASS", nullptr},
    {"Set", "SET", nullptr},
    {"Group", "GROUP", nullptr},
    {"IExpression", "IEXPRESSION", nullptr},
    {"Virtual node", "VIRTUAL_NODE", nullptr},
    {"Virtual element", "VIRTUAL_ELEMENT", nullptr},
    {"Boundary condition", "BOUNDARY_CONDITION", nullptr},
    {"Invalid type of value", "INVALID_VALUE", nullptr},
};

// The three usable rows read just the first four numbers of kPlainValues: 0, 1, 2 and then the
// count 3. A row inserted in the middle would renumber the values after it.
const KOVOxaEnumRow kSpace1DTypeRows[] = {
    {"Vector", "VECTOR", nullptr},
    {"Continuous", "CONTINUOUS", nullptr},
    {"Sparse", "SPARSE", nullptr},
    {"Invalid 1D space type", "INVALID_1DSPACE_TYPE", nullptr},
};

// Symmetric has no counterpart in the 1D and 3D tables, so the invalid value is 4 here and 3
// there. One identity may stand in several tables because the catalog key begins with the table's
// prefix: Space2DType_SPARSE and Space3DType_SPARSE are different keys.
const KOVOxaEnumRow kSpace2DTypeRows[] = {
    {"Matrix", "MATRIX", nullptr},
    {"Continuous", "CONTINUOUS", nullptr},
    {"Sparse", "SPARSE", nullptr},
    {"Symmetric", "SYMMETRIC", nullptr},
    {"Invalid 2D space type", "INVALID_2DSPACE_TYPE", nullptr},
};

// The load writes one translated slot per row, so these four rows and the four slots of
// KOVOxaSpace3DTypeNLS have to grow together.
const KOVOxaEnumRow kSpace3DTypeRows[] = {
    {"Tensor", "TENSOR", nullptr},
    {"Continuous", "CONTINUOUS", nullptr},
    {"Sparse", "SPARSE", nullptr},
    {"Invalid 3D space type", "INVALID_3DSPACE_TYPE", nullptr},
};

// Display is what a slot receives first; Identity then completes the catalog key, such as
// SpaceVectorType_NOMINAL, and a translation found under it replaces the Display text.
const KOVOxaEnumRow kSpaceVectorTypeRows[] = {
    {"Nominal", "NOMINAL", nullptr},
    {"Ordinal", "ORDINAL", nullptr},
    {"Interval", "INTERVAL", nullptr},
    {"Ratio", "RATIO", nullptr},
    {"Continuous", "CONTINUOUS", nullptr},
    {"Invalid type of vector", "INVALID_SPACEVECTOR_TYPE", nullptr},
};

// The third column is null even in the row named Vector, because it holds the vector name of a
// component and not a mathematical type.
const KOVOxaEnumRow kMathTypeRows[] = {
    {"Scalar", "SCALAR", nullptr},
    {"Vector", "VECTOR", nullptr},
    {"Symmetrical tensor", "SYMMETRICAL_TENSOR", nullptr},
    {"Tensor", "TENSOR", nullptr},
    {"Eigen values", "EIGEN_VALUES", nullptr},
    {"Bit array", "BIT_ARRAY", nullptr},
    {"Invalid mathematical type", "INVALID_MATH_TYPE", nullptr},
};

// Identity need not be the Display text in capitals: the fifth row is looked up as
// ListType_MEMBERS. Rewording a Display text leaves its key alone, while changing an Identity
// loses the translation stored under the old key.
const KOVOxaEnumRow kListTypeRows[] = {
    {"Children", "CHILDREN", nullptr},
    {"Parent", "PARENT", nullptr},
    {"Apply to", "APPLY_TO", nullptr},
    {"Apply by", "APPLY_BY", nullptr},
    {"Members of a physical type", "MEMBERS", nullptr},
    {"User", "USER", nullptr},
    {"Invalid type of list", "INVALID_LIST_TYPE", nullptr},
};

// Node is 0 and Element is 1 here but 8 and 9 in kValueRows, so a number has a meaning only
// together with its enumeration.
const KOVOxaEnumRow kPositionRows[] = {
    {"Node", "NODE", nullptr},
    {"Element", "ELEMENT", nullptr},
    {"Center of element", "CENTER", nullptr},
    {"Degree of freedom", "DOF", nullptr},
    {"Node of element", "NODE_OF_ELEMENT", nullptr},
    {"Edge of element", "EDGE", nullptr},
    {"Face of element", "FACE", nullptr},
    {"Gauss point of element", "GAUSS", nullptr},
    {"Virtual Node", "VIRTUAL_NODE", nullptr},
    {"Virtual Element", "VIRTUAL_ELEMENT", nullptr},
    {"User Defined", "USER_DEFINED", nullptr},
    {"Group", "GROUP", nullptr},
    {"Set", "SET", nullptr},
    {"Invalid type of position", "INVALID_POSITION_TYPE", nullptr},
};

// Seven rows give the values 0 to 5. kPlainValues[6] then serves as the count and 6 is also the
// invalid value, since the two are the same number in a plain table.
const KOVOxaEnumRow kDataTypeRows[] = {
    {"Set", "SET", nullptr},
    {"Entity", "ENTITY", nullptr},
    {"Characteristic", "CHARACTERISTIC", nullptr},
    {"List", "LIST", nullptr},
    {"Mathematical", "MATHEMATICAL", nullptr},
    {"Apply", "APPLY", nullptr},
    {"Invalid type of data", "INVALID_DATA_TYPE", nullptr},
};

// The 15 single flags, then the 8 named combinations.
const int kDofValues[] = {1,    2,    4,     8, 16, 32, 64, 128, 256, 512, 1024,  2048,
                          4096, 8192, 16384, 7, 56, 63, 31, 27,  60,  59,  31488, 23};

// Row 0 is the value 0, which kDofValues leaves out, so a row lies one above its position in that
// list. Rows 16 to 23 name sums of flags. Pivot is 31 = 1+2+4+8+16, the three translations with
// the X and Y rotations. Slider is 59 = 63-4, all of Clamp but the Z translation. Fluid is 31488 =
// 256+512+2048+4096+8192+16384, which leaves out the electric potential, 1024. The invalid value
// 32768 is the bit after the last flag.
const KOVOxaEnumRow kDofRows[] = {
    {"None", "NONE", nullptr},
    {"X translation", "TRANSLATION_X", nullptr},
    {"Y translation", "TRANSLATION_Y", nullptr},
    {"Z translation", "TRANSLATION_Z", nullptr},
    {"X rotation", "ROTATION_X", nullptr},
    {"Y rotation", "ROTATION_Y", nullptr},
    {"Z rotation", "ROTATION_Z", nullptr},
    {"R translation", "TRANSLATION_R", nullptr},
    {"RZ rotation", "ROTATION_RZ", nullptr},
    {"Temperature", "TEMPERATURE", nullptr},
    {"Pressure", "PRESSURE", nullptr},
    {"Electric potential", "ELECTRIC_POTENTIAL", nullptr},
    {"Density", "DENSITY", nullptr},
    {"X velocity", "VELOCITY_X", nullptr},
    {"Y velocity", "VELOCITY_Y", nullptr},
    {"Z velocity", "VELOCITY_Z", nullptr},
    {"Ball join", "BALL_JOIN", nullptr},
    {"Pinned join", "PINNED", nullptr},
    {"Clamp", "CLAMP", nullptr},
    {"Pivot", "PIVOT", nullptr},
    {"Sliding pivot", "SLIDING_PIVOT", nullptr},
    {"Surface slider", "SURFACE_SLIDER", nullptr},
    {"Slider", "SLIDER", nullptr},
    {"Fluid", "FLUID", nullptr},
    {"Invalid degree of freedom", "INVALID_DOF", nullptr},
};

// Nine single flags, then the count 9, which must not be read as a status although its bits equal
// 1+8. The value 0 is not listed, and 512, the bit after 256, is the invalid value.
const int kStatusValues[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 9};

// Row n is the flag 1 shifted left by n-1: Isolated, row 5, is 16. kStatusOlderKeywords starts at
// the first flag, so its index is one less than the row. It differs from Identity only for the
// flag 256, UNREALIZED_LINK there and CONDENSED_MESH here.
const KOVOxaEnumRow kStatusRows[] = {
    {"None", "NONE", nullptr},
    {"Displayed", "DISPLAYED", nullptr},
    {"External pointer", "EXT_POINTER", nullptr},
    {"Deleted", "DELETED", nullptr},
    {"Dead", "DEAD", nullptr},
    {"Isolated", "ISOLATED", nullptr},
    {"Check", "CHECKING", nullptr},
    {"Desactivated", "DESACTIVATED", nullptr},
    {"Linked on an other model", "EXTERNAL_LINKED", nullptr},
    {"Condensed Mesh Entity", "CONDENSED_MESH", nullptr},
    {"Invalid status", "INVALID_STATUS", nullptr},
};

// Keywords that older streams and rules files use for the nine status flags.
const char* const kStatusOlderKeywords[] = {"DISPLAYED",    "EXT_POINTER",     "DELETED",
                                            "DEAD",         "ISOLATED",        "CHECKING",
                                            "DESACTIVATED", "EXTERNAL_LINKED", "UNREALIZED_LINK"};

// These are plain values and not flags, so they cannot be added up: 3 is User number, not Tag
// together with Category.
const KOVOxaEnumRow kCompareTypeRows[] = {
    {"Pointer", "POINTER", nullptr},
    {"Tag", "TAG", nullptr},
    {"Category", "CATEGORY", nullptr},
    {"User number", "USER_NUMBER", nullptr},
    {"Physical type", "PHYSICAL_TYPE", nullptr},
    {"Solver name", "SOLVER_NAME", nullptr},
    {"User name", "USER_NAME", nullptr},
    {"External pointer", "EXTERNAL_POINTER", nullptr},
    {"Sequential number", "SEQUENTIAL_NUMBER", nullptr},
    {"Data type", "DATA_TYPE", nullptr},
    {"External tag", "EXTERNAL_TAG", nullptr},
    {"Invalid type of compare", "INVALID_COMPARE_TYPE", nullptr},
};

// The closing 5 is the count; taken for a value it would look like the flags 1 and 4 together.
const int kCheckTypeValues[] = {1, 2, 4, 8, 16, 5};

// Without a none row, rows and positions in kCheckTypeValues agree: Recurse is row 3, position 3,
// value 8. The last row is the text of the invalid value 32, not of the count at position 5.
const KOVOxaEnumRow kCheckTypeRows[] = {
    {"Pointer", "POINTER", nullptr},   {"Child", "CHILD", nullptr},
    {"Apply to", "APPLY_TO", nullptr}, {"Recurse", "RECURSE", nullptr},
    {"Valid", "VALID", nullptr},       {"Invalid type of check", "INVALID_CHECK_TYPE", nullptr},
};

// None is an ordinary value here, 2, so NoneRow stays -1 for this table and the value 0 means
// Local.
const KOVOxaEnumRow kRefFrameRows[] = {
    {"Local", "LOCAL", nullptr},
    {"Global", "GLOBAL", nullptr},
    {"None", "NONE", nullptr},
    {"Invalid reference frame", "INVALID_REF_FRAME", nullptr},
};

// The inward forms are values of their own, 2 and 4, each right after the form it varies, and not
// a flag added to it.
const KOVOxaEnumRow kRefFrameTypeRows[] = {
    {"Rectangular", "RECTANGULAR", nullptr},
    {"Cylindrical", "CYLINDRICAL", nullptr},
    {"Cylindrical inward", "CYLINDRICAL_INWARD", nullptr},
    {"Spherical", "SPHERICAL", nullptr},
    {"Spherical inward", "SPHERICAL_INWARD", nullptr},
    {"Invalid reference frame type", "INVALID_REF_FRAME_TYPE", nullptr},
};

// Add is 0, so a zero-filled value reads as Add and not as unset; the invalid mode is 5.
const KOVOxaEnumRow kAggregationModeRows[] = {
    {"Add", "ADD", nullptr},
    {"Replace", "REPLACE", nullptr},
    {"Multiply", "MULTIPLY", nullptr},
    {"Suppress", "SUPPRESS", nullptr},
    {"Juxtapose", "JUXTAPOSE", nullptr},
    {"Invalid aggregation mode", "INVALID_AGGREGATION_MODE", nullptr},
};

// None is the last usable value, 6, and 0 is Upper, so NoneRow is -1 here too. Node of element is
// 5 here but 4 in kPositionRows.
const KOVOxaEnumRow kApplyQualifierRows[] = {
    {"Upper", "UPPER", nullptr},
    {"Middle", "MIDDLE", nullptr},
    {"Lower", "LOWER", nullptr},
    {"Main", "MAIN", nullptr},
    {"Secondary", "SECONDARY", nullptr},
    {"Node of element", "NODE_OF_ELEMENT", nullptr},
    {"None", "NONE", nullptr},
    {"Invalid apply qualifier", "INVALID_APPLY_QUALIFIER", nullptr},
};

// The count 2 is also the flag VIRTUAL: the one value present twice in a value list.
const int kMeshTypeValues[] = {1, 2, 2};

// Rows 0 and 1 are the flags 1 and 2, and row 2 is the invalid value 4. A search of
// kMeshTypeValues that ran past its first two entries would take the count for Virtual.
const KOVOxaEnumRow kMeshTypeRows[] = {
    {"Physical", "PHYSICAL", nullptr},
    {"Virtual", "VIRTUAL", nullptr},
    {"Invalid type of mesh", "INVALID_MESH_TYPE", nullptr},
};

const KOVOxaEnumRow kSubTypeRows[] = {
    {"Nominal", "NOMINAL", nullptr},
    {"Logarithmic", "LOGARITHMIC", nullptr},
    {"Elastic", "ELASTIC", nullptr},
    {"Inelastic", "INELASTIC", nullptr},
    {"Thermal", "THERMAL", nullptr},
    {"Plastic", "PLASTIC", nullptr},
    {"Invalid subtype", "INVALID_SUBTYPE", nullptr},
};

// Unlike the other flag lists this one includes 0, so positions and rows agree: C22 is position 5,
// row 5, value 16. The count 10 is therefore the nine flags and the 0. All is 511, the sum of the
// nine flags, and is kept in AllValue instead of the list.
const int kComponentValues[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 10};

// One row per component number: none, C11 to C33, invalid, all.
const KOVOxaEnumRow kComponentRows[] = {
    {"None", "NONE", "None"},
    {"C11", "C11", "C1"},
    {"C12", "C12", "??"},
    {"C13", "C13", "??"},
    {"C21", "C21", "??"},
    {"C22", "C22", "C2"},
    {"C23", "C23", "??"},
    {"C31", "C31", "??"},
    {"C32", "C32", "??"},
    {"C33", "C33", "C3"},
    {"Invalid component", "INVALID_COMPONENT", "Invalid component"},
    {"All", "ALL", "All"},
};

// The invalid text is translated like the others, under the key BendingType_INVALID_BENDING_TYPE.
const KOVOxaEnumRow kBendingTypeRows[] = {
    {"Center of curvature", "CENTER_OF_CURVATURE", nullptr},
    {"Tangency", "TANGENCY", nullptr},
    {"Bend radius", "BEND_RADIUS", nullptr},
    {"Arc angle", "ARC_ANGLE", nullptr},
    {"Invalid bending type", "INVALID_BENDING_TYPE", nullptr},
};

// Cylindrical is 2 here and 1 in kRefFrameTypeRows, so the two enumerations cannot exchange
// numbers.
const KOVOxaEnumRow kWallTypeRows[] = {
    {"Infinite plane", "INFINITE_PLANE", nullptr},
    {"Limited plane", "LIMITED_PLANE", nullptr},
    {"Cylindrical", "CYLINDRICAL", nullptr},
    {"Spherical", "SPHERICAL", nullptr},
    {"Invalid wall type", "INVALID_WALL_TYPE", nullptr},
};

// The catalog keys of this table begin with PositionData_ and not with the name of the type:
// Repeated is PositionData_REPEATED. From 2 to 11 each even value is a Repeated mode and the odd
// one after it is its Distributed partner.
const KOVOxaEnumRow kValuesDistributionModeRows[] = {
    {"Positive", "POSITIVE", nullptr},
    {"Negative", "NEGATIVE", nullptr},
    {"Repeated", "REPEATED", nullptr},
    {"Distributed", "DISTRIBUTED", nullptr},
    {"Repeated On Vertex Of Elements", "REPEATED_ON_VERTEX_OF_ELEMENTS", nullptr},
    {"Distributed On Vertex Of Elements", "DISTRIBUTED_ON_VERTEX_OF_ELEMENTS", nullptr},
    {"Repeated On Vertex Of Faces", "REPEATED_ON_VERTEX_OF_FACES", nullptr},
    {"Distributed On Vertex Of Faces", "DISTRIBUTED_ON_VERTEX_OF_FACES", nullptr},
    {"Repeated On Vertex Of Edges", "REPEATED_ON_VERTEX_OF_EDGES", nullptr},
    {"Distributed On Vertex Of Edges", "DISTRIBUTED_ON_VERTEX_OF_EDGES", nullptr},
    {"Repeated On Positions", "REPEATED_ON_POSITIONS", nullptr},
    {"Distributed On Positions", "DISTRIBUTED_ON_POSITIONS", nullptr},
    {"One Value Different For Each Position", "ONE_VALUE_DIFFERENT_FOR_EACH_POSITION", nullptr},
    {"N Values Different For Each Position", "N_VALUES_DIFFERENT_FOR_EACH_POSITION", nullptr},
    {"Invalide Distribution Mode", "INVALID_DISTRIBUTION_MODE", nullptr},
};

// Taking the array by reference lets the compiler deduce its length, 4 for kRefFrameRows, and
// refuses a bare pointer. Plain tables follow their rows by themselves; the entries written out by
// hand also hold literal counts and row numbers that must be changed with the rows.
template <int N> constexpr int RowsOf(const KOVOxaEnumRow (&)[N]) {
  return N;
}
// Uses only the bound in the extern declaration, so the strings need not be constructed yet. The
// load needs at least one slot per row. Only the components have more: 15 slots for 12 rows, the
// last three for C1, C2 and C3.
template <int N> constexpr int SlotsOf(const KOVUnicodeString (&)[N]) {
  return N;
}

} // namespace

// Fills the fields by position, so it depends on their order in KOVOxaEnumTable. For kWallTypeRows
// the count, the invalid value and the invalid row are 4 and the row count is 5. The entries below
// must keep the order of KOVOXA_FOR_EACH_ENUMERATION, which numbers KOVOxaEnumId: two swapped
// entries would still compile and give each type the other's texts.
#define KOVOXA_PLAIN(T, Prefix, Rows)                                                              \
  {                                                                                                \
    Prefix, KOVOxaEnumKindPlain, RowsOf(Rows) - 1, RowsOf(Rows) - 1, kPlainValues, Rows,           \
        RowsOf(Rows), -1, 0, 0, 0, 0, RowsOf(Rows) - 1, -1, 0, nullptr, T##NLS, SlotsOf(T##NLS)    \
  }

// Indexed by KOVOxaEnumId.
const KOVOxaEnumTable KOVOxaEnumTables[KOVOxaEnumIdCount] = {
    KOVOXA_PLAIN(KOVOxaValue, "Value_", kValueRows),
    KOVOXA_PLAIN(KOVOxaSpace1DType, "Space1DType_", kSpace1DTypeRows),
    KOVOXA_PLAIN(KOVOxaSpace2DType, "Space2DType_", kSpace2DTypeRows),
    KOVOXA_PLAIN(KOVOxaSpace3DType, "Space3DType_", kSpace3DTypeRows),
    KOVOXA_PLAIN(KOVOxaSpaceVectorType, "SpaceVectorType_", kSpaceVectorTypeRows),
    KOVOXA_PLAIN(KOVOxaMathType, "MathType_", kMathTypeRows),
    KOVOXA_PLAIN(KOVOxaListType, "ListType_", kListTypeRows),
    KOVOXA_PLAIN(KOVOxaPosition, "Position_", kPositionRows),
    KOVOXA_PLAIN(KOVOxaDataType, "DataType_", kDataTypeRows),
    {"Dof_", KOVOxaEnumKindDof, 23, 32768, kDofValues, kDofRows, RowsOf(kDofRows), 0, 1, 15, 16, 8,
     24, -1, 0, nullptr, KOVOxaDofNLS, SlotsOf(KOVOxaDofNLS)},
    {"Status_", KOVOxaEnumKindStatus, 9, 512, kStatusValues, kStatusRows, RowsOf(kStatusRows), 0, 1,
     9, 0, 0, 10, -1, 0, kStatusOlderKeywords, KOVOxaStatusNLS, SlotsOf(KOVOxaStatusNLS)},
    KOVOXA_PLAIN(KOVOxaCompareType, "CompareType_", kCompareTypeRows),
    {"CheckType_", KOVOxaEnumKindFlags, 5, 32, kCheckTypeValues, kCheckTypeRows,
     RowsOf(kCheckTypeRows), -1, 0, 5, 0, 0, 5, -1, 0, nullptr, KOVOxaCheckTypeNLS,
     SlotsOf(KOVOxaCheckTypeNLS)},
    KOVOXA_PLAIN(KOVOxaRefFrame, "RefFrame_", kRefFrameRows),
    KOVOXA_PLAIN(KOVOxaRefFrameType, "RefFrameType_", kRefFrameTypeRows),
    KOVOXA_PLAIN(KOVOxaAggregationMode, "AggregationMode_", kAggregationModeRows),
    KOVOXA_PLAIN(KOVOxaApplyQualifier, "ApplyQualifier_", kApplyQualifierRows),
    {"MeshType_", KOVOxaEnumKindFlags, 2, 4, kMeshTypeValues, kMeshTypeRows, RowsOf(kMeshTypeRows),
     -1, 0, 2, 0, 0, 2, -1, 0, nullptr, KOVOxaMeshTypeNLS, SlotsOf(KOVOxaMeshTypeNLS)},
    KOVOXA_PLAIN(KOVOxaSubType, "SubType_", kSubTypeRows),
    {"Component_", KOVOxaEnumKindComponent, 10, 512, kComponentValues, kComponentRows,
     RowsOf(kComponentRows), 0, 1, 9, 0, 0, 10, 11, 511, nullptr, KOVOxaComponentNLS,
     SlotsOf(KOVOxaComponentNLS)},
    KOVOXA_PLAIN(KOVOxaBendingType, "BendingType_", kBendingTypeRows),
    KOVOXA_PLAIN(KOVOxaWallType, "WallType_", kWallTypeRows),
    KOVOXA_PLAIN(KOVOxaValuesDistributionMode, "PositionData_", kValuesDistributionModeRows),
};
