// The untyped pointer collection: a contiguous array that doubles when full.
#include "KOVRawCollPV.h"

#include "KOVFatal.h"

#include <cstdlib>
#include <cstring>

KOVRawCollPV::KOVRawCollPV(int iInitialSize) : _Pointers(nullptr), _Size(0), _Capacity(0) {
  if (iInitialSize > 0)
    Reserve(iInitialSize);
}

// The members start out empty because the assignment reads _Capacity and Reserve hands _Pointers
// to realloc, which accepts null but not an unset value.
KOVRawCollPV::KOVRawCollPV(const KOVRawCollPV& iOther)
    : _Pointers(nullptr), _Size(0), _Capacity(0) {
  *this = iOther;
}

KOVRawCollPV::~KOVRawCollPV() {
  std::free(_Pointers);
}

// Copies the pointers themselves, not what they point to. An array that is already large enough is
// reused, and a failed Reserve leaves this collection empty.
KOVRawCollPV& KOVRawCollPV::operator=(const KOVRawCollPV& iOther) {
  if (this == &iOther)
    return *this;
  _Size = 0;
  if (iOther._Size && Reserve(iOther._Size)) {
    std::memcpy(_Pointers, iOther._Pointers, sizeof(void*) * (size_t)iOther._Size);
    _Size = iOther._Size;
  }
  return *this;
}

// Compares pointer values in order. The zero-size test keeps null arrays out of memcmp.
int KOVRawCollPV::operator==(const KOVRawCollPV& iOther) const {
  return _Size == iOther._Size && (_Size == 0 || std::memcmp(_Pointers, iOther._Pointers,
                                                             sizeof(void*) * (size_t)_Size) == 0);
}

int KOVRawCollPV::operator!=(const KOVRawCollPV& iOther) const {
  return !(*this == iOther);
}

void KOVRawCollPV::CheckPosition(int iPosition) const {
  if (iPosition < 1 || iPosition > _Size)
    KOVFatalError("AssertionFailed:iPosition >= 1 && iPosition <= Size()", __FILE__, __LINE__);
}

void* KOVRawCollPV::operator[](int iPosition) const {
  CheckPosition(iPosition);
  return _Pointers[iPosition - 1];
}

// The reference points into the array, so it holds only until a growing Reserve moves it or
// RemoveAll frees it.
void*& KOVRawCollPV::operator[](int iPosition) {
  CheckPosition(iPosition);
  return _Pointers[iPosition - 1];
}

bool KOVRawCollPV::Reserve(int iCapacity) {
  if (iCapacity <= _Capacity)
    return true;
  // The cap keeps the callers' doubling within int: a full array of 268435456 entries asks for
  // 536870912, which fits but is refused here.
  if (iCapacity > (1 << 28))
    return false;
  // The result goes into a local first, since a failed realloc leaves the old array allocated and
  // still in use.
  void** pointers = static_cast<void**>(std::realloc(_Pointers, sizeof(void*) * (size_t)iCapacity));
  if (!pointers)
    return false;
  _Pointers = pointers;
  _Capacity = iCapacity;
  return true;
}

// Returns the 1-based position of the new entry, which is also the new size, or -1 when the array
// cannot grow.
int KOVRawCollPV::Append(void* iPointer) {
  if (_Size == _Capacity && !Reserve(_Capacity ? 2 * _Capacity : 8))
    return -1;
  _Pointers[_Size++] = iPointer;
  return _Size;
}

int KOVRawCollPV::InsertAt(int iPosition, void* iPointer) {
  if (iPosition < 1 || iPosition > _Size + 1)
    return -1;
  if (_Size == _Capacity && !Reserve(_Capacity ? 2 * _Capacity : 8))
    return -1;
  // With size 3 and position 2, two pointers move from index 1 to index 2, freeing index 1.
  // Position _Size + 1 moves nothing and acts as an append.
  std::memmove(_Pointers + iPosition, _Pointers + iPosition - 1,
               sizeof(void*) * (size_t)(_Size - iPosition + 1));
  _Pointers[iPosition - 1] = iPointer;
  return ++_Size;
}

// The objects pointed to are not released. Without FreeAllocatedMemory the array is kept for later
// appends.
void KOVRawCollPV::RemoveAll(KOVCollec::MemoryHandling iMemoryHandling) {
  _Size = 0;
  if (iMemoryHandling == KOVCollec::FreeAllocatedMemory) {
    std::free(_Pointers);
    _Pointers = nullptr;
    _Capacity = 0;
  }
}

int KOVRawCollPV::RemovePosition(int iPosition, int iCount) {
  if (iPosition < 1 || iPosition > _Size || iCount < 1)
    return 0;
  const int first = iPosition - 1;
  // Clamps the count to what is left: size 5, position 4 and count 10 give first 3 and removed 2.
  // Subtracting avoids the overflow that first + iCount could cause.
  const int removed = iCount < _Size - first ? iCount : _Size - first;
  std::memmove(_Pointers + first, _Pointers + first + removed,
               sizeof(void*) * (size_t)(_Size - first - removed));
  _Size -= removed;
  return removed;
}
