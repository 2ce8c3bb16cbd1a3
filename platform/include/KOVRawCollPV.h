#pragma once
// A growable collection of untyped pointers. Positions are 1-based, from 1 to Size(), as in
// KOVRawCollint; reading or writing outside them is a broken invariant. The collection never
// owns what its pointers designate. Append never fails silently: when storage cannot grow it
// returns -1 and the collection stays as it was.
#include "KOVPlatformExport.h"

// How RemoveAll treats the storage of the entries it removes.
class KOVPLATFORM_EXPORT KOVCollec {
public:
  enum MemoryHandling { KeepAllocatedMemory = 0, FreeAllocatedMemory = 1 };
};

class KOVPLATFORM_EXPORT KOVRawCollPV {
public:
  explicit KOVRawCollPV(int iInitialSize = 0);
  // A copy of the entries; a copy whose storage cannot be had is empty.
  KOVRawCollPV(const KOVRawCollPV& iOther);
  virtual ~KOVRawCollPV();
  // Nothing when assigned to itself; the target is left empty when storage cannot be had.
  KOVRawCollPV& operator=(const KOVRawCollPV& iOther);

  // Equal: the same pointers in the same order.
  int operator==(const KOVRawCollPV& iOther) const;
  int operator!=(const KOVRawCollPV& iOther) const;

  void* operator[](int iPosition) const;
  void*& operator[](int iPosition);

  // Appends a pointer; returns the new size, or -1 when storage could not grow.
  int Append(void* iPointer);
  // Inserts a pointer at iPosition (1 to Size() + 1), moving the later ones up; returns the new
  // size, or -1 when storage could not grow or the position is outside, the collection unchanged.
  int InsertAt(int iPosition, void* iPointer);
  void RemoveAll(KOVCollec::MemoryHandling iMemoryHandling = KOVCollec::FreeAllocatedMemory);
  // Removes iCount entries from iPosition on (fewer when the end comes first); returns the
  // number removed, 0 for a position outside 1 to Size() or a count below 1.
  int RemovePosition(int iPosition, int iCount);
  int RemovePosition(int iPosition) { return RemovePosition(iPosition, 1); }
  int Size() const { return _Size; }

private:
  // Room for at least iCapacity entries; false when it cannot be had.
  bool Reserve(int iCapacity);
  void CheckPosition(int iPosition) const;

  void** _Pointers;
  int _Size;
  int _Capacity;
};
