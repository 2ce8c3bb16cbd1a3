// The library's load-time objects, every subsystem's, defined in this one translation unit so
// that they are made in this order when the library is loaded and destroyed in the reverse order
// when it is unloaded. Objects added later take their place in the order below. No other file
// has a load-time object but two null objects that need nothing made before them and hold
// nothing to give back: the empty list handle s_NoList (KOVOxaModelFieldModel.cpp) and the
// zero-filled cell s_ErrorCell (KOVZynSmartArray.cpp). The module object of step 7 takes its
// entries out of the platform's dictionary when it is destroyed.
#include "KOVOMModule.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"
#include "KOVOxaTraces.h"
#include "foundations/KOVOxaEnumTables.h"
#include "KOVZynKernelExport.h"

#include <new>

// 1. The three traces.
KOVTrace Tra_OXATraceExpli("OXATraceExpli", "Analysis traces for explicit model", 0, "STDOUT",
                           1024);
KOVTrace Tra_OXATraceExpDbg("OXATraceExpDbg", "Analysis debug traces for explicit model", 0,
                            "STDOUT", 1024);
KOVTrace Tra_OXATraceExpPrf("OXATraceExpPrf", "Analysis performance traces for explicit model", 0,
                            "STDOUT", 1024);

// 2. The translated enumeration texts, empty until their first use.
KOVUnicodeString KOVOxaValueNLS[23];
KOVUnicodeString KOVOxaMathTypeNLS[7];
KOVUnicodeString KOVOxaListTypeNLS[7];
KOVUnicodeString KOVOxaPositionNLS[14];
KOVUnicodeString KOVOxaDofNLS[25];
KOVUnicodeString KOVOxaDataTypeNLS[7];
KOVUnicodeString KOVOxaStatusNLS[11];
KOVUnicodeString KOVOxaCompareTypeNLS[12];
KOVUnicodeString KOVOxaCheckTypeNLS[6];
KOVUnicodeString KOVOxaRefFrameNLS[4];
KOVUnicodeString KOVOxaRefFrameTypeNLS[6];
KOVUnicodeString KOVOxaAggregationModeNLS[6];
KOVUnicodeString KOVOxaSpace1DTypeNLS[4];
KOVUnicodeString KOVOxaSpace2DTypeNLS[5];
KOVUnicodeString KOVOxaSpace3DTypeNLS[4];
KOVUnicodeString KOVOxaSpaceVectorTypeNLS[6];
KOVUnicodeString KOVOxaApplyQualifierNLS[8];
KOVUnicodeString KOVOxaMeshTypeNLS[3];
KOVUnicodeString KOVOxaSubTypeNLS[7];
KOVUnicodeString KOVOxaComponentNLS[15];
KOVUnicodeString KOVOxaBendingTypeNLS[5];
KOVUnicodeString KOVOxaWallTypeNLS[5];
KOVUnicodeString KOVOxaValuesDistributionModeNLS[15];
// 3. The field model manager's table.
KOVOxaModelFieldModelManager KOVOxaModelFieldModelManager::_UniqueManager;
// 4. The memory services' dump switch.
const char* KOVOxaModelMemoryServices::_AllocatorDump =
    KOVOxaModelMemoryServices::ReadAllocatorDump();
// 5. The model root's per-class-type tables: the destructors, reference counts and kinds of
//    every model class.
unsigned char KOVOxaModelRoot::_InternalDestructorsInitialized =
    (unsigned char)KOVOxaModelRoot::InitInternalDestructors();
unsigned char KOVOxaModelRoot::_InternalRefCountMethodsInitialized =
    (unsigned char)KOVOxaModelRoot::InitInternalRefCountMethods();
unsigned char KOVOxaModelRoot::_IsAKindOfMapInitialized =
    (unsigned char)KOVOxaModelRoot::InitIsAKindOfMap();
// 6. The rules reader's XML tag strings. The main-element table borrows pointers into
// _MainElement, which lies between two "Ended" sentinels.
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_ApplyToTag("sim:ApplyTo");
const KOVUnicodeString
    KOVOxaPhysicalDescriptionContentHandler::_AuthorizedValuesTag("sim:AuthorizedValues");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_ChildTag("sim:Child");
const KOVUnicodeString
    KOVOxaPhysicalDescriptionContentHandler::_DimensionedByTag("sim:DimensionedBy");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_DofTag("sim:Dof");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_IdentifierTag("sim:Identifier");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_ReferToTag("sim:ReferTo");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_PhysicalDescriptionDirectoryTag(
    "sim:PhysicalDescriptionDirectory");
const KOVUnicodeString KOVOxaPhysicalDescriptionContentHandler::_MainElement[15] = {
    "Ended",        "sim:Set",       "sim:Axis",        "sim:Node",           "sim:Load",
    "sim:Mass",     "sim:Group",     "sim:Entity",      "sim:Element",        "sim:Material",
    "sim:Property", "sim:Restraint", "sim:VirtualMesh", "sim:Characteristic", "Ended"};

// 7. The object-modeler module registration: the creators of the rules reader's handlers.
namespace {
KOVBaseUnknown* CreatePhysicalDescriptionContentHandler() {
  return new (std::nothrow) KOVOxaPhysicalDescriptionContentHandler(
      KOVUnicodeString(), (unsigned char)0, (unsigned char)0);
}
KOVBaseUnknown* CreatePhysicalDescriptionErrorHandler() {
  return new (std::nothrow) KOVOxaPhysicalDescriptionErrorHandler();
}
const KOVOMRegistration KOVZynKernelRegistrations[2] = {
    {"KOVOxaPhysicalDescriptionContentHandler", "KOVISAXContentHandler",
     CreatePhysicalDescriptionContentHandler},
    {"KOVOxaPhysicalDescriptionErrorHandler", "KOVISAXErrorHandler",
     CreatePhysicalDescriptionErrorHandler}};
} // namespace
KOVOMModule KOVZynKernelModule("KOVZynKernel", KOVZynKernelRegistrations, 2);

// Marker of the library: returns 1.
extern "C" KOVZYN_EXPORT int KOVZynKernelLoaded() {
  return 1;
}
