/*
 * Gives the untyped pointer collection a typed face: operations forward to KOVRawCollPV, and the
 * pointers that come back are cast to KOVZynGroupContent. The class adds no state of its own, so
 * the casts hold only while the entries stored through the base are group contents.
 */
#pragma once
// A list of group content pointers over the platform's pointer collection (positions from 1 to
// Size()). It does not count the group contents it lists.
#include "KOVRawCollPV.h"
#include "KOVZynKernelExport.h"

class KOVZynGroupContent;

class KOVZYN_EXPORT KOVListPtrKOVZynGroupContent : public KOVRawCollPV {
public:
  explicit KOVListPtrKOVZynGroupContent(int iInitialSize = 0) : KOVRawCollPV(iInitialSize) {}
  KOVListPtrKOVZynGroupContent(const KOVListPtrKOVZynGroupContent& iOther) : KOVRawCollPV(iOther) {}
  ~KOVListPtrKOVZynGroupContent() override {}
  KOVListPtrKOVZynGroupContent& operator=(const KOVListPtrKOVZynGroupContent& iOther) {
    if (this != &iOther)
      KOVRawCollPV::operator=(iOther);
    return *this;
  }

  // Negates the base's != instead of comparing again, so the two operators cannot disagree.
  int operator==(const KOVListPtrKOVZynGroupContent& iOther) const {
    return !KOVRawCollPV::operator!=(iOther);
  }
  int operator!=(const KOVListPtrKOVZynGroupContent& iOther) const {
    return KOVRawCollPV::operator!=(iOther);
  }

  KOVZynGroupContent* operator[](int iPosition) const {
    return static_cast<KOVZynGroupContent*>(KOVRawCollPV::operator[](iPosition));
  }
  // Refers to the slot itself, not to a copy of its pointer: assigning through it replaces the
  // entry, and the object listed there before is not released.
  KOVZynGroupContent*& operator[](int iPosition) {
    return reinterpret_cast<KOVZynGroupContent*&>(KOVRawCollPV::operator[](iPosition));
  }

  int Append(KOVZynGroupContent* iGroupContent) { return KOVRawCollPV::Append(iGroupContent); }
  void RemoveAll(KOVCollec::MemoryHandling iMemoryHandling = KOVCollec::FreeAllocatedMemory) {
    KOVRawCollPV::RemoveAll(iMemoryHandling);
  }
  int RemovePosition(int iPosition, int iCount) {
    return KOVRawCollPV::RemovePosition(iPosition, iCount);
  }
  int RemovePosition(int iPosition) { return KOVRawCollPV::RemovePosition(iPosition); }
  int Size() const { return KOVRawCollPV::Size(); }
};
