/*
 * Creates random 16-byte identifiers, converts them to and from the 36-character text form, and
 * compares them byte by byte.
 */
#include "KOVUuid.h"

#include <cstdio>
#include <cstring>
#include <random>

KOVUuid::KOVUuid() {
  // Seeded once, at the first construction, and shared by all later ones.
  static std::mt19937_64 generator{std::random_device{}()};
  for (int i = 0; i < 16; i += 8) {
    unsigned long long r = generator();
    std::memcpy(_Bytes + i, &r, 8);
  }
  // Sets the version 4 and variant bits of a random UUID: 0xAB becomes 0x4B here, and 0xFF becomes
  // 0xBF in byte 8.
  _Bytes[6] = (unsigned char)((_Bytes[6] & 0x0F) | 0x40);
  _Bytes[8] = (unsigned char)((_Bytes[8] & 0x3F) | 0x80);
}

int KOVUuid::FromText(const char* iText) {
  if (!iText || std::strlen(iText) != 36)
    return -1;
  // Parsed into a local array, so malformed text leaves the current value unchanged.
  unsigned char bytes[16];
  int b = 0;
  for (int i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (iText[i] != '-')
        return -1;
      ++i;
      continue;
    }
    unsigned v = 0;
    // Two hex digits make a byte: "7f" gives 7, then 7 * 16 + 15 = 127.
    for (int k = 0; k < 2; ++k, ++i) {
      char c = iText[i];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= (unsigned)(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= (unsigned)(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= (unsigned)(c - 'A' + 10);
      else
        return -1;
    }
    bytes[b++] = (unsigned char)v;
  }
  std::memcpy(_Bytes, bytes, 16);
  return 0;
}

// oText needs room for 37 characters, the terminator included. Digits come out in lower case.
void KOVUuid::ToText(char* oText) const {
  const unsigned char* b = _Bytes;
  std::snprintf(oText, 37, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                b[13], b[14], b[15]);
}

bool KOVUuid::operator==(const KOVUuid& iOther) const {
  return std::memcmp(_Bytes, iOther._Bytes, 16) == 0;
}
