#pragma once
// The class pools of the rules records. Each record class allocates from a process-wide pool
// of its own, made on first use under the class name with 4 MiB blocks and never destroyed.
// A class takes its pool with KOVOXA_PHYSICAL_DESCRIPTION_POOL(Class, PoolMember) and declares
// `static KOVPool* PoolMember;`. Allocation answers null when the pool cannot be made or is
// exhausted, so `new` of a record yields null and the caller records error 7.
#include "KOVSysPool.h"
#include "KOVZynKernelExport.h"

#include <cstddef>

KOVZYN_EXPORT void* KOVOxaPhysicalDescriptionPoolNew(size_t iSize, KOVPool*& ioPool,
                                                     const char* iPoolName) noexcept;
KOVZYN_EXPORT void KOVOxaPhysicalDescriptionPoolDelete(void* iBlock, KOVPool* iPool) noexcept;

#define KOVOXA_PHYSICAL_DESCRIPTION_POOL(iClass, iPoolMember)                                      \
public:                                                                                            \
  static void* operator new(size_t iSize) noexcept {                                               \
    return KOVOxaPhysicalDescriptionPoolNew(iSize, iPoolMember, #iClass);                          \
  }                                                                                                \
  static void operator delete(void* iBlock) noexcept {                                             \
    KOVOxaPhysicalDescriptionPoolDelete(iBlock, iPoolMember);                                      \
  }
