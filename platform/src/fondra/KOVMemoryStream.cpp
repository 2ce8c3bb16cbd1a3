/*
 * Keeps a growing byte buffer with one position shared by Read and Write. The code maintains
 * _Position <= _Size <= _Capacity, so the subtractions in Read and GetRemaining cannot wrap below
 * zero; Seek refuses to go past the end for that reason.
 */
#include "KOVMemoryStream.h"

#include <cstdlib>
#include <cstring>

KOVMemoryStream::KOVMemoryStream(const void* iData, size_t iSize) {
  if (iSize && Grow(iSize)) {
    std::memcpy(_Data, iData, iSize);
    _Size = iSize;
  }
}

KOVMemoryStream::~KOVMemoryStream() {
  std::free(_Data);
}

bool KOVMemoryStream::Grow(size_t iNeeded) {
  if (iNeeded <= _Capacity)
    return true;
  size_t capacity = _Capacity ? _Capacity : 4096;
  // Doubling keeps repeated writes cheap: from an empty buffer, 10000 bytes give 4096, 8192, then
  // 16384. When doubling would overflow, the exact need is taken.
  while (capacity < iNeeded)
    capacity = (capacity > static_cast<size_t>(-1) / 2) ? iNeeded : capacity * 2;
  char* data = static_cast<char*>(std::realloc(_Data, capacity));
  // A failed realloc leaves the old block intact, so the contents survive.
  if (!data)
    return false;
  _Data = data;
  _Capacity = capacity;
  return true;
}

HRESULT KOVMemoryStream::Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) {
  size_t available = _Size - _Position;
  size_t count = iSize < available ? iSize : available;
  if (count) {
    std::memcpy(oBuffer, _Data + _Position, count);
    _Position += count;
  }
  if (oRead)
    *oRead = count;
  return count == iSize ? S_OK : E_FAIL;
}

HRESULT KOVMemoryStream::Write(const char* iBuffer, unsigned long iSize, unsigned long* oWritten) {
  size_t count = iSize;
  // With a limit of 100 and the position at 90, a write of 20 stores 10 bytes and returns E_FAIL.
  size_t room = _Position < _WriteLimit ? _WriteLimit - _Position : 0;
  if (count > room)
    count = room;
  // A source inside our own storage moves with it when the storage grows.
  const bool own = _Data && iBuffer >= _Data && iBuffer < _Data + _Size;
  const size_t ownOffset = own ? (size_t)(iBuffer - _Data) : 0;
  if (count && !Grow(_Position + count))
    count = 0;
  if (count) {
    if (own)
      iBuffer = _Data + ownOffset;
    // The source may overlap the destination when it lies in this buffer, which memcpy does not
    // allow.
    std::memmove(_Data + _Position, iBuffer, count);
    _Position += count;
    if (_Position > _Size)
      _Size = _Position;
  }
  if (oWritten)
    *oWritten = count;
  return count == iSize ? S_OK : E_FAIL;
}

HRESULT KOVMemoryStream::SetType(unsigned long, unsigned long) {
  return S_OK;
}

HRESULT KOVMemoryStream::GetRemaining(unsigned long long* oRemaining) {
  if (!oRemaining)
    return E_FAIL;
  *oRemaining = _Size - _Position;
  return S_OK;
}

HRESULT KOVMemoryStream::Seek(size_t iPosition) {
  if (iPosition > _Size)
    return E_FAIL;
  _Position = iPosition;
  return S_OK;
}

// The storage is kept for the next writes.
void KOVMemoryStream::Clear() {
  _Size = 0;
  _Position = 0;
}

HRESULT KOVMemoryStream::Reserve(size_t iCapacity) {
  return Grow(iCapacity) ? S_OK : E_FAIL;
}
