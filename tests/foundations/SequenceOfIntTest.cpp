/*
 * Tests a sequence of ints in memory and on byte streams. In memory it checks order, copying,
 * comparison, hashing and bad subscripts. The stream form is a 4-byte count followed by 4 bytes
 * for each value, and the reading tests feed it valid, byte-swapped, cut and false data. A stream
 * that knows its size lets a false count be refused before memory is taken; one that does not is
 * read in pieces until the data runs out. Either way the failed read leaves the sequence empty and
 * an error recorded.
 */
#include "KOVStreamTestSupport.h"

#include "KOVMemoryStream.h"
#include "KOVOxaStreamNew.h"
#include "KOVZynSequenceOfInt.h"

#include <vector>

namespace {
class SequenceOfInt : public KOVErrorFixture {};

std::vector<int> Values(const KOVZynSequenceOfInt& iSequence) {
  std::vector<int> values;
  for (int i = 0; i < iSequence.Size(); ++i)
    values.push_back(iSequence[static_cast<unsigned int>(i)]);
  return values;
}

// Replaces the old contents. A failed ASSERT leaves only Fill: the test is marked as failed, but
// its caller goes on.
void Fill(KOVZynSequenceOfInt& oSequence, const std::vector<int>& iValues) {
  oSequence.Empty();
  for (int v : iValues)
    ASSERT_EQ(oSequence.Append(v), S_OK);
}

// A byte stream over fixed bytes that cannot tell how many bytes it holds, and counts how many
// bytes it was asked for in one read at most.
class OpaqueStream : public KOVStream {
public:
  explicit OpaqueStream(const std::string& iBytes) : _Bytes(iBytes) {}
  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override {
    // Notes the size asked for, not the size delivered, since that is what shows how much a reader
    // was ready to take at once.
    if (iSize > _LargestRead)
      _LargestRead = iSize;
    // Near the end it hands out what is left and returns E_FAIL: with 8 bytes left, a request for
    // 65536 yields 8.
    unsigned long n = iSize < _Bytes.size() - _Position ? iSize : _Bytes.size() - _Position;
    _Bytes.copy(oBuffer, n, _Position);
    _Position += n;
    *oRead = n;
    return n == iSize ? S_OK : E_FAIL;
  }
  HRESULT Write(const char*, unsigned long, unsigned long* oWritten) override {
    *oWritten = 0;
    return E_FAIL;
  }
  HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }
  unsigned long _LargestRead = 0;

private:
  std::string _Bytes;
  size_t _Position = 0;
};
} // namespace

TEST_F(SequenceOfInt, BuildsInOrderAndCompares) {
  KOVZynSequenceOfInt a, b, empty1, empty2;
  EXPECT_EQ(a.Prepend(3), S_OK);
  EXPECT_EQ(a.Append(5), S_OK);
  EXPECT_EQ(a.Prepend(1), S_OK);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 3, 5}));
  // Compare gives 1 for equal and 0 otherwise, but two empty sequences also give 0, so a 0 alone
  // does not prove that the contents differ.
  EXPECT_EQ(empty1.Compare(empty2), 0u);
  EXPECT_EQ(empty1.Hash(), 0u);
  EXPECT_EQ(b.Copy(a), S_OK);
  EXPECT_EQ(a.Compare(b), 1u);
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_NE(a.Hash(), 0u);
  Fill(b, {5, 3, 1});
  EXPECT_EQ(a.Compare(b), 0u);
  // A prefix of the other sequence does not count as equal.
  Fill(b, {1, 3});
  EXPECT_EQ(a.Compare(b), 0u);
  EXPECT_EQ(a.Copy(a), S_OK); // itself: unchanged
  EXPECT_EQ(Values(a), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(a.Copy(empty1), S_OK);
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Compare(empty1), 0u);
  EXPECT_EQ(a.Hash(), 0u);
}

TEST_F(SequenceOfInt, SubscriptOutOfRangeRecordsAndYieldsZero) {
  KOVZynSequenceOfInt s;
  EXPECT_EQ(s[0], 0);
  KOV_EXPECT_ERROR(6, "iSubscript<0 || iSubscript>=_Size");
  Fill(s, {7, 8});
  EXPECT_EQ(s[1], 8);
  EXPECT_EQ(s[2], 0);
  KOV_EXPECT_ERROR(6, "iSubscript<0 || iSubscript>=_Size");
  // Read as a signed int this is -1, so it tries the lower end of the range, as s[2] tried the
  // upper one.
  EXPECT_EQ(s[0xFFFFFFFFu], 0);
  KOV_EXPECT_ERROR(6, "iSubscript<0 || iSubscript>=_Size");
  EXPECT_EQ(Values(s), (std::vector<int>{7, 8}));
}

TEST_F(SequenceOfInt, StreamsCountThenValuesAndReadsBack) {
  ASSERT_TRUE(KOVHostIsLittleEndian());
  KOVMemoryStream bytes;
  KOVOxaStreamNew stream(bytes);
  KOVZynSequenceOfInt s, empty, back;
  Fill(s, {1, -2, 0x01020304});
  ASSERT_EQ(s.Stream(stream), S_OK);
  ASSERT_EQ(empty.Stream(stream), S_OK);
  // The count 3, then 1, -2 (feffffff) and 0x01020304 with the low byte first; the last four bytes
  // are the empty sequence's count of 0.
  EXPECT_EQ(bytes.Bytes(), KOVHexBytes("03000000 01000000 feffffff 04030201 00000000"));
  bytes.Rewind();
  // Four old values, one more than the stream brings, so that anything left over would show in the
  // comparison.
  Fill(back, {9, 9, 9, 9});
  ASSERT_EQ(back.Unstream(stream), S_OK);
  EXPECT_EQ(back.Compare(s), 1u);
  ASSERT_EQ(back.Unstream(stream), S_OK); // count 0: nothing more read, empty
  EXPECT_EQ(back.Size(), 0);
  EXPECT_EQ(bytes.Position(), bytes.Size());
}

TEST_F(SequenceOfInt, UnstreamsTheOtherByteOrder) {
  KOVMemoryStream bytes(KOVHexBytes("00000002 00000001 fffffffe").data(), 12);
  KOVOxaStreamNew stream(bytes);
  // The conversion has to cover the count as well as the values: unswapped on a little-endian
  // host, 00000002 would read as 33554432.
  stream.SetConversion(1);
  KOVZynSequenceOfInt s;
  ASSERT_EQ(s.Unstream(stream), S_OK);
  EXPECT_EQ(Values(s), (std::vector<int>{1, -2}));
}

TEST_F(SequenceOfInt, DamagedStreamsFailAndLeaveItEmpty) {
  // Counts are stored low byte first: ffffffff is -1, 00000080 the lowest int and ffffff7f
  // 2147483647. A count of 2 needs 8 bytes where only 4 follow. A count that cannot be read gives
  // type 6, one that cannot be met gives type 7.
  struct Case {
    const char* Bytes;
    int Type;
    const char* Text;
  } cases[] = {
      {"", 6, "iSize != oSize"},                             // no count
      {"0200", 6, "iSize != oSize"},                         // truncated count
      {"ffffffff", 7, "_Storage = new int[_Size]"},          // negative count
      {"00000080", 7, "_Storage = new int[_Size]"},          // most negative
      {"02000000 01000000", 7, "_Storage = new int[_Size]"}, // more values than bytes
      {"ffffff7f 01000000", 7, "_Storage = new int[_Size]"}, // huge count, no allocation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    std::string fixture = KOVHexBytes(c.Bytes);
    KOVMemoryStream bytes(fixture.data(), fixture.size());
    KOVOxaStreamNew stream(bytes);
    KOVZynSequenceOfInt s;
    // Old values are put in first, so that a size of 0 afterwards shows that the failure cleared
    // them.
    Fill(s, {4, 5});
    EXPECT_EQ(s.Unstream(stream), E_FAIL);
    KOV_EXPECT_ERROR(c.Type, c.Text);
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Hash(), 0u);
  }
}

TEST_F(SequenceOfInt, StreamThatCannotTellItsSizeIsReadInBoundedPieces) {
  // A huge count fails at the end of the data, having asked for little memory.
  {
    OpaqueStream bytes(KOVHexBytes("ffffff7f 01000000 02000000"));
    KOVOxaStreamNew stream(bytes);
    KOVZynSequenceOfInt s;
    EXPECT_EQ(s.Unstream(stream), E_FAIL);
    // The two values present can be read, then the data ends. The error is therefore that of a
    // short read, not the allocation error that a stream of known size gives for the same count.
    KOV_EXPECT_ERROR(6, "iSize != oSize");
    EXPECT_EQ(s.Size(), 0);
    EXPECT_LE(bytes._LargestRead, 65536u);
  }
  // A long valid sequence comes back whole and exact.
  std::string fixture;
  // Makes 400012 bytes of values, which is not a whole number of 65536-byte pieces, so both the
  // joins between pieces and a short last piece are tried.
  const int count = 100003;
  // Count and values are written in the host's own byte order, which fits a stream on which no
  // conversion was set.
  fixture.append(reinterpret_cast<const char*>(&count), 4);
  for (int i = 0; i < count; ++i)
    fixture.append(reinterpret_cast<const char*>(&i), 4);
  OpaqueStream bytes(fixture);
  KOVOxaStreamNew stream(bytes);
  KOVZynSequenceOfInt s;
  ASSERT_EQ(s.Unstream(stream), S_OK);
  ASSERT_EQ(s.Size(), count);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[50000], 50000);
  EXPECT_EQ(s[count - 1], count - 1);
}

TEST_F(SequenceOfInt, StreamFailuresKeepTheCalleesError) {
  KOVMemoryStream bytes;
  // Leaves room for the 4-byte count and 2 bytes of the first value, so the write breaks off
  // inside the values and those 6 bytes stay in the stream.
  bytes.SetWriteLimit(6);
  KOVOxaStreamNew stream(bytes);
  KOVZynSequenceOfInt s;
  Fill(s, {1, 2});
  EXPECT_EQ(s.Stream(stream), E_FAIL); // the count fits, the values do not
  KOV_EXPECT_ERROR(6, "iSize != oSize");
  EXPECT_EQ(bytes.Size(), 6u);
}
