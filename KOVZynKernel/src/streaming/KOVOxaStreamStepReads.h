#pragma once
// The reads of one reading step of a stream agent over a byte stream held in memory: the typed
// stream takes the bytes in place from the memory stream's storage instead of calling it for
// each value, and the step puts the memory stream's position after the last byte it took when
// it returns, so that a host reading on after the step finds its bytes where they were. Other
// byte streams cannot give back bytes read ahead and are read as before.
#include "KOVMemoryStream.h"
#include "KOVOxaStreamNew.h"
#include "foundations/KOVOxaReverseBytes.h"
#include "streaming/KOVOxaStreamUnit.h"

#include <cstring>
#include <typeinfo>

class KOVOxaStreamStepReads {
public:
  // Starts reading ioStream's byte stream in place when it is a memory stream (only that class:
  // a class derived from it may read otherwise) and no step of the stream reads in place yet.
  explicit KOVOxaStreamStepReads(KOVOxaStreamNew& ioStream) : _Stream(ioStream) {
    if (_Stream._ReadNext || typeid(*_Stream._Stream) != typeid(KOVMemoryStream))
      return;
    _Memory = static_cast<KOVMemoryStream*>(_Stream._Stream);
    if (!_Memory->Data())
      return;
    _Stream._ReadNext = _Memory->Data() + _Memory->Position();
    _Stream._ReadEnd = _Memory->Data() + _Memory->Size();
  }
  // Moves the memory stream past the bytes taken, on every way out of the step.
  ~KOVOxaStreamStepReads() {
    if (!_Stream._ReadNext || !_Memory)
      return;
    _Memory->Seek((size_t)(_Stream._ReadNext - _Memory->Data()));
    _Stream._ReadNext = _Stream._ReadEnd = nullptr;
  }
  KOVOxaStreamStepReads(const KOVOxaStreamStepReads&) = delete;
  KOVOxaStreamStepReads& operator=(const KOVOxaStreamStepReads&) = delete;

  // Takes iSize bytes in place when they are there; false outside a step or near the end.
  static bool TakeWhole(KOVOxaStreamNew& ioStream, void* oBytes, unsigned long iSize) {
    if ((unsigned long)(ioStream._ReadEnd - ioStream._ReadNext) < iSize)
      return false;
    std::memcpy(oBytes, ioStream._ReadNext, iSize);
    ioStream._ReadNext += iSize;
    return true;
  }
  // Takes up to iSize bytes, in place or from the byte stream; the count taken.
  static unsigned long Take(KOVOxaStreamNew& ioStream, char* oBytes, unsigned long iSize) {
    unsigned long moved = 0;
    if (!ioStream._ReadNext) {
      ioStream._Stream->Read(oBytes, iSize, &moved);
      ioStream._BytesRead += moved;
      return moved;
    }
    moved = (unsigned long)(ioStream._ReadEnd - ioStream._ReadNext);
    if (moved > iSize)
      moved = iSize;
    if (moved)
      std::memcpy(oBytes, ioStream._ReadNext, moved);
    ioStream._ReadNext += moved;
    return moved;
  }
  // The bytes left in place; false outside a step.
  static bool Remaining(const KOVOxaStreamNew& iStream, unsigned long long& oRemaining) {
    if (!iStream._ReadNext)
      return false;
    oRemaining = (unsigned long long)(iStream._ReadEnd - iStream._ReadNext);
    return true;
  }

  // A value or an array taken in place, reversed as the stream's own read would; false when its
  // bytes are not there in place.
  template <class T> static bool TakeValues(KOVOxaStreamNew& ioStream, T* oValues, size_t iNumber) {
    if (!TakeWhole(ioStream, oValues, (unsigned long)(iNumber * sizeof(T))))
      return false;
    if (ioStream.GetConversion())
      KOVOxaReverseParts(oValues, KOVOxaStreamUnit<T>::Size,
                         iNumber * KOVOxaStreamUnit<T>::PerValue);
    return true;
  }
  // An empty string taken in place: the string buffer is left as the stream's own read of it
  // would leave it. False when the next byte in place is not a NUL or there is no buffer.
  static bool TakeEmptyString(KOVOxaStreamNew& ioStream) {
    if (!ioStream._ReadNext || ioStream._ReadNext == ioStream._ReadEnd || *ioStream._ReadNext ||
        !ioStream._Buffer || !ioStream._BufferLength)
      return false;
    const unsigned long long used = ioStream._UsedLength;
    if (used == 1) // an empty string before this one, mostly
      ioStream._Buffer[0] = 0;
    else
      std::memset(ioStream._Buffer, 0,
                  used < ioStream._BufferLength ? used : ioStream._BufferLength);
    ioStream._UsedLength = 1;
    ++ioStream._ReadNext;
    return true;
  }

private:
  KOVOxaStreamNew& _Stream;
  KOVMemoryStream* _Memory = nullptr;
};
