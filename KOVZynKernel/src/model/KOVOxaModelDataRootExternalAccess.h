#pragma once
// What the mesh services and the renumbering read of a data root's external data and of the
// combined entities and proxies among its children: the external tag and pointer whatever the
// item's link, the set a combined entity stands for, and the number of entities that children
// stand for.
#include "KOVOxaModelDataRoot.h"

// The tag the external data holds: -1 when there is none; a proxy's from its To link.
HRESULT KOVOxaReadExternalTag(const KOVOxaModelDataRoot* iData, int& oTag);
// The pointer the external data holds: a By-linked item's from its link, a proxy's designated
// entity (null while its linked model is not loaded).
HRESULT KOVOxaReadExternalPointer(const KOVOxaModelDataRoot* iData, void*& oPointer);
// An entity of physical type 10, 11 or 12 (combined load, mass, restraint).
unsigned char KOVOxaIsCombinedEntity(const KOVOxaModelDataRoot* iData);
// The set of its own model that a combined entity designates by its external tag; null when no
// data root holds that tag.
HRESULT KOVOxaGetCombinedEntitySet(const KOVOxaModelDataRoot* iData,
                                   KOVOxaModelRootHandler_KOVOxaModelDataRoot& oSet);
// The entities that the children of iData stand for: plain entities 1 each, combined entities
// the entities of their set (1 without one), proxies (when followed) 1 for an entity and the
// count of a set. 0 after any failure, which is recorded.
unsigned int KOVOxaCountEntitiesInChildren(const KOVOxaModelDataRoot* iData,
                                           unsigned char iFollowProxy);
