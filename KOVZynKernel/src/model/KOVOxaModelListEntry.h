#pragma once
// What an entry of a list stands for: a list holds data roots, or (apply lists) element targets
// that stand for one.
#include "KOVOxaEnumerations.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelListElementTarget.h"

// The data root behind an entry: the entry itself when it is a data root, the target's data when
// it is an element target (null while the target is unrealised), null for anything else.
inline KOVOxaModelDataRoot* KOVOxaDataRootOfEntry(KOVOxaModelRoot* iEntry) {
  if (iEntry->IsInheritedFromDataRoot())
    return static_cast<KOVOxaModelDataRoot*>(iEntry);
  if (iEntry->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return static_cast<KOVOxaModelListElementTarget*>(iEntry)->GetTargetData();
  return nullptr;
}

// Whether an entry of a list of type iListType stands for a suppressed data root. Only apply-to
// lists hold targets; an unrealised one stands for none and is not suppressed.
inline int KOVOxaIsSuppressedEntry(int iListType, KOVOxaModelRoot* iEntry) {
  if (iListType != KOVOxaListTypeApplyTo) {
    KOVOXA_ASSERT(iEntry->IsInheritedFromDataRoot(), "(*(aRootIter)).IsInheritedFromDataRoot()");
  } else if (!iEntry->IsInheritedFromDataRoot()) {
    KOVOXA_ASSERT(iEntry->IsAKindOf(KOVOxaModelClassTypeListElementTarget), "0");
    if (!static_cast<KOVOxaModelListElementTarget*>(iEntry)->IsRealizedTarget())
      return 0;
  }
  KOVOxaModelDataRoot* aDataRootPtr;
  KOVOXA_ASSERT((aDataRootPtr = KOVOxaDataRootOfEntry(iEntry)),
                "(aDataRootPtr = ((KOVOxaModelListElementTarget*)(aRootIter))->GetTargetData())");
  return aDataRootPtr->IsSuppressed();
}
