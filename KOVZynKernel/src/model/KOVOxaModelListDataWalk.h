#pragma once
// A walk over the data of a list, front to back, through its elements: it leaves the list's
// cursor alone and takes no reference, for the model's own walks during which the list does not
// change.
#include "KOVOxaModelList.h"

class KOVOxaModelListDataWalk {
public:
  explicit KOVOxaModelListDataWalk(const KOVOxaModelList* iList = nullptr) { Start(iList); }
  void Start(const KOVOxaModelList* iList) {
    _Element = iList ? iList->FirstElement() : nullptr;
    _Remaining = _Element ? iList->GetListLength() : 0;
    _LinkIndex = iList ? iList->LinkIndex() : 0;
    _ListType = iList ? iList->GetListType() : KOVOxaListTypeChild;
  }
  bool AtEnd() const { return !_Remaining; }
  // The data of the next element (which may be null); call only before the end.
  KOVOxaModelRoot* Next() {
    KOVOxaModelRoot* aData = _Element->GetElementData(_ListType);
    _Element = _Element->GetNext(_LinkIndex);
    _Remaining = _Element ? _Remaining - 1 : 0;
    return aData;
  }

private:
  const KOVOxaModelListElement* _Element;
  unsigned int _Remaining;
  int _LinkIndex;
  KOVOxaListType _ListType;
};
