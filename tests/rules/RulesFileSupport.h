#pragma once
// Temporary directories and small files for the tests of the rules files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with the object.
class KOVTemporaryDirectory {
public:
  KOVTemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kovrulesXXXXXX").string();
    if (mkdtemp(&pattern[0]))
      _Path = pattern;
  }
  ~KOVTemporaryDirectory() {
    std::error_code ignored;
    if (!_Path.empty())
      fs::remove_all(_Path, ignored);
  }
  KOVTemporaryDirectory(const KOVTemporaryDirectory&) = delete;
  KOVTemporaryDirectory& operator=(const KOVTemporaryDirectory&) = delete;
  const std::string& Path() const { return _Path; }
  std::string operator/(const std::string& iRelative) const { return _Path + "/" + iRelative; }

private:
  std::string _Path;
};

inline void KOVWriteFile(const std::string& iPath, const std::string& iBytes) {
  fs::create_directories(fs::path(iPath).parent_path());
  std::ofstream(iPath, std::ios::binary | std::ios::trunc) << iBytes;
}

inline std::string KOVReadFile(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
