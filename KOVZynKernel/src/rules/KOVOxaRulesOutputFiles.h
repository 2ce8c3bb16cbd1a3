#pragma once
// What the rules exports share: the base name of a rules set and the writing of a group of
// files, each built in memory first and put in place whole.
#include "KOVStatus.h"

#include <string>

class KOVOxaPhysicalDescriptionDirectory;

// One file of an export: its path and its whole content.
struct KOVOxaRulesOutputFile {
  std::string Path;
  std::string Text;
};

// The directory's name up to its first "." (or the whole name). Refused: a null directory
// (type 3), an empty name (type 6) and a name that is not a plain file name (type 6), since it
// becomes part of the paths written.
HRESULT
KOVOxaRulesSetBaseName(const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                       std::string& oBaseName);

// Makes iDirectory, with its missing parents, unless it is a directory already (type 11 with the
// directory when it cannot be one).
HRESULT KOVOxaMakeOutputDirectory(const std::string& iDirectory);

// Writes the iCount files: each opened under a temporary name beside its path, in array order
// (type 11 with the path when refused); the texts written in iWriteOrder, and pushed to the disk
// (type 14 with the path); then each renamed over its path in array order (type 12 with the
// path). A failure before the renames leaves every path as it was.
HRESULT KOVOxaWriteRulesOutputFiles(const KOVOxaRulesOutputFile* iFiles, int iCount,
                                    const int* iWriteOrder);
