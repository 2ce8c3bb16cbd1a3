// The model factory: creation of data roots and user lists inside its field model.
#include "KOVOxaModelFactory.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaTraces.h"

// Builds the sets, entities, groups, characs and user lists of one field model, which has to be
// bound here first and can be bound once. The data root creators share one path: make the model
// current, check the arguments, take the caller's tag or the model's next one, construct the item,
// check the parent's kind, then call Register. Register links the item to its parent or the
// orphans, raises the model's tag counter if needed and puts the item in the collection. User
// lists have no tag or parent and go straight to the model.
HRESULT KOVOxaModelFactory::SetFieldModel(KOVOxaModelFieldModel* iFieldModel) {
  KOVOXA_ASSERT(iFieldModel, "iFieldModel");
  KOVOXA_ASSERT(!_FieldModel, "!_FieldModel");
  _FieldModel = iFieldModel;
  return S_OK;
}

// Takes a tag rather than just reading one: the model's counter goes up at each call, from 7 to 8
// for instance, and 8 is returned. A creation that fails afterwards does not give its tag back, so
// gaps in the numbering are normal.
unsigned int KOVOxaModelFactory::GetInstanceTag() const {
  KOVOXA_ASSERT(_FieldModel, "_FieldModel");
  return _FieldModel->GetModelDataLastTag(1);
}

// What the data root's constructor would stop on, and a parent of another field model, are
// refused before anything is built or a tag is taken.
static HRESULT CheckCreation(const KOVOxaModelFieldModel* iFieldModel, const int& iPhysicalType,
                             const KOVOxaValue* iCategory,
                             const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent) {
  KOVOXA_GUARD;
  {
    // Types run from 0 to the model's maximum inclusive: with a maximum of 10, type 10 passes and
    // 11 is refused. The negative test comes before the cast, which would turn -1 into a huge
    // number.
    KOVOXA_CHECK(iPhysicalType < 0 || (unsigned)iPhysicalType > iFieldModel->GetLastPhysicalType(),
                 KOVOxaErrorTypeBAD_P_TYPE,
                 "!(iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType)");
    // Characs have no category and pass null, which skips this test. The unsigned cast makes one
    // comparison enough, as a negative value becomes larger than the maximum.
    KOVOXA_CHECK(iCategory && (unsigned)*iCategory > KOVOxaModelDataRootCategoryMax,
                 KOVOxaErrorTypeINVALID_CONDITION, "iCategory > KOVOxaModelDataRootCategoryMax");
    KOVOXA_CHECK(!iParent.IsNull() && iParent->GetFieldModel() != iFieldModel,
                 KOVOxaErrorTypeINVALID_CONDITION, "_FieldModel != iParent->GetFieldModel()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Refuses a tag that is already held. Tag 0 stands for no explicit tag and passes, since the
// creators then draw one from the counter.
HRESULT KOVOxaModelFactory::CheckExplicitTag(const unsigned int& iTag) const {
  KOVOXA_GUARD;
  {
    if (iTag) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot held;
      // The model's collection asked directly; without a model the look-up fails as it did.
      if (_FieldModel)
        _FieldModel->GetModelDataCollection()->FindFromKey(held, &iTag);
      else
        KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag(iTag, held, _FieldModel));
      KOVOXA_CHECK(!held.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "duplicate data tag");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Last step of the three data root creators, run once the item is held by a handle. A null parent
// with iOrphan at 0 leaves the item in the collection alone, neither child nor orphan.
HRESULT KOVOxaModelFactory::Register(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioCreated,
                                     const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                                     KOVOxaModelRootHandler_KOVOxaModelDataRoot& oItem,
                                     const unsigned int& iTag, unsigned char iOrphan) const {
  KOVOXA_GUARD;
  {
    if (iParent.IsNull()) {
      if (iOrphan)
        KOVOXA_CALL(_FieldModel->InsertOrphanModelData(ioCreated.GetAccess()));
    } else {
      // Both halves of the link, the first undone when the second fails.
      KOVOXA_CALL(KOVOxaModelDataRoot::LinkChild(iParent.GetAccess(), ioCreated.GetAccess()));
    }
    // Keeps the counter at or above the explicit tags, so that automatic ones cannot collide with
    // them. With the counter at 5, tag 12 moves it to 12 and the next automatic tag is 13; tag 3
    // leaves it at 5. SetModelDataLastTag accepts no lower value, hence the test.
    if (iTag > _FieldModel->GetModelDataLastTag(0))
      KOVOXA_CALL(_FieldModel->SetModelDataLastTag(iTag));
    if (&oItem != &ioCreated)
      oItem = ioCreated;
    // The collection comes last, so an item whose parent link failed is never counted or listed.
    KOVOXA_CALL(_FieldModel->InsertInModelDataCollection(oItem));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelFactory::CreateSet(const int& iSetPhysicalType, const KOVOxaValue& iSetCategory,
                                      const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                                      KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet,
                                      const unsigned int& iSetTag, unsigned char iOrphan) const {
  KOVOXA_GUARD;
  // The new item stays in this local handle until Register has linked it, so oSet may be the same
  // handle as iParent without losing the parent.
  KOVOxaModelRootHandler_KOVOxaModelDataRoot aCreated;
  {
    // This comes before the checks, so even a refused creation leaves the factory's model as the
    // current one.
    KOVOxaModelFieldModel::_CurrentFieldModel = _FieldModel;
    KOVOXA_CHECK(!_FieldModel, KOVOxaErrorTypeNULL_POINTER, "_FieldModel");
    KOVOXA_CALL(CheckCreation(_FieldModel, iSetPhysicalType, &iSetCategory, iParent));
    KOVOXA_CALL(CheckExplicitTag(iSetTag));
    KOVOxaModelDataRootSet* aCreatedSet = new KOVOxaModelDataRootSet(
        iSetTag ? iSetTag : GetInstanceTag(), iSetPhysicalType, iSetCategory);
    KOVOXA_CHECK(!aCreatedSet, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aCreatedSet = new KOVOxaModelDataRootSet(iSetTag?iSetTag:GetInstanceTag(), "
                 "iSetPhysicalType, iSetCategory)");
    aCreated = aCreatedSet;
    if (!iParent.IsNull()) {
      KOVOXA_CHECK(!iParent->IsA(KOVOxaModelClassTypeDataRootSet), KOVOxaErrorTypeINVALID_CONDITION,
                   "!iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootSet))");
      const KOVOxaDataType iParentDataType = iParent->GetDataType();
      KOVOXA_CHECK(iParentDataType != KOVOxaDataTypeSet, KOVOxaErrorTypeINVALID_CONDITION,
                   "iParentDataType != KOVOxaDataTypeSet");
    }
    KOVOXA_CALL(Register(aCreated, iParent, oSet, iSetTag, iOrphan));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Chooses the class from the category: KOVOxaValueGroup gives a group, any other category a plain
// entity. The rest of the path is the same for both.
HRESULT KOVOxaModelFactory::CreateEntity(const int& iEntityPhysicalType,
                                         const KOVOxaValue& iEntityCategory,
                                         const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
                                         KOVOxaModelRootHandler_KOVOxaModelDataRoot& oEntity,
                                         const unsigned int& iEntityTag,
                                         unsigned char iOrphan) const {
  KOVOXA_GUARD;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot aCreated;
  {
    KOVOxaModelFieldModel::_CurrentFieldModel = _FieldModel;
    KOVOXA_CHECK(!_FieldModel, KOVOxaErrorTypeNULL_POINTER, "_FieldModel");
    KOVOXA_CALL(CheckCreation(_FieldModel, iEntityPhysicalType, &iEntityCategory, iParent));
    KOVOXA_CALL(CheckExplicitTag(iEntityTag));
    if (iEntityCategory == KOVOxaValueGroup) {
      KOVOxaModelDataRootGroup* aCreatedEntity = new KOVOxaModelDataRootGroup(
          iEntityTag ? iEntityTag : GetInstanceTag(), iEntityPhysicalType, iEntityCategory);
      KOVOXA_CHECK(!aCreatedEntity, KOVOxaErrorTypeBAD_ALLOCATION,
                   "aCreatedEntity = new KOVOxaModelDataRootGroup(iEntityTag?iEntityTag:"
                   "GetInstanceTag(), iEntityPhysicalType, iEntityCategory)");
      aCreated = aCreatedEntity;
    } else {
      KOVOxaModelDataRootEntity* aCreatedEntity = new KOVOxaModelDataRootEntity(
          iEntityTag ? iEntityTag : GetInstanceTag(), iEntityPhysicalType, iEntityCategory);
      KOVOXA_CHECK(!aCreatedEntity, KOVOxaErrorTypeBAD_ALLOCATION,
                   "aCreatedEntity = new KOVOxaModelDataRootEntity(iEntityTag?iEntityTag:"
                   "GetInstanceTag(), iEntityPhysicalType, iEntityCategory)");
      aCreated = aCreatedEntity;
    }
    if (!iParent.IsNull()) {
      KOVOXA_CHECK(iParent->IsA(KOVOxaModelClassTypeDataRootCharac),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))");
      const KOVOxaDataType iParentDataType = iParent->GetDataType();
      KOVOXA_CHECK(iParentDataType != KOVOxaDataTypeSet && iParentDataType != KOVOxaDataTypeEntity,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iParentDataType != KOVOxaDataTypeSet && iParentDataType != "
                   "KOVOxaDataTypeEntity");
    }
    KOVOXA_CALL(Register(aCreated, iParent, oEntity, iEntityTag, iOrphan));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Checks the value layout before construction: the repeat must be at least 1, and
// ComputeValuesAreaSize must return a size other than 0, which is its sign of refusal. The item is
// then built and registered like the others, under a parent that may be anything but a charac.
HRESULT KOVOxaModelFactory::CreateCharac(
    const int& iCharacPhysicalType, const KOVOxaValue& iCharacValueType,
    const KOVOxaMathType& iCharacMathType, const unsigned int& iCharacDimension,
    const int& iCharacRepeat, const KOVOxaValuesDistributionMode& iDistributionMode,
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent,
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oCharac, const unsigned int& iCharacTag,
    unsigned char iOrphan) const {
  KOVOXA_GUARD;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot aCreated;
  {
    KOVOxaModelFieldModel::_CurrentFieldModel = _FieldModel;
    KOVOXA_CHECK(!_FieldModel, KOVOxaErrorTypeNULL_POINTER, "_FieldModel");
    KOVOXA_CALL(CheckCreation(_FieldModel, iCharacPhysicalType, nullptr, iParent));
    // Tested first because the repeat is cast to unsigned for the size computation, where a
    // negative one would become huge.
    if (iCharacRepeat <= 0) {
      if (KOVOxaIsTracingErrors())
        Tra_OXATraceExpli.TraPutLN("Repeat can not be Negative or NULL...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iCharacRepeat <= 0");
    }
    // A definition the table refuses, or an area too large to describe, has recorded why.
    KOVOXA_CALL(KOVOxaModelDataRootCharacTable::ComputeValuesAreaSize(
                    iCharacMathType, iCharacValueType, (int)iCharacDimension,
                    (unsigned int)iCharacRepeat) == 0
                    ? E_FAIL
                    : S_OK);
    KOVOXA_CALL(CheckExplicitTag(iCharacTag));
    KOVOxaModelDataRootCharac* aCreatedCharac = new KOVOxaModelDataRootCharac(
        iCharacTag ? iCharacTag : GetInstanceTag(), iCharacPhysicalType, iCharacValueType,
        iCharacMathType, iCharacDimension, iCharacRepeat, iDistributionMode);
    KOVOXA_CHECK(!aCreatedCharac, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aCreatedCharac = new KOVOxaModelDataRootCharac(iCharacTag?iCharacTag:"
                 "GetInstanceTag(), iCharacPhysicalType, iCharacValueType, iCharacMathType, "
                 "iCharacDimension, iCharacRepeat, iDistributionMode)");
    aCreated = aCreatedCharac;
    if (!iParent.IsNull())
      KOVOXA_CHECK(iParent->IsA(KOVOxaModelClassTypeDataRootCharac),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iParent->IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))");
    KOVOXA_CALL(Register(aCreated, iParent, oCharac, iCharacTag, iOrphan));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The list gets no tag and stays out of the data collection; InsertListUser is what makes the
// model know it.
HRESULT KOVOxaModelFactory::CreateUserList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel::_CurrentFieldModel = _FieldModel;
    KOVOXA_CHECK(!_FieldModel, KOVOxaErrorTypeNULL_POINTER, "_FieldModel");
    oList = new KOVOxaModelList(KOVOxaListTypeUser, 0);
    KOVOXA_CALL(_FieldModel->InsertListUser(oList));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
