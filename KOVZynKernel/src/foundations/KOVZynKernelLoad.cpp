// The library's load-time objects, defined in this one translation unit so that they are made
// in this order when the library is loaded and destroyed in the reverse order when it is
// unloaded. Objects added later take their place in the order below.
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaTraces.h"
#include "KOVZynKernelExport.h"

// 1. The three traces.
KOVTrace Tra_OXATraceExpli("OXATraceExpli", "Analysis traces for explicit model", 0, "STDOUT",
                           1024);
KOVTrace Tra_OXATraceExpDbg("OXATraceExpDbg", "Analysis debug traces for explicit model", 0,
                            "STDOUT", 1024);
KOVTrace Tra_OXATraceExpPrf("OXATraceExpPrf", "Analysis performance traces for explicit model", 0,
                            "STDOUT", 1024);

// 2. The translated enumeration texts.
// 3. The field model manager's table.
KOVOxaModelFieldModelManager KOVOxaModelFieldModelManager::_UniqueManager;
// 4. The memory services' dump switch.
const char* KOVOxaModelMemoryServices::_AllocatorDump =
    KOVOxaModelMemoryServices::ReadAllocatorDump();
// 5. The model root's per-class-type tables.
unsigned char KOVOxaModelRoot::_InternalDestructorsInitialized =
    (unsigned char)KOVOxaModelRoot::InitInternalDestructors();
unsigned char KOVOxaModelRoot::_InternalRefCountMethodsInitialized =
    (unsigned char)KOVOxaModelRoot::InitInternalRefCountMethods();
unsigned char KOVOxaModelRoot::_IsAKindOfMapInitialized =
    (unsigned char)KOVOxaModelRoot::InitIsAKindOfMap();
// 6. The rules reader's XML tag strings.
// 7. The object-modeler module registration.

// Marker of the library: returns 1.
extern "C" KOVZYN_EXPORT int KOVZynKernelLoaded() {
  return 1;
}
