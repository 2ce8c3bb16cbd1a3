#include "KOVSysPool.h"

#include <cstdlib>
#include <new>
#include <string>

// A first, plain pool: every block carries a small header naming its pool. The model issue
// replaces it with size-class free lists in large blocks.
struct KOVPool {
  std::string Name;
  size_t Allocated = 0;
  size_t Live = 0;
  long FailAfter = -1;
};

namespace {
struct BlockHeader {
  KOVPool* Pool;
  size_t Size;
};
constexpr size_t kHeader = (sizeof(BlockHeader) + 15) & ~size_t(15);
} // namespace

KOVPool* KOVSysCreatePool(unsigned int, unsigned int, const char* iName) {
  KOVPool* pool = new (std::nothrow) KOVPool();
  if (pool)
    pool->Name = iName ? iName : "";
  return pool;
}

void KOVSysDeletePool(KOVPool* iPool) {
  delete iPool;
}

void* KOVSpecializedNew(size_t iSize, KOVPool* iPool, void*, int, unsigned int) {
  if (!iPool)
    return nullptr;
  if (iPool->FailAfter == 0)
    return nullptr;
  if (iPool->FailAfter > 0)
    --iPool->FailAfter;
  auto* raw = static_cast<char*>(std::malloc(kHeader + iSize));
  if (!raw)
    return nullptr;
  auto* header = reinterpret_cast<BlockHeader*>(raw);
  header->Pool = iPool;
  header->Size = iSize;
  iPool->Allocated += iSize;
  ++iPool->Live;
  return raw + kHeader;
}

void KOVSpecializedDelete(void* iBlock, KOVPool*, unsigned int) {
  if (!iBlock)
    return;
  char* raw = static_cast<char*>(iBlock) - kHeader;
  auto* header = reinterpret_cast<BlockHeader*>(raw);
  header->Pool->Allocated -= header->Size;
  --header->Pool->Live;
  std::free(raw);
}

int KOVSysFlushPool(KOVPool* iPool, int) {
  return iPool ? (int)iPool->Live : 0;
}

size_t KOVSysOptimizePool(KOVPool*) {
  return 0;
}

int KOVSysGetPoolInfo(KOVPool* iPool, FILE* iFile, KOVPoolInfo* oInfo, int) {
  if (!iPool)
    return -1;
  KOVPoolInfo info{iPool->Allocated, 0, 0, iPool->Live};
  if (oInfo)
    *oInfo = info;
  if (iFile)
    std::fprintf(iFile, "Pool %s: allocated %zu, free %zu, sub-pools %d, live blocks %zu\n",
                 iPool->Name.c_str(), info.AllocatedSize, info.FreeSize, info.NbSubPools,
                 info.LiveBlocks);
  return 0;
}

const char* KOVSysGetPoolName(KOVPool* iPool) {
  return iPool ? iPool->Name.c_str() : "";
}

void KOVSysPoolFailAfter(KOVPool* iPool, long iCount) {
  if (iPool)
    iPool->FailAfter = iCount;
}
