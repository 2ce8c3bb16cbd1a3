#pragma once
// A domain of mesh items described by explicit pointers: a category (nodes or elements), a
// name, and a fixed array of data-root pointers with optional position numbers, one per
// pointer. The definition is set first, the pointers once. Reference-counted: made with one
// reference, destroyed by the Release that takes the count to 0. The pointers are plain: the
// list neither counts nor checks the data roots they designate.
#include "KOVOxaEnumerations.h"
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
typedef KOVOxaModelDataRoot* KOVOxaExplicitPtr;

class KOVZYN_EXPORT KOVZynExplicitPtrList {
public:
  KOVZynExplicitPtrList();
  KOVZynExplicitPtrList(const KOVZynExplicitPtrList&) = delete;
  KOVZynExplicitPtrList& operator=(const KOVZynExplicitPtrList&) = delete;

  int AddRef() const { return ++_RefCount; }
  // At 0 or below the list is emptied and destroyed.
  int Release() const;

  // A category other than node or element fails and empties the list, pointers included.
  HRESULT SetDefinition(KOVOxaValue iCategory, KOVString& iName);
  HRESULT GetDefinition(KOVOxaValue& oCategory, KOVString& oName) const;
  unsigned char CompareDefinition(const KOVOxaValue& iCategory, const KOVString& iName) const;

  // Copies the arrays. Only once, unless the count was 0; the pointer array is given exactly
  // when the count is not 0.
  HRESULT SetExplicitPointers(int iNbEntitiesPointers, KOVOxaExplicitPtr* iEntitiesPointers,
                              int* iPositionNumbers);
  // The list's own arrays (not to be freed, valid while the list lives); both array outputs
  // must be null on entry.
  HRESULT GetExplicitPointers(int& oNbEntitiesPointers, KOVOxaExplicitPtr*& oEntitiesPointers,
                              int*& oPositionNumbers) const;

protected:
  virtual ~KOVZynExplicitPtrList();
  HRESULT Reset();

private:
  mutable int _RefCount;
  int _NbPointers;
  int* _PositionNumbers;
  KOVOxaValue _Category;
  KOVOxaExplicitPtr* _Pointers;
  KOVString _Name;
};
