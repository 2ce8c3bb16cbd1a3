// The cycle check of a field model's children and apply-to relations.
//
// A depth-first walk on a stack of its own, so that a chain of any length (one read from a stream
// included) cannot overflow the program's stack. The data roots on the current path carry the
// Check status flag; a data root whose walk ended without a cycle is remembered for the length
// of the check and not walked again: nothing below it can lead back to the path, so the answer
// is the one a full walk gives, without walking shared sub-graphs once per way into them.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"

#include <cstdint>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

// The data roots whose walk is finished: an open-addressing set of pointers, sized once.
class FinishedDataRoots {
public:
  explicit FinishedDataRoots(size_t iExpected) {
    size_t capacity = 64;
    while (capacity < 2 * iExpected + 2)
      capacity <<= 1;
    _Slots.assign(capacity, nullptr);
    _Mask = capacity - 1;
  }
  bool Contains(const KOVOxaModelDataRoot* iData) const {
    for (size_t i = Slot(iData);; i = (i + 1) & _Mask) {
      if (_Slots[i] == iData)
        return true;
      if (!_Slots[i])
        return false;
    }
  }
  void Insert(const KOVOxaModelDataRoot* iData) {
    if (2 * (_Count + 1) > _Slots.size())
      Grow();
    size_t i = Slot(iData);
    while (_Slots[i] && _Slots[i] != iData)
      i = (i + 1) & _Mask;
    if (!_Slots[i]) {
      _Slots[i] = iData;
      ++_Count;
    }
  }

private:
  size_t Slot(const KOVOxaModelDataRoot* iData) const {
    return (size_t)(((uint64_t)(uintptr_t)iData * 0x9E3779B97F4A7C15ull) >> 20) & _Mask;
  }
  void Grow() {
    std::vector<const KOVOxaModelDataRoot*> old;
    old.swap(_Slots);
    _Slots.assign(old.size() * 2, nullptr);
    _Mask = _Slots.size() - 1;
    _Count = 0;
    for (const KOVOxaModelDataRoot* data : old)
      if (data)
        Insert(data);
  }
  std::vector<const KOVOxaModelDataRoot*> _Slots;
  size_t _Mask = 0;
  size_t _Count = 0;
};

// One data root on the path: the list being walked (children, then apply-to for an entity),
// its length and the position reached.
struct PathLevel {
  KOVOxaModelDataRoot* Item;
  ListH List;
  unsigned int Length;
  unsigned int Position;
  unsigned char OnApplyTo;
};

bool IsWalked(const KOVOxaModelDataRoot* iData) {
  const KOVOxaDataType type = iData->GetDataType();
  return type == KOVOxaDataTypeSet || type == KOVOxaDataTypeEntity;
}

HRESULT SetChecking(KOVOxaModelDataRoot* iData, int iOn) {
  return iOn ? iData->AddFlagToDataStatus(KOVOxaStatusCheck, 0)
             : iData->RemoveFlagToDataStatus(KOVOxaStatusCheck, 0);
}

} // namespace

HRESULT
KOVOxaModelFieldModel::CheckCyclicity(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataToCheck,
    KOVOxaModelRootHandler_KOVOxaModelList& iListUser) const {
  KOVOXA_GUARD;
  std::vector<PathLevel> path;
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

    FinishedDataRoots aFinished(GetNbDataInCollection());
    path.reserve(64);
    KOVOxaModelDataRoot* aNext = iDataToCheck.GetAccess();
    while (aNext || !path.empty()) {
      if (aNext) {
        // Entering a data root: mark it, then start on its children. A failure there is this
        // level's: every level already on the path remembers its item.
        aRemembered = path.size();
        KOVOXA_CALL(SetChecking(aNext, 1));
        path.push_back(PathLevel{aNext, ListH(), 0, 0, 0});
        PathLevel& aLevel = path.back();
        KOVOXA_CALL(aNext->GetChildrenList(aLevel.List));
        aLevel.Length = aLevel.List.IsNull() ? 0 : aLevel.List->GetListLength();
        aNext = nullptr;
        aRemembered = path.size() - 1;
        continue;
      }
      PathLevel& aLevel = path.back();
      aRemembered = path.size() - 1;
      if (aLevel.Position == aLevel.Length) {
        if (!aLevel.OnApplyTo && aLevel.Item->GetDataType() == KOVOxaDataTypeEntity) {
          aLevel.OnApplyTo = 1;
          aLevel.Position = aLevel.Length = 0;
          KOVOXA_CALL(aLevel.Item->GetApplyList(aLevel.List, KOVOxaListTypeApplyTo));
          aLevel.Length = aLevel.List.IsNull() ? 0 : aLevel.List->GetListLength();
          continue;
        }
        // Walk ended without a cycle.
        KOVOXA_CALL(SetChecking(aLevel.Item, 0));
        aFinished.Insert(aLevel.Item);
        path.pop_back();
        continue;
      }
      RootH aData;
      if (aLevel.Position++ == 0)
        aLevel.List->First(aData);
      else
        aLevel.List->Next(aData);
      KOVOxaModelDataRoot* aChild = nullptr;
      if (!aLevel.OnApplyTo) {
        aChild = static_cast<KOVOxaModelDataRoot*>(aData.GetAccess());
        if (!aChild || !IsWalked(aChild))
          continue;
      } else if (!aData.IsNull() && aData->IsAKindOf(KOVOxaModelClassTypeListElementTarget)) {
        aChild =
            static_cast<const KOVOxaModelListElementTarget*>(aData.GetAccess())->GetTargetData();
        if (!aChild)
          continue;
      } else {
        KOVOXA_CHECK(aData.IsNull() || !aData->IsAKindOf(KOVOxaModelClassTypeDataRoot),
                     KOVOxaErrorTypeINVALID_CONDITION, "(aChild = aListElement).IsNull()");
        aChild = static_cast<KOVOxaModelDataRoot*>(aData.GetAccess());
      }
      if (aChild->GetDataStatus() & KOVOxaStatusCheck) {
        aClosing = aChild;
        aRemembered = path.size();
        KOVOXA_FAIL(KOVOxaErrorTypeCYCLICITY_ERROR, "");
      }
      if (aFinished.Contains(aChild))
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
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  // The path, front to back: the item whose child or target closed the cycle, that child or
  // target, then each enclosing level out to the start item. Every mark is cleared.
  KOVOxaDisplayErrorScope aDisplayOff(0);
  auto aAppend = [&](KOVOxaModelDataRoot* iItem) {
    SetChecking(iItem, 0);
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
    SetChecking(path[i].Item, 0);
  if (aClosing) {
    aAppend(path.back().Item);
    aAppend(aClosing);
  }
  for (size_t i = aClosing ? aRemembered - 1 : aRemembered; i-- > 0;)
    aAppend(path[i].Item);
  KOVOXA_EXIT_END
  return E_FAIL;
}
