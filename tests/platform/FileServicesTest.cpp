// Directory creation, whole-file reads and files replaced through a temporary name.
#include "KOVEnv.h"
#include "KOVRawFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// mkdtemp writes the final name into the pattern, and a failure gives an empty string. The
// directory belongs to the test, which removes it at its end.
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
  // A regular file is no substitute for a directory, either as the target itself or, on the next
  // line, as a parent of it.
  EXPECT_EQ(KOVCreateDirectory((root + "/file").c_str()), KOVLibError);
  EXPECT_EQ(KOVCreateDirectory((root + "/file/below").c_str()), KOVLibError);
  EXPECT_EQ(KOVCreateDirectory(""), KOVLibError);
  fs::remove_all(root);
}

TEST(ReadWholeFile, ReadsEveryByteWithinTheLimitOnly) {
  const std::string root = MakeTemporaryDirectory();
  const std::string path = root + "/data";
  // The explicit length keeps the bytes after the embedded null. With the CR LF pair it also shows
  // that nothing is translated or cut short.
  const std::string bytes("a\0b\r\nc", 6);
  std::ofstream(path, std::ios::binary) << bytes;
  std::string content = "stale";
  EXPECT_EQ(KOVReadWholeFile(path.c_str(), content, 6), 0);
  EXPECT_EQ(content, bytes);
  // The limit is inclusive: six bytes pass at 6 and fail at 5. Too large gives -2, apart from the
  // -1 for a path that cannot be read, and the earlier content is emptied.
  EXPECT_EQ(KOVReadWholeFile(path.c_str(), content, 5), -2);
  EXPECT_TRUE(content.empty());
  EXPECT_EQ(KOVReadWholeFile((root + "/missing").c_str(), content, 100), -1);
  EXPECT_EQ(KOVReadWholeFile(root.c_str(), content, 100), -1); // a directory
  fs::remove_all(root);
}

TEST(ReplacingFile, CommitReplacesAndAFailureLeavesTheOldFileWhole) {
  const std::string root = MakeTemporaryDirectory();
  const std::string path = root + "/out.crc";
  // Longer than the replacement, so writing over it in place would leave a visible tail.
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
  // With no mode given to the constructor, the committed file is readable and writable by its
  // owner alone.
  EXPECT_EQ((fs::status(path).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(root))
    entries += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1); // no temporary file left behind
  KOVReplacingFile nowhere((root + "/missing/out.crc").c_str());
  EXPECT_EQ(nowhere.Begin(), -1);
  // Committing after a Begin that failed is allowed and reports failure too.
  EXPECT_EQ(nowhere.Commit(), -1);
  fs::remove_all(root);
}

TEST(ReplacingFile, FailuresOnDemandLeaveTheOldFileAndNoTemporary) {
  const std::string root = MakeTemporaryDirectory();
  const std::string path = root + "/page.htm";
  std::ofstream(path, std::ios::binary) << "old";
  // Builds a new object for each try, so an early return also runs its destructor, which abandons
  // the unfinished write. The old file must survive whichever step fails.
  auto attempt = [&](const char* iText) {
    KOVReplacingFile file(path.c_str(), 0666);
    if (file.Begin() < 0 || file.Write(iText, std::strlen(iText)) != 0 || file.Flush() != 0)
      return -1;
    return file.Commit();
  };
  // The allowance is set outside any one object and is not renewed for each file. "too long" needs
  // 8 bytes and fails; "ab" would fit a fresh allowance of 3 but fails as well. Passing -1 lifts
  // the limit, without which the later attempts could not succeed.
  KOVReplacingFileFailWritesAfter(3); // a full disk after three more bytes
  EXPECT_EQ(attempt("too long"), -1);
  EXPECT_EQ(attempt("ab"), -1); // and it stays full
  KOVReplacingFileFailWritesAfter(-1);
  KOVReplacingFileFailBeginsAfter(0);
  EXPECT_EQ(attempt("x"), -1);
  KOVReplacingFileFailBeginsAfter(-1);
  EXPECT_EQ(Slurp(path), "old");

  // A target that became a directory cannot be replaced: the rename fails.
  const std::string taken = root + "/taken";
  ASSERT_EQ(KOVCreateDirectory(taken.c_str()), 0);
  // Lives until the end of the test, so the file count below sees what the failed commit left
  // behind, before this destructor has run.
  KOVReplacingFile file(taken.c_str(), 0666);
  ASSERT_GE(file.Begin(), 0);
  EXPECT_EQ(file.Commit(), -1);
  EXPECT_TRUE(KOVIsDirectory(taken.c_str()));
  EXPECT_FALSE(KOVIsDirectory(path.c_str()));

  // Committed with the mode asked for, less the umask.
  EXPECT_EQ(attempt("new"), 0);
  EXPECT_EQ(Slurp(path), "new");
  // umask can be read only by setting it, so the old value is put back at once. With a mask of
  // 022, the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ((unsigned)fs::status(path).permissions() & 0777u, 0666u & ~(unsigned)mask);
  int entries = 0;
  // The directory "taken" is not a regular file, so the one entry counted is page.htm.
  for (const auto& entry : fs::directory_iterator(root))
    entries += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1); // no temporary file left behind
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
