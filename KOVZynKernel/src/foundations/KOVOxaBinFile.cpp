// Raw binary files of byte-reversed elements.
#include "KOVOxaBinFile.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVRawFile.h"
#include "foundations/KOVOxaReverseBytes.h"

#include <climits>
#include <cstring>

namespace {
// The byte count of an array; 0 when it is empty, negative or does not fit in an int.
int ByteCount(int iSize, int iCount) {
  if (iSize < 1 || iCount < 1)
    return 0;
  // Multiplied in 64 bits so that the overflow can be seen: 8 bytes times 300000000 elements is
  // 2400000000, above INT_MAX, and gives 0.
  const long long bytes = (long long)iSize * iCount;
  return bytes > INT_MAX ? 0 : (int)bytes;
}
} // namespace

void ubxswap(void* ioData, int iSize, int iCount) {
  // Elements of one byte have no order to reverse.
  if (!ioData || iSize <= 1 || iCount < 1)
    return;
  KOVOxaReverseParts(ioData, (size_t)iSize, (size_t)iCount);
}

KOVOxaErrorType KOVOxaReadBin(int iFileDescriptor, char* ioData, int iSize, int iCount) {
  KOVOXA_GUARD;
  if (!ioData) {
    KOVOxaRecordError(KOVOxaErrorTypeNULL_POINTER, "data", -1, __FILE__, __LINE__);
  } else {
    const int bytes = ByteCount(iSize, iCount);
    // A short read counts as a failure, as does a byte count of 0; bytes already read then stay in
    // ioData unswapped.
    if (bytes > 0 && KOVRawRead(iFileDescriptor, ioData, bytes) == bytes) {
      ubxswap(ioData, iSize, iCount);
      return KOVOxaErrorTypeOK;
    }
    KOVOxaRecordError(KOVOxaErrorTypeERROR_IN_FILE_READ, "", -1, __FILE__, __LINE__);
  }
  // Copied first, so the returned type does not depend on what the next call does with the shared
  // error fields.
  KOVOxaErrorType type = ErrorDepthHandler::_ier_;
  KOVOxaInstanciateError(ErrorDepthHandler::_ier_, ErrorDepthHandler::_OxaDepth_,
                         ErrorDepthHandler::_errfile_, ErrorDepthHandler::_i_errline_,
                         ErrorDepthHandler::_errincfile_, ErrorDepthHandler::_i_errincline_,
                         ErrorDepthHandler::_c_err_, ErrorDepthHandler::_i_err_, 0);
  return type;
}

KOVOxaErrorType KOVOxaWriteBin(int iFileDescriptor, char* iData, int iSize, int iCount) {
  KOVOXA_GUARD;
  // Declared and nulled before the checks because the exit block tests it, even when a check fails
  // before the allocation.
  char* buffer = nullptr;
  {
    KOVOXA_CHECK(!iData, KOVOxaErrorTypeNULL_POINTER, "data");
    const int bytes = ByteCount(iSize, iCount);
    const KOVOxaErrorType allocation =
        KOVOxaMalloc(&buffer, 1u, bytes, 10, "Buffer", __FILE__, __LINE__, "char");
    KOVOXA_CHECK(allocation != KOVOxaErrorTypeOK, allocation, "Buffer");
    // The bytes are swapped in a copy, which leaves the caller's array as it was.
    std::memcpy(buffer, iData, (size_t)bytes);
    ubxswap(buffer, iSize, iCount);
    const long long written = KOVRawWrite(iFileDescriptor, buffer, bytes);
    // Fewer bytes written than asked for is an error too; the exit block then frees the buffer.
    KOVOXA_CHECK(written != bytes, KOVOxaErrorTypeERROR_IN_FILE_WRITE, "");
    KOVOxaFree(&buffer, "Buffer");
  }
  return KOVOxaErrorTypeOK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitReturnError)
  if (buffer)
    KOVOxaFree(&buffer, "Buffer");
  KOVOXA_EXIT_END_RETURN_TYPE
}
