// Pairs of data-root pointers and data tags for the setters of data-root values.
#include "KOVOxaExplicitDuoPtrTag.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"

#include <cstring>

namespace {

// Releases one array of a pair with error display on, whatever the caller had set.
template <class T> KOVOxaErrorType ReleaseWithDisplay(T*& ioArray, const char* iVariableName) {
  KOVOxaDisplayErrorScope display(1);
  return KOVOxaFree(&ioArray, iVariableName);
}

} // namespace

// Both tables start null because the exit block of FromTags tests them to know what was allocated
// before a failure.
KOVOxaExplicitDuoPtrTag::KOVOxaExplicitDuoPtrTag(const int* iExpTagTab, const int& iNbTags)
    : _ExplicitDataRootTab(nullptr), _ExplicitDataTagTab(nullptr) {
  KOVOXA_ASSERT(iExpTagTab, "iExpTagTab");
  FromTags(iExpTagTab, iNbTags);
}

KOVOxaExplicitDuoPtrTag::KOVOxaExplicitDuoPtrTag(const unsigned int& iTag)
    : _ExplicitDataRootTab(nullptr), _ExplicitDataTagTab(nullptr) {
  // A local copy gives the single tag an address, so it can go through FromTags as a table of one.
  const int tag = (int)iTag;
  FromTags(&tag, 1);
}

KOVOxaExplicitDuoPtrTag::KOVOxaExplicitDuoPtrTag(KOVOxaModelDataRoot* const* iExpPtrTab,
                                                 const int& iNbPtrs)
    : _ExplicitDataRootTab(nullptr), _ExplicitDataTagTab(nullptr) {
  KOVOXA_ASSERT(iExpPtrTab, "iExpPtrTab");
  FromPointers(iExpPtrTab, iNbPtrs);
}

KOVOxaExplicitDuoPtrTag::KOVOxaExplicitDuoPtrTag(KOVOxaModelDataRoot* iExpPtr)
    : _ExplicitDataRootTab(nullptr), _ExplicitDataTagTab(nullptr) {
  // A null single pointer is caught by this assertion, whereas a null inside a table is found by
  // FromPointers, which then releases what it allocated.
  KOVOXA_ASSERT(iExpPtr, "iExpPtr");
  FromPointers(&iExpPtr, 1);
}

// Resolves each tag in the current field model, which must be set before the call. The two tables
// run in parallel: entry i of one is the data root whose tag is entry i of the other.
void KOVOxaExplicitDuoPtrTag::FromTags(const int* iTags, int iNbTags) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* aFieldModel = KOVOxaModelFieldModel::_CurrentFieldModel;
    KOVOXA_ASSERT(aFieldModel, "KOVOxaModelFieldModel::_CurrentFieldModel");
    KOVOXA_MALLOC(_ExplicitDataRootTab, KOVOxaExplicitPtr, iNbTags);
    KOVOXA_ASSERT(_ExplicitDataRootTab, "_ExplicitDataRootTab");
    KOVOXA_MALLOC(_ExplicitDataTagTab, int, iNbTags);
    KOVOXA_ASSERT(_ExplicitDataTagTab, "_ExplicitDataTagTab");
    KOVOxaModelRootHandler_KOVOxaModelDataRoot found;
    for (int i = 0; i < iNbTags; i++) {
      // One tag that cannot be linked abandons the whole pair: the exit block releases both
      // tables, including the entries already resolved.
      KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)iTags[i], found, aFieldModel));
      _ExplicitDataRootTab[i] = found.GetAccess();
    }
    std::memcpy(_ExplicitDataTagTab, iTags, sizeof(int) * (size_t)iNbTags);
  }
  // Success returns here, ahead of the exit block, which would otherwise release the tables just
  // filled.
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (_ExplicitDataRootTab)
    ReleaseWithDisplay(_ExplicitDataRootTab, "_ExplicitDataRootTab");
  // Tested separately, since a failure on the first table comes before the second one is
  // allocated.
  if (_ExplicitDataTagTab)
    ReleaseWithDisplay(_ExplicitDataTagTab, "_ExplicitDataTagTab");
  KOVOXA_EXIT_END
}

// The reverse of FromTags: the pointers are given and the tags are read from the data roots, so no
// field model is needed here.
void KOVOxaExplicitDuoPtrTag::FromPointers(KOVOxaModelDataRoot* const* iPointers, int iNbPointers) {
  KOVOXA_GUARD;
  {
    KOVOXA_MALLOC(_ExplicitDataRootTab, KOVOxaExplicitPtr, iNbPointers);
    KOVOXA_ASSERT(_ExplicitDataRootTab, "_ExplicitDataRootTab");
    std::memcpy(_ExplicitDataRootTab, iPointers, sizeof(KOVOxaExplicitPtr) * (size_t)iNbPointers);
    KOVOXA_MALLOC(_ExplicitDataTagTab, int, iNbPointers);
    KOVOXA_ASSERT(_ExplicitDataTagTab, "_ExplicitDataTagTab");
    for (int i = 0; i < iNbPointers; i++) {
      const KOVOxaModelDataRoot* pExplicitPtr = _ExplicitDataRootTab[i];
      // Checked before the tag is read, so a null entry ends the construction with an error
      // instead of being dereferenced.
      KOVOXA_CHECK(!pExplicitPtr, KOVOxaErrorTypeNULL_POINTER, "pExplicitPtr");
      _ExplicitDataTagTab[i] = (int)pExplicitPtr->GetDataTag();
    }
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (_ExplicitDataRootTab)
    ReleaseWithDisplay(_ExplicitDataRootTab, "_ExplicitDataRootTab");
  if (_ExplicitDataTagTab)
    ReleaseWithDisplay(_ExplicitDataTagTab, "_ExplicitDataTagTab");
  KOVOXA_EXIT_END
}

KOVOxaExplicitDuoPtrTag::~KOVOxaExplicitDuoPtrTag() {
  // An object whose construction failed holds nothing and records nothing here.
  if (_ExplicitDataRootTab) {
    // A destructor has no status to return, so a failed release is recorded and the second table
    // is still handled.
    const KOVOxaErrorType type = ReleaseWithDisplay(_ExplicitDataRootTab, "_ExplicitDataRootTab");
    if (type != KOVOxaErrorTypeOK)
      KOVOxaRecordError(type, "_ExplicitDataRootTab", -1, __FILE__, __LINE__);
  }
  if (_ExplicitDataTagTab) {
    const KOVOxaErrorType type = ReleaseWithDisplay(_ExplicitDataTagTab, "_ExplicitDataTagTab");
    if (type != KOVOxaErrorTypeOK)
      KOVOxaRecordError(type, "_ExplicitDataTagTab", -1, __FILE__, __LINE__);
  }
  _ExplicitDataRootTab = nullptr;
  _ExplicitDataTagTab = nullptr;
}
