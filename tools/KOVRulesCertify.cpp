// Writes the certification file of a rules set with the library's own writer:
//   KOVRulesCertify <directory> <name> [<reference-file directory> <version>]
// reads <directory>/<name>.xml against the whole schema <directory>/<schema>.xsd (the schema
// being "Simulation" for the rules set "Simulation", else "Analysis"; its identity constraints
// included, which a certified file is no longer checked against), then computes the checksums
// of both files and writes <directory>/<name>.crc. Given a reference-file directory and a version,
// it then loads the rules set from there through the rules factory and fails unless it loads
// certified. The build runs it on the shipped rules set.
#include "KOVEnv.h"
#include "KOVHostErrorText.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVOxaPhysicalDescriptionReader.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
int Fail(const char* iWhat) {
  std::fprintf(stderr, "KOVRulesCertify: %s: %s\n", iWhat, KOVHostErrorText("failed").c_str());
  return 1;
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: KOVRulesCertify <directory> <name> [<reference-file directory> "
                         "<version>]\n");
    return 2;
  }
  const KOVUnicodeString directory(argv[1]);
  const KOVUnicodeString name(argv[2]);
  const KOVUnicodeString schema(std::string(argv[2]) == "Simulation" ? "Simulation" : "Analysis");
  KOVOxaPhysicalDescriptionHasher hasher;
  std::string schemaText, rulesText;
  if (FAILED(KOVOxaPhysicalDescriptionHasher::ReadTextFile(directory, schema.Std() + ".xsd",
                                                           schemaText)) ||
      FAILED(
          KOVOxaPhysicalDescriptionHasher::ReadTextFile(directory, name.Std() + ".xml", rulesText)))
    return Fail("reading the rules set");
  const KOVOxaPhysicalDescriptionDirectory* read = nullptr;
  if (FAILED(KOVOxaPhysicalDescriptionReader::ReadText(KOVUnicodeString(schemaText),
                                                       KOVUnicodeString(rulesText), name, 0, read)))
    return Fail("the rules file against its whole schema");
  delete read;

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
  if (argc == 3)
    return 0;

  KOVSetEnv("KOVReffilesPath", argv[3]);
  const KOVOxaPhysicalDescriptionDirectory* loaded = nullptr;
  if (FAILED(KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(std::atoi(argv[4]),
                                                                              name, loaded)))
    return Fail("loading the rules set");
  std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory> rules(loaded);
  if (!rules->IsCertifiedInputSourceFiles()) {
    std::fprintf(stderr, "KOVRulesCertify: %s loads, but not certified\n", argv[2]);
    return 1;
  }
  std::printf("KOVRulesCertify: %s %s loads certified from %s: %d physical types\n", argv[2],
              argv[4], argv[3], rules->GetNumberOfPhysicalDescription() - 1);
  return 0;
}
