#pragma once
// Counted reference to a memory area. A reference holds one count on its area; the area is
// destroyed with its last reference.
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVZynMemoryArea;

class KOVZYN_EXPORT KOVZynMemoryAreaRef {
public:
  KOVZynMemoryAreaRef();
  // Adds a reference to iMemoryArea when it is not null.
  KOVZynMemoryAreaRef(KOVZynMemoryArea* iMemoryArea);
  KOVZynMemoryAreaRef(const KOVZynMemoryAreaRef& iOther);
  ~KOVZynMemoryAreaRef();
  KOVZynMemoryAreaRef& operator=(const KOVZynMemoryAreaRef& iOther);

  unsigned char IsNull() const { return _MemoryArea == nullptr; }
  // 0 for a null reference; otherwise whether the area's memory (or its source's) is there.
  unsigned char IsValid() const;
  // Releases the area and becomes null; returns 0.
  int Nullify();

  // Forwarded to the area (a size or zone query allocates an unallocated area). On a null
  // reference: error 1 and 0 (or null).
  uint64_t GetAllocationSize() const;
  void* GetAllocationZone() const;
  int GetReferenceCount() const;

private:
  friend class KOVZynMemoryArea;
  friend class KOVZynSmartArray; // its indexing reads the area in place
  // Takes over the count a new area was created with.
  void Adopt(KOVZynMemoryArea* iMemoryArea);

  KOVZynMemoryArea* _MemoryArea;
};
