// The external link manager of a field model: its construction and the models it links to.
#include "KOVOxaModelExternalLinkManager.h"

#include "KOVIZynReferencePathManager.h"
#include "KOVMathTransformation.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaTraces.h"
#include "KOVZynReferencePath.h"

#include <new>

namespace {
// A handler obtained through GetModelHandler, given back on every way out.
struct HandlerHold {
  // Null until a handler is obtained, which makes the destructor harmless after an early failure.
  // The struct can be copied implicitly, but two copies would release the same handler twice, so
  // keep it as a local.
  KOVOxaModelFieldModelHandler* _Handler = nullptr;
  ~HandlerHold() {
    if (_Handler)
      _Handler->Release();
  }
};

// A path the operation made for its own use, released on every way out.
struct PathHold {
  // Holds the reference that came with the creation of the path. A path that must outlive the
  // operation needs another holder before this one goes out of scope.
  KOVZynReferencePath* _Path = nullptr;
  ~PathHold() {
    if (_Path)
      _Path->Release();
  }
};
} // namespace

// The path manager may be null. A given one is referenced here and released in the destructor,
// while the owner model starts null and has to come through SetOwnerModel before paths can be
// registered.
KOVOxaModelExternalLinkManager::KOVOxaModelExternalLinkManager(
    KOVIZynReferencePathManager* iPathManager)
    : _ReferencePathMngr(iPathManager), _ReferencePathTable(), _OwnerFieldModel(nullptr) {
  if (_ReferencePathMngr)
    _ReferencePathMngr->AddRef();
}

KOVOxaModelExternalLinkManager::~KOVOxaModelExternalLinkManager() {
  // The paths are dropped first, while the path manager is still held.
  _ReferencePathTable.Empty();
  if (_ReferencePathMngr)
    _ReferencePathMngr->Release();
  _ReferencePathMngr = nullptr;
  _OwnerFieldModel = nullptr;
}

// Only the pointer is stored, with no reference taken on the model. Replacing one owner by another
// leaves the registered paths in the table.
HRESULT KOVOxaModelExternalLinkManager::SetOwnerModel(KOVOxaModelFieldModel* iOwnerFieldModel) {
  KOVOXA_GUARD;
  {
    // A null owner is stored all the same: the table is emptied and the call then reports failure,
    // leaving the manager with neither owner nor paths.
    if (!(_OwnerFieldModel = iOwnerFieldModel)) {
      _ReferencePathTable.Empty();
      KOVOXA_FAIL(KOVOxaErrorTypeNULL_POINTER, "_OwnerFieldModel = iOwnerFieldModel");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Empties the table only; the owner model and the path manager stay, so new paths can be
// registered straight afterwards.
HRESULT KOVOxaModelExternalLinkManager::Reset() {
  KOVOXA_GUARD;
  { KOVOXA_CALL(_ReferencePathTable.Empty()); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Verifies that the path manager and this link manager serve the same field model. Having no path
// manager counts as success here, whereas GetReferencePathManager treats it as an error.
HRESULT KOVOxaModelExternalLinkManager::CheckPathManager() const {
  KOVOXA_GUARD;
  {
    if (!_ReferencePathMngr)
      return S_OK;
    KOVOxaModelFieldModel* FieldModelFromMngr = nullptr;
    KOVOXA_CALL(_ReferencePathMngr->GetFieldModel(FieldModelFromMngr));
    KOVOXA_CHECK(FieldModelFromMngr != _OwnerFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                 "FieldModelFromMngr != _OwnerFieldModel");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The pointer is returned without an added reference, so the caller must not release it on account
// of this call.
KOVIZynReferencePathManager* KOVOxaModelExternalLinkManager::GetReferencePathManager() const {
  KOVOXA_GUARD;
  {
    if (!_ReferencePathMngr) {
      // The trace line needs both the active trace and the model's error display; the failure
      // below is recorded in either case.
      if (Tra_OXATraceExpli.TraIsActive() && KOVOxaModelFieldModel::_DisplayError)
        Tra_OXATraceExpli.TraPutLN("_ReferencePathMngr not initialized...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!_ReferencePathMngr");
    }
    KOVOXA_CALL(CheckPathManager());
  }
  return _ReferencePathMngr;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  // Callers that test the result for null go on with a manager that failed its check.
  return _ReferencePathMngr;
}

// ---- Registration.

HRESULT KOVOxaModelExternalLinkManager::Insert(KOVZynReferencePath* iReferencePath) {
  // The table answers -1 when it does not take the path, and that becomes a failure for the
  // caller. The path's creating reference is not touched here.
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_ReferencePathTable.Insert(iReferencePath) == -1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_ReferencePathTable.Insert(aReferencePath) == -1");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Hands the caller a handler that it has to release, which is why the callers receive it straight
// into a HandlerHold. It fails when no owner model has been set.
HRESULT KOVOxaModelExternalLinkManager::OwnerHandler(
    KOVOxaModelFieldModelHandler*& oModelHandlerSource) const {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* aFieldModelSource;
    KOVOXA_CHECK(!(aFieldModelSource = _OwnerFieldModel), KOVOxaErrorTypeNULL_POINTER,
                 "aFieldModelSource = _OwnerFieldModel");
    KOVOXA_CHECK(!(oModelHandlerSource = aFieldModelSource->GetModelHandler()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerSource = aFieldModelSource->GetModelHandler()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Builds a path from the owner's handler and the tags alone, with no target model. It serves both
// to register a link whose target is not given and as a search key. The caller owns the result,
// and iAllocationText lets a failed allocation be reported under the caller's own wording.
HRESULT KOVOxaModelExternalLinkManager::NewOwnPath(const KOVZynSequenceOfInt& iAssemblyTags,
                                                   KOVZynReferencePath*& oPath,
                                                   const char* iAllocationText) const {
  KOVOXA_GUARD;
  HandlerHold aSource;
  {
    // Cleared before the checks, so the caller's PathHold finds null when one of them fails.
    oPath = nullptr;
    KOVOXA_CHECK(iAssemblyTags.Size() <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAssemblyTags.Size() <= 0");
    KOVOXA_CALL(OwnerHandler(aSource._Handler));
    KOVOXA_CHECK(!(oPath = new (std::nothrow) KOVZynReferencePath(aSource._Handler, iAssemblyTags)),
                 KOVOxaErrorTypeBAD_ALLOCATION, iAllocationText);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers a link known only by its assembly tags. The path has no target yet; GetModelFromID or
// LocateLinkedToModelFromID can realize it later.
HRESULT
KOVOxaModelExternalLinkManager::AppendLinkedToModel(const KOVZynSequenceOfInt& iAssemblyTags) {
  KOVOXA_GUARD;
  PathHold aReferencePath;
  {
    KOVOXA_CALL(NewOwnPath(iAssemblyTags, aReferencePath._Path,
                           "aReferencePath = new KOVZynReferencePath(aModelHandlerSource, "
                           "iAssemblyTags)"));
    // The hold drops the creating reference on return, whether or not the insertion succeeded, so
    // from then on a registered path depends on the table.
    KOVOXA_CALL(Insert(aReferencePath._Path));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers a link whose target model is at hand, so the path receives both handlers and the
// transformation at once. Both handlers are given back on return, and nothing is inserted if a
// check fails before the path exists.
HRESULT KOVOxaModelExternalLinkManager::AppendLinkedToModel(
    KOVOxaModelFieldModel* iLinkedToModel, const KOVZynSequenceOfInt& iAssemblyTags,
    const KOVMathTransformation& iModelTransformation) {
  KOVOXA_GUARD;
  HandlerHold aTarget;
  HandlerHold aSource;
  PathHold aReferencePath;
  {
    KOVOXA_CHECK(!iLinkedToModel, KOVOxaErrorTypeNULL_POINTER, "iLinkedToModel");
    KOVOXA_CHECK(iAssemblyTags.Size() <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAssemblyTags.Size() <= 0");
    KOVOXA_CHECK(!(aTarget._Handler = iLinkedToModel->GetModelHandler()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = iLinkedToModel->GetModelHandler()");
    KOVOXA_CALL(OwnerHandler(aSource._Handler));
    KOVOXA_CHECK(!(aReferencePath._Path = new (std::nothrow) KOVZynReferencePath(
                       aSource._Handler, aTarget._Handler, iAssemblyTags, iModelTransformation)),
                 KOVOxaErrorTypeBAD_ALLOCATION,
                 "aReferencePath = new KOVZynReferencePath(aModelHandlerSource, "
                 "aModelHandlerTarget, iAssemblyTags, iModelTransformation)");
    KOVOXA_CALL(Insert(aReferencePath._Path));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers a path the caller made. No reference is released here, so the caller keeps
// responsibility for its own.
HRESULT KOVOxaModelExternalLinkManager::AppendLinkedToModel(KOVZynReferencePath* iReferencePath) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iReferencePath, KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
    KOVOxaModelFieldModel* aFieldModelSource;
    KOVOXA_CHECK(!(aFieldModelSource = _OwnerFieldModel), KOVOxaErrorTypeNULL_POINTER,
                 "aFieldModelSource = _OwnerFieldModel");
    // A path starts from one source model, and this table only takes those that start from the
    // owner.
    KOVOXA_CHECK(aFieldModelSource != iReferencePath->GetSourceModel(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "aFieldModelSource != iReferencePath->GetSourceModel()");
    KOVOXA_CHECK(_ReferencePathTable.Insert(iReferencePath) == -1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_ReferencePathTable.Insert(iReferencePath) == -1");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- Look-ups.

KOVZynReferencePath*
KOVOxaModelExternalLinkManager::LocateReferencePath(KOVZynReferencePath* iReferencePath) const {
  return _ReferencePathTable.Locate(iReferencePath);
}

// Makes a temporary path from the tags and searches the table with it. The result is the table's
// own path, not the temporary one, and comes without an added reference. Null stands both for no
// match and for a failure on the way, such as empty tags or a missing owner.
KOVZynReferencePath* KOVOxaModelExternalLinkManager::LocateLinkedToModelFromAssemblyTags(
    const KOVZynSequenceOfInt& iAssemblyTags) const {
  KOVOXA_GUARD;
  PathHold aReferencePathToLocate;
  {
    KOVOXA_CALL(NewOwnPath(iAssemblyTags, aReferencePathToLocate._Path,
                           "aReferencePathToLocate = new KOVZynReferencePath(aModelHandlerSource, "
                           "iAssemblyTags)"));
    return _ReferencePathTable.Locate(aReferencePathToLocate._Path);
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// Confirms that an ID really designates the given model. With model A at index 0 and model B at
// index 1, asking for B with ID 1 returns the path, while asking for B with ID 0 returns null
// without recording an error.
KOVZynReferencePath* KOVOxaModelExternalLinkManager::LocateLinkedToModelFromID(
    const KOVOxaModelFieldModel* iLinkedToModel, int iLinkedToModelID) const {
  KOVOXA_GUARD;
  HandlerHold aTarget;
  {
    KOVOXA_CHECK(!iLinkedToModel, KOVOxaErrorTypeNULL_POINTER, "iLinkedToModel");
    KOVOXA_CHECK(iLinkedToModelID < 0, KOVOxaErrorTypeINVALID_CONDITION, "iLinkedToModelID < 0");
    KOVOXA_CHECK(
        !(aTarget._Handler = const_cast<KOVOxaModelFieldModel*>(iLinkedToModel)->GetModelHandler()),
        KOVOxaErrorTypeNULL_POINTER, "aModelHandlerTarget = iLinkedToModel->GetModelHandler()");
    KOVOXA_CHECK(!_OwnerFieldModel, KOVOxaErrorTypeNULL_POINTER, "_OwnerFieldModel");
    KOVZynReferencePath* aReferencePathLocated;
    KOVOXA_CHECK(!(aReferencePathLocated = _ReferencePathTable.LocateByIndex(iLinkedToModelID)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePathLocated = _ReferencePathTable.LocateByIndex(iLinkedToModelID)");
    // The target handler is compared below, so an unrealized path has to be realized first; a
    // failure there gives null.
    if (!aReferencePathLocated->IsRealized())
      KOVOXA_CALL(aReferencePathLocated->Realize(this));
    return aReferencePathLocated->_TargetModelHdlr == aTarget._Handler ? aReferencePathLocated
                                                                       : nullptr;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// The ID of a linked model is the index of its path in the table. A null path is an error and
// leaves -1 in the output.
HRESULT KOVOxaModelExternalLinkManager::GetModelID(const KOVZynReferencePath* iReferencePath,
                                                   int& oModelID) const {
  KOVOXA_GUARD;
  {
    oModelID = -1;
    KOVOXA_CHECK(!iReferencePath, KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
    oModelID = _ReferencePathTable.GetIndex(const_cast<KOVZynReferencePath*>(iReferencePath));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelExternalLinkManager::GetModelIDFromAssemblyTags(const KOVZynSequenceOfInt& iAssemblyTags,
                                                           int& oModelID) const {
  KOVOXA_GUARD;
  {
    oModelID = -1;
    KOVOXA_CHECK(iAssemblyTags.Size() <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAssemblyTags.Size() <= 0");
    // Tags that locate nothing leave -1 with S_OK, so the caller must test the ID and not just the
    // returned code.
    if (KOVZynReferencePath* aReferencePath = LocateLinkedToModelFromAssemblyTags(iAssemblyTags))
      oModelID = _ReferencePathTable.GetIndex(aReferencePath);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Success does not imply a model: S_OK with a null oFieldModel means that the linked model is not
// loaded. An unrealized path is only completed from a model already loaded, unlike in
// LocateLinkedToModelFromID, which calls Realize.
HRESULT KOVOxaModelExternalLinkManager::GetModelFromID(int iModelID,
                                                       KOVOxaModelFieldModel*& oFieldModel) const {
  KOVOXA_GUARD;
  {
    oFieldModel = nullptr;
    KOVOXA_CHECK(iModelID < 0, KOVOxaErrorTypeINVALID_CONDITION, "iModelID < 0");
    KOVZynReferencePath* aReferencePath;
    KOVOXA_CHECK(!(aReferencePath = _ReferencePathTable.LocateByIndex(iModelID)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePath = _ReferencePathTable.LocateByIndex(iModelID)");
    if (!aReferencePath->IsRealized()) {
      unsigned char aLoaded = 0;
      KOVOXA_CALL(aReferencePath->RealizeIfLoaded(this, aLoaded));
      if (!aLoaded)
        return S_OK; // the linked model is not loaded
    }
    KOVOxaModelFieldModelHandler* aModelHandlerTarget;
    KOVOXA_CHECK(!(aModelHandlerTarget = aReferencePath->_TargetModelHdlr),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = aReferencePath->_TargetModelHdlr");
    KOVOXA_CHECK(!(oFieldModel = aModelHandlerTarget->GetFieldModelPtr()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "oFieldModel = aModelHandlerTarget->GetFieldModelPtr()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelExternalLinkManager::GetLinkedModelByIndex(int iLinkedModelId,
                                                      KOVOxaModelFieldModel*& oLinkedModel) const {
  KOVOXA_GUARD;
  {
    oLinkedModel = nullptr;
    const int aTableSize = _ReferencePathTable.Size();
    // With three registered paths, 0 to 2 pass and 3 or -1 fails.
    KOVOXA_CHECK(!(iLinkedModelId >= 0 && iLinkedModelId < aTableSize),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iLinkedModelId >= 0 && iLinkedModelId < aTableSize)");
    KOVZynReferencePath* aReferencePath;
    KOVOXA_CHECK(!(aReferencePath = _ReferencePathTable.LocateByIndex(iLinkedModelId)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePath = _ReferencePathTable.LocateByIndex(iLinkedModelId)");
    // The path is taken as it stands, with no attempt to realize it, so a path without a target
    // handler is an error here.
    KOVOxaModelFieldModelHandler* aModelHandlerTarget;
    KOVOXA_CHECK(!(aModelHandlerTarget = aReferencePath->_TargetModelHdlr),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = aReferencePath->_TargetModelHdlr");
    KOVOXA_CHECK(!(oLinkedModel = aModelHandlerTarget->GetFieldModelPtr()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "oLinkedModel = aModelHandlerTarget->GetFieldModelPtr()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Compares the tags with each path in index order and stops at the first match. No temporary path
// is built, so no owner model is needed. When nothing matches, the result is S_OK with a null
// model, whereas a match without a target handler is a failure.
HRESULT
KOVOxaModelExternalLinkManager::GetModelFromAssemblyTags(
    const KOVZynSequenceOfInt& iAssemblyTags, KOVOxaModelFieldModel*& oFieldModel) const {
  KOVOXA_GUARD;
  {
    oFieldModel = nullptr;
    KOVOXA_CHECK(iAssemblyTags.Size() <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAssemblyTags.Size() <= 0");
    for (int i = 0; i < _ReferencePathTable.Size(); ++i) {
      KOVZynReferencePath* aReferencePath;
      KOVOXA_CHECK(!(aReferencePath = _ReferencePathTable.LocateByIndex(i)),
                   KOVOxaErrorTypeNULL_POINTER,
                   "aReferencePath = _ReferencePathTable.LocateByIndex(i)");
      // Compare answers nonzero for equal tags, so a zero moves on to the next path.
      if (!aReferencePath->_AssemblyTags.Compare(iAssemblyTags))
        continue;
      KOVOxaModelFieldModelHandler* aModelHandlerTarget;
      KOVOXA_CHECK(!(aModelHandlerTarget = aReferencePath->_TargetModelHdlr),
                   KOVOxaErrorTypeNULL_POINTER,
                   "aModelHandlerTarget = aReferencePath->_TargetModelHdlr");
      KOVOXA_CHECK(!(oFieldModel = aModelHandlerTarget->GetFieldModelPtr()),
                   KOVOxaErrorTypeNULL_POINTER,
                   "oFieldModel = aModelHandlerTarget->GetFieldModelPtr()");
      break;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelExternalLinkManager::GetAssemblyTagsByIndex(int iLinkedModelIndex,
                                                       KOVZynSequenceOfInt& oAssemblyTags) const {
  KOVOXA_GUARD;
  {
    // Emptied first, so a rejected index leaves the caller with an empty sequence rather than its
    // earlier tags.
    oAssemblyTags.Empty();
    const int aTableSize = _ReferencePathTable.Size();
    KOVOXA_CHECK(!(iLinkedModelIndex >= 0 && iLinkedModelIndex < aTableSize),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iLinkedModelIndex >= 0 && iLinkedModelIndex < aTableSize)");
    KOVZynReferencePath* aReferencePath;
    KOVOXA_CHECK(!(aReferencePath = _ReferencePathTable.LocateByIndex(iLinkedModelIndex)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePath = _ReferencePathTable.LocateByIndex(iLinkedModelIndex)");
    KOVOXA_CALL(oAssemblyTags.Copy(aReferencePath->_AssemblyTags));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Turns the null of LocateLinkedToModelFromAssemblyTags into a recorded failure, for operations
// that make no sense without a registered path. The path remains the table's, so callers must not
// release it.
HRESULT
KOVOxaModelExternalLinkManager::LocateRegistered(const KOVZynSequenceOfInt& iAssemblyTags,
                                                 KOVZynReferencePath*& oReferencePath) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iAssemblyTags.Size() <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAssemblyTags.Size() <= 0");
    KOVOXA_CHECK(!(oReferencePath = LocateLinkedToModelFromAssemblyTags(iAssemblyTags)),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePath = LocateLinkedToModelFromAssemblyTags(iAssemblyTags)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelExternalLinkManager::GetModelTransformation(
    const KOVZynSequenceOfInt& iAssemblyTags, KOVMathTransformation& oTransformation) const {
  KOVOXA_GUARD;
  {
    KOVZynReferencePath* aReferencePath = nullptr;
    KOVOXA_CALL(LocateRegistered(iAssemblyTags, aReferencePath));
    KOVOXA_CALL(aReferencePath->GetTargetModelTransformation(oTransformation));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Changes the transformation of a registered path and, when a model is given, checks whether the
// path still targets it. A null model means that only the transformation changes.
HRESULT KOVOxaModelExternalLinkManager::SetModelTransformation(
    KOVOxaModelFieldModel* iLinkedToModel, const KOVZynSequenceOfInt& iAssemblyTags,
    const KOVMathTransformation& iModelTransformation) {
  KOVOXA_GUARD;
  HandlerHold aTarget;
  {
    KOVZynReferencePath* aReferencePath = nullptr;
    KOVOXA_CALL(LocateRegistered(iAssemblyTags, aReferencePath));
    // Done before the model is looked at, so the new transformation stays in place even if the
    // model's handler cannot be obtained afterwards.
    KOVOXA_CALL(aReferencePath->SetTargetModelTransformation(iModelTransformation));
    if (!iLinkedToModel)
      return S_OK;
    KOVOXA_CHECK(!(aTarget._Handler = iLinkedToModel->GetModelHandler()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = iLinkedToModel->GetModelHandler()");
    // Another model: the path is realized again through the reference-path manager on its
    // next use.
    if (aTarget._Handler != aReferencePath->_TargetModelHdlr)
      aReferencePath->ForgetTarget();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Drops the target of the path but leaves the path in the table, so the indexes that serve as
// model IDs do not shift. The tags can still be located, and a later look-up by ID can realize the
// path again.
HRESULT KOVOxaModelExternalLinkManager::UnlinkModel(const KOVZynSequenceOfInt& iAssemblyTags) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_OwnerFieldModel, KOVOxaErrorTypeNULL_POINTER, "_OwnerFieldModel");
    KOVZynReferencePath* aReferencePath = nullptr;
    KOVOXA_CALL(LocateRegistered(iAssemblyTags, aReferencePath));
    aReferencePath->ForgetTarget();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
