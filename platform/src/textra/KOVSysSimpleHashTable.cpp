/*
 * Stores a set of non-null pointers for hashed lookup and access by position. Insertions and
 * lookups compute a hash and let FindSlot probe the buckets; a new element goes through Append,
 * which calls Grow first and then adds to the end of the dense arrays. Each hash is kept beside
 * its element, so rebuilding the buckets needs no call to _Hash. Removal fills the hole with the
 * last element, so positions given to Get can change. The table frees its arrays but not the
 * elements.
 */
#include "KOVSysSimpleHashTable.h"

#include "KOVFatal.h"

#include <cstdint>
#include <cstdlib>

// Buckets are chosen from the low bits, which are zero in aligned pointers; the shifts and the
// multiplication bring higher bits down into them.
unsigned int KOVSimpleHashIt(void* iElement) {
  uintptr_t v = reinterpret_cast<uintptr_t>(iElement);
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return (unsigned int)v;
}

int KOVSimpleHashCompare(void* iA, void* iB) {
  return iA == iB ? 1 : 0;
}

// Elements live densely in _Dense; _Buckets is an open-addressing index into it
// (0 empty, -1 removed, i+1 for _Dense[i]), kept at most half full.
KOVSysSimpleHashTable::KOVSysSimpleHashTable(int iSize, KOVSimpleHashFunction iHash,
                                             KOVSimpleCompareFunction iCompare)
    : _Hash(iHash ? iHash : KOVSimpleHashIt), _Compare(iCompare ? iCompare : KOVSimpleHashCompare),
      _Dense(nullptr), _Hashes(nullptr), _Buckets(nullptr), _Count(0), _DenseCapacity(0),
      _BucketCount(0), _Tombstones(0) {
  (void)iSize; // the table sizes itself; the hint only matters for the first growth
}

KOVSysSimpleHashTable::~KOVSysSimpleHashTable() {
  std::free(_Dense);
  std::free(_Hashes);
  std::free(_Buckets);
}

void KOVSysSimpleHashTable::RemoveAll() {
  std::free(_Dense);
  std::free(_Hashes);
  std::free(_Buckets);
  _Dense = nullptr;
  _Hashes = nullptr;
  _Buckets = nullptr;
  _Count = _DenseCapacity = _BucketCount = _Tombstones = 0;
}

int KOVSysSimpleHashTable::FindSlot(void* iElement, unsigned iHash) const {
  if (_BucketCount == 0)
    return -1;
  unsigned mask = (unsigned)_BucketCount - 1;
  // The growing step visits offsets 0, 1, 3, 6 and so on, which reaches every bucket of a
  // power-of-two table. Grow keeps empty buckets available, so a failed search ends at a 0.
  for (unsigned i = iHash & mask, step = 1;; i = (i + step++) & mask) {
    int b = _Buckets[i];
    if (b == 0)
      return -1;
    // Checking the stored hash first spares _Compare calls, and means that elements _Compare finds
    // equal must also hash alike.
    if (b > 0 && _Hashes[b - 1] == iHash && _Compare(_Dense[b - 1], iElement))
      return (int)i;
  }
}

void KOVSysSimpleHashTable::Grow() {
  if (_Count >= _DenseCapacity) {
    int capacity = _DenseCapacity ? _DenseCapacity * 2 : 8;
    void** dense = static_cast<void**>(std::realloc(_Dense, sizeof(void*) * (size_t)capacity));
    if (!dense)
      KOVFatalError("AssertionFailed:KOVSysSimpleHashTable growth", __FILE__, __LINE__);
    _Dense = dense;
    unsigned* hashes =
        static_cast<unsigned*>(std::realloc(_Hashes, sizeof(unsigned) * (size_t)capacity));
    if (!hashes)
      KOVFatalError("AssertionFailed:KOVSysSimpleHashTable growth", __FILE__, __LINE__);
    _Hashes = hashes;
    _DenseCapacity = capacity;
  }
  // Tombstones count as load because they lengthen probes. With 16 buckets, 2 elements and 6
  // tombstones, 18 > 16 triggers a rebuild at the same size; with 8 elements and no tombstones,
  // the size goes to 32 and then, as 36 > 32, to 64.
  if ((_Count + _Tombstones + 1) * 2 > _BucketCount) {
    int buckets = _BucketCount ? _BucketCount : 16;
    while ((_Count + 1) * 2 > buckets)
      buckets *= 2;
    if ((_Count + 1) * 4 > buckets)
      buckets *= 2;
    int* table = static_cast<int*>(std::calloc((size_t)buckets, sizeof(int)));
    if (!table)
      KOVFatalError("AssertionFailed:KOVSysSimpleHashTable growth", __FILE__, __LINE__);
    unsigned mask = (unsigned)buckets - 1;
    for (int d = 0; d < _Count; ++d) {
      unsigned i = _Hashes[d] & mask;
      for (unsigned step = 1; table[i] != 0; i = (i + step++) & mask) {
      }
      table[i] = d + 1;
    }
    std::free(_Buckets);
    _Buckets = table;
    _BucketCount = buckets;
    _Tombstones = 0;
  }
}

// Returns 1 when added, -1 when an equal element is already held and 0 for null.
int KOVSysSimpleHashTable::Insert(void* iElement) {
  if (!iElement)
    return 0;
  unsigned h = _Hash(iElement);
  if (FindSlot(iElement, h) >= 0)
    return -1;
  Append(iElement, h);
  return 1;
}

void* KOVSysSimpleHashTable::InsertAndReturn(void* iElement) {
  if (!iElement)
    return nullptr;
  unsigned h = _Hash(iElement);
  int slot = FindSlot(iElement, h);
  if (slot >= 0)
    return _Dense[_Buckets[slot] - 1];
  Append(iElement, h);
  return iElement;
}

void KOVSysSimpleHashTable::Append(void* iElement, unsigned iHash) {
  Grow();
  unsigned mask = (unsigned)_BucketCount - 1;
  unsigned i = iHash & mask;
  // Callers have checked that the element is absent, so the first empty or removed bucket will do.
  for (unsigned step = 1; _Buckets[i] > 0; i = (i + step++) & mask) {
  }
  if (_Buckets[i] < 0)
    --_Tombstones;
  _Dense[_Count] = iElement;
  _Hashes[_Count] = iHash;
  _Buckets[i] = ++_Count;
}

void* KOVSysSimpleHashTable::Locate(void* iElement) const {
  if (!iElement)
    return nullptr;
  int slot = FindSlot(iElement, _Hash(iElement));
  return slot < 0 ? nullptr : _Dense[_Buckets[slot] - 1];
}

void* KOVSysSimpleHashTable::Remove(void* iElement) {
  if (!iElement)
    return nullptr;
  int slot = FindSlot(iElement, _Hash(iElement));
  if (slot < 0)
    return nullptr;
  int d = _Buckets[slot] - 1;
  void* held = _Dense[d];
  // Writing 0 here would cut short the probes for elements stored further along the same path.
  _Buckets[slot] = -1;
  ++_Tombstones;
  int last = _Count - 1;
  if (d != last) {
    // Move the last element into the hole and repoint its bucket.
    unsigned mask = (unsigned)_BucketCount - 1;
    for (unsigned i = _Hashes[last] & mask, step = 1;; i = (i + step++) & mask) {
      if (_Buckets[i] == last + 1) {
        _Buckets[i] = d + 1;
        break;
      }
    }
    _Dense[d] = _Dense[last];
    _Hashes[d] = _Hashes[last];
  }
  --_Count;
  return held;
}

void* KOVSysSimpleHashTable::Get(int iPosition) const {
  if (iPosition < 0 || iPosition >= _Count)
    return nullptr;
  return _Dense[iPosition];
}
