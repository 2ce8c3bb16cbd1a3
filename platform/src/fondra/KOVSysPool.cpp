#include "KOVSysPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define KOV_POOL_MMAP 1
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOV_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KOV_POOL_ASAN 1
#endif
#ifdef KOV_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Every block lives in a chunk aligned on kChunkSize, whose header names the pool and the size
// class: masking a block's address finds both, so a release needs no search and no pool
// argument. Small blocks are carved from a chunk of their class by a bump pointer and recycled
// through an intrusive free list per class; a block above KOVSysPoolMaxSmallBlock gets a chunk
// of its own.
//
// Small chunks are carved from slabs, large mappings shared by every pool of the process: one
// mapping serves many chunks, and a chunk costs no system call. A new slab is a sixteenth of
// what is already mapped (at least kMinSlabChunks chunks), so the unused tail of the newest slab
// stays a small part of the whole; a slab whose chunks are all back is unmapped at once.
namespace {
// Under the address sanitizer a small block is poisoned while it is free and a chunk while no
// pool holds it, so that a use after release is reported; the pool unpoisons what it reads.
inline void Poison(const void* iBlock, size_t iBytes) {
#ifdef KOV_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(iBlock, iBytes);
#else
  (void)iBlock;
  (void)iBytes;
#endif
}
inline void Unpoison(const void* iBlock, size_t iBytes) {
#ifdef KOV_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(iBlock, iBytes);
#else
  (void)iBlock;
  (void)iBytes;
#endif
}

constexpr size_t kChunkSize = 64 * 1024;
constexpr uintptr_t kChunkMask = ~uintptr_t(kChunkSize - 1);
constexpr unsigned kLargeClass = 0xFFFFFFFFu;
constexpr size_t kMinSlabChunks = 16;
constexpr size_t kMaxSlabChunks = 4096;

constexpr size_t kClassSizes[] = {16,  32,  48,  64,  80,   96,   112,  128,  144, 160, 176,
                                  192, 208, 224, 240, 256,  288,  320,  352,  384, 416, 448,
                                  480, 512, 640, 768, 1024, 1536, 2048, 3072, 4096};
constexpr unsigned kNbClasses = sizeof(kClassSizes) / sizeof(kClassSizes[0]);

struct Slab;

struct Chunk {
  KOVPool* Pool;
  unsigned Class;
  unsigned Live;
  Chunk* Prev;
  Chunk* Next;
  size_t Bytes; // usable bytes: block capacity of a small chunk, block size of a large one
  char* Bump;
  char* End;
  Slab* Source; // the slab of a small chunk; null for a large block's own allocation
};
constexpr size_t kChunkHeader = (sizeof(Chunk) + 63) & ~size_t(63);
static_assert(kChunkHeader == 64, "one cache line of header per chunk");

// A chunk given back to its slab, waiting for reuse.
struct SpareChunk {
  SpareChunk* Next;
};

struct Slab {
  char* Base;
  size_t NbChunks;
  size_t Carved; // chunks handed out at least once, from the start
  size_t InUse;
  SpareChunk* Spare;
  Slab* Prev;
  Slab* Next;
};

// The slabs of the process. Pools are used one thread at a time, but different pools may be
// used by different threads: the slab list has its own lock, taken once per chunk.
class SlabSource {
public:
  // A chunk-aligned chunk of kChunkSize bytes and the slab it belongs to; null when no memory.
  void* Acquire(Slab*& oSlab) {
    std::lock_guard<std::mutex> lock(_Lock);
    for (oSlab = _Slabs; oSlab; oSlab = oSlab->Next)
      if (void* chunk = Take(oSlab))
        return chunk;
    size_t chunks = _MappedChunks / 16;
    chunks = chunks < kMinSlabChunks   ? kMinSlabChunks
             : chunks > kMaxSlabChunks ? kMaxSlabChunks
                                       : chunks;
    oSlab = Map(chunks);
    return oSlab ? Take(oSlab) : nullptr;
  }
  void Release(Slab* ioSlab, void* iChunk) {
    std::lock_guard<std::mutex> lock(_Lock);
    SpareChunk* spare = static_cast<SpareChunk*>(iChunk);
    spare->Next = ioSlab->Spare;
    ioSlab->Spare = spare;
    if (--ioSlab->InUse == 0)
      Unmap(ioSlab);
  }

private:
  static void* Take(Slab* ioSlab) {
    void* chunk = nullptr;
    if (ioSlab->Spare) {
      chunk = ioSlab->Spare;
      ioSlab->Spare = ioSlab->Spare->Next;
    } else if (ioSlab->Carved < ioSlab->NbChunks) {
      chunk = ioSlab->Base + ioSlab->Carved++ * kChunkSize;
    } else {
      return nullptr;
    }
    ++ioSlab->InUse;
    return chunk;
  }
  Slab* Map(size_t iChunks) {
    Slab* slab = new (std::nothrow) Slab{};
    if (!slab)
      return nullptr;
    const size_t bytes = iChunks * kChunkSize;
#ifdef KOV_POOL_MMAP
    // Map one chunk more than asked and trim both ends to the chunk alignment.
    void* mapped = mmap(nullptr, bytes + kChunkSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
      delete slab;
      return nullptr;
    }
    char* start = static_cast<char*>(mapped);
    char* base =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kChunkSize - 1) & kChunkMask);
    if (base > start)
      munmap(start, (size_t)(base - start));
    if (base + bytes < start + bytes + kChunkSize)
      munmap(base + bytes, (size_t)(start + bytes + kChunkSize - (base + bytes)));
#else
    char* base = static_cast<char*>(std::aligned_alloc(kChunkSize, bytes));
    if (!base) {
      delete slab;
      return nullptr;
    }
#endif
    Unpoison(base, bytes); // the addresses may have served before
    slab->Base = base;
    slab->NbChunks = iChunks;
    slab->Next = _Slabs;
    if (_Slabs)
      _Slabs->Prev = slab;
    _Slabs = slab;
    _MappedChunks += iChunks;
    return slab;
  }
  void Unmap(Slab* iSlab) {
    if (iSlab->Prev)
      iSlab->Prev->Next = iSlab->Next;
    else
      _Slabs = iSlab->Next;
    if (iSlab->Next)
      iSlab->Next->Prev = iSlab->Prev;
    _MappedChunks -= iSlab->NbChunks;
    Unpoison(iSlab->Base, iSlab->NbChunks * kChunkSize);
#ifdef KOV_POOL_MMAP
    munmap(iSlab->Base, iSlab->NbChunks * kChunkSize);
#else
    std::free(iSlab->Base);
#endif
    delete iSlab;
  }

  std::mutex _Lock;
  Slab* _Slabs = nullptr;
  size_t _MappedChunks = 0;
};

// Never destroyed: a pool may be released by a static destructor of any library.
SlabSource& Slabs() {
  static SlabSource* s_Source = new SlabSource;
  return *s_Source;
}

struct FreeBlock {
  FreeBlock* Next;
};

// Class of each size in 16-byte steps, 0 to KOVSysPoolMaxSmallBlock.
struct ClassTable {
  unsigned char Index[KOVSysPoolMaxSmallBlock / 16 + 1];
  ClassTable() {
    unsigned c = 0;
    for (size_t step = 0; step <= KOVSysPoolMaxSmallBlock / 16; ++step) {
      size_t size = step * 16;
      while (kClassSizes[c] < size)
        ++c;
      Index[step] = (unsigned char)c;
    }
  }
};
const ClassTable kClassTable;

inline Chunk* ChunkOf(const void* iBlock) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(iBlock) & kChunkMask);
}

long s_CreateFailAfter = -1;
} // namespace

struct KOVPool {
  std::string Name;
  unsigned Option = 0;
  FreeBlock* FreeLists[kNbClasses] = {};
  Chunk* Current[kNbClasses] = {};
  size_t ClassLive[kNbClasses] = {}; // live blocks per size class
  Chunk* Chunks = nullptr;           // every chunk, small and large
  size_t SmallReserved = 0;          // usable bytes of the small chunks
  size_t LargeBytes = 0;
  size_t LargeLive = 0;
  int NbChunks = 0;
  long FailAfter = -1;
};

namespace {
Chunk* NewChunk(KOVPool* iPool, unsigned iClass, size_t iBytes) {
  void* memory = nullptr;
  Slab* slab = nullptr;
  if (iClass != kLargeClass)
    memory = Slabs().Acquire(slab);
  else if (posix_memalign(&memory, kChunkSize, kChunkHeader + iBytes) != 0)
    memory = nullptr;
  if (!memory)
    return nullptr;
  Unpoison(memory, kChunkHeader); // its blocks are unpoisoned as they are carved
  Chunk* chunk = static_cast<Chunk*>(memory);
  chunk->Source = slab;
  chunk->Pool = iPool;
  chunk->Class = iClass;
  chunk->Live = 0;
  chunk->Prev = nullptr;
  chunk->Next = iPool->Chunks;
  if (iPool->Chunks)
    iPool->Chunks->Prev = chunk;
  iPool->Chunks = chunk;
  chunk->Bytes = iBytes;
  chunk->Bump = reinterpret_cast<char*>(chunk) + kChunkHeader;
  chunk->End = chunk->Bump + iBytes;
  ++iPool->NbChunks;
  return chunk;
}

void GiveBack(Chunk* iChunk) {
  if (iChunk->Source) {
    // Poisoned whole but for the link word the slab keeps in it.
    Slab* slab = iChunk->Source;
    Unpoison(iChunk, sizeof(SpareChunk));
    Poison(reinterpret_cast<char*>(iChunk) + sizeof(SpareChunk), kChunkSize - sizeof(SpareChunk));
    Slabs().Release(slab, iChunk);
  } else {
    std::free(iChunk);
  }
}

void FreeChunk(KOVPool* iPool, Chunk* iChunk) {
  if (iChunk->Prev)
    iChunk->Prev->Next = iChunk->Next;
  else
    iPool->Chunks = iChunk->Next;
  if (iChunk->Next)
    iChunk->Next->Prev = iChunk->Prev;
  --iPool->NbChunks;
  GiveBack(iChunk);
}

void ReleaseAll(KOVPool* iPool) {
  Chunk* chunk = iPool->Chunks;
  while (chunk) {
    Chunk* next = chunk->Next;
    GiveBack(chunk);
    chunk = next;
  }
  delete iPool;
}

// Live blocks and bytes, summed over the size classes (kept off the allocation path).
void Totals(const KOVPool* iPool, size_t& oLive, size_t& oSmallBytes) {
  oLive = iPool->LargeLive;
  oSmallBytes = 0;
  for (unsigned c = 0; c < kNbClasses; ++c) {
    oLive += iPool->ClassLive[c];
    oSmallBytes += iPool->ClassLive[c] * kClassSizes[c];
  }
}

// The paths that take a new chunk or a large block stay out of line, so that the free-list
// path of KOVSpecializedNew needs no saved registers.
[[gnu::noinline]] void* AllocateLarge(KOVPool* iPool, size_t iSize) {
  Chunk* chunk = NewChunk(iPool, kLargeClass, iSize);
  if (!chunk)
    return nullptr;
  chunk->Live = 1;
  chunk->Bump = chunk->End;
  iPool->LargeBytes += iSize;
  ++iPool->LargeLive;
  return reinterpret_cast<char*>(chunk) + kChunkHeader;
}

[[gnu::noinline]] void ReleaseLarge(KOVPool* iPool, Chunk* iChunk) {
  iPool->LargeBytes -= iChunk->Bytes;
  --iPool->LargeLive;
  FreeChunk(iPool, iChunk);
}

// A block of class iClass carved from the class's current chunk, or from a new one.
[[gnu::noinline]] void* Carve(KOVPool* iPool, unsigned iClass) {
  const size_t blockSize = kClassSizes[iClass];
  Chunk* chunk = iPool->Current[iClass];
  if (!chunk || chunk->Bump + blockSize > chunk->End) {
    const size_t capacity = ((kChunkSize - kChunkHeader) / blockSize) * blockSize;
    chunk = NewChunk(iPool, iClass, capacity);
    if (!chunk)
      return nullptr;
    iPool->Current[iClass] = chunk;
    iPool->SmallReserved += capacity;
  }
  void* block = chunk->Bump;
  Unpoison(block, blockSize);
  chunk->Bump += blockSize;
  ++chunk->Live;
  ++iPool->ClassLive[iClass];
  return block;
}
} // namespace

KOVPool* KOVSysCreatePool(unsigned int iOption, unsigned int, const char* iName) {
  if (s_CreateFailAfter == 0)
    return nullptr;
  if (s_CreateFailAfter > 0)
    --s_CreateFailAfter;
  KOVPool* pool = new (std::nothrow) KOVPool();
  if (pool) {
    pool->Name = iName ? iName : "";
    pool->Option = iOption;
  }
  return pool;
}

void KOVSysDeletePool(KOVPool* iPool) {
  if (iPool)
    ReleaseAll(iPool);
}

void* KOVSpecializedNew(size_t iSize, KOVPool* iPool, void*, int, unsigned int) {
  if (!iPool)
    return nullptr;
  if (iPool->FailAfter >= 0) {
    if (iPool->FailAfter == 0)
      return nullptr;
    --iPool->FailAfter;
  }
  if (iSize > KOVSysPoolMaxSmallBlock)
    return AllocateLarge(iPool, iSize);
  const unsigned c = kClassTable.Index[(iSize + 15) >> 4];
  FreeBlock* head = iPool->FreeLists[c];
  if (!head)
    return Carve(iPool, c);
  Unpoison(head, kClassSizes[c]);
  iPool->FreeLists[c] = head->Next;
  ++ChunkOf(head)->Live;
  ++iPool->ClassLive[c];
  return head;
}

void KOVSpecializedDelete(void* iBlock, KOVPool*, unsigned int) {
  if (!iBlock)
    return;
  Chunk* chunk = ChunkOf(iBlock);
  KOVPool* pool = chunk->Pool;
  if (chunk->Class == kLargeClass) {
    ReleaseLarge(pool, chunk);
    return;
  }
  --pool->ClassLive[chunk->Class];
  --chunk->Live;
  FreeBlock* block = static_cast<FreeBlock*>(iBlock);
  block->Next = pool->FreeLists[chunk->Class];
  pool->FreeLists[chunk->Class] = block;
  Poison(block, kClassSizes[chunk->Class]);
}

KOVPool* KOVSysPoolOfBlock(const void* iBlock) {
  return iBlock ? ChunkOf(iBlock)->Pool : nullptr;
}

int KOVSysFlushPool(KOVPool* iPool, int iMode) {
  if (!iPool)
    return 0;
  size_t live, smallBytes;
  Totals(iPool, live, smallBytes);
  if (live == 0) {
    ReleaseAll(iPool);
    return 0;
  }
  if (iMode & KOVSysPoolFlushReport)
    std::printf("Pool %s is leaking %zu blocks (%zu bytes)\n", iPool->Name.c_str(), live,
                smallBytes + iPool->LargeBytes);
  return live > 0x7fffffff ? 0x7fffffff : (int)live;
}

size_t KOVSysOptimizePool(KOVPool* iPool) {
  if (!iPool)
    return 0;
  size_t released = 0;
  for (unsigned c = 0; c < kNbClasses; ++c) {
    // Drop the free blocks of empty chunks from the list, then the chunks themselves.
    FreeBlock* kept = nullptr;
    FreeBlock* block = iPool->FreeLists[c];
    while (block) {
      Unpoison(block, sizeof(FreeBlock));
      FreeBlock* next = block->Next;
      if (ChunkOf(block)->Live == 0) {
        if (kept) {
          Unpoison(kept, sizeof(FreeBlock));
          kept->Next = next;
          Poison(kept, sizeof(FreeBlock));
        } else {
          iPool->FreeLists[c] = next;
        }
      } else {
        kept = block;
      }
      Poison(block, sizeof(FreeBlock));
      block = next;
    }
  }
  Chunk* chunk = iPool->Chunks;
  while (chunk) {
    Chunk* next = chunk->Next;
    if (chunk->Class != kLargeClass && chunk->Live == 0) {
      if (iPool->Current[chunk->Class] == chunk)
        iPool->Current[chunk->Class] = nullptr;
      iPool->SmallReserved -= chunk->Bytes;
      released += kChunkHeader + chunk->Bytes;
      FreeChunk(iPool, chunk);
    }
    chunk = next;
  }
  return released;
}

int KOVSysOptimizePool(KOVPool* iPool, int) {
  if (!iPool)
    return -1;
  KOVSysOptimizePool(iPool);
  return 0;
}

int KOVSysGetPoolInfo(KOVPool* iPool, FILE* iFile, KOVPoolInfo* oInfo, int) {
  if (!iPool)
    return -1;
  size_t live, smallBytes;
  Totals(iPool, live, smallBytes);
  KOVPoolInfo info{smallBytes + iPool->LargeBytes, iPool->SmallReserved - smallBytes,
                   iPool->NbChunks, live};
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

void KOVSysPoolCreateFailAfter(long iCount) {
  s_CreateFailAfter = iCount;
}
