// The sequence of int: a growable array of ints with its stream form.
#include "KOVZynSequenceOfInt.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaStream.h"
#include "KOVSysCRC32.h"

#include <cstring>
#include <new>

namespace {
// Counts up to this many values are read in one piece; a larger count from a stream that cannot
// tell how many bytes it holds is read in pieces into storage that grows with what arrives.
const unsigned int kReadPiece = 16384;
} // namespace

KOVZynSequenceOfInt::KOVZynSequenceOfInt() : _Size(0), _Storage(nullptr) {}

KOVZynSequenceOfInt::~KOVZynSequenceOfInt() {
  Empty();
}

// A bad subscript gives 0, which cannot be told from a stored 0. A negative int passed here turns
// into a huge unsigned value and fails the same check.
int KOVZynSequenceOfInt::operator[](unsigned int iSubscript) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iSubscript >= static_cast<unsigned int>(_Size), KOVOxaErrorTypeINVALID_CONDITION,
                 "iSubscript<0 || iSubscript>=_Size");
  }
  return _Storage[iSubscript];
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// Storage is always exactly _Size long, so each insertion allocates and copies the whole array.
// The old array is untouched until the new one exists, so a failed allocation changes nothing.
HRESULT KOVZynSequenceOfInt::Insert(int iValue, bool iAtFront) {
  KOVOXA_GUARD;
  {
    int* grown = new (std::nothrow) int[static_cast<size_t>(_Size) + 1];
    if (_Storage)
      KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "tmpStorage = new int[_Size+1]");
    else
      KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size+1]");
    // At the front the old values move up by one: prepending 3 to 5, 7 copies them to places 1 and
    // 2, then writes 3 at place 0.
    if (_Size)
      std::memcpy(grown + (iAtFront ? 1 : 0), _Storage, sizeof(int) * static_cast<size_t>(_Size));
    grown[iAtFront ? 0 : _Size] = iValue;
    delete[] _Storage;
    _Storage = grown;
    ++_Size;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynSequenceOfInt::Append(int iValue) {
  return Insert(iValue, false);
}

HRESULT KOVZynSequenceOfInt::Prepend(int iValue) {
  return Insert(iValue, true);
}

// The old values go before the new storage is allocated, so a failure leaves this sequence empty.
HRESULT KOVZynSequenceOfInt::Copy(const KOVZynSequenceOfInt& iOther) {
  KOVOXA_GUARD;
  {
    if (&iOther == this)
      return S_OK;
    Empty();
    if (iOther._Size) {
      _Storage = new (std::nothrow) int[static_cast<size_t>(iOther._Size)];
      KOVOXA_CHECK(!_Storage, KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size]");
      std::memcpy(_Storage, iOther._Storage, sizeof(int) * static_cast<size_t>(iOther._Size));
      _Size = iOther._Size;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Returns 1 for equal and 0 otherwise. Without storage on either side the answer is 0, so two
// empty sequences do not compare as equal.
unsigned int KOVZynSequenceOfInt::Compare(const KOVZynSequenceOfInt& iOther) const {
  if (_Size != iOther._Size || !_Storage || !iOther._Storage)
    return 0;
  return std::memcmp(_Storage, iOther._Storage, sizeof(int) * static_cast<size_t>(_Size)) == 0;
}

HRESULT KOVZynSequenceOfInt::Empty() {
  delete[] _Storage;
  _Storage = nullptr;
  _Size = 0;
  return S_OK;
}

unsigned int KOVZynSequenceOfInt::Hash() const {
  if (!_Storage)
    return 0;
  return KOVSysCRC32(_Storage, sizeof(int) * static_cast<unsigned long>(_Size));
}

// Writes the count and then the values; an empty sequence is just a count of 0, which Unstream
// accepts.
HRESULT KOVZynSequenceOfInt::Stream(KOVOxaStream& ioStream) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_Size != 0 && !_Storage, KOVOxaErrorTypeINVALID_CONDITION,
                 "_Size != 0 && !_Storage");
    KOVOXA_CALL(ioStream.Write(_Size));
    if (_Size)
      KOVOXA_CALL(
          ioStream.Write(static_cast<const int*>(_Storage), static_cast<unsigned int>(_Size)));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The members are set only once every value has been read, so any failure leaves the sequence
// empty.
HRESULT KOVZynSequenceOfInt::Unstream(KOVOxaStream& ioStream) {
  KOVOXA_GUARD;
  int* values = nullptr;
  {
    Empty();
    int count = 0;
    KOVOXA_CALL(ioStream.Read(count));
    if (count == 0)
      return S_OK;
    KOVOXA_CHECK(count < 0, KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size]");
    const unsigned int number = static_cast<unsigned int>(count);
    unsigned long long remaining = 0;
    const bool known = ioStream.GetRemaining(remaining) == S_OK;
    // Refuses a count the stream cannot satisfy before allocating for it. Dividing avoids a
    // product that could overflow: with 39 bytes left, 39 / 4 = 9, so a count of 10 fails.
    KOVOXA_CHECK(known && remaining / sizeof(int) < number, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_Storage = new int[_Size]");
    if (known || number <= kReadPiece) {
      values = new (std::nothrow) int[number];
      KOVOXA_CHECK(!values, KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size]");
      KOVOXA_CALL(ioStream.Read(values, number));
    } else {
      unsigned int capacity = 0, read = 0;
      while (read < number) {
        if (read == capacity) {
          unsigned int next = capacity ? capacity : kReadPiece;
          // Capacity doubles but stops at the count: for 40000 values it goes 16384, 32768, 40000.
          // Comparing the difference keeps the sum from passing the count.
          next = (number - capacity < next) ? number : capacity + next;
          int* grown = new (std::nothrow) int[next];
          KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "_Storage = new int[_Size]");
          if (read)
            std::memcpy(grown, values, sizeof(int) * read);
          // On a failed allocation this is not reached, and values still holds the old block for
          // the exit path to free.
          delete[] values;
          values = grown;
          capacity = next;
        }
        // Reads at most kReadPiece values at a time, so a short stream fails before storage grows
        // further.
        unsigned int piece = capacity - read < kReadPiece ? capacity - read : kReadPiece;
        KOVOXA_CALL(ioStream.Read(values + read, piece));
        read += piece;
      }
    }
    _Storage = values;
    _Size = count;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete[] values;
  KOVOXA_EXIT_END
  return E_FAIL;
}
