#pragma once
// Helpers of the stream tests: byte strings written out as hexadecimal fixtures.
#include "KOVOxaAnalysisErrors.h"
#include "KOVTestSupport.h"

#include <string>

// The stream tests' name of the one expected-error check.
#define KOV_EXPECT_ERROR(iType, iText) KOVExpectError((iType), (iText))

// "01 02 ff" -> the three bytes.
inline std::string KOVHexBytes(const char* iHex) {
  std::string bytes;
  int high = -1;
  for (const char* p = iHex; *p; ++p) {
    int v = (*p >= '0' && *p <= '9')   ? *p - '0'
            : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
            : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                       : -1;
    if (v < 0)
      continue;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return bytes;
}

// The host byte order the fixtures are written for.
inline bool KOVHostIsLittleEndian() {
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}
