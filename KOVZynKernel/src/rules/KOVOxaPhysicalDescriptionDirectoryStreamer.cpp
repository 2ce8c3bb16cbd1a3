// The directory streamer's own members: construction, the identity order, the output directory.
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"

#include "KOVEnv.h"
#include "rules/KOVOxaRulesOutputFiles.h"

// Keeps the output directory given at construction, from which the streamer creates the directory
// and builds the file paths, and supplies the byte order used to sort identities.
KOVOxaPhysicalDescriptionDirectoryStreamer::KOVOxaPhysicalDescriptionDirectoryStreamer(
    const KOVUnicodeString& iOutputDirectory)
    : _OutputDirectory(iOutputDirectory) {}

KOVOxaPhysicalDescriptionDirectoryStreamer::~KOVOxaPhysicalDescriptionDirectoryStreamer() = default;

int KOVOxaPhysicalDescriptionDirectoryStreamer::AlphabeticalOrder(const char* const* iFirst,
                                                                  const char* const* iSecond) {
  const unsigned char* first = reinterpret_cast<const unsigned char*>(*iFirst);
  const unsigned char* second = reinterpret_cast<const unsigned char*>(*iSecond);
  // Testing only the first text for its end is enough, since a shorter second text differs at its
  // terminator: "AB" against "ABC" stops at 0 against 'C' and gives -1.
  while (*first && *first == *second) {
    ++first;
    ++second;
  }
  return *first < *second ? -1 : (*first > *second ? 1 : 0);
}

HRESULT KOVOxaPhysicalDescriptionDirectoryStreamer::MakeOutputDirectory() const {
  return KOVOxaMakeOutputDirectory(_OutputDirectory.Std());
}

std::string
KOVOxaPhysicalDescriptionDirectoryStreamer::OutputPath(const std::string& iFileName) const {
  return KOVJoinPath(_OutputDirectory.Std(), iFileName);
}
