#pragma once
// Reversal of the bytes of each of iCount consecutive parts of iPartSize bytes, in place: for the
// raw binary files and for the typed streams' reads with the conversion flag set. Parts of 0 or
// 1 byte stay unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void KOVOxaReverseParts(void* ioData, size_t iPartSize, size_t iCount) {
  unsigned char* p = static_cast<unsigned char*>(ioData);
  switch (iPartSize) {
  case 0:
  case 1:
    return;
  case 2:
    for (size_t i = 0; i < iCount; ++i, p += 2) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      v = __builtin_bswap16(v);
      std::memcpy(p, &v, 2);
    }
    return;
  case 4:
    for (size_t i = 0; i < iCount; ++i, p += 4) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      v = __builtin_bswap32(v);
      std::memcpy(p, &v, 4);
    }
    return;
  case 8:
    for (size_t i = 0; i < iCount; ++i, p += 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      v = __builtin_bswap64(v);
      std::memcpy(p, &v, 8);
    }
    return;
  default:
    for (size_t i = 0; i < iCount; ++i, p += iPartSize)
      for (size_t a = 0, b = iPartSize - 1; a < b; ++a, --b) {
        unsigned char t = p[a];
        p[a] = p[b];
        p[b] = t;
      }
  }
}
