#pragma once
// The field model: container of one explicit model. It owns the data-root collection, counts
// the data roots of each physical type, keeps the registries of user lists, orphans and list
// iterators, one must-be-empty list per list type, the factory, the physical type convertor and
// the external link manager. Its pools come from its two concrete forms, shared and unshared.
#include "KOVOxaErrorType.h"
#include "KOVOxaModelClassType.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelPhysicalTypeConvertor.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVSimulationFieldModelType.h"
#include "KOVStatus.h"
#include "KOVUuid.h"
#include "KOVZynKernelExport.h"

class KOVIZynMeshProvider;
class KOVIZynReferencePathManager;
class KOVOxaModelDataRootCollection;
class KOVOxaModelFieldModelHandler;
class KOVOxaModelListIteratorRoot;
class KOVOxaModelMemoryServices;
class KOVOxaPhysicalDescriptionDirectory;
class KOVPyxPath;
class KOVSysSimpleHashTable;
class KOVZynReferencePath;
struct KOVOxaModelFieldModelInfos;

typedef unsigned int KOVUINT32;

constexpr unsigned int KOVOxaModelDataRootModelTagMax = 65535;
// The data root keeps its physical type in 14 bits.
constexpr unsigned int KOVOxaModelPhysicalTypeMax = 16383;
constexpr unsigned int KOVOxaModelNbListTypes = 6;

class KOVZYN_EXPORT KOVOxaModelFieldModel {
public:
  virtual ~KOVOxaModelFieldModel();
  KOVOxaModelFieldModel(const KOVOxaModelFieldModel&) = delete;
  KOVOxaModelFieldModel& operator=(const KOVOxaModelFieldModel&) = delete;

  // The pools of the model, given by the concrete forms.
  virtual void* GetPool(KOVOxaModelClassType iClassType) = 0;
  virtual HRESULT AllocatePool(KOVOxaModelClassType iClassType) = 0;
  virtual const KOVOxaModelMemoryServices* GetModelMemoryServices() const = 0;
  virtual int IsPoolAllocated(KOVOxaModelClassType iClassType) const = 0;

  // Current field model: the one whose pools receive new model objects.
  static void SetCurrentFieldModel(KOVOxaModelFieldModel* iFieldModel);
  static KOVOxaModelFieldModel*& GetCurrentFieldModel();
  // The item's own model (registered), else the current one.
  static KOVOxaModelFieldModel*& GetCurrentFieldModel(const KOVOxaModelDataRoot& iData);

  unsigned int GetModelTag() const { return _ModelTag; }
  static const unsigned short& GetModelLastTag();
  static void ResetModelLastTag() { _FieldModelLastTag = 0; }
  const KOVUuid& GetModelUUID() const { return _ModelUUID; }
  const KOVSimulationFieldModelType& GetModelType() const { return _ModelType; }
  const unsigned int& GetLastPhysicalType() const;
  const unsigned int& GetModelDataLastTag(unsigned char iIncrement);
  HRESULT SetModelDataLastTag(const unsigned int& iModelLastTag);
  unsigned char GetCheckKilled() const { return _CheckKilled; }
  const unsigned char& SetCheckKilled(const unsigned char& iCheckKilled);
  unsigned char GetUndoMode() const { return _UndoMode; }
  void SetUndoMode(unsigned char iUndoMode) { _UndoMode = iUndoMode; }
  unsigned char IsLinkToMesh() const { return _LinkToMesh; }
  void* GetAnalysisExplicitModel() { return _AnalysisExplicitModel; }
  // The embedded link manager; never null.
  KOVOxaModelExternalLinkManager* GetLinkManager() const {
    return const_cast<KOVOxaModelExternalLinkManager*>(&_LinkManager);
  }
  const KOVOxaModelFactory& GetModelDataFactory() const { return _ModelDataFactory; }
  KOVOxaModelDataRootCollection* GetModelDataCollection() const;
  unsigned int GetNbDataInCollection() const;
  const unsigned int& GetCurrentHasherFactorInCollection() const;
  HRESULT GetDataInCollection(int iPosition,
                              KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData) const;
  int FindInModelDataCollection(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iData);
  // The weak handler of the model, with one reference for the caller; null after an error.
  KOVOxaModelFieldModelHandler* GetModelHandler();
  HRESULT GetFieldModelMeshProvider(KOVIZynMeshProvider*& oProvider) const;
  HRESULT SetFieldModelMeshProvider(KOVIZynMeshProvider* iProvider);
  HRESULT SetModelType(const KOVSimulationFieldModelType& iType);
  HRESULT SetModelUUID(const KOVUuid& iUuid);

  // Collection and physical types.
  HRESULT InsertInModelDataCollection(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioData,
                                      unsigned char iUnused = 0);
  HRESULT RemoveFromModelDataCollection(KOVOxaModelDataRoot* iData);
  unsigned int GetNumberOfPhysicalTypeInstance(int iPhysicalType) const;
  // The collection position at or before which no data root of that type lies.
  unsigned int GetPhysicalTypeInstanceLowerBound(int iPhysicalType) const;
  HRESULT SetLastPhysicalType(const unsigned int& iMaxPhysicalType);
  // The member list of a physical type, built on first request (KOVOxaModelListMember.h).
  HRESULT GetPhysicalTypeInstance(int iPhysicalType,
                                  KOVOxaModelRootHandler_KOVOxaModelListMember& oList);
  // Its first member, skipping dead ones while the undo mode is on.
  HRESULT GetPhysicalTypeInstanceFirst(int iPhysicalType,
                                       KOVOxaModelRootHandler_KOVOxaModelDataRoot& oFirst);
  static HRESULT LinkWithTag(unsigned int iTag, KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                             const KOVOxaModelFieldModel* iModel);

  // Registries.
  HRESULT InsertListUser(const KOVOxaModelRootHandler_KOVOxaModelList& iListUser);
  HRESULT RemoveListUser(const KOVOxaModelRootHandler_KOVOxaModelList& iListUser);
  HRESULT InsertOrphanModelData(KOVOxaModelDataRoot* iOrphanModelData);
  HRESULT RemoveOrphanModelData(KOVOxaModelDataRoot* iData);
  HRESULT InsertListIterator(const KOVOxaModelListIteratorRoot* iListIterator);
  HRESULT RemoveListIterator(const KOVOxaModelListIteratorRoot* iListIterator);
  int GetNbListUser() const;
  int GetNbOrphanModelData() const;
  int GetNbListIterator() const;

  // The shared must-be-empty list of a list type (0 to 5).
  const KOVOxaModelRootHandler_KOVOxaModelList& GetEmptyList(int iListType) const;

  // Suppression: data roots leave the model physically, with their relations, their links
  // and the children only they hold; the items that applied to them or were applied by them
  // are cleaned once at the end. An item of another model, or one suppressed already, is
  // refused with error 6 and nothing changes.
  // One data root; the handle is emptied.
  HRESULT SuppressFromModel(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioData);
  // Every data root of the list, which is left empty; items of other models are passed over.
  HRESULT SuppressFromModel(KOVOxaModelRootHandler_KOVOxaModelList& ioModelDataList);
  // Every data root of a physical type (1 to the highest).
  HRESULT SuppressFromModel(const int& iPhysicalType);

  // Proxies and links of the whole model, visited from the last collection position to the
  // first. Suppresses the proxies of other models that designate items of this one (the
  // argument has no effect).
  HRESULT CleanProxyFromModel(const unsigned char& iUnused);
  // Realizes every unrealized proxy with error display set to iRaiseError during the visit;
  // with iRaiseError, a failed realization fails the call (error 6) once the visit is done.
  HRESULT ParseAndRealizeProxy(unsigned char iRaiseError);
  // Unrealizes the realized cross-model targets of the apply-to lists (characteristics, nodes
  // and elements passed over).
  HRESULT UnrealizeExternalLinks();
  // The reference path registered in the link manager for a mesh assembly path (registered on
  // first request); null for a null path. No reference for the caller.
  HRESULT GetAssemblyPath(KOVPyxPath* iPath, KOVZynReferencePath*& oReferencePath) const;

  // Fails with error 23 when the children and apply-to relations starting at iDataToCheck lead
  // back to a data root on the current path; iListUser (empty on entry) then receives the path.
  HRESULT CheckCyclicity(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataToCheck,
                         KOVOxaModelRootHandler_KOVOxaModelList& iListUser) const;

  // Statistics of the model's contents: filled into ioModelInfos, or written on OXATraceExpli.
  HRESULT DumpStatistic(KOVOxaModelFieldModelInfos& ioModelInfos) const;
  HRESULT DumpStatistic() const;
  void DumpModelDataCollectionStatistics();

  // Mesh services: binding the node and element entities to the mesh provider, and the check
  // (and repair) of MESH sets without parent.
  HRESULT LinkToMeshManager(unsigned char iLinkNodes, unsigned char iLinkElements);
  HRESULT CheckExistancyOfOrphanMeshSet(
      const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
      unsigned char iRepair);

  // Sequence numbers of the entities under a set; a MESH set numbers its nodes and elements.
  HRESULT RenumberSet(KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                      const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iSetToRenumber);
  HRESULT RenumberMeshSet(KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                          const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iMeshSetToRenumber,
                          int& ioNodesCount, char*& ioNodesFlags,
                          KOVOxaModelRootHandler_KOVOxaModelList& ioVirtualNodesList,
                          int& ioElementsCount, char*& ioElementsFlags,
                          KOVOxaModelRootHandler_KOVOxaModelList& ioVirtualElementsList);

  // Collect allocator: while active, model objects go to the temporary pool set 1.
  static void SetCollectAllocatorActivity(unsigned char iActive);
  static unsigned char IsActiveCollectAllocator();

  // The error-display switch: 1 records and reports errors, 0 makes every instantiation only
  // reset the record. Returns the previous value.
  static unsigned char DisplayError(unsigned char iOn);

  static unsigned char _DisplayError;
  static KOVOxaModelFieldModel* _CurrentFieldModel;
  static unsigned short _FieldModelLastTag;
  static unsigned int _ModelPoolSetId;

protected:
  KOVOxaModelFieldModel(KOVSimulationFieldModelType iType, unsigned int iMaxPhysicalType,
                        KOVIZynReferencePathManager* iPathManager, void* iAnalysisExplicitModel);
  HRESULT Init(unsigned int iHasherModuleFactor);
  HRESULT Reset();
  // Reset for the destructors: in throw mode an error recorded on the way is thrown at the end
  // of the outermost call, which a destructor must not let escape.
  HRESULT ResetBeforeDestruction();
  HRESULT CleanAllDatasInPools();
  HRESULT CommitModelUUID(const KOVUuid& iUuid);
  KOVIZynReferencePathManager* GetReferencePathManager() const;

  // Physical type conversion while a stream is read.
  HRESULT InitConversion(int iNbConversionEntry);
  HRESULT CheckConversion(int iNbConversionEntry);
  HRESULT StoreConversion(int iNewPhysicalType, int iOldPhysicalType);
  HRESULT Convert(int& ioPhysicalType) const;
  // Gives the model the conversion a sections reader built (what the model held goes to
  // ioConvertor).
  void AdoptConversion(KOVOxaModelPhysicalTypeConvertor& ioConvertor) {
    _PhysicalTypeConvertor.Swap(ioConvertor);
  }

  // 1 once Init has succeeded: a model that was never initialised is not reset.
  unsigned char _Initialized;
  unsigned char _ResetDone;

private:
  // The mesh provider that serves the model: its own, else that of the first linked FEM model
  // that has one, the linked models found by index (iByPaths 0) or through their registered
  // paths, where a path without target is passed over (iByPaths 1).
  HRESULT ChooseMeshProvider(unsigned char iByPaths, KOVIZynMeshProvider*& oProvider) const;
  KOVOxaErrorType ReleaseCountArrays(const char* iName0, const char* iName1);
  // Unbinds an item that is being suppressed from every parent; a broken link stops the program.
  void DetachParentsForSuppress(KOVOxaModelDataRoot* iData);
  // Makes the model current, marks the item suppressed and detaches its parents, or takes it
  // out of the orphan registry.
  void DetachForSuppress(KOVOxaModelDataRoot* iData);
  HRESULT CheckSuppressible(const KOVOxaModelDataRoot* iData) const;
  static bool SuppressedWithoutTable(const KOVOxaModelDataRoot* iItem);
  // Removes Check and the entries of suppressed items from every impacted item's lists.
  HRESULT CleanImpactedData(KOVSysSimpleHashTable& ioImpactedData);
  // Re-initialises the member list of a physical type after its count or bound changed, and
  // releases it when the type has no member left.
  void UpdateMemberList(unsigned int iPhysicalType, unsigned char iReleaseWhenEmpty);

  KOVUuid _ModelUUID;
  unsigned int _ModelTag;
  unsigned int _ModelDataLastTag;
  unsigned int _ModelMaxPhysicalType;
  unsigned char _LinkToMesh;
  unsigned char _CheckKilled;
  unsigned char _UndoMode;
  void* _AnalysisExplicitModel;
  unsigned int* _ModelPhysicalTypeInstance[2];
  KOVSimulationFieldModelType _ModelType;
  KOVOxaModelFieldModelHandler* _ModelHandler;
  KOVOxaModelExternalLinkManager _LinkManager;
  KOVOxaModelPhysicalTypeConvertor _PhysicalTypeConvertor;
  KOVOxaModelDataRootCollection* _ModelDataCollection;
  KOVIZynMeshProvider* _MeshProvider;
  KOVSysSimpleHashTable* _ModelUserListHashTable;
  KOVSysSimpleHashTable* _ModelOrphanDataHashTable;
  KOVSysSimpleHashTable* _ModelListIteratorHashTable;
  KOVOxaModelRootHandler_KOVOxaModelRoot* _MembersListManager;
  KOVOxaModelRootHandler_KOVOxaModelList _EmptyListManager[KOVOxaModelNbListTypes];
  KOVOxaModelFactory _ModelDataFactory;

  friend class KOVOxaModelFieldModelManager;
  friend class KOVOxaModelListMember;
  friend class KOVOxaModelFieldModelHandler;
  friend class KOVOxaModelStreamEngine; // the conversion of the stream being read
  friend class KOVOxaModelDataRoot;     // moves its per-type counts when its physical type changes
};
