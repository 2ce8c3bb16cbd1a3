#pragma once
// Byte streams, under the typed streams. Read and Write move bytes at the stream's position and
// give back the byte count actually moved; only that count is relied on. A count below the one
// asked means the end of the data (read) or a full or failing device (write).
#include "KOVPlatformExport.h"
#include "KOVStatus.h"

class KOVPLATFORM_EXPORT KOVStream {
public:
  virtual ~KOVStream() = default;
  virtual HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) = 0;
  virtual HRESULT Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) = 0;
  virtual HRESULT SetType(unsigned long iType, unsigned long iOption) = 0;

  // Optional: the number of bytes that a read can still give from the current position. A
  // stream that cannot tell (a pipe, a socket) keeps this default and answers E_NOTIMPL; readers
  // then bound what they allocate by reading in chunks.
  virtual HRESULT GetRemaining(unsigned long long* oRemaining) {
    (void)oRemaining;
    return E_NOTIMPL;
  }
};
