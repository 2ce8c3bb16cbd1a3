// Directory creation, whole-file reads and files replaced through a temporary name.
#include "KOVEnv.h"
#include "KOVRawFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string MakeTemporaryDirectory() {
  std::string pattern = (fs::temp_directory_path() / "kovfileXXXXXX").string();
  return mkdtemp(&pattern[0]) ? pattern : std::string();
}
std::string Slurp(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(CreateDirectory, MakesMissingParentsAndAcceptsAnExistingDirectory) {
  const std::string root = MakeTemporaryDirectory();
  const std::string deep = root + "/a/b/c";
  EXPECT_EQ(KOVCreateDirectory(deep.c_str()), 0);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(KOVCreateDirectory(deep.c_str()), 0);
  std::ofstream(root + "/file") << "x";
  EXPECT_EQ(KOVCreateDirectory((root + "/file").c_str()), KOVLibError);
  EXPECT_EQ(KOVCreateDirectory((root + "/file/below").c_str()), KOVLibError);
  EXPECT_EQ(KOVCreateDirectory(""), KOVLibError);
  fs::remove_all(root);
}

TEST(ReadWholeFile, ReadsEveryByteWithinTheLimitOnly) {
  const std::string root = MakeTemporaryDirectory();
  const std::string path = root + "/data";
  const std::string bytes("a\0b\r\nc", 6);
  std::ofstream(path, std::ios::binary) << bytes;
  std::string content = "stale";
  EXPECT_EQ(KOVReadWholeFile(path.c_str(), content, 6), 0);
  EXPECT_EQ(content, bytes);
  EXPECT_EQ(KOVReadWholeFile(path.c_str(), content, 5), -2);
  EXPECT_TRUE(content.empty());
  EXPECT_EQ(KOVReadWholeFile((root + "/missing").c_str(), content, 100), -1);
  EXPECT_EQ(KOVReadWholeFile(root.c_str(), content, 100), -1); // a directory
  fs::remove_all(root);
}

TEST(ReplacingFile, CommitReplacesAndAFailureLeavesTheOldFileWhole) {
  const std::string root = MakeTemporaryDirectory();
  const std::string path = root + "/out.crc";
  std::ofstream(path, std::ios::binary) << "old contents, longer than the new";
  {
    KOVReplacingFile file(path.c_str());
    const int descriptor = file.Begin();
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(KOVRawWrite(descriptor, "half", 4), 4);
    // Destroyed without a commit: the write is abandoned.
  }
  EXPECT_EQ(Slurp(path), "old contents, longer than the new");
  {
    KOVReplacingFile file(path.c_str());
    const int descriptor = file.Begin();
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(KOVRawWrite(descriptor, "new", 3), 3);
    EXPECT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(Slurp(path), "new");
  EXPECT_EQ((fs::status(path).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(root))
    entries += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1); // no temporary file left behind
  KOVReplacingFile nowhere((root + "/missing/out.crc").c_str());
  EXPECT_EQ(nowhere.Begin(), -1);
  EXPECT_EQ(nowhere.Commit(), -1);
  fs::remove_all(root);
}

TEST(FileAccess, ReadableOrLibError) {
  const std::string root = MakeTemporaryDirectory();
  std::ofstream(root + "/present") << "x";
  EXPECT_EQ(KOVFileAccess((root + "/present").c_str(), R_OK), 0);
  EXPECT_EQ(KOVFileAccess((root + "/absent").c_str(), R_OK), KOVLibError);
  EXPECT_EQ(KOVFileAccess(nullptr, R_OK), KOVLibError);
  fs::remove_all(root);
}
