/*
 * Holds the rules of one physical type in a record that the directory keeps by number and reads to
 * answer its queries. A record is filled in stages: identity, name and data type come first, while
 * the lists that name other types wait until those types have numbers. The directory's
 * ComputeReverseLink then adds the parents, the apply-by lists and the transformed and scalable
 * flags, so these are final only after it. Two hash-and-compare pairs let a description be found
 * by its own keyword or by an alias.
 */
#pragma once
// The rules' record of one physical type: number, identity keyword, display name, data type,
// value type, DOF masks, authorised values, parents, and the extension of its data type, to
// which every type-specific question is forwarded.
//
// Also here: the alias record, by which a second keyword designates a description through the
// directory's alias table, and the DOF sequence of a description.
#include "KOVOxaPhysicalDescriptionEnumerations.h"
#include "KOVOxaPhysicalDescriptionPool.h"
#include "KOVOxaPhysicalDescriptionReferenceList.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

// Forward declarations are enough for names used only in pointers and friend declarations. The
// directory's header includes this one, so including it here would make the two headers depend on
// each other.
class KOVOxaPhysicalDescriptionExtension;
class KOVOxaPhysicalDescriptionContentHandler;
class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaPhysicalDescriptionTestAccess;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionSequenceOfInt {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionSequenceOfInt,
                                   S_KOVOxaPhysicalDescriptionSequenceOfIntPool)

public:
  static KOVPool* S_KOVOxaPhysicalDescriptionSequenceOfIntPool;

  KOVOxaPhysicalDescriptionSequenceOfInt();
  ~KOVOxaPhysicalDescriptionSequenceOfInt();
  // A member-wise copy would leave two sequences holding the same _PointerOfInt.
  KOVOxaPhysicalDescriptionSequenceOfInt(const KOVOxaPhysicalDescriptionSequenceOfInt&) = delete;
  KOVOxaPhysicalDescriptionSequenceOfInt&
  operator=(const KOVOxaPhysicalDescriptionSequenceOfInt&) = delete;

  const int& GetNumberOfIntInSequence() const { return _NbIntInSequence; }
  HRESULT GetIntInSequence(int iIntId, int& oValue) const;
  HRESULT AppendIntInSequence(int iValue);
  uint64_t GetAllocatedSize() const;

protected:
  HRESULT Reset();

private:
  int32_t _NbIntInSequence;
  // The two members share storage and nothing in the union tells which one is in use; the count
  // beside it is the only other field that can. Code that changes the count must keep the stored
  // form in step with it.
  union {
    int32_t _Value;
    int32_t* _PointerOfInt;
  } _IntInSequence;
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionBase {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionBase,
                                   S_KOVOxaPhysicalDescriptionBasePool)
  friend class KOVOxaPhysicalDescriptionContentHandler;
  friend class KOVOxaPhysicalDescriptionDirectory;
  friend class KOVOxaPhysicalDescriptionAlias;
  friend class KOVOxaPhysicalDescriptionTestAccess;

public:
  static KOVPool* S_KOVOxaPhysicalDescriptionBasePool;

  KOVOxaPhysicalDescriptionBase();
  ~KOVOxaPhysicalDescriptionBase();
  KOVOxaPhysicalDescriptionBase(const KOVOxaPhysicalDescriptionBase&) = delete;
  KOVOxaPhysicalDescriptionBase& operator=(const KOVOxaPhysicalDescriptionBase&) = delete;

  // Hands out the stored pointer, not a copy, so it must not be used after the identity is
  // replaced or the record destroyed.
  const char* GetIdentity() const { return _Identity; }
  const KOVUnicodeString& GetName() const { return _Name; }
  const KOVOxaDataType& GetDataType() const { return _DataType; }
  const KOVOxaValue& GetValueType() const { return _ValueType; }
  HRESULT GetDofSequence(KOVOxaPhysicalDescriptionSequenceOfInt*& oDofSequence) const;
  HRESULT GetAuthorizedValuesList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  HRESULT GetParentsList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  uint64_t GetAllocatedSize() const;

  HRESULT SetName(const KOVUnicodeString& iName);
  HRESULT SetValueType(const KOVOxaValue& iValueType);
  // The extension belongs to the data type, so the data type has to be settled before the
  // type-specific setters below are used.
  HRESULT SetDataType(const KOVOxaDataType& iDataType);
  HRESULT AppendDof(const KOVOxaDof& iDof);
  // Takes a number, not a keyword, so the named type must already be numbered. Type 3 may name
  // type 9, which stands later in the rules file; this is why the lists are filled in a later
  // pass.
  HRESULT AppendAuthorizedValue(const int& iPhysicalType);

  // Forwarded to the extension of the data type.
  const char* GetUnit() const;
  HRESULT SetUnit(const KOVUnicodeString& iUnit);
  const char* GetConnectivity() const;
  HRESULT SetConnectivity(const KOVUnicodeString& iConnectivity);
  KOVOxaMathType GetMathType();
  HRESULT SetMathType(const KOVOxaMathType& iMathType);
  int GetMathDimension() const;
  HRESULT SetMathDimension(int iMathDimension);
  int GetRepeat() const;
  HRESULT SetRepeat(int iRepeat);
  unsigned char IsTransformed() const;
  HRESULT SetIsTransformed(unsigned char iIsTransformed);
  unsigned char IsScalable(KOVOxaValue iValueType) const;
  HRESULT SetIsScalable(KOVOxaValue iValueType, unsigned char iIsScalable);
  HRESULT GetChildrenList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  HRESULT GetApplyToList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;
  HRESULT GetApplyByList(KOVOxaPhysicalDescriptionReferenceList*& oList) const;

protected:
  // Protected because the keyword is what a record is looked up by: changing it while the record
  // sits in a hash table would leave it filed under its old hash.
  HRESULT SetIdentity(const KOVUnicodeString& iIdentity);
  // Borrows the text as the identity of a look-up key; the record never frees it.
  HRESULT SetPCSIdentity(const char* iIdentity);
  HRESULT SetPhysicalTypeIndex(int iPhysicalTypeIndex);
  int GetPhysicalTypeIndex() const { return _PhysicalTypeIndex; }
  unsigned int GetHashCode();
  // The arguments are untyped, so the caller must pass pointers to this class. Records that
  // Compare finds equal must hash alike, or a look-up misses them.
  static unsigned int Hash(void* iPhysicalDescriptionBasePtr);
  static int Compare(void* iPhysicalDescriptionBase1Ptr, void* iPhysicalDescriptionBase2Ptr);
  static unsigned int GetHashModuleFactor() { return 1111; }
  HRESULT Reset();

private:
  // Shares 32 bits with the ownership field, which leaves a signed range up to 536870911. The
  // rules reader refuses 65535 identifiers and more, so its numbers fit with ample room.
  int32_t _PhysicalTypeIndex : 30;
  // Needed because _Identity may be borrowed through SetPCSIdentity, and such text must not be
  // freed with the record.
  uint32_t _IdentityOwnership : 2;
  uint32_t _HashCode;
  KOVOxaDataType _DataType;
  KOVOxaValue _ValueType;
  char* _Identity;
  KOVOxaPhysicalDescriptionExtension* _Extension;
  KOVOxaPhysicalDescriptionSequenceOfInt* _DofSequence;
  KOVOxaPhysicalDescriptionReferenceList* _AuthorizedValues;
  KOVOxaPhysicalDescriptionReferenceList _Parents;
  KOVUnicodeString _Name;
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionAlias {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionAlias, _Pool)

public:
  KOVOxaPhysicalDescriptionAlias();
  ~KOVOxaPhysicalDescriptionAlias();
  KOVOxaPhysicalDescriptionAlias(const KOVOxaPhysicalDescriptionAlias&) = delete;
  KOVOxaPhysicalDescriptionAlias& operator=(const KOVOxaPhysicalDescriptionAlias&) = delete;

  HRESULT SetIdentity(const KOVUnicodeString& iIdentity);
  HRESULT SetPhysicalDescription(KOVOxaPhysicalDescriptionBase* iPhysicalDescription);
  KOVOxaPhysicalDescriptionBase* GetPhysicalDescription() { return _PhysicalDesctiption; }
  const char* GetIdentity() const { return _Identity; }
  static unsigned int Hash(void* iPhysicalDescriptionAliasPtr);
  static int Compare(void* iPhysicalDescriptionAlias1Ptr, void* iPhysicalDescriptionAlias2Ptr);
  static unsigned int GetHashModuleFactor() { return 31; }

private:
  HRESULT Reset();

  static KOVPool* _Pool;

  // The alias has no type number of its own; it is read through this description, so both keywords
  // lead to the same number.
  KOVOxaPhysicalDescriptionBase* _PhysicalDesctiption;
  uint32_t _HashCode;
  char* _Identity;
};
