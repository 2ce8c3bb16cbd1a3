// HTML export of a rules directory: the title banner, the frameset, the alphabetical list of
// identities and the page of records, one per physical type, linked by physical type number.
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"

#include "KOVOxaEnumServices.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "rules/KOVOxaRulesOutputFiles.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
using Directory = KOVOxaPhysicalDescriptionDirectory;
using Base = KOVOxaPhysicalDescriptionBase;
using List = KOVOxaPhysicalDescriptionReferenceList;
using Reference = KOVOxaPhysicalDescriptionReference;
using Cardinality = KOVOxaPhysicalDescriptionCardinality;

// Ends a line both in the browser and in the page source.
const char kLineEnd[] = "<br>\n";

// A text taken from the rules, as HTML text: the markup characters become references, so a
// name such as "<A & B>" shows as written and cannot open a tag.
void PutText(std::string& ioPage, const char* iText) {
  // A null text is written as nothing. Working one character at a time keeps the "&" of an
  // inserted reference from being escaped again.
  for (const char* c = iText ? iText : ""; *c; ++c) {
    switch (*c) {
    case '<':
      ioPage += "&lt;";
      break;
    case '>':
      ioPage += "&gt;";
      break;
    case '&':
      ioPage += "&amp;";
      break;
    case '"':
      ioPage += "&quot;";
      break;
    default:
      ioPage += *c;
    }
  }
}

void PutNumber(std::string& ioPage, long iNumber) {
  ioPage += std::to_string(iNumber);
}

// "<a href=#t>identity</a>", the link to the record of type t.
HRESULT PutLink(std::string& ioPage, const Directory& iDirectory, int iPhysicalType) {
  KOVOXA_GUARD;
  {
    // The identity is looked up before anything is appended, so a type without one leaves no
    // half-open tag. The bare "#" target works only within the content page, where PutRecord
    // writes the matching anchor; PutAlphabeticalPage has to add the file name.
    const char* identity = nullptr;
    KOVOXA_CALL(iDirectory.GetPhysicalTypeIdentity(iPhysicalType, identity));
    ioPage += "<a href=#";
    PutNumber(ioPage, iPhysicalType);
    ioPage += ">";
    PutText(ioPage, identity);
    ioPage += "</a>";
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Calls iPut(reference, position) for each entry of a list, none for a null list; an empty
// entry fails with iMissingText.
template <class Put>
HRESULT ForEachReference(const List* iList, const char* iMissingText, Put iPut) {
  // iPut must return an HRESULT, and the first failure ends the walk and is reported as E_FAIL.
  // Positions start at 0, which callers use to place separators.
  KOVOXA_GUARD;
  {
    int count = 0;
    if (iList)
      KOVOXA_CALL(iList->GetNumberOfReferenceToPhysicalType(count));
    for (int k = 0; k < count; ++k) {
      Reference* aReference = nullptr;
      KOVOXA_CALL(iList->GetReferenceToPhysicalType(k, aReference));
      KOVOXA_CHECK(!aReference, KOVOxaErrorTypeNULL_POINTER, iMissingText);
      KOVOXA_CALL(iPut(*aReference, k));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Null counts as 0. Used to decide whether a group is worth opening before any of its text is
// written.
int CountOf(const List* iList) {
  int count = 0;
  if (iList)
    iList->GetNumberOfReferenceToPhysicalType(count);
  return count;
}

// The links to every type of a list, separated by ",".
HRESULT PutLinks(std::string& ioPage, const Directory& iDirectory, const List* iList,
                 const char* iMissingText) {
  return ForEachReference(iList, iMissingText, [&](Reference& iReference, int iPosition) {
    // The separator goes before each entry but the first, so none is left at the end of the list.
    if (iPosition)
      ioPage += ",";
    return PutLink(ioPage, iDirectory, iReference.GetPhysicalType());
  });
}

// The values of a defined cardinality: "a~b" for an interval, "a" for one value, "a, b, c" for
// a sequence.
HRESULT PutCardinality(std::string& ioPage, const Cardinality& iCardinality) {
  KOVOXA_GUARD;
  {
    short first = 0;
    short second = 0;
    // Examples: an interval of 1 and 4 gives "1~4", a single value 3 gives "3", and a sequence of
    // 3, 6 and 8 gives "3, 6, 8". Other kinds write nothing.
    switch (iCardinality.GetCardinalityType()) {
    case KOVOxaPhysicalDescriptionCardinalityTypeInterval:
      KOVOXA_CALL(iCardinality.GetValuesInCardinalityInterval(first, second));
      PutNumber(ioPage, first);
      ioPage += "~";
      PutNumber(ioPage, second);
      break;
    case KOVOxaPhysicalDescriptionCardinalityTypeSingle:
      KOVOXA_CALL(iCardinality.GetSingleValueInCardinality(first));
      PutNumber(ioPage, first);
      break;
    case KOVOxaPhysicalDescriptionCardinalityTypeSequence:
      for (unsigned short k = 0; k < iCardinality.GetNbValuesInCardinality(); ++k) {
        KOVOXA_CALL(iCardinality.GetValuesInCardinalitySequence(k, first));
        if (k)
          ioPage += ", ";
        PutNumber(ioPage, first);
      }
      break;
    default:
      break;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// What follows a child link: for a set or entity child its cardinality in brackets (" [!]" for
// a plain mandatory child); for a characteristic child a brace group of its cardinality, range
// and referred-to types, then the flags that differ from optional, collectable, combinable.
HRESULT PutChildSuffix(std::string& ioPage, const Directory& iDirectory, Reference& iReference) {
  KOVOXA_GUARD;
  {
    const Base* aPhysicalDescriptionTmp = nullptr;
    KOVOXA_CALL(
        iDirectory.GetPhysicalDescription(iReference.GetPhysicalType(), aPhysicalDescriptionTmp));
    // The child's own data type, and not the parent's, decides which of the two suffix forms
    // follows.
    KOVOXA_CHECK(!aPhysicalDescriptionTmp, KOVOxaErrorTypeNULL_POINTER, "aPhysicalDescriptionTmp");
    const KOVOxaDataType childDataType = aPhysicalDescriptionTmp->GetDataType();
    Cardinality* cardinality = nullptr;
    KOVOXA_CALL(iReference.GetCardinality(cardinality));
    // The cardinality may be missing or undefined; both are treated alike and leave its part out.
    const bool defined = cardinality && cardinality->IsDefined();
    if (childDataType == KOVOxaDataTypeSet || childDataType == KOVOxaDataTypeEntity) {
      // A root reference shows at most the mandatory mark, and its cardinality is not written even
      // when defined. Other set or entity references show the cardinality, for example " [1~4]",
      // and no mandatory mark.
      if (iReference.IsRoot()) {
        if (iReference.IsMandatory())
          ioPage += " [!]";
      } else if (defined) {
        ioPage += " [";
        KOVOXA_CALL(PutCardinality(ioPage, *cardinality));
        ioPage += "]";
      }
    } else if (childDataType == KOVOxaDataTypeCharac) {
      // A part is written only when it has something to show, so no separator ever stands
      // alone or first.
      std::string braces;
      // Opens the group on the first part and separates the later ones. With a cardinality of 3
      // and one referred-to type the result is " {$DIM=3; $REF=link}".
      auto openPart = [&braces]() { braces += braces.empty() ? " {" : "; "; };
      if (defined) {
        openPart();
        braces += "$DIM=";
        KOVOXA_CALL(PutCardinality(braces, *cardinality));
      }
      List* aList = nullptr;
      if (iReference.IsDimensionedBy()) {
        KOVOXA_CALL(iReference.GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy,
                                                aList));
        // The list can be null or empty although the flag is set; testing the count avoids a bare
        // "$RANGE=".
        if (CountOf(aList) > 0) {
          openPart();
          braces += "$RANGE=";
          KOVOXA_CALL(PutLinks(braces, iDirectory, aList, "aDimensionedByPhysicalTypeReference"));
        }
      }
      if (iReference.IsReferedTo()) {
        KOVOXA_CALL(
            iReference.GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeReferTo, aList));
        if (CountOf(aList) > 0) {
          openPart();
          braces += "$REF=";
          KOVOXA_CALL(PutLinks(braces, iDirectory, aList, "aReferedToPhysicalTypeReference"));
        }
      }
      // The closing brace depends on the same text that made openPart write the opening one, so
      // the two always pair.
      if (!braces.empty())
        ioPage += braces + "}";
      // The marks have a fixed order: a mandatory child that is not collectable but is combinable
      // gives " [!#]". An optional, collectable and combinable child gets no brackets.
      if (iReference.IsMandatory() || !iReference.IsCollectable() || !iReference.IsCombinable()) {
        ioPage += " [";
        if (iReference.IsMandatory())
          ioPage += "!";
        if (!iReference.IsCollectable())
          ioPage += "#";
        if (!iReference.IsCombinable())
          ioPage += "%";
        ioPage += "]";
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// One line per entry: iLabel, the link, then iSuffix for the entry.
template <class Suffix>
HRESULT PutLinkLines(std::string& ioPage, const Directory& iDirectory, const List* iList,
                     const char* iLabel, const char* iMissingText, Suffix iSuffix) {
  // The suffix runs only after a good link. The line end is added in either case, and the status
  // then stops the walk.
  return ForEachReference(iList, iMissingText, [&](Reference& iReference, int) {
    ioPage += iLabel;
    HRESULT status = PutLink(ioPage, iDirectory, iReference.GetPhysicalType());
    if (SUCCEEDED(status))
      status = iSuffix(iReference);
    ioPage += kLineEnd;
    return status;
  });
}

// Stands in for the suffix of lists whose lines end with the link, such as parents and apply-by.
HRESULT NoSuffix(Reference&) {
  return S_OK;
}

// Separate from PutSetOrEntityLists because characteristics have parents lines too.
HRESULT PutParents(std::string& ioPage, const Directory& iDirectory, const Base& iDescription) {
  KOVOXA_GUARD;
  {
    List* aList = nullptr;
    KOVOXA_CALL(iDescription.GetParentsList(aList));
    KOVOXA_CALL(PutLinkLines(ioPage, iDirectory, aList,
                             "$PARENT  = ", "aParentPhysicalTypeReference", NoSuffix));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The children, apply-to, parents and apply-by lines of a set or an entity.
HRESULT PutSetOrEntityLists(std::string& ioPage, const Directory& iDirectory,
                            const Base& iDescription) {
  KOVOXA_GUARD;
  {
    List* aList = nullptr;
    KOVOXA_CALL(iDescription.GetChildrenList(aList));
    // The suffix writer appends to the same page as the link, so its text lands between the link
    // and the line end.
    KOVOXA_CALL(PutLinkLines(
        ioPage, iDirectory, aList, "$CHILD   = ", "aChildPhysicalTypeReference",
        [&](Reference& iReference) { return PutChildSuffix(ioPage, iDirectory, iReference); }));
    KOVOXA_CALL(iDescription.GetApplyToList(aList));
    KOVOXA_CALL(PutLinkLines(ioPage, iDirectory, aList, "$APPLYTO = ",
                             "anApplyToPhysicalTypeReference", [&](Reference& iReference) {
                               // A dimension of 0 is left out; a dimension of 2 shows as "2D"
                               // between the link and the position.
                               if (iReference.GetApplyToDimension() != 0) {
                                 ioPage += " <STRONG><FONT color=#990066>";
                                 PutNumber(ioPage, iReference.GetApplyToDimension());
                                 ioPage += "D</FONT></STRONG>";
                               }
                               ioPage += " {$POS=";
                               ioPage += KOVOxaEnumIdentity(iReference.GetApplyToPosition());
                               ioPage += "}";
                               return S_OK;
                             }));
    KOVOXA_CALL(PutParents(ioPage, iDirectory, iDescription));
    KOVOXA_CALL(iDescription.GetApplyByList(aList));
    KOVOXA_CALL(PutLinkLines(ioPage, iDirectory, aList,
                             "$APPLYBY = ", "anApplyByPhysicalTypeReference", NoSuffix));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The mathematical type, unit and parents lines of a characteristic.
HRESULT PutCharacteristicLines(std::string& ioPage, const Directory& iDirectory,
                               const Base& iDescription) {
  KOVOXA_GUARD;
  {
    // The record's interface gives the mathematical type through a non-const member only.
    const KOVOxaMathType mathType = const_cast<Base&>(iDescription).GetMathType();
    // KOVOxaMathTypeLast marks a type without a mathematical type; its whole line is dropped.
    if (mathType < KOVOxaMathTypeLast) {
      ioPage += "$MTYPE   = ";
      ioPage += KOVOxaEnumIdentity(mathType);
      const long dimension = iDescription.GetMathDimension();
      const long repeat = iDescription.GetRepeat();
      // The size is shown only when it says something: dimension 1 with repeat 1 gives no bracket,
      // 3 with 1 gives "[3]", 3 with 2 gives "[3x2]", and 1 with 4 gives "[1x4]".
      if (dimension != 1 || repeat != 1) {
        ioPage += "[";
        // Dimension -1 is shown as "?" and the repeat is then left out.
        if (dimension == -1) {
          ioPage += "?";
        } else {
          PutNumber(ioPage, dimension);
          if (repeat != 1) {
            ioPage += "x";
            PutNumber(ioPage, repeat);
          }
        }
        ioPage += "]";
      }
      ioPage += kLineEnd;
    }
    const char* unit = iDescription.GetUnit();
    ioPage += "$UNIT    = ";
    // A null unit and an empty one both read as "NONE", so the line is always present.
    if (unit && *unit)
      PutText(ioPage, unit);
    else
      ioPage += "NONE";
    ioPage += kLineEnd;
    KOVOXA_CALL(PutParents(ioPage, iDirectory, iDescription));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The record of description i on the content page.
HRESULT PutRecord(std::string& ioPage, const Directory& iDirectory, int i) {
  KOVOXA_GUARD;
  {
    const Base* aPhysicalDescription = nullptr;
    KOVOXA_CALL(iDirectory.GetPhysicalDescription(i, aPhysicalDescription));
    KOVOXA_CHECK(!aPhysicalDescription, KOVOxaErrorTypeNULL_POINTER, "aPhysicalDescription");
    const Base& description = *aPhysicalDescription;
    // Puts an empty line between records but none above the first.
    if (i > 0)
      ioPage += kLineEnd;
    ioPage += "<a name=";
    PutNumber(ioPage, i);
    ioPage += "></a>// ";
    PutNumber(ioPage, i);
    ioPage += kLineEnd;
    ioPage += "$ID      = ";
    KOVOXA_CALL(PutLink(ioPage, iDirectory, i));
    ioPage += kLineEnd;
    if (!description.GetName().IsNull()) {
      ioPage += "$NAME    = ";
      PutText(ioPage, description.GetName().ConvertToChar());
      ioPage += kLineEnd;
    }
    const KOVOxaDataType dataType = description.GetDataType();
    const KOVOxaValue valueType = description.GetValueType();
    if (dataType != KOVOxaDataTypeLast) {
      ioPage += "$DTYPE    = ";
      ioPage += KOVOxaEnumIdentity(dataType);
      ioPage += kLineEnd;
    }
    // Only entities whose value type is element or virtual element get a connectivity and a
    // degrees of freedom line.
    const bool meshEntity =
        dataType == KOVOxaDataTypeEntity &&
        (valueType == KOVOxaValueElement || valueType == KOVOxaValueVirtualElement);
    // For a characteristic the value type is written as $VTYPE with its authorised values; for
    // other data types the same field is written as $CATEGORY.
    if (dataType == KOVOxaDataTypeCharac) {
      const char* valueTypeIdentity = KOVOxaEnumIdentity(valueType);
      ioPage += "$VTYPE   = ";
      ioPage += valueTypeIdentity;
      List* aList = nullptr;
      KOVOXA_CALL(description.GetAuthorizedValuesList(aList));
      if (CountOf(aList) > 0) {
        // Each value after the first on a line of its own, indented under the first.
        const std::string indent = [&] {
          std::string blanks;
          // The identity's length is added because the first value stands after it on the line: an
          // identity of 4 characters gives 32 blanks. Non-breaking blanks are needed since HTML
          // collapses ordinary ones.
          for (size_t k = 0; k < 28 + std::strlen(valueTypeIdentity); ++k)
            blanks += "&nbsp;";
          return blanks;
        }();
        ioPage += " {$VAL=";
        KOVOXA_CALL(ForEachReference(aList, "anAuthorizedValuePhysicalTypeReference",
                                     [&](Reference& iReference, int iPosition) {
                                       if (iPosition)
                                         ioPage += std::string(",") + kLineEnd + indent;
                                       return PutLink(ioPage, iDirectory,
                                                      iReference.GetPhysicalType());
                                     }));
        ioPage += "}";
      }
    } else {
      if (valueType == KOVOxaValueLast) {
        ioPage += "$CATEGORY = NONE";
      } else {
        ioPage += "$CATEGORY = ";
        ioPage += KOVOxaEnumIdentity(valueType);
      }
      // The getter is called for mesh entities only; a null or empty text leaves the brackets out.
      const char* connectivity = meshEntity ? description.GetConnectivity() : nullptr;
      if (connectivity && *connectivity) {
        ioPage += " [";
        PutText(ioPage, connectivity);
        ioPage += "]";
      }
    }
    // Closes the $VTYPE or $CATEGORY line, whichever branch wrote it.
    ioPage += kLineEnd;
    KOVOxaPhysicalDescriptionSequenceOfInt* dofs = nullptr;
    if (meshEntity)
      KOVOXA_CALL(description.GetDofSequence(dofs));
    // The pointer stays null for types that are not mesh entities, so this test also skips them.
    if (dofs && dofs->GetNumberOfIntInSequence() > 0) {
      ioPage += "$DOF     = ";
      const int count = dofs->GetNumberOfIntInSequence();
      for (int k = 0; k < count; ++k) {
        int mask = 0;
        KOVOXA_CALL(dofs->GetIntInSequence(k, mask));
        const bool last = k + 1 == count;
        // A zero mask, or one from KOVOxaDofInvalid upwards, has no identity to show and is passed
        // over.
        if (mask != 0 && mask < KOVOxaDofInvalid) {
          ioPage += KOVOxaEnumIdentity((KOVOxaDof)mask);
          if (!last)
            ioPage += ", ";
        }
        // The line ends after the last position even when its mask is not shown.
        if (last)
          ioPage += kLineEnd;
      }
    }
    // A record of any other data type ends here with its general lines only.
    if (dataType == KOVOxaDataTypeSet || dataType == KOVOxaDataTypeEntity)
      KOVOXA_CALL(PutSetOrEntityLists(ioPage, iDirectory, description));
    else if (dataType == KOVOxaDataTypeCharac)
      KOVOXA_CALL(PutCharacteristicLines(ioPage, iDirectory, description));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Text of the banner frame, showing the base name and the version of the directory. Links in this
// page would open in the frame called "list".
void PutHeaderPage(std::string& ioPage, const std::string& iBaseName, int iVersion) {
  ioPage += "<html>\n  <head>\n    <base target=\"list\">\n  </head>\n  <body>\n";
  ioPage += "    <p align=\"center\"";
  ioPage += " style=\"MARGIN-TOP: 2px\">";
  ioPage += "<b> <font size=\"6\">Physical Types Description &nbsp;";
  ioPage += " (";
  PutText(ioPage, iBaseName.c_str());
  ioPage += " ";
  PutNumber(ioPage, iVersion);
  ioPage += ") </font></b>";
  ioPage += "    </p>\n    <p align=\"center\">&nbsp;</p>\n  </body>\n</html>\n";
}

// The page to open first: the banner on top, the list at the left and the content beside it. The
// frame sources repeat the file name endings set in StreamToHTML, without a directory, so the
// pages must lie side by side and both places must change together.
void PutIndexPage(std::string& ioPage, const std::string& iBaseName) {
  ioPage += "<html>\n  <head>\n    <title>Viewer</title>\n  </head>\n  <frameset rows=\"77,*\">\n";
  ioPage += "    <frame name=\"banner\"";
  ioPage += " scrolling=\"no\"";
  ioPage += " noresize target=\"list\"";
  ioPage += " src=\"";
  PutText(ioPage, iBaseName.c_str());
  ioPage += "_Header.htm\">\n";
  ioPage += "    <frameset cols=\"300,*\">\n";
  ioPage += "      <frame name=\"list\"";
  ioPage += " target=\"content\"";
  ioPage += " src=\"";
  PutText(ioPage, iBaseName.c_str());
  ioPage += "_AlphabeticalList.htm\">\n";
  ioPage += "      <frame name=\"content\"";
  ioPage += " src=\"";
  PutText(ioPage, iBaseName.c_str());
  ioPage += ".htm\">\n";
  ioPage += "    </frameset>\n  </frameset>\n</html>\n";
}

// The identities, sorted, in groups by first character: a heading for a letter, one "#" group
// for every identity that begins with a digit, no heading for any other character.
HRESULT PutAlphabeticalPage(std::string& ioPage, const Directory& iDirectory,
                            const std::string& iBaseName, const char* const* iSortedIdentities,
                            int iCount) {
  // Needs identities that are not null and are sorted with AlphabeticalOrder; in another order the
  // same heading could appear several times.
  KOVOXA_GUARD;
  {
    // The base target sends each link to the frame that PutIndexPage names "content", so the list
    // stays visible.
    ioPage += "<html>\n<head>\n<base target=content>\n</head>\n<body bgcolor=#FFFFFF "
              "text=#000000 link=#0000FF vlink=#CC0000 alink=#00CC00>\n<!--mstheme--><font "
              "face=\"Verdana, Arial, Helvetica\">\n";
    ioPage += "<b><font size=\"2\"><i>Alphabetical List:</i></font></b><br>\n";
    // No increment here: the inner loop advances k, and as a do loop it takes at least one
    // identity, so the outer loop always ends.
    for (int k = 0; k < iCount;) {
      unsigned char groupCharacter = (unsigned char)iSortedIdentities[k][0];
      if (groupCharacter >= 'A' && groupCharacter <= 'Z') {
        ioPage += "<p><font size=\"1\">";
        ioPage += "<b><i>&#";
        // The heading is written as a character number, for example 66 for B. Only A to Z get one;
        // an identity that starts with a lower-case letter falls under no heading.
        PutNumber(ioPage, groupCharacter);
        ioPage += "</i></b><br>\n";
      } else if (groupCharacter >= '0' && groupCharacter <= '9') {
        ioPage += "<p><font size=\"1\"><b><i>&#35</i></b><br>\n";
        // Raising the limit to '9' lets the loop below take all digits as one group: "1D" and "3X"
        // stay together, and the first identity beginning above '9' ends it.
        groupCharacter = '9';
      }
      do {
        int number = 0;
        KOVOXA_CALL(iDirectory.GetPhysicalTypeNumber(iSortedIdentities[k], number));
        ioPage += "<a href=";
        PutText(ioPage, iBaseName.c_str());
        ioPage += ".htm#";
        PutNumber(ioPage, number);
        ioPage += ">";
        PutText(ioPage, iSortedIdentities[k]);
        ioPage += "</a><br>\n";
        ++k;
      } while (k < iCount && (unsigned char)iSortedIdentities[k][0] <= groupCharacter);
      ioPage += "</font>\n</p>\n";
    }
    ioPage += "</body>\n</html>\n";
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Builds the four pages completely in memory and writes them only at the end, so a rule that
// cannot be shown fails the export before any page is written. The steps are base name, output
// directory, sorted identities, page texts, writing.
HRESULT KOVOxaPhysicalDescriptionDirectoryStreamer::StreamToHTML(
    const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  // Outside the inner block so that both the normal end and the exit block can free it. It holds
  // borrowed identity pointers: the array is deleted, the texts are not.
  const char** ArrayOfStr = nullptr;
  {
    std::string baseName;
    // Comes before the directory pointer is dereferenced on the next line.
    KOVOXA_CALL(KOVOxaRulesSetBaseName(iPhysicalDescriptionDirectory, baseName));
    const Directory& directory = *iPhysicalDescriptionDirectory;
    KOVOXA_CALL(MakeOutputDirectory());

    const int NumberOfPhysId = directory.GetNumberOfPhysicalDescription();
    // An empty directory still gets an array of one slot; the loops then run zero times and the
    // pages have no entries.
    ArrayOfStr = new (std::nothrow) const char*[NumberOfPhysId > 0 ? NumberOfPhysId : 1];
    KOVOXA_CHECK(!ArrayOfStr, KOVOxaErrorTypeBAD_ALLOCATION,
                 "ArrayOfStr = new const char*[NumberOfPhysId = "
                 "iPhysicalDescriptionDirectory->GetNumberOfPhysicalDescription()]");
    for (int i = 0; i < NumberOfPhysId; ++i) {
      KOVOXA_CALL(directory.GetPhysicalTypeIdentity(i, ArrayOfStr[i]));
      // A description without identity could be neither sorted nor linked.
      KOVOXA_CHECK(!ArrayOfStr[i], KOVOxaErrorTypeNULL_POINTER,
                   "aPhysicalDescription->GetIdentity()");
    }
    // AlphabeticalOrder takes pointers to the texts, hence the addresses. Comparing with "< 0"
    // gives the strict order that std::sort requires, equal identities being neither before nor
    // after each other.
    std::sort(ArrayOfStr, ArrayOfStr + NumberOfPhysId, [](const char* iFirst, const char* iSecond) {
      return AlphabeticalOrder(&iFirst, &iSecond) < 0;
    });

    // In the order the pages are opened and put in place: content, list, header, index.
    KOVOxaRulesOutputFile pages[4];
    pages[0].Path = OutputPath(baseName + ".htm");
    pages[1].Path = OutputPath(baseName + "_AlphabeticalList.htm");
    pages[2].Path = OutputPath(baseName + "_Header.htm");
    pages[3].Path = OutputPath(baseName + "_Index.htm");
    PutHeaderPage(pages[2].Text, baseName, directory.GetPhysicalDescriptionVersion());
    PutIndexPage(pages[3].Text, baseName);
    KOVOXA_CALL(
        PutAlphabeticalPage(pages[1].Text, directory, baseName, ArrayOfStr, NumberOfPhysId));
    std::string& content = pages[0].Text;
    content += "<html>\n<body bgcolor=#FFFFFF text=#000000 link=#0000FF vlink=#CC0000 "
               "alink=#00CC00>\n<!--mstheme--><font size=\"1\"";
    content += " face=\"Verdana, Arial, Helvetica\">\n";
    // Records follow the type numbers and not the sorted order, so ArrayOfStr is not used here.
    for (int i = 0; i < NumberOfPhysId; ++i)
      KOVOXA_CALL(PutRecord(content, directory, i));
    content += "</font>\n</body>\n</html>\n";

    // Indices into pages, giving header, index, list and content in that order. It must name each
    // page once and change with the array above.
    static const int kWriteOrder[4] = {2, 3, 1, 0};
    KOVOXA_CALL(KOVOxaWriteRulesOutputFiles(pages, 4, kWriteOrder));
    // Set only after the pages are written, so a failed export keeps the earlier value. Despite
    // the name it holds the path of the index page, the one that loads the other three.
    _HTMLHeaderFullAccessName = KOVUnicodeString(pages[3].Path);
  }
  delete[] ArrayOfStr;
  return S_OK;
  // Also reached before the allocation, when the pointer is still null and delete[] does nothing.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] ArrayOfStr;
  KOVOXA_EXIT_END
  return E_FAIL;
}
