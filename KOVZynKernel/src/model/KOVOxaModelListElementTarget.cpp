// The element target: a strong target or a weak one (realised or not), and its realisation
// across field models.
#include "KOVOxaModelListElementTarget.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelListElement.h"

namespace {
// Holds what a list element points at, in one of three forms: a strong handle, a weak target with
// its data at hand, or a weak target that knows only a data tag and a field model ID. Handle and
// weak pointer share one storage, and the target type says which is valid, so the two have to
// change together. RealizeTarget swaps the tag and ID for the data and enters the element in the
// item's ApplyBy list; UnRealizeTarget goes the other way. CleanMembers releases the form held and
// leaves the type undefined.
typedef KOVOxaModelRootHandler_KOVOxaModelDataRoot DataHandle;

// The weak target's own destructor, then its memory back to its pool.
void DestroyWeakTarget(KOVOxaModelListWeakTarget* iWeakTarget) {
  if (!iWeakTarget)
    return;
  // The delete has to go through the concrete class, so that this class's destructor and operator
  // delete are the ones used; the weak target's own type tells which it is.
  if (iWeakTarget->GetType() == KOVOxaModelListTargetTypeWeakRealized)
    delete static_cast<KOVOxaModelListWeakTargetRealized*>(iWeakTarget);
  else
    delete static_cast<KOVOxaModelListWeakTargetUnRealized*>(iWeakTarget);
}

// Restores the current field model and pool set on every way out of a realisation.
struct CurrentModelKeeper {
  CurrentModelKeeper()
      : _Model(KOVOxaModelFieldModel::_CurrentFieldModel),
        _PoolSet(KOVOxaModelFieldModel::_ModelPoolSetId) {}
  // The pool set is written after the model, so the saved value stands whatever the model switch
  // does to it.
  ~CurrentModelKeeper() {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model);
    KOVOxaModelFieldModel::_ModelPoolSetId = _PoolSet;
  }
  // A plain pointer, so the model that was current has to outlive the keeper.
  KOVOxaModelFieldModel* _Model;
  unsigned int _PoolSet;
};
} // namespace

KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(const DataHandle& iDataRoot,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTarget, iDataRoot, iPosition) {}

KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(const DataHandle& iDataRoot,
                                                           int iFieldModelID,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTarget, iDataRoot, iFieldModelID,
                                   iPosition) {}

KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(int iDataTag, int iFieldModelID,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTarget, iDataTag, iFieldModelID,
                                   iPosition) {}

// The forms taking a class type do the real work, and let the positioned class pass its own type
// down to the root; the public ones above pass the plain type.
KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType,
                                                           const DataHandle& iDataRoot,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelRoot(iClassType) {
  KOVOXA_ASSERT(!iDataRoot.IsNull(), "!iDataRoot.IsNull()");
  // The storage is shared with the weak pointer, so the handle is built in place by hand, and
  // CleanMembers has to destroy it by hand as well.
  new (&_WeakOrStrongTarget._StrongTarget) DataHandle(iDataRoot);
  // The type is set only once the storage holds a live handle, as every later access trusts the
  // type to choose between handle and pointer.
  SetTypeAndPosition(KOVOxaModelListTargetTypeStrong, iPosition);
}

// A weak target that starts out realised. The model ID is kept beside the data because
// UnRealizeTarget needs it to get back to the tag and ID form.
KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType,
                                                           const DataHandle& iDataRoot,
                                                           int iFieldModelID,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelRoot(iClassType) {
  KOVOXA_ASSERT(!iDataRoot.IsNull(), "!iDataRoot.IsNull()");
  // The weak target is created inside the assertion's condition, so the condition must be
  // evaluated even where a failed one would be ignored.
  KOVOXA_ASSERT((_WeakOrStrongTarget._WeakTarget =
                     new KOVOxaModelListWeakTargetRealized(iDataRoot, iFieldModelID)) != NULL,
                "(_WeakOrStrongTarget._WeakTarget = new "
                "KOVOxaModelListWeakTargetRealized(iDataRoot, iFieldModelID)) != NULL");
  SetTypeAndPosition(KOVOxaModelListTargetTypeWeakRealized, iPosition);
}

// Only the two numbers are stored and neither is checked here: a tag of -1 or an ID that leads
// nowhere comes to light when RealizeTarget runs.
KOVOxaModelListElementTarget::KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType,
                                                           int iDataTag, int iFieldModelID,
                                                           KOVOxaPosition iPosition)
    : KOVOxaModelRoot(iClassType) {
  KOVOXA_ASSERT((_WeakOrStrongTarget._WeakTarget =
                     new KOVOxaModelListWeakTargetUnRealized(iDataTag, iFieldModelID)) != NULL,
                "(_WeakOrStrongTarget._WeakTarget = new "
                "KOVOxaModelListWeakTargetUnRealized(iDataTag, iFieldModelID)) != NULL");
  SetTypeAndPosition(KOVOxaModelListTargetTypeWeakUnRealized, iPosition);
}

// The type is undefined after CleanMembers, so a getter that starts with this check stops on a
// cleaned target instead of reading the emptied storage.
void KOVOxaModelListElementTarget::CheckDefined() const {
  KOVOXA_ASSERT(GetTargetType() != KOVOxaModelListTargetTypeUndefined,
                "GetTargetType() != KOVOxaModelListTargetTypeUndefined");
}

// Null for a strong or an undefined target, so that a strong handle's storage is never handed out
// as a weak pointer. Callers have to test the result.
KOVOxaModelListWeakTarget* KOVOxaModelListElementTarget::GetWeakTarget() const {
  const KOVOxaModelListTargetType type = GetTargetType();
  if (type == KOVOxaModelListTargetTypeWeakRealized ||
      type == KOVOxaModelListTargetTypeWeakUnRealized)
    return _WeakOrStrongTarget._WeakTarget;
  return nullptr;
}

// The number lives only in the positioned class, so the cast holds only if IsPositioned is true
// for objects of that class alone. A plain target gives 0, which a caller cannot tell from a
// stored 0.
unsigned int KOVOxaModelListElementTarget::GetPositionNumber() const {
  return IsPositioned()
             ? static_cast<const KOVOxaModelListElementTargetPositioned*>(this)->_PositionNumber
             : 0;
}

KOVOxaApplyQualifier KOVOxaModelListElementTarget::GetPositionQualifier() const {
  return IsPositioned()
             ? static_cast<const KOVOxaModelListElementTargetPositioned*>(this)->_PositionQualifier
             : KOVOxaApplyQualifierNone;
}

// Gives the data as it stands and does not try to realise a weak target; the pointer is a plain
// one, not a handle.
KOVOxaModelDataRoot* KOVOxaModelListElementTarget::GetTargetData() const {
  CheckDefined();
  if (GetTargetType() == KOVOxaModelListTargetTypeStrong)
    return _WeakOrStrongTarget._StrongTarget.GetAccess();
  KOVOxaModelListWeakTarget* aWeakTarget;
  KOVOXA_ASSERT((aWeakTarget = GetWeakTarget()) != NULL, "(aWeakTarget = GetWeakTarget()) != NULL");
  return aWeakTarget->GetTargetData();
}

// The tag comes from the data itself for a strong target and from the weak target otherwise, so an
// unrealised one can answer too. A failed check gives -1, and RealizeTarget relies on that value
// to refuse a target without a usable tag.
int KOVOxaModelListElementTarget::GetTargetDataTag() const {
  CheckDefined();
  KOVOXA_GUARD;
  {
    if (GetTargetType() == KOVOxaModelListTargetTypeStrong) {
      const KOVOxaModelDataRoot* data = _WeakOrStrongTarget._StrongTarget.GetAccess();
      KOVOXA_CHECK(!data, KOVOxaErrorTypeNULL_POINTER, "_WeakOrStrongTarget._StrongTarget");
      return (int)data->GetDataTag();
    }
    KOVOxaModelListWeakTarget* aWeakTarget = GetWeakTarget();
    KOVOXA_CHECK(!aWeakTarget, KOVOxaErrorTypeNULL_POINTER, "aWeakTarget = GetWeakTarget()");
    return aWeakTarget->GetTargetDataTag();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return -1;
}

// A strong target has no model ID and gives -1 without an error, the same value as a failed check,
// so -1 alone does not show a failure.
int KOVOxaModelListElementTarget::GetTargetFieldModelID() const {
  CheckDefined();
  KOVOXA_GUARD;
  {
    if (GetTargetType() == KOVOxaModelListTargetTypeStrong)
      return -1;
    KOVOxaModelListWeakTarget* aWeakTarget = GetWeakTarget();
    KOVOXA_CHECK(!aWeakTarget, KOVOxaErrorTypeNULL_POINTER, "aWeakTarget = GetWeakTarget()");
    return aWeakTarget->GetTargetFieldModelID();
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return -1;
}

int KOVOxaModelListElementTarget::IsRealizedTarget() const {
  CheckDefined();
  // A strong target counts as realised, as it holds its data directly; only the tag and ID form
  // gives 0.
  return GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized;
}

int KOVOxaModelListElementTarget::IsTargetDataDead() const {
  CheckDefined();
  // A strong target asks the data for its state, and an empty handle counts as not dead.
  if (GetTargetType() == KOVOxaModelListTargetTypeStrong)
    return !_WeakOrStrongTarget._StrongTarget.IsNull() &&
           _WeakOrStrongTarget._StrongTarget->IsDead();
  KOVOxaModelListWeakTarget* aWeakTarget;
  KOVOXA_ASSERT((aWeakTarget = GetWeakTarget()) != NULL, "(aWeakTarget = GetWeakTarget()) != NULL");
  return aWeakTarget->IsTargetDataDead();
}

// Only a weak target carries a dead bit of its own. The check names the refused cases: for a
// strong or undefined target the call fails and changes nothing.
HRESULT KOVOxaModelListElementTarget::SetIsTargetDataDead(unsigned char iIsDead) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(GetTargetType() == KOVOxaModelListTargetTypeUndefined ||
                     GetTargetType() == KOVOxaModelListTargetTypeStrong,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "GetTargetType() == KOVOxaModelListTargetTypeUndefined || GetTargetType() == "
                 "KOVOxaModelListTargetTypeStrong");
    KOVOxaModelListWeakTarget* aWeakTarget = GetWeakTarget();
    KOVOXA_CHECK(!aWeakTarget, KOVOxaErrorTypeNULL_POINTER, "aWeakTarget = GetWeakTarget()");
    aWeakTarget->SetIsTargetDataDead(iIsDead);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Must run once per target: a second call meets the undefined type and trips the first assertion,
// which is why InternalDestructor looks at the type beforehand.
void KOVOxaModelListElementTarget::CleanMembers() {
  KOVOXA_ASSERT(GetTargetType() != KOVOxaModelListTargetTypeUndefined,
                "_RootHeader._ShortBitFields._RootShortBitFields._ListElementTargetBitFields._"
                "ListElementTargetType != KOVOxaModelListTargetTypeUndefined");
  if (GetTargetType() == KOVOxaModelListTargetTypeStrong) {
    KOVOXA_ASSERT(!_WeakOrStrongTarget._StrongTarget.IsNull(),
                  "_WeakOrStrongTarget._StrongTarget != NULL");
    // Ends the handle that the strong constructor built in place; the shared storage would not do
    // this by itself.
    _WeakOrStrongTarget._StrongTarget.~DataHandle();
  } else {
    DestroyWeakTarget(_WeakOrStrongTarget._WeakTarget);
  }
  _WeakOrStrongTarget._WeakTarget = nullptr;
  // Set after the release, because the type was needed to choose between destroying a handle and
  // deleting a weak target.
  SetTypeAndPosition(KOVOxaModelListTargetTypeUndefined, KOVOxaPositionLast);
}

void KOVOxaModelListElementTarget::InternalDestructor(KOVOxaModelRoot* iObject) {
  // A target already cleaned has nothing left to release; cleaning it twice would stop the
  // program when its last handle goes.
  KOVOxaModelListElementTarget* aTarget = static_cast<KOVOxaModelListElementTarget*>(iObject);
  if (aTarget->GetTargetType() != KOVOxaModelListTargetTypeUndefined)
    aTarget->CleanMembers();
  KOVOxaModelRoot::InternalDestructor(iObject);
}

// Turns a tag and ID into data: the source model's link manager finds the model for the ID, that
// model gives the item for the tag, and the element joins the item's ApplyBy list. With tag 40 and
// ID 2, it looks up model 2 as the source model knows it, then item 40 in that model. A strong,
// undefined or already realised target returns S_OK untouched, so repeated calls do no harm.
HRESULT KOVOxaModelListElementTarget::RealizeTarget(
    const KOVOxaModelRootHandler_KOVOxaModelRoot& iSourceData,
    const KOVOxaModelListElement* iModelListElementOwnerPtr, KOVOxaListType iListType) {
  if (GetTargetType() != KOVOxaModelListTargetTypeWeakUnRealized)
    return S_OK;
  KOVOXA_ASSERT(iListType == KOVOxaListTypeApplyTo || iListType == KOVOxaListTypeApplyBy,
                "iListType == KOVOxaListTypeApplyTo || iListType == KOVOxaListTypeApplyBy");
  KOVOXA_ASSERT(KOVOxaModelFieldModel::_CurrentFieldModel,
                "KOVOxaModelFieldModel::_CurrentFieldModel");
  // Built before the first check, so that the failure exits and the rethrow below also give the
  // caller its current model back.
  CurrentModelKeeper aKeeper;
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iSourceData.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "iSourceData.IsNull()");
    KOVOXA_CHECK(!iModelListElementOwnerPtr, KOVOxaErrorTypeNULL_POINTER,
                 "iModelListElementOwnerPtr");
    DataHandle aSourceDataRoot(iSourceData);
    KOVOxaModelFieldModel* aSourceModel = aSourceDataRoot->GetFieldModel();
    KOVOXA_CHECK(!aSourceModel, KOVOxaErrorTypeNULL_POINTER,
                 "aSourceModel = aSourceDataRoot->GetFieldModel()");
    const KOVOxaModelExternalLinkManager* aSourceModelLinkManager;
    KOVOXA_CHECK(!(aSourceModelLinkManager = aSourceModel->GetLinkManager()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aSourceModelLinkManager = aSourceModel->GetLinkManager()");
    KOVOxaModelListWeakTarget* aWeakTarget = GetWeakTarget();
    KOVOXA_CHECK(!aWeakTarget, KOVOxaErrorTypeNULL_POINTER, "aWeakTarget = GetWeakTarget()");
    int TargetDataTag;
    KOVOXA_CHECK((TargetDataTag = aWeakTarget->GetTargetDataTag()) == -1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(TargetDataTag = aWeakTarget->GetTargetDataTag()) == -1");
    const int TargetModelId = aWeakTarget->GetTargetFieldModelID();
    KOVOxaModelFieldModel* aTargetModel = nullptr;
    // The ID has a meaning only relative to the source model, so its own link manager has to
    // resolve it, not that of the current model.
    KOVOXA_CALL(aSourceModelLinkManager->GetModelFromID(TargetModelId, aTargetModel));
    DataHandle aTargetDataRoot;
    KOVOXA_CALL(
        KOVOxaModelFieldModel::LinkWithTag((unsigned)TargetDataTag, aTargetDataRoot, aTargetModel));
    // The lookup can report success and still leave the handle empty, so the result is tested
    // apart from the status.
    KOVOXA_CHECK(aTargetDataRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "aTargetDataRoot.IsNull()");
    // The new weak target belongs to an element of the source model, so that model is made
    // current, with pool set 0, before the allocation.
    KOVOxaModelFieldModel::SetCurrentFieldModel(aSourceModel);
    KOVOxaModelFieldModel::_ModelPoolSetId = 0;
    KOVOxaModelListWeakTarget* aNewWeakTarget;
    KOVOXA_CHECK(
        !(aNewWeakTarget = new KOVOxaModelListWeakTargetRealized(aTargetDataRoot, TargetModelId)),
        KOVOxaErrorTypeBAD_ALLOCATION,
        "aNewWeakTarget = new KOVOxaModelListWeakTargetRealized(aTargetDataRoot, "
        "TargetModelId)");
    // Type and pointer change before the element is offered to the item, so the item meets a
    // target that is already realised. The old weak target stays alive in aWeakTarget until the
    // item has accepted.
    SetType(KOVOxaModelListTargetTypeWeakRealized);
    _WeakOrStrongTarget._WeakTarget = aNewWeakTarget;
    // A realised target always sits in its item's ApplyBy list: when the item cannot take the
    // element (it refuses it, or its own pools cannot grow the list and throw), the target goes
    // back to the tag and ID it had, the very weak target it had, dead bit included.
    auto aGoBack = [&]() {
      SetType(KOVOxaModelListTargetTypeWeakUnRealized);
      _WeakOrStrongTarget._WeakTarget = aWeakTarget;
      // Destroyed only after the storage points at the old weak target again, so the member never
      // refers to freed memory.
      DestroyWeakTarget(aNewWeakTarget);
    };
    HRESULT anAdded;
    try {
      anAdded = aTargetDataRoot->AddInApplyByList(
          const_cast<KOVOxaModelListElement*>(iModelListElementOwnerPtr));
    } catch (...) {
      aGoBack();
      throw;
    }
    if (FAILED(anAdded)) {
      aGoBack();
      // The status is known to be a failure here, so this takes the failure exit and skips the
      // destroy below, which would delete the weak target just put back.
      KOVOXA_CALL(anAdded);
    }
    // From here there is no going back, so the tag and ID form can be released.
    DestroyWeakTarget(aWeakTarget);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The reverse of RealizeTarget: it notes the item's tag, keeps the model ID, and puts a tag and ID
// form in place of the data. An item with tag 40 reached through ID 2 becomes the pair 40 and 2,
// which a later realisation can follow back. Other target types return S_OK untouched.
HRESULT KOVOxaModelListElementTarget::UnRealizeTarget(
    const KOVOxaModelRootHandler_KOVOxaModelRoot& iSourceData,
    const KOVOxaModelListElement* iModelListElementOwnerPtr, KOVOxaListType iListType) {
  if (GetTargetType() != KOVOxaModelListTargetTypeWeakRealized)
    return S_OK;
  KOVOXA_ASSERT(iListType == KOVOxaListTypeApplyBy || iListType == KOVOxaListTypeApplyTo,
                "iListType == KOVOxaListTypeApplyBy || iListType == KOVOxaListTypeApplyTo");
  KOVOXA_ASSERT(KOVOxaModelFieldModel::_CurrentFieldModel,
                "KOVOxaModelFieldModel::_CurrentFieldModel");
  CurrentModelKeeper aKeeper;
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iSourceData.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "iSourceData.IsNull()");
    KOVOXA_CHECK(!iModelListElementOwnerPtr, KOVOxaErrorTypeNULL_POINTER,
                 "iModelListElementOwnerPtr");
    DataHandle aSourceDataRoot(iSourceData);
    KOVOxaModelFieldModel* aSourceModel = aSourceDataRoot->GetFieldModel();
    KOVOXA_CHECK(!aSourceModel, KOVOxaErrorTypeNULL_POINTER,
                 "aSourceModel = aSourceDataRoot->GetFieldModel()");
    const KOVOxaModelExternalLinkManager* aSourceModelLinkManager;
    KOVOXA_CHECK(!(aSourceModelLinkManager = aSourceModel->GetLinkManager()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aSourceModelLinkManager = aSourceModel->GetLinkManager()");
    KOVOxaModelListWeakTarget* aWeakTarget = GetWeakTarget();
    KOVOXA_CHECK(!aWeakTarget, KOVOxaErrorTypeNULL_POINTER, "aWeakTarget = GetWeakTarget()");
    // This handle keeps the item within reach after the old weak target is destroyed; its dead
    // state and its ApplyBy list are still needed below.
    DataHandle aTargetDataRoot;
    KOVOXA_CHECK((aTargetDataRoot = aWeakTarget->GetTargetData()).IsNull(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(aTargetDataRoot = aWeakTarget->GetTargetData()).IsNull()");
    int TargetDataTag;
    // Read from the item and refused if it is -1, since RealizeTarget would reject such a tag and
    // the link could not be restored.
    KOVOXA_CHECK((TargetDataTag = (int)aTargetDataRoot->GetDataTag()) == -1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(TargetDataTag = aTargetDataRoot->GetDataTag()) == -1");
    const int TargetModelId = aWeakTarget->GetTargetFieldModelID();
    KOVOxaModelFieldModel* aTargetModel = aTargetDataRoot->GetFieldModel();
    KOVOXA_CHECK(!aTargetModel, KOVOxaErrorTypeNULL_POINTER,
                 "aTargetModel = aTargetDataRoot->GetFieldModel()");
    // Checks that the ID still leads to the item's model before the data is given up; otherwise
    // the stored pair would point elsewhere or nowhere.
    KOVOXA_CHECK(
        !aSourceModelLinkManager->LocateLinkedToModelFromID(aTargetModel, TargetModelId),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!aSourceModelLinkManager->LocateLinkedToModelFromID(aTargetModel, TargetModelId)");
    KOVOxaModelFieldModel::SetCurrentFieldModel(aSourceModel);
    KOVOxaModelFieldModel::_ModelPoolSetId = 0;
    KOVOxaModelListWeakTarget* aNewWeakTarget;
    KOVOXA_CHECK(
        !(aNewWeakTarget = new KOVOxaModelListWeakTargetUnRealized(TargetDataTag, TargetModelId)),
        KOVOxaErrorTypeBAD_ALLOCATION,
        "aNewWeakTarget = new KOVOxaModelListWeakTargetUnRealized(TargetDataTag, TargetModelId)");
    SetType(KOVOxaModelListTargetTypeWeakUnRealized);
    _WeakOrStrongTarget._WeakTarget = aNewWeakTarget;
    DestroyWeakTarget(aWeakTarget);
    // The new weak target has to learn the item's dead state, as it can no longer ask the item.
    // This works only after the type and pointer are in place, because the call goes through
    // GetWeakTarget.
    KOVOXA_CALL(SetIsTargetDataDead(aTargetDataRoot->IsDead()));
    // Coming from the ApplyTo side, the element still sits in the item's ApplyBy list and is taken
    // out here. For ApplyBy that list is left as it is, so the caller has to deal with the
    // element's place in it.
    if (iListType == KOVOxaListTypeApplyTo)
      KOVOXA_CALL(
          aTargetDataRoot->UnchainInApplyByList(KOVOxaModelRootHandler_KOVOxaModelListElement(
              const_cast<KOVOxaModelListElement*>(iModelListElementOwnerPtr))));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The positioned class type goes down to the root so that the object can be recognised as this
// class later; the number and qualifier are copied, so the references need not outlive the call.
KOVOxaModelListElementTargetPositioned::KOVOxaModelListElementTargetPositioned(
    const DataHandle& iDataRoot, const KOVOxaPosition& iPosition,
    const unsigned int& iPositionNumber, const KOVOxaApplyQualifier& iQualifier)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTargetPositioned, iDataRoot,
                                   iPosition),
      _PositionNumber(iPositionNumber), _PositionQualifier(iQualifier) {}

KOVOxaModelListElementTargetPositioned::KOVOxaModelListElementTargetPositioned(
    const DataHandle& iDataRoot, const int& iFieldModelID, const KOVOxaPosition& iPosition,
    const unsigned int& iPositionNumber, const KOVOxaApplyQualifier& iQualifier)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTargetPositioned, iDataRoot,
                                   iFieldModelID, iPosition),
      _PositionNumber(iPositionNumber), _PositionQualifier(iQualifier) {}

// Position data does not depend on the target being realised: number and qualifier sit outside the
// shared storage, so realising and unrealising leave them alone.
KOVOxaModelListElementTargetPositioned::KOVOxaModelListElementTargetPositioned(
    const int& iDataTag, const int& iFieldModelID, const KOVOxaPosition& iPosition,
    const unsigned int& iPositionNumber, const KOVOxaApplyQualifier& iQualifier)
    : KOVOxaModelListElementTarget(KOVOxaModelClassTypeListElementTargetPositioned, iDataTag,
                                   iFieldModelID, iPosition),
      _PositionNumber(iPositionNumber), _PositionQualifier(iQualifier) {}

void KOVOxaModelListElementTargetPositioned::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelListElementTargetPositioned* aTarget =
      static_cast<KOVOxaModelListElementTargetPositioned*>(iObject);
  // Number and qualifier get end values before the base releases the target; the base call comes
  // last because it finishes off the object.
  aTarget->_PositionNumber = 0xFFFFFFFFu;
  aTarget->_PositionQualifier = KOVOxaApplyQualifierLast;
  KOVOxaModelListElementTarget::InternalDestructor(iObject);
}
