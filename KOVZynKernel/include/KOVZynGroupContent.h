#pragma once
// The content of a group given by explicit pointers: an explicit pointer list, shared with the
// group contents it was copied to or from, and optionally the reference path to the field
// model that holds the pointed items. Reference-counted as the list is; it holds one
// reference on its list and one on its path.
#include "KOVOxaEnumerations.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynExplicitPtrList.h"
#include "KOVZynKernelExport.h"

class KOVZynReferencePath;

class KOVZYN_EXPORT KOVZynGroupContent {
public:
  KOVZynGroupContent();
  KOVZynGroupContent(const KOVZynGroupContent&) = delete;
  KOVZynGroupContent& operator=(const KOVZynGroupContent&) = delete;

  int AddRef() const { return ++_RefCount; }
  // At 0 or below the content is emptied and destroyed.
  int Release() const;

  // Makes the list when there is none; on any failure the content releases its list and path.
  // A shared list is renamed for every content that shares it.
  HRESULT SetDefinition(KOVOxaValue iCategory, KOVString& iName);
  // Without a list: a failure that records nothing.
  HRESULT GetDefinition(KOVOxaValue& oCategory, KOVString& oName) const;
  // Without a list: 0.
  unsigned char CompareDefinition(const KOVOxaValue& iCategory, const KOVString& iName) const;

  // The pointers go to the list (once, as the list allows); the content then holds the path
  // (a reference added) in place of the one it held.
  HRESULT SetGroupContent(int iNbEntitiesPointers, KOVOxaExplicitPtr* iEntitiesPointers,
                          int* iPositionNumbers, const KOVZynReferencePath* iReferencePath);
  // The list's own arrays and the content's path, no reference added; both array outputs must
  // be null on entry. Without a list: count 0 and the path.
  HRESULT GetGroupContent(int& oNbEntitiesPointers, KOVOxaExplicitPtr*& oEntitiesPointers,
                          int*& oPositionNumbers, const KOVZynReferencePath*& oReferencePath) const;
  // Shares the other content's list and path; nothing is copied.
  HRESULT CopyGroupContent(const KOVZynGroupContent* iGroupContent);

protected:
  virtual ~KOVZynGroupContent();
  HRESULT Reset();

private:
  // Takes iPath (a reference added) and gives back the one held before.
  void HoldPath(const KOVZynReferencePath* iPath);

  mutable int _RefCount;
  KOVZynExplicitPtrList* _ExplicitPtrList;
  KOVZynReferencePath* _ReferencePath;
};
