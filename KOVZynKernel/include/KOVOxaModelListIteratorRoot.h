#pragma once
// The base of the list iterators that client code registers with a field model, so that they
// are told when the model is cleaned.
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaModelListIteratorRoot {
public:
  KOVOxaModelListIteratorRoot() = default;
  KOVOxaModelListIteratorRoot(const KOVOxaModelListIteratorRoot&) = default;
  KOVOxaModelListIteratorRoot& operator=(const KOVOxaModelListIteratorRoot&) = default;
  virtual ~KOVOxaModelListIteratorRoot() = default;
  // Called by the field model's clean-up; must take the iterator out of the model's registry
  // (RemoveListIterator).
  virtual void ReleaseFromFieldModel() = 0;
};
