#include "KOVOxaModelListDataAccess.h"

#include "KOVOxaEnumerations.h"

int (*KOVOxaModelListDataAccess::_GetDataStatus)(const KOVOxaModelDataRoot*) = nullptr;
int (*KOVOxaModelListDataAccess::_GetDataCategory)(const KOVOxaModelDataRoot*) = nullptr;
int (*KOVOxaModelListDataAccess::_GetDataUserNumber)(const KOVOxaModelDataRoot*) = nullptr;
const char* (*KOVOxaModelListDataAccess::_GetDataSolverName)(const KOVOxaModelDataRoot*) = nullptr;
const char* (*KOVOxaModelListDataAccess::_GetDataUserName)(const KOVOxaModelDataRoot*) = nullptr;
const void* (*KOVOxaModelListDataAccess::_GetDataExternalPointer)(const KOVOxaModelDataRoot*) =
    nullptr;
int (*KOVOxaModelListDataAccess::_GetDataSeqNumber)(const KOVOxaModelDataRoot*) = nullptr;
int (*KOVOxaModelListDataAccess::_GetDataExternalTag)(const KOVOxaModelDataRoot*) = nullptr;
HRESULT(*KOVOxaModelListDataAccess::_AddInApplyByList)
(KOVOxaModelDataRoot*, KOVOxaModelListElement*) = nullptr;
HRESULT(*KOVOxaModelListDataAccess::_UnchainInApplyByList)
(KOVOxaModelDataRoot*, KOVOxaModelListElement*) = nullptr;
HRESULT(*KOVOxaModelListDataAccess::_GetModelFromID)
(const KOVOxaModelFieldModel*, int, KOVOxaModelFieldModel*&) = nullptr;
int (*KOVOxaModelListDataAccess::_LocateLinkedToModelFromID)(const KOVOxaModelFieldModel*,
                                                             const KOVOxaModelFieldModel*,
                                                             int) = nullptr;

int KOVOxaModelListDataAccess::IsDead(const KOVOxaModelDataRoot* iData) {
  return iData && (GetStatus(iData) & KOVOxaStatusDead) ? 1 : 0;
}
