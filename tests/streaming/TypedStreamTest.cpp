/*
 * Exercises the typed reads and writes of KOVOxaStreamNew, laid over a memory or file byte stream
 * that holds the raw bytes. A write puts values down in host order whatever the conversion flag
 * says, while a read with the flag set reverses the bytes of each number, or of each part of a
 * complex. Most cases either compare the written bytes with a hex fixture or read a hex fixture
 * back and compare values. Calls on one stream move through the same run of bytes, so reads must
 * follow the order of the writes, after a rewind where the test wrote first. Refused calls return
 * E_FAIL and are paired with the error number and text they leave.
 */
#include "KOVStreamTestSupport.h"

#include "KOVFileStream.h"
#include "KOVMemoryStream.h"
#include "KOVOxaStreamNew.h"
#include "KOVOxaTraces.h"
#include "KOVTrace.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
class TypedStream : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so on a big-endian host no
    // fixture is compared at all.
    ASSERT_TRUE(KOVHostIsLittleEndian()) << "the byte fixtures are written for little-endian hosts";
  }
};

// Comparing the object's bytes rather than its value lets a reversed float or double be checked
// even when its bit pattern is NaN, which never compares equal to itself.
template <class T> std::string BytesOf(const T& iValue) {
  return std::string(reinterpret_cast<const char*>(&iValue), sizeof(T));
}

// Reads one T from iHex, with the conversion flag as given, and returns its bytes in memory.
template <class T> std::string ReadAs(const char* iHex, unsigned char iConversion) {
  std::string fixture = KOVHexBytes(iHex);
  KOVMemoryStream bytes(fixture.data(), fixture.size());
  KOVOxaStreamNew stream(bytes);
  stream.SetConversion(iConversion);
  // Zero-filled so that a failed read still returns defined bytes. The check below is EXPECT
  // because ASSERT needs a function returning void.
  T value{};
  EXPECT_EQ(stream.Read(value), S_OK);
  return BytesOf(value);
}

// Reads iNumber T from iHex, and returns their bytes in memory.
template <class T>
std::string ReadArrayAs(const char* iHex, unsigned int iNumber, unsigned char iConversion) {
  std::string fixture = KOVHexBytes(iHex);
  KOVMemoryStream bytes(fixture.data(), fixture.size());
  KOVOxaStreamNew stream(bytes);
  stream.SetConversion(iConversion);
  // Room for four elements: a larger iNumber would overrun the array in the read and again in the
  // returned string.
  T values[4] = {};
  EXPECT_EQ(stream.Read(values, iNumber), S_OK);
  return std::string(reinterpret_cast<const char*>(values), sizeof(T) * iNumber);
}
} // namespace

TEST_F(TypedStream, WritesEveryKindInHostOrder) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  s.SetConversion(1); // writes never consult it
  const short shorts[2] = {0x1234, -1};
  const double doubles[1] = {1.0};
  // A complex is stored as its real part, then its imaginary part: 1.0 gives 000000000000f03f,
  // then -2.0 gives 00000000000000c0.
  const KOVMathComplex complexes[1] = {KOVMathComplex(1.0, -2.0)};
  EXPECT_EQ(s.Write('a'), S_OK);
  EXPECT_EQ(s.Write(static_cast<unsigned char>(0xfe)), S_OK);
  EXPECT_EQ(s.Write(static_cast<short>(0x1234)), S_OK);
  EXPECT_EQ(s.Write(static_cast<unsigned short>(0xabcd)), S_OK);
  EXPECT_EQ(s.Write(0x01020304), S_OK);
  EXPECT_EQ(s.Write(0x80000001u), S_OK);
  EXPECT_EQ(s.Write(1.0f), S_OK);
  EXPECT_EQ(s.Write(-2.0), S_OK);
  EXPECT_EQ(s.Write(KOVMathComplexf(1.0f, 2.0f)), S_OK);
  EXPECT_EQ(s.Write(shorts, 2), S_OK);
  EXPECT_EQ(s.Write(doubles, 1), S_OK);
  EXPECT_EQ(s.Write(complexes, 1), S_OK);
  // For characters a count of 0 means the whole string with its NUL: "ab" gives 61 62 00 and ""
  // gives a lone 00. A nonzero count writes just that many characters and no NUL, so "abcdef" with
  // 3 gives 61 62 63.
  EXPECT_EQ(s.Write("ab", 0), S_OK);
  EXPECT_EQ(s.Write("", 0), S_OK);
  EXPECT_EQ(s.Write("abcdef", 3), S_OK);
  EXPECT_EQ(bytes.Bytes(), KOVHexBytes("61 fe 3412 cdab 04030201 01000080 0000803f"
                                       "00000000000000c0 0000803f00000040 3412 ffff"
                                       "000000000000f03f 000000000000f03f00000000000000c0"
                                       "616200 00 616263"));
}

TEST_F(TypedStream, ReadsBothByteOrders) {
  // Stored is read twice: with the flag at 0 memory must hold Plain, the same bytes, and with the
  // flag at 1 it must hold Reversed. One-byte kinds have the same text in all three columns.
  struct Case {
    const char* Kind;
    std::string (*Read)(const char*, unsigned char);
    const char* Stored;
    const char* Plain;
    const char* Reversed;
  } cases[] = {
      {"char", ReadAs<char>, "7f", "7f", "7f"},
      {"unsigned char", ReadAs<unsigned char>, "80", "80", "80"},
      {"short", ReadAs<short>, "1234", "1234", "3412"},
      {"unsigned short", ReadAs<unsigned short>, "ff01", "ff01", "01ff"},
      {"int", ReadAs<int>, "01020304", "01020304", "04030201"},
      {"unsigned int", ReadAs<unsigned int>, "a0b0c0d0", "a0b0c0d0", "d0c0b0a0"},
      {"float", ReadAs<float>, "3f800000", "3f800000", "0000803f"},
      {"double", ReadAs<double>, "0102030405060708", "0102030405060708", "0807060504030201"},
      {"complexf", ReadAs<KOVMathComplexf>, "01020304 05060708", "01020304 05060708",
       "04030201 08070605"},
      {"complex", ReadAs<KOVMathComplex>, "0102030405060708 1112131415161718",
       "0102030405060708 1112131415161718", "0807060504030201 1817161514131211"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    EXPECT_EQ(c.Read(c.Stored, 0), KOVHexBytes(c.Plain));
    EXPECT_EQ(c.Read(c.Stored, 1), KOVHexBytes(c.Reversed));
  }
  // Known values: 00000001 read reversed is 1; 3ff0000000000000 reversed is 1.0.
  int one = 0;
  // The temporary string lives until the end of the full expression, so the pointer from data() is
  // still valid while memcpy runs.
  std::memcpy(&one, ReadAs<int>("00000001", 1).data(), 4);
  EXPECT_EQ(one, 1);
  double dOne = 0;
  std::memcpy(&dOne, ReadAs<double>("3ff0000000000000", 1).data(), 8);
  EXPECT_EQ(dOne, 1.0);
}

TEST_F(TypedStream, ArraysReverseEachElementOrEachPart) {
  // Elements keep their places and only their own bytes turn round, so the big-endian numbers 1,
  // 2, 3 arrive as host ints 1, 2, 3.
  EXPECT_EQ(ReadArrayAs<int>("00000001 00000002 00000003", 3, 1),
            KOVHexBytes("01000000 02000000 03000000"));
  EXPECT_EQ(ReadArrayAs<int>("00000001 00000002", 2, 0), KOVHexBytes("00000001 00000002"));
  EXPECT_EQ(ReadArrayAs<short>("0102 0304", 2, 1), KOVHexBytes("0201 0403"));
  EXPECT_EQ(ReadArrayAs<unsigned short>("0102 0304", 2, 1), KOVHexBytes("0201 0403"));
  EXPECT_EQ(ReadArrayAs<unsigned int>("01020304", 1, 1), KOVHexBytes("04030201"));
  EXPECT_EQ(ReadArrayAs<float>("01020304 05060708", 2, 1), KOVHexBytes("04030201 08070605"));
  EXPECT_EQ(ReadArrayAs<double>("0102030405060708 1112131415161718", 2, 1),
            KOVHexBytes("0807060504030201 1817161514131211"));
  // Two complexes are four floats, each reversed where it stands. Reversing a whole 8-byte element
  // would put 08070605 first and so swap real and imaginary parts.
  EXPECT_EQ(ReadArrayAs<KOVMathComplexf>("01020304 05060708 11121314 15161718", 2, 1),
            KOVHexBytes("04030201 08070605 14131211 18171615"));
  EXPECT_EQ(ReadArrayAs<KOVMathComplex>("0102030405060708 1112131415161718", 1, 1),
            KOVHexBytes("0807060504030201 1817161514131211"));
  EXPECT_EQ(ReadArrayAs<unsigned char>("010203", 3, 1), KOVHexBytes("010203"));
  EXPECT_EQ(ReadArrayAs<char>("010203", 3, 1), KOVHexBytes("010203"));
}

TEST_F(TypedStream, CountThenArrayRoundTrip) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  const int values[3] = {7, -8, 9};
  ASSERT_EQ(s.Write(3), S_OK);
  ASSERT_EQ(s.Write(values, 3), S_OK);
  ASSERT_EQ(s.Write(0x40u), S_OK);
  // The array write stores no count of its own: 4 bytes for the count, 12 for three ints and 4 for
  // the tail make 20.
  EXPECT_EQ(bytes.Size(), 20u);
  bytes.Rewind();
  int count = 0, back[3] = {};
  unsigned int tail = 0;
  ASSERT_EQ(s.Read(count), S_OK);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(s.Read(back, 3), S_OK);
  EXPECT_EQ(back[1], -8);
  ASSERT_EQ(s.Read(tail), S_OK);
  EXPECT_EQ(tail, 0x40u);
}

TEST_F(TypedStream, ShortTransfersFail) {
  std::string fixture = KOVHexBytes("010203");
  {
    KOVMemoryStream bytes(fixture.data(), 3);
    KOVOxaStreamNew s(bytes);
    int i = 0;
    // An int needs 4 bytes and only 3 are there.
    EXPECT_EQ(s.Read(i), E_FAIL);
    KOVExpectError(6, "iSize != oSize");
  }
  {
    KOVMemoryStream bytes(fixture.data(), 3);
    KOVOxaStreamNew s(bytes);
    short two[2];
    EXPECT_EQ(s.Read(two, 2), E_FAIL);
    KOVExpectError(6, "iSize != oSize");
    KOVMathComplex c;
    // This runs on the stream the failed array read has already used. A complex needs 16 bytes, so
    // it comes up short wherever that read stopped.
    EXPECT_EQ(s.Read(c), E_FAIL);
    KOVExpectError(6, "iSize != oSize");
  }
  {
    KOVMemoryStream bytes(fixture.data(), 3);
    KOVOxaStreamNew s(bytes);
    char chars[4];
    EXPECT_EQ(s.Read(chars, 4), E_FAIL);
    KOVExpectError(6, "iSize != oSize");
  }
  KOVMemoryStream full;
  // The int takes 4 of the 5 bytes, leaving room for one at most. The double and the two floats
  // need 8 each, and "long" needs 5 with its NUL, so none of them fits.
  full.SetWriteLimit(5);
  KOVOxaStreamNew s(full);
  EXPECT_EQ(s.Write(1), S_OK);
  EXPECT_EQ(s.Write(2.0), E_FAIL);
  KOVExpectError(6, "iSize != oSize");
  const float floats[2] = {1, 2};
  EXPECT_EQ(s.Write(floats, 2), E_FAIL);
  KOVExpectError(6, "iSize != oSize");
  EXPECT_EQ(s.Write("long", 0), E_FAIL);
  KOVExpectError(6, "iSize != oSize");
}

TEST_F(TypedStream, NullArraysAndZeroCounts) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  const int* none = nullptr;
  int values[2] = {1, 2};
  EXPECT_EQ(s.Write(values, 0), S_OK);
  EXPECT_EQ(bytes.Size(), 0u);
  // The null check comes before the count is looked at: a null array is refused even for zero
  // elements, whereas a valid array with count 0 succeeds and moves nothing.
  EXPECT_EQ(s.Write(none, 0), E_FAIL);
  KOVExpectError(3, "iValues");
  EXPECT_EQ(s.Write(none, 2), E_FAIL);
  KOVExpectError(3, "iValues");
  EXPECT_EQ(s.Write(static_cast<const char*>(nullptr), 0), E_FAIL);
  KOVExpectError(3, "iValues");
  EXPECT_EQ(s.Read(values, 0), S_OK);
  EXPECT_EQ(s.Read(static_cast<double*>(nullptr), 1), E_FAIL);
  KOVExpectError(3, "oValues");
  char chars[2];
  // Unlike the int array above, a character read refuses a count of 0. The write's meaning of 0,
  // up to the NUL, has no counterpart in this overload; strings are read through the const char*
  // one.
  EXPECT_EQ(s.Read(chars, 0), E_FAIL);
  KOVExpectError(6, "iNumber==0");
  EXPECT_EQ(s.Read(static_cast<char*>(nullptr), 1), E_FAIL);
  KOVExpectError(3, "oValues");
  // The buffer operations do nothing here.
  EXPECT_EQ(s.GetPosition(), 0u);
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.SetPosition(12), S_OK);
  EXPECT_EQ(s.Clear(), S_OK);
}

TEST_F(TypedStream, StringReadsShareOneGrowingBuffer) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  // The lengths sit on either side of the initial 1024-byte buffer: 1023 characters and a NUL just
  // fill it, while 1024 and a NUL need 1025 bytes and force growth to 2048.
  const std::string s1023(1023, 'a'), s1024(1024, 'b'), big(100000, 'c');
  ASSERT_EQ(s.Write(s1023.c_str(), 0), S_OK);
  ASSERT_EQ(s.Write("", 0), S_OK);
  ASSERT_EQ(s.Write(s1024.c_str(), 0), S_OK);
  ASSERT_EQ(s.Write("short", 0), S_OK);
  ASSERT_EQ(s.Write(big.c_str(), 0), S_OK);
  ASSERT_EQ(s.Write("ab", 0), S_OK);
  bytes.Rewind();
  EXPECT_EQ(s.GetStringBufferLength(), 1024u);
  const char* first = nullptr;
  ASSERT_EQ(s.Read(first), S_OK);
  // Compared before the next string read, because that read overwrites the buffer this pointer
  // refers to.
  EXPECT_EQ(first, s1023);
  EXPECT_EQ(s.GetStringBufferLength(), 1024u);
  const char* second = nullptr;
  ASSERT_EQ(s.Read(second), S_OK);
  // On two const char* values EXPECT_EQ compares addresses, so this proves the buffer was reused;
  // EXPECT_STREQ then checks the text. A caller that wants to keep a string must copy it before
  // reading another.
  EXPECT_EQ(second, first);
  EXPECT_STREQ(second, "");
  const char* third = nullptr;
  ASSERT_EQ(s.Read(third), S_OK);
  EXPECT_EQ(third, s1024);
  EXPECT_EQ(s.GetStringBufferLength(), 2048u);
  const char* fourth = nullptr;
  ASSERT_EQ(s.Read(fourth), S_OK);
  EXPECT_EQ(fourth, third);
  EXPECT_STREQ(fourth, "short");
  const char* fifth = nullptr;
  ASSERT_EQ(s.Read(fifth), S_OK);
  EXPECT_EQ(fifth, big);
  // 100000 characters and a NUL need 100001 bytes; doubling from 2048 passes 65536 and stops at
  // 131072.
  EXPECT_EQ(s.GetStringBufferLength(), 131072u);
  const char* sixth = nullptr;
  ASSERT_EQ(s.Read(sixth), S_OK);
  EXPECT_EQ(sixth, fifth);
  // Looks at the full buffer, not just the text: the 131070 bytes after "ab" must be zero, with no
  // 'c' left over from the long string.
  EXPECT_EQ(std::string(sixth, 131072), std::string("ab") + std::string(131070, '\0'));
}

TEST_F(TypedStream, StringReadFailures) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  std::string fixture = "no end";
  KOVMemoryStream bytes(fixture.data(), fixture.size());
  KOVOxaStreamNew s(bytes);
  // The output pointer must be null on entry to a string read. This one is not, so the read is
  // refused and the pointer keeps its value.
  const char* set = "x";
  {
    KOVTraceCapture capture;
    EXPECT_EQ(s.Read(set), E_FAIL);
    EXPECT_NE(capture.Text().find("oValues not NULL\n"), std::string::npos);
  }
  KOVExpectError(6, "oValues");
  EXPECT_STREQ(set, "x");
  const char* text = nullptr;
  EXPECT_EQ(s.Read(text), E_FAIL); // the data end before a NUL
  KOVExpectError(6, "iSize != oSize");
  // A failed read leaves the pointer null, so the same variable can be passed to another string
  // read.
  EXPECT_EQ(text, nullptr);
  // With error display off the trace line is left out.
  int previous = KOVOxaDisplayError(0);
  {
    KOVTraceCapture capture;
    EXPECT_EQ(s.Read(set), E_FAIL);
    EXPECT_EQ(capture.Text().find("oValues not NULL"), std::string::npos);
  }
  // Puts back the setting returned by the earlier call, so that error display does not stay off
  // after this test.
  KOVOxaDisplayError(previous);
}

TEST_F(TypedStream, StringBufferStaysBoundedAndCleanAfterATruncatedString) {
  const std::string unterminated(5000, 'z');
  KOVMemoryStream bytes(unterminated.data(), unterminated.size());
  KOVOxaStreamNew s(bytes);
  const char* text = nullptr;
  EXPECT_EQ(s.Read(text), E_FAIL);
  KOVExpectError(6, "iSize != oSize");
  EXPECT_EQ(text, nullptr);
  // Grown only as far as bytes arrived: the first length past 5000 bytes.
  EXPECT_EQ(s.GetStringBufferLength(), 8192u);
  // The next string read hands out a buffer with nothing left of the truncated one.
  unsigned long moved = 0;
  // The count of 3 includes the NUL. The failed read used up all 5000 bytes, so these land at
  // offset 5000, and the seek below goes back to their start.
  bytes.Write("ok", 3, &moved);
  ASSERT_EQ(bytes.Seek(5000), S_OK);
  ASSERT_EQ(s.Read(text), S_OK);
  EXPECT_EQ(std::string(text, 8192), std::string("ok") + std::string(8190, '\0'));
}

TEST_F(TypedStream, RemainingBytesComeFromTheByteStream) {
  KOVMemoryStream bytes("abcdef", 6);
  KOVOxaStreamNew s(bytes);
  unsigned long long remaining = 0;
  ASSERT_EQ(s.GetRemaining(remaining), S_OK);
  EXPECT_EQ(remaining, 6u);
  short v;
  ASSERT_EQ(s.Read(v), S_OK);
  // The typed read advanced the byte stream by the 2 bytes of a short, leaving 6 - 2 = 4.
  ASSERT_EQ(s.GetRemaining(remaining), S_OK);
  EXPECT_EQ(remaining, 4u);
}

TEST_F(TypedStream, FileRoundTripInTheOtherOrder) {
  char path[] = "/tmp/kovtypedstreamXXXXXX";
  // mkstemp fills in the X characters in place, hence the writable array, and returns an open
  // descriptor. That is closed at once because the file is reopened by its path.
  close(mkstemp(path));
  {
    KOVFileStream file;
    ASSERT_EQ(file.Open(path, KOVFileStream::WriteTruncate), S_OK);
    // Big-endian data: the int 5, the double 5.0 (4014000000000000), then "A" with its NUL. The
    // conversion flag must turn the two numbers round and leave the characters in order.
    std::string fixture = KOVHexBytes("00000005 4014000000000000 41 00");
    unsigned long moved = 0;
    file.Write(fixture.data(), fixture.size(), &moved);
    ASSERT_EQ(moved, fixture.size());
  }
  KOVFileStream file;
  ASSERT_EQ(file.Open(path, KOVFileStream::ReadOnly), S_OK);
  KOVOxaStreamNew s(file);
  s.SetConversion(1);
  int i = 0;
  double d = 0;
  const char* text = nullptr;
  ASSERT_EQ(s.Read(i), S_OK);
  ASSERT_EQ(s.Read(d), S_OK);
  ASSERT_EQ(s.Read(text), S_OK);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(d, 5.0);
  EXPECT_STREQ(text, "A");
  std::remove(path);
}

namespace {
// Each enumeration: written as its 4 bytes (scalar and array), read back in both orders.
template <class E> void CheckEnumeration(const char* iName) {
  SCOPED_TRACE(iName);
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  // 0x01020304 has four different bytes, so any wrong byte order shows up in the comparison.
  const E values[2] = {static_cast<E>(0x01020304), static_cast<E>(7)};
  ASSERT_EQ(s.Write(values[1]), S_OK);
  ASSERT_EQ(s.Write(values, 2), S_OK);
  EXPECT_EQ(bytes.Bytes(), KOVHexBytes("07000000 04030201 07000000"));
  bytes.Rewind();
  E one{};
  E two[2] = {};
  ASSERT_EQ(s.Read(one), S_OK);
  ASSERT_EQ(s.Read(two, 2), S_OK);
  EXPECT_EQ(one, values[1]);
  EXPECT_EQ(two[0], values[0]);
  bytes.Rewind();
  s.SetConversion(1);
  ASSERT_EQ(s.Read(one), S_OK);
  ASSERT_EQ(s.Read(two, 2), S_OK);
  // The stored bytes 07 00 00 00 reversed are 00 00 00 07, which a little-endian host reads as
  // 0x07000000. In the same way 04 03 02 01 becomes 0x04030201.
  EXPECT_EQ(static_cast<int>(one), 0x07000000);
  EXPECT_EQ(static_cast<int>(two[0]), 0x04030201);
  EXPECT_EQ(static_cast<int>(two[1]), 0x07000000);
  E* none = nullptr;
  EXPECT_EQ(s.Read(none, 1), E_FAIL);
  KOVExpectError(3, "oValues");
  // The three values, 12 bytes in all, have been read by now, so one more read finds the stream at
  // its end.
  EXPECT_EQ(s.Read(one), E_FAIL);
  KOVExpectError(6, "iSize != oSize");
}
} // namespace

TEST_F(TypedStream, EveryEnumerationIsFourBytesInBothOrders) {
// The list macros apply this to each enumeration they name; #E turns the type's name into the
// trace text that identifies a failing one.
#define KOV_CHECK_ENUMERATION(E) CheckEnumeration<E>(#E);
  KOVOXA_STREAM_SECOND_ENUMERATIONS(KOV_CHECK_ENUMERATION)
  KOVOXA_STREAM_FIRST_ENUMERATIONS(KOV_CHECK_ENUMERATION)
#undef KOV_CHECK_ENUMERATION
}

TEST_F(TypedStream, EnumerationsAndIntegersInterchange) {
  KOVMemoryStream bytes;
  KOVOxaStreamNew s(bytes);
  // Each value is written as one type and read back as another: enumeration to int, unsigned int
  // to enumeration, and combined flags to enumeration. This works because all of them are stored
  // as the same 4 bytes with no type mark.
  ASSERT_EQ(s.Write(KOVOxaDataTypeEntity), S_OK);
  ASSERT_EQ(s.Write(static_cast<unsigned int>(KOVOxaMathTypeLast)), S_OK);
  ASSERT_EQ(s.Write(KOVOxaStatusDead | KOVOxaStatusExternalLinked), S_OK);
  bytes.Rewind();
  // Starts at a value other than the expected 1, so a read that stored nothing would be noticed.
  int dataType = -1;
  KOVOxaMathType mathType = KOVOxaMathTypeScalar;
  KOVOxaStatus status = KOVOxaStatusDisplayed;
  ASSERT_EQ(s.Read(dataType), S_OK);
  ASSERT_EQ(s.Read(mathType), S_OK);
  ASSERT_EQ(s.Read(status), S_OK);
  EXPECT_EQ(dataType, 1);
  EXPECT_EQ(mathType, KOVOxaMathTypeLast);
  // 136 is 0x88, the two flags combined; the cast allows the comparison with a plain number.
  EXPECT_EQ(static_cast<int>(status), 136);
}
