// The class-size report of the model classes.
#include "KOVOxaModelClassTypeSize.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelHeader.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListChained.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelListMember.h"
#include "KOVOxaModelListWeakTarget.h"
#include "KOVOxaTraces.h"

#include <new>
#include <string>

namespace {

// Traces the class size and instance size of a range of model classes to Tra_OXATraceExpli. The
// one public method builds a temporary field model, then sample objects, and passes them to
// KOVOXA_TRACE_CLASS, which goes through TraceObject to TraceSize. Samples held by handles end
// with their scope and the few held by plain pointers are deleted by hand, while the field model
// outlives them all. Some samples serve as input for later ones, so the order of construction
// matters.
const char* const s_Stars =
    "*************************************************************************";

// "- name", then "    Class/Instance Size(class /instance )".
void TraceSize(const char* iName, int iClassSize, int iInstanceSize) {
  KOVTrace& t = Tra_OXATraceExpli;
  // The temporary string lives until the end of the full statement, so the pointer from c_str()
  // stays valid for the whole call.
  t.TraPutLN((std::string("- ") + iName).c_str());
  // The pieces that follow form one line of the trace, which the last TraPutLN ends.
  t.TraPut("    Class/Instance Size(", iClassSize);
  t.TraPut(" /", iInstanceSize);
  t.TraPutLN(" )");
}

// The instance size is that of the object built, seen as its class.
template <class T> void TraceObject(const char* iName, const void* iObject) {
  // sizeof works on the static type and never reads the object, so iObject is not dereferenced
  // here. An object of a class derived from T would be reported with the size of T, which is why
  // each caller must name the exact class.
  TraceSize(iName, (int)sizeof(T), (int)sizeof(*static_cast<const T*>(iObject)));
}

} // namespace

// The # operator turns the class argument into its printed label, so the label and the type that
// is measured come from the same word and cannot drift apart.
#define KOVOXA_TRACE_CLASS(iClass, iObject) TraceObject<iClass>(#iClass, (iObject))

// Everything but the model lives in the inner block, so the handles release their samples at its
// closing brace, before the model is deleted. A sample added here belongs inside that block.
void KOVOxaModelClassTypeSize::KOVOxaModelClassTypeDumpSizeStat() {
  using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
  using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;
  // The nothrow form returns null when memory runs out, and the assertion below tests for that
  // before anything is traced.
  KOVOxaModelFieldModelUnshared* aModel = new (std::nothrow)
      KOVOxaModelFieldModelUnshared((KOVSimulationFieldModelType)0, 30, nullptr, nullptr);
  KOVOXA_ASSERT(aModel, "aModel");
  KOVTrace& t = Tra_OXATraceExpli;
  t.TraPutLN(s_Stars);
  t.TraPutLN("****************** KOVOxaModelClassTypeSize Statistic *******************");
  {
    // No sample is built for this class, nor for KOVOxaModelRoot further down: both figures come
    // straight from sizeof.
    TraceSize("KOVOxaModelDataRoot", (int)sizeof(KOVOxaModelDataRoot),
              (int)sizeof(KOVOxaModelDataRoot));
    // The set stays alive until the end of the block because the chained list, the list element
    // and the realized weak target below are built from it.
    DataH aSet(new KOVOxaModelDataRootSet(1, 10, (KOVOxaValue)14));
    KOVOXA_TRACE_CLASS(KOVOxaModelDataRootSet, aSet.GetAccess());
    DataH aGroup(new KOVOxaModelDataRootGroup(1, 10, (KOVOxaValue)17));
    KOVOXA_TRACE_CLASS(KOVOxaModelDataRootGroup, aGroup.GetAccess());
    DataH aEntity(new KOVOxaModelDataRootEntity(1, 10, (KOVOxaValue)17));
    KOVOXA_TRACE_CLASS(KOVOxaModelDataRootEntity, aEntity.GetAccess());
    DataH aCharac(new KOVOxaModelDataRootCharac(1, 10, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1,
                                                1, KOVOxaValuesDistributionModeLast));
    KOVOXA_TRACE_CLASS(KOVOxaModelDataRootCharac, aCharac.GetAccess());
    TraceSize("KOVOxaModelRoot", (int)sizeof(KOVOxaModelRoot), (int)sizeof(KOVOxaModelRoot));
    {
      KOVOxaModelRootHandler_KOVOxaModelList aList(
          new KOVOxaModelList(KOVOxaListTypeChild, (unsigned char)0));
      KOVOXA_TRACE_CLASS(KOVOxaModelList, aList.GetAccess());
    }
    // This header is kept at block level because the extended header below is constructed from it.
    KOVOxaModelRootHandler_KOVOxaModelHeader aHeader(new KOVOxaModelHeader());
    KOVOXA_TRACE_CLASS(KOVOxaModelHeader, aHeader.GetAccess());
    {
      KOVOxaModelRootHandler_KOVOxaModelListMember aMembers(
          new KOVOxaModelListMember(aModel->GetModelTag(), 10, 0, 0));
      KOVOXA_TRACE_CLASS(KOVOxaModelListMember, aMembers.GetAccess());
    }
    {
      KOVOxaModelRootHandler_KOVOxaModelListChained aChained(
          new KOVOxaModelListChained(KOVOxaListTypeChild, RootH(aSet.GetAccess())));
      KOVOXA_TRACE_CLASS(KOVOxaModelListChained, aChained.GetAccess());
    }
    {
      // Built without neighbours: a lone element is its own ring, which no handle release ends.
      KOVOxaModelRootHandler_KOVOxaModelListElement aElement(new KOVOxaModelListElement(
          RootH(aSet.GetAccess()), (KOVOxaModelListElement*)nullptr, nullptr));
      KOVOXA_TRACE_CLASS(KOVOxaModelListElement, aElement.GetAccess());
    }
    {
      KOVOxaModelRootHandler_KOVOxaModelListElementTarget aTarget(
          new KOVOxaModelListElementTarget(0, 0, KOVOxaPositionLast));
      KOVOXA_TRACE_CLASS(KOVOxaModelListElementTarget, aTarget.GetAccess());
    }
    {
      // The handle is of the base target type, so the derived class must be named in the macro to
      // get its own size rather than that of the base.
      KOVOxaModelRootHandler_KOVOxaModelListElementTarget aTarget(
          new KOVOxaModelListElementTargetPositioned(0, 0, KOVOxaPositionLast, 0,
                                                     (KOVOxaApplyQualifier)7));
      KOVOXA_TRACE_CLASS(KOVOxaModelListElementTargetPositioned, aTarget.GetAccess());
    }
    // The plain extension is the source of the three copies below. It has neither header nor
    // feature part, so they take over only its list handle, which is still null.
    KOVOxaModelRootHandler_KOVOxaModelDataExtension aExtension(new KOVOxaModelDataExtension());
    KOVOXA_TRACE_CLASS(KOVOxaModelDataExtension, aExtension.GetAccess());
    {
      KOVOxaModelRootHandler_KOVOxaModelHeader aExtended(new KOVOxaModelHeaderExtended(aHeader));
      KOVOXA_TRACE_CLASS(KOVOxaModelHeaderExtended, aExtended.GetAccess());
    }
    {
      KOVOxaModelRootHandler_KOVOxaModelDataExtension aCopy(
          new KOVOxaModelDataExtensionHeader(aExtension));
      KOVOXA_TRACE_CLASS(KOVOxaModelDataExtensionHeader, aCopy.GetAccess());
      // Assigning to the handle replaces the previous sample, and each new one is again built from
      // aExtension, not from the copy before it.
      aCopy = new KOVOxaModelDataExtensionFeature(aExtension);
      KOVOXA_TRACE_CLASS(KOVOxaModelDataExtensionFeature, aCopy.GetAccess());
      aCopy = new KOVOxaModelDataExtensionHeaderFeature(aExtension);
      KOVOXA_TRACE_CLASS(KOVOxaModelDataExtensionHeaderFeature, aCopy.GetAccess());
    }
    // Parts without root header: built, traced and deleted directly.
    KOVOxaModelListElementLink* aLink = new KOVOxaModelListElementLink();
    KOVOXA_TRACE_CLASS(KOVOxaModelListElementLink, aLink);
    delete aLink;
    // Built from the set's handle, so it is deleted while aSet still exists.
    KOVOxaModelListWeakTargetRealized* aRealized = new KOVOxaModelListWeakTargetRealized(aSet, 0);
    KOVOXA_TRACE_CLASS(KOVOxaModelListWeakTargetRealized, aRealized);
    delete aRealized;
    KOVOxaModelListWeakTargetUnRealized* aUnRealized =
        new KOVOxaModelListWeakTargetUnRealized(0, 0);
    KOVOXA_TRACE_CLASS(KOVOxaModelListWeakTargetUnRealized, aUnRealized);
    delete aUnRealized;
    t.TraPutLN(s_Stars);
    t.TraPutLN("");
  }
  delete aModel;
}
