#pragma once
// A list of rules references of one kind: a packed header word and an array sized exactly to
// its entries. Lists read from the rules file are filled in two phases: counted first
// (IncrementReferenceToPhysicalType), then allocated once at the first add and filled slot by
// slot, the last slot added being the current entry on which the reader sets flags, positions
// and cardinalities. Lists built afterwards grow one entry at a time by appending.
//
// States: counting (count open, no array), filling (array allocated, slots after the current one
// empty) and complete (every slot set).
#include "KOVOxaPhysicalDescriptionReference.h"

class KOVOxaPhysicalDescriptionContentHandler;
class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaPhysicalDescriptionTestAccess;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionReferenceList {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionReferenceList,
                                   S_KOVOxaPhysicalDescriptionReferenceListPool)
  friend class KOVOxaPhysicalDescriptionContentHandler;
  friend class KOVOxaPhysicalDescriptionDirectory;
  friend class KOVOxaPhysicalDescriptionReferenceExtended;
  friend class KOVOxaPhysicalDescriptionTestAccess;

public:
  static KOVPool* S_KOVOxaPhysicalDescriptionReferenceListPool;
  // The 13-bit count holds at most this many entries; the current position 8191 means none.
  static constexpr int MaxNumberOfReferences = 8191;

  explicit KOVOxaPhysicalDescriptionReferenceList(
      KOVOxaPhysicalDescriptionReferenceType iReferenceType);
  ~KOVOxaPhysicalDescriptionReferenceList();
  KOVOxaPhysicalDescriptionReferenceList(const KOVOxaPhysicalDescriptionReferenceList&) = delete;
  KOVOxaPhysicalDescriptionReferenceList&
  operator=(const KOVOxaPhysicalDescriptionReferenceList&) = delete;

  KOVOxaPhysicalDescriptionReferenceType GetPhysicalDescriptionReferenceType() const {
    return (KOVOxaPhysicalDescriptionReferenceType)_ReferencedPhysicalTypesListType;
  }
  HRESULT IncrementReferenceToPhysicalType();
  HRESULT AddReferenceToPhysicalType(const int& iReferencedPhysicalType);
  HRESULT AppendReferenceToPhysicalType(const int& iReferencedPhysicalType);
  HRESULT AppendUniqueReferenceToPhysicalType(const int& iReferencedPhysicalType);
  HRESULT GetNumberOfReferenceToPhysicalType(int& oNumber) const;
  HRESULT GetReferenceToPhysicalType(int iReferenceId,
                                     KOVOxaPhysicalDescriptionReference*& oReference) const;
  HRESULT SetCurrentReferenceToPhysicalType(const int& iPhysicalType);

  unsigned char CurrentIsMandatory();
  unsigned char CurrentIsCombinable();
  unsigned char CurrentIsCollectable();
  unsigned char CurrentIsReferedTo();
  unsigned char CurrentIsDimensionedBy();
  KOVOxaPosition GetCurrentApplyToPosition();
  int GetCurrentApplyToDimension();
  KOVOxaPhysicalDescriptionCardinalityType GetCurrentCardinalityType();
  HRESULT GetCurrentCardinality(KOVOxaPhysicalDescriptionCardinality*& oCardinality) const;
  HRESULT SetCurrentCardinalityType(KOVOxaPhysicalDescriptionCardinalityType iCardinalityType);

  uint64_t GetAllocatedSize() const;

protected:
  HRESULT LockIncrementReferenceToPhysicalType();
  HRESULT
  GetCurrentReferenceToPhysicalType(KOVOxaPhysicalDescriptionReference*& oCurrentReference) const;
  HRESULT SetCurrentIsMandatory();
  HRESULT SetCurrentIsReferedTo();
  HRESULT SetCurrentIsDimensionedBy();
  HRESULT SetCurrentIsCombinable(unsigned char iIsCombinable);
  HRESULT SetCurrentIsCollectable(unsigned char iIsCollectable);
  HRESULT SetCurrentApplyToPosition(KOVOxaPosition iPosition);
  HRESULT SetCurrentApplyToDimension(int iDimension);
  HRESULT AppendCurrentReferToReferenceToPhysicalType(const int& iPhysicalType);
  HRESULT AppendCurrentDimensionedByReferenceToPhysicalType(const int& iPhysicalType);
  HRESULT ReplaceAndDeleteCurrentReferenceToPhysicalType(
      KOVOxaPhysicalDescriptionReference* iNewCurrentReference);
  HRESULT Reset();

private:
  HRESULT FillNextSlot(const int& iReferencedPhysicalType);
  HRESULT ExtendCurrent(KOVOxaPhysicalDescriptionReference*& oCurrentReference);
  unsigned char CurrentFlag(unsigned char (KOVOxaPhysicalDescriptionReference::*iReader)() const);

  uint32_t _NbReferencedPhysicalTypes : 13;
  uint32_t _CurrentReferencedPhysicalTypes : 13;
  uint32_t _ReferencedPhysicalTypesListType : 4;
  uint32_t _LockIncrementReferenceToPhysicalType : 1;
  uint32_t _LockAddReferenceToPhysicalType : 1;
  KOVOxaPhysicalDescriptionReference** _ReferencedPhysicalTypes;
};
