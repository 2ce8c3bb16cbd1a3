// The pools of the rules records.
#include "KOVOxaPhysicalDescriptionPool.h"

namespace {
// Creation, allocation and release all pass this same size.
constexpr unsigned int kBlockSize = 0x400000;
}

void* KOVOxaPhysicalDescriptionPoolNew(size_t iSize, KOVPool*& ioPool,
                                       const char* iPoolName) noexcept {
  // The pool is made on first use and kept in the caller's ioPool. If it cannot be made, the
  // result is null, not an exception.
  if (!ioPool)
    ioPool = KOVSysCreatePool(kBlockSize, 0, iPoolName);
  if (!ioPool)
    return nullptr;
  return KOVSpecializedNew(iSize, ioPool, nullptr, 0, kBlockSize);
}

void KOVOxaPhysicalDescriptionPoolDelete(void* iBlock, KOVPool* iPool) noexcept {
  if (iBlock && iPool)
    KOVSpecializedDelete(iBlock, iPool, kBlockSize);
}
