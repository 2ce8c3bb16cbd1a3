#pragma once
// Temporary directories, small files and the reference-file directories of the tests of the
// rules files.
#include "KOVEnv.h"
#include "KOVTestSupport.h"
#include "KOVTrace.h"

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

// A case with a scratch root, "KOVReffilesPath" reset afterwards, and the main trace on and
// captured.
class KOVReffilesFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
  }
  void TearDown() override {
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    KOVSetEnv("KOVReffilesPath", nullptr);
    KOVErrorFixture::TearDown();
  }
  // Sets "KOVReffilesPath" to the entries, joined by the host's list separator.
  static void SetPath(std::initializer_list<std::string> iEntries) {
    std::string value;
    for (const std::string& entry : iEntries)
      value += (&entry == iEntries.begin() ? "" : std::string(1, KOVPathListSeparator())) + entry;
    KOVSetEnv("KOVReffilesPath", value.c_str());
  }
  bool Traced(const std::string& iText) const {
    return _Trace.Text().find(iText) != std::string::npos;
  }

  KOVTemporaryDirectory _Root;
  KOVTraceCapture _Trace;
};
