#pragma once
// Memory pools: the allocator of every model object and of the rules records.
//
// Contract the kernel relies on:
// - Option and flag words are opaque to the pool.
// - Small blocks (up to KOVSysPoolMaxSmallBlock bytes) come from size-class free lists inside
//   large chunks; no system call per block. The chunks of every pool are carved from a few
//   process-wide mappings, given back when all their chunks are. Larger blocks are obtained
//   one by one.
// - KOVSpecializedDelete finds the pool and size class from the block alone (its pool argument
//   may be null) and releases without any search.
// - Under the address sanitizer a released small block is poisoned until the pool hands it out
//   again: a use after release is reported (large blocks go back to the heap at once).
// - Allocation failure returns null; a test can make a pool fail on demand (KOVSysPoolFailAfter)
//   and make pool creation fail (KOVSysPoolCreateFailAfter).
// - KOVSysFlushPool releases a pool that holds no live block (the pool pointer is then invalid)
//   and returns 0; a pool with live blocks stays whole, is reported when the mode asks for it,
//   and the number of live blocks is returned.
#include "KOVPlatformExport.h"
#include <cstddef>
#include <cstdio>

struct KOVPool;

struct KOVPoolInfo {
  size_t AllocatedSize; // bytes handed out and still live (block sizes rounded to their class)
  size_t FreeSize;      // bytes held by the pool but not handed out
  int NbSubPools;       // large chunks and single large blocks obtained from the system
  size_t LiveBlocks;    // blocks handed out and not yet released
};

// Largest block served from the size-class free lists.
constexpr size_t KOVSysPoolMaxSmallBlock = 4096;
// Flush mode bit that prints a leak report on stdout when live blocks remain.
constexpr int KOVSysPoolFlushReport = 4;

KOVPLATFORM_EXPORT KOVPool* KOVSysCreatePool(unsigned int iOption, unsigned int iBlockSize,
                                             const char* iName);
// Releases the pool and everything it holds, live blocks included.
KOVPLATFORM_EXPORT void KOVSysDeletePool(KOVPool* iPool);
KOVPLATFORM_EXPORT void* KOVSpecializedNew(size_t iSize, KOVPool* iPool, void* iReserved = nullptr,
                                           int iReserved2 = 0, unsigned int iFlag = 0);
KOVPLATFORM_EXPORT void KOVSpecializedDelete(void* iBlock, KOVPool* iPool = nullptr,
                                             unsigned int iOption = 0);
// The pool a block was allocated from.
KOVPLATFORM_EXPORT KOVPool* KOVSysPoolOfBlock(const void* iBlock);
// With no live block: releases the pool and returns 0. Otherwise prints a leak report on
// stdout when iMode has KOVSysPoolFlushReport, and returns the number of live blocks.
KOVPLATFORM_EXPORT int KOVSysFlushPool(KOVPool* iPool, int iMode);
// Gives chunks without live blocks back to the system; returns the bytes released.
KOVPLATFORM_EXPORT size_t KOVSysOptimizePool(KOVPool* iPool);
// The same with an optimisation value (kept, opaque); returns 0 on success, -1 for a null pool.
KOVPLATFORM_EXPORT int KOVSysOptimizePool(KOVPool* iPool, int iValue);
// Fills oInfo; with a non-null file, also prints the statistics there. Returns 0, or -1 for a
// null pool.
KOVPLATFORM_EXPORT int KOVSysGetPoolInfo(KOVPool* iPool, FILE* iFile, KOVPoolInfo* oInfo,
                                         int iMode);
KOVPLATFORM_EXPORT const char* KOVSysGetPoolName(KOVPool* iPool);
// Tests: the pool fails every allocation after iCount more successful ones (-1: never fails).
KOVPLATFORM_EXPORT void KOVSysPoolFailAfter(KOVPool* iPool, long iCount);
// Tests: every pool creation fails after iCount more successful ones (-1: never fails).
KOVPLATFORM_EXPORT void KOVSysPoolCreateFailAfter(long iCount);
