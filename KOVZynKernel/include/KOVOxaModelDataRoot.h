#pragma once
// A data item of the model: set, group, entity or characteristic. No virtual function: the
// class type in the root header selects the kind's behaviour. The layout is packed so that a
// model of millions of items stays small: byte 1 of the header holds four flags and the data
// type, bytes 2-3 the model tag; the status word holds 26 status bits and the 6-bit category;
// the hash word holds the 18-bit collection bucket and the 14-bit physical type.
//
// Its members are defined in the model's sources, one part per file:
//   KOVOxaModelDataRoot.cpp              construction, reference counts, common fields, the
//                                        collection hash rule, names, the very-large-models switch
//   KOVOxaModelDataRootRelations.cpp     children and parents: the two lists, linking, unlinking
//   KOVOxaModelDataRootStatus.cpp        status flags and their propagation
//   KOVOxaModelDataRootApply.cpp         applications made and removed: the stream reader's
//                                        form by tags, the client forms by handle and path
//   KOVOxaModelDataRootApplyBy.cpp       apply lists: allocation, the applied item's half, the
//                                        dispatch to the set, group or entity
//   KOVOxaModelDataRootSuppress.cpp      suppression
//   KOVOxaModelDataRootCollectors.cpp    collectors of a characteristic's children
//   KOVOxaModelDataRootExternal.cpp      the external pointer and tag, through links
//   KOVOxaModelDataRootProxy.cpp         proxies and combined entities
//   KOVOxaModelDataRootProxyPath.cpp     proxy paths from an assembly context
//   KOVOxaModelDataRootCharacAccess.cpp  the characteristic's members reached through a data root
// The kinds have their own files: KOVOxaModelDataRootSet.cpp, KOVOxaModelDataRootGroup.cpp,
// KOVOxaModelDataRootEntity.cpp and the KOVOxaModelDataRootCharac*.cpp files.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KOVOxaExternalLink;
class KOVOxaModelDataRootCharac;
class KOVOxaModelFieldModel;
class KOVOxaModelListElement;
class KOVRawCollPV;
class KOVSysSimpleHashTable;
class KOVZynReferencePath;
class KOVZynSequenceOfInt;

// The bucket of a data root in its model's collection lives in the 18 low bits of its hash and
// physical type word; the physical type in the 14 high bits.
constexpr unsigned int KOVOxaModelDataRootHashMask = 0x3FFFF;
constexpr int KOVOxaModelDataRootPhysicalTypeShift = 18;
// Status word: 26 status bits, then the 6-bit category.
constexpr unsigned int KOVOxaModelDataRootStatusMask = 0x03FFFFFF;
constexpr int KOVOxaModelDataRootCategoryShift = 26;
constexpr unsigned int KOVOxaModelDataRootCategoryMax = 63;
// Built-in physical types the library itself tells apart: combined entities, whose external tag
// names the set they designate, and the characteristics that hold collectors.
constexpr int KOVOxaPhysicalTypeCombinedLoad = 10;
constexpr int KOVOxaPhysicalTypeCombinedMass = 11;
constexpr int KOVOxaPhysicalTypeCombinedRestraint = 12;
constexpr int KOVOxaPhysicalTypeCharacCollectorPtr = 16;
constexpr int KOVOxaPhysicalTypeEntityCollectorPtr = 17;
// Physical type of the characteristics that point to one expression entity.
constexpr int KOVOxaPhysicalTypeExpressionPtr = 18;

class KOVZYN_EXPORT KOVOxaModelDataRoot : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRoot)

  // ---- Common fields.
  const unsigned int& GetDataTag() const { return _DataTag; }
  unsigned short GetModelTag() const { return _RootHeader._Word; }
  // Refused on a locked item: it would name one model while it sits in another's collection.
  HRESULT SetModelTag(unsigned short iModelTag);
  // The registered field model of the item's model tag; stops the program for an unknown tag.
  KOVOxaModelFieldModel* GetFieldModel() const;
  KOVOxaDataType GetDataType() const {
    return (KOVOxaDataType)((_RootHeader._Byte1 & KOVOxaModelRootDataTypeMask) >>
                            KOVOxaModelRootDataTypeShift);
  }
  HRESULT SetDataType(const KOVOxaDataType& iDataType);
  int GetPhysicalType() const {
    return (int)(_HashAndPhysicalType >> KOVOxaModelDataRootPhysicalTypeShift);
  }
  HRESULT SetPhysicalType(const int& iPhysicalType);
  KOVOxaValue GetDataCategory() const;
  HRESULT SetDataCategory(const KOVOxaValue& iCategory);
  const int& GetDataSeqNumber() const { return _DataSeqNumber; }
  HRESULT SetDataSeqNumber(const int& iSeqNumber) {
    _DataSeqNumber = iSeqNumber;
    return S_OK;
  }
  void* GetDataExternal() const { return (void*)(uintptr_t)_ExternalData; }
  HRESULT SetDataExternal(const void* iExternal) {
    _ExternalData = (uint64_t)(uintptr_t)iExternal;
    return S_OK;
  }
  // The low 32 bits of the external word, through one process-wide int that the next call for
  // any data root overwrites.
  const int& GetDataExternalTag() const;
  HRESULT SetDataExternalTag(const int& iTag) {
    _ExternalData = (uint64_t)(int64_t)iTag;
    return S_OK;
  }
  KOVOxaStatus GetDataStatus() const {
    return (KOVOxaStatus)(_StatusWord & KOVOxaModelDataRootStatusMask);
  }
  // Stops the program above KOVOxaStatusAll; keeps the category; no propagation.
  HRESULT SetDataStatus(const KOVOxaStatus& iDataStatus);

  unsigned char IsDead() const { return (_StatusWord & KOVOxaStatusDead) != 0; }
  unsigned char IsDeleted() const {
    return (_StatusWord & (unsigned)(KOVOxaStatusDead | KOVOxaStatusDeleted)) ==
           (unsigned)(KOVOxaStatusDead | KOVOxaStatusDeleted);
  }
  unsigned char IsOnlyDead() const {
    return (_StatusWord & (unsigned)(KOVOxaStatusDead | KOVOxaStatusDeleted)) ==
           (unsigned)KOVOxaStatusDead;
  }
  unsigned char IsActive() const { return (_StatusWord & KOVOxaStatusDesactivated) == 0; }
  unsigned char IsChecked() const { return (_StatusWord & KOVOxaStatusCheck) != 0; }
  HRESULT Check();
  HRESULT UnCheck();

  int IsSuppressed() const { return (_RootHeader._Byte1 & KOVOxaModelRootSuppressedMask) != 0; }
  unsigned char HadCollectors() const {
    return (_RootHeader._Byte1 & KOVOxaModelRootHadCollectorsMask) != 0;
  }
  void SetHadCollectors(const unsigned char& iHadCollectors) {
    SetDataRootFlag(KOVOxaModelRootHadCollectorsMask, iHadCollectors != 0);
  }

  // ---- Collection hash rule.
  unsigned int GetHashCode(const unsigned int&) const { return GetHashBucket(); }
  unsigned int GetHashBucket() const { return _HashAndPhysicalType & KOVOxaModelDataRootHashMask; }
  // Stores data tag modulo iBucketCount as the kept bucket and returns it.
  unsigned int ComputeHash(const unsigned int& iBucketCount);
  static unsigned int Hash(const void* iDataRoot, const void* iBucketCount);
  static unsigned int HashFromKey(const void* iKey, const void* iBucketCount);
  static int Compare(const void* iStoredDataRoot, const void* iDataRoot);
  static int CompareFromKey(const void* iKey, const void* iDataRoot);
  static unsigned int HashTag(const unsigned int& iTag, const unsigned int& iBucketCount);
  // The data-root handle's Nullify applied to the handle at that address.
  static void CleanHandler(const void* iHandler);

  // ---- Names, user number and feature data, kept in the data extension.
  const char* GetDataSolverName() const;
  const char* GetDataUserName() const;
  int GetDataUserNumber() const;
  HRESULT SetDataSolverName(const char* iName);
  HRESULT SetDataUserName(const char* iName);
  HRESULT SetDataUserNumber(const int& iNumber);
  HRESULT GetFeatureInfos(short& oFeature, unsigned int& oInfo) const;
  HRESULT GetFeaturePointer(void*& oPointer) const;
  HRESULT SetFeatureInfos(short iFeature, unsigned int iInfo);
  HRESULT SetFeaturePointer(void* iPointer);
  // The extension the item holds, or null (class type 11, 14, 15 or 16).
  KOVOxaModelDataExtension* GetDataExtension() const { return _DataExtension.GetAccess(); }

  // The item as a characteristic, or null. Tested on the class type as well as the data type:
  // a set whose data type was changed is never read as a characteristic.
  KOVOxaModelDataRootCharac* GetModelCharacteristic() const;

  // ---- The characteristic's members, reached through the base. Each stops the program on any
  // other kind of data root.
  HRESULT GetDataDefinition(KOVOxaMathType& oMathType, KOVOxaValue& oValueType, int& oDimension,
                            int& oRepeat, KOVOxaValuesDistributionMode& oMode) const;
  unsigned int GetDataMathematicalDimension() const;
  KOVOxaMathType GetDataMathematicalType() const;
  KOVOxaValue GetDataValueType() const;
  void* GetDataValuesArea() const;
  KOVOxaValuesDistributionMode GetDataValuesDistributionMode() const;
  int GetDataValuesNumber() const;
  int GetDataValuesNumberOfComponents() const;
  int GetDataValuesRepeat(unsigned char iSigned) const;
  size_t GetValuesAreaSize() const;
  unsigned char HasRepeatedValues() const;
  unsigned char IsVariable() const;
  HRESULT SetDataDefinition(const KOVOxaMathType& iMathType, const KOVOxaValue& iValueType,
                            const int& iDimension, const int& iRepeat,
                            const KOVOxaValuesDistributionMode& iMode);
  HRESULT SetDataMathematicalDimension(const unsigned int& iDimension);
  HRESULT SetDataMathematicalType(const KOVOxaMathType& iMathType);
  HRESULT SetDataValueType(const KOVOxaValue& iValueType);
  HRESULT SetDataValuesArea(const void* iDataValuesArea, const unsigned char& iCollect);
  HRESULT SetDataValuesRepeat(const int& iRepeat);

  // ---- Children and parents.
  HRESULT AddChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild);
  HRESULT AddParent(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent);
  HRESULT AddChildren(const unsigned int& iCount, const int* iChildrenTag);
  HRESULT AddParentPyx(KOVOxaModelDataRoot* iParentPtr, unsigned char iCount);
  HRESULT RemoveChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild);
  HRESULT RemoveParent(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent);
  HRESULT RemoveParentPyx(KOVOxaModelDataRoot* iParentPtr, unsigned char iCount,
                          KOVOxaModelDataRoot*& oPrevious);
  HRESULT GetChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;
  HRESULT GetAndRemoveChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;
  HRESULT GetChildOfType(const int& iPhysicalType,
                         KOVOxaModelRootHandler_KOVOxaModelDataRoot& oChild) const;
  unsigned int GetChildrenNumber() const;
  HRESULT GetParentList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;
  unsigned int GetParentNumber() const;
  unsigned char HadParentNotDead() const;
  unsigned char HadMoreThanOneParent() const;
  unsigned char HadMoreThanOneParentNotDead() const;
  // Sets the duplicate-child switch and returns its previous value.
  static unsigned char RemoveDuplicateChildAtUnstream(const unsigned char& iValue);
  // While not 0, linking a child that is already a child of the same parent is skipped.
  static unsigned char _RemoveDuplicateChildAtUnstream;

  // ---- Applications: an entity or a group applies to sets and entities, each application
  // with a position, a position number and a qualifier.
  // The model stream reader's form: iCount items by data tag. Apply type 0 is an item of this
  // model; 1 an item of a linked model, under a model ID its link manager knows, applied by a
  // weak target not realised (in this item's apply-to list only). A null array of position
  // numbers is read as zeros. A failure stops the loop; the applications made before stay.
  HRESULT AddApplyTo(const unsigned int& iCount, const int* iApplyTypes, int* iAppliedEntitiesTag,
                     int* iAppliedEntitiesModelID, const unsigned int* iPositionNumbers,
                     const KOVOxaPosition& iPosition,
                     const KOVOxaApplyQualifier* iApplyToQualifier);
  // The client forms. iContext is null for an item of this item's model, else the path from
  // this item's model to iAppliedEntity's (registered in the link manager when it is not yet).
  // Without number and qualifier the target is plain. Applying an item to itself does nothing.
  // A refused application changes neither item.
  HRESULT AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iAppliedEntity,
                     const KOVZynReferencePath* iContext, const unsigned int& iPositionNumber,
                     const KOVOxaPosition& iPosition, const KOVOxaApplyQualifier& iQualifier);
  HRESULT AddApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iAppliedEntity,
                     const KOVZynReferencePath* iContext, const KOVOxaPosition& iPosition);
  // Takes one application of this item to iAppliedEntity out of both lists, with the context
  // it was made with.
  HRESULT RemoveApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iAppliedEntity,
                        const KOVZynReferencePath* iContext);
  // The applier's half of a removal: checks iElement (when given) against the applied item and
  // the model ID, then the group or entity takes it (or, without one, the entry of
  // iAppliedEntity) out of its apply-to list.
  HRESULT RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity, const int& iModelID,
                              KOVOxaModelListElement* iElement);

  // ---- Apply-by side kept by the kinds (the set's in its extension).
  unsigned char HadApplyTo() const;
  unsigned char HadApplyBy() const;
  // The applied item's half of an application, by class type; a characteristic fails,
  // recording nothing.
  HRESULT AddInApplyByList(KOVOxaModelDataRoot* iApplier, KOVOxaModelListElement* iElement);
  HRESULT AddInApplyByList(KOVOxaModelListElement* iElement);
  HRESULT RemoveInApplyByList(KOVOxaModelDataRoot* iApplier, const int& iModelID,
                              KOVOxaModelListElement*& oElement);
  HRESULT UnchainInApplyByList(const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement);
  // The apply list of that type (2 apply-to, 3 apply-by), or the shared empty list of the type;
  // above Entity an empty handle and a failure, nothing recorded.
  HRESULT GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                       const KOVOxaListType& iType) const;
  // Hands the list over and detaches it from the item; no shared empty list is given.
  HRESULT GetAndRemoveApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                const KOVOxaListType& iType);
  // A new apply list (type ApplyTo or ApplyBy) from the item's own model's pools, without a
  // reference; the model current on entry is current again on return.
  KOVOxaModelList* AllocateApplyList(const KOVOxaListType& iApplyListType);

  // ---- Proxies: the roles an external link gives an item (a To link makes a proxy, a By link
  // an item pointed by proxies).
  unsigned char IsProxy() const;
  unsigned char IsPointedByProxy() const;
  unsigned char IsProxyRealized() const;
  // A proxy whose linked model is not loaded stays unrealized and the call succeeds.
  HRESULT RealizeProxy();
  HRESULT UnRealizeProxy();
  // The entity a proxy stands for, realizing the proxy when needed; a null handle when the
  // linked model is not loaded.
  HRESULT GetObjectPointedByProxy(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oObject) const;
  // The path registered in this item's model that leads to the model of the entity a proxy
  // stands for; no reference for the caller. oPointedObjectPath must be null on entry.
  HRESULT GetObjectPathPointedByProxy(KOVZynReferencePath*& oPointedObjectPath) const;
  // An entity of a combined physical type (load, mass, restraint).
  unsigned char IsACombinedEntity() const;
  // The set of this model that a combined entity designates by its external tag; a null
  // handle when no item has that tag.
  HRESULT GetPointedSetByCombinedEntity(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet) const;
  // The entities the children stand for: plain entities 1 each, combined entities and (when
  // iFollowProxy) proxies of sets through the set; dead children and sub-sets add nothing. A
  // proxy whose linked model is not loaded adds nothing. 0 after any recorded failure.
  unsigned int GetEntitiesNumberInChildren(const unsigned char& iFollowProxy) const;

  // ---- Proxies through an assembly. The chain of proxies, one per level, that reaches this
  // entity from the source model of iAssemblyContext: ioFollowedPath holds the tags followed
  // upward (empty on the first call), oProxyList receives the proxies with the top model's
  // first, oFound (0 on entry) becomes 1 when the chain reaches the source model. An attempt
  // that does not reach it leaves the path and the list as they were before it.
  HRESULT BuildProxyPathToEntityFromAssemblyContext(KOVZynReferencePath* iAssemblyContext,
                                                    KOVZynSequenceOfInt& ioFollowedPath,
                                                    KOVRawCollPV* oProxyList,
                                                    unsigned char& oFound) const;
  // Suppresses, each from its own model, every proxy that designates this item; the item gets
  // back the external data it kept.
  HRESULT CleanProxyLink();

  // ---- External pointer and external tag, wherever a link has moved them: a proxy's
  // pointer is the entity it stands for and its tag sits in its link; an item pointed by
  // proxies keeps its pointer in its By link and has no tag. An item that holds a pointer
  // without link has no tag either: asking for one, or setting one, is refused (error 6).
  HRESULT GetExternalPointer(void*& oExternalPointer) const;
  HRESULT SetExternalPointer(const void* iExternalPointer) const;
  HRESULT GetExternalTag(int& oExternalTag) const;
  HRESULT SetExternalTag(int iExternalTag) const;

  // ---- Mesh: the provider's datum of a node or element, bound or not; a proxy's is that of the
  // entity it designates.
  HRESULT GetMSHDatum(void*& oMSHDatum) const;

  // ---- Status flags, propagation, deletion and activation.
  HRESULT AddFlagToDataStatus(const KOVOxaStatus& iFlag, const unsigned char& iPropagate);
  HRESULT RemoveFlagToDataStatus(const KOVOxaStatus& iFlag, const unsigned char& iPropagate);
  HRESULT Delete(const unsigned char& iDelete);
  HRESULT Activate(const unsigned char& iActivate);

  // ---- Collectors: plug-in objects held by the collector characteristics among the children.
  // Tells whether a characteristic collector depends on the numbering and whether one of those
  // is out of date (made not streamable and obsolete).
  HRESULT CheckNumberingDependantCollector(unsigned char& oHasNumberingDependant,
                                           unsigned char& oHasNotUpToDate);
  HRESULT DeleteAllCollectors(unsigned char iSuppressCharacCollector,
                              unsigned char iSuppressEntityCollector);

  // ---- Suppression (the entry points are the field model's SuppressFromModel).
  // Cleans the relations of an item being suppressed: collectors, collection, mesh datum,
  // expression, external links, apply lists, children and extension. Failures are recorded.
  // With a table, the items whose apply lists keep entries of suppressed items are collected
  // there (marked Check) instead of being cleaned at once.
  void Suppress(KOVSysSimpleHashTable* ioImpactedData);
  // Cleans an impacted item: Check removed, entries of suppressed items left its apply lists.
  HRESULT UpdateApplyList();

  // The very-large-models switch: read once from "KOVOxaAllowVeryLargeModels"; while 1, tags
  // given by number may be 0 or negative as signed numbers.
  static unsigned char AllowVeryLargeModels();

  static unsigned int InternalAddRef(KOVOxaModelRoot* iObject);
  static unsigned int InternalRelease(KOVOxaModelRoot* iObject);
  static unsigned int InternalGetReferenceCount(KOVOxaModelRoot* iObject);

protected:
  // For the stream writers: whether the item is written, the status to write (ioStatus, given
  // as the item's status bits), whether its external data is written as its own, and the link
  // of a proxy. A recorded failure answers 1 and, when oFailure is given, sets it to E_FAIL so
  // that the writer fails instead of writing (else S_OK).
  unsigned char IsStreamable(unsigned char& oOwnExternalData, KOVOxaExternalLink*& oLink,
                             int& ioStatus, HRESULT* oFailure = nullptr) const;
  // Built in the current field model: takes its model tag and its collection's bucket count.
  KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType, const unsigned int& iTag,
                      const KOVOxaDataType& iDataType, const int& iPhysicalType,
                      const KOVOxaValue& iCategory);
  // The short form of the model tests: category 0.
  KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType, unsigned int iDataTag,
                      int iPhysicalType, int iDataType);
  // Runs only when a kind constructor is left by an exception; data roots otherwise die
  // through InternalDelete.
  ~KOVOxaModelDataRoot();
  KOVOxaModelDataRoot(const KOVOxaModelDataRoot&) = delete;
  KOVOxaModelDataRoot& operator=(const KOVOxaModelDataRoot&) = delete;

  // The common part of every data-root destructor.
  static void InternalDestructor(KOVOxaModelRoot* iObject);

  // Raw children list: null above Entity; a set's own list, a group's or entity's extension list.
  KOVOxaModelList* GetChildrenList() const;
  HRESULT AddInChildrenList(KOVOxaModelDataRoot* iChild, KOVOxaModelListElement*& oElement);
  HRESULT AddInParentList(KOVOxaModelDataRoot* iParent, KOVOxaModelListElement* iElement);
  HRESULT RemoveInChildrenList(KOVOxaModelDataRoot* iChild, KOVOxaModelListElement*& ioElement);
  HRESULT RemoveInParentList(KOVOxaModelDataRoot* iParent, KOVOxaModelListElement*& oElement);
  unsigned char IsInParentList(KOVOxaModelDataRoot* iParent) const;
  // The raw parent list, null when the item never had a parent.
  HRESULT GetParentListForSuppress(KOVOxaModelList*& oParentList) const;
  // Takes one link out of the item's parent list and out of the parent's children list
  // (iChildrenList), without the checks of RemoveParent; a null list fails, recording nothing.
  HRESULT RemoveParentForSuppress(KOVOxaModelList* iChildrenList,
                                  KOVOxaModelListElement*& ioElement);
  // One item's steps; the children it alone held are handed back in ioPending.
  void SuppressItem(KOVSysSimpleHashTable* ioImpactedData,
                    std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot>& ioPending);
  HRESULT SuppressApplyTo(KOVSysSimpleHashTable* ioImpactedData);
  HRESULT SuppressApplyBy(KOVSysSimpleHashTable* ioImpactedData);
  // One application out of the item's list and out of the other side's list.
  HRESULT RemoveApplyToForSuppress(KOVOxaModelList* iApplyToList,
                                   KOVOxaModelListElement* iApplyToListElement);
  HRESULT RemoveApplyByForSuppress(KOVOxaModelList* iApplyByList,
                                   KOVOxaModelListElement* iApplyByListElement);
  HRESULT UnlinkAllCollectorsFromCharac();
  // A collector characteristic that is suppressed gives back the hold it took with its
  // collector, and forgets it.
  void ReleaseOwnCollector();
  // Both halves of a link, the first undone when the second fails.
  static HRESULT LinkChild(KOVOxaModelDataRoot* iParent, KOVOxaModelDataRoot* iChild);

  HRESULT PropagateAddFlagDeleteToDataStatus(const KOVOxaStatus& iFlag);
  HRESULT PropagateAddFlagDesactivatedToDataStatus();
  HRESULT PropagateAddFlagToDataStatus(const KOVOxaStatus& iFlag);
  HRESULT PropagateRemoveFlagDeleteToDataStatus(const KOVOxaStatus& iFlag);
  HRESULT PropagateRemoveFlagDesactivatedToDataStatus();
  HRESULT PropagateRemoveFlagToDataStatus(const KOVOxaStatus& iFlag);
  // The walk behind the six steps (iRule: which children pass).
  static HRESULT SpreadStatus(KOVOxaModelDataRoot* iItem, int iAdd, unsigned int iFlag, int iRule);

  // The removal of iApplyByEntity's application to this item (RemoveApplyTo's other side).
  HRESULT RemoveApplyBy(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplyByEntity,
                        const KOVZynReferencePath* iContext);
  // An entity whose one apply list is of that type.
  bool EntityListIs(KOVOxaListType iType) const;
  // The text of what refuses an application before either side is touched, or null (iApplied
  // null for a target given by tag; this item itself for its position and qualifier alone).
  const char* ApplicationRefusal(const KOVOxaModelDataRoot* iApplied,
                                 const KOVOxaPosition& iPosition,
                                 const KOVOxaApplyQualifier& iQualifier) const;
  // Both halves of one application, the first undone when the second fails; iPositionNumber
  // null asks for the form without number and qualifier.
  HRESULT BindApplication(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iApplied,
                          const int& iModelID, const unsigned int* iPositionNumber,
                          const KOVOxaPosition& iPosition, const KOVOxaApplyQualifier& iQualifier);
  // The two client forms of AddApplyTo.
  HRESULT ApplyTo(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iAppliedEntity,
                  const KOVZynReferencePath* iContext, const unsigned int* iPositionNumber,
                  const KOVOxaPosition& iPosition, const KOVOxaApplyQualifier& iQualifier);

  // The item as a characteristic; stops the program unless it is one.
  KOVOxaModelDataRootCharac* AsCharacteristic() const;

  // GetFieldModel, answered without the manager when the item's model is the current one.
  KOVOxaModelFieldModel* OwnFieldModel() const;
  // Makes the item's own field model current and returns it.
  KOVOxaModelFieldModel* MakeOwnModelCurrent() const;
  // Upgrades the extension to a class with header data (iHeader) or feature data.
  HRESULT UpgradeDataExtension(int iHeader);
  void ClearStatusBits(unsigned int iBits) {
    _StatusWord &= ~(iBits & KOVOxaModelDataRootStatusMask);
  }
  void SetStatusBits(unsigned int iBits) { _StatusWord |= (iBits & KOVOxaModelDataRootStatusMask); }

  unsigned int _DataTag;
  unsigned int _ReferenceCount;
  int _DataSeqNumber;
  uint64_t _ExternalData;
  KOVOxaModelRootHandler_KOVOxaModelList _ParentList;
  KOVOxaModelRootHandler_KOVOxaModelDataExtension _DataExtension;
  unsigned int _StatusWord;
  unsigned int _HashAndPhysicalType;

  static unsigned char _AllowVeryLargeModels;

  friend class KOVOxaModelFieldModel;
  friend class KOVOxaModelDataRootSet;
  friend class KOVOxaModelDataRootGroup;
  friend class KOVOxaModelDataRootEntity;
  friend class KOVOxaModelDataExtension;
  friend class KOVOxaModelFactory;
  friend class KOVOxaModelStreamEngine;
  friend class KOVOxaModelStreamEngineR000;
  friend class KOVOxaModelStreamEngineR001;
};
static_assert(sizeof(KOVOxaModelDataRoot) == (sizeof(void*) == 8 ? 48 : 40),
              "a data root is 48 bytes on 64-bit hosts: header, tag, count, sequence number, "
              "external word, two handles, status word and hash word");
