#pragma once
// Paged hash collection of fixed-size items, base of the hash collections of hosts.
//
// Items are copied by value into pages and numbered densely from 0 to GetDataLength() - 1; a
// bucket array indexed by the hash callback lists the numbers of the items of each bucket.
// Removal moves the last item into the hole, so numbers are not stable across removals.
// A derived class names the collection and reaches the stored items through the protected
// members (item n lies in page n / _NbItemsPerPage at slot n % _NbItemsPerPage).
//
// The environment variable "KOVOXAHashCollectionDump" allows the statistics report when its
// value contains "ON", and also makes the destructor report when it contains "ON-DELETE".
// One thread at a time; the callbacks must not call into a collection of this class.
#include "KOVZynKernelExport.h"

#include <cstdint>

// Bucket number of an item; receives a pointer to the collection's hash modulus.
typedef unsigned int (*KOVOxaCollectionHashFunction)(void* iItem, unsigned int* iHashModulus);
// 0 when the stored item and the key are equal.
typedef int (*KOVOxaCollectionCompareFunction)(void* iStoredItem, void* iKeyItem);

class KOVZYN_EXPORT KOVOxaCollectionHashRoot {
public:
  // The number of the stored item: the new one, or with iCheckDuplicates the stored item
  // equal to iItem when there is one (nothing is then stored).
  int Add(void* iItem, unsigned char iCheckDuplicates);
  // The number of an item equal to iKey by iCompare (the collection's callback when null),
  // or -1.
  int Find(void* iKey, KOVOxaCollectionCompareFunction iCompare);
  // Removes the item equal to iItem; returns the number it had, or -1 when none is stored.
  // The item that had the last number takes that number.
  int Remove(void* iItem);
  int GetDataLength() const;
  // Traces the storage and bucket report on the main trace when the environment allows it.
  void DumpStatistics() const;

  // The name shown in the report. It must stay valid as long as the collection: the report at
  // destruction uses the name taken when the first page was made, since the derived part is
  // gone by then.
  virtual const char* GetCollectionName() const = 0;

  KOVOxaCollectionHashRoot(const KOVOxaCollectionHashRoot&) = delete;
  KOVOxaCollectionHashRoot& operator=(const KOVOxaCollectionHashRoot&) = delete;

protected:
  struct KOVOxaBucketDefinition {
    unsigned int _NbBucketItems;  // entries in use
    unsigned int _BucketCapacity; // entries allocated, a multiple of _BucketDefaultSize
    unsigned int* _BucketItems;   // item numbers, null while the capacity is 0
  };

  // Stops the program for an item size of 0, a missing callback, or hints that leave pages of
  // no item or a hash modulus of 0 (iNbBuckets of 0xFFFFFFFF).
  KOVOxaCollectionHashRoot(uint64_t iItemSize, KOVOxaCollectionCompareFunction iCompare,
                           KOVOxaCollectionHashFunction iHash, unsigned int iNbBuckets,
                           unsigned int iNbItems, unsigned char iExactBucketGrowth);
  virtual ~KOVOxaCollectionHashRoot();

  void GetStoragePageFromItemIndex(const unsigned int& iItemIndex, unsigned int& oPage,
                                   unsigned int& oSlot) const;
  // Frees the last page once it holds no item.
  void UpdateItemStoragePages();
  // Shrinks the bucket's item array by one step once its count is a multiple of the step.
  void UpdateStorageBucket(const unsigned int& iStorageBucket);

  // Address of item number iItemIndex (below GetDataLength()).
  char* GetItemAddress(unsigned int iItemIndex) const {
    return _ItemsPages[iItemIndex / _NbItemsPerPage] +
           (uint64_t)(iItemIndex % _NbItemsPerPage) * _ItemSize;
  }

  uint64_t _ItemSize;
  char** _ItemsPages;
  KOVOxaBucketDefinition* _BucketsDefinition;
  unsigned int _NbItemsPage;
  unsigned int _NbItemsPerPage;
  unsigned int _NbBuckets;
  unsigned int _NbItems;
  unsigned int _NbUsedBuckets;
  unsigned int _NbAllocatedItems;
  unsigned int _BucketDefaultSize;
  unsigned int _NbEstimatedItems;
  unsigned int _HashModulus;
  unsigned char _ExactBucketGrowth;
  KOVOxaCollectionHashFunction _Hash;
  KOVOxaCollectionCompareFunction _Compare;
  const char* _CollectionName; // taken at the first page, for the report at destruction

private:
  void Report(const char* iName) const;
  void GrowBuckets(unsigned int iHash);
  void AddPage();
};
