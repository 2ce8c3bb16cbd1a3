// The data-root collection of a field model: the paged hash collection keyed by data tag.
#include "KOVOxaModelDataRootCollection.h"

#include "KOVEnv.h"
#include "KOVExplicitTimer.h"
#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaTraces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Limits on the average number of items per bucket, in whole-number division. With 100 buckets,
// growth starts at 1300 items (1300 / 100 = 13); the 200 buckets that follow average 6, which is
// not below the shrink limit. Going down, 1199 items in 200 buckets average 5 and halve them, and
// the new average of 11 does not trigger growth. Keep the limits at least a factor of two apart,
// or resizes would undo each other.
constexpr unsigned int kGrowAbove = 12;
constexpr unsigned int kShrinkBelow = 6;

// The block may move, so the caller must store the result. Entries added by growth are
// uninitialised and have to be cleared by the caller.
template <class T> T* CheckedRealloc(T* iArray, size_t iCount) {
  void* grown = std::realloc(iArray, iCount * sizeof(T));
  KOVOxaModelMemoryServices::CheckMemoryAllocation(grown, __FILE__, __LINE__);
  return static_cast<T*>(grown);
}
} // namespace

// Fills a slot that must be empty, so a slot has to be cleared before it is handed out again.
void KOVOxaModelDataRootCollectionItem::Set(KOVOxaModelDataRoot* iDataRoot,
                                            KOVOxaModelDataRootCollectionItem* iNext) {
  KOVOXA_ASSERT(_Item == NULL && _Next == NULL, "_Item == NULL && _Next == NULL");
  _Item = iDataRoot;
  KOVOXA_ASSERT(_Item, "_Item");
  _Next = iNext;
  // Keeping a copy of the tag lets a lookup compare tags without touching the data root. The tag
  // must therefore not change while the data root is stored.
  _Tag = iDataRoot->GetDataTag();
}

KOVOxaModelDataRootCollectionItemPage::KOVOxaModelDataRootCollectionItemPage(
    unsigned short iPageSize)
    : _NbUsedItems(0), _ItemsPageSize(iPageSize), _ItemsPage(nullptr) {
  KOVOXA_ASSERT(iPageSize > 0, "iPageSize > 0");
  // The nothrow form returns null on failure, so the assertion below can report it.
  _ItemsPage = new (std::nothrow) KOVOxaModelDataRootCollectionItem[_ItemsPageSize];
  KOVOXA_ASSERT(_ItemsPage, "(_ItemsPage = new KOVOxaModelDataRootCollectionItem[_ItemsPageSize])");
}

KOVOxaModelDataRootCollectionItemPage::~KOVOxaModelDataRootCollectionItemPage() {
  delete[] _ItemsPage;
  _ItemsPage = nullptr;
  _NbUsedItems = 0;
}

// Takes one hasher and comparator for data roots and another pair for keys. Both hashers must give
// the same bucket for the same data root, or FindFromKey would search the wrong chain.
KOVOxaModelDataRootCollection::KOVOxaModelDataRootCollection(
    KOVOxaModelDataRootComparator iComparator, KOVOxaModelDataRootComparator iKeyComparator,
    KOVOxaModelDataRootHasher iHasher, KOVOxaModelDataRootHasher iKeyHasher, unsigned int iEstimate)
    : _ResizeUpEnabled(1), _ResizeDownEnabled(0), _DumpResizeStatistic(1), _NbItemsPages(0),
      _NbStoredItems(0), _HasherModuleFactor(iEstimate), _ItemsPagesSize(1024),
      _MinHasherModuleFactor(0), _Hasher(iHasher), _KeyHasher(iKeyHasher), _Comparator(iComparator),
      _KeyComparator(iKeyComparator), _Buckets(nullptr), _ItemsPages(nullptr) {
  KOVOXA_ASSERT(_Comparator && _KeyComparator && _Hasher && _KeyHasher,
                "_Comparator && _KeyComparator && _Hasher && _KeyHasher");
  // The estimate sets the starting bucket count: small ones share a common minimum and use pages
  // of 64, middle ones are used as given, and large ones are held at the maximum.
  if (iEstimate <= KOVOxaModelDataRootHashCodeMinShared) {
    _HasherModuleFactor = KOVOxaModelDataRootHashCodeMinShared;
    _ItemsPagesSize = 64;
    _MinHasherModuleFactor = KOVOxaModelDataRootHashCodeMinShared;
  } else if (iEstimate < KOVOxaModelDataRootHashCodeMax) {
    _HasherModuleFactor = iEstimate;
    // The lower limit is an unsigned short, so it stops at 65535: an estimate of 100000 in this
    // branch starts with 100000 buckets but may later shrink to 65535.
    _MinHasherModuleFactor = (unsigned short)(iEstimate < 65535 ? iEstimate : 65535);
  } else {
    _HasherModuleFactor = KOVOxaModelDataRootHashCodeMax;
    _MinHasherModuleFactor = 65535;
    // At the maximum there is nothing left to grow into, but shrinking is allowed from the start.
    // In the other branches it becomes possible only after a first growth.
    _ResizeUpEnabled = 0;
    _ResizeDownEnabled = 1;
  }
  _Buckets = static_cast<KOVOxaModelDataRootCollectionItem**>(
      std::calloc(_HasherModuleFactor, sizeof(KOVOxaModelDataRootCollectionItem*)));
  KOVOxaModelMemoryServices::CheckMemoryAllocation(_Buckets, __FILE__, __LINE__);
  // _ItemsPagesSize is both the number of items in a page and the step by which this table of
  // pages grows. With 64, the first table covers 64 * 64 = 4096 items.
  _ItemsPages = static_cast<KOVOxaModelDataRootCollectionItemPage**>(
      std::calloc(_ItemsPagesSize, sizeof(KOVOxaModelDataRootCollectionItemPage*)));
  KOVOxaModelMemoryServices::CheckMemoryAllocation(_ItemsPages, __FILE__, __LINE__);
  // One page always exists, even when the collection is empty, so code that reads
  // _ItemsPages[_NbItemsPages - 1] needs no empty case.
  _ItemsPages[0] = new KOVOxaModelDataRootCollectionItemPage(_ItemsPagesSize);
  _NbItemsPages = 1;
}

KOVOxaModelDataRootCollection::~KOVOxaModelDataRootCollection() {
  for (unsigned int i = 0; i < _NbItemsPages; ++i)
    delete _ItemsPages[i];
  std::free(_ItemsPages);
  std::free(_Buckets);
  DropTagIndex();
  _ItemsPages = nullptr;
  _Buckets = nullptr;
  _NbItemsPages = 0;
  _NbStoredItems = 0;
  _HasherModuleFactor = 0;
}

// Returns the data root at a position, or null past the end. With pages of 64, index 130 is page
// 2, slot 130 - 128 = 2. Positions are not permanent: Remove moves the last item into the gap.
KOVOxaModelDataRoot* KOVOxaModelDataRootCollection::operator[](const unsigned int& iIndex) const {
  if (iIndex >= _NbStoredItems)
    return nullptr;
  // Pages of 1024 items, the usual size, divide as a shift; the place in the page follows from
  // the page without a second division.
  const unsigned int size = _ItemsPagesSize;
  const unsigned int pageIndex = size == 1024 ? iIndex / 1024 : iIndex / size;
  KOVOxaModelDataRootCollectionItemPage* page = _ItemsPages[pageIndex];
  return page ? page->GetItem(iIndex - pageIndex * size)._Item : nullptr;
}

// Only the last page can have a free slot, because Remove keeps the earlier ones full; looking at
// that page is enough.
KOVOxaModelDataRootCollectionItemPage* KOVOxaModelDataRootCollection::GetCurrentItemPage() {
  KOVOxaModelDataRootCollectionItemPage* anItemPage = _ItemsPages[_NbItemsPages - 1];
  KOVOXA_ASSERT(anItemPage, "anItemPage");
  if (anItemPage->HasFreeItem())
    return anItemPage;
  // The table of pages is full whenever the page count is a multiple of the step: with 64, the
  // 65th page first extends it to 128 entries.
  if (_NbItemsPages % _ItemsPagesSize == 0) {
    _ItemsPages = CheckedRealloc(_ItemsPages, (size_t)_NbItemsPages + _ItemsPagesSize);
    std::memset(_ItemsPages + _NbItemsPages, 0,
                _ItemsPagesSize * sizeof(KOVOxaModelDataRootCollectionItemPage*));
  }
  anItemPage = new KOVOxaModelDataRootCollectionItemPage(_ItemsPagesSize);
  _ItemsPages[_NbItemsPages++] = anItemPage;
  return anItemPage;
}

// Unlike operator[], which answers null, a position out of range fails the assertion.
KOVOxaModelDataRootCollectionItem&
KOVOxaModelDataRootCollection::GetItem(const unsigned int& iDataIndex) const {
  KOVOXA_ASSERT(iDataIndex < _NbStoredItems, "!(iDataIndex < 0 || iDataIndex >= _NbStoredItems)");
  KOVOxaModelDataRootCollectionItemPage* anItemPage = _ItemsPages[iDataIndex / _ItemsPagesSize];
  KOVOXA_ASSERT(anItemPage, "anItemPage");
  return anItemPage->GetItem(iDataIndex);
}

// Needs at least one stored item: at zero, the unsigned subtraction would wrap around.
KOVOxaModelDataRootCollectionItem& KOVOxaModelDataRootCollection::GetLastItem() const {
  KOVOxaModelDataRootCollectionItemPage* anItemPage = _ItemsPages[_NbItemsPages - 1];
  KOVOXA_ASSERT(anItemPage, "anItemPage");
  return anItemPage->GetItem(_NbStoredItems - 1);
}

// Stores the data root at the end and returns its position. There is no search for an equal one,
// so a caller that wants no duplicates must call Find first.
int KOVOxaModelDataRootCollection::Add(KOVOxaModelDataRoot* iModelDataRootToAdd) {
  KOVOxaModelDataRootCollectionItem* item = GetCurrentItemPage()->AddItem();
  KOVOXA_ASSERT(iModelDataRootToAdd, "iModelDataRootToAdd");
  // The bucket a data root computed when it was built is stale if the bucket count changed
  // since: take it again against the current count, as a resize does for stored items.
  iModelDataRootToAdd->ComputeHash(_HasherModuleFactor);
  unsigned int aStorageBucket;
  // The assignment is inside the assertion, so KOVOXA_ASSERT must evaluate its condition in every
  // build or the bucket would stay unset.
  KOVOXA_ASSERT((aStorageBucket = _Hasher(iModelDataRootToAdd, &_HasherModuleFactor)) <
                    _HasherModuleFactor,
                "(aStorageBucket = _Hasher(iModelDataRootToAdd, &_HasherModuleFactor)) < "
                "_HasherModuleFactor");
  // The new item becomes the head of its chain, so later searches meet recent additions first.
  item->Set(iModelDataRootToAdd, _Buckets[aStorageBucket]);
  item->_Index = _NbStoredItems;
  _Buckets[aStorageBucket] = item;
  // The collection holds its own reference on what it stores, which Remove gives back.
  static_cast<KOVOxaModelRoot*>(iModelDataRootToAdd)->InlineAddRef();
  ++_NbStoredItems;
  // Must follow the increment of the count: IndexTag skips the last stored item when it refills
  // and uses the count in its density limit.
  IndexTag(item->_Tag, iModelDataRootToAdd);
  if (_ResizeUpEnabled && _NbStoredItems / _HasherModuleFactor > kGrowAbove &&
      _HasherModuleFactor < KOVOxaModelDataRootHashCodeMax)
    Resize(2.0f);
  return (int)_NbStoredItems - 1;
}

// Returns 0 when an equal data root is stored and -1 when not; 0 is not a position here. Use
// FindPosition to get one.
int KOVOxaModelDataRootCollection::Find(KOVOxaModelDataRoot* iModelDataRootToFind) const {
  KOVOXA_ASSERT(iModelDataRootToFind, "iModelDataRootToFind");
  unsigned int aStorageBucket;
  KOVOXA_ASSERT((aStorageBucket = _Hasher(iModelDataRootToFind, &_HasherModuleFactor)) <
                    _HasherModuleFactor,
                "(aStorageBucket = _Hasher(iModelDataRootToFind, &_HasherModuleFactor)) < "
                "_HasherModuleFactor");
  for (KOVOxaModelDataRootCollectionItem* it = _Buckets[aStorageBucket]; it; it = it->_Next)
    if (_Comparator(it->_Item, iModelDataRootToFind) == 0)
      return 0;
  return -1;
}

int KOVOxaModelDataRootCollection::FindPosition(KOVOxaModelDataRoot* iModelDataRoot) const {
  KOVOXA_ASSERT(iModelDataRoot, "iModelDataRoot");
  const unsigned int bucket = _Hasher(iModelDataRoot, &_HasherModuleFactor);
  // A bucket out of range means not found here, whereas Find asserts on it.
  if (bucket >= _HasherModuleFactor)
    return -1;
  for (KOVOxaModelDataRootCollectionItem* it = _Buckets[bucket]; it; it = it->_Next) {
    if (_Comparator(it->_Item, iModelDataRoot) != 0)
      continue;
    return (int)it->_Index;
  }
  return -1;
}

// Looks a key up by the cheapest route that applies: the direct tag index, then the bucket chain
// comparing stored tags, or the chain with the key comparator when keys are not tags.
int KOVOxaModelDataRootCollection::FindFromKey(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oHandle,
                                               const void* iKey) const {
  const bool byTag = _KeyComparator == KOVOxaModelDataRoot::CompareFromKey;
  // The key is read as an unsigned int only when the comparator shows that keys are tags; other
  // keys may have any layout.
  const unsigned int tag = byTag ? *static_cast<const unsigned int*>(iKey) : 0;
  // The direct index answers for its tags without the hash and its modulo.
  if (byTag && tag < _TagIndexSize) {
    if (KOVOxaModelDataRoot* indexed = _TagIndex[tag]) {
      oHandle = indexed;
      return 0;
    }
    // A null entry is a final answer, because every stored tag below _TagIndexSize is in the
    // index. The handle is cleared so that it does not keep an earlier object.
    oHandle.Nullify();
    return -1;
  }
  unsigned int aStorageBucket;
  KOVOXA_ASSERT((aStorageBucket = _KeyHasher(iKey, &_HasherModuleFactor)) < _HasherModuleFactor,
                "(aStorageBucket = _KeyHasher(iKey, &_HasherModuleFactor)) < _HasherModuleFactor");
  if (byTag) {
    for (KOVOxaModelDataRootCollectionItem* it = _Buckets[aStorageBucket]; it; it = it->_Next)
      if (it->_Tag == tag) {
        oHandle = it->_Item;
        return 0;
      }
  } else {
    for (KOVOxaModelDataRootCollectionItem* it = _Buckets[aStorageBucket]; it; it = it->_Next)
      if (_KeyComparator(iKey, it->_Item) == 0) {
        oHandle = it->_Item;
        return 0;
      }
  }
  oHandle.Nullify();
  return -1;
}

int KOVOxaModelDataRootCollection::Remove(KOVOxaModelDataRoot* iModelDataRootToRemove) {
  int aPosition;
  return Remove(iModelDataRootToRemove, aPosition);
}

// Removes the equal item and fills its slot with the last one, so positions stay without gaps and
// no page is shifted. Taking position 1 out of five items moves the item at 4 to 1 and leaves
// four. A caller with arrays parallel to the positions must make the same move, using oPosition.
int KOVOxaModelDataRootCollection::Remove(KOVOxaModelDataRoot* iModelDataRootToRemove,
                                          int& oPosition) {
  oPosition = -1;
  KOVOXA_ASSERT(iModelDataRootToRemove, "iModelDataRootToRemove");
  unsigned int aStorageBucket;
  KOVOXA_ASSERT((aStorageBucket = _Hasher(iModelDataRootToRemove, &_HasherModuleFactor)) <
                    _HasherModuleFactor,
                "(aStorageBucket = _Hasher(iModelDataRootToRemove, "
                "&_HasherModuleFactor)) < _HasherModuleFactor");
  KOVOxaModelDataRootCollectionItem* previous = nullptr;
  KOVOxaModelDataRootCollectionItem* found = _Buckets[aStorageBucket];
  while (found && _Comparator(found->_Item, iModelDataRootToRemove) != 0) {
    previous = found;
    found = found->_Next;
  }
  if (!found)
    return -1;
  oPosition = (int)found->_Index;
  UnindexTag(found->_Tag, found->_Item);
  // This may destroy the data root, so its position and tag are used beforehand and it is not read
  // afterwards.
  static_cast<KOVOxaModelRoot*>(found->_Item)->InlineRelease();
  KOVOxaModelDataRootCollectionItem* LastItem = &GetLastItem();
  if (found != LastItem) {
    // Unlinking comes before the slot is refilled. If LastItem stands just before found in the
    // same chain, this corrects its _Next, which is copied below; the other order would leave
    // found pointing at itself.
    if (previous)
      previous->_Next = found->_Next;
    else
      _Buckets[aStorageBucket] = found->_Next;
    KOVOXA_ASSERT((aStorageBucket = _Hasher(LastItem->_Item, &_HasherModuleFactor)) <
                      _HasherModuleFactor,
                  "(aStorageBucket = _Hasher(LastItem->_Item, &_HasherModuleFactor)) < "
                  "_HasherModuleFactor");
    // _Index is left alone on purpose: it belongs to the slot, whose position has not changed.
    found->_Item = LastItem->_Item;
    found->_Next = LastItem->_Next;
    found->_Tag = LastItem->_Tag;
    // Walks the links rather than the items, so the head of the bucket and a link inside the chain
    // are redirected in the same way.
    KOVOxaModelDataRootCollectionItem** anItemIter = &_Buckets[aStorageBucket];
    while (*anItemIter && *anItemIter != LastItem)
      anItemIter = &(*anItemIter)->_Next;
    KOVOXA_ASSERT(*anItemIter, "anItemIter");
    *anItemIter = found;
  } else {
    // The removed item is itself the last one, so it only has to leave its chain; nothing moves.
    KOVOxaModelDataRootCollectionItem** anItemIter = &_Buckets[aStorageBucket];
    while (*anItemIter && *anItemIter != found)
      anItemIter = &(*anItemIter)->_Next;
    KOVOXA_ASSERT(*anItemIter, "anItemIter");
    *anItemIter = found->_Next;
  }
  KOVOxaModelDataRootCollectionItemPage* anItemPage = _ItemsPages[_NbItemsPages - 1];
  KOVOXA_ASSERT(anItemPage, "anItemPage");
  anItemPage->RemoveLastItem();
  // An emptied page is deleted at once, so the last page always holds the last item, except for
  // the single page kept when the collection is empty.
  if (anItemPage->GetNbUsedItems() == 0 && _NbItemsPages > 1) {
    delete anItemPage;
    _ItemsPages[--_NbItemsPages] = nullptr;
    // Mirrors the growth in GetCurrentItemPage: with a step of 64, dropping from 65 to 64 pages
    // cuts the table back to 64 entries, and the next new page extends it again.
    if (_NbItemsPages % _ItemsPagesSize == 0)
      _ItemsPages = CheckedRealloc(_ItemsPages, _NbItemsPages);
  }
  --_NbStoredItems;
  if (_ResizeDownEnabled && _NbStoredItems / _HasherModuleFactor < kShrinkBelow &&
      _HasherModuleFactor > _MinHasherModuleFactor)
    Resize(0.5f);
  return 0;
}

// Enters a new tag in an array addressed directly by tag. The rule FindFromKey relies on is that
// the array is complete for all tags below its size; when that cannot be kept, the whole index is
// given up.
void KOVOxaModelDataRootCollection::IndexTag(unsigned int iTag, KOVOxaModelDataRoot* iDataRoot) {
  if (_TagIndexOff || _KeyComparator != KOVOxaModelDataRoot::CompareFromKey)
    return;
  if (iTag >= _TagIndexSize) {
    // Grow only while the tags stay dense: a few sparse explicit tags must not make the index
    // large. The grown range is filled from the stored items, which may hold tags of it.
    const unsigned long long dense = 4ull * _NbStoredItems + 4096;
    // With 1000 stored items the limit is 4 * 1000 + 4096 = 8096, so tag 8095 is accepted and 8096
    // is not. A refused tag is still found through its bucket.
    if (iTag >= dense)
      return;
    unsigned long long size = _TagIndexSize ? 2ull * _TagIndexSize : 1024;
    while (size <= iTag)
      size *= 2;
    // The cap cannot cut off the new tag, which is below the limit. For tag 4099 with one stored
    // item, the size doubles from 1024 to 8192 and is then cut to 4100.
    if (size > dense)
      size = dense;
    auto* grown = static_cast<KOVOxaModelDataRoot**>(
        std::realloc(_TagIndex, (size_t)size * sizeof(KOVOxaModelDataRoot*)));
    // A failed realloc leaves the old block allocated, so it is freed here and lookups go back to
    // the buckets.
    if (!grown) {
      DropTagIndex();
      _TagIndexOff = 1;
      return;
    }
    std::memset(grown + _TagIndexSize, 0,
                (size_t)(size - _TagIndexSize) * sizeof(KOVOxaModelDataRoot*));
    const unsigned int previous = _TagIndexSize;
    _TagIndex = grown;
    _TagIndexSize = (unsigned int)size;
    // Stops one short because Add has already counted the new item, whose tag is entered at the
    // end; including it here would look like a duplicate.
    for (unsigned int i = 0; i + 1 < _NbStoredItems; ++i) {
      const KOVOxaModelDataRootCollectionItem& stored = GetItem(i);
      if (stored._Tag >= previous && stored._Tag < _TagIndexSize) {
        // One entry cannot stand for two data roots with the same tag, so a duplicate switches the
        // index off for good.
        if (_TagIndex[stored._Tag]) {
          DropTagIndex();
          _TagIndexOff = 1;
          return;
        }
        _TagIndex[stored._Tag] = stored._Item;
      }
    }
  }
  if (_TagIndex[iTag]) {
    DropTagIndex();
    _TagIndexOff = 1;
    return;
  }
  _TagIndex[iTag] = iDataRoot;
}

// The size test also covers a dropped index, whose size is 0, and the pointer test leaves an entry
// that belongs to another data root alone.
void KOVOxaModelDataRootCollection::UnindexTag(unsigned int iTag, KOVOxaModelDataRoot* iDataRoot) {
  if (iTag < _TagIndexSize && _TagIndex[iTag] == iDataRoot)
    _TagIndex[iTag] = nullptr;
}

void KOVOxaModelDataRootCollection::DropTagIndex() {
  std::free(_TagIndex);
  _TagIndex = nullptr;
  // A size of 0 is what sends FindFromKey to the buckets. _TagIndexOff is not set here, so a
  // caller that is giving up must set it, or a later Add would start a new index.
  _TagIndexSize = 0;
}

// Returns the former setting so that the caller can restore it.
unsigned char KOVOxaModelDataRootCollection::DumpResizeStasistic(unsigned char iFlag) {
  unsigned char previous = _DumpResizeStatistic;
  _DumpResizeStatistic = iFlag;
  return previous;
}

// Doubles the buckets on request, whatever the average load and the _ResizeUpEnabled flag say.
void KOVOxaModelDataRootCollection::ResizeUp() {
  if (_HasherModuleFactor < KOVOxaModelDataRootHashCodeMax)
    Resize(2.0f);
}

void KOVOxaModelDataRootCollection::ResizeDown() {
  if (_HasherModuleFactor > _MinHasherModuleFactor)
    Resize(0.5f);
}

// Changes the bucket count and rebuilds the chains. Items stay in their pages, so positions and
// the tag index are unaffected; only buckets and _Next links change. A factor of exactly 1 does
// nothing.
void KOVOxaModelDataRootCollection::Resize(float iFactor) {
  static KOVExplicitTimer s_Timer; // process-wide, made at the first resize
  static const char* s_Label = "";
  unsigned int newCount;
  if (iFactor > 1.0f) {
    if (_HasherModuleFactor >= KOVOxaModelDataRootHashCodeMax) {
      _ResizeUpEnabled = 0;
      return;
    }
    s_Timer.Reset();
    s_Timer.Start();
    s_Label = "KOVOxaModelDataRootCollection::Resize(Up) : CPU =";
    newCount = (unsigned int)((float)_HasherModuleFactor * iFactor);
    // Reaching the maximum switches automatic growth off; a later shrink switches it on again.
    if (newCount >= KOVOxaModelDataRootHashCodeMax) {
      newCount = KOVOxaModelDataRootHashCodeMax;
      _ResizeUpEnabled = 0;
    }
    _ResizeDownEnabled = 1;
  } else if (iFactor < 1.0f) {
    if (_HasherModuleFactor <= _MinHasherModuleFactor) {
      _ResizeDownEnabled = 0;
      return;
    }
    s_Timer.Reset();
    s_Timer.Start();
    s_Label = "KOVOxaModelDataRootCollection::Resize(Down) : CPU =";
    newCount = (unsigned int)((float)_HasherModuleFactor * iFactor);
    // Never goes under the starting minimum: halving 100 buckets with a minimum of 64 gives 64,
    // not 50, and ends automatic shrinking until the next growth.
    if (newCount <= _MinHasherModuleFactor) {
      newCount = _MinHasherModuleFactor;
      _ResizeDownEnabled = 0;
    }
    _ResizeUpEnabled = 1;
  } else {
    return;
  }
  void* buckets = std::realloc(_Buckets, newCount * sizeof(KOVOxaModelDataRootCollectionItem*));
  if (!buckets) {
    // The old buckets are still valid after a failed realloc and the count has not changed, so the
    // collection keeps working with longer chains.
    _ResizeUpEnabled = 0;
  } else {
    _Buckets = static_cast<KOVOxaModelDataRootCollectionItem**>(buckets);
    _HasherModuleFactor = newCount;
    // The old chain heads were computed for another count, so they are all cleared and the items
    // are found again by position instead.
    std::memset(_Buckets, 0, newCount * sizeof(KOVOxaModelDataRootCollectionItem*));
    for (unsigned int i = 0; i < _NbStoredItems; ++i) {
      KOVOxaModelDataRootCollectionItem& anItem = GetItem(i);
      KOVOxaModelDataRoot* aDataPtr;
      KOVOXA_ASSERT((aDataPtr = anItem._Item), "(aDataPtr = anItem._Item)");
      unsigned int aStorageBucket;
      KOVOXA_ASSERT(
          (aStorageBucket = aDataPtr->ComputeHash(_HasherModuleFactor)) < _HasherModuleFactor,
          "(aStorageBucket = aDataPtr->ComputeHash(_HasherModuleFactor)) < _HasherModuleFactor");
      // Overwrites the old link. As items are added at the head in rising position, the highest
      // position ends up first in each chain.
      anItem._Next = _Buckets[aStorageBucket];
      _Buckets[aStorageBucket] = &anItem;
    }
  }
  // Also reached when the realloc failed; the early returns above leave before the timer is
  // started.
  s_Timer.Stop();
  if (_DumpResizeStatistic) {
    Tra_OXATraceExpli.TraPut(s_Label, s_Timer.GetCPU());
    Tra_OXATraceExpli.TraPut(" ms - ELAPSED =", s_Timer.GetElapsed());
    Tra_OXATraceExpli.TraPutLN(" ms.");
  }
}

void KOVOxaModelDataRootCollection::DumpStatistics() const {
  // Worked out in 64 bits from fixed unit sizes, not measured: one page of 64 gives 65 * 16 + 64 *
  // 8 = 1552 bytes, printed as 1 Ko.
  const uint64_t itemsStorage =
      ((uint64_t)_ItemsPagesSize + 1) * _NbItemsPages * 16 + (uint64_t)_ItemsPagesSize * 8;
  const uint64_t total = itemsStorage + (uint64_t)_HasherModuleFactor * 8 + 72;
  // Read once per process, so changing the variable after the first call has no effect. The output
  // needs "ON" somewhere in its value.
  static const char* s_Dump = KOVGetEnv("KOVOXAHashCollectionDump");
  if (!s_Dump || !std::strstr(s_Dump, "ON"))
    return;
  KOVTrace& t = Tra_OXATraceExpli;
  auto sizeLine = [](const char* iText, uint64_t iSize) {
    KOVTrace& t = Tra_OXATraceExpli;
    int value = (int)(int32_t)(uint32_t)iSize;
    if (iSize < 0x100000) {
      t.TraPut(iText, value / 1024);
      t.TraPutLN(" Ko");
    } else {
      t.TraPut(iText, value / 0x100000);
      t.TraPutLN(" Mo");
    }
  };
  const unsigned int allocatedItems = (unsigned int)_ItemsPagesSize * _NbItemsPages;
  t.TraPutLN("## Statistics on Explicit Model Collection");
  t.TraPut("##   ");
  t.TraPutLN("KOVOxaModelDataRootCollection");
  sizeLine("## - Allocated Size for Items Storage         :", itemsStorage);
  sizeLine("## - Total Allocated Size for Collection      :", total);
  t.TraPutLN("     |-- Nb Allocated Items for storage       :", (int)allocatedItems);
  t.TraPutLN("     |-- Nb Estimated Items to store          :", (int)allocatedItems);
  t.TraPutLN("     |-- Nb Items stored                      :", (int)_NbStoredItems);
  t.TraPutLN("     |---- Nb Items storage pages             :", (int)_NbItemsPages);
  t.TraPutLN("     |---- Size of Items storage pages        :", (int)_ItemsPagesSize);
  // Allocated slots per bucket, rounded down: 1024 slots over 100 buckets give 10, so a chain of
  // 11 counts as oversized.
  const unsigned int defaultSize = allocatedItems / _HasherModuleFactor;
  uint64_t sum = 0, oversizedSum = 0;
  unsigned int oversized = 0, worst = 0, worstBucket = 0;
  for (unsigned int b = 0; b < _HasherModuleFactor; ++b) {
    unsigned int length = 0;
    for (const KOVOxaModelDataRootCollectionItem* it = _Buckets[b]; it; it = it->_Next)
      ++length;
    if (length == 0)
      continue;
    sum += length;
    if (length > defaultSize) {
      ++oversized;
      oversizedSum += length;
      // The strict comparison keeps the first bucket when several share the worst length.
      if (length > worst) {
        worst = length;
        worstBucket = b;
      }
    }
  }
  t.TraPutLN("        |-- Nb Allocated Buckets              :", (int)_HasherModuleFactor);
  t.TraPutLN("        |-- Nb Used Buckets                   :", (int)_HasherModuleFactor);
  t.TraPutLN("        |-- Buckets Default Size              :", (int)defaultSize);
  t.TraPutLN("        |-- Buckets Average Size              :", (int)(sum / _HasherModuleFactor));
  t.TraPutLN("        |-- Nb Oversized Buckets              :", (int)oversized);
  // Also protects the average below from a division by zero.
  if (oversized) {
    t.TraPutLN("           |-- Oversized Buckets Average Size :", (int)(oversizedSum / oversized));
    t.TraPutLN("           |-- Oversized Buckets Worst Size   :", (int)worst);
    t.TraPutLN("              |-- For Bucket id               :", (int)worstBucket);
    t.TraPutLN("");
  }
}
