#pragma once
// A hash set of untyped pointers with caller-given hash and equality callbacks.
// Insert returns 1 when added, -1 when an equal element is already held (the held one stays),
// 0 for a null element. InsertAndReturn inserts unless an equal element is held and returns
// the element held afterwards (the new one or the equal one), null for a null element.
// Locate and Remove return the held equal element or null.
// Get(i) enumerates every live element once for 0 <= i < Size(), densely, also after removals.
// The table never frees the elements it holds. Compare callbacks return non-zero for equal.
#include "KOVPlatformExport.h"

typedef unsigned int (*KOVSimpleHashFunction)(void*);
typedef int (*KOVSimpleCompareFunction)(void*, void*);

KOVPLATFORM_EXPORT unsigned int KOVSimpleHashIt(void* iElement);
KOVPLATFORM_EXPORT int KOVSimpleHashCompare(void* iA, void* iB);

class KOVPLATFORM_EXPORT KOVSysSimpleHashTable {
public:
  explicit KOVSysSimpleHashTable(int iSize = 0, KOVSimpleHashFunction iHash = KOVSimpleHashIt,
                                 KOVSimpleCompareFunction iCompare = KOVSimpleHashCompare);
  ~KOVSysSimpleHashTable();
  KOVSysSimpleHashTable(const KOVSysSimpleHashTable&) = delete;
  KOVSysSimpleHashTable& operator=(const KOVSysSimpleHashTable&) = delete;

  int Insert(void* iElement);
  void* InsertAndReturn(void* iElement);
  void* Locate(void* iElement) const;
  void* Remove(void* iElement);
  void* Get(int iPosition) const;
  int Size() const { return _Count; }
  void RemoveAll();

private:
  struct Slot;
  void Grow();
  // Adds an element known to be absent, of hash iHash.
  void Append(void* iElement, unsigned iHash);
  int FindSlot(void* iElement, unsigned iHash) const;

  KOVSimpleHashFunction _Hash;
  KOVSimpleCompareFunction _Compare;
  void** _Dense;     // live elements, densely
  unsigned* _Hashes; // hash of each dense element
  int* _Buckets;     // open addressing: index into _Dense + 1, 0 empty, -1 deleted
  int _Count;
  int _DenseCapacity;
  int _BucketCount;
  int _Tombstones;
};
