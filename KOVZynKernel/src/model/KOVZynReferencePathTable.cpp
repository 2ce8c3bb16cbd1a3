// The reference path table: paths held by assembly tags, under indices that never change.
#include "KOVZynReferencePathTable.h"

#include "KOVOxaErrorMacros.h"
#include "KOVZynReferencePath.h"

#include <new>

// Holds reference paths in a hash table whose entries wrap a path, its index and a flag telling
// whether the entry counts a reference. Insert numbers a new path from _NextIndex, or updates the
// entry already held for an equal one. Look-ups and Remove build an uncounted entry on the stack
// as a key, which works because HashEntry and CompareEntries read the path alone. The index given
// by Insert leads back to the path through LocateByIndex. Numbering restarts at 0 only once the
// table is empty.
KOVZynReferencePathTableEntry::KOVZynReferencePathTableEntry(KOVZynReferencePath* iReferencePath,
                                                             unsigned char iCounted)
    : _ReferencePath(iReferencePath), _Index(-1), _Counted(iCounted) {
  if (_Counted && _ReferencePath)
    _ReferencePath->AddRef();
}

KOVZynReferencePathTableEntry::~KOVZynReferencePathTableEntry() {
  if (_Counted && _ReferencePath)
    _ReferencePath->Release();
  _ReferencePath = nullptr;
  _Index = -1;
}

KOVZynReferencePathTable::KOVZynReferencePathTable()
    : _ReferenceTable(0, HashEntry, CompareEntries), _NextIndex(0) {}

KOVZynReferencePathTable::~KOVZynReferencePathTable() {
  Empty();
}

unsigned int KOVZynReferencePathTable::HashEntry(void* iReferencePathEntryPtr) {
  KOVOXA_ASSERT(iReferencePathEntryPtr, "iReferencePathEntryPtr");
  return KOVZynReferencePath::Hash(
      static_cast<KOVZynReferencePathTableEntry*>(iReferencePathEntryPtr)->_ReferencePath);
}

int KOVZynReferencePathTable::CompareEntries(void* iReferencePathEntry1Ptr,
                                             void* iReferencePathEntry2Ptr) {
  KOVOXA_ASSERT(iReferencePathEntry1Ptr && iReferencePathEntry2Ptr,
                "iReferencePathEntry1Ptr && iReferencePathEntry2Ptr");
  return KOVZynReferencePath::Compare(
      static_cast<KOVZynReferencePathTableEntry*>(iReferencePathEntry1Ptr)->_ReferencePath,
      static_cast<KOVZynReferencePathTableEntry*>(iReferencePathEntry2Ptr)->_ReferencePath);
}

int KOVZynReferencePathTable::CompareReferencePath(const KOVZynReferencePath* iReferencePath1,
                                                   const KOVZynReferencePath* iReferencePath2) {
  return KOVZynReferencePath::Compare(iReferencePath1, iReferencePath2);
}

unsigned int
KOVZynReferencePathTable::HashReferencePath(const KOVZynReferencePath* iReferencePath) {
  return KOVZynReferencePath::Hash(iReferencePath);
}

// Answers the index of the path, new or already held, and -1 on failure. Inserting A, B, then a
// path equal to A gives 0, 1 and 0 again, with _NextIndex left at 2.
int KOVZynReferencePathTable::Insert(KOVZynReferencePath* iReferencePath) {
  KOVOXA_GUARD;
  // Declared outside the inner block so that the exit part can delete it; it is still null there
  // when the path was null or the allocation failed, and deleting null does nothing.
  KOVZynReferencePathTableEntry* aTableEntryToInsert = nullptr;
  {
    KOVOXA_CHECK(!iReferencePath, KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
    KOVOXA_CHECK(!(aTableEntryToInsert =
                       new (std::nothrow) KOVZynReferencePathTableEntry(iReferencePath, 1)),
                 KOVOxaErrorTypeBAD_ALLOCATION,
                 "aTableEntryToInsert = new KOVZynReferencePathTableEntry(iReferencePath)");
    KOVZynReferencePathTableEntry* aTableEntryInserted;
    KOVOXA_CHECK(!(aTableEntryInserted = static_cast<KOVZynReferencePathTableEntry*>(
                       _ReferenceTable.InsertAndReturn(aTableEntryToInsert))),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aTableEntryInserted = "
                 "(KOVZynReferencePathTableEntry*)_ReferenceTable.InsertAndReturn("
                 "aTableEntryToInsert)");
    // InsertAndReturn gives back the entry the table holds: the same pointer means the path was
    // new, another one means an equal path was there first.
    if (aTableEntryInserted == aTableEntryToInsert) {
      aTableEntryToInsert->_Index = _NextIndex++;
      return aTableEntryToInsert->_Index;
    }
    KOVOXA_CHECK(!aTableEntryInserted->_ReferencePath, KOVOxaErrorTypeNULL_POINTER,
                 "aTableEntryInserted->_ReferencePath");
    // The path first held stays in the table and is synchronized with the new one; the spare entry
    // is then deleted, which gives back the reference its constructor took.
    KOVOXA_CALL(aTableEntryInserted->_ReferencePath->SynchronizeTransformation(iReferencePath));
    delete aTableEntryToInsert;
    return aTableEntryInserted->_Index;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete aTableEntryToInsert;
  KOVOXA_EXIT_END
  return -1;
}

// A path that is not held is no failure: the answer is S_OK with a null oEntry, so callers test
// both. A null path fails.
HRESULT KOVZynReferencePathTable::LocateEntry(KOVZynReferencePath* iReferencePath,
                                              KOVZynReferencePathTableEntry*& oEntry) const {
  KOVOXA_GUARD;
  {
    oEntry = nullptr;
    // Built with a null path and flag 0; a counted key would release, in its destructor, a
    // reference it never took.
    KOVZynReferencePathTableEntry aTableEntryToLocate(nullptr, 0);
    KOVOXA_CHECK(!(aTableEntryToLocate._ReferencePath = iReferencePath),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aTableEntryToLocate._ReferencePath = iReferencePath");
    oEntry =
        static_cast<KOVZynReferencePathTableEntry*>(_ReferenceTable.Locate(&aTableEntryToLocate));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

KOVZynReferencePath* KOVZynReferencePathTable::Locate(KOVZynReferencePath* iReferencePath) const {
  KOVZynReferencePathTableEntry* anEntry = nullptr;
  return SUCCEEDED(LocateEntry(iReferencePath, anEntry)) && anEntry ? anEntry->_ReferencePath
                                                                    : nullptr;
}

int KOVZynReferencePathTable::GetIndex(KOVZynReferencePath* iReferencePath) const {
  KOVZynReferencePathTableEntry* anEntry = nullptr;
  return SUCCEEDED(LocateEntry(iReferencePath, anEntry)) && anEntry ? anEntry->_Index : -1;
}

// Finds the path whose stored index is iTableIndex, wherever the entry now sits. With A, B, C
// under 0, 1, 2 and A removed, index 2 is not below the size of 2, so the guess is skipped and the
// scan finds C.
KOVZynReferencePath* KOVZynReferencePathTable::LocateByIndex(int iTableIndex) const {
  KOVOXA_GUARD;
  {
    // Also stops a -1 passed on from Insert or GetIndex, which is their answer for no index.
    KOVOXA_CHECK(iTableIndex < 0, KOVOxaErrorTypeINVALID_CONDITION, "iTableIndex < 0");
    // Entries sit in the order of their insertion until one is removed: the entry at the
    // position of the index is nearly always the one, and indices are never shared.
    const int aSize = _ReferenceTable.Size();
    if (iTableIndex < aSize) {
      KOVZynReferencePathTableEntry* aGuess =
          static_cast<KOVZynReferencePathTableEntry*>(_ReferenceTable.Get(iTableIndex));
      if (aGuess && aGuess->_Index == iTableIndex && aGuess->_ReferencePath)
        return aGuess->_ReferencePath;
    }
    for (int iEntry = 0; iEntry < aSize; ++iEntry) {
      KOVZynReferencePathTableEntry* aTableEntryLocated;
      KOVOXA_CHECK(
          !(aTableEntryLocated =
                static_cast<KOVZynReferencePathTableEntry*>(_ReferenceTable.Get(iEntry))),
          KOVOxaErrorTypeNULL_POINTER,
          "aTableEntryLocated = (KOVZynReferencePathTableEntry*)_ReferenceTable.Get(iEntry)");
      if (aTableEntryLocated->_Index != iTableIndex)
        continue;
      KOVZynReferencePath* theLocatedReferencePath;
      KOVOXA_CHECK(!(theLocatedReferencePath = aTableEntryLocated->_ReferencePath),
                   KOVOxaErrorTypeNULL_POINTER,
                   "theLocatedReferencePath = aTableEntryLocated->_ReferencePath");
      return theLocatedReferencePath;
    }
    // Unlike Locate, which answers null quietly, an index borne by no entry is recorded as an
    // error.
    KOVOXA_FAIL(KOVOxaErrorTypeNULL_POINTER, "theLocatedReferencePath");
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// Takes a position in the table, from 0 to Size() - 1, not a stored index. The two are sure to
// agree only until a removal, after which an index from Insert has to go through LocateByIndex.
KOVZynReferencePath* KOVZynReferencePathTable::GetTableEntryByIndex(int iTableIndex) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iTableIndex < 0 || iTableIndex >= _ReferenceTable.Size(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iTableIndex < 0 || iTableIndex >= _ReferenceTable.Size()");
    KOVZynReferencePathTableEntry* aTableEntryLocated;
    KOVOXA_CHECK(!(aTableEntryLocated = static_cast<KOVZynReferencePathTableEntry*>(
                       _ReferenceTable.Get(iTableIndex))),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aTableEntryLocated = "
                 "(KOVZynReferencePathTableEntry*)_ReferenceTable.Get(iTableIndex)");
    KOVZynReferencePath* theLocatedReferencePath;
    KOVOXA_CHECK(!(theLocatedReferencePath = aTableEntryLocated->_ReferencePath),
                 KOVOxaErrorTypeNULL_POINTER,
                 "theLocatedReferencePath = aTableEntryLocated->_ReferencePath");
    return theLocatedReferencePath;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

// Takes out the entry whose path compares equal to iReferencePath, which need not be the same
// object. A path not held gives null without an error.
KOVZynReferencePath* KOVZynReferencePathTable::Remove(KOVZynReferencePath* iReferencePath) {
  KOVOXA_GUARD;
  {
    KOVZynReferencePathTableEntry aTableEntryToRemove(nullptr, 0);
    KOVOXA_CHECK(!(aTableEntryToRemove._ReferencePath = iReferencePath),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aTableEntryToRemove._ReferencePath = iReferencePath");
    KOVZynReferencePathTableEntry* aTableEntryRemoved =
        static_cast<KOVZynReferencePathTableEntry*>(_ReferenceTable.Remove(&aTableEntryToRemove));
    if (!aTableEntryRemoved)
      return nullptr;
    KOVZynReferencePath* aRemovedPath = aTableEntryRemoved->_ReferencePath;
    // The entry was allocated by Insert, so it is deleted here; that gives back the table's
    // reference, and the pointer returned carries none.
    delete aTableEntryRemoved;
    // With no entry left, no index is in use and numbering can start again. Otherwise it goes on:
    // after 0, 1, 2 and one removal the next path gets 3, so a freed index is not given to another
    // path.
    if (_ReferenceTable.Size() == 0)
      _NextIndex = 0;
    return aRemovedPath;
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return nullptr;
}

HRESULT KOVZynReferencePathTable::Empty() {
  KOVOXA_GUARD;
  {
    // Entries are destroyed by position, never looked up: two held paths can compare equal
    // once their source models are gone, and a look-up could take out the wrong one.
    const int aSize = _ReferenceTable.Size();
    for (int i = 0; i < aSize; ++i) {
      KOVZynReferencePathTableEntry* aTableEntry;
      KOVOXA_CHECK(
          !(aTableEntry = static_cast<KOVZynReferencePathTableEntry*>(_ReferenceTable.Get(i))),
          KOVOxaErrorTypeNULL_POINTER,
          "aTableEntry = (KOVZynReferencePathTableEntry*)_ReferenceTable.Get(i)");
      delete aTableEntry;
    }
    _ReferenceTable.RemoveAll();
    _NextIndex = 0;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  // A stop part-way leaves no freed entry behind for a later emptying.
  _ReferenceTable.RemoveAll();
  _NextIndex = 0;
  KOVOXA_EXIT_END
  return E_FAIL;
}
