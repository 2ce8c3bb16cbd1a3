// The paged hash collection: buckets, storage pages, growth, look-up and statistics.
#include "KOVOxaCollectionHashRoot.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"

#include <cstdlib>
#include <cstring>

namespace {
// The environment switches, read once per process at their first use. Plain values: nothing
// to destroy at unload.
signed char s_DumpAllowed = -1;
// For both switches -1 means not read yet; afterwards they hold 0 or 1, and later changes to the
// environment have no effect.
signed char s_DumpAtDelete = -1;

// Looks for the word anywhere in the value, so "ON-DELETE" also satisfies the test for "ON". An
// unset variable gives false.
bool EnvironmentContains(const char* iWord) {
  const char* value = KOVGetEnv("KOVOXAHashCollectionDump");
  return value && std::strstr(value, iWord);
}

bool DumpAllowed() {
  if (s_DumpAllowed < 0)
    s_DumpAllowed = EnvironmentContains("ON") ? 1 : 0;
  return s_DumpAllowed;
}

// Traces a byte count in Ko, or in Mo from 1 Mo up.
void TraceSize(const char* iLabel, uint64_t iBytes) {
  // Both branches round down: 1048575 bytes are shown as 1023 Ko, 1048576 as 1 Mo.
  if (iBytes >= 1048576) {
    Tra_OXATraceExpli.TraPut(iLabel, (int)(iBytes / 1048576));
    Tra_OXATraceExpli.TraPutLN(" Mo");
  } else {
    Tra_OXATraceExpli.TraPut(iLabel, (int)(iBytes / 1024));
    Tra_OXATraceExpli.TraPutLN(" Ko");
  }
}
} // namespace

// Only computes sizes; the bucket table and the first page are allocated by the first Add.
KOVOxaCollectionHashRoot::KOVOxaCollectionHashRoot(uint64_t iItemSize,
                                                   KOVOxaCollectionCompareFunction iCompare,
                                                   KOVOxaCollectionHashFunction iHash,
                                                   unsigned int iNbBuckets, unsigned int iNbItems,
                                                   unsigned char iExactBucketGrowth)
    : _ItemSize(iItemSize), _ItemsPages(nullptr), _BucketsDefinition(nullptr), _NbItemsPage(0),
      _NbItemsPerPage(0), _NbBuckets(0), _NbItems(0), _NbUsedBuckets(0), _NbAllocatedItems(0),
      _BucketDefaultSize(0), _NbEstimatedItems(0), _HashModulus(0),
      _ExactBucketGrowth(iExactBucketGrowth), _Hash(iHash), _Compare(iCompare),
      _CollectionName(nullptr) {
  KOVOXA_ASSERT(_ItemSize > 0, "_ItemSize > 0");
  KOVOXA_ASSERT(iCompare && iHash, "iCompare && iHash");
  // One more than the requested bucket count, or 10 when none is given. The largest unsigned count
  // would wrap to 0, which the assertion below refuses.
  _HashModulus = iNbBuckets ? iNbBuckets + 1 : 10;
  KOVOXA_ASSERT(_HashModulus > 0, "_HashModulus > 0");
  _NbEstimatedItems = iNbItems + 1;
  // The expected items per bucket, at least 1 because the modulus is added before dividing. For
  // 100 buckets and 1000 items the modulus is 101 and the size 1101 / 101 = 10.
  // UpdateStorageBucket divides by this value, so it must not be 0.
  _BucketDefaultSize = (unsigned int)(((uint64_t)iNbItems + _HashModulus) / _HashModulus);
  // A small collection gets one page for all its estimated items; a larger one gets pages of up to
  // 32768 bytes, for example 2048 items of 16 bytes. An item larger than 32768 bytes would give 0
  // items per page, which the assertion refuses.
  if (_NbEstimatedItems <= 1000)
    _NbItemsPerPage = _NbEstimatedItems;
  else
    _NbItemsPerPage = (unsigned int)(32768 / _ItemSize);
  KOVOXA_ASSERT(_NbItemsPerPage > 0, "_NbItemsPerPage > 0");
}

KOVOxaCollectionHashRoot::~KOVOxaCollectionHashRoot() {
  if (s_DumpAtDelete < 0)
    s_DumpAtDelete = EnvironmentContains("ON-DELETE") ? 1 : 0;
  // Uses the name cached by AddPage instead of asking for it during destruction; a collection that
  // never had a page is reported without a name.
  if (s_DumpAtDelete && DumpAllowed())
    Report(_CollectionName ? _CollectionName : "");
  // Pages are released as raw memory and no destructor runs for the items, so anything an item
  // points to remains its user's concern.
  for (unsigned int page = 0; page < _NbItemsPage; ++page)
    std::free(_ItemsPages[page]);
  std::free(_ItemsPages);
  for (unsigned int bucket = 0; bucket < _NbBuckets; ++bucket)
    std::free(_BucketsDefinition[bucket]._BucketItems);
  std::free(_BucketsDefinition);
}

void KOVOxaCollectionHashRoot::GrowBuckets(unsigned int iHash) {
  // The growth factor 1.15 in integers, so that the new size is never below iHash + 1.
  const uint64_t numerator = _ExactBucketGrowth ? 100 : 115;
  uint64_t size = ((uint64_t)iHash + 1) * numerator / 100;
  // The first allocation covers the whole modulus range at once. With modulus 101 and a first hash
  // of 5, the hash alone would give 6 buckets, but this gives 102 * 115 / 100 = 117.
  const uint64_t first = ((uint64_t)_HashModulus + 1) * numerator / 100;
  if (_NbBuckets == 0 && first > iHash)
    size = first;
  KOVOXA_ASSERT(size <= 0xFFFFFFFFu, "_BucketsDefinition");
  auto* buckets = (KOVOxaBucketDefinition*)std::realloc(_BucketsDefinition,
                                                        size * sizeof(KOVOxaBucketDefinition));
  KOVOXA_ASSERT(buckets, "_BucketsDefinition");
  // realloc leaves the added part uninitialized; zeroed buckets have no array, no items and no
  // capacity, which Add and the destructor rely on.
  std::memset(buckets + _NbBuckets, 0, (size - _NbBuckets) * sizeof(KOVOxaBucketDefinition));
  _BucketsDefinition = buckets;
  _NbBuckets = (unsigned int)size;
}

void KOVOxaCollectionHashRoot::AddPage() {
  // Cached here, while the object is fully built, for the report made by the destructor.
  if (!_CollectionName)
    _CollectionName = GetCollectionName();
  // Item numbers are returned as int, with -1 for none, so they must stay within the positive
  // range.
  KOVOXA_ASSERT(_NbAllocatedItems <= 0x7FFFFFFFu - _NbItemsPerPage,
                "_NbAllocatedItems + _NbItemsPerPage <= 0x7FFFFFFF");
  char** pages = (char**)std::realloc(_ItemsPages, ((size_t)_NbItemsPage + 1) * sizeof(char*));
  KOVOXA_ASSERT(pages, "_ItemsPages");
  _ItemsPages = pages;
  ++_NbItemsPage;
  _ItemsPages[_NbItemsPage - 1] = (char*)std::malloc((size_t)_NbItemsPerPage * _ItemSize);
  KOVOXA_ASSERT(_ItemsPages[_NbItemsPage - 1], "_ItemsPages[_NbItemsPage-1]");
  _NbAllocatedItems += _NbItemsPerPage;
}

// Returns the item's number. Numbers run without gaps from 0 to _NbItems - 1. With
// iCheckDuplicates, an equal item already stored is left unchanged and its number returned;
// without it, equal items are stored side by side.
int KOVOxaCollectionHashRoot::Add(void* iItem, unsigned char iCheckDuplicates) {
  const unsigned int aStorageBucket = _Hash(iItem, &_HashModulus);
  if (aStorageBucket >= _NbBuckets)
    GrowBuckets(aStorageBucket);
  // Taken only after the growth, since realloc may move the bucket table.
  KOVOxaBucketDefinition& bucket = _BucketsDefinition[aStorageBucket];
  if (iCheckDuplicates)
    for (unsigned int i = 0; i < bucket._NbBucketItems; ++i)
      if (_Compare(GetItemAddress(bucket._BucketItems[i]), iItem) == 0)
        return (int)bucket._BucketItems[i];

  if (_NbItems == _NbAllocatedItems)
    AddPage();
  // Capacity grows in steps of the default size, so with 10 it goes 10, 20, 30.
  // UpdateStorageBucket shrinks it in the same steps, so an empty bucket has no capacity and the
  // test below counts each bucket when it comes into use.
  if (bucket._NbBucketItems == bucket._BucketCapacity) {
    if (bucket._NbBucketItems == 0)
      ++_NbUsedBuckets;
    KOVOXA_ASSERT(bucket._BucketCapacity <= 0xFFFFFFFFu - _BucketDefaultSize,
                  "_BucketsDefinition[aStorageBucket]._BucketItems");
    const unsigned int capacity = bucket._BucketCapacity + _BucketDefaultSize;
    auto* items =
        (unsigned int*)std::realloc(bucket._BucketItems, (size_t)capacity * sizeof(unsigned int));
    KOVOXA_ASSERT(items, "_BucketsDefinition[aStorageBucket]._BucketItems");
    std::memset(items + bucket._BucketCapacity, 0, (size_t)_BucketDefaultSize * sizeof(unsigned));
    bucket._BucketItems = items;
    bucket._BucketCapacity = capacity;
  }
  const unsigned int number = _NbItems;
  bucket._BucketItems[bucket._NbBucketItems++] = number;
  // A byte copy of _ItemSize bytes: items must be of a type that may be copied this way, and iItem
  // must be at least that large.
  std::memcpy(GetItemAddress(number), iItem, _ItemSize);
  ++_NbItems;
  return (int)number;
}

// Returns the item's number, or -1. A caller's compare function replaces the stored one, with the
// stored item as first argument and the key as second, but the key is still hashed by _Hash and
// must hash like the item sought.
int KOVOxaCollectionHashRoot::Find(void* iKey, KOVOxaCollectionCompareFunction iCompare) {
  if (_NbItems == 0)
    return -1;
  const unsigned int aStorageBucket = _Hash(iKey, &_HashModulus);
  // Buckets beyond the table have never held anything, so a look-up does not grow it.
  if (aStorageBucket >= _NbBuckets)
    return -1;
  const KOVOxaCollectionCompareFunction compare = iCompare ? iCompare : _Compare;
  const KOVOxaBucketDefinition& bucket = _BucketsDefinition[aStorageBucket];
  for (unsigned int i = 0; i < bucket._NbBucketItems; ++i)
    if (compare(GetItemAddress(bucket._BucketItems[i]), iKey) == 0)
      return (int)bucket._BucketItems[i];
  return -1;
}

// Keeps the numbers free of gaps by moving the last item into the freed place. With items 0 to 4,
// removing 1 copies item 4 into place 1, changes its bucket entry from 4 to 1 and returns 1.
// Numbers kept by callers for the last item are therefore no longer valid.
int KOVOxaCollectionHashRoot::Remove(void* iItem) {
  if (_NbItems == 0)
    return -1;
  const unsigned int aStorageBucket = _Hash(iItem, &_HashModulus);
  if (aStorageBucket >= _NbBuckets)
    return -1;
  KOVOxaBucketDefinition& bucket = _BucketsDefinition[aStorageBucket];
  unsigned int removed = 0;
  bool found = false;
  // Searches backwards, so among equal items the one latest in the bucket goes. The bucket's last
  // entry fills the hole, which means entries are not kept in insertion order.
  for (unsigned int i = bucket._NbBucketItems; i-- > 0;) {
    if (_Compare(GetItemAddress(bucket._BucketItems[i]), iItem) == 0) {
      removed = bucket._BucketItems[i];
      const unsigned int last = bucket._NbBucketItems - 1;
      if (i != last)
        bucket._BucketItems[i] = bucket._BucketItems[last];
      bucket._BucketItems[last] = 0;
      --bucket._NbBucketItems;
      // May free or move the bucket's array, so it comes after the last write to it.
      UpdateStorageBucket(aStorageBucket);
      found = true;
      break;
    }
  }
  if (!found)
    return -1;

  --_NbItems;
  // When the removed item was itself the last one, there is nothing to move.
  if (removed < _NbItems) {
    char* moved = GetItemAddress(_NbItems);
    const unsigned int movedBucket = _Hash(moved, &_HashModulus);
    KOVOXA_ASSERT(movedBucket < _NbBuckets, "movedBucket < _NbBuckets");
    KOVOxaBucketDefinition& other = _BucketsDefinition[movedBucket];
    unsigned int i = other._NbBucketItems;
    // Finds the entry holding the old last number. If there is none, i wraps around to the largest
    // unsigned value and the assertion below fails.
    while (i-- > 0 && other._BucketItems[i] != _NbItems) {
    }
    KOVOXA_ASSERT(i < other._NbBucketItems, "i < _NbBucketItems");
    other._BucketItems[i] = removed;
    std::memcpy(GetItemAddress(removed), moved, _ItemSize);
  }
  // Has to follow the move, because the page it may free is the one the moved item was read from.
  UpdateItemStoragePages();
  return (int)removed;
}

int KOVOxaCollectionHashRoot::GetDataLength() const {
  return (int)_NbItems;
}

void KOVOxaCollectionHashRoot::GetStoragePageFromItemIndex(const unsigned int& iItemIndex,
                                                           unsigned int& oPage,
                                                           unsigned int& oSlot) const {
  // With 2048 items per page, item 5000 is in page 2, slot 904.
  oPage = iItemIndex / _NbItemsPerPage;
  oSlot = iItemIndex % _NbItemsPerPage;
}

void KOVOxaCollectionHashRoot::UpdateItemStoragePages() {
  // Expects _NbItems to be already reduced. The last page is empty exactly when the remaining
  // items fill the earlier pages: with 2048 per page, going from 2049 items to 2048 frees the
  // second page.
  if (_NbItemsPage == 0 || _NbItems % _NbItemsPerPage != 0)
    return;
  std::free(_ItemsPages[_NbItemsPage - 1]);
  // The last remaining page takes the page table with it, which avoids a realloc to size 0.
  if (_NbItemsPage == 1) {
    std::free(_ItemsPages);
    _ItemsPages = nullptr;
  } else {
    char** pages = (char**)std::realloc(_ItemsPages, ((size_t)_NbItemsPage - 1) * sizeof(char*));
    KOVOXA_ASSERT(pages, "_ItemsPages");
    _ItemsPages = pages;
  }
  --_NbItemsPage;
  _NbAllocatedItems -= _NbItemsPerPage;
}

void KOVOxaCollectionHashRoot::UpdateStorageBucket(const unsigned int& iStorageBucket) {
  KOVOxaBucketDefinition& bucket = _BucketsDefinition[iStorageBucket];
  // Expects the bucket's count to be already reduced. A multiple of the default size means that
  // one whole step of capacity is unused: with a step of 10, going from 11 entries to 10 shrinks
  // the array from 20 to 10.
  if (bucket._NbBucketItems % _BucketDefaultSize != 0)
    return;
  bucket._BucketCapacity -= _BucketDefaultSize;
  if (bucket._BucketCapacity == 0) {
    std::free(bucket._BucketItems);
    bucket._BucketItems = nullptr;
    --_NbUsedBuckets;
    return;
  }
  auto* items = (unsigned int*)std::realloc(bucket._BucketItems,
                                            (size_t)bucket._BucketCapacity * sizeof(unsigned int));
  KOVOXA_ASSERT(items, "_BucketsDefinition[iStorageBucket]._BucketItems");
  bucket._BucketItems = items;
}

void KOVOxaCollectionHashRoot::DumpStatistics() const {
  if (DumpAllowed())
    Report(GetCollectionName());
}

void KOVOxaCollectionHashRoot::Report(const char* iName) const {
  KOVTrace& trace = Tra_OXATraceExpli;
  // Counts whole allocated pages, not just the slots in use.
  const uint64_t itemsBytes = (uint64_t)_NbItemsPerPage * _NbItemsPage * _ItemSize;
  uint64_t capacity = 0;
  uint64_t used = 0;
  uint64_t oversized = 0;
  uint64_t oversizedItems = 0;
  unsigned int worst = 0;
  unsigned int worstBucket = 0;
  for (unsigned int b = 0; b < _NbBuckets; ++b) {
    const KOVOxaBucketDefinition& bucket = _BucketsDefinition[b];
    capacity += bucket._BucketCapacity;
    if (bucket._NbBucketItems == 0)
      continue;
    used += bucket._NbBucketItems;
    // Oversized means holding more entries than the default size, so the array had to grow beyond
    // its first step. Among equally full buckets, the first is reported as the worst.
    if (bucket._NbBucketItems > _BucketDefaultSize) {
      ++oversized;
      oversizedItems += bucket._NbBucketItems;
      if (bucket._NbBucketItems > worst) {
        worst = bucket._NbBucketItems;
        worstBucket = b;
      }
    }
  }
  const uint64_t totalBytes =
      itemsBytes + (uint64_t)_NbBuckets * sizeof(KOVOxaBucketDefinition) + 4 * capacity + 8;

  trace.TraPutLN("## Statistics on Explicit Model Collection");
  trace.TraPut("##   ");
  trace.TraPutLN(iName);
  TraceSize("## - Allocated Size for Items Storage         :", itemsBytes);
  TraceSize("## - Total Allocated Size for Collection      :", totalBytes);
  trace.TraPutLN("     |-- Nb Allocated Items for storage       :", (int)_NbAllocatedItems);
  trace.TraPutLN("     |-- Nb Estimated Items to store          :", (int)_NbEstimatedItems);
  trace.TraPutLN("     |-- Nb Items stored                      :", (int)_NbItems);
  trace.TraPutLN("     |---- Nb Items storage pages             :", (int)_NbItemsPage);
  trace.TraPutLN("     |---- Size of Items storage pages        :", (int)_NbItemsPerPage);
  trace.TraPutLN("        |-- Nb Allocated Buckets              :", (int)_NbBuckets);
  trace.TraPutLN("        |-- Nb Used Buckets                   :", (int)_NbUsedBuckets);
  trace.TraPutLN("        |-- Buckets Default Size              :", (int)_BucketDefaultSize);
  // Averaged over non-empty buckets only and rounded down; the test avoids dividing by 0 in an
  // empty collection.
  trace.TraPutLN("        |-- Buckets Average Size              :",
                 (int)(_NbUsedBuckets ? used / _NbUsedBuckets : 0));
  trace.TraPutLN("        |-- Nb Oversized Buckets              :", (int)oversized);
  if (oversized) {
    trace.TraPutLN("           |-- Oversized Buckets Average Size :",
                   (int)(oversizedItems / oversized));
    trace.TraPutLN("           |-- Oversized Buckets Worst Size   :", (int)worst);
    trace.TraPutLN("              |-- For Bucket id               :", (int)worstBucket);
    trace.TraPutLN("");
  }
}
