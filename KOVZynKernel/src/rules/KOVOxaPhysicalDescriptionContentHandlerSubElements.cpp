// The rules reader's processors of the sub-elements inside a main element: children with their
// flags and cardinalities, apply-to entries, authorised values, refer-to and dimensioned-by
// entries of the current child, and DOF masks.
#include "KOVOxaPhysicalDescriptionContentHandler.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionCardinality.h"
#include "rules/KOVOxaPhysicalDescriptionKeywords.h"
#include "rules/KOVOxaPhysicalDescriptionNumbers.h"

namespace {
// Cardinality values are stored on 16 bits, their number is bounded so that a hostile file
// cannot wrap the count or grow the sequence without end.
constexpr int kMaxCardinalityValue = 32767;
// With piece counted from 0 in ProcessCardinality, 1024 values are accepted and the next one is
// refused.
constexpr int kMaxCardinalityValues = 1024;

// Tells the two steps a processor may be given. They are not the step of the handler: Count
// arrives during the Instanciate pass and means counting references, Instanciate arrives during
// the Link pass and means adding them.
bool IsProcessorStep(KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  return iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count ||
         iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate;
}

// The index of the first attribute named "ID", or -1.
int FindID(const KOVISAXAttributes_var& iAttributes) {
  // A null list counts as empty and gives -1.
  const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
  for (int i = 0; i < count; ++i)
    if (iAttributes->GetQName(i) == "ID")
      return i;
  return -1;
}
} // namespace

// As a macro, the check expands inside the calling method, so that method needs its own
// KOVOXA_GUARD and exit code.
#define KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep)                                                   \
  KOVOXA_CHECK(!IsProcessorStep(iActiveStep), KOVOxaErrorTypeINVALID_CONDITION,                    \
               "!(iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count || iActiveStep == "     \
               "KOVOxaPhysicalDescriptionActiveStep_Instanciate)")

// Picks the processor by tag. It runs twice for the same sub-element, first with Count and then
// with Instanciate. In the Count step children and apply-to entries are counted, while the other
// four kinds return without effect. An unknown tag is therefore refused in the first of the two
// runs. Identifiers do not come this way, as StartElement handles them itself.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessSubElement(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVUnicodeString& iQualifiedName,
    const KOVISAXAttributes_var& iAttributes, KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep);
    if (iQualifiedName == _ChildTag)
      KOVOXA_CALL(ProcessChild(ioDescription, iAttributes, iActiveStep));
    else if (iQualifiedName == _ReferToTag)
      KOVOXA_CALL(ProcessReferTo(ioDescription, iAttributes, iActiveStep));
    else if (iQualifiedName == _ApplyToTag)
      KOVOXA_CALL(ProcessApplyTo(ioDescription, iAttributes, iActiveStep));
    else if (iQualifiedName == _DofTag)
      KOVOXA_CALL(ProcessDof(ioDescription, iAttributes, iActiveStep));
    else if (iQualifiedName == _DimensionedByTag)
      KOVOXA_CALL(ProcessDimensionedBy(ioDescription, iAttributes, iActiveStep));
    else if (iQualifiedName == _AuthorizedValuesTag)
      KOVOXA_CALL(ProcessAuthorizedValues(ioDescription, iAttributes, iActiveStep));
    else
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "SubElementNotProcessed");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// "ID" is applied first, whatever the attribute order: the flags, the cardinality, the position
// and the dimension act on the reference it adds, never on the previous entry of the list.
HRESULT KOVOxaPhysicalDescriptionContentHandler::AddReferenceOfID(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep, bool iChildren,
    KOVOxaPhysicalDescriptionReferenceList*& oList, int& oIDIndex) {
  // Shared start of ProcessChild and ProcessApplyTo. It returns the list, which stays with the
  // description, and the index of the ID so that the caller can skip it in its own loop.
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep);
    // After this check the callers can use iAttributes without testing it for null.
    KOVOXA_CHECK(iAttributes.IsNull() || iAttributes->GetLength() == 0,
                 KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed || !FoundID");
    if (iChildren) {
      KOVOXA_CALL(ioDescription.GetChildrenList(oList));
      KOVOXA_CHECK(!oList, KOVOxaErrorTypeNULL_POINTER, "ChildrenList");
    } else {
      KOVOXA_CALL(ioDescription.GetApplyToList(oList));
      KOVOXA_CHECK(!oList, KOVOxaErrorTypeNULL_POINTER, "ApplyToList");
    }
    oIDIndex = FindID(iAttributes);
    // The ID is required in the Count step too, although its value is not looked up there, so an
    // entry without one fails before the Link pass.
    KOVOXA_CHECK(oIDIndex < 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "AttributeNotProcessed || !FoundID");
    // Counting takes no ID value because the type it names may not be registered yet.
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count) {
      KOVOXA_CALL(oList->IncrementReferenceToPhysicalType());
    } else {
      // All main elements have been read by now, so an ID can refer to a physical type declared
      // later in the document as well as to an earlier one.
      int aPhysicalType = 0;
      KOVOXA_CALL(_PhysicalDescriptionDirectory->GetPhysicalTypeNumber(
          iAttributes->GetValue(oIDIndex).ConvertToChar(), aPhysicalType));
      KOVOXA_CALL(oList->AddReferenceToPhysicalType(aPhysicalType));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Adds the child by its ID, then applies the remaining attributes to that new entry. Mandatory and
// Cardinality can contradict each other and may come in either order, so two flags remember what
// was seen and whichever comes second finds the conflict.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessChild(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReferenceList* aChildrenList = nullptr;
    int id = -1;
    KOVOXA_CALL(AddReferenceOfID(ioDescription, iAttributes, iActiveStep, true, aChildrenList, id));
    // There is no new entry to set flags on in the Count step, so the other attributes, unknown
    // ones included, wait for the Link pass.
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      return S_OK;
    const int count = iAttributes->GetLength();
    bool declaredMandatory = false;
    bool optionalByCardinality = false;
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      if (i == id)
        continue;
      const KOVUnicodeString& name = iAttributes->GetQName(i);
      const KOVUnicodeString& value = iAttributes->GetValue(i);
      if (name == "Mandatory") {
        // Values other than "true" have no effect here: Mandatory="false" with Cardinality="1-3"
        // still gives a mandatory child, through ProcessCardinality.
        if (value == "true") {
          // This catches the order Cardinality="0-3" followed by Mandatory="true". The opposite
          // order is caught at the end of ProcessCardinality.
          KOVOXA_CHECK(optionalByCardinality, KOVOxaErrorTypeINVALID_CONDITION,
                       "OptionalByCardinality");
          KOVOXA_CALL(aChildrenList->SetCurrentIsMandatory());
          declaredMandatory = true;
        }
      } else if (name == "Cardinality") {
        KOVOXA_CALL(
            ProcessCardinality(*aChildrenList, value, declaredMandatory, optionalByCardinality));
      } else if (name == "Combinable") {
        // Unlike Mandatory, this flag and Collectable are set in both cases: "true" gives 1 and
        // other values give 0.
        KOVOXA_CALL(aChildrenList->SetCurrentIsCombinable(value == "true" ? 1 : 0));
      } else if (name == "Collectable") {
        KOVOXA_CALL(aChildrenList->SetCurrentIsCollectable(value == "true" ? 1 : 0));
      } else {
        notProcessed = true;
      }
    }
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION,
                 "AttributeNotProcessed || !FoundID");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Reads a cardinality in one of three forms and appends its values to the current child. "[1-4]"
// is an interval, "[1, 2, 4]" a sequence and "3" a single value. For the first two forms the first
// value also decides whether the child is mandatory.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessCardinality(
    KOVOxaPhysicalDescriptionReferenceList& ioChildren, const KOVUnicodeString& iValue,
    bool iDeclaredMandatory, bool& ioOptionalByCardinality) {
  KOVOXA_GUARD;
  {
    std::string text;
    text.reserve((size_t)iValue.GetLengthInChar());
    // Blanks, tabs and brackets are dropped wherever they stand, so "[1, 4]" and "1,4" read the
    // same.
    for (char c : iValue.Std())
      if (c != ' ' && c != '\t' && c != '[' && c != ']')
        text += c;
    const size_t dash = text.find('-');
    // A dash takes precedence over a comma: text that has both is read as an interval, split at
    // the first dash.
    const bool isInterval = dash != std::string::npos;
    const bool isSequence = !isInterval && text.find(',') != std::string::npos;
    KOVOXA_CALL(ioChildren.SetCurrentCardinalityType(
        isInterval   ? KOVOxaPhysicalDescriptionCardinalityTypeInterval
        : isSequence ? KOVOxaPhysicalDescriptionCardinalityTypeSequence
                     : KOVOxaPhysicalDescriptionCardinalityTypeSingle));
    KOVOxaPhysicalDescriptionCardinality* aCardinality = nullptr;
    KOVOXA_CALL(ioChildren.GetCurrentCardinality(aCardinality));
    KOVOXA_CHECK(!aCardinality, KOVOxaErrorTypeNULL_POINTER, "aCardinality");
    int first = 0;
    if (isInterval) {
      first = KOVOxaReadLenientNumber(KOVString(text.substr(0, dash)));
      const int last = KOVOxaReadLenientNumber(KOVString(text.substr(dash + 1)));
      // The bounds must differ, so "2-2" is refused. As the first is then below the last, testing
      // the last against the upper limit covers both before the casts to short.
      KOVOXA_CHECK(last <= first, KOVOxaErrorTypeINVALID_CONDITION,
                   "CardinalityValues[1] <= CardinalityValues[0]");
      KOVOXA_CHECK(last > kMaxCardinalityValue, KOVOxaErrorTypeINVALID_CONDITION,
                   "CardinalityValue > 32767");
      KOVOXA_CALL(aCardinality->AppendValuesInCardinality((short)first));
      KOVOXA_CALL(aCardinality->AppendValuesInCardinality((short)last));
    } else if (isSequence) {
      size_t start = 0;
      // The loop ends from inside, after the piece that has no comma behind it, so even the last
      // piece goes through the checks.
      for (int piece = 0;; ++piece) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos and the length becomes huge; substr cuts it down to the
        // rest of the text. After a trailing comma start equals the text length, which substr
        // still accepts and answers with an empty piece.
        const int value = KOVOxaReadLenientNumber(KOVString(text.substr(start, comma - start)));
        KOVOXA_CHECK(piece >= kMaxCardinalityValues, KOVOxaErrorTypeINVALID_CONDITION,
                     "NumberOfCardinalityValues > 1024");
        if (piece == 0)
          first = value;
        // Later values are compared with the first one, not with their neighbour. "1,4,2" passes
        // because 4 and 2 are both above 1, while "2,5,2" is refused at the last piece. The first
        // value may be 0 but not negative.
        KOVOXA_CHECK(value < 0 || (piece > 0 && value <= first), KOVOxaErrorTypeINVALID_CONDITION,
                     "CardinalityValues[1] <= CardinalityValues[0]");
        KOVOXA_CHECK(value > kMaxCardinalityValue, KOVOxaErrorTypeINVALID_CONDITION,
                     "CardinalityValue > 32767");
        KOVOXA_CALL(aCardinality->AppendValuesInCardinality((short)value));
        if (comma == std::string::npos)
          break;
        start = comma + 1;
      }
    } else {
      // A single value must lie between 1 and 32767.
      const int value = KOVOxaReadLenientNumber(KOVString(text));
      KOVOXA_CHECK(value <= 0, KOVOxaErrorTypeINVALID_CONDITION, "CardinalityValue <= 0");
      KOVOXA_CHECK(value > kMaxCardinalityValue, KOVOxaErrorTypeINVALID_CONDITION,
                   "CardinalityValue > 32767");
      KOVOXA_CALL(aCardinality->AppendValuesInCardinality((short)value));
      // Returning here skips the step below, so a single value leaves the mandatory state as the
      // Mandatory attribute set it.
      return S_OK;
    }
    // "1-3" makes the child mandatory even without a Mandatory attribute. "0-3" makes it optional,
    // which is refused if Mandatory="true" came before; otherwise the flag lets ProcessChild
    // refuse it if it comes after.
    if (first != 0) {
      KOVOXA_CALL(ioChildren.SetCurrentIsMandatory());
    } else {
      KOVOXA_CHECK(iDeclaredMandatory, KOVOxaErrorTypeINVALID_CONDITION, "DeclaredMandatory");
      ioOptionalByCardinality = true;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Works like ProcessChild on the apply-to list: the entry is added by its ID first, then position
// and dimension are set on it. Both are optional, but a value missing from its keyword table is
// refused.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessApplyTo(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionReferenceList* anApplyToList = nullptr;
    int id = -1;
    KOVOXA_CALL(
        AddReferenceOfID(ioDescription, iAttributes, iActiveStep, false, anApplyToList, id));
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      return S_OK;
    const int count = iAttributes->GetLength();
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      // The ID has been used by AddReferenceOfID; without this test it would count as an unknown
      // attribute.
      if (i == id)
        continue;
      const KOVUnicodeString& name = iAttributes->GetQName(i);
      const char* value = iAttributes->GetValue(i).ConvertToChar();
      int keyword = 0;
      if (name == "Position") {
        KOVOXA_CHECK(!KOVOxaFindKeyword(KOVOxaPositionKeywords, value, keyword),
                     KOVOxaErrorTypeINVALID_CONDITION, "AttributeValueNotProcessed");
        KOVOXA_CALL(anApplyToList->SetCurrentApplyToPosition((KOVOxaPosition)keyword));
      } else if (name == "Dimension") {
        KOVOXA_CHECK(!KOVOxaFindKeyword(KOVOxaApplyToDimensionKeywords, value, keyword),
                     KOVOxaErrorTypeINVALID_CONDITION, "AttributeValueNotProcessed");
        KOVOXA_CALL(anApplyToList->SetCurrentApplyToDimension(keyword));
      } else {
        notProcessed = true;
      }
    }
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION,
                 "AttributeNotProcessed || !FoundID");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Appends the physical type of each ID directly to the description. Nothing is counted beforehand,
// so unknown attributes and unresolved IDs show up in the Link pass. An entry without attributes
// adds nothing and is accepted.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessAuthorizedValues(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep);
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      return S_OK;
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      if (iAttributes->GetQName(i) == "ID") {
        int aPhysicalType = 0;
        KOVOXA_CALL(_PhysicalDescriptionDirectory->GetPhysicalTypeNumber(
            iAttributes->GetValue(i).ConvertToChar(), aPhysicalType));
        KOVOXA_CALL(ioDescription.AppendAuthorizedValue(aPhysicalType));
      } else {
        notProcessed = true;
      }
    }
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Adds a refer-to or dimensioned-by reference to the current child, the entry ProcessChild added
// last. The order of the document therefore matters: such an element belongs to the child that was
// opened before it, and another child in between would receive the reference instead.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessReferenceOfCurrentChild(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep, bool iDimensionedBy) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep);
    // In this step ProcessChild has counted the child without adding it, so there is no current
    // entry to attach to.
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      return S_OK;
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      KOVOxaPhysicalDescriptionReferenceList* aChildrenList = nullptr;
      KOVOXA_CALL(ioDescription.GetChildrenList(aChildrenList));
      KOVOXA_CHECK(!aChildrenList, KOVOxaErrorTypeNULL_POINTER, "ChildrenList");
      if (iAttributes->GetQName(i) == "ID") {
        int aPhysicalType = 0;
        KOVOXA_CALL(_PhysicalDescriptionDirectory->GetPhysicalTypeNumber(
            iAttributes->GetValue(i).ConvertToChar(), aPhysicalType));
        // The two kinds differ just in the list of the current child that receives the number; the
        // lookup and the checks are the same.
        if (iDimensionedBy)
          KOVOXA_CALL(
              aChildrenList->AppendCurrentDimensionedByReferenceToPhysicalType(aPhysicalType));
        else
          KOVOXA_CALL(aChildrenList->AppendCurrentReferToReferenceToPhysicalType(aPhysicalType));
      } else {
        notProcessed = true;
      }
    }
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessDimensionedBy(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  return ProcessReferenceOfCurrentChild(ioDescription, iAttributes, iActiveStep, true);
}

HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessReferTo(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  return ProcessReferenceOfCurrentChild(ioDescription, iAttributes, iActiveStep, false);
}

// Turns the Dof keyword into a mask and appends it to the description. Several elements append
// several masks; they are not merged here. The keyword is checked in the Link pass, as the Count
// step returns before reading attributes.
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessDof(
    KOVOxaPhysicalDescriptionBase& ioDescription, const KOVISAXAttributes_var& iAttributes,
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PROCESSOR_STEP(iActiveStep);
    if (iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      return S_OK;
    const int count = iAttributes.IsNull() ? 0 : iAttributes->GetLength();
    bool notProcessed = false;
    for (int i = 0; i < count; ++i) {
      if (iAttributes->GetQName(i) == "Dof") {
        int mask = 0;
        // A keyword that is not in the table stops here, before a mask is appended for it.
        KOVOXA_CHECK(
            !KOVOxaFindKeyword(KOVOxaDofKeywords, iAttributes->GetValue(i).ConvertToChar(), mask),
            KOVOxaErrorTypeINVALID_CONDITION, "AttributeValueNotProcessed");
        KOVOXA_CALL(ioDescription.AppendDof((KOVOxaDof)mask));
      } else {
        notProcessed = true;
      }
    }
    KOVOXA_CHECK(notProcessed, KOVOxaErrorTypeINVALID_CONDITION, "AttributeNotProcessed");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
