#pragma once
// Makes reference paths for those outside the library (the reference-path manager of a host)
// and joins two paths into one registered in the link manager of the first one's source.
#include "KOVZynKernelExport.h"

class KOVMathTransformation;
class KOVOxaModelFieldModelHandler;
class KOVZynReferencePath;
class KOVZynSequenceOfInt;

class KOVZYN_EXPORT KOVZynReferencePathFactory {
public:
  // A new realized path with one reference for the caller, or null.
  static KOVZynReferencePath*
  InstanciateReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                           KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                           const KOVZynSequenceOfInt& iAssemblyTags,
                           const KOVMathTransformation& iPathTransformation);
  // The path along the origin and then the extension, held by the link manager of the origin's
  // source model (no reference for the caller); with one argument null, the other one.
  static KOVZynReferencePath* CombineReferencePath(KOVZynReferencePath* iReferencePathOrigin,
                                                   KOVZynReferencePath* iReferencePathExtension);
};
