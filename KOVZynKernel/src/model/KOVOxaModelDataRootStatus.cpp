#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"

// Status flags spread through the children graph. Check marks the items a propagation is
// running through, so that a cycle is passed over instead of walked for ever.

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
// Whether every parent of iChild carries one of iFlags; a sole parent (this item) always
// answers yes. The walk stops at the first parent that fails the rule.
bool KOVOxaAllParentsCarry(const KOVOxaModelDataRoot* iChild, unsigned int iFlags) {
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
} // namespace

// Each step walks the children in list order and passes over every child carrying Check. A
// child's own propagation walks other lists (its children, its parents), never this one, so
// the cursor of this list stays where the walk left it.
#define KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild)                                                    \
  KOVOxaModelRootHandler_KOVOxaModelList aChildrenList;                                            \
  KOVOXA_CALL(GetChildrenList(aChildrenList));                                                     \
  KOVOxaModelRootHandler_KOVOxaModelRoot aChildRoot;                                               \
  for (aChildrenList->First(aChildRoot); !aChildRoot.IsNull(); aChildrenList->Next(aChildRoot))    \
    if (KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(aChildRoot.GetAccess());   \
        !aChild->IsChecked())

HRESULT KOVOxaModelDataRoot::PropagateAddFlagDeleteToDataStatus(const KOVOxaStatus&) {
  KOVOXA_GUARD;
  {
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      if (KOVOxaAllParentsCarry(aChild, KOVOxaStatusDead))
        KOVOXA_CALL(aChild->AddFlagToDataStatus(KOVOxaStatusDead, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateAddFlagDesactivatedToDataStatus() {
  KOVOXA_GUARD;
  {
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      if (KOVOxaAllParentsCarry(aChild, KOVOxaStatusDead | KOVOxaStatusDesactivated))
        KOVOXA_CALL(aChild->AddFlagToDataStatus(KOVOxaStatusDesactivated, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateAddFlagToDataStatus(const KOVOxaStatus& iFlag) {
  KOVOXA_GUARD;
  {
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      KOVOXA_CALL(aChild->AddFlagToDataStatus(iFlag, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagDeleteToDataStatus(const KOVOxaStatus& iFlag) {
  KOVOXA_GUARD;
  {
    // What the addition spread was Dead, whether Deleted or Dead was added: the removal takes
    // Dead back, or children of an item undeleted through its Deleted flag would stay dead.
    // A child deleted itself keeps its flags, and its children are not visited.
    (void)iFlag;
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      if (aChild->IsOnlyDead())
        KOVOXA_CALL(aChild->RemoveFlagToDataStatus(KOVOxaStatusDead, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagDesactivatedToDataStatus() {
  KOVOXA_GUARD;
  {
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      KOVOXA_CALL(aChild->RemoveFlagToDataStatus(KOVOxaStatusDesactivated, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::PropagateRemoveFlagToDataStatus(const KOVOxaStatus& iFlag) {
  KOVOXA_GUARD;
  {
    KOVOXA_FOR_EACH_UNCHECKED_CHILD(aChild) {
      KOVOXA_CALL(aChild->RemoveFlagToDataStatus(iFlag, 1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
