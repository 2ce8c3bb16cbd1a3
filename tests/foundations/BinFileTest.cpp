/*
 * Checks binary file reads and writes that store each element with its bytes reversed, and the
 * byte reversal routine on its own. The fixture gives each case an empty temporary file whose
 * descriptor serves both directions, so a case writes, rewinds and then reads back. Failures are
 * checked twice, by the returned type and by the published error, which is cleared as it is read
 * so that the next check starts clean. One case fails inside a guarded operation, to see that the
 * type survives the passage through the caller's guard.
 */
#include "KOVTestSupport.h"
#include "foundations/KOVFoundationsTestErrors.h"

#include "KOVOxaBinFile.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Error = KOVPublishedError;

// A temporary file, removed at the end of the case.
class BinFile : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    // mkstemp writes the final name over the six X characters, so this has to be a writable array,
    // and the name is copied only afterwards.
    char name[] = "/tmp/KOVOxaBinFileXXXXXX";
    _Fd = mkstemp(name);
    ASSERT_GE(_Fd, 0);
    _Name = name;
  }
  void TearDown() override {
    close(_Fd);
    unlink(_Name.c_str());
    KOVErrorFixture::TearDown();
  }
  // Reads from offset 0 with pread, which does not move the descriptor's position, so a case can
  // look at the file between its own writes and reads. It returns at most 256 bytes, and an empty
  // vector when the read fails.
  std::vector<unsigned char> Contents() {
    std::vector<unsigned char> bytes(256);
    const ssize_t n = pread(_Fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n < 0 ? 0 : (size_t)n);
    return bytes;
  }
  // A write leaves the position at the end of the file, so a read through the same descriptor
  // finds nothing until this is called.
  void Rewind() { lseek(_Fd, 0, SEEK_SET); }
  int _Fd = -1;
  std::string _Name;
};

TEST_F(BinFile, WriteReversesEachElementAndReadRestores) {
  int32_t values[] = {1, 2, 3, 4};
  EXPECT_EQ(KOVOxaWriteBin(_Fd, reinterpret_cast<char*>(values), 4, 4), KOVOxaErrorTypeOK);
  // On a little-endian host the integer 1 lies in memory as 1, 0, 0, 0 and is stored as 0, 0, 0,
  // 1.
  EXPECT_EQ(Contents(),
            (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  // The caller's array must come back unreversed after the write.
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[3], 4);
  Rewind();
  int32_t read[4] = {};
  EXPECT_EQ(KOVOxaReadBin(_Fd, reinterpret_cast<char*>(read), 4, 4), KOVOxaErrorTypeOK);
  EXPECT_EQ(std::vector<int32_t>(read, read + 4), (std::vector<int32_t>{1, 2, 3, 4}));
  // At the end of the file.
  EXPECT_EQ(KOVOxaReadBin(_Fd, reinterpret_cast<char*>(read), 4, 1),
            KOVOxaErrorTypeERROR_IN_FILE_READ);
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}));
}

TEST_F(BinFile, DoublesRoundTrip) {
  double values[] = {1.0, -2.5, 1e300};
  EXPECT_EQ(KOVOxaWriteBin(_Fd, reinterpret_cast<char*>(values), 8, 3), KOVOxaErrorTypeOK);
  // 1.0 is 0x3FF0000000000000, so its most significant byte, 0x3F, comes first in the file.
  EXPECT_EQ(Contents()[0], 0x3F);
  Rewind();
  double read[3] = {};
  EXPECT_EQ(KOVOxaReadBin(_Fd, reinterpret_cast<char*>(read), 8, 3), KOVOxaErrorTypeOK);
  EXPECT_EQ(read[1], -2.5);
  EXPECT_EQ(read[2], 1e300);
}

TEST_F(BinFile, ShortReadIsAnError) {
  int16_t values[] = {0x0102, 0x0304, 0x0506};
  EXPECT_EQ(KOVOxaWriteBin(_Fd, reinterpret_cast<char*>(values), 2, 3), KOVOxaErrorTypeOK);
  Rewind();
  int16_t read[4] = {};
  // The file holds 3 elements, 6 bytes, and 4 elements, 8 bytes, are asked for: a partial read is
  // a failure, not a smaller success.
  EXPECT_EQ(KOVOxaReadBin(_Fd, reinterpret_cast<char*>(read), 2, 4),
            KOVOxaErrorTypeERROR_IN_FILE_READ);
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}));
}

struct RefusedCase {
  const char* What;
  bool Write;
  bool NullData;
  int Size;
  int Count;
  // Its type is also the value the call itself must return.
  Error Published;
};

// Sizes and counts are chosen to defeat a check of the product alone: -4 times -4 is a plausible
// 16, and 65536 times 65536 is 2^32, which wraps to 0 in 32 bits. A bad length is a file error
// when reading, but a refused allocation of "Buffer" when writing.
const RefusedCase kRefused[] = {
    {"read null", false, true, 4, 1, {KOVOxaErrorTypeNULL_POINTER, "data", -1}},
    {"write null", true, true, 4, 1, {KOVOxaErrorTypeNULL_POINTER, "data", -1}},
    {"read empty", false, false, 4, 0, {KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}},
    {"read negative", false, false, -4, 2, {KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}},
    {"read both negative", false, false, -4, -4, {KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}},
    {"read overflow", false, false, 65536, 65536, {KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}},
    {"write empty", true, false, 0, 3, {KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "Buffer", -1}},
    {"write overflow",
     true,
     false,
     65536,
     65536,
     {KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "Buffer", -1}},
};

TEST_F(BinFile, RefusedArguments) {
  char data[16] = {};
  for (const RefusedCase& c : kRefused) {
    char* pointer = c.NullData ? nullptr : data;
    const KOVOxaErrorType type = c.Write ? KOVOxaWriteBin(_Fd, pointer, c.Size, c.Count)
                                         : KOVOxaReadBin(_Fd, pointer, c.Size, c.Count);
    EXPECT_EQ(type, c.Published.Type) << c.What;
    EXPECT_EQ(KOVTakePublishedError(), c.Published) << c.What;
  }
  // None of the refused writes may have put a byte in the file.
  EXPECT_TRUE(Contents().empty());
}

TEST_F(BinFile, WriteTracesTheRefusedBuffer) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  char data[4] = {};
  EXPECT_EQ(KOVOxaWriteBin(_Fd, data, 4, 0), KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // trace and leaves the rest of the error block unchecked.
  EXPECT_EQ(capture.Text().rfind("Bad allocation length -> Buffer\n\n****", 0), 0u)
      << capture.Text();
}

TEST_F(BinFile, WriteFailureOnAReadOnlyDescriptor) {
  // The file is opened a second time without write access, so the arguments are valid and the
  // failure comes from the system's write.
  const int readOnly = open(_Name.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  int32_t value = 7;
  EXPECT_EQ(KOVOxaWriteBin(readOnly, reinterpret_cast<char*>(&value), 4, 1),
            KOVOxaErrorTypeERROR_IN_FILE_WRITE);
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeERROR_IN_FILE_WRITE, "", 0}));
  EXPECT_EQ(KOVOxaReadBin(-1, reinterpret_cast<char*>(&value), 4, 1),
            KOVOxaErrorTypeERROR_IN_FILE_READ);
  close(readOnly);
}

// Inside an operation the type is still returned, and the caller's guard finishes the error.
HRESULT ReadInside(int iFd) {
  KOVOXA_GUARD;
  int32_t value = 0;
  { KOVOXA_CALL_TYPE(KOVOxaReadBin(iFd, reinterpret_cast<char*>(&value), 4, 1)); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

TEST_F(BinFile, NestedFailureKeepsItsType) {
  // The file is still empty, so the read gets 0 of its 4 bytes.
  EXPECT_EQ(ReadInside(_Fd), E_FAIL);
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeERROR_IN_FILE_READ, "", 0}));
}

TEST(ByteReversal, Ubxswap) {
  // Size is the bytes in one element and Count the number of elements. With 3 and 1, only the
  // first three of the six bytes are reversed. A size of 1 changes nothing, and a zero or negative
  // size or a zero count must leave the bytes alone.
  struct {
    std::vector<unsigned char> In;
    int Size;
    int Count;
    std::vector<unsigned char> Out;
  } const cases[] = {
      {{1, 2, 3, 4, 5, 6}, 3, 2, {3, 2, 1, 6, 5, 4}},
      {{1, 2, 3, 4, 5, 6}, 2, 3, {2, 1, 4, 3, 6, 5}},
      {{1, 2, 3, 4, 5, 6}, 6, 1, {6, 5, 4, 3, 2, 1}},
      {{1, 2, 3, 4, 5, 6}, 3, 1, {3, 2, 1, 4, 5, 6}},
      {{1, 2, 3, 4, 5, 6}, 1, 6, {1, 2, 3, 4, 5, 6}},
      {{1, 2, 3, 4, 5, 6}, 0, 6, {1, 2, 3, 4, 5, 6}},
      {{1, 2, 3, 4, 5, 6}, -2, 3, {1, 2, 3, 4, 5, 6}},
      {{1, 2, 3, 4, 5, 6}, 2, 0, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes = c.In;
    ubxswap(bytes.data(), c.Size, c.Count);
    EXPECT_EQ(bytes, c.Out) << c.Size << " x " << c.Count;
  }
  // Nothing is compared here: the case passes if the call returns without touching the null
  // pointer.
  ubxswap(nullptr, 4, 4);
}

} // namespace
