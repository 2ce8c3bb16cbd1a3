#pragma once
// A chained body's step to its next element, kept inline so that a list's walk reaches it
// without a call per element.
#include "KOVOxaModelListChained.h"

inline void KOVOxaModelListChained::StepNext(KOVOxaModelRootHandler_KOVOxaModelRoot& oData) {
  if (_listCurrent.IsNull()) {
    oData.Nullify();
    return;
  }
  const int k = Index();
  KOVOxaModelListElement* aNext = _listCurrent->GetNext(k);
  if (!aNext || aNext == _listFirst.GetAccess()) {
    _listCurrent.Nullify();
    oData.Nullify();
    return;
  }
  _listCurrent = aNext;
  oData = aNext->GetElementData(k);
}
