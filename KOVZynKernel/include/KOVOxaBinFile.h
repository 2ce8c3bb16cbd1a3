#pragma once
// Raw binary files of fixed-size elements, each element stored with its bytes reversed (on
// this little-endian platform: most significant byte first), and the byte reversal itself.
#include "KOVOxaErrorType.h"
#include "KOVZynKernelExport.h"

// Reads iCount elements of iSize bytes from an open file descriptor into ioData and reverses
// each element. Errors (recorded and reported): 3 "data" for null data; 13 when the byte count
// is below 1 or beyond 2^31-1, or the file cannot give all of it. Returns 0 or the type.
KOVZYN_EXPORT KOVOxaErrorType KOVOxaReadBin(int iFileDescriptor, char* ioData, int iSize,
                                            int iCount);
// Writes a reversed copy of iCount elements of iSize bytes; iData is left unchanged. Errors:
// 3 "data" for null data; 8 "Buffer" when the byte count is below 1 or beyond 2^31-1;
// 7 "Buffer" when the copy cannot be allocated; 14 when not every byte could be written.
KOVZYN_EXPORT KOVOxaErrorType KOVOxaWriteBin(int iFileDescriptor, char* iData, int iSize,
                                             int iCount);
// Reverses in place the bytes of each of iCount elements of iSize bytes. Nothing is done for
// null data, a size of 1 or less or a count below 1.
KOVZYN_EXPORT void ubxswap(void* ioData, int iSize, int iCount);
