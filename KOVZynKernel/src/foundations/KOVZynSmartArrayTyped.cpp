// The typed smart arrays: the value size and the type of what indexing yields.
#include "KOVZynSmartArrayOfExplicitPtr.h"
#include "KOVZynSmartArrayOfInt.h"
#include "foundations/KOVZynSmartArrayAccess.h"
#include "KOVZynSmartArrayOfReferencePathPtr.h"

// The size given here is what the root compares with each appended area: 40 bytes appended as 10
// values fit, but as 5 values they would be 8 bytes each and are refused where an int takes 4.
KOVZynSmartArrayOfInt::KOVZynSmartArrayOfInt() : KOVZynSmartArray(sizeof(int)) {}
KOVZynSmartArrayOfInt::~KOVZynSmartArrayOfInt() = default;

int& KOVZynSmartArrayOfInt::operator[](unsigned int iSubscript) {
  void* value = FastAccess(iSubscript);
  // A refused subscript yields the error cell, which reads as E_FAIL here because it is not
  // nullified as in the pointer arrays.
  return *(int*)(value ? value : KOVZynSmartArray::operator[](iSubscript));
}
int KOVZynSmartArrayOfInt::operator[](unsigned int iSubscript) const {
  // The lookup may move the cursor to another segment, so even a read of a const array can change
  // its state.
  return (*const_cast<KOVZynSmartArrayOfInt*>(this))[iSubscript];
}
HRESULT KOVZynSmartArrayOfInt::AppendSmartArray(const KOVZynSmartArrayOfInt& iSmartArray) {
  return KOVZynSmartArray::AppendSmartArray(iSmartArray);
}

// A refused index of the pointer arrays reads as a null pointer.
KOVZynSmartArrayOfExplicitPtr::KOVZynSmartArrayOfExplicitPtr()
    : KOVZynSmartArray(sizeof(KOVOxaModelDataRoot*)) {}
KOVZynSmartArrayOfExplicitPtr::~KOVZynSmartArrayOfExplicitPtr() = default;

// The result is a reference, so a caller can also store a pointer in the array through it. The
// fast path cannot return the error cell and skips the nullifying step.
KOVOxaModelDataRoot*& KOVZynSmartArrayOfExplicitPtr::operator[](unsigned int iSubscript) {
  void* value = FastAccess(iSubscript);
  return *(KOVOxaModelDataRoot**)(value
                                      ? value
                                      : NullifyErrorCell(KOVZynSmartArray::operator[](iSubscript)));
}
KOVOxaModelDataRoot* KOVZynSmartArrayOfExplicitPtr::operator[](unsigned int iSubscript) const {
  return (*const_cast<KOVZynSmartArrayOfExplicitPtr*>(this))[iSubscript];
}
// The parameter type keeps pointer arrays of different kinds apart; the root compares only value
// sizes, which are normally the same for both.
HRESULT
KOVZynSmartArrayOfExplicitPtr::AppendSmartArray(const KOVZynSmartArrayOfExplicitPtr& iSmartArray) {
  return KOVZynSmartArray::AppendSmartArray(iSmartArray);
}

KOVZynSmartArrayOfReferencePathPtr::KOVZynSmartArrayOfReferencePathPtr()
    : KOVZynSmartArray(sizeof(KOVZynReferencePath*)) {}
KOVZynSmartArrayOfReferencePathPtr::~KOVZynSmartArrayOfReferencePathPtr() = default;

// Same two steps as the explicit pointer array: the fast path first, then the full check with its
// error cell turned to null.
KOVZynReferencePath*& KOVZynSmartArrayOfReferencePathPtr::operator[](unsigned int iSubscript) {
  void* value = FastAccess(iSubscript);
  return *(KOVZynReferencePath**)(value
                                      ? value
                                      : NullifyErrorCell(KOVZynSmartArray::operator[](iSubscript)));
}
KOVZynReferencePath* KOVZynSmartArrayOfReferencePathPtr::operator[](unsigned int iSubscript) const {
  return (*const_cast<KOVZynSmartArrayOfReferencePathPtr*>(this))[iSubscript];
}
HRESULT KOVZynSmartArrayOfReferencePathPtr::AppendSmartArray(
    const KOVZynSmartArrayOfReferencePathPtr& iSmartArray) {
  return KOVZynSmartArray::AppendSmartArray(iSmartArray);
}
