#pragma once
// Byte streams, under the typed streams. Read and Write move bytes at the stream's position and
// give back the byte count actually moved; only that count is relied on.
#include "KOVPlatformExport.h"
#include "KOVStatus.h"

class KOVPLATFORM_EXPORT KOVStream {
public:
  virtual ~KOVStream() = default;
  virtual HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) = 0;
  virtual HRESULT Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) = 0;
  virtual HRESULT SetType(unsigned long iType, unsigned long iOption) = 0;
};
