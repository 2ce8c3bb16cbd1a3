// Unstreams a sequence of int, then a few typed values, from arbitrary bytes. The first byte
// chooses the conversion flag and whether the byte stream can tell how many bytes it holds.
#include "FuzzOpaqueStream.h"
#include "KOVError.h"
#include "KOVMemoryStream.h"
#include "KOVOxaErrors.h"
#include "KOVOxaStreamNew.h"
#include "KOVZynSequenceOfInt.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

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
  return FuzzOverEitherStream(iData, iSize, [](KOVStream& ioBytes, uint8_t iMode) {
    KOVOxaStreamNew stream(ioBytes);
    stream.SetConversion(iMode & 1);
    ReadAll(stream);
  });
}
