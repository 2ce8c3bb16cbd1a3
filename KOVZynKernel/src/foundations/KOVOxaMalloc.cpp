// Guarded allocation and release of arrays from the runtime heap.
#include "KOVOxaMalloc.h"
#include "KOVOxaTraces.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Types whose objects own resources and so must not come from a raw heap block.
const char* const kRefusedTypes[] = {"KOVOxaAxis", "KOVOxaBasicAxis", "KOVOxaDimension",
                                     "KOVOxaCharacVersion", "KOVOxaDimensionDescriptor"};

KOVOxaErrorType Refuse(KOVOxaErrorType iType, const char* iTrace, const char* iVariableName) {
  Tra_OXATraceExpli.TraPut(iTrace);
  Tra_OXATraceExpli.TraPutLN(iVariableName);
  return iType;
}

KOVOxaErrorType Allocate(void** ioPointer, unsigned int iElementSize, int iCount,
                         const char* iVariableName, const char* iTypeName) {
  if (*ioPointer)
    return Refuse(KOVOxaErrorTypePOINTER_NOT_NULL, "Pointer not NULL -> ", iVariableName);
  if (iCount < 1)
    return Refuse(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "Bad allocation length -> ", iVariableName);
  if (iTypeName)
    for (const char* refused : kRefusedTypes)
      if (std::strcmp(iTypeName, refused) == 0) {
        Tra_OXATraceExpli.TraPut("Bad type for allocation method :: ");
        Tra_OXATraceExpli.TraPut("KOVOxaMalloc");
        Tra_OXATraceExpli.TraPut(" --> ");
        Tra_OXATraceExpli.TraPutLN(iTypeName);
        return KOVOxaErrorTypeBAD_D_TYPE;
      }
  // Callers index their arrays with ints: a block of 2^31 bytes or more is refused, as is an
  // empty one.
  const long long bytes = (long long)iElementSize * iCount;
  if (bytes < 1 || bytes > INT_MAX)
    return Refuse(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "Bad allocation length -> ", iVariableName);
  *ioPointer = std::malloc((size_t)bytes);
  if (!*ioPointer)
    return Refuse(KOVOxaErrorTypeBAD_ALLOCATION, "Bad allocation -> ", iVariableName);
  return KOVOxaErrorTypeOK;
}

} // namespace

KOVOxaErrorType KOVOxaAllocate(void** ioPointer, unsigned int iElementSize, int iCount,
                               const char* iVariableName, const char* iTypeName) {
  KOVOxaDisplayErrorScope display(1);
  return Allocate(ioPointer, iElementSize, iCount, iVariableName ? iVariableName : "", iTypeName);
}

KOVOxaErrorType KOVOxaRelease(void** ioPointer, const char* iVariableName) {
  if (!*ioPointer)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "NULL pointer -> ",
                  iVariableName ? iVariableName : "");
  std::free(*ioPointer);
  *ioPointer = nullptr;
  return KOVOxaErrorTypeOK;
}
