#pragma once
// Helpers of the stream tests: byte strings written out as hexadecimal fixtures, a byte stream
// that is not a memory stream.
#include "KOVMemoryStream.h"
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

// A byte stream over iBytes that cannot tell how many bytes it still holds, as a pipe, nor be
// read in place.
class PipeStream : public KOVStream {
public:
  explicit PipeStream(const std::string& iBytes) : _Bytes(iBytes.data(), iBytes.size()) {}
  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override {
    return _Bytes.Read(oBuffer, iSize, oRead);
  }
  HRESULT Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) override {
    return _Bytes.Write(iBuffer, iSize, oWritten);
  }
  HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }

private:
  KOVMemoryStream _Bytes;
};
