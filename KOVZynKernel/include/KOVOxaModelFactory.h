#pragma once
// The creator of data roots and user lists inside one field model. This first form binds the
// factory to its model, hands out data tags and creates user lists; the data-root creators
// come with the data-root kinds.
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;

class KOVZYN_EXPORT KOVOxaModelFactory {
public:
  KOVOxaModelFactory() : _FieldModel(nullptr) {}
  virtual ~KOVOxaModelFactory() { _FieldModel = nullptr; }
  KOVOxaModelFactory(const KOVOxaModelFactory&) = delete;
  KOVOxaModelFactory& operator=(const KOVOxaModelFactory&) = delete;

  HRESULT CreateUserList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const;

protected:
  HRESULT SetFieldModel(KOVOxaModelFieldModel* iFieldModel);
  unsigned int GetInstanceTag() const;

private:
  KOVOxaModelFieldModel* _FieldModel;
  friend class KOVOxaModelFieldModel;
};
