/*
 * Two entry classes share one interface: the cardinality and sub-list operations are virtual in
 * the base, and the extended class overrides them with storage of its own. Code that holds a base
 * pointer can therefore call them on either class without a cast. An extended entry is built from
 * an existing entry, not from a kind and a number. The kind decides which flag queries are
 * allowed, so read GetReferenceType before calling one.
 */
#pragma once
// One entry of a rules reference list: a physical type number (16 bits) with a flag byte whose
// meaning depends on the list's kind. An entry that carries a cardinality or refer-to and
// dimensioned-by sub-lists is a KOVOxaPhysicalDescriptionReferenceExtended.
#include "KOVOxaPhysicalDescriptionCardinality.h"
#include "KOVOxaPhysicalDescriptionEnumerations.h"
#include "KOVOxaPhysicalDescriptionPool.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

// The kind is stored in a uint8_t and cast back by GetReferenceType, so an enumerator must stay
// within 0 to 255.
enum KOVOxaPhysicalDescriptionReferenceType {
  KOVOxaPhysicalDescriptionReferenceTypeParents = 0,
  KOVOxaPhysicalDescriptionReferenceTypeReferTo = 1,
  KOVOxaPhysicalDescriptionReferenceTypeApplyTo = 2,
  KOVOxaPhysicalDescriptionReferenceTypeApplyBy = 3,
  KOVOxaPhysicalDescriptionReferenceTypeChildren = 4,
  KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy = 5,
  KOVOxaPhysicalDescriptionReferenceTypeAuthorizedValues = 6
};

class KOVOxaPhysicalDescriptionReferenceList;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionReference {
  // When the pool gives null, no constructor runs and the `new` expression is null, so test the
  // pointer before using it.
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionReference,
                                   S_KOVOxaPhysicalDescriptionReferencePool)
  friend class KOVOxaPhysicalDescriptionReferenceList;

public:
  static KOVPool* S_KOVOxaPhysicalDescriptionReferencePool;

  KOVOxaPhysicalDescriptionReference(KOVOxaPhysicalDescriptionReferenceType iReferenceType,
                                     const int& iPhysicalType);
  // Virtual so that deleting through a base pointer also picks the operator delete of the real
  // class, which returns the block to the pool it came from.
  virtual ~KOVOxaPhysicalDescriptionReference();
  KOVOxaPhysicalDescriptionReference& operator=(const KOVOxaPhysicalDescriptionReference&) = delete;

  virtual unsigned char IsRoot();
  virtual KOVOxaPhysicalDescriptionCardinalityType GetCardinalityType();
  virtual HRESULT SetCardinalityType(KOVOxaPhysicalDescriptionCardinalityType iCardinalityType);
  virtual HRESULT GetCardinality(KOVOxaPhysicalDescriptionCardinality*& oCardinality) const;
  virtual HRESULT AppendReferToReferenceToPhysicalType(const int& iPhysicalType);
  virtual HRESULT AppendDimensionedByReferenceToPhysicalType(const int& iPhysicalType);
  virtual HRESULT
  GetExtensionList(KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType,
                   KOVOxaPhysicalDescriptionReferenceList*& oList);
  virtual uint64_t GetAllocatedSize() const;

  int GetPhysicalType() const { return _PhysicalType; }
  KOVOxaPhysicalDescriptionReferenceType GetReferenceType() const {
    return (KOVOxaPhysicalDescriptionReferenceType)_ReferenceType;
  }

  // Children references only (a reference of another kind stops the program).
  unsigned char IsReferedTo() const;
  unsigned char IsMandatory() const;
  unsigned char IsCombinable() const;
  unsigned char IsCollectable() const;
  unsigned char IsDimensionedBy() const;
  // Apply-to references only.
  KOVOxaPosition GetApplyToPosition() const;
  int GetApplyToDimension() const;

protected:
  // The list class is a friend of this class only, and friendship is not inherited. It reaches the
  // extended override by calling through a base pointer or reference.
  virtual HRESULT
  SetExtensionContent(KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType);
  KOVOxaPhysicalDescriptionReference(const KOVOxaPhysicalDescriptionReference& iReference);

  HRESULT SetIsMandatory();
  HRESULT SetIsReferedTo();
  HRESULT SetIsDimensionedBy();
  // Combinable and collectable take their value, whereas the three setters above take none and so
  // offer no way to clear a flag.
  HRESULT SetIsCombinable(unsigned char iIsCombinable);
  HRESULT SetIsCollectable(unsigned char iIsCollectable);
  HRESULT SetApplyToPosition(KOVOxaPosition iPosition);
  HRESULT SetApplyToDimension(int iDimension);

  // Holds 0 to 65535 although the interface passes int: 65535 fits, but a plain conversion would
  // turn 65536 into 0.
  uint16_t _PhysicalType;
  uint8_t _ReferenceType;
  uint8_t _ReferenceFlags;
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionReferenceExtended
    : public KOVOxaPhysicalDescriptionReference {
  // Without this line the class would inherit the base operators and draw its larger objects from
  // the base pool.
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionReferenceExtended, _Pool)

public:
  explicit KOVOxaPhysicalDescriptionReferenceExtended(
      const KOVOxaPhysicalDescriptionReference& iReference);
  ~KOVOxaPhysicalDescriptionReferenceExtended() override;

  unsigned char IsRoot() override;
  KOVOxaPhysicalDescriptionCardinalityType GetCardinalityType() override;
  HRESULT SetCardinalityType(KOVOxaPhysicalDescriptionCardinalityType iCardinalityType) override;
  HRESULT GetCardinality(KOVOxaPhysicalDescriptionCardinality*& oCardinality) const override;
  HRESULT AppendReferToReferenceToPhysicalType(const int& iPhysicalType) override;
  HRESULT AppendDimensionedByReferenceToPhysicalType(const int& iPhysicalType) override;
  HRESULT GetExtensionList(KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType,
                           KOVOxaPhysicalDescriptionReferenceList*& oList) override;
  uint64_t GetAllocatedSize() const override;

protected:
  HRESULT SetExtensionContent(
      KOVOxaPhysicalDescriptionReferenceType iPhysicalDescriptionReferenceType) override;

private:
  HRESULT AppendToSubList(KOVOxaPhysicalDescriptionReferenceType iKind, const int& iPhysicalType);

  static KOVPool* _Pool;

  // Mutable lets the const GetCardinality give out a non-const pointer to this member.
  mutable KOVOxaPhysicalDescriptionCardinality _Cardinality;
  // Only kinds 1 (refer-to) and 5 (dimensioned-by) have a sub-list field.
  KOVOxaPhysicalDescriptionReferenceList* _ReferToListOfReferencedPhysicalType;
  KOVOxaPhysicalDescriptionReferenceList* _DimensionnedByListOfReferencedPhysicalType;
};
