// Part of KOVOxaModelFieldModel: the registries of orphan data, user lists and iterators, reset
// and the clean-up before destruction.
#include "KOVEnv.h"
#include "KOVError.h"
#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListIteratorRoot.h"
#include "KOVSysSimpleHashTable.h"

#include <new>

namespace {
// Takes the member by reference so that it becomes null along with the deletion. A null table
// stands for an empty registry: the counters read it as 0 and the next insertion creates a new
// one.
void DestroyWhenEmpty(KOVSysSimpleHashTable*& ioTable) {
  if (ioTable && ioTable->Size() == 0) {
    delete ioTable;
    ioTable = nullptr;
  }
}

// "KOVZynTrackOrphanPyxElement", read once at the first orphan registration of the process: a
// debugging switch that stops the program when an element entity is registered as an orphan.
unsigned char TrackOrphanPyxElement() {
  // 0xFF marks a setting not read yet; afterwards the value is 0 or 1 and the environment is not
  // consulted again.
  static unsigned char track = 0xFF;
  if (track == 0xFF)
    track = KOVGetEnv("KOVZynTrackOrphanPyxElement") ? 1 : 0;
  return track;
}
} // namespace

// Registers a user list and keeps it alive with one reference, which RemoveListUser gives back. A
// list may be registered once only.
HRESULT
KOVOxaModelFieldModel::InsertListUser(const KOVOxaModelRootHandler_KOVOxaModelList& iListUser) {
  KOVOXA_GUARD;
  {
    // KOVOXA_ASSERT states what must hold, whereas KOVOXA_CHECK names the error and fails when its
    // condition is true.
    KOVOXA_ASSERT(!iListUser.IsNull() && iListUser->GetListType() == KOVOxaListTypeUser,
                  "!iListUser.IsNull() && iListUser->GetListType() == KOVOxaListTypeUser");
    KOVOxaModelList* aListPtr = iListUser.GetAccess();
    if (!_ModelUserListHashTable)
      _ModelUserListHashTable = new (std::nothrow) KOVSysSimpleHashTable(50);
    KOVOXA_CHECK(!_ModelUserListHashTable, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ModelUserListHashTable = new KOVSysSimpleHashTable(50)");
    KOVOXA_CHECK(_ModelUserListHashTable->Locate(aListPtr), KOVOxaErrorTypeINVALID_CONDITION,
                 "_ModelUserListHashTable->Locate(aListPtr)");
    KOVOXA_CHECK((_ModelUserListHashTable->Insert(aListPtr) == -1),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(_ModelUserListHashTable->Insert(aListPtr) == -1)");
    // The reference is taken after the insertion has succeeded, so a refused list keeps its count
    // unchanged.
    static_cast<KOVOxaModelRoot*>(aListPtr)->AddRef();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Undoes InsertListUser: an unregistered list is refused before anything changes, so a reference
// that was never taken cannot be given back.
HRESULT
KOVOxaModelFieldModel::RemoveListUser(const KOVOxaModelRootHandler_KOVOxaModelList& iListUser) {
  KOVOXA_GUARD;
  {
    KOVOXA_ASSERT(!iListUser.IsNull() && iListUser->GetListType() == KOVOxaListTypeUser,
                  "!iListUser.IsNull() && iListUser->GetListType() == KOVOxaListTypeUser");
    KOVOxaModelList* aListPtr = iListUser.GetAccess();
    KOVOXA_CHECK(!_ModelUserListHashTable, KOVOxaErrorTypeNULL_POINTER, "_ModelUserListHashTable");
    KOVOXA_CHECK(!_ModelUserListHashTable->Locate(aListPtr), KOVOxaErrorTypeNULL_POINTER,
                 "_ModelUserListHashTable->Locate(aListPtr)");
    _ModelUserListHashTable->Remove(aListPtr);
    // The caller's handle deletes the list when it lets go.
    static_cast<KOVOxaModelRoot*>(aListPtr)->Release();
    // After this call the member may be null, which is why loops that call this method test the
    // pointer again at each turn.
    DestroyWhenEmpty(_ModelUserListHashTable);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers a data item as an orphan, with one reference held by the table and the orphan mark set
// on the item. The mark and the table entry must agree, since RemoveOrphanModelData demands both.
HRESULT KOVOxaModelFieldModel::InsertOrphanModelData(KOVOxaModelDataRoot* iOrphanModelData) {
  KOVOXA_GUARD;
  {
    KOVOXA_ASSERT(iOrphanModelData && !iOrphanModelData->IsOrphan(),
                  "iOrphanModelData && !iOrphanModelData->IsOrphan()");
    // With the debugging switch off, TrackOrphanPyxElement returns 0 and the assertion holds for
    // any item.
    KOVOXA_ASSERT(!(TrackOrphanPyxElement() &&
                    iOrphanModelData->GetDataType() == KOVOxaDataTypeEntity &&
                    iOrphanModelData->GetDataCategory() == KOVOxaValueElement),
                  "!(iOrphanModelData->GetDataType() == KOVOxaDataTypeEntity && "
                  "iOrphanModelData->GetDataCategory() == KOVOxaValueElement)");
    if (!_ModelOrphanDataHashTable)
      _ModelOrphanDataHashTable = new (std::nothrow) KOVSysSimpleHashTable(10);
    KOVOXA_CHECK(!_ModelOrphanDataHashTable, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ModelOrphanDataHashTable = new KOVSysSimpleHashTable(10)");
    // A second entry for the same item would need a second reference and a second removal, so a
    // duplicate is refused even when the orphan mark is missing.
    KOVOXA_CHECK(_ModelOrphanDataHashTable->Locate(iOrphanModelData),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_ModelOrphanDataHashTable->Locate(iOrphanModelData)");
    KOVOXA_CHECK((_ModelOrphanDataHashTable->Insert(iOrphanModelData) == -1),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(_ModelOrphanDataHashTable->Insert(iOrphanModelData) == -1)");
    static_cast<KOVOxaModelRoot*>(iOrphanModelData)->AddRef();
    // Set last, so an item whose registration failed is not marked.
    iOrphanModelData->SetOrphan();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Takes an orphan out of the registry. Both the mark on the item and its presence in the table are
// verified first, and a mismatch fails with the table untouched.
HRESULT KOVOxaModelFieldModel::RemoveOrphanModelData(KOVOxaModelDataRoot* iData) {
  KOVOXA_GUARD;
  {
    KOVOxaModelDataRoot* aDataRootPtr = iData;
    KOVOXA_ASSERT(aDataRootPtr && aDataRootPtr->IsOrphan(),
                  "aDataRootPtr && aDataRootPtr->IsOrphan()");
    KOVOXA_CHECK(!_ModelOrphanDataHashTable, KOVOxaErrorTypeNULL_POINTER,
                 "_ModelOrphanDataHashTable");
    KOVOXA_CHECK(!_ModelOrphanDataHashTable->Locate(aDataRootPtr), KOVOxaErrorTypeNULL_POINTER,
                 "_ModelOrphanDataHashTable->Locate(aDataRootPtr)");
    _ModelOrphanDataHashTable->Remove(aDataRootPtr);
    static_cast<KOVOxaModelRoot*>(aDataRootPtr)->Release();
    DestroyWhenEmpty(_ModelOrphanDataHashTable);
    aDataRootPtr->UnSetOrphan();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Registers an iterator by its bare address. Unlike user lists and orphans it gets no reference,
// so the entry does not keep the iterator alive and must be removed before the iterator goes away.
HRESULT
KOVOxaModelFieldModel::InsertListIterator(const KOVOxaModelListIteratorRoot* iListIterator) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iListIterator, KOVOxaErrorTypeNULL_POINTER, "iListIterator");
    if (!_ModelListIteratorHashTable)
      _ModelListIteratorHashTable = new (std::nothrow) KOVSysSimpleHashTable(50);
    KOVOXA_CHECK(!_ModelListIteratorHashTable, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ModelListIteratorHashTable = new KOVSysSimpleHashTable(50)");
    // Only a return of 1 is accepted here, a stricter test than the comparison with -1 in the
    // other two registries, and there is no separate lookup for duplicates.
    KOVOXA_CHECK((_ModelListIteratorHashTable->Insert((void*)iListIterator) != 1),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(_ModelListIteratorHashTable->Insert((void*)iListIterator) != 1)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Does not verify that the iterator is registered; it requires only that the table exists. No
// reference is released because none was taken.
HRESULT
KOVOxaModelFieldModel::RemoveListIterator(const KOVOxaModelListIteratorRoot* iListIterator) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iListIterator, KOVOxaErrorTypeNULL_POINTER, "iListIterator");
    KOVOXA_CHECK(!_ModelListIteratorHashTable, KOVOxaErrorTypeNULL_POINTER,
                 "_ModelListIteratorHashTable");
    _ModelListIteratorHashTable->Remove((void*)iListIterator);
    DestroyWhenEmpty(_ModelListIteratorHashTable);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The three counters work without a table, because a registry that has never been used or has been
// emptied has none.
int KOVOxaModelFieldModel::GetNbListUser() const {
  return _ModelUserListHashTable ? _ModelUserListHashTable->Size() : 0;
}
int KOVOxaModelFieldModel::GetNbOrphanModelData() const {
  return _ModelOrphanDataHashTable ? _ModelOrphanDataHashTable->Size() : 0;
}
int KOVOxaModelFieldModel::GetNbListIterator() const {
  return _ModelListIteratorHashTable ? _ModelListIteratorHashTable->Size() : 0;
}

// Empties the model and takes it off the manager's list. The state flags are set only after both
// steps have succeeded, so a failure in between leaves them as they were.
HRESULT KOVOxaModelFieldModel::Reset() {
  KOVOXA_GUARD;
  {
    // The provider is notified first because CleanAllDatasInPools releases it and clears the
    // member.
    if (_MeshProvider)
      _MeshProvider->NotifyReset();
    // This model is the current one while its data are being suppressed; the pointer is cleared
    // once the model has left the manager.
    _CurrentFieldModel = this;
    KOVOXA_CALL(CleanAllDatasInPools());
    KOVOXA_CALL(KOVOxaModelFieldModelManager::GetFieldModelManager().RemoveFieldModel(this));
    _CurrentFieldModel = nullptr;
    _CheckKilled = 1;
    _UndoMode = 1;
    _AnalysisExplicitModel = nullptr;
    // Set last: ResetBeforeDestruction reads it to tell a completed reset from an interrupted one.
    _ResetDone = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Runs Reset without letting a thrown KOVError out. If an error is thrown, the outcome depends on
// whether Reset had already reached its last step.
HRESULT KOVOxaModelFieldModel::ResetBeforeDestruction() {
  _ResetDone = 0;
  try {
    return Reset();
  } catch (KOVError::ThrowSmartPtr&) {
    return _ResetDone ? S_OK : E_FAIL;
  }
}

// Empties the registries in a fixed order: iterators, user lists, orphans, then the data
// collection, and last the count arrays, shared lists and mesh provider. A failing step ends the
// work there, with what follows still in place.
HRESULT KOVOxaModelFieldModel::CleanAllDatasInPools() {
  KOVOXA_GUARD;
  {
    // Each iterator unregisters itself; one that does not is taken out here, so the loop ends.
    while (_ModelListIteratorHashTable && _ModelListIteratorHashTable->Size() > 0) {
      KOVOxaModelListIteratorRoot* aListIterator;
      KOVOXA_CHECK(
          !(aListIterator = (KOVOxaModelListIteratorRoot*)_ModelListIteratorHashTable->Get(0)),
          KOVOxaErrorTypeNULL_POINTER,
          "aListIterator = (KOVOxaModelListIteratorRoot*)_ModelListIteratorHashTable->Get(0)");
      // This call may remove the last entry and with it the table, so the pointer is tested again
      // before the lookup.
      aListIterator->ReleaseFromFieldModel();
      if (_ModelListIteratorHashTable && _ModelListIteratorHashTable->Locate(aListIterator))
        RemoveListIterator(aListIterator);
    }
    delete _ModelListIteratorHashTable;
    _ModelListIteratorHashTable = nullptr;

    while (_ModelUserListHashTable && _ModelUserListHashTable->Size() > 0) {
      // The handle keeps the list alive while RemoveListUser drops the registry's reference, and
      // lets go of it at the end of the turn.
      KOVOxaModelRootHandler_KOVOxaModelList aList(
          static_cast<KOVOxaModelList*>(_ModelUserListHashTable->Get(0)));
      KOVOXA_CALL(RemoveListUser(aList));
    }
    delete _ModelUserListHashTable;
    _ModelUserListHashTable = nullptr;

    while (_ModelOrphanDataHashTable && _ModelOrphanDataHashTable->Size() > 0) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot anOrphan(
          static_cast<KOVOxaModelDataRoot*>(_ModelOrphanDataHashTable->Get(0)));
      // The isolated flag has to be off before SuppressFromModel is called on the orphan.
      if (anOrphan->GetDataStatus() & KOVOxaStatusIsolated)
        KOVOXA_CALL(anOrphan->RemoveFlagToDataStatus(KOVOxaStatusIsolated, 1));
      // Nothing else in this loop takes the orphan out of the table, so its progress depends on
      // this call.
      KOVOXA_CALL(SuppressFromModel(anOrphan));
    }
    delete _ModelOrphanDataHashTable;
    _ModelOrphanDataHashTable = nullptr;

    if (_ModelDataCollection) {
      // Always takes the item at position 0 and reads the length again, because suppressing one
      // item may take others out as well.
      while (_ModelDataCollection->GetDataLength() > 0) {
        const unsigned int before = _ModelDataCollection->GetDataLength();
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aModelData((*_ModelDataCollection)[0]);
        KOVOxaModelDataRoot* aModelDataPtr = aModelData.GetAccess();
        KOVOXA_ASSERT(aModelDataPtr, "aModelDataPtr");
        DetachForSuppress(aModelDataPtr);
        KOVSysSimpleHashTable* AllImpactedData = nullptr;
        // The allocation is part of the asserted condition, so the macro must evaluate its
        // argument in every build. Items for which SuppressedWithoutTable answers true go on with
        // a null table.
        if (!SuppressedWithoutTable(aModelDataPtr))
          KOVOXA_ASSERT((AllImpactedData = new (std::nothrow) KOVSysSimpleHashTable()),
                        "(AllImpactedData = new KOVSysSimpleHashTable())");
        aModelData.Suppress(AllImpactedData);
        if (AllImpactedData) {
          // The result is kept aside so that the table is deleted before a failure can leave the
          // method.
          const HRESULT cleaned = CleanImpactedData(*AllImpactedData);
          delete AllImpactedData;
          KOVOXA_CALL(cleaned);
        }
        // A suppression that left the item in place would loop for ever.
        KOVOXA_ASSERT(_ModelDataCollection->GetDataLength() < before,
                      "_ModelDataCollection->GetDataLength() < before");
      }
      delete _ModelDataCollection;
      _ModelDataCollection = nullptr;
    }
    // One array is enough to call for the release. The error type it returns is passed on as the
    // error of the check.
    if (_ModelPhysicalTypeInstance[0] || _ModelPhysicalTypeInstance[1]) {
      KOVOxaErrorType freed =
          ReleaseCountArrays("_ModelPhysicalTypeInstance[0]", "_ModelPhysicalTypeInstance[1]");
      KOVOXA_CHECK(freed != KOVOxaErrorTypeOK, freed, "_ModelPhysicalTypeInstance");
    }
    delete[] _MembersListManager;
    _MembersListManager = nullptr;
    for (auto& emptyList : _EmptyListManager)
      emptyList.Nullify();
    // Clearing the member after the release means a second clean-up finds nothing to release, and
    // ChooseMeshProvider falls back on the linked models.
    if (_MeshProvider)
      _MeshProvider->Release();
    _MeshProvider = nullptr;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Frees none of the data: the pointers are only cleared, so CleanAllDatasInPools must have run
// beforehand, normally through ResetBeforeDestruction.
KOVOxaModelFieldModel::~KOVOxaModelFieldModel() {
  _AnalysisExplicitModel = nullptr;
  _ModelDataCollection = nullptr;
  _MeshProvider = nullptr;
  _ModelUserListHashTable = nullptr;
  _ModelOrphanDataHashTable = nullptr;
  _ModelListIteratorHashTable = nullptr;
  if (_ModelHandler) {
    KOVOxaModelFieldModelHandler* handler = _ModelHandler;
    // The link back is cut before Release, since that call may destroy the handler.
    handler->_FieldModel = nullptr; // handlers held elsewhere now read null
    _ModelHandler = nullptr;
    handler->Release();
  }
}
