#pragma once
// The models a field model links to, each by a reference path whose source is the owner. A
// linked model's ID is the index of its path in the path table: 0, 1, 2 ... in the order of
// registration, never given again while the paths are held; the manager drops its paths only
// all at once. It keeps the host's reference-path manager (one reference) and realizes paths
// through it when a linked model is needed. Its static operations make and unmake the links
// between proxies and the entities they designate.
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"
#include "KOVZynReferencePathTable.h"

class KOVIZynReferencePathManager;
class KOVMathTransformation;
class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;
class KOVOxaModelFieldModelHandler;
class KOVZynReferencePath;
class KOVZynSequenceOfInt;
struct KOVOxaExplicitTag;

class KOVZYN_EXPORT KOVOxaModelExternalLinkManager {
public:
  explicit KOVOxaModelExternalLinkManager(KOVIZynReferencePathManager* iPathManager);
  ~KOVOxaModelExternalLinkManager();
  KOVOxaModelExternalLinkManager(const KOVOxaModelExternalLinkManager&) = delete;
  KOVOxaModelExternalLinkManager& operator=(const KOVOxaModelExternalLinkManager&) = delete;

  // A null owner drops every path and fails.
  HRESULT SetOwnerModel(KOVOxaModelFieldModel* iOwnerFieldModel);
  KOVOxaModelFieldModel* GetOwnerModel() const { return _OwnerFieldModel; }
  HRESULT Reset();
  // The host's manager, no reference added; a manager that serves another model is recorded
  // as an error and returned all the same.
  KOVIZynReferencePathManager* GetReferencePathManager() const;
  int GetNbLinkedModels() const { return _ReferencePathTable.Size(); }

  // Registration. Tags already registered keep their ID: the registered path takes the new
  // transformation (none, for the form by tags) and keeps its target.
  HRESULT AppendLinkedToModel(const KOVZynSequenceOfInt& iAssemblyTags);
  HRESULT AppendLinkedToModel(KOVOxaModelFieldModel* iLinkedToModel,
                              const KOVZynSequenceOfInt& iAssemblyTags,
                              const KOVMathTransformation& iModelTransformation);
  HRESULT AppendLinkedToModel(KOVZynReferencePath* iReferencePath);

  // Look-ups; paths are returned without a reference for the caller.
  KOVZynReferencePath* LocateReferencePath(KOVZynReferencePath* iReferencePath) const;
  KOVZynReferencePath*
  LocateLinkedToModelFromAssemblyTags(const KOVZynSequenceOfInt& iAssemblyTags) const;
  // The path of that ID, realized when needed, when it leads to iLinkedToModel; else null
  // without error.
  KOVZynReferencePath* LocateLinkedToModelFromID(const KOVOxaModelFieldModel* iLinkedToModel,
                                                 int iLinkedToModelID) const;
  HRESULT GetModelID(const KOVZynReferencePath* iReferencePath, int& oModelID) const;
  HRESULT GetModelIDFromAssemblyTags(const KOVZynSequenceOfInt& iAssemblyTags, int& oModelID) const;
  // The linked model of an ID, realizing its path when needed; null with success when the
  // reference-path manager finds that model not loaded.
  HRESULT GetModelFromID(int iModelID, KOVOxaModelFieldModel*& oFieldModel) const;
  // The same without realizing.
  HRESULT GetLinkedModelByIndex(int iLinkedModelId, KOVOxaModelFieldModel*& oLinkedModel) const;
  HRESULT GetModelFromAssemblyTags(const KOVZynSequenceOfInt& iAssemblyTags,
                                   KOVOxaModelFieldModel*& oFieldModel) const;
  HRESULT GetAssemblyTagsByIndex(int iLinkedModelIndex, KOVZynSequenceOfInt& oAssemblyTags) const;
  HRESULT GetModelTransformation(const KOVZynSequenceOfInt& iAssemblyTags,
                                 KOVMathTransformation& oTransformation) const;
  // With another model than the path's target, the path is unrealized as well.
  HRESULT SetModelTransformation(KOVOxaModelFieldModel* iLinkedToModel,
                                 const KOVZynSequenceOfInt& iAssemblyTags,
                                 const KOVMathTransformation& iModelTransformation);
  // The path keeps its ID and transformation and forgets its target.
  HRESULT UnlinkModel(const KOVZynSequenceOfInt& iAssemblyTags);

  // ---- Links between a proxy and the entity it designates.
  // ioFrom becomes a proxy with an unrealized To link on the tag.
  static HRESULT AddLink(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioFrom,
                         const KOVOxaExplicitTag& iExplicitTagTo);
  // With a proxy: unbinds it from its entity (ioTo, when null, receives the realized link's
  // entity) and deletes its To link. With a null proxy: the entity's proxies stay proxies, with
  // unrealized links.
  static HRESULT RemoveLink(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioFrom,
                            KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioTo);
  static HRESULT RemoveLink(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioFrom,
                            const KOVOxaExplicitTag& iExplicitTagTo);

protected:
  HRESULT CheckPathManager() const;

private:
  // The owner's handler, with one reference for the caller.
  HRESULT OwnerHandler(KOVOxaModelFieldModelHandler*& oModelHandlerSource) const;
  // A new unrealized path from the owner along those tags, with one reference for the caller.
  HRESULT NewOwnPath(const KOVZynSequenceOfInt& iAssemblyTags, KOVZynReferencePath*& oPath,
                     const char* iAllocationText) const;
  // The registered path with those tags (error texts of the callers' own step).
  HRESULT LocateRegistered(const KOVZynSequenceOfInt& iAssemblyTags,
                           KOVZynReferencePath*& oReferencePath) const;
  HRESULT Insert(KOVZynReferencePath* iReferencePath);

  KOVIZynReferencePathManager* _ReferencePathMngr;
  KOVZynReferencePathTable _ReferencePathTable;
  KOVOxaModelFieldModel* _OwnerFieldModel;
};
