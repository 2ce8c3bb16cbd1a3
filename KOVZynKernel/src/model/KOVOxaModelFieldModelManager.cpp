// The field model manager: the table of registered field models by tag and identity.
#include "KOVOxaModelFieldModelManager.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVSysCRC32.h"
#include "KOVSysSimpleHashTable.h"
#include "KOVUuid.h"

#include <cstring>
#include <new>

namespace {
constexpr unsigned int kInstancesStep = 100;

// The hash covers the 36 text characters without the terminating zero, so equal UUIDs give equal
// hashes.
unsigned int HashUuid(const KOVUuid& iUuid) {
  char text[37]; // 36 characters and the terminating zero
  iUuid.ToText(text);
  return KOVSysCRC32(text, 36);
}
} // namespace

// The count starts at 0, so creating a handler does not in itself hold a reference.
KOVOxaModelFieldModelHandler::KOVOxaModelFieldModelHandler(KOVOxaModelFieldModel* iFieldModelPtr)
    : _ReferenceCount(0), _FieldModel(iFieldModelPtr) {
  KOVOXA_ASSERT(iFieldModelPtr, "iFieldModelPtr");
}

KOVOxaModelFieldModelHandler::~KOVOxaModelFieldModelHandler() {
  // Clears the model's pointer back to this handler, so that a model outliving its handler keeps
  // no dangling address.
  if (_FieldModel)
    _FieldModel->_ModelHandler = nullptr;
  _FieldModel = nullptr;
}

// Gives back the number of references left, or 0 once the handler has deleted itself. From a count
// of 2, the first call returns 1 and the second deletes.
int KOVOxaModelFieldModelHandler::Release() {
  // A release at 0 would wrap the count and leave the handler alive for ever.
  KOVOXA_ASSERT(_ReferenceCount > 0, "ReferenceCount > 0");
  if (--_ReferenceCount > 0)
    return (int)_ReferenceCount;
  delete this;
  return 0;
}

// Only the hash table is created here. The tag array stays null with capacity 0 until
// AddFieldModel needs it.
KOVOxaModelFieldModelManager::KOVOxaModelFieldModelManager()
    : _FieldModelCollection(nullptr), _NbFieldModel(0), _FieldModelInstances(nullptr),
      _InstancesCapacity(0) {
  _FieldModelCollection = new (std::nothrow) KOVSysSimpleHashTable(
      1024, KOVOxaModelFieldModelManager::Hash, KOVOxaModelFieldModelManager::Compare);
  KOVOXA_ASSERT(_FieldModelCollection,
                "(_FieldModelCollection = (KOVSysSimpleHashTable*)new KOVSysSimpleHashTable(1024, "
                "KOVOxaModelFieldModelManager::Hash, KOVOxaModelFieldModelManager::Compare))");
}

KOVOxaModelFieldModelManager::~KOVOxaModelFieldModelManager() {
  delete _FieldModelCollection;
  _FieldModelCollection = nullptr;
  delete[] _FieldModelInstances;
  _FieldModelInstances = nullptr;
  _InstancesCapacity = 0;
  _NbFieldModel = 0;
}

// Hashes the UUID, not the address. A model's UUID must therefore stay unchanged while it is in
// the table, or a later look-up may search under another hash.
unsigned int KOVOxaModelFieldModelManager::Hash(void* iFieldModelPtr) {
  KOVOXA_ASSERT(iFieldModelPtr, "iFieldModelPtr");
  return HashUuid(static_cast<KOVOxaModelFieldModel*>(iFieldModelPtr)->GetModelUUID());
}

// Non-zero means equal, the reverse of strcmp. Two distinct model objects with one UUID count as
// the same entry.
int KOVOxaModelFieldModelManager::Compare(void* iFieldModel1Ptr, void* iFieldModel2Ptr) {
  KOVOXA_ASSERT(iFieldModel1Ptr && iFieldModel2Ptr, "iFieldModel1Ptr && iFieldModel2Ptr");
  return static_cast<KOVOxaModelFieldModel*>(iFieldModel1Ptr)->GetModelUUID() ==
         static_cast<KOVOxaModelFieldModel*>(iFieldModel2Ptr)->GetModelUUID();
}

// Registers a model in both tables: the hash table by UUID, then the array slot at its tag. The
// model must already have both, since they are read here.
HRESULT KOVOxaModelFieldModelManager::AddFieldModel(const KOVOxaModelFieldModel* iFieldModel) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVSysSimpleHashTable* aHashTable = _FieldModelCollection;
    KOVOXA_CHECK(!aHashTable, KOVOxaErrorTypeNULL_POINTER, "aHashTable");
    KOVOXA_CHECK(aHashTable->Insert((void*)iFieldModel) != 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "aHashTable->Insert((void*)iFieldModel) != 1");
    const unsigned int tag = iFieldModel->GetModelTag();
    // The array grows whenever a tag reaches its capacity, also past tags never registered.
    if (tag >= _InstancesCapacity) {
      // Rounds up to the next multiple of 100 above the tag: tag 99 gives 100, tag 100 gives 200
      // and tag 257 gives 300.
      unsigned int capacity = (tag / kInstancesStep + 1) * kInstancesStep;
      // The trailing parentheses set the new slots to null; those past the copied part must read
      // as free.
      KOVOxaModelFieldModel** grown = new (std::nothrow) KOVOxaModelFieldModel*[capacity]();
      if (!grown)
        aHashTable->Remove((void*)iFieldModel); // refused: not registered at all
      KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "_FieldModelInstances");
      if (_FieldModelInstances)
        std::memcpy(grown, _FieldModelInstances, _InstancesCapacity * sizeof(*grown));
      delete[] _FieldModelInstances;
      _FieldModelInstances = grown;
      _InstancesCapacity = capacity;
    }
    // A tag belongs to one registered model at a time; overwriting an occupied slot would make its
    // model unreachable by tag.
    KOVOXA_ASSERT(!_FieldModelInstances[tag], "!_FieldModelInstances[iFieldModel->GetModelTag()]");
    _FieldModelInstances[tag] = const_cast<KOVOxaModelFieldModel*>(iFieldModel);
    ++_NbFieldModel;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A model absent from the hash table is tolerated, but the array slot at its tag must hold it.
HRESULT KOVOxaModelFieldModelManager::RemoveFieldModel(const KOVOxaModelFieldModel* iFieldModel) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVSysSimpleHashTable* aHashTable = _FieldModelCollection;
    KOVOXA_CHECK(!aHashTable, KOVOxaErrorTypeNULL_POINTER, "aHashTable");
    if (aHashTable->Locate((void*)iFieldModel))
      KOVOXA_CHECK(aHashTable->Remove((void*)iFieldModel) == NULL, KOVOxaErrorTypeINVALID_CONDITION,
                   "aHashTable->Remove((void*)iFieldModel) == NULL");
    const unsigned int tag = iFieldModel->GetModelTag();
    KOVOXA_ASSERT(tag < _InstancesCapacity && (tag < KOVOxaModelFieldModel::GetModelLastTag() ||
                                               _FieldModelInstances[tag] == iFieldModel),
                  "iFieldModel->GetModelTag() < KOVOxaModelFieldModel::GetModelLastTag()");
    KOVOXA_ASSERT(_FieldModelInstances[tag] == iFieldModel,
                  "_FieldModelInstances[iFieldModel->GetModelTag()] == iFieldModel");
    _FieldModelInstances[tag] = nullptr;
    --_NbFieldModel;
    // With the last model gone the array is freed and the last tag goes back to 0. Pointer and
    // capacity are reset together so that a later AddFieldModel allocates afresh.
    if (_NbFieldModel == 0) {
      delete[] _FieldModelInstances;
      _FieldModelInstances = nullptr;
      _InstancesCapacity = 0;
      KOVOxaModelFieldModel::_FieldModelLastTag = 0;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// For tags known to be registered: an unknown tag trips an assertion.
KOVOxaModelFieldModel*
KOVOxaModelFieldModelManager::GetFieldModelFromTag(unsigned int iFieldModelTag) const {
  // Once the tags have wrapped, a live model may hold a tag at or above the last tag.
  KOVOXA_ASSERT(iFieldModelTag < _InstancesCapacity &&
                    (iFieldModelTag < KOVOxaModelFieldModel::GetModelLastTag() ||
                     _FieldModelInstances[iFieldModelTag]),
                "iFieldModelTag >=0 && iFieldModelTag < KOVOxaModelFieldModel::GetModelLastTag()");
  KOVOXA_ASSERT(_FieldModelInstances[iFieldModelTag], "_FieldModelInstances[iFieldModelTag]");
  return _FieldModelInstances[iFieldModelTag];
}

// Scans the entries one by one, since the table's hash and compare functions take models and not a
// bare UUID. Gives null when no model has the UUID and also on failure.
KOVOxaModelFieldModel*
KOVOxaModelFieldModelManager::GetFieldModelFromID(const KOVUuid& iUuid) const {
  KOVOXA_GUARD;
  {
    KOVSysSimpleHashTable* aHashTable = _FieldModelCollection;
    KOVOXA_CHECK(!aHashTable, KOVOxaErrorTypeNULL_POINTER, "aHashTable");
    for (int i = 0; i < aHashTable->Size(); ++i) {
      auto* model = static_cast<KOVOxaModelFieldModel*>(aHashTable->Get(i));
      if (model && model->GetModelUUID() == iUuid)
        return model;
    }
    return nullptr;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// The caller passes a null pointer and receives a new[] array to free; with no model registered
// the pointer stays null and the result is 0. Models come in ascending tag order.
int KOVOxaModelFieldModelManager::GetAllFieldModelInSession(
    const KOVOxaModelFieldModel**& oAllFieldModelInSession) const {
  KOVOXA_ASSERT(oAllFieldModelInSession == NULL, "oAllFieldModelInSession == NULL");
  int aNbFieldModelInSession = 0;
  for (unsigned int t = 0; t < _InstancesCapacity; ++t)
    if (_FieldModelInstances[t])
      ++aNbFieldModelInSession;
  if (aNbFieldModelInSession == 0)
    return 0;
  oAllFieldModelInSession = (const KOVOxaModelFieldModel**)new (std::nothrow)
      KOVOxaModelFieldModel*[aNbFieldModelInSession];
  KOVOXA_ASSERT(oAllFieldModelInSession,
                "(oAllFieldModelInSession = (const KOVOxaModelFieldModel**)new "
                "KOVOxaModelFieldModel*[aNbFieldModelInSession]) != NULL");
  int n = 0;
  for (unsigned int t = 0; t < _InstancesCapacity; ++t)
    if (_FieldModelInstances[t])
      oAllFieldModelInSession[n++] = _FieldModelInstances[t];
  return n;
}

// Moves a registered model to another UUID by taking it out of the hash table, changing it and
// inserting it again.
HRESULT KOVOxaModelFieldModelManager::ChangeFieldModelID(const KOVOxaModelFieldModel* iFieldModel,
                                                         const KOVUuid& iUuid) {
  KOVOXA_GUARD;
  {
    KOVSysSimpleHashTable* aHashTable = _FieldModelCollection;
    KOVOXA_CHECK(!aHashTable, KOVOxaErrorTypeNULL_POINTER, "aHashTable");
    KOVOxaModelFieldModel* aFieldModel = const_cast<KOVOxaModelFieldModel*>(iFieldModel);
    KOVOXA_CHECK(!aFieldModel, KOVOxaErrorTypeNULL_POINTER, "aFieldModel");
    KOVOXA_CHECK(aHashTable->Locate((void*)aFieldModel) == NULL, KOVOxaErrorTypeINVALID_CONDITION,
                 "aHashTable->Locate((void*)aFieldModel) == NULL");
    // A UUID held by another model is refused before anything moves.
    KOVOxaModelFieldModel* holder = GetFieldModelFromID(iUuid);
    // Here 1 means acceptable, as in Insert's result. A model given the UUID it already has is its
    // own holder and passes.
    int anInsertResult = (holder && holder != aFieldModel) ? -1 : 1;
    KOVOXA_CHECK(anInsertResult != 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "(anInsertResult = aHashTable->Insert((void*)aFieldModel)) != 1");
    // Must precede the UUID change: the table finds the entry through the hash of the current
    // UUID.
    KOVOXA_CHECK(aHashTable->Remove((void*)aFieldModel) == NULL, KOVOxaErrorTypeINVALID_CONDITION,
                 "aHashTable->Remove((void*)aFieldModel) == NULL");
    KOVOXA_CALL(aFieldModel->CommitModelUUID(iUuid));
    KOVOXA_CHECK((anInsertResult = aHashTable->Insert((void*)aFieldModel)) != 1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(anInsertResult = aHashTable->Insert((void*)aFieldModel)) != 1");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Tags past the capacity count as free because no slot exists for them. With tags 0, 1 and 3 in
// use it gives 2; when no tag below the maximum is free it gives the maximum itself.
unsigned int KOVOxaModelFieldModelManager::LowestFreeTag() const {
  for (unsigned int t = 0; t < KOVOxaModelDataRootModelTagMax; ++t)
    if (t >= _InstancesCapacity || !_FieldModelInstances[t])
      return t;
  return KOVOxaModelDataRootModelTagMax;
}
