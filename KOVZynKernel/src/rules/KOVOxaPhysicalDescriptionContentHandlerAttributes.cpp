// The rules reader's processors of the root and main-element attributes and of sim:Identifier.
#include "KOVOxaPhysicalDescriptionContentHandler.h"

#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPhysicalDescriptionNumbers.h"
#include "rules/KOVOxaPhysicalDescriptionKeywords.h"

namespace {
// Hands the value that the keyword of attribute iIndex stands for to iApply; a keyword that is
// not in iTable is refused.
template <class Apply>
HRESULT ApplyKeyword(const KOVOxaPhysicalDescriptionKeyword* iTable,
                     const KOVISAXAttributes_var& iAttributes, int iIndex, Apply iApply) {
  // The attribute list must not be null and iIndex must lie within it; the callers take the index
  // from a loop bounded by GetLength. A failure of iApply is passed on as a failure of this
  // method.
  KOVOXA_GUARD;
  {
    int value = 0;
    KOVOXA_CHECK(!KOVOxaFindKeyword(iTable, iAttributes->GetValue(iIndex).ConvertToChar(), value),
                 KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
    KOVOXA_CALL(iApply(value));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Reads the version from the directory tag and returns S_OK for other tags, since StartElement
// calls it for each element of the counting pass. The number is stored here and judged later, when
// the directory is created.
HRESULT
KOVOxaPhysicalDescriptionContentHandler::ProcessVersion(const KOVUnicodeString& iQualifiedName,
                                                        const KOVISAXAttributes_var& iAttributes) {
  KOVOXA_GUARD;
  {
    if (!(iQualifiedName == _PhysicalDescriptionDirectoryTag))
      return S_OK;
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
      if (iAttributes->GetQName(i) == "Version") {
        _PhysicalDescriptionVersion = KOVOxaReadLenientNumber(iAttributes->GetValue(i));
        found = true;
      }
    }
    // A directory tag without Version, or without attributes, stops the counting pass here.
    KOVOXA_CHECK(!found, KOVOxaErrorTypeINVALID_CONDITION, "!FoundVersion");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Fills the description of the main element just opened, in two rounds over the attributes. It
// runs before the sim:Identifier inside that element is read, which is possible because
// CurrentDescription goes by number and needs no ID.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ApplyMainElementAttributes(
    const KOVISAXAttributes_var& iAttributes) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionBase* aDescription = nullptr;
    KOVOXA_CALL(CurrentDescription(aDescription));
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    // The data type first: it makes the type-specific part the other attributes go to.
    int dataType = -1;
    for (int i = 0; i < count && dataType < 0; ++i)
      if (iAttributes->GetQName(i) == "DataType")
        dataType = i;
    // DataType is required; a main element without it is refused before another attribute is
    // applied.
    KOVOXA_CHECK(dataType < 0, KOVOxaErrorTypeINVALID_CONDITION, "!FoundDataType");
    KOVOXA_CALL(ProcessDataType(*aDescription, iAttributes, dataType));
    for (int i = 0; i < count; ++i) {
      const KOVUnicodeString& name = iAttributes->GetQName(i);
      if (name == "DataType")
        continue;
      // Two spellings of the same property: both go through the value type keywords to the same
      // setter.
      if (name == "Category" || name == "ValueType")
        KOVOXA_CALL(ProcessValueType(*aDescription, iAttributes, i));
      else if (name == "Connectivity")
        KOVOXA_CALL(aDescription->SetConnectivity(iAttributes->GetValue(i)));
      else if (name == "Dimension")
        KOVOXA_CALL(ProcessDimension(*aDescription, iAttributes, i));
      else if (name == "MathType")
        KOVOXA_CALL(ProcessMathType(*aDescription, iAttributes, i));
      else if (name == "Unit")
        KOVOXA_CALL(aDescription->SetUnit(iAttributes->GetValue(i)));
      else
        KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The lambda captures by reference, which is sound because ApplyKeyword calls it before returning.
// The cast relies on the keyword table holding values of KOVOxaDataType; the value and math type
// processors below rely on their own tables in the same way.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessDataType(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    int iAttributeIndex) {
  return ApplyKeyword(KOVOxaDataTypeKeywords, iAttributes, iAttributeIndex, [&](int iValue) {
    return ioDescription.SetDataType((KOVOxaDataType)iValue);
  });
}

HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessValueType(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    int iAttributeIndex) {
  return ApplyKeyword(KOVOxaValueKeywords, iAttributes, iAttributeIndex,
                      [&](int iValue) { return ioDescription.SetValueType((KOVOxaValue)iValue); });
}

HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessMathType(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    int iAttributeIndex) {
  return ApplyKeyword(KOVOxaMathTypeKeywords, iAttributes, iAttributeIndex, [&](int iValue) {
    return ioDescription.SetMathType((KOVOxaMathType)iValue);
  });
}

// Accepts three forms. "3x2" sets the dimension to 3 and the repeat to 2, "?" sets the dimension
// to -1, and a plain "6" sets it to 6. The last two leave the repeat alone.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessDimension(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    int iAttributeIndex) {
  KOVOXA_GUARD;
  {
    const KOVUnicodeString& value = iAttributes->GetValue(iAttributeIndex);
    const int x = value.SearchSubString("x");
    // For "3x2" x is 1, so the first part is the one character before it and the second starts at
    // 2 with length 3 - 1 - 1 = 1.
    if (x >= 0) {
      KOVUnicodeString aSubString1 = value.SubString(0, x);
      KOVUnicodeString aSubString2 = value.SubString(x + 1, value.GetLengthInChar() - x - 1);
      KOVOXA_CALL(ioDescription.SetMathDimension(KOVOxaReadLenientNumber(aSubString1)));
      // An open repeat such as "3x?" is refused; the question mark is accepted for the dimension
      // alone.
      KOVOXA_CHECK(aSubString2 == "?", KOVOxaErrorTypeINVALID_CONDITION, "aSubString2 == \"?\"");
      KOVOXA_CALL(ioDescription.SetRepeat(KOVOxaReadLenientNumber(aSubString2)));
    } else if (value.SearchSubString("?") >= 0) {
      KOVOXA_CALL(ioDescription.SetMathDimension(-1));
    } else {
      KOVOXA_CALL(ioDescription.SetMathDimension(KOVOxaReadLenientNumber(value)));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers the ID under the number of the open main element, the same number CurrentDescription
// used to find ioDescription, so the two must stay in step. The Link pass later turns such IDs
// back into numbers. A missing ID is not refused here; EndElement checks the identity when the
// main element closes.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessIdentifier(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes) {
  KOVOXA_GUARD;
  {
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      const KOVUnicodeString& name = iAttributes->GetQName(i);
      if (name == "ID")
        KOVOXA_CALL(_PhysicalDescriptionDirectory->InitializePhysicalDescription(
            _NumberOfMainElement + 1, iAttributes->GetValue(i)));
      else if (name == "DfltName")
        KOVOXA_CALL(ioDescription.SetName(iAttributes->GetValue(i)));
      else
        notProcessed = true;
    }
    // Unknown attributes are reported after the loop, when the known ones have been applied.
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
