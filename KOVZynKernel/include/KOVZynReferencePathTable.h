#pragma once
// The reference paths of one external link manager: a hash table of entries by source model and
// assembly tags, each holding one counted path and the index given when it was inserted. The
// index of a linked model's path is that model's model ID. No two entries hold equal paths, and
// indices are never given twice while the table holds entries.
#include "KOVStatus.h"
#include "KOVSysSimpleHashTable.h"
#include "KOVZynKernelExport.h"

class KOVZynReferencePath;

// One held path: a counted entry holds one reference; a look-up key holds none.
struct KOVZynReferencePathTableEntry {
  KOVZynReferencePathTableEntry(KOVZynReferencePath* iReferencePath, unsigned char iCounted);
  ~KOVZynReferencePathTableEntry();
  KOVZynReferencePathTableEntry(const KOVZynReferencePathTableEntry&) = delete;
  KOVZynReferencePathTableEntry& operator=(const KOVZynReferencePathTableEntry&) = delete;

  KOVZynReferencePath* _ReferencePath;
  int _Index;
  unsigned char _Counted;
};

class KOVZYN_EXPORT KOVZynReferencePathTable {
public:
  KOVZynReferencePathTable();
  virtual ~KOVZynReferencePathTable();
  KOVZynReferencePathTable(const KOVZynReferencePathTable&) = delete;
  KOVZynReferencePathTable& operator=(const KOVZynReferencePathTable&) = delete;

  // The index of the entry that holds a path equal to iReferencePath afterwards, or -1. An
  // equal path already held stays held and takes iReferencePath's transformation.
  int Insert(KOVZynReferencePath* iReferencePath);
  // The held path equal to iReferencePath, or null; no reference added.
  KOVZynReferencePath* Locate(KOVZynReferencePath* iReferencePath) const;
  int GetIndex(KOVZynReferencePath* iReferencePath) const;
  KOVZynReferencePath* LocateByIndex(int iTableIndex) const;
  // The path at that position of the hash table's own order.
  KOVZynReferencePath* GetTableEntryByIndex(int iTableIndex) const;
  // The address of the removed path (usable only while the caller holds a reference), or null.
  KOVZynReferencePath* Remove(KOVZynReferencePath* iReferencePath);
  HRESULT Empty();
  int Size() const { return _ReferenceTable.Size(); }

  static int CompareReferencePath(const KOVZynReferencePath* iReferencePath1,
                                  const KOVZynReferencePath* iReferencePath2);
  static unsigned int HashReferencePath(const KOVZynReferencePath* iReferencePath);

private:
  // The entry holding a path equal to iReferencePath, or null.
  HRESULT LocateEntry(KOVZynReferencePath* iReferencePath,
                      KOVZynReferencePathTableEntry*& oEntry) const;
  static unsigned int HashEntry(void* iReferencePathEntryPtr);
  static int CompareEntries(void* iReferencePathEntry1Ptr, void* iReferencePathEntry2Ptr);

  KOVSysSimpleHashTable _ReferenceTable;
  // The index the next new entry takes: indices only grow until the table is emptied.
  int _NextIndex;
};
