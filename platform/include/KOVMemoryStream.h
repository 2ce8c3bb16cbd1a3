#pragma once
// A byte stream held in memory. Writes at the position overwrite and extend the data; storage
// grows geometrically, so a long run of writes costs amortised constant time per byte. Reads
// stop at the end of the data. The position can be moved anywhere up to the end, so a host or a
// test can write, rewind and read back.
#include "KOVStream.h"

#include <cstddef>
#include <string>

class KOVPLATFORM_EXPORT KOVMemoryStream : public KOVStream {
public:
  KOVMemoryStream() = default;
  // A stream holding a copy of iSize bytes, positioned at their start.
  KOVMemoryStream(const void* iData, size_t iSize);
  ~KOVMemoryStream() override;
  KOVMemoryStream(const KOVMemoryStream&) = delete;
  KOVMemoryStream& operator=(const KOVMemoryStream&) = delete;

  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override;
  HRESULT Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) override;
  // Accepted and ignored: memory needs no device type.
  HRESULT SetType(unsigned long iType, unsigned long iOption) override;
  HRESULT GetRemaining(unsigned long long* oRemaining) override;

  // Moves the position; E_FAIL beyond the end of the data.
  HRESULT Seek(size_t iPosition);
  void Rewind() { _Position = 0; }
  // Drops the data (the storage is kept for reuse) and rewinds.
  void Clear();
  // Reserves storage for iCapacity bytes.
  HRESULT Reserve(size_t iCapacity);
  // Writes beyond iLimit bytes of data are cut short, as on a full device; SIZE_MAX for none.
  void SetWriteLimit(size_t iLimit) { _WriteLimit = iLimit; }

  const char* Data() const { return _Data; }
  size_t Size() const { return _Size; }
  size_t Position() const { return _Position; }
  std::string Bytes() const { return std::string(_Data ? _Data : "", _Size); }

private:
  bool Grow(size_t iNeeded);

  char* _Data = nullptr;
  size_t _Size = 0;
  size_t _Capacity = 0;
  size_t _Position = 0;
  size_t _WriteLimit = static_cast<size_t>(-1);
};
