// Writes the certification file of a rules set with the library's own writer:
//   KOVRulesCertify <directory> <name>
// computes the checksums of <directory>/<schema>.xsd and <directory>/<name>.xml (the schema
// being "Simulation" for the rules set "Simulation", else "Analysis") and writes
// <directory>/<name>.crc. The build runs it on the shipped rules set.
#include "KOVOxaErrors.h"
#include "KOVOxaPhysicalDescriptionHasher.h"

#include <cstdio>
#include <string>

namespace {
int Fail(const char* iWhat) {
  const char* message = nullptr;
  const char* detail = nullptr;
  KOVOxaGetLastError(&message, nullptr, &detail);
  std::fprintf(stderr, "KOVRulesCertify: %s: %s%s%s\n", iWhat, message ? message : "failed",
               detail && *detail ? ": " : "", detail ? detail : "");
  return 1;
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: KOVRulesCertify <directory> <name>\n");
    return 2;
  }
  const KOVUnicodeString directory(argv[1]);
  const KOVUnicodeString name(argv[2]);
  const KOVUnicodeString schema(std::string(argv[2]) == "Simulation" ? "Simulation" : "Analysis");
  KOVOxaPhysicalDescriptionHasher hasher;
  unsigned int schemaCRC = 0, rulesCRC = 0;
  if (FAILED(hasher.ComputeFileCRC(directory, schema.Std() + ".xsd", schemaCRC)))
    return Fail("schema checksum");
  if (FAILED(hasher.ComputeFileCRC(directory, name.Std() + ".xml", rulesCRC)))
    return Fail("rules file checksum");
  hasher.Reset();
  if (FAILED(hasher.WriteReferenceCRC(directory, name, schema, name, schemaCRC, rulesCRC)))
    return Fail("certification file");
  std::printf("KOVRulesCertify: %s/%s.crc written (schema %08X, rules %08X)\n", argv[1], argv[2],
              schemaCRC, rulesCRC);
  return 0;
}
