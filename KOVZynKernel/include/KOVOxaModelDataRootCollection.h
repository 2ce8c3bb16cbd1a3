#pragma once
// The store of all data roots of one field model: dense indices 0 to n-1 in pages that never
// move, and buckets by data tag chained through the items. The bucket count grows and shrinks
// with the content (hysteresis between 6 and 12 items per bucket).
#include "KOVOxaModelRootHandler.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;

typedef unsigned int (*KOVOxaModelDataRootHasher)(const void*, const void*);
typedef int (*KOVOxaModelDataRootComparator)(const void*, const void*);

constexpr unsigned int KOVOxaModelDataRootHashCodeMinShared = 16;
constexpr unsigned int KOVOxaModelDataRootHashCodeMinUnshared = 1024;
constexpr unsigned int KOVOxaModelDataRootHashCodeMax = 0x3ffff;

class KOVZYN_EXPORT KOVOxaModelDataRootCollectionItem {
public:
  KOVOxaModelDataRootCollectionItem() : _Item(nullptr), _Next(nullptr), _Tag(0), _Index(0) {}
  ~KOVOxaModelDataRootCollectionItem() { Clear(); }
  void Set(KOVOxaModelDataRoot* iDataRoot, KOVOxaModelDataRootCollectionItem* iNext);
  void Clear() {
    _Item = nullptr;
    _Next = nullptr;
    _Tag = 0;
    _Index = 0;
  }

  KOVOxaModelDataRoot* _Item;
  KOVOxaModelDataRootCollectionItem* _Next;
  // The data tag of _Item, kept beside the chain link so that a look-up by tag walks the chain
  // without touching the data roots.
  unsigned int _Tag;
  // The index of this slot: set when the slot is taken, it stays while the slot is used (a
  // removal moves the last data root into the slot, not the slot).
  unsigned int _Index;
};

static_assert(sizeof(KOVOxaModelDataRootCollectionItem) == 2 * sizeof(void*) + 8,
              "a stored item is two pointers, its tag and its index");

class KOVZYN_EXPORT KOVOxaModelDataRootCollectionItemPage {
public:
  explicit KOVOxaModelDataRootCollectionItemPage(unsigned short iPageSize);
  ~KOVOxaModelDataRootCollectionItemPage();
  KOVOxaModelDataRootCollectionItemPage(const KOVOxaModelDataRootCollectionItemPage&) = delete;
  KOVOxaModelDataRootCollectionItemPage&
  operator=(const KOVOxaModelDataRootCollectionItemPage&) = delete;

  KOVOxaModelDataRootCollectionItem& GetItem(unsigned int iIndex) const {
    return _ItemsPage[iIndex < _ItemsPageSize ? iIndex : iIndex % _ItemsPageSize];
  }
  int HasFreeItem() const { return _NbUsedItems < _ItemsPageSize; }
  KOVOxaModelDataRootCollectionItem* AddItem() { return &_ItemsPage[_NbUsedItems++]; }
  void RemoveLastItem() { _ItemsPage[--_NbUsedItems].Clear(); }
  unsigned short GetNbUsedItems() const { return _NbUsedItems; }

private:
  unsigned short _NbUsedItems;
  unsigned short _ItemsPageSize;
  KOVOxaModelDataRootCollectionItem* _ItemsPage;
};

class KOVZYN_EXPORT KOVOxaModelDataRootCollection {
public:
  KOVOxaModelDataRootCollection(KOVOxaModelDataRootComparator iComparator,
                                KOVOxaModelDataRootComparator iKeyComparator,
                                KOVOxaModelDataRootHasher iHasher,
                                KOVOxaModelDataRootHasher iKeyHasher, unsigned int iEstimate);
  ~KOVOxaModelDataRootCollection();
  KOVOxaModelDataRootCollection(const KOVOxaModelDataRootCollection&) = delete;
  KOVOxaModelDataRootCollection& operator=(const KOVOxaModelDataRootCollection&) = delete;

  KOVOxaModelDataRoot* operator[](const unsigned int& iIndex) const;
  int Add(KOVOxaModelDataRoot* iModelDataRootToAdd);
  // 0 when stored, -1 otherwise.
  int Find(KOVOxaModelDataRoot* iModelDataRootToFind) const;
  // The true index of a stored data root, or -1.
  int FindPosition(KOVOxaModelDataRoot* iModelDataRoot) const;
  // iKey points to a 32-bit data tag; found: 0 and the handle holds the data root; else -1 and
  // the handle is empty.
  int FindFromKey(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oHandle, const void* iKey) const;
  // 0 when removed (the last item takes its position), -1 when not stored.
  int Remove(KOVOxaModelDataRoot* iModelDataRootToRemove);
  // The same, giving the position the item had: one walk of its bucket instead of two.
  int Remove(KOVOxaModelDataRoot* iModelDataRootToRemove, int& oPosition);
  unsigned char DumpResizeStasistic(unsigned char iFlag);
  void DumpStatistics() const;
  void ResizeUp();
  void ResizeDown();

  unsigned int GetDataLength() const { return _NbStoredItems; }
  const unsigned int& GetHasherModuleFactor() const { return _HasherModuleFactor; }
  unsigned int GetMinHasherModuleFactor() const { return _MinHasherModuleFactor; }
  unsigned int GetItemsPagesSize() const { return _ItemsPagesSize; }
  unsigned int GetNbItemsPages() const { return _NbItemsPages; }
  unsigned char IsResizeUpEnabled() const { return _ResizeUpEnabled; }
  unsigned char IsResizeDownEnabled() const { return _ResizeDownEnabled; }

protected:
  KOVOxaModelDataRootCollectionItemPage* GetCurrentItemPage();
  KOVOxaModelDataRootCollectionItem& GetItem(const unsigned int& iDataIndex) const;
  KOVOxaModelDataRootCollectionItem& GetLastItem() const;
  void Resize(float iFactor);

private:
  unsigned char _ResizeUpEnabled;
  unsigned char _ResizeDownEnabled;
  unsigned char _DumpResizeStatistic;
  unsigned int _NbItemsPages;
  unsigned int _NbStoredItems;
  unsigned int _HasherModuleFactor;
  unsigned short _ItemsPagesSize;
  unsigned short _MinHasherModuleFactor;
  KOVOxaModelDataRootHasher _Hasher;
  KOVOxaModelDataRootHasher _KeyHasher;
  KOVOxaModelDataRootComparator _Comparator;
  KOVOxaModelDataRootComparator _KeyComparator;
  KOVOxaModelDataRootCollectionItem** _Buckets;
  KOVOxaModelDataRootCollectionItemPage** _ItemsPages;

  // Direct index from data tag to data root, for collections keyed by data tag. Tags of a
  // field model are dense (they start at 1 and grow), so a look-up by tag reads one slot
  // instead of walking a chain of scattered items. It covers the tags below _TagIndexSize
  // completely; a tag above it is found through the buckets. A second data root under an
  // indexed tag switches the index off for good, leaving the buckets authoritative.
  void IndexTag(unsigned int iTag, KOVOxaModelDataRoot* iDataRoot);
  void UnindexTag(unsigned int iTag, KOVOxaModelDataRoot* iDataRoot);
  void DropTagIndex();
  KOVOxaModelDataRoot** _TagIndex = nullptr;
  unsigned int _TagIndexSize = 0;
  unsigned char _TagIndexOff = 0;

public:
  // Bytes held by the tag index.
  size_t GetTagIndexBytes() const { return (size_t)_TagIndexSize * sizeof(KOVOxaModelDataRoot*); }
};
