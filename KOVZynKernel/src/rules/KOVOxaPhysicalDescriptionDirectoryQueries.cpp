// Part of KOVOxaPhysicalDescriptionDirectory: authorisation queries and scratch arrays of the rules
// directory.
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include "KOVOxaErrorMacros.h"

#include <new>

namespace {
using Base = KOVOxaPhysicalDescriptionBase;
using List = KOVOxaPhysicalDescriptionReferenceList;
using Reference = KOVOxaPhysicalDescriptionReference;

// Restriction that a list query puts on the data type of the physical type asked about.
// RunListQuery tests it after the description is found and before the list is read, so a wrong
// kind of type fails instead of answering with an empty list.
enum class DataTypeRule { None, NotCharacteristic, OnlyCharacteristic };

// One member of the one-array list queries: which list it copies, the rule on the data type,
// and the texts of its errors.
struct ListQuery {
  // Pointer to the const getter of the description that yields the list. It lets RunListQuery
  // serve the four queries with one body, and a new query of this shape needs only another
  // ListQuery constant.
  HRESULT (Base::*Read)(List*&) const;
  DataTypeRule Rule;
  // The three texts are raised in this order: the output pointer was not null on entry, the list
  // is longer than the directory's maximum, the array could not be allocated.
  const char* OutputNotNull;
  const char* AboveMaximum;
  const char* NotAllocated;
};

// A characteristic is refused here with KOVOxaErrorTypeBAD_D_TYPE, so asking for its children is
// an error and not an empty answer.
const ListQuery kChildren = {&Base::GetChildrenList, DataTypeRule::NotCharacteristic,
                             "oAuthorizedChildren", "oNumberOfChildren > GetMaxNbOfChildren()",
                             "oAuthorizedChildren = new KOVOxaPhysicalType[oNumberOfChildren]"};
const ListQuery kParents = {&Base::GetParentsList, DataTypeRule::None, "oAuthorizedParents",
                            "oNumberOfParents > GetMaxNbOfParents()",
                            "oAuthorizedParents = new KOVOxaPhysicalType[oNumberOfParents]"};
const ListQuery kApplyBy = {&Base::GetApplyByList, DataTypeRule::None, "oAuthorizedApplyBy",
                            "oNumberOfApplyBy > GetMaxNbOfApplyBy()",
                            "oAuthorizedApplyBy = new KOVOxaPhysicalType[oNumberOfApplyBy]"};
// The mirror case of kChildren: only a characteristic has authorised values, and other data types
// are refused.
const ListQuery kValues = {&Base::GetAuthorizedValuesList, DataTypeRule::OnlyCharacteristic,
                           "oAuthorizedValues",
                           "oNumberOfAuthorizedValues > GetMaxNbOfAuthorizedValues()",
                           "oAuthorizedValues = new KOVOxaPhysicalType[oNumberOfAuthorizedValues]"};

// Copies the physical types a list references into a new array that the caller frees with
// delete[]; nothing for an absent or empty list. The texts are the answering query's own.
HRESULT CopyReferencedTypes(List* iList, int iMaximum, const char* iAboveMaximum,
                            const char* iNotAllocated, const char* iNullReference, int& oNumber,
                            int*& oArray) {
  KOVOXA_GUARD;
  // Declared outside the inner block so that the exit block can still free it when a check fails
  // after the allocation.
  int* values = nullptr;
  {
    // Starts at zero because a null list skips the call below and must count as empty.
    int count = 0;
    if (iList)
      iList->GetNumberOfReferenceToPhysicalType(count);
    // Returns before touching the outputs, so they keep what the caller set: RunListQuery and
    // GetPhysicalTypeReferedToPhysicalType have by then zeroed the number and checked that the
    // array is null.
    if (count == 0)
      return S_OK;
    // The maximum itself is allowed: with iMaximum 8, a list of 8 is copied and a list of 9 fails
    // before anything is allocated.
    KOVOXA_CHECK(count > iMaximum, KOVOxaErrorTypeINVALID_CONDITION, iAboveMaximum);
    // The nothrow form returns null on exhaustion, which the next check turns into a recorded
    // error instead of an exception.
    values = new (std::nothrow) int[count];
    KOVOXA_CHECK(!values, KOVOxaErrorTypeBAD_ALLOCATION, iNotAllocated);
    for (int i = 0; i < count; ++i) {
      Reference* aReference = nullptr;
      iList->GetReferenceToPhysicalType(i, aReference);
      // An empty entry abandons the whole copy; the exit block frees the array, so a partly filled
      // one never reaches the caller.
      KOVOXA_CHECK(!aReference, KOVOxaErrorTypeNULL_POINTER, iNullReference);
      values[i] = aReference->GetPhysicalType();
    }
    // The outputs are set only once every entry is copied. From here the caller owns the array.
    oNumber = count;
    oArray = values;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] values;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Common body of the four one-array queries: checks the output pointer, finds the description,
// applies the data type rule, reads the list through iQuery.Read and hands it to
// CopyReferencedTypes. S_OK with number 0 and a null array means that the list is absent or empty.
HRESULT RunListQuery(const KOVOxaPhysicalDescriptionDirectory& iDirectory, const int& iPhysicalType,
                     int iMaximum, const ListQuery& iQuery, int& oNumber, int*& oArray) {
  KOVOXA_GUARD;
  oNumber = 0;
  {
    // The caller must pass a null pointer. Overwriting a live one would lose the array it points
    // to, for instance when the same variable is reused for a second query without being freed and
    // reset.
    KOVOXA_CHECK(oArray, KOVOxaErrorTypeINVALID_CONDITION, iQuery.OutputNotNull);
    const Base* aPhysicalDescription = nullptr;
    KOVOXA_CALL(iDirectory.GetPhysicalDescription(iPhysicalType, aPhysicalDescription));
    const KOVOxaDataType dataType = aPhysicalDescription->GetDataType();
    // Each of the two checks fires only for its own rule, so DataTypeRule::None passes both. The
    // offending data type goes into the error as its parameter.
    KOVOXA_CHECK_P(iQuery.Rule == DataTypeRule::NotCharacteristic &&
                       dataType == KOVOxaDataTypeCharac,
                   KOVOxaErrorTypeBAD_D_TYPE, "", (int)dataType);
    KOVOXA_CHECK_P(iQuery.Rule == DataTypeRule::OnlyCharacteristic &&
                       dataType != KOVOxaDataTypeCharac,
                   KOVOxaErrorTypeBAD_D_TYPE, "", (int)dataType);
    List* aList = nullptr;
    // Calls the getter chosen by the query constant on this description; for kParents this is
    // GetParentsList.
    KOVOXA_CALL((aPhysicalDescription->*iQuery.Read)(aList));
    KOVOXA_CALL(CopyReferencedTypes(aList, iMaximum, iQuery.AboveMaximum, iQuery.NotAllocated,
                                    "aCurrentReference", oNumber, oArray));
  }
  return S_OK;
  // A failed query always leaves number 0 and a null array, so a caller that ignores the status
  // still has nothing to walk or free.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  oArray = nullptr;
  oNumber = 0;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// The first reference to iCharac among the children of iParent, or null when the parent does
// not list it (or has no children list).
HRESULT FirstChildReference(const Base* iParent, int iCharac, Reference*& oReference) {
  KOVOXA_GUARD;
  // Cleared first, so S_OK with a null reference can mean "not a child", while a failure status
  // means that the lookup itself went wrong.
  oReference = nullptr;
  {
    List* aChildren = nullptr;
    KOVOXA_CALL(iParent->GetChildrenList(aChildren));
    if (!aChildren)
      return S_OK;
    int count = 0;
    aChildren->GetNumberOfReferenceToPhysicalType(count);
    for (int i = 0; i < count; ++i) {
      Reference* aCurrentReference = nullptr;
      aChildren->GetReferenceToPhysicalType(i, aCurrentReference);
      KOVOXA_CHECK(!aCurrentReference, KOVOxaErrorTypeNULL_POINTER, "aCurrentReference");
      // The first match ends the search, so when a parent lists the same characteristic twice, the
      // flags and extension lists of the earlier entry count.
      if (aCurrentReference->GetPhysicalType() == iCharac) {
        oReference = aCurrentReference;
        return S_OK;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A scratch array of the directory, made on first request at its maximum.
template <class T>
HRESULT HandOutScratch(T*& ioField, int iMaximum, T*& oArray, const char* iOutputName,
                       const char* iNotAllocated) {
  KOVOXA_GUARD;
  {
    // As in the list queries, the caller's pointer has to be null on entry.
    KOVOXA_CHECK(oArray, KOVOxaErrorTypeINVALID_CONDITION, iOutputName);
    // With a maximum of 0 nothing is allocated, and the request succeeds with a null array.
    // Callers must therefore not take S_OK as proof of a usable array.
    if (iMaximum > 0 && !ioField) {
      // The trailing parentheses zero the elements, but only at creation; later requests get the
      // array with whatever its last user left in it.
      ioField = new (std::nothrow) T[iMaximum]();
      KOVOXA_CHECK(!ioField, KOVOxaErrorTypeBAD_ALLOCATION, iNotAllocated);
    }
    // The directory's field keeps this same pointer, so the caller must not free it, and two users
    // of the same scratch array overwrite each other's values.
    oArray = ioField;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// Succeeds with a new array of at most GetMaxNbOfChildren() types, which the caller frees with
// delete[]. A characteristic as iPhysicalType makes it fail.
HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeAuthorizedChildren(
    const int& iPhysicalType, int& oNumberOfChildren, int*& oAuthorizedChildren) const {
  return RunListQuery(*this, iPhysicalType, GetMaxNbOfChildren(), kChildren, oNumberOfChildren,
                      oAuthorizedChildren);
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeAuthorizedParents(
    const int& iPhysicalType, int& oNumberOfParents, int*& oAuthorizedParents) const {
  return RunListQuery(*this, iPhysicalType, GetMaxNbOfParents(), kParents, oNumberOfParents,
                      oAuthorizedParents);
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeAuthorizedApplyBy(
    const int& iPhysicalType, int& oNumberOfApplyBy, int*& oAuthorizedApplyBy) const {
  return RunListQuery(*this, iPhysicalType, GetMaxNbOfApplyBy(), kApplyBy, oNumberOfApplyBy,
                      oAuthorizedApplyBy);
}

// Valid for a characteristic only; the values are themselves physical type numbers, copied from
// the references of the authorised values list.
HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeAuthorizedValues(
    const int& iPhysicalType, int& oNumberOfAuthorizedValues, int*& oAuthorizedValues) const {
  return RunListQuery(*this, iPhysicalType, GetMaxNbOfAuthorizedValues(), kValues,
                      oNumberOfAuthorizedValues, oAuthorizedValues);
}

// Like the one-array queries but with parallel arrays: entry i of the types, positions and
// dimensions describes the same reference. It has its own body because CopyReferencedTypes reads
// nothing but the type of a reference. The caller frees each returned array with delete[].
HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeAuthorizedApplyTo(
    const int& iPhysicalType, int& oNumberOfApplyTo, int*& oAuthorizedApplyTo,
    KOVOxaPosition*& oAuthorizedApplyToPositions, int*& oAuthorizedApplyToDimension) const {
  KOVOXA_GUARD;
  // The arrays are built in locals that start null, so the exit block can delete all three
  // whichever step failed; delete[] on null does nothing.
  int* types = nullptr;
  KOVOxaPosition* positions = nullptr;
  int* dimensions = nullptr;
  // Dimensions are delivered only when IsPhase1() is 0. Otherwise a successful call leaves
  // oAuthorizedApplyToDimension as the caller passed it, so callers should set it to null
  // beforehand.
  const bool withDimensions = IsPhase1() == 0;
  oNumberOfApplyTo = 0;
  {
    KOVOXA_CHECK(oAuthorizedApplyTo, KOVOxaErrorTypeINVALID_CONDITION, "oAuthorizedApplyTo");
    KOVOXA_CHECK(oAuthorizedApplyToPositions, KOVOxaErrorTypeINVALID_CONDITION,
                 "oAuthorizedApplyToPositions");
    const Base* aPhysicalDescription = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iPhysicalType, aPhysicalDescription));
    List* aList = nullptr;
    KOVOXA_CALL(aPhysicalDescription->GetApplyToList(aList));
    // An absent list, like an empty one below, is a valid answer: S_OK, number 0, types and
    // positions still null.
    if (!aList)
      return S_OK;
    int count = 0;
    aList->GetNumberOfReferenceToPhysicalType(count);
    if (count == 0)
      return S_OK;
    // Tested before the first allocation; a count equal to the maximum passes.
    KOVOXA_CHECK(count > GetMaxNbOfApplyTo(), KOVOxaErrorTypeINVALID_CONDITION,
                 "oNumberOfApplyTo > GetMaxNbOfApplyTo()");
    types = new (std::nothrow) int[count];
    KOVOXA_CHECK(!types, KOVOxaErrorTypeBAD_ALLOCATION,
                 "oAuthorizedApplyTo = new KOVOxaPhysicalType[oNumberOfApplyTo]");
    positions = new (std::nothrow) KOVOxaPosition[count];
    KOVOXA_CHECK(!positions, KOVOxaErrorTypeBAD_ALLOCATION,
                 "oAuthorizedApplyToPositions = new KOVOxaPosition[oNumberOfApplyTo]");
    if (withDimensions) {
      dimensions = new (std::nothrow) int[count];
      KOVOXA_CHECK(!dimensions, KOVOxaErrorTypeBAD_ALLOCATION,
                   "oAuthorizedApplyToDimension = new int[oNumberOfApplyTo]");
    }
    for (int i = 0; i < count; ++i) {
      Reference* aCurrentReference = nullptr;
      aList->GetReferenceToPhysicalType(i, aCurrentReference);
      KOVOXA_CHECK(!aCurrentReference, KOVOxaErrorTypeNULL_POINTER, "aCurrentReference");
      types[i] = aCurrentReference->GetPhysicalType();
      positions[i] = aCurrentReference->GetApplyToPosition();
      if (withDimensions)
        dimensions[i] = aCurrentReference->GetApplyToDimension();
    }
    // Published together after the loop, so the caller gets either complete arrays or none.
    oNumberOfApplyTo = count;
    oAuthorizedApplyTo = types;
    oAuthorizedApplyToPositions = positions;
    if (withDimensions)
      oAuthorizedApplyToDimension = dimensions;
  }
  return S_OK;
  // Frees the locals, not the caller's pointers. The outputs are assigned after the last check, so
  // no array is both handed out and deleted here.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] types;
  delete[] positions;
  delete[] dimensions;
  oAuthorizedApplyTo = nullptr;
  oAuthorizedApplyToPositions = nullptr;
  oAuthorizedApplyToDimension = nullptr;
  oNumberOfApplyTo = 0;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Types that a characteristic may refer to under one given parent. The answer hangs on the
// parent's child reference and not on the characteristic, so the same characteristic can have
// different lists under different parents.
HRESULT KOVOxaPhysicalDescriptionDirectory::GetPhysicalTypeReferedToPhysicalType(
    const int& iCharacPhysicalType, const int& iParentPhysicalType, int& oNumberOfReferencedTypes,
    int*& oReferencedTypesPtr) const {
  KOVOXA_GUARD;
  oNumberOfReferencedTypes = 0;
  {
    KOVOXA_CHECK(oReferencedTypesPtr, KOVOxaErrorTypeINVALID_CONDITION, "oReferencedTypesPtr");
    const Base* aCharac = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iCharacPhysicalType, aCharac));
    // Unlike IsPhysicalTypeDimensionedBy, which answers 0, a type that is not a characteristic is
    // an error here.
    KOVOXA_CHECK_P(aCharac->GetDataType() != KOVOxaDataTypeCharac, KOVOxaErrorTypeBAD_D_TYPE, "",
                   (int)aCharac->GetDataType());
    const Base* aParent = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iParentPhysicalType, aParent));
    Reference* aChild = nullptr;
    KOVOXA_CALL(FirstChildReference(aParent, iCharacPhysicalType, aChild));
    // The parent does not list this characteristic: success with number 0 and a null array, the
    // same answer as for an empty refer-to list.
    if (!aChild)
      return S_OK;
    List* aReferTo = nullptr;
    KOVOXA_CALL(aChild->GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeReferTo, aReferTo));
    // Uses the limit and error texts of this query; an absent refer-to list needs no test because
    // CopyReferencedTypes accepts null.
    KOVOXA_CALL(CopyReferencedTypes(
        aReferTo, GetMaxNbOfReferedToValues(),
        "oNumberOfReferencedTypes > GetMaxNbOfReferedToValues()",
        "oReferencedTypesPtr = new KOVOxaPhysicalType[oNumberOfReferencedTypes]",
        "aReferedToReference", oNumberOfReferencedTypes, oReferencedTypesPtr));
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  oReferencedTypesPtr = nullptr;
  oNumberOfReferencedTypes = 0;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Shared body of the mandatory, combinable and collectable queries: finds the parent's reference
// to the characteristic and calls iReader on it. The answer 0 has three meanings: the flag is off,
// the parent does not list the characteristic, or the lookup failed; the return value alone does
// not tell them apart.
unsigned char KOVOxaPhysicalDescriptionDirectory::ChildFlag(const int& iCharacPhysicalType,
                                                            const int& iParentPhysicalType,
                                                            unsigned char (Reference::*iReader)()
                                                                const) const {
  KOVOXA_GUARD;
  {
    const Base* aCharac = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iCharacPhysicalType, aCharac));
    KOVOXA_CHECK_P(aCharac->GetDataType() != KOVOxaDataTypeCharac, KOVOxaErrorTypeBAD_D_TYPE, "",
                   (int)aCharac->GetDataType());
    const Base* aParent = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iParentPhysicalType, aParent));
    Reference* aChild = nullptr;
    KOVOXA_CALL(FirstChildReference(aParent, iCharacPhysicalType, aChild));
    // The flag belongs to the link between parent and child, so without such a link there is
    // nothing to read and the answer is 0.
    return aChild ? (aChild->*iReader)() : 0;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

unsigned char
KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeMandatory(const int& iCharacPhysicalType,
                                                            const int& iParentPhysicalType) const {
  return ChildFlag(iCharacPhysicalType, iParentPhysicalType, &Reference::IsMandatory);
}

unsigned char
KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeCombinable(const int& iCharacPhysicalType,
                                                             const int& iParentPhysicalType) const {
  return ChildFlag(iCharacPhysicalType, iParentPhysicalType, &Reference::IsCombinable);
}

unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeCollectable(
    const int& iCharacPhysicalType, const int& iParentPhysicalType) const {
  return ChildFlag(iCharacPhysicalType, iParentPhysicalType, &Reference::IsCollectable);
}

// Answers 1 when iDimensioningPhysicalType stands in the dimensioned-by list of the parent's
// reference to the characteristic. Both types must be characteristics; otherwise the answer is a
// plain 0, without a data type error.
unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeDimensionedBy(
    const int& iCharacPhysicalType, const int& iParentPhysicalType,
    const int& iDimensioningPhysicalType) const {
  KOVOXA_GUARD;
  {
    const Base* aCharac = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iCharacPhysicalType, aCharac));
    if (aCharac->GetDataType() != KOVOxaDataTypeCharac)
      return 0;
    const Base* aDimensioning = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iDimensioningPhysicalType, aDimensioning));
    if (aDimensioning->GetDataType() != KOVOxaDataTypeCharac)
      return 0;
    const Base* aParent = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iParentPhysicalType, aParent));
    Reference* aChild = nullptr;
    KOVOXA_CALL(FirstChildReference(aParent, iCharacPhysicalType, aChild));
    if (!aChild)
      return 0;
    List* aDimensionedBy = nullptr;
    KOVOXA_CALL(aChild->GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy,
                                         aDimensionedBy));
    int count = 0;
    // Without a list the count stays 0, the loop is skipped and the answer is 0.
    if (aDimensionedBy)
      aDimensionedBy->GetNumberOfReferenceToPhysicalType(count);
    for (int i = 0; i < count; ++i) {
      Reference* aDimensionedByReference = nullptr;
      aDimensionedBy->GetReferenceToPhysicalType(i, aDimensionedByReference);
      KOVOXA_CHECK(!aDimensionedByReference, KOVOxaErrorTypeNULL_POINTER,
                   "aDimensionedByReference");
      if (aDimensionedByReference->GetPhysicalType() == iDimensioningPhysicalType)
        return 1;
    }
    return 0;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// Reads a property of the characteristic itself, so no parent is needed, unlike ChildFlag. A type
// of another data type records an error and answers 0, which looks the same as "not transformed".
unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeNeedToBeTransformed(
    int iCharacPhysicalType) const {
  KOVOXA_GUARD;
  {
    const Base* aCharac = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iCharacPhysicalType, aCharac));
    KOVOXA_CHECK_P(aCharac->GetDataType() != KOVOxaDataTypeCharac, KOVOxaErrorTypeBAD_D_TYPE, "",
                   (int)aCharac->GetDataType());
    return aCharac->IsTransformed();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// The category is passed on to the description, so one characteristic may be scalable for one
// category and not for another. Errors also answer 0.
unsigned char KOVOxaPhysicalDescriptionDirectory::IsPhysicalTypeScalableForCategory(
    const int& iCharacPhysicalType, const KOVOxaValue& iCategory) const {
  KOVOXA_GUARD;
  {
    const Base* aCharac = nullptr;
    KOVOXA_CALL(GetPhysicalDescription(iCharacPhysicalType, aCharac));
    KOVOXA_CHECK_P(aCharac->GetDataType() != KOVOxaDataTypeCharac, KOVOxaErrorTypeBAD_D_TYPE, "",
                   (int)aCharac->GetDataType());
    return aCharac->IsScalable(iCategory);
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// Scratch space for authorised values, owned by the directory. Not const, because the first
// request allocates it; the size is _MaxNbOfAuthorizedValues at that moment, and a later, larger
// maximum would not enlarge it.
HRESULT
KOVOxaPhysicalDescriptionDirectory::GetTemporaryAuthorizedValues(int*& oTemporaryAuthorizedValues) {
  return HandOutScratch(_TemporaryAuthorizedValues, _MaxNbOfAuthorizedValues,
                        oTemporaryAuthorizedValues, "oTemporaryAuthorizedValues",
                        "_TemporaryAuthorizedValues = new "
                        "KOVOxaPhysicalType[_MaxNbOfAuthorizedValues]");
}

HRESULT
KOVOxaPhysicalDescriptionDirectory::GetTemporaryReferedToValues(int*& oTemporaryReferedToValues) {
  return HandOutScratch(
      _TemporaryReferedToValues, _MaxNbOfReferedToValues, oTemporaryReferedToValues,
      "oTemporaryReferedToValues",
      "_TemporaryReferedToValues = new KOVOxaPhysicalType[_MaxNbOfReferedToValues]");
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetTemporaryChildren(int*& oTemporaryChildren) {
  return HandOutScratch(_TemporaryChildren, _MaxNbOfChildren, oTemporaryChildren,
                        "oTemporaryChildren",
                        "_TemporaryChildren = new KOVOxaPhysicalType[_MaxNbOfChildren]");
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetTemporaryParents(int*& oTemporaryParents) {
  return HandOutScratch(_TemporaryParents, _MaxNbOfParents, oTemporaryParents, "oTemporaryParents",
                        "_TemporaryParents = new KOVOxaPhysicalType[_MaxNbOfParents]");
}

HRESULT KOVOxaPhysicalDescriptionDirectory::GetTemporaryApplyBy(int*& oTemporaryApplyBy) {
  return HandOutScratch(_TemporaryApplyBy, _MaxNbOfApplyBy, oTemporaryApplyBy, "oTemporaryApplyBy",
                        "_TemporaryApplyBy = new KOVOxaPhysicalType[_MaxNbOfApplyBy]");
}

// Hands out two scratch arrays as a pair. Both output pointers are checked before either array is
// made, so a bad argument allocates nothing.
HRESULT KOVOxaPhysicalDescriptionDirectory::GetTemporaryApplyTo(
    int*& oTemporaryApplyTo, KOVOxaPosition*& oTemporaryApplyToPosition) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(oTemporaryApplyTo, KOVOxaErrorTypeINVALID_CONDITION, "oTemporaryApplyTo");
    KOVOXA_CHECK(oTemporaryApplyToPosition, KOVOxaErrorTypeINVALID_CONDITION,
                 "oTemporaryApplyToPosition");
    // Each missing array is made, so that a failed earlier request is not answered with null.
    if (_MaxNbOfApplyTo > 0 && !_TemporaryApplyTo) {
      _TemporaryApplyTo = new (std::nothrow) KOVOxaPhysicalType[_MaxNbOfApplyTo]();
      KOVOXA_CHECK(!_TemporaryApplyTo, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_TemporaryApplyTo = new KOVOxaPhysicalType[_MaxNbOfApplyTo]");
    }
    // Tested apart from the types array: if the types were made and the positions failed, the next
    // request keeps the first and retries only this one.
    if (_MaxNbOfApplyTo > 0 && !_TemporaryApplyToPosition) {
      _TemporaryApplyToPosition = new (std::nothrow) KOVOxaPosition[_MaxNbOfApplyTo]();
      KOVOXA_CHECK(!_TemporaryApplyToPosition, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_TemporaryApplyToPosition = new KOVOxaPosition[_MaxNbOfApplyTo]");
    }
    // Set together once both arrays are in place, so a failure leaves both outputs null. With a
    // maximum of 0 both are null and the call still succeeds.
    oTemporaryApplyTo = _TemporaryApplyTo;
    oTemporaryApplyToPosition = _TemporaryApplyToPosition;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
