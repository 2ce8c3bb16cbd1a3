#pragma once
// Guarded allocation of typed arrays from the runtime heap, and its calling pattern.
//
// KOVOxaMalloc and KOVOxaFree record nothing: they return an error type (0 for success) and
// write a line to the main trace when it is active. Operations call them through the two
// macros below, one line per allocation or release, inside the error guard of the calling
// pattern (KOVOxaErrorMacros.h):
//
//   KOVOXA_MALLOC(values, double, count);  // values must be null
//   KOVOXA_FREE(values);                   // releases and clears
//
// A failure records its type with the variable name as the text and takes the caller's
// failure exit; inside a failure exit (ErrorDepthHandler::_MustJump_ 0) results are ignored,
// so the exit may release with the same macros. Where there is no failure exit (a destructor),
// call KOVOxaFree directly.
#include "KOVOxaErrorMacros.h"

// The untyped allocation behind KOVOxaMalloc: error display is forced on for the call. Results:
// 5 when *ioPointer is set, 8 for a count below 1 or a byte count that is below 1 or does not
// fit in 31 bits, 27 for a type that must not be allocated this way (iTypeName one of
// "KOVOxaAxis", "KOVOxaBasicAxis", "KOVOxaDimension", "KOVOxaCharacVersion",
// "KOVOxaDimensionDescriptor"), 7 when the heap is exhausted.
KOVZYN_EXPORT KOVOxaErrorType KOVOxaAllocate(void** ioPointer, unsigned int iElementSize,
                                             int iCount, const char* iVariableName,
                                             const char* iTypeName);
// Releases *ioPointer and clears it; 3 when it is already null.
KOVZYN_EXPORT KOVOxaErrorType KOVOxaRelease(void** ioPointer, const char* iVariableName);

template <class T>
KOVOxaErrorType KOVOxaMalloc(T** ioPointer, unsigned int iElementSize, int iCount, int /*iKind*/,
                             const char* iVariableName, const char* /*iSourceFile*/,
                             int /*iSourceLine*/, const char* iTypeName) {
  void* block = *ioPointer;
  KOVOxaErrorType type = KOVOxaAllocate(&block, iElementSize, iCount, iVariableName, iTypeName);
  *ioPointer = static_cast<T*>(block);
  return type;
}

template <class T> KOVOxaErrorType KOVOxaFree(T** ioPointer, const char* iVariableName) {
  void* block = const_cast<void*>(static_cast<const void*>(*ioPointer));
  KOVOxaErrorType type = KOVOxaRelease(&block, iVariableName);
  *ioPointer = static_cast<T*>(block);
  return type;
}

#define KOVOXA_MALLOC(ioPointer, iType, iCount)                                                    \
  do {                                                                                             \
    const KOVOxaErrorType KOVOxaAllocType_ =                                                       \
        KOVOxaMalloc(&(ioPointer), (unsigned int)sizeof(iType), (iCount), 10, #ioPointer,          \
                     __FILE__, __LINE__, #iType);                                                  \
    if (KOVOxaAllocType_ != KOVOxaErrorTypeOK && ErrorDepthHandler::_MustJump_ == 1) {             \
      KOVOxaRecordError(KOVOxaAllocType_, #ioPointer, -1, __FILE__, __LINE__);                     \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)

#define KOVOXA_FREE(ioPointer)                                                                     \
  do {                                                                                             \
    if (KOVOxaFree(&(ioPointer), #ioPointer) == KOVOxaErrorTypeNULL_POINTER &&                     \
        ErrorDepthHandler::_MustJump_ == 1) {                                                      \
      KOVOxaRecordError(KOVOxaErrorTypeNULL_POINTER, #ioPointer, -1, __FILE__, __LINE__);          \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)
