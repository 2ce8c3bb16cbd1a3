#pragma once
// What the lists, elements and targets need of the data roots and of the link manager beyond
// the root header and the data root's first form: the status, the compare keys, the apply-by
// list of an applied item and the resolution of a linked model by its ID. The data-root kinds
// and the external link manager fill these readers when they load; an empty reader answers
// 0 or null (an empty apply-by or link reader fails).
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;
class KOVOxaModelListElement;

struct KOVZYN_EXPORT KOVOxaModelListDataAccess {
  // Status flags of a data root (KOVOxaStatus bits).
  static int (*_GetDataStatus)(const KOVOxaModelDataRoot* iData);
  static int (*_GetDataCategory)(const KOVOxaModelDataRoot* iData);
  static int (*_GetDataUserNumber)(const KOVOxaModelDataRoot* iData);
  static const char* (*_GetDataSolverName)(const KOVOxaModelDataRoot* iData);
  static const char* (*_GetDataUserName)(const KOVOxaModelDataRoot* iData);
  static const void* (*_GetDataExternalPointer)(const KOVOxaModelDataRoot* iData);
  static int (*_GetDataSeqNumber)(const KOVOxaModelDataRoot* iData);
  static int (*_GetDataExternalTag)(const KOVOxaModelDataRoot* iData);
  // The applied item's ApplyBy list takes or leaves the relation element.
  static HRESULT (*_AddInApplyByList)(KOVOxaModelDataRoot* iTarget,
                                      KOVOxaModelListElement* iElement);
  static HRESULT (*_UnchainInApplyByList)(KOVOxaModelDataRoot* iTarget,
                                          KOVOxaModelListElement* iElement);
  // The source model's link manager: the linked model of an ID, and whether the ID leads to a
  // given model.
  static HRESULT (*_GetModelFromID)(const KOVOxaModelFieldModel* iSourceModel, int iFieldModelID,
                                    KOVOxaModelFieldModel*& oTargetModel);
  static int (*_LocateLinkedToModelFromID)(const KOVOxaModelFieldModel* iSourceModel,
                                           const KOVOxaModelFieldModel* iTargetModel,
                                           int iFieldModelID);

  static int GetStatus(const KOVOxaModelDataRoot* iData) {
    return _GetDataStatus ? _GetDataStatus(iData) : 0;
  }
  static int IsDead(const KOVOxaModelDataRoot* iData);
  static int HasLinkManager() { return _GetModelFromID != nullptr; }
};
