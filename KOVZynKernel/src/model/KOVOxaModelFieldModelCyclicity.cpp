// The cycle check of a field model's children and apply-to relations.
//
// A depth-first walk on a stack of its own, so that a chain of any length (one read from a stream
// included) cannot overflow the program's stack. The data roots on the current path carry the
// Check status flag (set and cleared without propagation); a data root whose walk ended without
// a cycle is marked for the length of the check and not walked again: nothing below it can lead
// back to the path, so the answer is the one a full walk gives, without walking shared
// sub-graphs once per way into them. The lists are walked through their elements, leaving their
// cursors alone.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "model/KOVOxaModelListDataWalk.h"
#include "KOVOxaModelListElementTarget.h"

#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;

// The mark of a data root whose walk ended without a cycle: a status bit that no flag of the
// model uses, set only while one check runs and cleared before it returns.
constexpr unsigned int s_Finished = 1u << 25;

// One data root on the path and the list being walked: children, then apply-to for an entity.
struct PathLevel {
  KOVOxaModelDataRoot* Item;
  KOVOxaModelListDataWalk Walk;
  unsigned char OnApplyTo;
};

bool IsWalked(const KOVOxaModelDataRoot* iData) {
  const KOVOxaDataType type = iData->GetDataType();
  return type == KOVOxaDataTypeSet || type == KOVOxaDataTypeEntity;
}

} // namespace

HRESULT
KOVOxaModelFieldModel::CheckCyclicity(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataToCheck,
    KOVOxaModelRootHandler_KOVOxaModelList& iListUser) const {
  KOVOXA_GUARD;
  std::vector<PathLevel> path;
  std::vector<KOVOxaModelDataRoot*> aFinished;
  // What the failure exit puts into the path list: the item that closed a cycle (null when the
  // failure is not a cycle) and the number of levels, counted from the start, that remember
  // their item.
  KOVOxaModelDataRoot* aClosing = nullptr;
  size_t aRemembered = 0;
  {
    KOVOXA_CHECK(iDataToCheck.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "iDataToCheck.IsNull()");
    KOVOXA_CHECK(!iListUser.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "!iListUser.IsNull()");
    const KOVOxaModelFieldModelManager& aManager =
        KOVOxaModelFieldModelManager::GetFieldModelManager();
    KOVOxaModelFieldModel* aStartModel =
        aManager.FindFieldModelFromTag(iDataToCheck->GetModelTag());
    KOVOXA_CHECK(!aStartModel, KOVOxaErrorTypeNULL_POINTER,
                 "iDataToCheckModel = iDataToCheck->GetFieldModel()");
    if (aStartModel != this || !IsWalked(iDataToCheck.GetAccess()))
      return S_OK;

    path.reserve(64);
    KOVOxaModelDataRoot* aNext = iDataToCheck.GetAccess();
    while (aNext || !path.empty()) {
      if (aNext) {
        // Entering a data root: mark it, then start on its children.
        aNext->SetStatusBits(KOVOxaStatusCheck);
        path.push_back(PathLevel{aNext, KOVOxaModelListDataWalk(aNext->GetChildrenList()), 0});
        aNext = nullptr;
        continue;
      }
      PathLevel& aLevel = path.back();
      aRemembered = path.size() - 1;
      if (aLevel.Walk.AtEnd()) {
        // An entity without apply-to list has nothing more to walk.
        if (!aLevel.OnApplyTo && aLevel.Item->GetDataType() == KOVOxaDataTypeEntity &&
            aLevel.Item->HadApplyTo()) {
          aLevel.OnApplyTo = 1;
          ListH aApplyList;
          KOVOXA_CALL(aLevel.Item->GetApplyList(aApplyList, KOVOxaListTypeApplyTo));
          aLevel.Walk.Start(aApplyList.GetAccess());
          continue;
        }
        // Walk ended without a cycle.
        aLevel.Item->ClearStatusBits(KOVOxaStatusCheck);
        aLevel.Item->SetStatusBits(s_Finished);
        aFinished.push_back(aLevel.Item);
        path.pop_back();
        continue;
      }
      const KOVOxaModelRoot* aData = aLevel.Walk.Next();
      KOVOxaModelDataRoot* aChild = nullptr;
      if (!aLevel.OnApplyTo) {
        aChild = (KOVOxaModelDataRoot*)aData;
        if (!aChild || !IsWalked(aChild))
          continue;
      } else if (aData && aData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
        aChild = static_cast<const KOVOxaModelListElementTarget*>(aData)->GetTargetData();
        if (!aChild)
          continue;
      } else {
        KOVOXA_CHECK(!aData || !aData->IsAKindOf(KOVOxaModelClassTypeDataRoot),
                     KOVOxaErrorTypeINVALID_CONDITION, "(aChild = aListElement).IsNull()");
        aChild = (KOVOxaModelDataRoot*)aData;
      }
      const unsigned int aStatus = aChild->_StatusWord;
      if (aStatus & KOVOxaStatusCheck) {
        aClosing = aChild;
        aRemembered = path.size();
        KOVOXA_FAIL(KOVOxaErrorTypeCYCLICITY_ERROR, "");
      }
      if (aStatus & s_Finished)
        continue;
      // The level of a data root of another field model succeeds at once; one whose field
      // model is gone fails there, and every level on the path remembers its item.
      if (aChild->GetModelTag() != GetModelTag()) {
        aRemembered = path.size();
        KOVOXA_CHECK(!aManager.FindFieldModelFromTag(aChild->GetModelTag()),
                     KOVOxaErrorTypeNULL_POINTER,
                     "iDataToCheckModel = iDataToCheck->GetFieldModel()");
        continue;
      }
      if (IsWalked(aChild))
        aNext = aChild;
    }
    for (KOVOxaModelDataRoot* aData : aFinished)
      aData->ClearStatusBits(s_Finished);
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  // The path, front to back: the item whose child or target closed the cycle, that child or
  // target, then each enclosing level out to the start item. Every mark is cleared.
  KOVOxaDisplayErrorScope aDisplayOff(0);
  for (KOVOxaModelDataRoot* aData : aFinished)
    aData->ClearStatusBits(s_Finished);
  auto aAppend = [&](KOVOxaModelDataRoot* iItem) {
    iItem->ClearStatusBits(KOVOxaStatusCheck);
    if (iListUser.IsNull()) {
      KOVOxaModelFieldModel* aModel =
          KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(
              iDataToCheck->GetModelTag());
      KOVOXA_ASSERT(aModel, "iDataToCheckModel");
      aModel->GetModelDataFactory().CreateUserList(iListUser);
      KOVOXA_ASSERT(!iListUser.IsNull(), "aModelDataFactory");
    }
    iListUser->Insert(DataH(iItem), 1);
  };
  for (size_t i = aRemembered; i < path.size(); ++i)
    path[i].Item->ClearStatusBits(KOVOxaStatusCheck);
  if (aClosing) {
    aAppend(path.back().Item);
    aAppend(aClosing);
  }
  for (size_t i = aClosing ? aRemembered - 1 : aRemembered; i-- > 0;)
    aAppend(path[i].Item);
  KOVOXA_EXIT_END
  return E_FAIL;
}
