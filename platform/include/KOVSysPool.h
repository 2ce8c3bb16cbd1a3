#pragma once
// Memory pools: the allocator of every model object and of the rules records.
// Option and flag words are opaque to the pool. KOVSpecializedDelete finds the pool from the
// block alone (its pool argument may be null). Allocation failure returns null; a test can make
// a pool fail on demand with KOVSysPoolFailAfter.
#include "KOVPlatformExport.h"
#include <cstddef>
#include <cstdio>

struct KOVPool;

struct KOVPoolInfo {
  size_t AllocatedSize; // bytes handed out and still live
  size_t FreeSize;      // bytes held by the pool but not handed out
  int NbSubPools;       // large blocks obtained from the system
  size_t LiveBlocks;    // blocks handed out and not yet released
};

KOVPLATFORM_EXPORT KOVPool* KOVSysCreatePool(unsigned int iOption, unsigned int iBlockSize,
                                             const char* iName);
KOVPLATFORM_EXPORT void KOVSysDeletePool(KOVPool* iPool);
KOVPLATFORM_EXPORT void* KOVSpecializedNew(size_t iSize, KOVPool* iPool, void* iReserved = nullptr,
                                           int iReserved2 = 0, unsigned int iFlag = 0);
KOVPLATFORM_EXPORT void KOVSpecializedDelete(void* iBlock, KOVPool* iPool = nullptr,
                                             unsigned int iOption = 0);
// Reports the blocks still live (a leak report on stdout when iMode asks for it) and returns
// their number.
KOVPLATFORM_EXPORT int KOVSysFlushPool(KOVPool* iPool, int iMode);
// Gives unused large blocks back to the system; returns the bytes released.
KOVPLATFORM_EXPORT size_t KOVSysOptimizePool(KOVPool* iPool);
// Fills oInfo; with a non-null file, also prints the statistics there. Returns 0, or -1 for a
// null pool.
KOVPLATFORM_EXPORT int KOVSysGetPoolInfo(KOVPool* iPool, FILE* iFile, KOVPoolInfo* oInfo,
                                         int iMode);
KOVPLATFORM_EXPORT const char* KOVSysGetPoolName(KOVPool* iPool);
// Tests: the pool fails every allocation after iCount more successful ones (-1: never fails).
KOVPLATFORM_EXPORT void KOVSysPoolFailAfter(KOVPool* iPool, long iCount);
