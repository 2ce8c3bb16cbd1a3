// The in-memory typed stream: growth, bounded reads, ownership of its storage.
#include "KOVStreamTestSupport.h"

#include "KOVOxaStreamOld.h"
#include "KOVOxaStreamNew.h"
#include "KOVMemoryStream.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
using StreamBuffer = KOVErrorFixture;
} // namespace

TEST_F(StreamBuffer, GrowsInWholeUnitsOfTheValueWritten) {
  KOVOxaStreamOld s;
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_EQ(s.Write(7), S_OK);
  EXPECT_EQ(s.GetSize(), 65536u);
  EXPECT_EQ(s.GetPosition(), 4u);

  KOVOxaStreamOld big;
  std::vector<char> bytes(65537, 'x');
  EXPECT_EQ(big.Write(bytes.data(), 65537), S_OK);
  EXPECT_EQ(big.GetSize(), 2u * 65536u);

  // A capacity of 2^31 bytes or more is refused before anything is allocated or copied (the
  // values are not read).
  const int few[1] = {1};
  EXPECT_EQ(big.Write(few, 0x20000000u), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_Buffer");
  EXPECT_EQ(big.Write(bytes.data(), 0x7fff0000u), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_Buffer");
  EXPECT_EQ(big.GetSize(), 2u * 65536u);
  EXPECT_EQ(big.GetPosition(), 65537u);

  // Growth is by the size of the value that does not fit, rounded up.
  KOVOxaStreamOld edge;
  std::vector<char> nearlyFull(65534, 'y');
  EXPECT_EQ(edge.Write(nearlyFull.data(), 65534), S_OK);
  EXPECT_EQ(edge.Write(1), S_OK);
  EXPECT_EQ(edge.GetSize(), 2u * 65536u);
  EXPECT_EQ(edge.GetPosition(), 65538u);
}

TEST_F(StreamBuffer, ReadsAreBoundedByTheCapacity) {
  KOVOxaStreamOld s;
  EXPECT_EQ(s.SetPosition(0), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iPosition >= _Size");
  int value = 0;
  EXPECT_EQ(s.Read(value), E_FAIL); // nothing to read yet
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + sizeof(type)) > _Size");

  EXPECT_EQ(s.Write(0x01020304), S_OK);
  EXPECT_EQ(s.Write(5), S_OK);
  EXPECT_EQ(s.SetPosition(0), S_OK);
  EXPECT_EQ(s.Read(value), S_OK);
  EXPECT_EQ(value, 0x01020304);

  // Past what was written but within the capacity reads as zeros, never as stale memory.
  EXPECT_EQ(s.SetPosition(8), S_OK);
  double after = 1;
  EXPECT_EQ(s.Read(after), S_OK);
  EXPECT_EQ(after, 0.0);
  EXPECT_EQ(s.SetPosition(65536 - 4), S_OK);
  EXPECT_EQ(s.Read(value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(s.SetPosition(65536 - 3), S_OK);
  EXPECT_EQ(s.Read(value), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + sizeof(type)) > _Size");
  EXPECT_EQ(s.GetPosition(), 65536u - 3u);
  char c = 0;
  EXPECT_EQ(s.SetPosition(65535), S_OK);
  EXPECT_EQ(s.Read(c), S_OK);
  EXPECT_EQ(s.Read(c), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + 1) > _Size");
  int values[2];
  EXPECT_EQ(s.SetPosition(65536 - 4), S_OK);
  EXPECT_EQ(s.Read(values, 2), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + Size) > _Size");

  // What a reader of section content relies on: the bytes written after the position.
  unsigned long long remaining = 0;
  EXPECT_EQ(s.SetPosition(2), S_OK);
  EXPECT_EQ(s.GetRemaining(remaining), S_OK);
  EXPECT_EQ(remaining, 6u);
}

TEST_F(StreamBuffer, StringsAndCharacterBlocks) {
  KOVOxaStreamOld s;
  EXPECT_EQ(s.Write("ab", 0), S_OK);
  EXPECT_EQ(s.Write("abcdef", 3), S_OK);
  EXPECT_EQ(s.GetPosition(), 6u);
  EXPECT_EQ(s.SetPosition(0), S_OK);
  char copy[8] = {};
  EXPECT_EQ(s.Read(copy, 0), S_OK); // the string at the position, with its NUL
  EXPECT_STREQ(copy, "ab");
  EXPECT_EQ(s.GetPosition(), 3u);
  const char* text = nullptr;
  EXPECT_EQ(s.Read(text), S_OK); // "abc" then the zeroed storage
  EXPECT_STREQ(text, "abc");
  const char* notNull = "x";
  EXPECT_EQ(s.Read(notNull), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "oValues");

  // No NUL before the capacity: refused, the position stays.
  KOVOxaStreamOld full;
  std::vector<char> letters(65536, 'z');
  EXPECT_EQ(full.Write(letters.data(), 65536), S_OK);
  EXPECT_EQ(full.SetPosition(10), S_OK);
  text = nullptr;
  EXPECT_EQ(full.Read(text), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "no NUL before _Size");
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(full.GetPosition(), 10u);
  std::vector<char> out(65536);
  EXPECT_EQ(full.Read(out.data(), 0), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + Number) > _Size");
}

TEST_F(StreamBuffer, ArrayArgumentsAndTheConversionFlag) {
  KOVOxaStreamOld s;
  const int ints[2] = {0x01020304, 0x05060708};
  EXPECT_EQ(s.Write(ints, 0), E_FAIL); // accepted by the stream over a byte stream
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0");
  EXPECT_EQ(s.Write(static_cast<const int*>(nullptr), 1), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iValues");
  EXPECT_EQ(s.Write(ints, 2), S_OK);
  EXPECT_EQ(s.Write(KOVMathComplex(1.0, 2.0)), S_OK);
  EXPECT_EQ(s.SetPosition(0), S_OK);
  int back[2] = {};
  EXPECT_EQ(s.Read(back, 0), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0");
  EXPECT_EQ(s.Read(static_cast<int*>(nullptr), 1), E_FAIL);
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "oValues");
  s.SetConversion(1);
  EXPECT_EQ(s.Read(back, 2), S_OK);
  EXPECT_EQ(back[0], 0x04030201);
  EXPECT_EQ(back[1], 0x08070605);
  KOVMathComplex z;
  EXPECT_EQ(s.Read(z), S_OK); // each part reversed, the parts in order
  double parts[2] = {1.0, 2.0};
  unsigned char reversed[16];
  std::memcpy(reversed, parts, 16);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 4; ++i)
      std::swap(reversed[8 * p + i], reversed[8 * p + 7 - i]);
  EXPECT_EQ(std::memcmp(&z, reversed, 16), 0);
  EXPECT_EQ(s.Clear(), S_OK); // keeps the flag
  EXPECT_EQ(s.GetConversion(), 1);
}

TEST_F(StreamBuffer, OwnershipOfTheStorage) {
  // Handed out: the object no longer releases it, its caller does (the sanitizer build sees a
  // leak or a double release).
  char* handed = nullptr;
  {
    KOVOxaStreamOld s;
    EXPECT_EQ(s.Write(1), S_OK);
    handed = s.GetBuffer();
    ASSERT_NE(handed, nullptr);
    // It cannot grow any more.
    std::vector<char> bytes(70000, 'q');
    EXPECT_EQ(s.Write(bytes.data(), 70000), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer && !_MustFree");
  }
  delete[] handed;
  {
    KOVOxaStreamOld s;
    EXPECT_EQ(s.Write(1), S_OK);
    s.GetBuffer();
    EXPECT_EQ(s.Clear(), S_OK); // releases the handed-out block too
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetSize(), 0u);
  }
  // An adopted buffer reads as data of the size given, and cannot grow.
  char* adopted = new char[8];
  std::memcpy(adopted, "\x01\x00\x00\x00\x02\x00\x00\x00", 8);
  {
    KOVOxaStreamOld s;
    EXPECT_EQ(s.SetBuffer(nullptr), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "iBuffer");
    EXPECT_EQ(s.SetBuffer(adopted), S_OK);
    EXPECT_EQ(s.SetBuffer(adopted), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer");
    EXPECT_EQ(s.SetSize(8), S_OK);
    EXPECT_EQ(s.SetSize(8), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_Size");
    int values[2] = {};
    EXPECT_EQ(s.Read(values, 2), S_OK);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(s.Write(3), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer && !_MustFree");
  }
  delete[] adopted;
  // A size without a buffer names no storage: nothing reads from it, and a write makes room.
  KOVOxaStreamOld sized;
  EXPECT_EQ(sized.SetSize(100), S_OK);
  int value = 0;
  EXPECT_EQ(sized.Read(value), E_FAIL);
  KOVTestResetErrors();
  EXPECT_EQ(sized.Write(9), S_OK);
  EXPECT_EQ(sized.GetSize(), 100u + 65536u);
  EXPECT_EQ(sized.SetPosition(0), S_OK);
  EXPECT_EQ(sized.Read(value), S_OK);
  EXPECT_EQ(value, 9);
}
