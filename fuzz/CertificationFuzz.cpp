// Feeds arbitrary bytes to the certification readers: the line checksums of a text, the
// certified schema text, and a certification file of those bytes.
#include "KOVOxaErrors.h"
#include "KOVOxaPhysicalDescriptionHasher.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
// A directory of this process for the certification file.
const std::string& Directory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/kovcertfuzzXXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp");
  }();
  return directory;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  const char* text = reinterpret_cast<const char*>(iData);
  KOVOxaPhysicalDescriptionHasher hasher;
  unsigned int crc = 0;
  hasher.ComputeTextCRC(text, iSize, crc);
  KOVUnicodeString schema;
  hasher.BuildCertifiedXSDBufferFromText(text, iSize, schema);

  const std::string path = Directory() + "/Fuzz.crc";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(iData, 1, iSize < 64 ? iSize : 64, file);
    std::fclose(file);
    unsigned int schemaCRC = 0, rulesCRC = 0;
    hasher.ReadReferenceCRC(Directory(), "Fuzz", "Analysis", "Fuzz", schemaCRC, rulesCRC);
  }
  KOVOxaResetErrorContent();
  return 0;
}
