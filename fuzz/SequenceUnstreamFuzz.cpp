// Unstreams a sequence of int, then a few typed values, from arbitrary bytes. The first byte
// chooses the conversion flag and whether the byte stream can tell how many bytes it holds.
#include "KOVError.h"
#include "KOVMemoryStream.h"
#include "KOVOxaErrors.h"
#include "KOVOxaStreamNew.h"
#include "KOVZynSequenceOfInt.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// A byte stream that cannot tell its remaining size, so readers must bound what they allocate
// by reading in pieces.
class OpaqueStream : public KOVStream {
public:
  OpaqueStream(const uint8_t* iData, size_t iSize) : _Data(iData), _Size(iSize) {}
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

void ReadAll(KOVOxaStream& ioStream) {
  KOVZynSequenceOfInt sequence;
  if (sequence.Unstream(ioStream) == S_OK) {
    unsigned int hash = sequence.Hash();
    for (int i = 0; i < sequence.Size(); ++i)
      hash ^= static_cast<unsigned int>(sequence[static_cast<unsigned int>(i)]);
    (void)hash;
  }
  unsigned char count = 0;
  ioStream.Read(count);
  double values[255];
  ioStream.Read(values, count);
  const char* text = nullptr;
  if (ioStream.Read(text) == S_OK && text)
    (void)std::strlen(text);
  KOVMathComplex complexValue;
  ioStream.Read(complexValue);
  KOVOxaValue valueType = KOVOxaValueLast;
  ioStream.Read(valueType);
  char bytes[64];
  ioStream.Read(bytes, count % 64 + 1);
  KOVZynSequenceOfInt second;
  second.Unstream(ioStream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  if (iSize < 1)
    return 0;
  const uint8_t mode = iData[0];
  if (mode & 2) {
    OpaqueStream bytes(iData + 1, iSize - 1);
    KOVOxaStreamNew stream(bytes);
    stream.SetConversion(mode & 1);
    ReadAll(stream);
  } else {
    KOVMemoryStream bytes(iData + 1, iSize - 1);
    KOVOxaStreamNew stream(bytes);
    stream.SetConversion(mode & 1);
    ReadAll(stream);
  }
  KOVError::KOVClearLastError();
  KOVOxaResetErrorContent();
  return 0;
}
