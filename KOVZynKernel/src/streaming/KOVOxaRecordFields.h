#pragma once
// The fields of a record gathered in a small block and handed to the typed stream as one piece:
// one call of the typed stream for a run of fields instead of one per field. The typed stream
// writes every value as it lies in memory, so the bytes are those of writing each field on its
// own. A writer hands the block over (Flush) before anything that can fail other than a write,
// so that a failure leaves on the byte stream what writing field by field left there.
#include "KOVOxaStream.h"

#include <cstring>
#include <type_traits>

class KOVOxaRecordFields {
public:
  explicit KOVOxaRecordFields(KOVOxaStream& ioStream) : _Stream(ioStream) {}
  KOVOxaRecordFields(const KOVOxaRecordFields&) = delete;
  KOVOxaRecordFields& operator=(const KOVOxaRecordFields&) = delete;

  // One value, after handing the block over when it is full.
  template <class T> HRESULT Add(const T& iValue) {
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= kLength, "a plain value");
    if (kLength - _Used < sizeof(T) && FAILED(Flush()))
      return E_FAIL;
    std::memcpy(_Bytes + _Used, &iValue, sizeof(T));
    _Used += (unsigned int)sizeof(T);
    return S_OK;
  }
  // A string with its NUL, as Write(iText, 0) writes it; one longer than the room left follows
  // the block on its own.
  HRESULT AddString(const char* iText) {
    const size_t size = std::strlen(iText) + 1;
    if (size <= kLength - _Used) {
      std::memcpy(_Bytes + _Used, iText, size);
      _Used += (unsigned int)size;
      return S_OK;
    }
    if (FAILED(Flush()))
      return E_FAIL;
    return _Stream.Write(iText, 0);
  }
  // An array as the typed stream writes it: gathered with the fields when it fits in a block,
  // else written on its own after them (the typed stream refuses a null array).
  template <class T> HRESULT AddArray(const T* iValues, unsigned int iNumber) {
    static_assert(std::is_trivially_copyable<T>::value, "plain values");
    const unsigned long long size = (unsigned long long)iNumber * sizeof(T);
    if (iValues && size <= kLength) {
      if (kLength - _Used < size && FAILED(Flush()))
        return E_FAIL;
      std::memcpy(_Bytes + _Used, iValues, (size_t)size);
      _Used += (unsigned int)size;
      return S_OK;
    }
    if (FAILED(Flush()))
      return E_FAIL;
    return _Stream.Write(iValues, iNumber);
  }
  // A name, or the single zero byte when there is none.
  HRESULT AddName(const char* iName) { return iName ? AddString(iName) : Add((char)0); }
  // Hands the gathered fields to the typed stream.
  HRESULT Flush() {
    if (!_Used)
      return S_OK;
    const unsigned int size = _Used;
    _Used = 0;
    return _Stream.Write(_Bytes, size);
  }

private:
  static const unsigned int kLength = 256;

  KOVOxaStream& _Stream;
  unsigned int _Used = 0;
  unsigned char _Bytes[kLength];
};
