// Part of KOVOxaModelFieldModel: the suppression of data roots, one item, every item of a list
// or every item of a physical type, and the cleaning of the items they impacted.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaTraces.h"
#include "KOVSysSimpleHashTable.h"

#include <new>

// Nodes, elements and characteristics are suppressed without a table: their apply lists are
// cleaned on both sides at once.
bool KOVOxaModelFieldModel::SuppressedWithoutTable(const KOVOxaModelDataRoot* iItem) {
  if (iItem->GetDataType() == KOVOxaDataTypeCharac)
    return true;
  const KOVOxaValue aCategory = iItem->GetDataCategory();
  return iItem->GetDataType() == KOVOxaDataTypeEntity &&
         (aCategory == KOVOxaValueNode || aCategory == KOVOxaValueElement);
}

void KOVOxaModelFieldModel::DetachParentsForSuppress(KOVOxaModelDataRoot* iData) {
  KOVOxaModelDataRoot* aModelDataPtr = iData;
  KOVOxaModelList* aParentListPtr = nullptr;
  KOVOXA_ASSERT(SUCCEEDED(aModelDataPtr->GetParentListForSuppress(aParentListPtr)),
                "SUCCEEDED(aModelDataPtr->GetParentListForSuppress(aParentListPtr))");
  if (!aParentListPtr)
    return;
  KOVOxaModelRootHandler_KOVOxaModelList hold(aParentListPtr);
  KOVOxaModelRootHandler_KOVOxaModelRoot aParent;
  for (aParentListPtr->First(aParent); !aParent.IsNull(); aParentListPtr->First(aParent)) {
    KOVOxaModelListElement* aParentListElementPtr;
    KOVOxaModelDataRoot* aParentDataPtr;
    KOVOxaModelList* aChildrenListPtr;
    KOVOXA_ASSERT(aParentListElementPtr = aParentListPtr->CurrentListElement(),
                  "(aParentListElementPtr = aParentListPtr->CurrentListElement())");
    KOVOXA_ASSERT(aParentDataPtr = (KOVOxaModelDataRoot*)aParent.operator KOVOxaModelRoot*(),
                  "(aParentDataPtr = (KOVOxaModelDataRoot*)aParent.operator KOVOxaModelRoot*())");
    KOVOXA_ASSERT(aChildrenListPtr = aParentDataPtr->GetChildrenList(),
                  "(aChildrenListPtr = aParentDataPtr->GetChildrenList())");
    KOVOXA_ASSERT(
        SUCCEEDED(aModelDataPtr->RemoveParentForSuppress(aChildrenListPtr, aParentListElementPtr)),
        "SUCCEEDED(aModelDataPtr->RemoveParentForSuppress(aChildrenListPtr, "
        "aParentListElementPtr))");
  }
}

// The item leaves its parents, or the orphan registry, before its own suppression.
void KOVOxaModelFieldModel::DetachForSuppress(KOVOxaModelDataRoot* iData) {
  _CurrentFieldModel = this;
  iData->SetDataRootFlag(KOVOxaModelRootSuppressedMask, 1);
  if (iData->IsOrphan())
    RemoveOrphanModelData(iData);
  else
    DetachParentsForSuppress(iData);
}

HRESULT KOVOxaModelFieldModel::CleanImpactedData(KOVSysSimpleHashTable& ioImpactedData) {
  KOVOXA_GUARD;
  {
    // Cleaning an item never adds one: the size is read at every step all the same.
    for (int i = 0; i < ioImpactedData.Size(); ++i) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot anImpactedModelData(
          static_cast<KOVOxaModelDataRoot*>(ioImpactedData.Get(i)));
      KOVOXA_CHECK(anImpactedModelData.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                   "anImpactedModelData.IsNull()");
      KOVOXA_CALL(anImpactedModelData->RemoveFlagToDataStatus(KOVOxaStatusCheck, 0));
      KOVOXA_CALL(anImpactedModelData->UpdateApplyList());
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// What makes an item unfit for suppression by this model: none, another model's, or one that
// is suppressed already. Refused before anything changes.
HRESULT KOVOxaModelFieldModel::CheckSuppressible(const KOVOxaModelDataRoot* iData) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iData, KOVOxaErrorTypeNULL_POINTER, "ioData");
    KOVOXA_CHECK(iData->IsSuppressed() || iData->IsKilled(), KOVOxaErrorTypeINVALID_CONDITION,
                 "ioData->IsSuppressed()");
    KOVOXA_CHECK(iData->GetModelTag() != (unsigned short)_ModelTag,
                 KOVOxaErrorTypeINVALID_CONDITION, "ioData->GetFieldModel() != this");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelFieldModel::SuppressFromModel(KOVOxaModelRootHandler_KOVOxaModelDataRoot& ioData) {
  KOVOXA_GUARD;
  KOVSysSimpleHashTable* AllImpactedData = nullptr;
  {
    KOVOXA_CALL(CheckSuppressible(ioData.GetAccess()));
    DetachForSuppress(ioData.GetAccess());
    if (!SuppressedWithoutTable(ioData.GetAccess()))
      KOVOXA_ASSERT((AllImpactedData = new (std::nothrow) KOVSysSimpleHashTable()),
                    "(AllImpactedData = new KOVSysSimpleHashTable())");
    ioData.Suppress(AllImpactedData);
    if (AllImpactedData) {
      KOVOXA_CALL(CleanImpactedData(*AllImpactedData));
      delete AllImpactedData;
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete AllImpactedData;
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT
KOVOxaModelFieldModel::SuppressFromModel(KOVOxaModelRootHandler_KOVOxaModelList& ioModelDataList) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioModelDataList.IsNull(), KOVOxaErrorTypeNULL_POINTER, "ioModelDataList");
    KOVSysSimpleHashTable AllImpactedData;
    _CurrentFieldModel = this;
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    for (ioModelDataList->First(aData); !aData.IsNull(); ioModelDataList->First(aData)) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot anItem;
      if (aData->IsInheritedFromDataRoot())
        anItem = static_cast<KOVOxaModelDataRoot*>(aData.GetAccess());
      KOVOXA_CALL(ioModelDataList->RemoveCurrent());
      // An item that an earlier suppression of this call took out, as a descendant of another,
      // is passed over; so is an item of another model.
      if (anItem.IsNull() || anItem->IsKilled() || anItem->IsSuppressed() ||
          anItem->GetModelTag() != (unsigned short)_ModelTag)
        continue;
      DetachForSuppress(anItem.GetAccess());
      anItem.Suppress(&AllImpactedData);
    }
    KOVOXA_CALL(CleanImpactedData(AllImpactedData));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelFieldModel::SuppressFromModel(const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(
        !(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType)");
    Tra_OXATraceExpli.TraPutLN("TRYING TO REMOVE ALL MEMBERS for PhysicalType ", iPhysicalType);
    Tra_OXATraceExpli.TraPutLN("    MEMBERS LIST LENGTH :",
                               (int)_ModelPhysicalTypeInstance[0][iPhysicalType]);
    KOVOXA_ASSERT(_ModelDataCollection, "_ModelDataCollection");
    // A suppression takes descendants out with the item: the length and the count are read
    // again at every step and a position beyond the collection is passed over.
    for (int aPosition = (int)_ModelDataCollection->GetDataLength() - 1; aPosition >= 0;
         --aPosition) {
      if (_ModelPhysicalTypeInstance[0][iPhysicalType] == 0 ||
          aPosition < (int)_ModelPhysicalTypeInstance[1][iPhysicalType])
        break;
      if ((unsigned int)aPosition >= _ModelDataCollection->GetDataLength())
        continue;
      KOVOxaModelRootHandler_KOVOxaModelDataRoot aModelData(
          (*_ModelDataCollection)[(unsigned int)aPosition]);
      if (aModelData.IsNull() || aModelData->GetPhysicalType() != iPhysicalType)
        continue;
      KOVOXA_CALL(SuppressFromModel(aModelData));
    }
    KOVOXA_CHECK(_ModelPhysicalTypeInstance[0][iPhysicalType] != 0 &&
                     _ModelPhysicalTypeInstance[1][iPhysicalType] != 0,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "(_ModelPhysicalTypeInstance[0][iPhysicalType] != 0 && "
                 "_ModelPhysicalTypeInstance[1][iPhysicalType] != 0)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
