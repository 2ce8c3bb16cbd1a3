#pragma once
// Names that become part of a file path (a rules set's name, a catalog's name) must be plain:
// one path component that stays inside the directory it is joined to.
#include <string>

inline bool KOVOxaIsPlainName(const std::string& iName) {
  return !iName.empty() && iName.find_first_of(std::string("/\\:\0", 4)) == std::string::npos &&
         iName.find("..") == std::string::npos;
}
