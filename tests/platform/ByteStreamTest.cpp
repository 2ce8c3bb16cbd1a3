/*
 * Exercises the byte-stream interface through a memory stream, a file stream and a minimal
 * subclass. Put and Take pass on what was really moved and drop the result code, so a test that
 * cares about the code calls Read or Write itself. Reads and writes of the memory stream share one
 * position, so data just written can be read back only after a seek or rewind.
 */
#include "KOVFileStream.h"
#include "KOVMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
unsigned long Put(KOVStream& ioStream, const std::string& iBytes) {
  unsigned long moved = 0;
  ioStream.Write(iBytes.data(), iBytes.size(), &moved);
  return moved;
}

std::string Take(KOVStream& ioStream, unsigned long iSize) {
  // The buffer is made as long as the request, then cut to the count reported. Asking for 10 bytes
  // with 4 left gives a 4-byte string, and a failed read gives an empty one.
  std::string bytes(iSize, '\0');
  unsigned long moved = 0;
  ioStream.Read(&bytes[0], iSize, &moved);
  bytes.resize(moved);
  return bytes;
}

std::string TempPath() {
  char path[] = "/tmp/kovbytestreamXXXXXX";
  // mkstemp fills in the X's in place, so the path must be a writable array. It also creates the
  // file, which stays after the close and is the caller's to remove.
  int fd = mkstemp(path);
  close(fd);
  return path;
}
} // namespace

TEST(MemoryStream, WriteRewindReadOverwriteAndEnd) {
  KOVMemoryStream s;
  EXPECT_EQ(Put(s, "hello world"), 11u);
  EXPECT_EQ(s.Size(), 11u);
  // Starts at 99 so that the zero checked below must have come from the call.
  unsigned long long remaining = 99;
  EXPECT_EQ(s.GetRemaining(&remaining), S_OK);
  EXPECT_EQ(remaining, 0u);
  ASSERT_EQ(s.Seek(6), S_OK);
  // Five bytes replace "world" and two go past the old end, so the size grows from 11 to 13.
  EXPECT_EQ(Put(s, "WORLD!!"), 7u); // overwrites and extends
  EXPECT_EQ(s.Bytes(), "hello WORLD!!");
  s.Rewind();
  EXPECT_EQ(s.GetRemaining(&remaining), S_OK);
  EXPECT_EQ(remaining, 13u);
  EXPECT_EQ(Take(s, 5), "hello");
  // A read past the end gives what is there and reports the short count.
  unsigned long moved = 0;
  char buffer[32];
  // Of 13 bytes 5 are taken, so 8 come back along with E_FAIL. The code alone does not mean that
  // nothing was read.
  EXPECT_EQ(s.Read(buffer, 32, &moved), E_FAIL);
  EXPECT_EQ(moved, 8u);
  EXPECT_EQ(s.Read(buffer, 1, &moved), E_FAIL);
  EXPECT_EQ(moved, 0u);
  // One past the size of 13 is refused, and the position stays where it was.
  EXPECT_EQ(s.Seek(14), E_FAIL);
  EXPECT_EQ(s.Position(), 13u);
  EXPECT_EQ(s.SetType(2, 0x10000), S_OK);
  s.Clear();
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Position(), 0u);
}

TEST(MemoryStream, ConstructedFromBytesAndWriteLimit) {
  KOVMemoryStream s("\x01\x02\x03", 3);
  EXPECT_EQ(Take(s, 3), std::string("\x01\x02\x03", 3));
  KOVMemoryStream full;
  full.SetWriteLimit(6);
  EXPECT_EQ(Put(full, "abcd"), 4u);
  // Only 6 - 4 = 2 bytes of room are left, so the write is cut to "ef" rather than refused whole.
  EXPECT_EQ(Put(full, "efgh"), 2u);
  EXPECT_EQ(Put(full, "x"), 0u);
  EXPECT_EQ(full.Bytes(), "abcdef");
}

TEST(MemoryStream, ManySmallWritesGrowGeometrically) {
  KOVMemoryStream s;
  const std::string piece(7, 'z');
  for (int i = 0; i < 2000000; ++i)
    ASSERT_EQ(Put(s, piece), 7u);
  EXPECT_EQ(s.Size(), 14000000u);
  ASSERT_EQ(s.Seek(13999993), S_OK);
  EXPECT_EQ(Take(s, 7), piece);
}

TEST(FileStream, WriteThenReadBackWithRemaining) {
  std::string path = TempPath();
  {
    KOVFileStream out;
    ASSERT_EQ(out.Open(path.c_str(), KOVFileStream::WriteTruncate), S_OK);
    EXPECT_EQ(out.Open(path.c_str(), KOVFileStream::ReadOnly), E_FAIL); // already open
    std::string big(300000, 'q');
    EXPECT_EQ(Put(out, big), big.size());
    EXPECT_EQ(Put(out, "tail"), 4u);
    EXPECT_EQ(out.Close(), S_OK);
  }
  KOVFileStream in;
  ASSERT_EQ(in.Open(path.c_str(), KOVFileStream::ReadOnly), S_OK);
  unsigned long long remaining = 0;
  ASSERT_EQ(in.GetRemaining(&remaining), S_OK);
  EXPECT_EQ(remaining, 300004u);
  ASSERT_EQ(in.Seek(300000), S_OK);
  EXPECT_EQ(in.GetRemaining(&remaining), S_OK);
  EXPECT_EQ(remaining, 4u);
  EXPECT_EQ(Take(in, 10), "tail"); // short at the end of the file
  EXPECT_EQ(Put(in, "x"), 0u);     // read-only
  in.Close();
  std::remove(path.c_str());
}

TEST(FileStream, MissingFileAndClosedStream) {
  KOVFileStream s;
  EXPECT_EQ(s.Open("/nonexistent-dir/none", KOVFileStream::ReadOnly), E_FAIL);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(Take(s, 4), "");
  unsigned long long remaining = 0;
  EXPECT_EQ(s.GetRemaining(&remaining), E_NOTIMPL);
}

TEST(ByteStream, DefaultRemainingIsUnknown) {
  // Leaves GetRemaining alone, so the call below reaches the base class's own answer.
  struct Pipe : KOVStream {
    HRESULT Read(char*, unsigned long, unsigned long* oRead) override {
      *oRead = 0;
      return E_FAIL;
    }
    HRESULT Write(const char*, unsigned long, unsigned long* oWritten) override {
      *oWritten = 0;
      return E_FAIL;
    }
    HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }
  } pipe;
  unsigned long long remaining = 0;
  EXPECT_EQ(pipe.GetRemaining(&remaining), E_NOTIMPL);
}

// Writing the stream's own bytes at its end, which makes the storage grow, copies what the
// bytes were, not whatever the old storage holds once given back.
TEST(MemoryStream, WritesItsOwnBytesWhileGrowing) {
  KOVMemoryStream stream;
  const std::string first(1000, 'a');
  ASSERT_EQ(Put(stream, first), 1000u);
  for (int round = 0; round < 6; ++round) {
    // Taken before the write, which changes it. Each round doubles the content: 1000 bytes become
    // 64000 after six rounds.
    const size_t size = stream.Size();
    unsigned long moved = 0;
    ASSERT_EQ(stream.Write(stream.Data(), size, &moved), S_OK);
    ASSERT_EQ(moved, size);
  }
  EXPECT_EQ(stream.Bytes(), std::string(64000, 'a'));
}
