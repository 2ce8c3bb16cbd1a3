#pragma once
// The one thing the list targets still reach through a table: the source model's link manager,
// which resolves a linked model from its ID. Until the link manager is built the table is empty
// and a target that needs it fails; tests install stand-ins.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;

struct KOVZYN_EXPORT KOVOxaModelListDataAccess {
  // The linked model of an ID, and whether the ID leads to a given model.
  static HRESULT (*_GetModelFromID)(const KOVOxaModelFieldModel* iSourceModel, int iFieldModelID,
                                    KOVOxaModelFieldModel*& oTargetModel);
  static int (*_LocateLinkedToModelFromID)(const KOVOxaModelFieldModel* iSourceModel,
                                           const KOVOxaModelFieldModel* iTargetModel,
                                           int iFieldModelID);

  static int HasLinkManager() { return _GetModelFromID != nullptr; }
};
