// The table of error types: the message key and severity of each.
#include "KOVOxaErrorType.h"

namespace {
// The position in kErrorTable is the only link between a row and its error type, because a row
// does not hold the number. A row inserted in the middle would shift the texts of all types after
// it. One added at the end also needs the 74 raised here and in both lookups, and the 73 in
// KOVOxaInstanciateError.
struct ErrorRow {
  // KOVOxaInstanciateError copies this into the last-error text. The detail text or number of a
  // particular error is not part of it; TraceError writes that behind it.
  const char* Message;
  // Traced after the word ERROR, except for the KO type, for which TraceError writes INTERNAL KO.
  const char* ShortName;
};

// Indexed by the error type.
const ErrorRow kErrorTable[74] = {
    {"OK", "OK"},
    {"Internal error", "KO"},
    {"Wrong error number", "WRONG_IER"},
    {"Null pointer", "NULL_POINTER"},
    {"Invalid pointer", "INVALID_POINTER"},
    {"Pointer not null", "POINTER_NOT_NULL"},
    {"Invalid condition", "INVALID_CONDITION"},
    {"Memory allocation failure", "BAD_ALLOCATION"},
    {"Bad memory allocation length", "BAD_ALLOCATION_LENGTH"},
    {"Incomplete de-allocation", "INCOMPLETE_DEALLOCATION"},
    {"Buffer size is too small", "BAD_BUFFER_SIZE"},
    {"Error while opening file", "ERROR_IN_OPEN_FILE"},
    {"Error while closing file", "ERROR_IN_CLOSE_FILE"},
    {"Error while reading from file", "ERROR_IN_FILE_READ"},
    {"Error while writing to file", "ERROR_IN_FILE_WRITE"},
    {"Invalid array length", "INVALID_ARRAY_LENGTH"},
    {"Invalid array width", "INVALID_ARRAY_WIDTH"},
    {"Empty list", "EMPTY_LIST"},
    {"Invalid list", "INVALID_LIST"},
    {"The list is not empty", "LIST_NOT_EMPTY"},
    {"Data not up-to-date", "NOT_UPTODATE"},
    {"No allocated model", "NO_ALLOCATED_MODEL"},
    {"Incompatible models", "INCOMPATIBLE_MODELS"},
    {"Cyclicity detected", "CYCLICITY_ERROR"},
    {"Bad dimension", "BAD_DIMENSION"},
    {"Bad number of values", "BAD_NUMBER_OF_VALUES"},
    {"Bad physical type", "BAD_P_TYPE"},
    {"Bad data type", "BAD_D_TYPE"},
    {"Bad value type", "BAD_V_TYPE"},
    {"Bad mathematical type", "BAD_MA_TYPE"},
    {"Bad apply type", "BAD_A_TYPE"},
    {"Bad status type", "BAD_S_TYPE"},
    {"Bad list type", "BAD_L_TYPE"},
    {"Number of instances differs from authorized number", "BAD_CARD"},
    {"Invalid data", "INVALID_DATA"},
    {"Invalid tag", "INVALID_TAG"},
    {"Not a characteristic", "NOT_A_CHARAC"},
    {"Not an entity", "NOT_AN_ENTITY"},
    {"Not a set", "NOT_A_SET"},
    {"Not a parent", "NOT_A_PARENT"},
    {"Not a child", "NOT_A_CHILD"},
    {"Not an apply", "NOT_AN_APPLY"},
    {"Not a list", "NOT_A_LIST"},
    {"Data not in list", "NOT_IN_LIST"},
    {"Data not in parent list", "NOT_IN_PARENT_LIST"},
    {"Data not in children list", "NOT_IN_CHILD_LIST"},
    {"Data not in apply by list", "NOT_IN_APPLY_BY_LIST"},
    {"Data not in apply to list", "NOT_IN_APPLY_TO_LIST"},
    {"Data not in authorized child list", "NOT_IN_AUTH_CHILD_LIST"},
    {"Data not in authorized apply list", "NOT_IN_AUTH_APPLY_LIST"},
    {"Bad physical type identifier", "BAD_PHYSICAL_TYPE_IDENTIFIER"},
    {"Bad reference frame type", "BAD_REF_TYPE"},
    {"Bad reference frame", "BAD_REF_FRAME"},
    {"Bad entity type", "BAD_ENTITY_TYPE"},
    {"Bad degree of freedom type", "BAD_DOF_TYPE"},
    {"Bad position type", "BAD_POSITION_TYPE"},
    {"Bad compare type", "BAD_COMPARE_TYPE"},
    {"Bad version for model", "BAD_VERSION"},
    {"Impossible to read mechanical rules file", "BAD_RULES_FILE"},
    {"Bad new mathematical type size", "BAD_NEW_MATH_SIZE"},
    {"Bad combination of types for mathematical data", "BAD_MATHEMATICAL_TYPE_COMBINATION"},
    {"X vector is null", "AXIS_NULL_X"},
    {"Y vector is null", "AXIS_NULL_Y"},
    {"Z vector is null", "AXIS_NULL_Z"},
    {"X and Y vectors are colinear", "AXIS_COLINEARXY"},
    {"X and Z vectors are colinear", "AXIS_COLINEARXZ"},
    {"Y and Z vectors are colinear", "AXIS_COLINEARYZ"},
    {"Failed to renumber model", "FAIL_TO_RENUMBER"},
    {"Incompatible numbers of values", "INCOMPATIBLE_NUMBERS_OF_VALUES"},
    {"Unrealisable Proxy", "UNREALISABLE_PROXY"},
    {"Model is corrupted : Use the Mendrix Utility", "FIELDTOMESH_INCONSISTENCY"},
    {"Local Axis computation failed : Cylindrical", "AXIS_COMPUTE_CYLINDRICAL"},
    {"Local Axis computation failed : Spherical", "AXIS_COMPUTE_SPHERICAL"},
    {"No error", "E_NOERROR"},
};
} // namespace

// The range test precedes the indexing: 3 gives NULL_POINTER, while -1 and 74 give null.
// TraceError passes the result on without a test, which relies on KOVOxaInstanciateError letting
// through only the types 1 to 73. The string is a literal, so the caller must not free it.
const char* KOVOxaErrorShortName(int iType) {
  return (iType >= 0 && iType < 74) ? kErrorTable[iType].ShortName : nullptr;
}

// Follows the same range rule. Type 0 gives the text OK and not null, so a non-null result does
// not prove that there was an error. A caller that needs a text has to replace null itself, as
// KOVOxaInstanciateError does with three question marks.
const char* KOVOxaErrorMessage(int iType) {
  return (iType >= 0 && iType < 74) ? kErrorTable[iType].Message : nullptr;
}
