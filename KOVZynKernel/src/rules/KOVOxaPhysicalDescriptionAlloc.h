#pragma once
// Guarded allocation of the rules records' arrays and texts: refuses a pointer that is already
// set (5) or a count below 1 (8), reports a failed allocation (7), and traces each refusal on
// the main trace. It records nothing itself: the caller records the returned type with the
// member name as its text.
#include "KOVOxaErrorType.h"

#include <cstddef>

namespace KOVOxaPhysicalDescriptionAlloc {
KOVOxaErrorType MallocBytes(void** ioPointer, size_t iElementSize, long long iCount,
                            const char* iName);
KOVOxaErrorType FreeBytes(void** ioPointer, const char* iName);

template <class T> KOVOxaErrorType Malloc(T** ioPointer, long long iCount, const char* iName) {
  void* block = *ioPointer;
  KOVOxaErrorType type = MallocBytes(&block, sizeof(T), iCount, iName);
  *ioPointer = static_cast<T*>(block);
  return type;
}

template <class T> KOVOxaErrorType Free(T** ioPointer, const char* iName) {
  void* block = const_cast<void*>(static_cast<const void*>(*ioPointer));
  KOVOxaErrorType type = FreeBytes(&block, iName);
  *ioPointer = static_cast<T*>(block);
  return type;
}

// An owned copy of a text with its terminator, allocated as above (an empty text is refused
// with 8); iText must not be null.
KOVOxaErrorType CopyText(char** ioPointer, const char* iText, const char* iName);
} // namespace KOVOxaPhysicalDescriptionAlloc
