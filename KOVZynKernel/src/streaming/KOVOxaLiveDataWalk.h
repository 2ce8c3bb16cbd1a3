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
  // Whether the list holds data that is not dead.
  static bool HasLiveData(const KOVOxaModelList* iList) {
    return iList && KOVOxaLiveDataWalk(iList).Next();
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
