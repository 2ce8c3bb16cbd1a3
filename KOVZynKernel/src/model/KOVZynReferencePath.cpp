// The reference path: a target field model named from a source model by assembly tags.
#include "KOVZynReferencePath.h"

#include "KOVFatal.h"
#include "KOVIZynReferencePathManager.h"
#include "KOVMathTransformation.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModelHandler.h"

#include <new>

namespace {
// Links a source model to a target model through a sequence of assembly tags and an optional
// transformation, where a null transformation stands for identity. Models are reached through
// counted handlers that can outlive them, so a handler may yield no model. A path can be built
// without a target; RealizeIfLoaded later asks the path manager for a realized path with the same
// tags and adopts its target handler and transformation. Compare and Hash let tables find paths by
// source model and tags. GetPathByConcatenation joins the tags of two paths and returns the path
// the link manager holds for the result.
KOVOxaModelFieldModel* ModelOf(const KOVOxaModelFieldModelHandler* iHandler) {
  return iHandler ? iHandler->GetFieldModelPtr() : nullptr;
}
} // namespace

// The checks of every constructor, then the handlers' references and the copy of the tags.
void KOVZynReferencePath::Init(KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                               const KOVZynSequenceOfInt& iAssemblyTags, unsigned char iRealized) {
  KOVOXA_ASSERT(iAssemblyTags.Size() > 0, "iAssemblyTags.Size() > 0");
  // The constructors set the source handler in their initializer lists, because it is read here
  // before anything else assigns it.
  KOVOXA_ASSERT(_SourceModelHdlr, "_SourceModelHdlr");
  // Only the constructor without a target passes 0 here, and with it a null target.
  if (iRealized)
    KOVOXA_ASSERT(iTargetModelHdlr, "_TargetModelHdlr");
  // These references are the ones the destructor and ForgetTarget release.
  _SourceModelHdlr->AddRef();
  _TargetModelHdlr = iTargetModelHdlr;
  if (_TargetModelHdlr)
    _TargetModelHdlr->AddRef();
  // The copy is made inside the assert's argument, so the macro has to evaluate it in every build.
  KOVOXA_ASSERT(SUCCEEDED(_AssemblyTags.Copy(iAssemblyTags)),
                "SUCCEEDED(_AssemblyTags.Copy(iAssemblyTags))");
}

KOVZynReferencePath::KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                                         KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                                         const KOVZynSequenceOfInt& iAssemblyTags)
    : _SourceModelHdlr(iSourceModelHdlr), _TargetModelHdlr(nullptr), _PathTransformation(nullptr) {
  Init(iTargetModelHdlr, iAssemblyTags, 1);
}

// The delegated constructor has already checked the arguments, taken the handler references and
// set the transformation to null when this body runs.
KOVZynReferencePath::KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                                         KOVOxaModelFieldModelHandler* iTargetModelHdlr,
                                         const KOVZynSequenceOfInt& iAssemblyTags,
                                         const KOVMathTransformation& iPathTransformation)
    : KOVZynReferencePath(iSourceModelHdlr, iTargetModelHdlr, iAssemblyTags) {
  // An identity is not stored, which keeps null as its usual form. As in Init, the work is done
  // inside the assert's argument.
  if (!iPathTransformation.IsIdentity())
    KOVOXA_ASSERT(
        (_PathTransformation = new (std::nothrow) KOVMathTransformation(iPathTransformation)),
        "(_PathTransformation = new KOVMathTransformation(iPathTransformation))");
}

KOVZynReferencePath::KOVZynReferencePath(KOVOxaModelFieldModelHandler* iSourceModelHdlr,
                                         const KOVZynSequenceOfInt& iAssemblyTags)
    : _SourceModelHdlr(iSourceModelHdlr), _TargetModelHdlr(nullptr), _PathTransformation(nullptr) {
  Init(nullptr, iAssemblyTags, 0);
}

KOVZynReferencePath::~KOVZynReferencePath() {
  if (_SourceModelHdlr)
    _SourceModelHdlr->Release();
  _SourceModelHdlr = nullptr;
  // Releases the target if there is one; an unrealized path has nothing to give back here.
  ForgetTarget();
  delete _PathTransformation;
  _PathTransformation = nullptr;
  _AssemblyTags.Empty();
}

// Puts the path back in the unrealized state, which RealizeIfLoaded requires before it will look
// for a target again. Tags and transformation are kept.
void KOVZynReferencePath::ForgetTarget() {
  if (_TargetModelHdlr)
    _TargetModelHdlr->Release();
  _TargetModelHdlr = nullptr;
}

// ---- Meta object.

const KOVMetaClass* KOVZynReferencePath::MetaObject() {
  // The static local makes the retrieval happen once, on the first call; later calls return the
  // same pointer.
  static const KOVMetaClass* meta =
      KOVMetaClass::Retrieve("KOVZynReferencePath", 1, KOVBaseUnknown::MetaObject(), "KOVNull",
                             "KOVZynKernel", sizeof(KOVZynReferencePath));
  return meta;
}
const IID& KOVZynReferencePath::ClassId() {
  return MetaObject()->GetClassId();
}
const char* KOVZynReferencePath::ClassName() {
  return MetaObject()->IsA();
}
const KOVMetaClass* KOVZynReferencePath::GetMetaObject() const {
  return MetaObject();
}
const char* KOVZynReferencePath::IsA() const {
  return ClassName();
}
int KOVZynReferencePath::IsAKindOf(const char* iClassName) const {
  return MetaObject()->IsAKindOf(iClassName);
}

// ---- Accessors.

HRESULT KOVZynReferencePath::GetAssemblyTags(KOVZynSequenceOfInt& oAssemblyTags) const {
  oAssemblyTags.Copy(_AssemblyTags);
  return S_OK;
}

KOVOxaModelFieldModel* KOVZynReferencePath::GetSourceModel() const {
  return ModelOf(_SourceModelHdlr);
}

// Null has two causes: the path has no target handler yet, or it has one whose model is gone.
KOVOxaModelFieldModel* KOVZynReferencePath::GetTargetModel() const {
  return ModelOf(_TargetModelHdlr);
}

// The target plays no part, so an unrealized path is valid too.
unsigned char KOVZynReferencePath::IsValid() const {
  return _SourceModelHdlr && _AssemblyTags.Size() > 0;
}

// Stricter than Compare: handlers are matched by address and the target counts, so a realized and
// an unrealized path with equal tags differ. The transformation is left out of the comparison. A
// null or invalid path gives 0 by way of the error exit, so 0 alone does not tell a difference
// from a failure.
unsigned char KOVZynReferencePath::IsSame(const KOVZynReferencePath* iReferencePath) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!IsValid(), KOVOxaErrorTypeINVALID_CONDITION, "!IsValid()");
    KOVOXA_CHECK(!iReferencePath, KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
    KOVOXA_CHECK(!iReferencePath->IsValid(), KOVOxaErrorTypeINVALID_CONDITION,
                 "!iReferencePath->IsValid()");
    return _SourceModelHdlr == iReferencePath->_SourceModelHdlr &&
           _TargetModelHdlr == iReferencePath->_TargetModelHdlr &&
           _AssemblyTags.Compare(iReferencePath->_AssemblyTags);
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

unsigned char KOVZynReferencePath::IsSame(const KOVZynReferencePath& iReferencePath) const {
  return IsSame(&iReferencePath);
}

// ---- Transformation.

HRESULT
KOVZynReferencePath::GetTargetModelTransformation(KOVMathTransformation& oTransformation) const {
  KOVOXA_GUARD;
  {
    // The output is overwritten before the failure is raised, so the caller is not left with an
    // earlier value.
    if (!IsValid()) {
      oTransformation = KOVMathTransformation();
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!IsValid()");
    }
    // The caller gets a copy, and a default-constructed transformation when none is stored.
    oTransformation = _PathTransformation ? *_PathTransformation : KOVMathTransformation();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynReferencePath::SetTargetModelTransformation(
    const KOVMathTransformation& iTargetModelTransformation) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!IsValid(), KOVOxaErrorTypeINVALID_CONDITION, "!IsValid()");
    // An identity removes the stored object instead of overwriting it, so that null goes on
    // meaning identity. Otherwise an existing object is assigned in place, and memory is allocated
    // only when a path gets its first transformation.
    if (iTargetModelTransformation.IsIdentity()) {
      delete _PathTransformation;
      _PathTransformation = nullptr;
    } else if (_PathTransformation) {
      *_PathTransformation = iTargetModelTransformation;
    } else {
      KOVOXA_CHECK(!(_PathTransformation =
                         new (std::nothrow) KOVMathTransformation(iTargetModelTransformation)),
                   KOVOxaErrorTypeBAD_ALLOCATION,
                   "_PathTransformation = new KOVMathTransformation(iTargetModelTransformation)");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Makes this path's transformation equal to the other's by value; the two objects never share one,
// as each path deletes its own in its destructor.
HRESULT KOVZynReferencePath::SynchronizeTransformation(const KOVZynReferencePath* iReferencePath) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!IsValid(), KOVOxaErrorTypeINVALID_CONDITION, "!IsValid()");
    KOVOXA_CHECK(!iReferencePath, KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
    KOVOXA_CHECK(!iReferencePath->IsValid(), KOVOxaErrorTypeINVALID_CONDITION,
                 "!iReferencePath->IsValid()");
    const KOVMathTransformation* aTheirs = iReferencePath->_PathTransformation;
    // Both forms of identity, null or a stored one, clear the transformation here.
    if (!aTheirs || aTheirs->IsIdentity()) {
      delete _PathTransformation;
      _PathTransformation = nullptr;
    } else if (_PathTransformation) {
      *_PathTransformation = *aTheirs;
    } else {
      KOVOXA_CHECK(!(_PathTransformation = new (std::nothrow) KOVMathTransformation(*aTheirs)),
                   KOVOxaErrorTypeBAD_ALLOCATION,
                   "_PathTransformation = new "
                   "KOVMathTransformation(*iReferencePath->_PathTransformation)");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynReferencePath::SynchronizeTransformation(const KOVZynReferencePath& iReferencePath) {
  return SynchronizeTransformation(&iReferencePath);
}

// ---- Table callbacks.

int KOVZynReferencePath::Compare(const void* iReferencePath1Ptr, const void* iReferencePath2Ptr) {
  // The result is 1 for equal and 0 for different, not an ordering as with strcmp. Target and
  // transformation are ignored, so realizing a path does not change which table entry it matches.
  KOVOXA_ASSERT(iReferencePath1Ptr && iReferencePath2Ptr,
                "iReferencePath1Ptr && iReferencePath2Ptr");
  const KOVZynReferencePath* a = static_cast<const KOVZynReferencePath*>(iReferencePath1Ptr);
  const KOVZynReferencePath* b = static_cast<const KOVZynReferencePath*>(iReferencePath2Ptr);
  KOVOXA_ASSERT(a->_SourceModelHdlr,
                "((KOVZynReferencePath*)iReferencePath1Ptr)->_SourceModelHdlr");
  KOVOXA_ASSERT(b->_SourceModelHdlr,
                "((KOVZynReferencePath*)iReferencePath2Ptr)->_SourceModelHdlr");
  // Two vanished source models count as the same.
  return ModelOf(a->_SourceModelHdlr) == ModelOf(b->_SourceModelHdlr) &&
                 a->_AssemblyTags.Compare(b->_AssemblyTags)
             ? 1
             : 0;
}

// Uses the tags alone. Paths equal under Compare have equal tags and therefore equal hashes, as a
// table needs; paths with the same tags but different sources collide and are told apart by
// Compare. The value also stays the same when the source model vanishes.
unsigned int KOVZynReferencePath::Hash(const void* iReferencePathPtr) {
  KOVOXA_ASSERT(iReferencePathPtr, "iReferencePathPtr");
  return static_cast<const KOVZynReferencePath*>(iReferencePathPtr)->_AssemblyTags.Hash();
}

// ---- Realisation.

HRESULT KOVZynReferencePath::RealizeIfLoaded(const KOVOxaModelExternalLinkManager* iLinkManager,
                                             unsigned char& oLoaded) {
  KOVOXA_GUARD;
  // Declared outside the block so that the failure exit can still release it.
  KOVZynReferencePath* aReferencePathFromPathManager = nullptr;
  {
    // Cleared before the checks, so a call refused by them reports 0.
    oLoaded = 0;
    KOVOXA_CHECK(!iLinkManager, KOVOxaErrorTypeNULL_POINTER, "iLinkManager");
    // Realizing works once: a path that already holds a target is refused until ForgetTarget has
    // been called.
    KOVOXA_CHECK(_TargetModelHdlr, KOVOxaErrorTypeINVALID_CONDITION, "_TargetModelHdlr");
    KOVIZynReferencePathManager* aReferencePathManager = iLinkManager->GetReferencePathManager();
    KOVOXA_CHECK(!aReferencePathManager, KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePathManager = iLinkManager->GetReferencePathManager()");
    // The path obtained here comes with a reference that this method must release, on success and
    // on failure alike.
    KOVOXA_CALL(aReferencePathManager->GetRealizedReferencePath(_AssemblyTags,
                                                                aReferencePathFromPathManager));
    KOVOXA_CHECK(!aReferencePathFromPathManager, KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePathFromPathManager");
    // A target handler that yields no model is a model that is not loaded: the path stays
    // unrealized rather than hold a handler of a vanished model.
    KOVOxaModelFieldModelHandler* aTarget = aReferencePathFromPathManager->_TargetModelHdlr;
    if (ModelOf(aTarget)) {
      // The handler needs a reference of its own, since the path it came from is released below
      // and may drop its hold on it.
      _TargetModelHdlr = aTarget;
      _TargetModelHdlr->AddRef();
      oLoaded = 1;
      KOVOXA_CALL(SynchronizeTransformation(aReferencePathFromPathManager));
    }
    // Reached with or without a loaded target. Nothing after it can fail, so the failure exit
    // cannot release the path a second time.
    aReferencePathFromPathManager->Release();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aReferencePathFromPathManager)
    aReferencePathFromPathManager->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// The strict form of RealizeIfLoaded: a target that is merely not loaded, which that method
// reports as success with 0, becomes a failure here.
HRESULT KOVZynReferencePath::Realize(const KOVOxaModelExternalLinkManager* iLinkManager) {
  KOVOXA_GUARD;
  {
    unsigned char aLoaded = 0;
    KOVOXA_CALL(RealizeIfLoaded(iLinkManager, aLoaded));
    KOVOXA_CHECK(!aLoaded, KOVOxaErrorTypeNULL_POINTER,
                 "_TargetModelHdlr = aReferencePathFromPathManager->_TargetModelHdlr");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- Concatenation.

KOVZynReferencePath*
KOVZynReferencePath::GetPathByConcatenation(KOVOxaModelExternalLinkManager* iLinkManager,
                                            KOVZynReferencePath* iFirstPath,
                                            KOVZynReferencePath* iSecondPath) {
  // Both references start null, so the failure exit releases just those held when a step fails.
  KOVOXA_GUARD;
  KOVZynReferencePath* aReferencePathFromPathManager = nullptr;
  KOVZynReferencePath* aConcatenatedReferencePathFromPathManager = nullptr;
  {
    KOVOXA_CHECK(!iLinkManager, KOVOxaErrorTypeNULL_POINTER, "iLinkManager");
    KOVOXA_CHECK(!iSecondPath, KOVOxaErrorTypeNULL_POINTER, "iSecondPath");
    KOVOXA_CHECK(!iFirstPath, KOVOxaErrorTypeNULL_POINTER, "iFirstPath");
    const KOVZynSequenceOfInt& T1 = iFirstPath->_AssemblyTags;
    const KOVZynSequenceOfInt& T2 = iSecondPath->_AssemblyTags;
    KOVOxaModelFieldModel* aSecondSource = iSecondPath->GetSourceModel();
    KOVZynSequenceOfInt W;
    // The simple case: the first path ends where the second begins, so all tags are joined. With
    // T1 = {4, 7} and T2 = {9}, W becomes {4, 7, 9}, and the link manager must already know a path
    // for it.
    if (iFirstPath->GetTargetModel() == aSecondSource) {
      KOVOXA_CALL(W.Copy(T1));
      for (int i = 0; i < T2.Size(); ++i)
        KOVOXA_CALL(W.Append(T2[(unsigned)i]));
      KOVZynReferencePath* outputPath = iLinkManager->LocateLinkedToModelFromAssemblyTags(W);
      KOVOXA_CHECK(!outputPath, KOVOxaErrorTypeNULL_POINTER,
                   "outputPath = "
                   "iLinkManager->LocateLinkedToModelFromAssemblyTags(FirstPathAssemblyTags)");
      return outputPath;
    }
    KOVIZynReferencePathManager* aReferencePathManager = iLinkManager->GetReferencePathManager();
    KOVOXA_CHECK(!aReferencePathManager, KOVOxaErrorTypeNULL_POINTER,
                 "aReferencePathManager = iLinkManager->GetReferencePathManager()");
    // The shortest prefix of the first path's tags that leads to the second path's source.
    for (int k = 0; k < T1.Size(); ++k) {
      // W grows by one tag per pass, {4} and then {4, 7} in the example, and the path manager
      // tells which model each prefix reaches.
      KOVOXA_CALL(W.Append(T1[(unsigned)k]));
      KOVOXA_CALL(
          aReferencePathManager->GetRealizedReferencePath(W, aReferencePathFromPathManager));
      KOVOXA_CHECK(!aReferencePathFromPathManager, KOVOxaErrorTypeNULL_POINTER,
                   "aReferencePathFromPathManager");
      KOVZynReferencePath* outputPath = nullptr;
      // The rest of the first path is dropped here. If {4} already leads to the second path's
      // source, the result is {4, 9} rather than {4, 7, 9}.
      if (aReferencePathFromPathManager->GetTargetModel() == aSecondSource) {
        for (int i = 0; i < T2.Size(); ++i)
          KOVOXA_CALL(W.Append(T2[(unsigned)i]));
        KOVOXA_CALL(aReferencePathManager->GetRealizedReferencePath(
            W, aConcatenatedReferencePathFromPathManager));
        KOVOXA_CHECK(!aConcatenatedReferencePathFromPathManager, KOVOxaErrorTypeNULL_POINTER,
                     "aConcatenatedReferencePathFromPathManager");
        outputPath = iLinkManager->LocateReferencePath(aConcatenatedReferencePathFromPathManager);
        // An already linked path is preferred, and a new one is registered only if none is found.
        // AppendLinkedToModel reports just a status, so a second lookup is needed to get the path
        // to return.
        if (!outputPath) {
          KOVOXA_CALL(iLinkManager->AppendLinkedToModel(aConcatenatedReferencePathFromPathManager));
          outputPath = iLinkManager->LocateReferencePath(aConcatenatedReferencePathFromPathManager);
          KOVOXA_CHECK(
              !outputPath, KOVOxaErrorTypeNULL_POINTER,
              "outputPath = "
              "iLinkManager->LocateReferencePath(aConcatenatedReferencePathFromPathManager)");
        }
        aConcatenatedReferencePathFromPathManager->Release();
        // Set to null after the release; a later failure would otherwise release it again at the
        // exit.
        aConcatenatedReferencePathFromPathManager = nullptr;
      }
      aReferencePathFromPathManager->Release();
      aReferencePathFromPathManager = nullptr;
      // A match always yields a path or fails above, so the loop ends at the first match and W,
      // which by then includes T2, is not extended further.
      if (outputPath)
        return outputPath;
    }
    // No prefix reaches the second path's source. This null comes without an error raised here,
    // unlike the one after the failure exit.
    return nullptr;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aConcatenatedReferencePathFromPathManager)
    aConcatenatedReferencePathFromPathManager->Release();
  if (aReferencePathFromPathManager)
    aReferencePathFromPathManager->Release();
  KOVOXA_EXIT_END
  return nullptr;
}
