#pragma once
// Reference-counted block of raw memory, held through KOVZynMemoryAreaRef.
//
// An area either owns its memory, allocated (not initialised) at the first size or zone query,
// or is an external view: a window at an offset into another area's memory, which keeps that
// source area alive and never frees what it looks at. Counts are plain 16-bit counters: one
// thread at a time.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"
#include "KOVZynMemoryAreaRef.h"

#include <cstdint>

enum KOVZynMemoryAreaStatus {
  KOVZynMemoryAreaUnallocated = -2,
  KOVZynMemoryAreaDeallocated = -1,
  KOVZynMemoryAreaExternal = 0,
  KOVZynMemoryAreaAllocated = 1
};

class KOVZYN_EXPORT KOVZynMemoryArea {
public:
  // oMemoryAreaRef becomes the only reference to a new, unallocated area of iAllocationSize
  // bytes (null on failure).
  static HRESULT AllocateMemoryArea(uint64_t iAllocationSize, KOVZynMemoryAreaRef& oMemoryAreaRef);
  // oMemoryAreaRef becomes the only reference to a view of iAllocationSize bytes at byte
  // iSourceAllocationZoneOffset of the source's memory (null on failure). Allocates an
  // unallocated source.
  static HRESULT HandleExternalMemoryArea(uint64_t iAllocationSize,
                                          uint64_t iSourceAllocationZoneOffset,
                                          const KOVZynMemoryAreaRef& iSourceMemoryAreaRef,
                                          KOVZynMemoryAreaRef& oMemoryAreaRef);
  // Destroys the area when ioMemoryAreaRef is its only reference. Otherwise frees its memory
  // anyway, so that every holder sees a deallocated area, and fails.
  static HRESULT DeallocateMemoryArea(KOVZynMemoryAreaRef& ioMemoryAreaRef);

  KOVZynMemoryAreaRef GetReference() const;

  KOVZynMemoryArea(const KOVZynMemoryArea&) = delete;
  KOVZynMemoryArea& operator=(const KOVZynMemoryArea&) = delete;

protected:
  explicit KOVZynMemoryArea(uint64_t iAllocationSize);
  KOVZynMemoryArea(uint64_t iAllocationSize, const KOVZynMemoryAreaRef& iSourceMemoryAreaRef);
  ~KOVZynMemoryArea();

  int AddRef() const;
  // Destroys the area when the count reaches 0.
  int Release() const;
  uint64_t GetAllocationSize() const;
  void* GetAllocationZone() const;
  int GetReferenceCount() const { return _RefCount; }
  unsigned char IsValid() const;

private:
  friend class KOVZynMemoryAreaRef;
  friend class KOVZynSmartArray; // its indexing reads the status in place
  HRESULT Allocate();
  HRESULT Deallocate();
  HRESULT SetAllocationZone(void* iExternalAlloctedZone);
  // Answers the size and zone queries: allocates when needed, refuses a deallocated area or a
  // view whose source memory is gone.
  HRESULT Reach();

  short _Status;
  mutable short _RefCount;
  uint64_t _AllocationSize;
  void* _AllocationZone;
  KOVZynMemoryAreaRef _SourceMemoryAreaRef;
};
