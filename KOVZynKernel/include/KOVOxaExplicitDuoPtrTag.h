#pragma once
// Data roots given either as pointers or as data tags, turned into both: two parallel arrays,
// entry i of each describing the same data root. Pointers are not counted references. A tag
// that names no data root of the current field model gives a null pointer beside it.
//
// A construction that fails records its error and leaves both arrays null; the caller tests
// the error record (or the arrays), a constructor having no status.
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
typedef KOVOxaModelDataRoot* KOVOxaExplicitPtr;

class KOVZYN_EXPORT KOVOxaExplicitDuoPtrTag {
public:
  // Empty: both arrays null, to be filled by a reader of pointer values.
  KOVOxaExplicitDuoPtrTag() : _ExplicitDataRootTab(nullptr), _ExplicitDataTagTab(nullptr) {}
  // From tags, looked up in the current field model.
  KOVOxaExplicitDuoPtrTag(const int* iExpTagTab, const int& iNbTags);
  explicit KOVOxaExplicitDuoPtrTag(const unsigned int& iTag);
  // From data roots, with their data tags.
  KOVOxaExplicitDuoPtrTag(KOVOxaModelDataRoot* const* iExpPtrTab, const int& iNbPtrs);
  explicit KOVOxaExplicitDuoPtrTag(KOVOxaModelDataRoot* iExpPtr);
  ~KOVOxaExplicitDuoPtrTag();
  KOVOxaExplicitDuoPtrTag(const KOVOxaExplicitDuoPtrTag&) = delete;
  KOVOxaExplicitDuoPtrTag& operator=(const KOVOxaExplicitDuoPtrTag&) = delete;

  KOVOxaExplicitPtr* _ExplicitDataRootTab;
  int* _ExplicitDataTagTab;

private:
  void FromTags(const int* iTags, int iNbTags);
  void FromPointers(KOVOxaModelDataRoot* const* iPointers, int iNbPointers);
};
