#pragma once
// A path from a source field model to a target field model, named by the assembly tags that
// lead through an assembly from the one to the other, with the placement of the target. A path
// whose target is known is realized. Reference-counted: made with one reference for its
// creator, destroyed by its last Release. The model handlers are weak: once a model is gone
// its handler yields null and the path answers null for it.
#include "KOVBaseUnknown.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"
#include "KOVZynSequenceOfInt.h"

class KOVMathTransformation;
class KOVOxaModelExternalLinkManager;
class KOVOxaModelFieldModel;
class KOVOxaModelFieldModelHandler;

class KOVZYN_EXPORT KOVZynReferencePath : public KOVBaseUnknown {
public:
  HRESULT GetAssemblyTags(KOVZynSequenceOfInt& oAssemblyTags) const;
  KOVOxaModelFieldModel* GetSourceModel() const;
  KOVOxaModelFieldModel* GetTargetModel() const;
  // The identity when the path has no transformation.
  HRESULT GetTargetModelTransformation(KOVMathTransformation& oTransformation) const;
  // Takes the other path's transformation (none, or an identity, removes the own one).
  HRESULT SynchronizeTransformation(const KOVZynReferencePath* iReferencePath);
  HRESULT SynchronizeTransformation(const KOVZynReferencePath& iReferencePath);

  unsigned char IsValid() const;
  unsigned char IsRealized() const { return _TargetModelHdlr != nullptr; }
  // The same handler objects and equal tags: a realized path is never the same as an
  // unrealized one.
  unsigned char IsSame(const KOVZynReferencePath* iReferencePath) const;
  unsigned char IsSame(const KOVZynReferencePath& iReferencePath) const;

  // Finds the target of an unrealized path through the link manager's reference-path manager.
  HRESULT Realize(const KOVOxaModelExternalLinkManager* iLinkManager);
  // The path, held by iLinkManager, that follows the first path and then the second; no
  // reference for the caller.
  static KOVZynReferencePath* GetPathByConcatenation(KOVOxaModelExternalLinkManager* iLinkManager,
                                                     KOVZynReferencePath* iFirstPath,
                                                     KOVZynReferencePath* iSecondPath);

  static const IID& ClassId();
  static const char* ClassName();
  static const KOVMetaClass* MetaObject();
  const KOVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* iClassName) const override;

protected:
  // Realized, without transformation.
  KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                      KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                      const KOVZynSequenceOfInt& iAssemblyTags);
  // Realized, with a copy of the transformation unless it is the identity.
  KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                      KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                      const KOVZynSequenceOfInt& iAssemblyTags,
                      const KOVMathTransformation& iPathTransformation);
  // Unrealized.
  KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                      const KOVZynSequenceOfInt& iAssemblyTags);

  HRESULT SetTargetModelTransformation(const KOVMathTransformation& iTargetModelTransformation);

  // The equality and hash of the path table: same source model and equal tags.
  static int Compare(const void* iReferencePath1Ptr, const void* iReferencePath2Ptr);
  static unsigned int Hash(const void* iReferencePathPtr);

  // Realize, except that a manager's answer whose target model is not loaded (its target
  // handler yields no model) leaves the path unrealized without recording anything and sets
  // oLoaded to 0.
  HRESULT RealizeIfLoaded(const KOVOxaModelExternalLinkManager* iLinkManager,
                          unsigned char& oLoaded);

private:
  ~KOVZynReferencePath() override;
  KOVZynReferencePath(const KOVZynReferencePath&) = delete;
  KOVZynReferencePath& operator=(const KOVZynReferencePath&) = delete;
  void Init(KOVOxaModelFieldModelHandler* iTargetModelHdlr,
            const KOVZynSequenceOfInt& iAssemblyTags, unsigned char iRealized);
  // Drops the target handler: the path is unrealized again.
  void ForgetTarget();

  KOVZynSequenceOfInt _AssemblyTags;
  KOVOxaModelFieldModelHandler* _SourceModelHdlr;
  KOVOxaModelFieldModelHandler* _TargetModelHdlr;
  KOVMathTransformation* _PathTransformation;

  friend class KOVOxaModelExternalLinkManager;
  friend class KOVZynReferencePathFactory;
  friend class KOVZynReferencePathTable;
};
