#pragma once
// The writes of one writing step of a stream agent, gathered in a buffer and handed to the byte
// stream in large pieces: the typed stream then costs a copy per value instead of a call of the
// byte stream. The bytes and their order on the byte stream are those of writing each value
// straight through; only the moment they arrive differs, and every step hands all of its bytes
// over before it returns, so a host can write on the byte stream between steps. A short
// transfer fails the write that hands the bytes over, or the step's Flush at its end.
#include "KOVOxaStreamNew.h"

#include <cstring>
#include <new>

class KOVOxaStreamStepWrites {
public:
  // Starts gathering the writes of ioStream; when no storage can be had, or a step of the same
  // stream gathers already, the writes go on as they did.
  explicit KOVOxaStreamStepWrites(KOVOxaStreamNew& ioStream) : _Stream(ioStream) {
    if (_Stream._Pending)
      return;
    _Storage = new (std::nothrow) char[kLength];
    if (!_Storage)
      return;
    _Stream._Pending = _Storage;
    _Stream._PendingUsed = 0;
    _Stream._PendingLength = kLength;
  }
  // Hands over what is left (a failed step keeps the bytes it wrote, and its first error
  // stands) and stops gathering.
  ~KOVOxaStreamStepWrites() {
    if (!_Storage)
      return;
    if (_Stream._Pending == _Storage)
      HandOver(_Stream);
    _Stream._Pending = nullptr;
    _Stream._PendingUsed = 0;
    _Stream._PendingLength = 0;
    delete[] _Storage;
  }
  KOVOxaStreamStepWrites(const KOVOxaStreamStepWrites&) = delete;
  KOVOxaStreamStepWrites& operator=(const KOVOxaStreamStepWrites&) = delete;

  // Hands the gathered writes over; E_FAIL with "iSize != oSize" when the byte stream takes
  // fewer bytes.
  HRESULT Flush();

  // Adds iSize bytes to the gathered writes when they fit; false outside a step or when full.
  static bool Gather(KOVOxaStreamNew& ioStream, const void* iBytes, unsigned long iSize) {
    if (ioStream._PendingLength - ioStream._PendingUsed < iSize)
      return false;
    std::memcpy(ioStream._Pending + ioStream._PendingUsed, iBytes, iSize);
    ioStream._PendingUsed += iSize;
    return true;
  }
  // Writes iSize bytes after the gathered ones: gathered when they fit once those are handed
  // over, else straight to the byte stream. False on a short transfer.
  static bool Put(KOVOxaStreamNew& ioStream, const char* iBytes, unsigned long iSize);
  // Hands the gathered writes to the byte stream. After a short transfer the stream stops
  // gathering, so that later writes meet the byte stream's refusal themselves.
  static bool HandOver(KOVOxaStreamNew& ioStream);

private:
  static const unsigned long kLength = 64 * 1024;

  KOVOxaStreamNew& _Stream;
  char* _Storage = nullptr;
};
