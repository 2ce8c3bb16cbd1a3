// Part of KOVOxaModelFieldModel: initialisation, the current model, tags, the collection, the
// handler, the mesh provider, identity and the reference-path manager.
#include "KOVOxaModelFieldModel.h"

#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelList.h"

#include <cstring>
#include <new>

// Sets up a field model and keeps its items, their tags and the per-type bookkeeping over them.
// The constructor picks a model tag, and Init allocates the arrays, shared empty lists and
// collection that later calls rely on, so it has to run before items are added. Inserting and
// removing items keeps three things in step: the collection, the number of items of each physical
// type, and a lower bound for the position of the first one. The current model and the model tag
// counter are shared by all instances through static members.
KOVOxaModelFieldModel* KOVOxaModelFieldModel::_CurrentFieldModel = nullptr;
// Holds the next model tag to try rather than the last one given: a model that takes 4 leaves 5
// here.
unsigned short KOVOxaModelFieldModel::_FieldModelLastTag = 0;

unsigned char KOVOxaModelFieldModel::_DisplayError = 1;

unsigned char KOVOxaModelFieldModel::DisplayError(unsigned char iOn) {
  unsigned char previous = _DisplayError;
  _DisplayError = iOn;
  return previous;
}

namespace {
// A lasting null handle for GetEmptyList, which returns a reference and needs something to refer
// to when the type is out of range.
KOVOxaModelRootHandler_KOVOxaModelList s_NoList;
}

KOVOxaModelFieldModel::KOVOxaModelFieldModel(KOVSimulationFieldModelType iType,
                                             unsigned int iMaxPhysicalType,
                                             KOVIZynReferencePathManager* iPathManager,
                                             void* iAnalysisExplicitModel)
    : _Initialized(0), _ResetDone(0), _ModelUUID(), _ModelTag(0), _ModelDataLastTag(0),
      _ModelMaxPhysicalType(iMaxPhysicalType), _LinkToMesh(0), _CheckKilled(1), _UndoMode(1),
      _AnalysisExplicitModel(iAnalysisExplicitModel), _ModelPhysicalTypeInstance(),
      _ModelType(iType), _ModelHandler(nullptr), _LinkManager(iPathManager),
      _PhysicalTypeConvertor(), _ModelDataCollection(nullptr), _MeshProvider(nullptr),
      _ModelUserListHashTable(nullptr), _ModelOrphanDataHashTable(nullptr),
      _ModelListIteratorHashTable(nullptr), _MembersListManager(nullptr), _EmptyListManager(),
      _ModelDataFactory() {
  // Once the counter has reached the highest tag, it continues from the lowest free one.
  const KOVOxaModelFieldModelManager& manager =
      KOVOxaModelFieldModelManager::GetFieldModelManager();
  // The counter's tag is used if it is below the maximum and not held, else the lowest free one.
  // With the counter at 6 and 6 held, a lowest free tag of 2 gives this model 2 and leaves the
  // counter at 3. The range itself is checked in Init, as the constructor has no status to return.
  unsigned int tag = _FieldModelLastTag;
  if (tag >= KOVOxaModelDataRootModelTagMax || manager.FindFieldModelFromTag(tag))
    tag = manager.LowestFreeTag();
  _ModelTag = tag;
  _FieldModelLastTag = (unsigned short)(tag + 1);
  _LinkManager.SetOwnerModel(this);
}

// Order matters here: the model is current and known to the manager before anything is allocated,
// and _Initialized is set last, so it stays 0 when a step fails.
HRESULT KOVOxaModelFieldModel::Init(unsigned int iHasherModuleFactor) {
  KOVOXA_GUARD;
  {
    KOVOXA_ASSERT(_ModelTag < KOVOxaModelDataRootModelTagMax,
                  "_ModelTag < KOVOxaModelDataRootModelTagMax");
    KOVOXA_ASSERT(_ModelMaxPhysicalType <= KOVOxaModelPhysicalTypeMax,
                  "_ModelMaxPhysicalType <= KOVOxaModelPhysicalTypeMax");
    _CurrentFieldModel = this;
    KOVOXA_CALL(KOVOxaModelFieldModelManager::GetFieldModelManager().AddFieldModel(this));
    // Types are used directly as indexes from 0 to the maximum, hence the extra entry: a maximum
    // of 10 needs 11. Array 0 holds the counts and array 1 the lowest positions.
    KOVOXA_MALLOC(_ModelPhysicalTypeInstance[0], KOVUINT32, (int)_ModelMaxPhysicalType + 1);
    KOVOXA_MALLOC(_ModelPhysicalTypeInstance[1], KOVUINT32, (int)_ModelMaxPhysicalType + 1);
    std::memset(_ModelPhysicalTypeInstance[0], 0, (_ModelMaxPhysicalType + 1) * sizeof(KOVUINT32));
    std::memset(_ModelPhysicalTypeInstance[1], 0, (_ModelMaxPhysicalType + 1) * sizeof(KOVUINT32));
    _MembersListManager =
        new (std::nothrow) KOVOxaModelRootHandler_KOVOxaModelRoot[_ModelMaxPhysicalType + 1];
    KOVOXA_CHECK(!_MembersListManager, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_MembersListManager = new Handler(KOVOxaModelRoot)[_ModelMaxPhysicalType+1]");
    for (unsigned int i = 0; i < KOVOxaModelNbListTypes; ++i) {
      KOVOxaModelList* anEmptyList = new KOVOxaModelList((KOVOxaListType)i, 1);
      KOVOXA_CHECK(!anEmptyList, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_EmptyListManager[i] = new KOVOxaModelList(((KOVOxaListType)i), TRUE)");
      _EmptyListManager[i] = anEmptyList;
    }
    KOVOXA_CALL(_ModelDataFactory.SetFieldModel(this));
    _ModelDataCollection = new (std::nothrow) KOVOxaModelDataRootCollection(
        KOVOxaModelDataRoot::Compare, KOVOxaModelDataRoot::CompareFromKey,
        KOVOxaModelDataRoot::Hash, KOVOxaModelDataRoot::HashFromKey, iHasherModuleFactor);
    KOVOXA_CHECK(!_ModelDataCollection, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ModelDataCollection = new KOVOxaModelDataRootCollection(KOVOxaModelDataRoot::"
                 "Compare, KOVOxaModelDataRoot::CompareFromKey, KOVOxaModelDataRoot::Hash, "
                 "KOVOxaModelDataRoot::HashFromKey, iHasherModuleFactor)");
    _Initialized = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

void KOVOxaModelFieldModel::SetCurrentFieldModel(KOVOxaModelFieldModel* iFieldModel) {
  _CurrentFieldModel = iFieldModel;
}

KOVOxaModelFieldModel*& KOVOxaModelFieldModel::GetCurrentFieldModel() {
  KOVOXA_ASSERT(_CurrentFieldModel, "KOVOxaModelFieldModel::_CurrentFieldModel");
  return _CurrentFieldModel;
}

// The reference is to a static local that the next call overwrites, so a caller should copy the
// pointer before asking about another item. Assigning through it does not change the current
// model.
KOVOxaModelFieldModel*&
KOVOxaModelFieldModel::GetCurrentFieldModel(const KOVOxaModelDataRoot& iData) {
  static KOVOxaModelFieldModel* myCurrentFieldModel = nullptr;
  // The item's own model while it is registered, so that an item of another model reaches its
  // own model's shared lists; else the current one.
  myCurrentFieldModel = KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(
      iData.GetModelTag());
  if (!myCurrentFieldModel)
    myCurrentFieldModel = _CurrentFieldModel;
  KOVOXA_ASSERT(myCurrentFieldModel, "myCurrentFieldModel");
  return myCurrentFieldModel;
}

const unsigned short& KOVOxaModelFieldModel::GetModelLastTag() {
  static unsigned short copy;
  copy = _FieldModelLastTag;
  return copy;
}

const unsigned int& KOVOxaModelFieldModel::GetLastPhysicalType() const {
  static unsigned int copy;
  copy = _ModelMaxPhysicalType;
  return copy;
}

// A nonzero iIncrement moves the counter first, so the first automatic tag is 1 and 0 stays free
// to mean no tag. The result refers to a static copy shared by all models: the next call, on
// whichever model, overwrites it, so the value has to be copied to be kept.
const unsigned int& KOVOxaModelFieldModel::GetModelDataLastTag(unsigned char iIncrement) {
  static unsigned int copy;
  if (iIncrement)
    ++_ModelDataLastTag;
  copy = _ModelDataLastTag;
  return copy;
}

HRESULT KOVOxaModelFieldModel::SetModelDataLastTag(const unsigned int& iModelLastTag) {
  KOVOXA_ASSERT(iModelLastTag >= _ModelDataLastTag, "iModelLastTag >= _ModelDataLastTag");
  _ModelDataLastTag = iModelLastTag;
  return S_OK;
}

// The old setting is returned through a static; a caller restoring it must pass a copy, because
// previous is written before iCheckKilled is read.
const unsigned char& KOVOxaModelFieldModel::SetCheckKilled(const unsigned char& iCheckKilled) {
  static unsigned char previous;
  previous = _CheckKilled;
  _CheckKilled = iCheckKilled;
  return previous;
}

KOVOxaModelDataRootCollection* KOVOxaModelFieldModel::GetModelDataCollection() const {
  KOVOXA_ASSERT(_ModelDataCollection, "_ModelDataCollection");
  return _ModelDataCollection;
}

unsigned int KOVOxaModelFieldModel::GetNbDataInCollection() const {
  return GetModelDataCollection()->GetDataLength();
}

const unsigned int& KOVOxaModelFieldModel::GetCurrentHasherFactorInCollection() const {
  return GetModelDataCollection()->GetHasherModuleFactor();
}

// Positions do not last: RemoveFromModelDataCollection moves the last item into the freed place,
// so a loop that removes items cannot just count upwards.
HRESULT KOVOxaModelFieldModel::GetDataInCollection(
    int iPosition, KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData) const {
  oData = (*GetModelDataCollection())[(unsigned int)iPosition];
  return S_OK;
}

int KOVOxaModelFieldModel::FindInModelDataCollection(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& iData) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot& aModelData = iData;
  KOVOXA_ASSERT(!aModelData.IsNull(), "!aModelData.IsNull()");
  int aModelPos = GetModelDataCollection()->FindPosition(aModelData.GetAccess());
  KOVOXA_ASSERT(aModelPos != -1, "(aModelPos = (*_ModelDataCollection).Find(aModelData.operator "
                                 "KOVOxaModelDataRoot*())) != -1");
  return aModelPos;
}

// Creates the handler on first use. The model keeps one reference and each call adds one for the
// caller, so the first call adds two, and callers have to release theirs.
KOVOxaModelFieldModelHandler* KOVOxaModelFieldModel::GetModelHandler() {
  KOVOXA_GUARD;
  {
    if (!_ModelHandler) {
      _ModelHandler = new (std::nothrow) KOVOxaModelFieldModelHandler(this);
      KOVOXA_CHECK(!_ModelHandler, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_ModelHandler = new KOVOxaModelFieldModelHandler(this)");
      _ModelHandler->AddRef();
    }
    _ModelHandler->AddRef();
    return _ModelHandler;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

HRESULT KOVOxaModelFieldModel::GetFieldModelMeshProvider(KOVIZynMeshProvider*& oProvider) const {
  oProvider = _MeshProvider;
  return S_OK;
}

// A provider cannot replace another directly: the present one must first be cleared with a null
// argument, which releases it. The model then holds its own reference to the new one.
HRESULT KOVOxaModelFieldModel::SetFieldModelMeshProvider(KOVIZynMeshProvider* iProvider) {
  if (iProvider && _MeshProvider)
    return E_FAIL;
  if (_MeshProvider)
    _MeshProvider->Release();
  _MeshProvider = iProvider;
  if (_MeshProvider)
    _MeshProvider->AddRef();
  return S_OK;
}

// The type can be set only while it is still KOVSimulationFieldModelType_Last, so a model built
// with another type keeps it.
HRESULT KOVOxaModelFieldModel::SetModelType(const KOVSimulationFieldModelType& iType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_ModelType != KOVSimulationFieldModelType_Last, KOVOxaErrorTypeINVALID_CONDITION,
                 "_ModelType != KOVSimulationFieldModelType_Last");
    _ModelType = iType;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelFieldModel::SetModelUUID(const KOVUuid& iUuid) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(
        KOVOxaModelFieldModelManager::GetFieldModelManager().ChangeFieldModelID(this, iUuid));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelFieldModel::CommitModelUUID(const KOVUuid& iUuid) {
  _ModelUUID = iUuid;
  return S_OK;
}

KOVIZynReferencePathManager* KOVOxaModelFieldModel::GetReferencePathManager() const {
  return _LinkManager.GetReferencePathManager();
}

// Adds the item, locks it and updates the figures of its type. The Add call sits inside the
// assertion argument, so the macro has to evaluate that argument in every build.
HRESULT KOVOxaModelFieldModel::InsertInModelDataCollection(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioData, unsigned char) {
  KOVOxaModelDataRoot* aModelDataPtr = ioData.GetAccess();
  KOVOXA_ASSERT(aModelDataPtr, "aModelDataPtr");
  int anInsertionPos;
  KOVOXA_ASSERT((anInsertionPos = (*GetModelDataCollection()).Add(aModelDataPtr)) != -1,
                "(anInsertionPos = (*_ModelDataCollection).Add(aModelDataPtr)) != -1");
  aModelDataPtr->Lock();
  const unsigned int t = (unsigned int)aModelDataPtr->GetPhysicalType();
  unsigned int* count = _ModelPhysicalTypeInstance[0];
  unsigned int* first = _ModelPhysicalTypeInstance[1];
  if (t <= _ModelMaxPhysicalType) {
    ++count[t];
    // A count of 1 means the type had no items, so the stored position is stale and is replaced.
    // Otherwise the lower one wins: with 3 stored, an insertion at 5 changes nothing.
    if (count[t] == 1 || first[t] > (unsigned int)anInsertionPos)
      first[t] = (unsigned int)anInsertionPos;
    UpdateMemberList(t, 0);
  }
  return S_OK;
}

// Removal fills the gap with the last item, so two types may need updating: that of the removed
// item and that of the moved one. The last item and its type are read before Remove, while it is
// still at the end.
HRESULT KOVOxaModelFieldModel::RemoveFromModelDataCollection(KOVOxaModelDataRoot* iData) {
  KOVOxaModelDataRoot* iModelDataPtr = iData;
  KOVOXA_ASSERT(iModelDataPtr, "iModelDataPtr");
  KOVOxaModelDataRootCollection* collection = GetModelDataCollection();
  unsigned int aCollectionLength;
  KOVOXA_ASSERT((aCollectionLength = collection->GetDataLength()) > 0,
                "(aCollectionLength = (*_ModelDataCollection).GetDataLength()) > 0");
  iModelDataPtr->UnLock();
  const unsigned int t = (unsigned int)iModelDataPtr->GetPhysicalType();
  KOVOxaModelDataRoot* theLastModelDataPtr;
  KOVOXA_ASSERT(theLastModelDataPtr = (*collection)[aCollectionLength - 1],
                "(theLastModelDataPtr = (*_ModelDataCollection)[aCollectionLength-1])");
  const unsigned int tl = (unsigned int)theLastModelDataPtr->GetPhysicalType();
  // The removed item's position, where the last item lands.
  int aRemovePos;
  KOVOXA_ASSERT(collection->Remove(iModelDataPtr, aRemovePos) != -1 && aRemovePos != -1,
                "(aRemovePos = (*_ModelDataCollection).Remove(iModelDataPtr)) != -1");
  unsigned int* count = _ModelPhysicalTypeInstance[0];
  unsigned int* first = _ModelPhysicalTypeInstance[1];
  if (t <= _ModelMaxPhysicalType) {
    --count[t];
    UpdateMemberList(t, 1);
  }
  // With 10 items and a removal at 3, item 9 moves to 3; if its type's lowest position was 6 it
  // becomes 3, and if it was 2 it stays. The count is tested after the decrement, for the case
  // where the removed item was itself the last one and the only one of its type.
  if (tl <= _ModelMaxPhysicalType && count[tl] != 0 && first[tl] > (unsigned int)aRemovePos)
    first[tl] = (unsigned int)aRemovePos;
  if (tl <= _ModelMaxPhysicalType)
    UpdateMemberList(tl, 0);
  return S_OK;
}

unsigned int KOVOxaModelFieldModel::GetNumberOfPhysicalTypeInstance(int iPhysicalType) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(
        !(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType)");
    return _ModelPhysicalTypeInstance[0][iPhysicalType];
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// This is a bound, not an exact position. Removing the item at 2 when the next of that type is at
// 7 can leave 2 stored, so a search from there misses nothing but must test each item's type. With
// a count of 0 the value means nothing.
unsigned int KOVOxaModelFieldModel::GetPhysicalTypeInstanceLowerBound(int iPhysicalType) const {
  if (iPhysicalType <= 0 || (unsigned int)iPhysicalType > _ModelMaxPhysicalType)
    return 0;
  return _ModelPhysicalTypeInstance[1][iPhysicalType];
}

KOVOxaErrorType KOVOxaModelFieldModel::ReleaseCountArrays(const char* iName0, const char* iName1) {
  KOVOxaErrorType type0 = KOVOxaFree(&_ModelPhysicalTypeInstance[0], iName0);
  KOVOxaErrorType type1 = KOVOxaFree(&_ModelPhysicalTypeInstance[1], iName1);
  return type0 != KOVOxaErrorTypeOK ? type0 : type1;
}

// Resizes the per-type tables, which is allowed only while the collection is empty because the new
// counts start at zero. Asking for the present maximum succeeds at once, items or not. A failed
// allocation leaves the old tables and maximum in place.
HRESULT KOVOxaModelFieldModel::SetLastPhysicalType(const unsigned int& iMaxPhysicalType) {
  KOVOXA_GUARD;
  KOVUINT32* TmpCounts0 = nullptr;
  KOVUINT32* TmpCounts1 = nullptr;
  KOVOxaModelRootHandler_KOVOxaModelRoot* members = nullptr;
  {
    if (iMaxPhysicalType == _ModelMaxPhysicalType)
      return S_OK;
    KOVOXA_CHECK(GetNbDataInCollection(), KOVOxaErrorTypeINVALID_CONDITION,
                 "GetNbDataInCollection()");
    KOVOXA_CHECK(iMaxPhysicalType > KOVOxaModelPhysicalTypeMax, KOVOxaErrorTypeBAD_P_TYPE,
                 "iMaxPhysicalType > KOVOxaModelPhysicalTypeMax");
    // Everything is allocated before the new maximum is committed.
    members = new (std::nothrow) KOVOxaModelRootHandler_KOVOxaModelRoot[iMaxPhysicalType + 1];
    KOVOXA_CHECK(!members, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_MembersListManager = new Handler(KOVOxaModelRoot)[iMaxPhysicalType+1]");
    // The new arrays carry the names of the arrays they become.
    KOVOxaErrorType allocated =
        KOVOxaMalloc(&TmpCounts0, sizeof(KOVUINT32), (int)iMaxPhysicalType + 1, 10,
                     "_ModelPhysicalTypeInstance[0]", __FILE__, __LINE__, "KOVUINT32");
    KOVOXA_CHECK(allocated != KOVOxaErrorTypeOK, allocated, "_ModelPhysicalTypeInstance[0]");
    allocated = KOVOxaMalloc(&TmpCounts1, sizeof(KOVUINT32), (int)iMaxPhysicalType + 1, 10,
                             "_ModelPhysicalTypeInstance[1]", __FILE__, __LINE__, "KOVUINT32");
    KOVOXA_CHECK(allocated != KOVOxaErrorTypeOK, allocated, "_ModelPhysicalTypeInstance[1]");
    std::memset(TmpCounts0, 0, (iMaxPhysicalType + 1) * sizeof(KOVUINT32));
    std::memset(TmpCounts1, 0, (iMaxPhysicalType + 1) * sizeof(KOVUINT32));
    // Everything is allocated: the new maximum and arrays are committed now.
    delete[] _MembersListManager;
    _MembersListManager = members;
    // The model owns the array now; without the reset a later failure would make the exit code
    // delete it.
    members = nullptr;
    KOVOxaErrorType freed = ReleaseCountArrays("TmpMembers[0]", "TmpMembers[1]");
    _ModelPhysicalTypeInstance[0] = TmpCounts0;
    _ModelPhysicalTypeInstance[1] = TmpCounts1;
    TmpCounts0 = TmpCounts1 = nullptr;
    _ModelMaxPhysicalType = iMaxPhysicalType;
    KOVOXA_CHECK(freed != KOVOxaErrorTypeOK, freed, "TmpMembers");
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] members;
  if (TmpCounts0)
    KOVOxaFree(&TmpCounts0, "TmpCounts0");
  if (TmpCounts1)
    KOVOxaFree(&TmpCounts1, "TmpCounts1");
  KOVOXA_EXIT_END
  return E_FAIL;
}

// An unknown tag still returns S_OK, with oData null since it is emptied first; callers tell the
// two cases apart by testing the handle.
HRESULT KOVOxaModelFieldModel::LinkWithTag(unsigned int iTag,
                                           KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
                                           const KOVOxaModelFieldModel* iModel) {
  KOVOXA_GUARD;
  {
    oData.Nullify();
    const KOVOxaModelFieldModel* aFieldModel = iModel;
    KOVOXA_CHECK(!aFieldModel, KOVOxaErrorTypeNULL_POINTER, "aFieldModel");
    aFieldModel->GetModelDataCollection()->FindFromKey(oData, &iTag);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

const KOVOxaModelRootHandler_KOVOxaModelList&
KOVOxaModelFieldModel::GetEmptyList(int iListType) const {
  if (iListType < 0 || iListType >= (int)KOVOxaModelNbListTypes)
    return s_NoList;
  return _EmptyListManager[iListType];
}

// Any nonzero argument is stored as 1, because IsActiveCollectAllocator compares with 1.
void KOVOxaModelFieldModel::SetCollectAllocatorActivity(unsigned char iActive) {
  _ModelPoolSetId = iActive ? 1 : 0;
}

unsigned char KOVOxaModelFieldModel::IsActiveCollectAllocator() {
  return _ModelPoolSetId == 1;
}

HRESULT KOVOxaModelFieldModel::InitConversion(int iNbConversionEntry) {
  KOVOXA_GUARD;
  { KOVOXA_CALL(_PhysicalTypeConvertor.Initialize(iNbConversionEntry)); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelFieldModel::CheckConversion(int iNbConversionEntry) {
  KOVOXA_GUARD;
  { KOVOXA_CALL(_PhysicalTypeConvertor.ValidInitialization(iNbConversionEntry)); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The new type comes first and the old one second; both are plain ints, so a swap would go
// unnoticed by the compiler.
HRESULT KOVOxaModelFieldModel::StoreConversion(int iNewPhysicalType, int iOldPhysicalType) {
  KOVOXA_GUARD;
  { KOVOXA_CALL(_PhysicalTypeConvertor.StoreConversion(iNewPhysicalType, iOldPhysicalType)); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Works on a copy so that ioPhysicalType keeps its value when the conversion fails.
HRESULT KOVOxaModelFieldModel::Convert(int& ioPhysicalType) const {
  KOVOXA_GUARD;
  {
    int converted = ioPhysicalType;
    KOVOXA_CALL(_PhysicalTypeConvertor.Convert(converted));
    ioPhysicalType = converted;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
