#pragma once
// The common case of a smart array's indexing, kept inline so that the typed arrays answer it
// without a chain of calls.
#include "KOVZynMemoryArea.h"
#include "KOVZynSmartArray.h"

inline void* KOVZynSmartArray::FastAccess(unsigned int iSubscript) const {
  const KOVZynSmartArrayRoot* segment = _CurrentSmartArray;
  if (!segment || iSubscript >= (unsigned int)_GlobalValuesNumber)
    return nullptr;
  const unsigned int offset = iSubscript - segment->GetFirstIndex();
  if (offset >= (unsigned int)segment->_ValuesNumber)
    return nullptr;
  // Areas that own their memory; views of another area's memory take the full check.
  const KOVZynMemoryArea* first = _MemoryAreaRef._MemoryArea;
  const KOVZynMemoryArea* current = segment->_MemoryAreaRef._MemoryArea;
  if (!first || first->_Status != KOVZynMemoryAreaAllocated || !current ||
      current->_Status != KOVZynMemoryAreaAllocated)
    return nullptr;
  if (segment->IsDegenerate())
    return segment->_LocalMemoryArea;
  return (char*)segment->_LocalMemoryArea + (uint64_t)offset * segment->_UnitaryValueSize;
}
