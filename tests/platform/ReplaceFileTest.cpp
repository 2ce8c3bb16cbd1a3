// Files replaced whole, directories made with their parents, plain file names.
#include "KOVEnv.h"
#include "KOVReplaceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
std::string MakeTemporaryDirectory() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char path[] = "/tmp/kovreplaceXXXXXX";
  EXPECT_NE(mkdtemp(path), nullptr);
  return path;
}

// Hidden names are listed too, so a leftover temporary, whose name starts with a dot, cannot be
// missed. The order is whatever readdir gives, and a directory that cannot be opened yields an
// empty list.
std::vector<std::string> Entries(const std::string& iDirectory) {
  std::vector<std::string> names;
  if (DIR* d = opendir(iDirectory.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

std::string Content(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a fresh directory holding just page.htm with the text "old".
class ReplaceFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    _Directory = MakeTemporaryDirectory();
    _Target = _Directory + "/page.htm";
    std::ofstream(_Target) << "old";
  }
  // The failure switches are global and would outlive a test that an ASSERT_ ends early, so they
  // are reset here whatever happened.
  void TearDown() override {
    KOVReplaceFileFailWritesAfter(-1);
    KOVReplaceFileFailOpensAfter(-1);
  }
  // Stops at the first step that fails. Returning then destroys the file object without a Commit,
  // which must drop the temporary.
  int WriteAndCommit(const std::string& iText) {
    KOVReplaceFile file;
    if (file.Open(_Target.c_str()) != 0 || file.Write(iText.data(), iText.size()) != 0 ||
        file.Flush() != 0)
      return KOVLibError;
    return file.Commit();
  }
  std::string _Directory;
  std::string _Target;
};
} // namespace

TEST_F(ReplaceFileTest, CommitReplacesWholeAndLeavesNoTemporary) {
  {
    KOVReplaceFile file;
    ASSERT_EQ(file.Open(_Target.c_str()), 0);
    ASSERT_EQ(file.Write("new text", 8), 0);
    // Until the rename, the target is the old file and the temporary sits beside it.
    EXPECT_EQ(Content(_Target), "old");
    // rfind with position 0 can match only at the start, so this tests a prefix; the rest of the
    // temporary's name is left open.
    EXPECT_EQ(file.GetTemporaryPath().rfind(_Directory + "/.page.htm.", 0), 0u);
    EXPECT_EQ(Entries(_Directory).size(), 2u);
    ASSERT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(Content(_Target), "new text");
  EXPECT_EQ(Entries(_Directory), std::vector<std::string>{"page.htm"});
  // A new file gets the usual permissions, not those of a private temporary.
  struct stat status;
  ASSERT_EQ(stat(_Target.c_str(), &status), 0);
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the file is expected to have 0666 & ~022, which is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ReplaceFileTest, EveryFailureLeavesTheOldFileAndNoTemporary) {
  {
    KOVReplaceFile file;
    ASSERT_EQ(file.Open(_Target.c_str()), 0);
    ASSERT_EQ(file.Write("partial", 7), 0);
  } // destroyed without Commit
  EXPECT_EQ(Content(_Target), "old");

  KOVReplaceFileFailWritesAfter(3); // a full disk after three more bytes
  // Eight bytes overrun the three allowed. The allowance is not renewed for the next file, so even
  // the two bytes of "ab" fail.
  EXPECT_EQ(WriteAndCommit("too long"), KOVLibError);
  EXPECT_EQ(WriteAndCommit("ab"), KOVLibError); // the disk stays full
  KOVReplaceFileFailWritesAfter(-1);
  EXPECT_EQ(Content(_Target), "old");

  KOVReplaceFileFailOpensAfter(0);
  EXPECT_EQ(WriteAndCommit("x"), KOVLibError);
  KOVReplaceFileFailOpensAfter(-1);

  // A rename that cannot be done: the target became a directory.
  const std::string asDirectory = _Directory + "/sub";
  ASSERT_EQ(KOVCreateDirectory(asDirectory.c_str()), 0);
  KOVReplaceFile file;
  // Open succeeds because the temporary goes beside the target, in a directory that exists; the
  // obstacle is met only by the rename in Commit.
  ASSERT_EQ(file.Open(asDirectory.c_str()), 0);
  EXPECT_EQ(file.Commit(), KOVLibError);
  EXPECT_TRUE(KOVIsDirectory(asDirectory.c_str()));

  // A missing directory refuses the temporary.
  KOVReplaceFile elsewhere;
  EXPECT_EQ(elsewhere.Open((_Directory + "/missing/page.htm").c_str()), KOVLibError);

  // Both file objects are still alive here, so the failed Commit itself must have removed its
  // temporary, without waiting for the destructor. The names are sorted because readdir promises
  // no order.
  std::vector<std::string> names = Entries(_Directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"page.htm", "sub"}));
  EXPECT_EQ(Content(_Target), "old");
}

TEST(CreateDirectory, MakesParentsAndRefusesWhatCannotBeADirectory) {
  const std::string root = MakeTemporaryDirectory();
  const std::string deep = root + "/a/b/c";
  EXPECT_EQ(KOVCreateDirectory(deep.c_str()), 0);
  EXPECT_TRUE(KOVIsDirectory(deep.c_str()));
  EXPECT_EQ(KOVCreateDirectory(deep.c_str()), 0); // already there
  std::ofstream(root + "/file") << "x";
  EXPECT_FALSE(KOVIsDirectory((root + "/file").c_str()));
  EXPECT_EQ(KOVCreateDirectory((root + "/file").c_str()), KOVLibError);
  // A plain file in the middle of the path is refused as well as one at its end.
  EXPECT_EQ(KOVCreateDirectory((root + "/file/under").c_str()), KOVLibError);
  EXPECT_EQ(KOVCreateDirectory(""), KOVLibError);
}

TEST(PlainFileName, RefusesAnythingThatLeavesItsDirectory) {
  // Backslash and colon are refused although Linux allows them in names, and two dots in a row are
  // refused even inside a name, as in "a..b". A single dot, as in "Simulation.xml", is accepted.
  const struct {
    const char* Name;
    int Plain;
  } cases[] = {{"Simulation", 1}, {"Simulation.xml", 1}, {"a b-c_d", 1}, {"", 0},     {"../x", 0},
               {"a/b", 0},        {"a\\b", 0},           {"..", 0},      {"a..b", 0}, {"C:x", 0},
               {"/abs", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(KOVIsPlainFileName(c.Name), c.Plain) << c.Name;
  EXPECT_EQ(KOVIsPlainFileName(nullptr), 0);
}
