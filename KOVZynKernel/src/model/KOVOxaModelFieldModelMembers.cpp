// Part of KOVOxaModelFieldModel: the member lists of a field model: one per physical type, built on
// first request and kept in step with the collection.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelListMember.h"

// Physical types are numbered from 1, so 0 is refused. Callers share one list per type, whose
// range comes from the model's counters: row 0 holds the number of instances, row 1 the first one.
HRESULT
KOVOxaModelFieldModel::GetPhysicalTypeInstance(
    int iPhysicalType, KOVOxaModelRootHandler_KOVOxaModelListMember& oList) {
  KOVOXA_GUARD;
  {
    _CurrentFieldModel = this;
    KOVOXA_CHECK(
        !(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType),
        KOVOxaErrorTypeINVALID_CONDITION,
        "!(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType)");
    KOVOxaModelRootHandler_KOVOxaModelRoot& slot = _MembersListManager[iPhysicalType];
    const unsigned int first = _ModelPhysicalTypeInstance[1][iPhysicalType];
    const unsigned int count = _ModelPhysicalTypeInstance[0][iPhysicalType];
    if (!slot.IsNull()) {
      // The existing list is given its new range in place, so handlers given out earlier see the
      // change too.
      static_cast<KOVOxaModelListMember*>(slot.GetAccess())->Init(first, count);
    } else {
      KOVOxaModelListMember* aMembers =
          new KOVOxaModelListMember(GetModelTag(), iPhysicalType, (int)first, (int)count);
      KOVOXA_CHECK(!aMembers, KOVOxaErrorTypeBAD_ALLOCATION,
                   "_MembersListManager[iPhysicalType] = new KOVOxaModelListMember(GetModelTag(), "
                   "iPhysicalType, _ModelPhysicalTypeInstance[1][iPhysicalType], "
                   "_ModelPhysicalTypeInstance[0][iPhysicalType])");
      slot = aMembers;
    }
    oList = static_cast<KOVOxaModelListMember*>(slot.GetAccess());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Goes through the shared member list, which is created or brought up to date on the way.
HRESULT KOVOxaModelFieldModel::GetPhysicalTypeInstanceFirst(
    int iPhysicalType, KOVOxaModelRootHandler_KOVOxaModelDataRoot& oFirst) {
  KOVOXA_GUARD;
  {
    KOVOxaModelRootHandler_KOVOxaModelListMember members;
    KOVOXA_CALL(GetPhysicalTypeInstance(iPhysicalType, members));
    members->First(oFirst, _UndoMode);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The type is not range-checked here, so the caller must pass a valid one. A list not yet
// requested is not built: GetPhysicalTypeInstance reads the counters when it is.
void KOVOxaModelFieldModel::UpdateMemberList(unsigned int iPhysicalType,
                                             unsigned char iReleaseWhenEmpty) {
  if (!_MembersListManager || _MembersListManager[iPhysicalType].IsNull())
    return;
  const unsigned int count = _ModelPhysicalTypeInstance[0][iPhysicalType];
  static_cast<KOVOxaModelListMember*>(_MembersListManager[iPhysicalType].GetAccess())
      ->Init(_ModelPhysicalTypeInstance[1][iPhysicalType], count);
  // Init comes first so that other holders of the list see it empty; dropping the handler then
  // makes the next request build a new list.
  if (iReleaseWhenEmpty && count == 0)
    _MembersListManager[iPhysicalType].Nullify();
}
