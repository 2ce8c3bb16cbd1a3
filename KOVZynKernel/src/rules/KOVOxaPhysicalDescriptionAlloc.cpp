#include "KOVOxaPhysicalDescriptionAlloc.h"

#include "KOVOxaTraces.h"

#include <cstdlib>
#include <cstring>

namespace KOVOxaPhysicalDescriptionAlloc {
namespace {
void Trace(const char* iWhat, const char* iName) {
  if (Tra_OXATraceExpli.TraIsActive()) {
    Tra_OXATraceExpli.TraPut(iWhat);
    Tra_OXATraceExpli.TraPutLN(iName ? iName : "");
  }
}
} // namespace

KOVOxaErrorType MallocBytes(void** ioPointer, size_t iElementSize, long long iCount,
                            const char* iName) {
  if (*ioPointer) {
    Trace("Pointer not NULL -> ", iName);
    return KOVOxaErrorTypePOINTER_NOT_NULL;
  }
  // Byte counts are taken in 64 bits and refused when they cannot be had.
  if (iCount < 1 || iElementSize == 0 || (unsigned long long)iCount > (1ull << 40) / iElementSize) {
    Trace("Bad allocation length -> ", iName);
    return KOVOxaErrorTypeBAD_ALLOCATION_LENGTH;
  }
  void* block = std::malloc(iElementSize * (size_t)iCount);
  if (!block) {
    Trace("Bad allocation -> ", iName);
    return KOVOxaErrorTypeBAD_ALLOCATION;
  }
  *ioPointer = block;
  return KOVOxaErrorTypeOK;
}

KOVOxaErrorType FreeBytes(void** ioPointer, const char* iName) {
  if (!*ioPointer) {
    Trace("NULL pointer -> ", iName);
    return KOVOxaErrorTypeNULL_POINTER;
  }
  std::free(*ioPointer);
  *ioPointer = nullptr;
  return KOVOxaErrorTypeOK;
}

KOVOxaErrorType CopyText(char** ioPointer, const char* iText, const char* iName) {
  // An empty text is refused as a length below 1; the copy holds the terminator too.
  size_t length = std::strlen(iText);
  if (length < 1 && !*ioPointer) {
    Trace("Bad allocation length -> ", iName);
    return KOVOxaErrorTypeBAD_ALLOCATION_LENGTH;
  }
  KOVOxaErrorType type = Malloc(ioPointer, (long long)length + 1, iName);
  if (type == KOVOxaErrorTypeOK)
    std::memcpy(*ioPointer, iText, length + 1);
  return type;
}
} // namespace KOVOxaPhysicalDescriptionAlloc
