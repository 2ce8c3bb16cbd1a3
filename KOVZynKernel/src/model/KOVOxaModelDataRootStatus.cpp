// Part of KOVOxaModelDataRoot: status flags spread through the children graph. Check marks the
// items a propagation is running through, so that a cycle is passed over instead of walked for
// ever.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"

#include <vector>

HRESULT KOVOxaModelDataRoot::AddFlagToDataStatus(const KOVOxaStatus& iFlag,
                                                 const unsigned char& iPropagate) {
  KOVOXA_GUARD;
  {
    const unsigned int flag = (unsigned int)iFlag & 0xFFFF;
    if (!(_StatusWord & flag & KOVOxaModelDataRootStatusMask))
      SetStatusBits(flag);
    if (!iPropagate || IsA(KOVOxaModelClassTypeDataRootCharac))
      return S_OK;
    KOVOXA_CALL(AddFlagToDataStatus(KOVOxaStatusCheck, 0));
    if (iFlag == KOVOxaStatusDeleted || iFlag == KOVOxaStatusDead)
      KOVOXA_CALL(PropagateAddFlagDeleteToDataStatus(iFlag));
    else if (iFlag == KOVOxaStatusDesactivated)
      KOVOXA_CALL(PropagateAddFlagDesactivatedToDataStatus());
    else
      KOVOXA_CALL(PropagateAddFlagToDataStatus(iFlag));
    KOVOXA_CALL(UnCheck());
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  UnCheck();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelDataRoot::RemoveFlagToDataStatus(const KOVOxaStatus& iFlag,
                                                    const unsigned char& iPropagate) {
  KOVOXA_GUARD;
  {
    if (iPropagate && !IsA(KOVOxaModelClassTypeDataRootCharac)) {
      KOVOXA_CALL(AddFlagToDataStatus(KOVOxaStatusCheck, 0));
      if (iFlag == KOVOxaStatusDeleted || iFlag == KOVOxaStatusDead)
        KOVOXA_CALL(PropagateRemoveFlagDeleteToDataStatus(iFlag));
      else if (iFlag == KOVOxaStatusDesactivated)
        KOVOXA_CALL(PropagateRemoveFlagDesactivatedToDataStatus());
      else
        KOVOXA_CALL(PropagateRemoveFlagToDataStatus(iFlag));
      KOVOXA_CALL(RemoveFlagToDataStatus(KOVOxaStatusCheck, 0));
    }
    // Clearing, not toggling: a flag word of several bits must not set the ones that were clear.
    const unsigned int flag = (unsigned int)iFlag & 0xFFFF;
    if (_StatusWord & flag & KOVOxaModelDataRootStatusMask)
      ClearStatusBits(flag);
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  UnCheck();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelDataRoot::Delete(const unsigned char& iDelete) {
  KOVOXA_GUARD;
  {
    const unsigned char propagate = (_StatusWord & KOVOxaStatusIsolated) ? 0 : 1;
    if (iDelete) {
      KOVOXA_CALL(AddFlagToDataStatus(KOVOxaStatusDead, propagate));
      SetStatusBits(KOVOxaStatusDeleted);
    } else {
      KOVOXA_CALL(RemoveFlagToDataStatus(KOVOxaStatusDead, propagate));
      ClearStatusBits(KOVOxaStatusDeleted);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::Activate(const unsigned char& iActivate) {
  KOVOXA_GUARD;
  {
    if (iActivate)
      KOVOXA_CALL(RemoveFlagToDataStatus(KOVOxaStatusDesactivated, 1));
    else
      KOVOXA_CALL(AddFlagToDataStatus(KOVOxaStatusDesactivated, 1));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

namespace {
// Whether every parent of iChild carries one of iFlags; a sole parent (the item the walk comes
// from) always answers yes. The walk stops at the first parent that fails the rule.
bool AllParentsCarry(const KOVOxaModelDataRoot* iChild, unsigned int iFlags) {
  KOVOxaModelRootHandler_KOVOxaModelList parents;
  iChild->GetParentList(parents);
  if (parents.IsNull() || parents->GetListLength() == 1)
    return true;
  KOVOxaModelRootHandler_KOVOxaModelRoot parent;
  for (parents->First(parent); !parent.IsNull(); parents->Next(parent))
    if (!(static_cast<KOVOxaModelDataRoot*>(parent.GetAccess())->GetDataStatus() & iFlags))
      return false;
  return true;
}

// Which children a step passes the flag to.
enum SpreadRule {
  SpreadAlways,
  SpreadParentsDead,
  SpreadParentsDeadOrDesactivated,
  SpreadOnlyDead
};

bool Passes(SpreadRule iRule, const KOVOxaModelDataRoot* iChild) {
  switch (iRule) {
  case SpreadParentsDead:
    return AllParentsCarry(iChild, KOVOxaStatusDead);
  case SpreadParentsDeadOrDesactivated:
    return AllParentsCarry(iChild, KOVOxaStatusDead | KOVOxaStatusDesactivated);
  case SpreadOnlyDead:
    return iChild->IsOnlyDead();
  default:
    return true;
  }
}

} // namespace

// One propagation step below iItem, which carries Check. Each child that passes the rule gets
// the flag the way AddFlagToDataStatus or RemoveFlagToDataStatus with propagation would give it:
// an added flag is set on a child before its children are visited, a removed one cleared after
// them, and every item carries Check while its children are visited. The walk keeps its own
// stack rather than recursing, so a deep chain read from a stream cannot exhaust the thread's
// stack; the order of visits is the recursive one.
HRESULT KOVOxaModelDataRoot::SpreadStatus(KOVOxaModelDataRoot* iItem, int iAdd, unsigned int iFlag,
                                          int iRule) {
  struct Frame {
    KOVOxaModelRootHandler_KOVOxaModelDataRoot Item;
    KOVOxaModelRootHandler_KOVOxaModelList Children;
    bool Started;
  };
  KOVOXA_GUARD;
  std::vector<Frame> stack;
  {
    const unsigned int flag = iFlag & 0xFFFF;
    stack.reserve(16);
    stack.push_back(Frame{iItem, {}, false});
    KOVOXA_CALL(iItem->GetChildrenList(stack.back().Children));
    KOVOxaModelRootHandler_KOVOxaModelRoot aChildRoot;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (!top.Started) {
        top.Children->First(aChildRoot);
        top.Started = true;
      } else {
        top.Children->Next(aChildRoot);
      }
      if (aChildRoot.IsNull()) {
        // The item's children are done: its mark goes, and a removed flag with it.
        if (stack.size() > 1) {
          KOVOxaModelDataRoot* anItem = top.Item.GetAccess();
          anItem->ClearStatusBits(KOVOxaStatusCheck);
          if (!iAdd && (anItem->_StatusWord & flag & KOVOxaModelDataRootStatusMask))
            anItem->ClearStatusBits(flag);
        }
        stack.pop_back();
        continue;
      }
      KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(aChildRoot.GetAccess());
      if (aChild->IsChecked() || !Passes((SpreadRule)iRule, aChild))
        continue;
      if (iAdd && !(aChild->_StatusWord & flag & KOVOxaModelDataRootStatusMask))
        aChild->SetStatusBits(flag);
      if (aChild->IsA(KOVOxaModelClassTypeDataRootCharac)) {
        // A characteristic's flags change alone.
        if (!iAdd && (aChild->_StatusWord & flag & KOVOxaModelDataRootStatusMask))
          aChild->ClearStatusBits(flag);
        continue;
      }
      aChild->SetStatusBits(KOVOxaStatusCheck);
      stack.push_back(Frame{aChild, {}, false});
      KOVOXA_CALL(aChild->GetChildrenList(stack.back().Children));
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  // Every item the walk had entered loses its mark; flags set on the way stay, removed flags
  // are not cleared.
  for (size_t i = 1; i < stack.size(); ++i)
    stack[i].Item->ClearStatusBits(KOVOxaStatusCheck);
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateAddFlagDeleteToDataStatus(const KOVOxaStatus&) {
  return SpreadStatus(this, 1, KOVOxaStatusDead, SpreadParentsDead);
}

HRESULT KOVOxaModelDataRoot::PropagateAddFlagDesactivatedToDataStatus() {
  return SpreadStatus(this, 1, KOVOxaStatusDesactivated, SpreadParentsDeadOrDesactivated);
}

HRESULT KOVOxaModelDataRoot::PropagateAddFlagToDataStatus(const KOVOxaStatus& iFlag) {
  return SpreadStatus(this, 1, (unsigned int)iFlag, SpreadAlways);
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagDeleteToDataStatus(const KOVOxaStatus&) {
  // A child deleted itself keeps its flags, and its children are not visited.
  return SpreadStatus(this, 0, KOVOxaStatusDead, SpreadOnlyDead);
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagDesactivatedToDataStatus() {
  return SpreadStatus(this, 0, KOVOxaStatusDesactivated, SpreadAlways);
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagToDataStatus(const KOVOxaStatus& iFlag) {
  return SpreadStatus(this, 0, (unsigned int)iFlag, SpreadAlways);
}
