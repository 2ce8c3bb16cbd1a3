#pragma once
// A read-only byte stream over the fuzz input that cannot tell how many bytes it holds, so
// readers must bound what they allocate by reading in pieces.
#include "KOVError.h"
#include "KOVMemoryStream.h"
#include "KOVOxaErrors.h"
#include "KOVStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzOpaqueStream : public KOVStream {
public:
  FuzzOpaqueStream(const uint8_t* iData, size_t iSize) : _Data(iData), _Size(iSize) {}
  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override {
    size_t n = iSize < _Size - _Position ? iSize : _Size - _Position;
    if (n)
      std::memcpy(oBuffer, _Data + _Position, n);
    _Position += n;
    *oRead = n;
    return n == iSize ? S_OK : E_FAIL;
  }
  HRESULT Write(const char*, unsigned long, unsigned long* oWritten) override {
    *oWritten = 0;
    return E_FAIL;
  }
  HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }

private:
  const uint8_t* _Data;
  size_t _Size;
  size_t _Position = 0;
};

// Runs iRead over the input past its first byte, on this stream when bit 1 of that byte is set,
// else on a memory stream (which can tell its size); iRead gets the byte stream and the first
// byte. The error record and the last error are cleared afterwards.
template <class F> int FuzzOverEitherStream(const uint8_t* iData, size_t iSize, F iRead) {
  if (iSize < 1)
    return 0;
  const uint8_t mode = iData[0];
  if (mode & 2) {
    FuzzOpaqueStream bytes(iData + 1, iSize - 1);
    iRead(bytes, mode);
  } else {
    KOVMemoryStream bytes(iData + 1, iSize - 1);
    iRead(bytes, mode);
  }
  KOVError::KOVClearLastError();
  KOVOxaResetErrorContent();
  return 0;
}
