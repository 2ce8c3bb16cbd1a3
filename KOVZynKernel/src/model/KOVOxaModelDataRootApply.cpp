// Part of KOVOxaModelDataRoot: applications as clients and the model stream reader make and
// remove them. One application is one list element in the applier's apply-to list (its target
// names the applied item, with position, position number and qualifier) and in the applied
// item's apply-by list (its source is the applier). Across field models the target is weak and
// carries the model ID under which the applier's link manager knows the applied item's model.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVZynReferencePath.h"

namespace {
using DataHandle = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ElementHandle = KOVOxaModelRootHandler_KOVOxaModelListElement;

bool IsSetOrEntity(KOVOxaDataType iDataType) {
  return iDataType == KOVOxaDataTypeSet || iDataType == KOVOxaDataTypeEntity;
}
} // namespace

bool KOVOxaModelDataRoot::EntityListIs(KOVOxaListType iType) const {
  if (!IsA(KOVOxaModelClassTypeDataRootEntity))
    return false;
  const KOVOxaModelList* list =
      static_cast<const KOVOxaModelDataRootEntity*>(this)->_ApplyList.GetAccess();
  return list && list->GetListType() == iType;
}

// Everything an application is refused for once both items are known, checked before either
// side is touched: the position and qualifier (the target keeps 6 bits of the position, and
// 13 marks a cleaned target), the applier's kind, and the rule that an entity either applies
// to items or is applied to, never both (a model stream can ask for either). The text of the
// refusal, or null. Applied to itself the item is refused only for its position and qualifier:
// nothing is made.
const char* KOVOxaModelDataRoot::ApplicationRefusal(const KOVOxaModelDataRoot* iApplied,
                                                    const KOVOxaPosition& iPosition,
                                                    const KOVOxaApplyQualifier& iQualifier) const {
  if (iPosition < 0 || iPosition >= KOVOxaPositionLast)
    return "iPosition < 0 || iPosition >= KOVOxaPositionLast";
  if (iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast)
    return "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast";
  if (iApplied == this)
    return nullptr;
  // An item whose data type was changed to Entity has no apply-to list to keep.
  if (!(IsA(KOVOxaModelClassTypeDataRootGroup) || IsA(KOVOxaModelClassTypeDataRootEntity)))
    return "!(IsA(KOVOxaModelClassTypeDataRootGroup) || IsA(KOVOxaModelClassTypeDataRootEntity))";
  if (EntityListIs(KOVOxaListTypeApplyBy))
    return "_ApplyList->GetListType() != KOVOxaListTypeApplyTo";
  if (iApplied && iApplied->EntityListIs(KOVOxaListTypeApplyTo))
    return "_ApplyList->GetListType() != KOVOxaListTypeApplyBy";
  return nullptr;
}

// Both halves of one application: the kind's element in this item's apply-to list, then the
// same element in the applied item's apply-by list (made in the applied item's own model). When
// the second half cannot be made the first is undone. The applier's model is current after.
// Without a guard of its own, to keep the path of every application short: the callee's error
// stands for the caller's call check.
HRESULT KOVOxaModelDataRoot::BindApplication(const DataHandle& iApplied, const int& iModelID,
                                             const unsigned int* iPositionNumber,
                                             const KOVOxaPosition& iPosition,
                                             const KOVOxaApplyQualifier& iQualifier) {
  ElementHandle e;
  HRESULT made;
  // A refused application changes neither side: an apply-to list this call starts goes again.
  const unsigned char hadApplyTo = HadApplyTo();
  if (IsA(KOVOxaModelClassTypeDataRootGroup)) {
    KOVOxaModelDataRootGroup* group = static_cast<KOVOxaModelDataRootGroup*>(this);
    made = iPositionNumber
               ? group->AddApplyTo(iApplied, iModelID, *iPositionNumber, iPosition, iQualifier, e)
               : group->AddApplyTo(iApplied, iModelID, iPosition, e);
  } else {
    KOVOxaModelDataRootEntity* entity = static_cast<KOVOxaModelDataRootEntity*>(this);
    made = iPositionNumber
               ? entity->AddApplyTo(iApplied, iModelID, *iPositionNumber, iPosition, iQualifier, e)
               : entity->AddApplyTo(iApplied, iModelID, iPosition, e);
  }
  if (FAILED(made))
    return made;
  KOVOxaModelFieldModel* thisFieldModel = KOVOxaModelFieldModel::_CurrentFieldModel;
  KOVOxaModelDataRoot* anApplied = iApplied.GetAccess();
  auto undo = [&]() {
    KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
    KOVOxaDisplayErrorScope displayOff(0);
    RemoveInApplyToList(anApplied, iModelID, e.GetAccess());
    if (!hadApplyTo) {
      KOVOxaModelRootHandler_KOVOxaModelList started;
      GetAndRemoveApplyList(started, KOVOxaListTypeApplyTo);
    }
  };
  HRESULT added;
  try {
    added = anApplied->AddInApplyByList(this, e.GetAccess());
  } catch (...) {
    undo(); // a pool that cannot allocate throws
    throw;
  }
  KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
  if (FAILED(added))
    undo();
  return added;
}

HRESULT KOVOxaModelDataRoot::AddApplyTo(const unsigned int& iCount, const int* iApplyTypes,
                                        int* iAppliedEntitiesTag, int* iAppliedEntitiesModelID,
                                        const unsigned int* iPositionNumbers,
                                        const KOVOxaPosition& iPosition,
                                        const KOVOxaApplyQualifier* iApplyToQualifier) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* m = GetFieldModel();
    DataHandle self(this);
    KOVOXA_CHECK(!iApplyTypes, KOVOxaErrorTypeNULL_POINTER, "iApplyTypes");
    KOVOXA_CHECK(!iApplyToQualifier, KOVOxaErrorTypeNULL_POINTER, "iApplyToQualifier");
    KOVOXA_CHECK(!iAppliedEntitiesTag, KOVOxaErrorTypeNULL_POINTER, "iAppliedEntitiesTag");
    KOVOXA_CHECK(!iAppliedEntitiesModelID, KOVOxaErrorTypeNULL_POINTER, "iAppliedEntitiesModelID");
    KOVOxaModelFieldModel::_CurrentFieldModel = m;
    KOVOXA_CHECK(GetDataType() != KOVOxaDataTypeEntity, KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataType() != KOVOxaDataTypeEntity");
    DataHandle anAppliedEntity;
    for (unsigned int iTag = 0; iTag < iCount; ++iTag) {
      KOVOXA_CHECK(!AllowVeryLargeModels() && iAppliedEntitiesTag[iTag] <= 0,
                   KOVOxaErrorTypeINVALID_CONDITION, "iAppliedEntitiesTag[iTag] <= 0");
      // A null array of position numbers is read as no position numbers.
      const unsigned int aPositionNumber = iPositionNumbers ? iPositionNumbers[iTag] : 0;
      const KOVOxaApplyQualifier aQualifier = iApplyToQualifier[iTag];
      if (iApplyTypes[iTag] == 0) {
        KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)iAppliedEntitiesTag[iTag],
                                                       anAppliedEntity, m));
        KOVOxaModelDataRoot* anApplied = anAppliedEntity.GetAccess();
        if (!anApplied || anApplied == this) {
          // Passed over, but not with a position or qualifier out of range.
          const char* refused = ApplicationRefusal(this, iPosition, aQualifier);
          KOVOXA_CHECK(refused, KOVOxaErrorTypeINVALID_CONDITION, refused);
          continue;
        }
        KOVOxaDataType aAppliedEntityDataType;
        KOVOXA_CHECK(!((aAppliedEntityDataType = anApplied->GetDataType()) == KOVOxaDataTypeSet ||
                       aAppliedEntityDataType == KOVOxaDataTypeEntity),
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "!((aAppliedEntityDataType = aAppliedEntity->GetDataType()) == "
                     "KOVOxaDataTypeSet || aAppliedEntityDataType == KOVOxaDataTypeEntity)");
        const char* refused = ApplicationRefusal(anApplied, iPosition, aQualifier);
        KOVOXA_CHECK(refused, KOVOxaErrorTypeINVALID_CONDITION, refused);
        KOVOXA_CALL(BindApplication(anAppliedEntity, -1, &aPositionNumber, iPosition, aQualifier));
      } else if (iApplyTypes[iTag] == 1) {
        // Into a linked model: a weak target not realised, in the apply-to list only, under a
        // model ID that the model's link manager knows.
        const int aModelID = iAppliedEntitiesModelID[iTag];
        KOVOXA_CHECK(aModelID < 0 || aModelID >= m->GetLinkManager()->GetNbLinkedModels(),
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "iAppliedEntitiesModelID[iTag] < 0 || iAppliedEntitiesModelID[iTag] >= "
                     "GetNbLinkedModels()");
        const char* refused = ApplicationRefusal(nullptr, iPosition, aQualifier);
        KOVOXA_CHECK(refused, KOVOxaErrorTypeINVALID_CONDITION, refused);
        ElementHandle e;
        const unsigned int aTag = (unsigned int)iAppliedEntitiesTag[iTag];
        if (IsA(KOVOxaModelClassTypeDataRootGroup))
          KOVOXA_CALL(static_cast<KOVOxaModelDataRootGroup*>(this)->AddApplyTo(
              aTag, aModelID, aPositionNumber, iPosition, aQualifier, e));
        else
          KOVOXA_CALL(static_cast<KOVOxaModelDataRootEntity*>(this)->AddApplyTo(
              aTag, aModelID, aPositionNumber, iPosition, aQualifier, e));
        e->SetElementData(KOVOxaListTypeApplyBy) = this;
      } else {
        KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iApplyTypes[iTag] != 1");
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Both client forms. Without a position number (iPositionNumber null) the kinds make a plain
// target.
HRESULT KOVOxaModelDataRoot::ApplyTo(const DataHandle& iAppliedEntity,
                                     const KOVZynReferencePath* iContext,
                                     const unsigned int* iPositionNumber,
                                     const KOVOxaPosition& iPosition,
                                     const KOVOxaApplyQualifier& iQualifier) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* thisFieldModel = OwnFieldModel();
    DataHandle self(this);
    KOVOXA_CHECK(iAppliedEntity.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iAppliedEntity.IsNull()");
    KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
    KOVOxaModelDataRoot* anApplied = iAppliedEntity.GetAccess();
    const KOVOxaDataType iAppliedEntityDataType = anApplied->GetDataType();
    KOVOXA_CHECK(!(IsSetOrEntity(iAppliedEntityDataType) && GetDataType() == KOVOxaDataTypeEntity),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!((iAppliedEntityDataType == KOVOxaDataTypeSet || iAppliedEntityDataType == "
                 "KOVOxaDataTypeEntity) && GetDataType() == KOVOxaDataTypeEntity)");
    KOVOxaModelFieldModel* anAppliedFieldModel =
        anApplied->GetModelTag() == GetModelTag() ? thisFieldModel : anApplied->GetFieldModel();
    int iApplyToFieldModelID = -1;
    if (!iContext) {
      KOVOXA_CHECK(thisFieldModel != anAppliedFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel != iAppliedEntity->GetFieldModel()");
    } else {
      KOVOXA_CHECK(thisFieldModel != iContext->GetSourceModel(), KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel != iContext->GetSourceModel()");
      KOVOXA_CHECK(thisFieldModel == anAppliedFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel == iAppliedEntity->GetFieldModel()");
      KOVOXA_CHECK(anAppliedFieldModel != iContext->GetTargetModel(),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iAppliedEntity->GetFieldModel() != iContext->GetTargetModel()");
    }
    // After the checks of the models, before the context is registered or anything is bound.
    const char* refused = ApplicationRefusal(anApplied, iPosition, iQualifier);
    KOVOXA_CHECK(refused, KOVOxaErrorTypeINVALID_CONDITION, refused);
    if (iContext) {
      KOVOxaModelExternalLinkManager* aLinkManager = thisFieldModel->GetLinkManager();
      KOVOXA_CALL(aLinkManager->GetModelID(iContext, iApplyToFieldModelID));
      if (iApplyToFieldModelID == -1) {
        KOVOXA_CALL(aLinkManager->AppendLinkedToModel(const_cast<KOVZynReferencePath*>(iContext)));
        KOVOXA_CALL(aLinkManager->GetModelID(iContext, iApplyToFieldModelID));
      }
      KOVOXA_CHECK(iApplyToFieldModelID == -1, KOVOxaErrorTypeINVALID_CONDITION,
                   "iApplyToFieldModelID == -1");
    }
    if (anApplied == this)
      return S_OK;
    KOVOXA_CALL(BindApplication(iAppliedEntity, iApplyToFieldModelID, iPositionNumber, iPosition,
                                iQualifier));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::AddApplyTo(const DataHandle& iAppliedEntity,
                                        const KOVZynReferencePath* iContext,
                                        const unsigned int& iPositionNumber,
                                        const KOVOxaPosition& iPosition,
                                        const KOVOxaApplyQualifier& iQualifier) {
  return ApplyTo(iAppliedEntity, iContext, &iPositionNumber, iPosition, iQualifier);
}

HRESULT KOVOxaModelDataRoot::AddApplyTo(const DataHandle& iAppliedEntity,
                                        const KOVZynReferencePath* iContext,
                                        const KOVOxaPosition& iPosition) {
  return ApplyTo(iAppliedEntity, iContext, nullptr, iPosition, KOVOxaApplyQualifierLast);
}

HRESULT KOVOxaModelDataRoot::RemoveApplyTo(const DataHandle& iAppliedEntity,
                                           const KOVZynReferencePath* iContext) {
  KOVOXA_GUARD;
  {
    // An empty handle is refused here rather than stopping the program on its dereference.
    KOVOXA_CHECK(iAppliedEntity.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iAppliedEntity.IsNull()");
    DataHandle self(this), anApplied(iAppliedEntity);
    KOVOXA_CALL(anApplied->RemoveApplyBy(self, iContext));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::RemoveApplyBy(const DataHandle& iApplyByEntity,
                                           const KOVZynReferencePath* iContext) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* thisFieldModel = GetFieldModel();
    KOVOXA_CHECK(iApplyByEntity.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iApplyByEntity.IsNull()");
    KOVOxaModelDataRoot* anApplier = iApplyByEntity.GetAccess();
    KOVOxaModelFieldModel* ApplyByEntityFieldModel = anApplier->GetFieldModel();
    int anApplyToModelID = -1;
    if (!iContext) {
      KOVOXA_CHECK(thisFieldModel != ApplyByEntityFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel != iApplyByEntity->GetFieldModel()");
    } else {
      // The model ID under which the applier's link manager registered the context; the context
      // leads from the applier's model, as it did when the application was made.
      KOVOXA_CALL(
          ApplyByEntityFieldModel->GetLinkManager()->GetModelID(iContext, anApplyToModelID));
      KOVOXA_CHECK(ApplyByEntityFieldModel != iContext->GetSourceModel(),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel != iContext->GetSourceModel()");
      KOVOXA_CHECK(thisFieldModel == ApplyByEntityFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel == ApplyByEntityFieldModel");
      KOVOXA_CHECK(anApplyToModelID == -1, KOVOxaErrorTypeINVALID_CONDITION,
                   "anApplyToModelID == -1");
    }
    const KOVOxaDataType iAppliedEntityDataType = GetDataType();
    KOVOXA_CHECK(!(IsSetOrEntity(iAppliedEntityDataType) &&
                   iApplyByEntity->GetDataType() == KOVOxaDataTypeEntity),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!((iAppliedEntityDataType == KOVOxaDataTypeSet || iAppliedEntityDataType == "
                 "KOVOxaDataTypeEntity) && iApplyByEntity->GetDataType() == KOVOxaDataTypeEntity)");
    KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
    KOVOxaModelListElement* e = nullptr;
    // An entity that applies to items is applied by none: there is nothing to take out of a
    // list it cannot have.
    if (!EntityListIs(KOVOxaListTypeApplyTo))
      KOVOXA_CALL(RemoveInApplyByList(anApplier, anApplyToModelID, e));
    // The element left the apply-by list; it lives on in the apply-to list until it leaves it.
    ElementHandle hold(e);
    KOVOXA_CALL(anApplier->RemoveInApplyToList(this, anApplyToModelID, e));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::RemoveInApplyToList(KOVOxaModelDataRoot* iAppliedEntity,
                                                 const int& iModelID,
                                                 KOVOxaModelListElement* iElement) {
  KOVOXA_GUARD;
  {
    if (!iElement) {
      KOVOXA_CHECK(iModelID != -1, KOVOxaErrorTypeINVALID_CONDITION, "iApplyToModelID != -1");
    } else {
      KOVOxaModelRoot* anElementData = iElement->GetElementData(KOVOxaListTypeApplyTo);
      KOVOxaModelDataRoot* anElementDataRoot;
      if (anElementData && anElementData->IsAKindOf(KOVOxaModelClassTypeDataRoot)) {
        anElementDataRoot = static_cast<KOVOxaModelDataRoot*>(anElementData);
      } else {
        if (!anElementData || !anElementData->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
          KOVOXA_UNREACHABLE();
        const KOVOxaModelListElementTarget* anApplyTo =
            static_cast<const KOVOxaModelListElementTarget*>(anElementData);
        KOVOXA_CHECK(anApplyTo->GetTargetType() == KOVOxaModelListTargetTypeWeakUnRealized,
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "anApplyTo->GetTargetType() == KOVOxaModelListTargetTypeWeakUnRealized");
        KOVOXA_CHECK(anApplyTo->GetTargetFieldModelID() != iModelID,
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "anApplyTo->GetTargetFieldModelID() != iApplyToModelID");
        anElementDataRoot = anApplyTo->GetTargetData();
      }
      KOVOXA_CHECK(iAppliedEntity != anElementDataRoot, KOVOxaErrorTypeINVALID_CONDITION,
                   "iAppliedEntity != (KOVOxaModelDataRoot*)anElementDataRoot");
    }
    if (IsA(KOVOxaModelClassTypeDataRootGroup))
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootGroup*>(this)->RemoveInApplyToList(
          iAppliedEntity, iModelID, iElement));
    else if (IsA(KOVOxaModelClassTypeDataRootEntity))
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootEntity*>(this)->RemoveInApplyToList(
          iAppliedEntity, iModelID, iElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
