// Message catalog export: the physical type names of a rules set and the English texts of the
// model enumerations, in the catalog format the platform reads.
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"

#include "KOVEnv.h"
#include "KOVOxaEnumServices.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "rules/KOVOxaRulesOutputFiles.h"

namespace {
// With "ZQX_WRT_TMP" set (read at every export), a catalog begins with this line; catalog
// readers pass over it.
void PutMetaLine(std::string& ioCatalog) {
  if (KOVGetEnv("ZQX_WRT_TMP"))
    ioCatalog += "<meta charset=\"UTF-8\"/>\n";
}

// A text between the quotes of a catalog entry: its quotes, backslashes and line breaks
// escaped, so that it reads back whole and cannot end its entry early.
void PutQuoted(std::string& ioCatalog, const char* iText) {
  // The opening quote is written before the text is looked at, so the result always has both
  // quotes. A null or empty text comes out as "" and the entry stays complete.
  ioCatalog += '"';
  for (const char* c = iText ? iText : ""; *c; ++c) {
    switch (*c) {
    case '"':
      ioCatalog += "\\\"";
      break;
    case '\\':
      ioCatalog += "\\\\";
      break;
    case '\n':
      ioCatalog += "\\n";
      break;
    case '\r':
      ioCatalog += "\\r";
      break;
    case '\t':
      ioCatalog += "\\t";
      break;
    default:
      ioCatalog += *c;
    }
  }
  ioCatalog += '"';
}

// "Prefix_IDENTITY = "text" ; // value" for each position from iFirst to iLast of the
// enumeration's value list (the status of the position look-up is not looked at).
template <class Enumeration>
void PutEnumLines(std::string& ioCatalog, const char* iPrefix, int iFirst, int iLast) {
  // Both bounds are included: 0 to 22 gives 23 lines, 10 to 10 gives one, and a last position
  // below the first gives none.
  for (int position = iFirst; position <= iLast; ++position) {
    // The value starts at zero, so a look-up that leaves it untouched yields a line for value 0
    // instead of reading an indeterminate variable.
    Enumeration value{};
    KOVOxaIndexEnum(position, value);
    ioCatalog += iPrefix;
    ioCatalog += '_';
    ioCatalog += KOVOxaEnumIdentity(value);
    ioCatalog += " = ";
    PutQuoted(ioCatalog, KOVOxaEnumString(value));
    ioCatalog += " ; // ";
    // This is the numeric value of the enumeration, not its position in the list. The two can
    // differ, as the component lines in the table show with 1, 16 and 256.
    ioCatalog += std::to_string((int)value);
    ioCatalog += '\n';
  }
}

// One section of the enumeration catalog: an optional comment line (with a blank line before it
// unless told otherwise), the lines of positions First to Last of an enumeration, then fixed
// lines.
struct EnumSection {
  // May be null. The section then continues the previous one without a heading, and
  // BlankLineBefore has no effect, since it is looked at only together with a comment.
  const char* Comment;
  bool BlankLineBefore;
  // Null for a section made of fixed lines only; Prefix, First and Last are then not read.
  void (*PutLines)(std::string&, const char*, int, int);
  const char* Prefix;
  int First;
  int Last;
  // Copied into the catalog as it stands, so the text must bring its own quotes, escapes and line
  // ends. It may be null.
  const char* FixedLines;
};

// The rows appear in the catalog in this order. The position ranges are written by hand, so a
// value added to an enumeration beyond Last is not exported until its row is changed. Component
// takes two rows: positions 0 to 9 and four fixed lines, then position 10 without a heading, which
// keeps it in the same section. The last three sections are plain text, and their numbers do not
// follow the enumerations when those change.
const EnumSection kEnumSections[] = {
    {"// KOVOxaValue\n", false, &PutEnumLines<KOVOxaValue>, "Value", 0, 22, nullptr},
    {"// KOVOxaMathType\n", true, &PutEnumLines<KOVOxaMathType>, "MathType", 0, 6, nullptr},
    {"// KOVOxaListType\n", true, &PutEnumLines<KOVOxaListType>, "ListType", 0, 6, nullptr},
    {"// KOVOxaPosition\n", true, &PutEnumLines<KOVOxaPosition>, "Position", 0, 13, nullptr},
    {"// KOVOxaDof\n", true, &PutEnumLines<KOVOxaDof>, "Dof", 0, 23, nullptr},
    {"// KOVOxaDataType\n", true, &PutEnumLines<KOVOxaDataType>, "DataType", 0, 6, nullptr},
    {"// KOVOxaStatus\n", true, &PutEnumLines<KOVOxaStatus>, "Status", 0, 9, nullptr},
    {"// KOVOxaCompareType\n", true, &PutEnumLines<KOVOxaCompareType>, "CompareType", 0, 11,
     nullptr},
    {"// KOVOxaCheckType\n", true, &PutEnumLines<KOVOxaCheckType>, "CheckType", 0, 5, nullptr},
    {"// KOVOxaRefFrame\n", true, &PutEnumLines<KOVOxaRefFrame>, "RefFrame", 0, 3, nullptr},
    {"// KOVOxaRefFrameType\n", true, &PutEnumLines<KOVOxaRefFrameType>, "RefFrameType", 0, 5,
     nullptr},
    {"// KOVOxaApplyQualifier\n", true, &PutEnumLines<KOVOxaApplyQualifier>, "ApplyQualifier", 0, 7,
     nullptr},
    {"// KOVOxaSpace1DType\n", true, &PutEnumLines<KOVOxaSpace1DType>, "Space1DType", 0, 3,
     nullptr},
    {"// KOVOxaSpace2DType\n", true, &PutEnumLines<KOVOxaSpace2DType>, "Space2DType", 0, 4,
     nullptr},
    {"// KOVOxaSpace3DType\n", true, &PutEnumLines<KOVOxaSpace3DType>, "Space3DType", 0, 3,
     nullptr},
    {"// KOVOxaSpaceVectorType\n", true, &PutEnumLines<KOVOxaSpaceVectorType>, "SpaceVectorType", 0,
     5, nullptr},
    {"// KOVOxaAggregationMode\n", true, &PutEnumLines<KOVOxaAggregationMode>, "AggregationMode", 0,
     5, nullptr},
    {"// KOVOxaMeshType\n", true, &PutEnumLines<KOVOxaMeshType>, "MeshType", 0, 2, nullptr},
    {"// KOVOxaSubType\n", true, &PutEnumLines<KOVOxaSubType>, "SubType", 0, 6, nullptr},
    // The single components between positions 9 and 10.
    {"// KOVOxaComponent\n", true, &PutEnumLines<KOVOxaComponent>, "Component", 0, 9,
     "Component_C1 = \"C1\" ; // 1\n"
     "Component_C2 = \"C2\" ; // 16\n"
     "Component_C3 = \"C3\" ; // 256\n"
     "Component_ALL = \"All\" ; // 511\n"},
    {nullptr, false, &PutEnumLines<KOVOxaComponent>, "Component", 10, 10, nullptr},
    {"// KOVOxaBendingType\n", true, &PutEnumLines<KOVOxaBendingType>, "BendingType", 0, 4,
     nullptr},
    {"// KOVOxaWallType\n", true, &PutEnumLines<KOVOxaWallType>, "WallType", 0, 4, nullptr},
    {"// KOVOxaEntityType\n", true, nullptr, nullptr, 0, -1,
     "EntityType_NODE = \"Node\" ; // 0\n"
     "EntityType_ELEMENT = \"Element\" ; // 1\n"
     "EntityType_GEOMETRY = \"Geometry\" ; // 2\n"
     "EntityType_PREPROCESSOR_ENTITY = \"Preprocessor entity\" ; // 3\n"
     "EntityType_SET = \"Set\" ; // 4\n"
     "EntityType_INVALID_ENTITY_TYPE = \"Invalid type of entity\" ; // 5\n"},
    {"// KOVOxaEvalType\n", false, nullptr, nullptr, 0, -1,
     "EvalType_VALIDITY = \"Validity\" ; // 0\n"
     "EvalType_COMBINABILITY = \"Combinability\" ; // 1\n"
     "EvalType_INVALID_EVAL_TYPE = \"Invalid criterion\" ; // 2\n"},
    {"// KOVOxaPositionData\n", false, nullptr, nullptr, 0, -1,
     "PositionData_MAIN_NODES = \"Main nodes\" ; // 0\n"
     "PositionData_ALL_NODES = \"All nodes\" ; // 1\n"},
};
} // namespace

// The whole catalog is built in memory and written by one call at the end, so a description that
// fails a check stops the export before anything of the catalog is written.
HRESULT KOVOxaPhysicalDescriptionDirectoryStreamer::StreamToNLS(
    const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    std::string baseName;
    // The base name comes first: when it cannot be determined, the export ends before the output
    // directory is made.
    KOVOXA_CALL(KOVOxaRulesSetBaseName(iPhysicalDescriptionDirectory, baseName));
    KOVOXA_CALL(MakeOutputDirectory());
    KOVOxaRulesOutputFile catalog;
    catalog.Path = OutputPath(baseName + ".KOVNls");
    PutMetaLine(catalog.Text);
    const int count = iPhysicalDescriptionDirectory->GetNumberOfPhysicalDescription();
    for (int i = 0; i < count; ++i) {
      const KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
      KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalDescription(i, aPhysicalDescription));
      KOVOXA_CHECK(!aPhysicalDescription, KOVOxaErrorTypeNULL_POINTER, "aPhysicalDescription");
      // The identity is appended to a std::string below, which must not be given a null pointer.
      // The description itself has to be checked first, as this line already calls it.
      KOVOXA_CHECK(!aPhysicalDescription->GetIdentity(), KOVOxaErrorTypeNULL_POINTER,
                   "aPhysicalDescription->GetIdentity()");
      catalog.Text += aPhysicalDescription->GetIdentity();
      catalog.Text += " = ";
      // Only the name is quoted and escaped. The identity is the key of the entry and is written
      // bare, so it has to be a valid key by itself.
      PutQuoted(catalog.Text, aPhysicalDescription->GetName().ConvertToChar());
      catalog.Text += "; // ";
      // The number is the position in the directory, so it shifts when descriptions are inserted
      // or reordered. The first description gets a line such as KEY = "Name"; // 0.
      catalog.Text += std::to_string(i);
      catalog.Text += '\n';
    }
    KOVOXA_CALL(KOVOxaWriteRulesOutputFiles(&catalog, 1, nullptr));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Needs no rules set: the content comes from the table above and the enumeration services, and the
// file name is fixed.
HRESULT KOVOxaPhysicalDescriptionDirectoryStreamer::StreamEnumToNLS() {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(MakeOutputDirectory());
    KOVOxaRulesOutputFile catalog;
    catalog.Path = OutputPath("KOVOxaEnumTypes.KOVNls");
    PutMetaLine(catalog.Text);
    // Each row adds its heading, its generated lines and its fixed lines, in that order. The first
    // Component row relies on this: its fixed lines land after position 9, and the next row adds
    // position 10 behind them.
    for (const EnumSection& section : kEnumSections) {
      if (section.Comment) {
        if (section.BlankLineBefore)
          catalog.Text += '\n';
        catalog.Text += section.Comment;
      }
      if (section.PutLines)
        section.PutLines(catalog.Text, section.Prefix, section.First, section.Last);
      if (section.FixedLines)
        catalog.Text += section.FixedLines;
    }
    KOVOXA_CALL(KOVOxaWriteRulesOutputFiles(&catalog, 1, nullptr));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
