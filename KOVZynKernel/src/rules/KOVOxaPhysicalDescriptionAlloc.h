#pragma once
// The guarded allocations of the rules records (KOVOxaMalloc, KOVOxaFree), with the member and
// type names the records report, and the owned copies of their texts.
#include "KOVOxaMalloc.h"

namespace KOVOxaPhysicalDescriptionAlloc {
template <class T>
KOVOxaErrorType Malloc(T** ioPointer, long long iCount, const char* iName, const char* iTypeName) {
  const int count = iCount > 0x7FFFFFFF ? -1 : (int)iCount;
  return KOVOxaMalloc(ioPointer, (unsigned int)sizeof(T), count, 10, iName, __FILE__, __LINE__,
                      iTypeName);
}

template <class T> KOVOxaErrorType Free(T** ioPointer, const char* iName) {
  return KOVOxaFree(ioPointer, iName);
}

// An owned copy of a text with its terminator; an empty text is refused as a length below 1
// (8). iText must not be null.
KOVOxaErrorType CopyText(char** ioPointer, const char* iText, const char* iName);
} // namespace KOVOxaPhysicalDescriptionAlloc
