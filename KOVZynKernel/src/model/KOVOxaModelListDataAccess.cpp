// The list targets' link-manager table, empty until a link manager fills it.
#include "model/KOVOxaModelListDataAccess.h"

HRESULT(*KOVOxaModelListDataAccess::_GetModelFromID)
(const KOVOxaModelFieldModel*, int, KOVOxaModelFieldModel*&) = nullptr;
int (*KOVOxaModelListDataAccess::_LocateLinkedToModelFromID)(const KOVOxaModelFieldModel*,
                                                             const KOVOxaModelFieldModel*,
                                                             int) = nullptr;
