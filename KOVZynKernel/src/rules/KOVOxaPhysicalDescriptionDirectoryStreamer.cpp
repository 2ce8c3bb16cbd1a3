// The directory streamer's own members: construction, the identity order, the output directory.
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"

KOVOxaPhysicalDescriptionDirectoryStreamer::KOVOxaPhysicalDescriptionDirectoryStreamer(
    const KOVUnicodeString& iOutputDirectory)
    : _OutputDirectory(iOutputDirectory) {}

KOVOxaPhysicalDescriptionDirectoryStreamer::~KOVOxaPhysicalDescriptionDirectoryStreamer() = default;

int KOVOxaPhysicalDescriptionDirectoryStreamer::AlphabeticalOrder(const char* const* iFirst,
                                                                  const char* const* iSecond) {
  const unsigned char* first = reinterpret_cast<const unsigned char*>(*iFirst);
  const unsigned char* second = reinterpret_cast<const unsigned char*>(*iSecond);
  while (*first && *first == *second) {
    ++first;
    ++second;
  }
  return *first < *second ? -1 : (*first > *second ? 1 : 0);
}

HRESULT KOVOxaPhysicalDescriptionDirectoryStreamer::MakeOutputDirectory() const {
  KOVOXA_GUARD;
  {
    const char* directory = _OutputDirectory.ConvertToChar();
    if (!KOVIsDirectory(directory))
      KOVOXA_CHECK(KOVCreateDirectory(directory) != 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE,
                   directory);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

std::string
KOVOxaPhysicalDescriptionDirectoryStreamer::OutputPath(const std::string& iFileName) const {
  return KOVJoinPath(_OutputDirectory.Std(), iFileName);
}
