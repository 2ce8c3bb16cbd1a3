#pragma once
// The rules of one rules set: one physical description per physical type number 0..N-1
// (number 0 is the reserved "NONE"), an identity table from keyword to number, an alias table
// by which older keywords find current types, the longest list of each kind, and the name,
// version and certification flags of the rules set.
//
// The rules reader builds it (SetNunberOfPhysicalDescription, InitializePhysicalDescription,
// then the descriptions through GetPhysicalDescriptionFromId); ComputeReverseLink completes it
// once; from then on it is read-only and answers identity, authorisation and cardinality
// queries. List queries hand out arrays allocated with new[] that the caller frees with
// delete[].
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaPhysicalDescriptionEnumerations.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVRawCollint;
class KOVSysSimpleHashTable;
class KOVOxaPhysicalDescriptionContentHandler;
class KOVOxaPhysicalDescriptionFactory;
class KOVOxaPhysicalDescriptionTestAccess;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionDirectory {
  friend class KOVOxaPhysicalDescriptionContentHandler;
  friend class KOVOxaPhysicalDescriptionFactory;
  friend class KOVOxaPhysicalDescriptionTestAccess;

public:
  KOVOxaPhysicalDescriptionDirectory(const KOVUnicodeString& iName, int iVersion,
                                     unsigned char iIsCertifiedInputSourceFiles,
                                     unsigned char iIsMandatoryCertifiedSource);
  ~KOVOxaPhysicalDescriptionDirectory();
  KOVOxaPhysicalDescriptionDirectory(const KOVOxaPhysicalDescriptionDirectory&) = delete;
  KOVOxaPhysicalDescriptionDirectory& operator=(const KOVOxaPhysicalDescriptionDirectory&) = delete;

  const int& GetPhysicalDescriptionVersion() const { return _PhysicalDescriptionVersion; }
  const int& GetNumberOfPhysicalDescription() const { return _NbOfPhysicalDescription; }
  const char* GetPhysicalDescriptionName() const {
    return _PhysicalDescriptionName.ConvertToChar();
  }
  unsigned char IsCertifiedInputSourceFiles() const { return _IsCertifiedInputSourceFiles; }
  unsigned char IsMandatoryCertifiedSource() const { return _IsMandatoryCertifiedSource; }

  HRESULT GetPhysicalDescription(const int& iPhysicalType,
                                 const KOVOxaPhysicalDescriptionBase*& oPhysicalDescription) const;
  HRESULT GetPhysicalTypeIdentity(int iPhysicalType, const char*& oIdentity) const;
  HRESULT GetPhysicalTypeNumber(const char* iIdentity, int& oPhysicalType) const;
  // The number of a known identity or alias, 0 otherwise; records nothing.
  int GetPhysicalTypeNumberFromIdentity(const char* iIdentity) const;
  // The number, or -1 with S_OK for an unknown identity.
  HRESULT IsDefinePhysicalTypeNumber(const char* iIdentity, int& oPhysicalType) const;
  HRESULT GetPhysicalTypeDataType(int iPhysicalType, KOVOxaDataType& oDataType) const;
  HRESULT GetPhysicalTypeValueType(int iPhysicalType, KOVOxaValue& oValueType) const;
  uint64_t GetAllocatedSize() const;

  // Authorisation queries.
  HRESULT GetPhysicalTypeAuthorizedChildren(const int& iPhysicalType, int& oNumberOfChildren,
                                            int*& oAuthorizedChildren) const;
  HRESULT GetPhysicalTypeAuthorizedParents(const int& iPhysicalType, int& oNumberOfParents,
                                           int*& oAuthorizedParents) const;
  HRESULT GetPhysicalTypeAuthorizedApplyTo(const int& iPhysicalType, int& oNumberOfApplyTo,
                                           int*& oAuthorizedApplyTo,
                                           KOVOxaPosition*& oAuthorizedApplyToPositions,
                                           int*& oAuthorizedApplyToDimension) const;
  HRESULT GetPhysicalTypeAuthorizedApplyBy(const int& iPhysicalType, int& oNumberOfApplyBy,
                                           int*& oAuthorizedApplyBy) const;
  HRESULT GetPhysicalTypeAuthorizedValues(const int& iPhysicalType, int& oNumberOfAuthorizedValues,
                                          int*& oAuthorizedValues) const;
  HRESULT GetPhysicalTypeReferedToPhysicalType(const int& iCharacPhysicalType,
                                               const int& iParentPhysicalType,
                                               int& oNumberOfReferencedTypes,
                                               int*& oReferencedTypesPtr) const;
  unsigned char IsPhysicalTypeMandatory(const int& iCharacPhysicalType,
                                        const int& iParentPhysicalType) const;
  unsigned char IsPhysicalTypeCombinable(const int& iCharacPhysicalType,
                                         const int& iParentPhysicalType) const;
  unsigned char IsPhysicalTypeCollectable(const int& iCharacPhysicalType,
                                          const int& iParentPhysicalType) const;
  unsigned char IsPhysicalTypeDimensionedBy(const int& iCharacPhysicalType,
                                            const int& iParentPhysicalType,
                                            const int& iDimensioningPhysicalType) const;
  unsigned char IsPhysicalTypeNeedToBeTransformed(int iCharacPhysicalType) const;
  unsigned char IsPhysicalTypeScalableForCategory(const int& iCharacPhysicalType,
                                                  const KOVOxaValue& iCategory) const;

  // Reachability through authorised children. The path receives the target first, then each
  // intermediate type, up to the first child of the start; collections passed in are not
  // cleared first.
  unsigned char IsPhysicalTypeReachable(int iTargetPhysicalType, int iStartPhysicalType) const;
  unsigned char IsPhysicalTypeReachable(int iTargetPhysicalType, int iStartPhysicalType,
                                        KOVRawCollint& oPath) const;
  unsigned char IsPhysicalTypeReachable(int iTargetPhysicalType, int iStartPhysicalType,
                                        KOVRawCollint& oPath, KOVRawCollint& ioVisited) const;

protected:
  HRESULT SetNunberOfPhysicalDescription(int iNunberOfPhysicalDescription);
  HRESULT InitializePhysicalDescription(int iPhysicalDescriptionId,
                                        const KOVUnicodeString& iIdentityOfNewType);
  KOVOxaPhysicalDescriptionBase& GetPhysicalDescriptionFromId(int iPhysicalDescriptionId) const;
  const int& GetMaxNbOfAuthorizedValues() const { return _MaxNbOfAuthorizedValues; }
  const int& GetMaxNbOfReferedToValues() const { return _MaxNbOfReferedToValues; }
  const int& GetMaxNbOfChildren() const { return _MaxNbOfChildren; }
  const int& GetMaxNbOfParents() const { return _MaxNbOfParents; }
  const int& GetMaxNbOfApplyTo() const { return _MaxNbOfApplyTo; }
  const int& GetMaxNbOfApplyBy() const { return _MaxNbOfApplyBy; }
  unsigned char IsPhase1() const;
  HRESULT Reset();

  // Scratch arrays sized to the maxima, made on first request and owned by the directory.
  HRESULT GetTemporaryAuthorizedValues(int*& oTemporaryAuthorizedValues);
  HRESULT GetTemporaryReferedToValues(int*& oTemporaryReferedToValues);
  HRESULT GetTemporaryChildren(int*& oTemporaryChildren);
  HRESULT GetTemporaryParents(int*& oTemporaryParents);
  HRESULT GetTemporaryApplyBy(int*& oTemporaryApplyBy);
  HRESULT GetTemporaryApplyTo(int*& oTemporaryApplyTo, KOVOxaPosition*& oTemporaryApplyToPosition);

  // Completion: parents, apply-by lists, maxima, aliases, transformed and scalable flags and,
  // when asked, the display names from the rules set's message catalog.
  HRESULT ComputeReverseLink(unsigned char iLoadNLSCatalog) const;
  HRESULT LoadNLSCatalog() const;
  HRESULT InitializePhysicalTypesAliases() const;
  HRESULT DefinePhysicalTypeAlias(const char* iAliasIdentity, const char* iIdentity) const;
  HRESULT InitializeTranformedPhysicalTypes() const;
  HRESULT InitializePhysicalTypeScalability() const;

private:
  // The description of a number for the directory's own walks: error 26 outside 0..N-1,
  // error 3 with iMissingText when the slot is empty.
  HRESULT DescriptionAt(int iPhysicalType, KOVOxaPhysicalDescriptionBase*& oPhysicalDescription,
                        const char* iMissingText) const;
  // The iIndex-th reference of a reference list and the description it points to.
  HRESULT PointedAt(KOVOxaPhysicalDescriptionReferenceList* iList, int iIndex,
                    KOVOxaPhysicalDescriptionReference*& oReference,
                    KOVOxaPhysicalDescriptionBase*& oPointed) const;
  // The same, then the parent list of the pointed description.
  HRESULT PointedParentsAt(KOVOxaPhysicalDescriptionReferenceList* iList, int iIndex,
                           KOVOxaPhysicalDescriptionReference*& oReference,
                           KOVOxaPhysicalDescriptionReferenceList*& oParents) const;
  HRESULT LocateIdentity(const char* iIdentity, int& oPhysicalType, bool& oFound) const;
  HRESULT CountingPass() const;
  HRESULT FillingPass() const;
  HRESULT FindChildReference(const int& iCharacPhysicalType, const int& iParentPhysicalType,
                             KOVOxaPhysicalDescriptionReference*& oReference) const;
  unsigned char ChildFlag(const int& iCharacPhysicalType, const int& iParentPhysicalType,
                          unsigned char (KOVOxaPhysicalDescriptionReference::*iReader)()
                              const) const;

  int _PhysicalDescriptionVersion;
  int _NbOfPhysicalDescription;
  int _MaxNbOfAuthorizedValues;
  int _MaxNbOfReferedToValues;
  int _MaxNbOfChildren;
  int _MaxNbOfParents;
  int _MaxNbOfApplyTo;
  int _MaxNbOfApplyBy;
  unsigned char _ReverseLinkAlreadyComputed;
  unsigned char _IsCertifiedInputSourceFiles;
  unsigned char _IsMandatoryCertifiedSource;
  // A completion failed part-way: the directory is half completed and is not completed again.
  unsigned char _CompletionFailed;
  KOVOxaPhysicalType* _TemporaryAuthorizedValues;
  KOVOxaPhysicalType* _TemporaryReferedToValues;
  KOVOxaPhysicalType* _TemporaryChildren;
  KOVOxaPhysicalType* _TemporaryParents;
  KOVOxaPhysicalType* _TemporaryApplyBy;
  KOVOxaPhysicalType* _TemporaryApplyTo;
  KOVOxaPosition* _TemporaryApplyToPosition;
  KOVSysSimpleHashTable* _PhysicalDescriptionFinder;
  KOVSysSimpleHashTable* _PhysicalDescriptionAliases;
  KOVOxaPhysicalDescriptionBase** _ArrayOfPhysicalDescription;
  KOVUnicodeString _PhysicalDescriptionName;
};
