// The reference path factory: paths made from a source model and tags, and combined.
#include "KOVZynReferencePathFactory.h"

#include "KOVMathTransformation.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVZynReferencePath.h"

#include <new>

// Makes reference paths in two ways. InstanciateReferencePath builds a new realized path from two
// handlers whose models must both be present. CombineReferencePath appends the tags of one path to
// those of another and goes through the link manager of the origin's source model, so the result
// is a path registered there, added if it was missing. Failures give a null result.
KOVZynReferencePath* KOVZynReferencePathFactory::InstanciateReferencePath(
    KOVOxaModelFieldModelHandler* iSourceModelHdlr, KOVOxaModelFieldModelHandler* iTargetModelHdlr,
    const KOVZynSequenceOfInt& iAssemblyTags, const KOVMathTransformation& iPathTransformation) {
  KOVOXA_GUARD;
  {
    // The path's constructor only asserts its handlers, so null is turned into an ordinary error
    // before it is reached.
    KOVOXA_CHECK(!iSourceModelHdlr, KOVOxaErrorTypeNULL_POINTER, "iSourceModelHdlr");
    KOVOXA_CHECK(!iTargetModelHdlr, KOVOxaErrorTypeNULL_POINTER, "iTargetModelHdlr");
    // A handler can exist without its model, so a non-null handler is not enough.
    KOVOXA_CHECK(!iSourceModelHdlr->GetFieldModelPtr(), KOVOxaErrorTypeNULL_POINTER,
                 "iSourceModelHdlr->GetFieldModelPtr()");
    KOVOXA_CHECK(!iTargetModelHdlr->GetFieldModelPtr(), KOVOxaErrorTypeNULL_POINTER,
                 "iTargetModelHdlr->GetFieldModelPtr()");
    KOVZynReferencePath* anOutputRefPath;
    // The nothrow form makes lack of memory show up as null, which this check turns into a
    // failure.
    KOVOXA_CHECK(!(anOutputRefPath = new (std::nothrow) KOVZynReferencePath(
                       iSourceModelHdlr, iTargetModelHdlr, iAssemblyTags, iPathTransformation)),
                 KOVOxaErrorTypeBAD_ALLOCATION,
                 "anOutputRefPath = new KOVZynReferencePath(iSourceModelHdlr, iTargetModelHdlr, "
                 "iAssemblyTags, iPathTransformation)");
    return anOutputRefPath;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

KOVZynReferencePath*
KOVZynReferencePathFactory::CombineReferencePath(KOVZynReferencePath* iReferencePathOrigin,
                                                 KOVZynReferencePath* iReferencePathExtension) {
  // A missing side leaves the other path as the result, returned as it is with no lookup or
  // registration; two nulls give null.
  if (!iReferencePathOrigin)
    return iReferencePathExtension;
  if (!iReferencePathExtension)
    return iReferencePathOrigin;
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* OriginFieldModel;
    // The origin's source model supplies the link manager, so an origin whose source is gone
    // cannot be combined.
    KOVOXA_CHECK(!(OriginFieldModel = iReferencePathOrigin->GetSourceModel()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "OriginFieldModel = iReferencePathOrigin->GetSourceModel()");
    // The joined tags are built in a local sequence, leaving the origin path unchanged.
    KOVZynSequenceOfInt OriginAssemblyTags;
    KOVOXA_CALL(iReferencePathOrigin->GetAssemblyTags(OriginAssemblyTags));
    const KOVZynSequenceOfInt& anExtensionTags = iReferencePathExtension->_AssemblyTags;
    // Origin tags {2, 5} and extension tags {8} give {2, 5, 8}. The origin's tags are used in
    // full, and whether its target is the extension's source is not compared.
    for (int i = 0; i < anExtensionTags.Size(); ++i)
      KOVOXA_CALL(OriginAssemblyTags.Append(anExtensionTags[(unsigned)i]));
    KOVOxaModelExternalLinkManager* OriginFieldModelLinkManager =
        OriginFieldModel->GetLinkManager();
    // A path already linked under these tags is returned as found, with no attempt to realize it.
    KOVZynReferencePath* anOutputRefPath =
        OriginFieldModelLinkManager->LocateLinkedToModelFromAssemblyTags(OriginAssemblyTags);
    if (anOutputRefPath)
      return anOutputRefPath;
    // The append returns only a status, so the lookup is repeated to fetch the path that was
    // registered.
    KOVOXA_CALL(OriginFieldModelLinkManager->AppendLinkedToModel(OriginAssemblyTags));
    KOVOXA_CHECK(
        !(anOutputRefPath =
              OriginFieldModelLinkManager->LocateLinkedToModelFromAssemblyTags(OriginAssemblyTags)),
        KOVOxaErrorTypeNULL_POINTER,
        "anOutputRefPath = "
        "OriginFieldModelLinkManager->LocateLinkedToModelFromAssemblyTags("
        "OriginAssemblyTags)");
    // A path that cannot be realized yet is returned registered all the same; the failure
    // stays in the error record.
    if (!anOutputRefPath->IsRealized() &&
        FAILED(anOutputRefPath->Realize(OriginFieldModelLinkManager)))
      KOVOxaRecordCallFailure(__FILE__, __LINE__);
    return anOutputRefPath;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}
