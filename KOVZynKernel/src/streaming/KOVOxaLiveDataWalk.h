#pragma once
// The data of a list that is not dead, front to back, as the list's own cursor walk
// (FirstNotDead, then NextNotDead) gives it, ending where that walk ends, at an element without
// data too. It leaves the cursor alone and takes no reference: the writers only read the model
// they write.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelListElementTarget.h"
#include "model/KOVOxaModelListDataWalk.h"

class KOVOxaLiveDataWalk {
public:
  // A null list is the empty one.
  explicit KOVOxaLiveDataWalk(const KOVOxaModelList* iList) : _Walk(iList) {}
  // The next data that is not dead, or null at the end.
  KOVOxaModelRoot* Next() {
    while (!_Walk.AtEnd()) {
      KOVOxaModelRoot* aData = _Walk.Next();
      if (!aData) {
        _Walk.Start(nullptr);
        return nullptr;
      }
      if (!IsDead(aData))
        return aData;
    }
    return nullptr;
  }
  // Whether the list holds data that is not dead; a list of one element is answered without
  // the walk.
  static bool HasLiveData(const KOVOxaModelList* iList) {
    if (!iList)
      return false;
    if (iList->IsFlagMultiple())
      return KOVOxaLiveDataWalk(iList).Next();
    const KOVOxaModelListElement* aSingle = iList->FirstElement();
    const KOVOxaModelRoot* aData =
        aSingle ? aSingle->GetElementData(iList->GetListType()) : nullptr;
    return aData && !IsDead(aData);
  }
  // The list's length, dead elements included, as GetListLength gives it (a list of one element
  // is answered without it).
  static unsigned int Length(const KOVOxaModelList* iList) {
    if (!iList)
      return 0;
    if (iList->IsFlagMultiple())
      return iList->GetListLength();
    return iList->FirstElement() ? 1 : 0;
  }
  // The list's own test of an element's data.
  static bool IsDead(const KOVOxaModelRoot* iData) {
    if (iData->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
      return static_cast<const KOVOxaModelListElementTarget*>(iData)->IsTargetDataDead();
    KOVOXA_ASSERT(iData->IsInheritedFromDataRoot(), "iListElementData->IsInheritedFromDataRoot()");
    return static_cast<const KOVOxaModelDataRoot*>(iData)->IsDead();
  }

private:
  KOVOxaModelListDataWalk _Walk;
};
