#pragma once
// A counted weak handle to a field model: it reads null once the model is destroyed.
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;

class KOVZYN_EXPORT KOVOxaModelFieldModelHandler {
public:
  int AddRef() { return (int)++_ReferenceCount; }
  // At 0 the handler is deleted.
  int Release();
  KOVOxaModelFieldModel* GetFieldModelPtr() const { return _FieldModel; }

private:
  explicit KOVOxaModelFieldModelHandler(KOVOxaModelFieldModel* iFieldModelPtr);
  ~KOVOxaModelFieldModelHandler();
  KOVOxaModelFieldModelHandler(const KOVOxaModelFieldModelHandler&) = delete;
  KOVOxaModelFieldModelHandler& operator=(const KOVOxaModelFieldModelHandler&) = delete;

  unsigned int _ReferenceCount;
  KOVOxaModelFieldModel* _FieldModel;
  friend class KOVOxaModelFieldModel;
};
