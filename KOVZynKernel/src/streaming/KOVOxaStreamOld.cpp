// The in-memory typed stream: growth step, bounded reads and writes of every value kind.
#include "KOVOxaStreamOld.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaTraces.h"
#include "streaming/KOVOxaReverseBytes.h"

#include <cstring>
#include <new>

namespace {
const unsigned long long kGrowthUnit = 65536;
// The capacity never reaches 2^31 bytes: a section length must stay a valid allocation length.
const unsigned long long kMaxCapacity = 0x80000000ull;

void TraceLine(const char* iText) {
  if (Tra_OXATraceExpli.TraIsActive() && KOVOxaModelFieldModel::_DisplayError)
    Tra_OXATraceExpli.TraPutLN(iText);
}
} // namespace

KOVOxaStreamOld::KOVOxaStreamOld()
    : _MustFree(0), _Size(0), _CurPosition(0), _Buffer(nullptr), _End(0) {}

KOVOxaStreamOld::~KOVOxaStreamOld() {
  if (_MustFree)
    delete[] _Buffer;
  _Buffer = nullptr;
}

HRESULT KOVOxaStreamOld::SetSize(unsigned int iSize) {
  KOVOXA_GUARD;
  {
    if (_Size) {
      TraceLine("size already set");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "_Size");
    }
    // An adopted buffer holds its data whole; without a buffer the size names no storage, so
    // reads stay refused until one is made.
    _Size = iSize;
    _End = _Buffer ? iSize : 0;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

char* KOVOxaStreamOld::GetBuffer() {
  _MustFree = 0;
  return _Buffer;
}

HRESULT KOVOxaStreamOld::SetBuffer(char* iBuffer) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iBuffer, KOVOxaErrorTypeNULL_POINTER, "iBuffer");
    if (_Buffer) {
      TraceLine("buffer already set");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer");
    }
    _Buffer = iBuffer;
    _MustFree = 0;
    _End = _Size;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamOld::SetPosition(unsigned int iPosition) {
  KOVOXA_GUARD;
  {
    if (iPosition >= _Size) {
      TraceLine("position greater than buffer size");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iPosition >= _Size");
    }
    _CurPosition = iPosition;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamOld::Clear() {
  delete[] _Buffer;
  _Buffer = nullptr;
  _MustFree = 0;
  _Size = 0;
  _CurPosition = 0;
  _End = 0;
  return S_OK;
}

HRESULT KOVOxaStreamOld::GetRemaining(unsigned long long& oRemaining) {
  oRemaining = _End > _CurPosition ? _End - _CurPosition : 0;
  return S_OK;
}

HRESULT KOVOxaStreamOld::ReSize(unsigned int iExtraSize) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iExtraSize, KOVOxaErrorTypeINVALID_CONDITION, "!iExtraSize");
    if (_Buffer && !_MustFree) {
      TraceLine("_Buffer can't be re-allocated");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer && !_MustFree");
    }
    // In 64 bits, so that neither the rounding nor the new capacity can wrap.
    const unsigned long long extra = (iExtraSize + kGrowthUnit - 1) / kGrowthUnit * kGrowthUnit;
    const unsigned long long capacity = _Size + extra;
    KOVOXA_CHECK(capacity >= kMaxCapacity, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_Buffer");
    // Without a buffer, a size set through SetSize is given storage too.
    char* grown = new (std::nothrow) char[capacity]();
    KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "_Buffer");
    if (_Buffer) {
      std::memcpy(grown, _Buffer, _Size);
      delete[] _Buffer;
    }
    _Buffer = grown;
    _MustFree = 1;
    _Size = static_cast<unsigned int>(capacity);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamOld::Reserve(unsigned long long iSize) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iSize >= kMaxCapacity, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_Buffer");
    if (!_Buffer || _CurPosition + iSize > _Size)
      KOVOXA_CALL(ReSize(static_cast<unsigned int>(iSize)));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

void KOVOxaStreamOld::Advance(unsigned int iSize) {
  _CurPosition += iSize;
  if (_CurPosition > _End)
    _End = _CurPosition;
}

template <class T> HRESULT KOVOxaStreamOld::PutValue(const T& iValue) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(Reserve(sizeof(T)));
    std::memcpy(_Buffer + _CurPosition, &iValue, sizeof(T));
    Advance(sizeof(T));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class T> HRESULT KOVOxaStreamOld::PutValues(const T* iValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    if (!iNumber) {
      TraceLine("Bad number of value ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0");
    }
    const unsigned long long size = static_cast<unsigned long long>(iNumber) * sizeof(T);
    KOVOXA_CALL(Reserve(size));
    std::memcpy(_Buffer + _CurPosition, iValues, size);
    Advance(static_cast<unsigned int>(size));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class T>
HRESULT KOVOxaStreamOld::GetValue(T& oValue, const char* iText, const char* iTrace) {
  KOVOXA_GUARD;
  {
    if (!_Buffer || static_cast<unsigned long long>(_CurPosition) + sizeof(T) > _Size) {
      TraceLine(iTrace);
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, iText);
    }
    std::memcpy(&oValue, _Buffer + _CurPosition, sizeof(T));
    _CurPosition += sizeof(T);
    if (_Conversion)
      KOVOxaReverseParts(&oValue, KOVOxaStreamUnit<T>::Size, KOVOxaStreamUnit<T>::PerValue);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class T> HRESULT KOVOxaStreamOld::GetValues(T* oValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oValues, KOVOxaErrorTypeNULL_POINTER, "oValues");
    if (!iNumber) {
      TraceLine("Bad number of value ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0");
    }
    const unsigned long long size = static_cast<unsigned long long>(iNumber) * sizeof(T);
    if (!_Buffer || _CurPosition + size > _Size) {
      TraceLine("Buffer too small ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + Size) > _Size");
    }
    std::memcpy(oValues, _Buffer + _CurPosition, size);
    _CurPosition += static_cast<unsigned int>(size);
    if (_Conversion)
      KOVOxaReverseParts(oValues, KOVOxaStreamUnit<T>::Size,
                         static_cast<size_t>(iNumber) * KOVOxaStreamUnit<T>::PerValue);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

#define KOVOXA_STREAMOLD_READS(T)                                                                  \
  HRESULT KOVOxaStreamOld::Read(T* oValues, unsigned int iNumber) {                                \
    return GetValues(oValues, iNumber);                                                            \
  }                                                                                                \
  HRESULT KOVOxaStreamOld::Read(T& oValue) {                                                       \
    return GetValue(oValue, "(_CurPosition + sizeof(type)) > _Size", "Buffer too small ...");      \
  }
#define KOVOXA_STREAMOLD_WRITES(T)                                                                 \
  HRESULT KOVOxaStreamOld::Write(const T* iValues, unsigned int iNumber) {                         \
    return PutValues(iValues, iNumber);                                                            \
  }                                                                                                \
  HRESULT KOVOxaStreamOld::Write(T iValue) {                                                       \
    return PutValue(iValue);                                                                       \
  }

KOVOXA_STREAM_SECOND_ENUMERATIONS(KOVOXA_STREAMOLD_READS)
KOVOXA_STREAM_COMPLEXES(KOVOXA_STREAMOLD_READS)
KOVOXA_STREAM_FIRST_ENUMERATIONS(KOVOXA_STREAMOLD_READS)
KOVOXA_STREAMOLD_READS(double)
KOVOXA_STREAMOLD_READS(float)
KOVOXA_STREAMOLD_READS(unsigned int)
KOVOXA_STREAMOLD_READS(int)
KOVOXA_STREAMOLD_READS(unsigned short)
KOVOXA_STREAMOLD_READS(short)
KOVOXA_STREAMOLD_READS(unsigned char)

KOVOXA_STREAM_SECOND_ENUMERATIONS(KOVOXA_STREAMOLD_WRITES)
KOVOXA_STREAM_COMPLEXES(KOVOXA_STREAMOLD_WRITES)
KOVOXA_STREAM_FIRST_ENUMERATIONS(KOVOXA_STREAMOLD_WRITES)
KOVOXA_STREAMOLD_WRITES(double)
KOVOXA_STREAMOLD_WRITES(float)
KOVOXA_STREAMOLD_WRITES(unsigned int)
KOVOXA_STREAMOLD_WRITES(int)
KOVOXA_STREAMOLD_WRITES(unsigned short)
KOVOXA_STREAMOLD_WRITES(short)
KOVOXA_STREAMOLD_WRITES(unsigned char)

HRESULT KOVOxaStreamOld::Read(char& oValue) {
  return GetValue(oValue, "(_CurPosition + 1) > _Size", "buffer too small");
}
HRESULT KOVOxaStreamOld::Write(char iValue) {
  return PutValue(iValue);
}

HRESULT KOVOxaStreamOld::Read(char* oValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oValues, KOVOxaErrorTypeNULL_POINTER, "oValues");
    unsigned long long size = iNumber;
    if (!iNumber) {
      // The string at the position, its NUL included; the NUL is looked for only within the
      // capacity. The caller's block must hold it.
      const void* nul = _Buffer && _CurPosition < _Size
                            ? std::memchr(_Buffer + _CurPosition, 0, _Size - _CurPosition)
                            : nullptr;
      size = nul ? static_cast<const char*>(nul) - (_Buffer + _CurPosition) + 1 : _Size + 1ull;
    }
    if (!_Buffer || _CurPosition + size > _Size) {
      TraceLine("buffer too small");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "(_CurPosition + Number) > _Size");
    }
    std::memcpy(oValues, _Buffer + _CurPosition, size);
    _CurPosition += static_cast<unsigned int>(size);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamOld::Write(const char* iValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    const unsigned long long size = iNumber ? iNumber : std::strlen(iValues) + 1ull;
    KOVOXA_CALL(Reserve(size));
    std::memcpy(_Buffer + _CurPosition, iValues, size);
    Advance(static_cast<unsigned int>(size));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamOld::Read(const char*& oValues) {
  KOVOXA_GUARD;
  {
    if (oValues) {
      TraceLine("oValues not NULL");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "oValues");
    }
    const void* nul = _Buffer && _CurPosition < _Size
                          ? std::memchr(_Buffer + _CurPosition, 0, _Size - _CurPosition)
                          : nullptr;
    if (!nul) {
      TraceLine("buffer too small");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "no NUL before _Size");
    }
    oValues = _Buffer + _CurPosition;
    _CurPosition = static_cast<unsigned int>(static_cast<const char*>(nul) - _Buffer) + 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
