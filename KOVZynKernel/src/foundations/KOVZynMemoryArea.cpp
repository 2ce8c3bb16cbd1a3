// The memory area: a growable block of segments with its own allocation and bounds checks.
#include "KOVZynMemoryArea.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"

#include <cstdlib>
#include <new>

// Hands out a block of raw memory shared through counted references, either owned or borrowed as a
// range inside another area. An owning area starts Unallocated and gets its block from malloc at
// the first request for its size or zone, through Reach and Allocate. Deallocate gives the block
// back for good, as a Deallocated area cannot be allocated again. A view stays External and holds
// a reference to its source. AllocateMemoryArea and HandleExternalMemoryArea build the areas and
// pass them to a KOVZynMemoryAreaRef, whose last release destroys them.
KOVZynMemoryArea::KOVZynMemoryArea(uint64_t iAllocationSize)
    : _Status(KOVZynMemoryAreaUnallocated), _RefCount(1), _AllocationSize(iAllocationSize),
      _AllocationZone(nullptr) {}

// Makes a view whose zone is still null; SetAllocationZone has to follow. The copied reference
// adds a count to the source, so the source object lives at least as long as the view.
KOVZynMemoryArea::KOVZynMemoryArea(uint64_t iAllocationSize,
                                   const KOVZynMemoryAreaRef& iSourceMemoryAreaRef)
    : _Status(KOVZynMemoryAreaExternal), _RefCount(1), _AllocationSize(iAllocationSize),
      _AllocationZone(nullptr), _SourceMemoryAreaRef(iSourceMemoryAreaRef) {}

KOVZynMemoryArea::~KOVZynMemoryArea() {
  // A view's zone points into its source's block, so only an area that did its own malloc may free
  // it.
  if (_Status == KOVZynMemoryAreaAllocated)
    std::free(_AllocationZone);
  _SourceMemoryAreaRef.Nullify();
  _Status = KOVZynMemoryAreaUnallocated;
  _AllocationZone = nullptr;
  _AllocationSize = 0;
  _RefCount = 0;
}

int KOVZynMemoryArea::AddRef() const {
  KOVOXA_ASSERT(_RefCount < 32767, "_RefCount < 32767");
  return ++_RefCount;
}

// The count is read before the delete, since the member cannot be read afterwards.
int KOVZynMemoryArea::Release() const {
  const int count = --_RefCount;
  if (count == 0)
    delete const_cast<KOVZynMemoryArea*>(this);
  return count;
}

// A view can have another view as its source, so this follows the chain to the first area that is
// not External and judges by that one. An area still Unallocated counts as not valid, although
// Reach would allocate it.
unsigned char KOVZynMemoryArea::IsValid() const {
  const KOVZynMemoryArea* area = this;
  while (area->_Status == KOVZynMemoryAreaExternal) {
    area = area->_SourceMemoryAreaRef._MemoryArea;
    if (!area)
      return 0;
  }
  return area->_Status == KOVZynMemoryAreaAllocated;
}

// Brings the area to a state in which its size and zone can be given out: allocates on first use,
// and refuses an area already given back.
HRESULT KOVZynMemoryArea::Reach() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Status == KOVZynMemoryAreaDeallocated, KOVOxaErrorTypeINVALID_CONDITION,
                 "_Status == KOVZynMemoryAreaDeallocated");
    if (_Status == KOVZynMemoryAreaUnallocated)
      KOVOXA_CALL(Allocate());
    // A view whose source memory was given back would hand out a dangling zone.
    KOVOXA_CHECK(_Status == KOVZynMemoryAreaExternal && !_SourceMemoryAreaRef.IsValid(),
                 KOVOxaErrorTypeINVALID_CONDITION, "!_SourceMemoryAreaRef.IsValid()");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// An allocated area answers at once. Otherwise Reach runs first, so merely asking for the size can
// allocate the block; 0 means failure.
uint64_t KOVZynMemoryArea::GetAllocationSize() const {
  if (_Status == KOVZynMemoryAreaAllocated)
    return _AllocationSize;
  return SUCCEEDED(const_cast<KOVZynMemoryArea*>(this)->Reach()) ? _AllocationSize : 0;
}

void* KOVZynMemoryArea::GetAllocationZone() const {
  if (_Status == KOVZynMemoryAreaAllocated)
    return _AllocationZone;
  return SUCCEEDED(const_cast<KOVZynMemoryArea*>(this)->Reach()) ? _AllocationZone : nullptr;
}

HRESULT KOVZynMemoryArea::Allocate() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Status != KOVZynMemoryAreaUnallocated, KOVOxaErrorTypeINVALID_CONDITION,
                 "_Status != KOVZynMemoryAreaUnallocated");
    _AllocationZone = std::malloc(_AllocationSize);
    KOVOXA_CHECK(!_AllocationZone, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_AllocationZone = malloc(_AllocationSize)");
    // Set only after malloc has succeeded: a failed attempt leaves the area Unallocated, and the
    // next Reach tries again.
    _Status = KOVZynMemoryAreaAllocated;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Frees the block while the area object lives on for its remaining references. Views on it see the
// new status through IsValid and fail in Reach.
HRESULT KOVZynMemoryArea::Deallocate() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Status != KOVZynMemoryAreaAllocated, KOVOxaErrorTypeINVALID_CONDITION,
                 "_Status != KOVZynMemoryAreaAllocated");
    std::free(_AllocationZone);
    _Status = KOVZynMemoryAreaDeallocated;
    _AllocationSize = 0;
    _AllocationZone = nullptr;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Can succeed once per view, since a zone already set is refused. The view does not take ownership
// of the memory.
HRESULT KOVZynMemoryArea::SetAllocationZone(void* iExternalAlloctedZone) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Status != KOVZynMemoryAreaExternal, KOVOxaErrorTypeINVALID_CONDITION,
                 "_Status != KOVZynMemoryAreaExternal");
    KOVOXA_CHECK(_AllocationZone, KOVOxaErrorTypeINVALID_CONDITION, "_AllocationZone");
    KOVOXA_CHECK(!iExternalAlloctedZone, KOVOxaErrorTypeNULL_POINTER,
                 "_AllocationZone = iExternalAlloctedZone");
    _AllocationZone = iExternalAlloctedZone;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Creates only the area object; its block is not allocated until the size or zone is asked for.
HRESULT KOVZynMemoryArea::AllocateMemoryArea(uint64_t iAllocationSize,
                                             KOVZynMemoryAreaRef& oMemoryAreaRef) {
  KOVOXA_GUARD;
  {
    oMemoryAreaRef.Nullify();
    KOVOXA_CHECK(iAllocationSize <= 0, KOVOxaErrorTypeINVALID_CONDITION, "iAllocationSize <= 0");
    KOVZynMemoryArea* aMemoryArea = new (std::nothrow) KOVZynMemoryArea(iAllocationSize);
    KOVOXA_CHECK(!aMemoryArea, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aMemoryArea = new KOVZynMemoryArea(iAllocationSize)");
    oMemoryAreaRef.Adopt(aMemoryArea);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Makes a view of iAllocationSize bytes starting at the given offset in the source. With a source
// of 100 bytes and a view of 40, offset 60 is accepted (100 - 40 = 60) and 61 is refused.
HRESULT KOVZynMemoryArea::HandleExternalMemoryArea(uint64_t iAllocationSize,
                                                   uint64_t iSourceAllocationZoneOffset,
                                                   const KOVZynMemoryAreaRef& iSourceMemoryAreaRef,
                                                   KOVZynMemoryAreaRef& oMemoryAreaRef) {
  KOVOXA_GUARD;
  KOVZynMemoryArea* aMemoryArea = nullptr;
  {
    // Emptying the output would empty the source too, and could destroy its area.
    KOVOXA_CHECK(&oMemoryAreaRef == &iSourceMemoryAreaRef, KOVOxaErrorTypeINVALID_CONDITION,
                 "&oMemoryAreaRef == &iSourceMemoryAreaRef");
    oMemoryAreaRef.Nullify();
    KOVOXA_CHECK(iSourceMemoryAreaRef.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iSourceMemoryAreaRef.IsNull()");
    KOVOXA_CHECK(iAllocationSize <= 0, KOVOxaErrorTypeINVALID_CONDITION, "iAllocationSize <= 0");
    // Makes an unallocated source allocate its block now. If that fails the size is 0, and the
    // next check refuses the view.
    const uint64_t sourceSize = iSourceMemoryAreaRef.GetAllocationSize();
    KOVOXA_CHECK(iAllocationSize > sourceSize, KOVOxaErrorTypeINVALID_CONDITION,
                 "iAllocationSize > iSourceMemoryAreaRef.GetAllocationSize()");
    // Tested without the sum, which could wrap past the bound.
    KOVOXA_CHECK(iSourceAllocationZoneOffset > sourceSize - iAllocationSize,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iSourceAllocationZoneOffset + iAllocationSize > "
                 "iSourceMemoryAreaRef.GetAllocationSize()");
    aMemoryArea = new (std::nothrow) KOVZynMemoryArea(iAllocationSize, iSourceMemoryAreaRef);
    KOVOXA_CHECK(!aMemoryArea, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aMemoryArea = new KOVZynMemoryArea(iAllocationSize, iSourceMemoryAreaRef)");
    char* sourceZone = (char*)iSourceMemoryAreaRef.GetAllocationZone();
    // A null source zone is passed on as null, without the offset, so that SetAllocationZone can
    // refuse it.
    KOVOXA_CALL(aMemoryArea->SetAllocationZone(sourceZone ? sourceZone + iSourceAllocationZoneOffset
                                                          : nullptr));
    // The reference takes over the count of 1 set by the constructor, so no Release follows here.
    oMemoryAreaRef.Adopt(aMemoryArea);
  }
  return S_OK;
  // The view is not yet adopted when this path is taken, so its single count is released here,
  // which also drops its hold on the source.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aMemoryArea)
    aMemoryArea->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Succeeds only for the last reference, which it empties. With other holders left, the block is
// still freed but the result is a failure, and ioMemoryAreaRef keeps pointing at the Deallocated
// area.
HRESULT KOVZynMemoryArea::DeallocateMemoryArea(KOVZynMemoryAreaRef& ioMemoryAreaRef) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioMemoryAreaRef.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iMemoryAreaRef.IsNull()");
    if (ioMemoryAreaRef._MemoryArea->GetReferenceCount() == 1) {
      ioMemoryAreaRef.Nullify();
      return S_OK;
    }
    KOVOXA_CALL(ioMemoryAreaRef._MemoryArea->Deallocate());
    if (KOVOxaIsTracingErrors())
      Tra_OXATraceExpli.TraPutLN("Deallocate a MemoryArea still referenced...");
    KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iMemoryAreaRef.GetReferenceCount() != 1");
  }
  KOVOXA_RETURN_E_FAIL;
}

// Adds a count of its own. The area must come from new, because the last release deletes it.
KOVZynMemoryAreaRef KOVZynMemoryArea::GetReference() const {
  return KOVZynMemoryAreaRef(const_cast<KOVZynMemoryArea*>(this));
}
