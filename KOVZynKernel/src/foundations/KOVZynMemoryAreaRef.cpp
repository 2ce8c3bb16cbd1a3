// The counted reference to a memory area, shared by the smart arrays that use it.
#include "KOVZynMemoryAreaRef.h"

#include "KOVOxaErrorMacros.h"
#include "KOVZynMemoryArea.h"

// Keeps a memory area alive by holding one count on it. Construction from a pointer, copying and
// assignment add a count, Adopt takes over one that already exists, and Nullify, which the
// destructor also calls, gives it back. Size, zone and validity are asked of the area itself.
KOVZynMemoryAreaRef::KOVZynMemoryAreaRef() : _MemoryArea(nullptr) {}

KOVZynMemoryAreaRef::KOVZynMemoryAreaRef(KOVZynMemoryArea* iMemoryArea) : _MemoryArea(iMemoryArea) {
  if (_MemoryArea)
    _MemoryArea->AddRef();
}

KOVZynMemoryAreaRef::KOVZynMemoryAreaRef(const KOVZynMemoryAreaRef& iOther)
    : _MemoryArea(iOther._MemoryArea) {
  if (_MemoryArea)
    _MemoryArea->AddRef();
}

KOVZynMemoryAreaRef::~KOVZynMemoryAreaRef() {
  Nullify();
}

KOVZynMemoryAreaRef& KOVZynMemoryAreaRef::operator=(const KOVZynMemoryAreaRef& iOther) {
  if (this == &iOther)
    return *this;
  // The new area is held before the old one goes, which may be what keeps it alive.
  KOVZynMemoryArea* area = iOther._MemoryArea;
  if (area)
    area->AddRef();
  Nullify();
  _MemoryArea = area;
  return *this;
}

// Adds no count, unlike the constructor from a pointer: a new area arrives with a count of 1, and
// adding another would keep it from ever reaching 0.
void KOVZynMemoryAreaRef::Adopt(KOVZynMemoryArea* iMemoryArea) {
  Nullify();
  _MemoryArea = iMemoryArea;
}

unsigned char KOVZynMemoryAreaRef::IsValid() const {
  return _MemoryArea && _MemoryArea->IsValid();
}

int KOVZynMemoryAreaRef::Nullify() {
  KOVZynMemoryArea* area = _MemoryArea;
  // Cleared before Release, which may delete the area, so this reference is never left pointing at
  // a deleted one.
  _MemoryArea = nullptr;
  if (area)
    area->Release();
  return 0;
}

uint64_t KOVZynMemoryAreaRef::GetAllocationSize() const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_MemoryArea, KOVOxaErrorTypeKO,
                 "KOVZynMemoryAreaRef refer to an inconsistent memory area...");
  }
  return _MemoryArea->GetAllocationSize();
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// Null can mean an empty reference or an area that could not be reached.
void* KOVZynMemoryAreaRef::GetAllocationZone() const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_MemoryArea, KOVOxaErrorTypeKO,
                 "KOVZynMemoryAreaRef refer to an inconsistent memory area...");
  }
  return _MemoryArea->GetAllocationZone();
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

int KOVZynMemoryAreaRef::GetReferenceCount() const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_MemoryArea, KOVOxaErrorTypeKO,
                 "KOVZynMemoryAreaRef refer to an inconsistent memory area...");
  }
  return _MemoryArea->GetReferenceCount();
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}
