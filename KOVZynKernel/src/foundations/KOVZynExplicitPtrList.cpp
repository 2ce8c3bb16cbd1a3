// The explicit pointer list: a named node or element domain given by data-root pointers.
#include "KOVZynExplicitPtrList.h"

#include "KOVOxaErrorMacros.h"

#include <cstring>
#include <new>

namespace {
// KOVOxaValueLast, the category of a new or reset list, fails this test, so it doubles as the mark
// of a list with no definition yet.
bool IsDomainCategory(KOVOxaValue iCategory) {
  return iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement;
}
} // namespace

// The count starts at 1 for the creator, who gives it up with Release.
KOVZynExplicitPtrList::KOVZynExplicitPtrList()
    : _RefCount(1), _NbPointers(0), _PositionNumbers(nullptr), _Category(KOVOxaValueLast),
      _Pointers(nullptr) {}

KOVZynExplicitPtrList::~KOVZynExplicitPtrList() {
  Reset();
}

// The count is kept in a local because the object, and _RefCount with it, is gone once the delete
// has run.
int KOVZynExplicitPtrList::Release() const {
  const int count = --_RefCount;
  if (count <= 0) {
    KOVZynExplicitPtrList* self = const_cast<KOVZynExplicitPtrList*>(this);
    self->Reset();
    delete self;
  }
  return count;
}

// Clears the definition and frees both arrays but leaves _RefCount alone. Nulling the pointers
// lets it run twice, as happens when Release calls it and the destructor calls it again.
HRESULT KOVZynExplicitPtrList::Reset() {
  _Name.Reset();
  _NbPointers = 0;
  _Category = KOVOxaValueLast;
  delete[] _Pointers;
  _Pointers = nullptr;
  delete[] _PositionNumbers;
  _PositionNumbers = nullptr;
  return S_OK;
}

// A refused category does more than fail: the exit path calls Reset, so an earlier definition and
// its pointers are lost too. On success the stored pointers stay and only the category and name
// change.
HRESULT KOVZynExplicitPtrList::SetDefinition(KOVOxaValue iCategory, KOVString& iName) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(!IsDomainCategory(iCategory), KOVOxaErrorTypeINVALID_CONDITION,
                        "bad parameters",
                        "!(iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement)");
    _Category = iCategory;
    _Name = iName;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Succeeds before any definition is set, and then gives KOVOxaValueLast as the category.
HRESULT KOVZynExplicitPtrList::GetDefinition(KOVOxaValue& oCategory, KOVString& oName) const {
  oCategory = _Category;
  oName = _Name;
  return S_OK;
}

// Looks at category and name only; two lists with different pointers can match.
unsigned char KOVZynExplicitPtrList::CompareDefinition(const KOVOxaValue& iCategory,
                                                       const KOVString& iName) const {
  return iCategory == _Category && iName == _Name;
}

// Copies the caller's arrays, which stay the caller's. SetDefinition must have succeeded first,
// and a filled list must go through Reset before it can be filled again. A null array with a count
// of 0 is accepted and leaves the list unfilled.
HRESULT KOVZynExplicitPtrList::SetExplicitPointers(int iNbEntitiesPointers,
                                                   KOVOxaExplicitPtr* iEntitiesPointers,
                                                   int* iPositionNumbers) {
  KOVOXA_GUARD;
  // Declared outside the checked block so that the exit path can free whatever was allocated
  // before a failure.
  KOVOxaExplicitPtr* pointers = nullptr;
  int* positions = nullptr;
  {
    KOVOXA_CHECK_TRACED(!IsDomainCategory(_Category), KOVOxaErrorTypeINVALID_CONDITION,
                        "DomainDescription not yet initialized",
                        "!(_Category == KOVOxaValueNode || _Category == KOVOxaValueElement)");
    KOVOXA_CHECK_TRACED(_Pointers || _NbPointers, KOVOxaErrorTypeINVALID_CONDITION,
                        "DomainDescription Content already defined", "_Pointers || _NbPointers");
    KOVOXA_CHECK_TRACED((iEntitiesPointers && !iNbEntitiesPointers) ||
                            (!iEntitiesPointers && iNbEntitiesPointers) || iNbEntitiesPointers < 0,
                        KOVOxaErrorTypeINVALID_CONDITION, "bad parameters",
                        "(iEntitiesPointers && !iNbEntitiesPointers) || (!iEntitiesPointers && "
                        "iNbEntitiesPointers) || iNbEntitiesPointers < 0");
    if (iNbEntitiesPointers) {
      KOVOXA_CHECK(!(pointers = new (std::nothrow) KOVOxaExplicitPtr[iNbEntitiesPointers]),
                   KOVOxaErrorTypeBAD_ALLOCATION,
                   "_Pointers = new KOVOxaExplicitPtr[iNbEntitiesPointers]");
      // Copies the pointer values, not the entities they point to.
      std::memcpy(pointers, iEntitiesPointers, sizeof(KOVOxaExplicitPtr) * iNbEntitiesPointers);
      if (iPositionNumbers) {
        KOVOXA_CHECK(!(positions = new (std::nothrow) int[iNbEntitiesPointers]),
                     KOVOxaErrorTypeBAD_ALLOCATION,
                     "_PositionNumbers = new int[iNbEntitiesPointers]");
        std::memcpy(positions, iPositionNumbers, sizeof(int) * iNbEntitiesPointers);
      }
    }
    // The members change only after both allocations have succeeded, so a failure leaves the list
    // unfilled.
    _Pointers = pointers;
    _PositionNumbers = positions;
    _NbPointers = iNbEntitiesPointers;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] pointers;
  delete[] positions;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Lends out the list's own arrays: the caller must not delete them, and they die with the next
// Reset or the list itself. The position array is null if none was given.
HRESULT KOVZynExplicitPtrList::GetExplicitPointers(int& oNbEntitiesPointers,
                                                   KOVOxaExplicitPtr*& oEntitiesPointers,
                                                   int*& oPositionNumbers) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(!IsDomainCategory(_Category), KOVOxaErrorTypeINVALID_CONDITION,
                        "DomainDescription not yet initialized",
                        "!(_Category == KOVOxaValueNode || _Category == KOVOxaValueElement)");
    // Both output pointers must arrive null, so an array the caller still holds is not
    // overwritten.
    KOVOXA_CHECK_TRACED(oPositionNumbers, KOVOxaErrorTypeINVALID_CONDITION,
                        "oPositionNumbers is not Null", "oPositionNumbers");
    KOVOXA_CHECK_TRACED(oEntitiesPointers, KOVOxaErrorTypeINVALID_CONDITION,
                        "oExplicitPointers is not Null", "oEntitiesPointers");
    oNbEntitiesPointers = _NbPointers;
    oEntitiesPointers = _Pointers;
    oPositionNumbers = _PositionNumbers;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
