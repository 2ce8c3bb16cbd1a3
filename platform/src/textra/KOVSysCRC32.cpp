#include "KOVSysCRC32.h"

#include <zlib.h>

unsigned int KOVSysCRC32(const void* iBuffer, unsigned long iLength) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = static_cast<const Bytef*>(iBuffer);
  // zlib takes 32-bit lengths: feed larger buffers in slices.
  while (iLength > 0 && bytes) {
    uInt slice = iLength > 0x40000000ul ? 0x40000000u : (uInt)iLength;
    crc = crc32(crc, bytes, slice);
    bytes += slice;
    iLength -= slice;
  }
  return (unsigned int)crc;
}
