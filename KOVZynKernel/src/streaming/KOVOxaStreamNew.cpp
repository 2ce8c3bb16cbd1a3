// The typed stream over a byte stream: values written and read in the stream's byte order.
#include "KOVOxaStreamNew.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaTraces.h"
#include "foundations/KOVOxaReverseBytes.h"
#include "streaming/KOVOxaStreamStepReads.h"
#include "streaming/KOVOxaStreamStepWrites.h"
#include "streaming/KOVOxaStreamUnit.h"

#include <climits>
#include <cstring>

namespace {
// Values move as raw bytes through KOVOxaStreamStepReads and KOVOxaStreamStepWrites, which choose
// between the step's own storage and the byte stream. Reads of numeric values reverse the bytes
// after the copy when _Conversion is set, while writes leave them in memory order. Strings read by
// pointer are collected in _Buffer, which is reused, so such a pointer holds only until the next
// string read. A transfer that moves fewer bytes than asked fails the call.
const unsigned long long kFirstStringBuffer = 1024;
}

KOVOxaStreamNew::KOVOxaStreamNew(KOVStream& ioStream)
    : _Stream(&ioStream), _Buffer(nullptr), _BufferLength(0), _UsedLength(0), _Pending(nullptr),
      _PendingUsed(0), _PendingLength(0), _ReadNext(nullptr), _ReadEnd(nullptr) {
  KOVOXA_GUARD;
  {
    const KOVOxaErrorType allocation = KOVOxaMalloc(&_Buffer, 1u, (int)kFirstStringBuffer, 10,
                                                    "_Buffer", __FILE__, __LINE__, "char");
    KOVOXA_CHECK(allocation != KOVOxaErrorTypeOK, allocation, "_Buffer");
    std::memset(_Buffer, 0, kFirstStringBuffer);
    // Set only after the allocation succeeded. While it is 0, the string read allocates at its
    // first byte, so a stream whose constructor failed here can still try again.
    _BufferLength = kFirstStringBuffer;
  }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

// Frees the string buffer alone. The byte stream and _Pending are not released here, nor are
// gathered bytes handed over, so that has to be done before.
KOVOxaStreamNew::~KOVOxaStreamNew() {
  _BufferLength = 0;
  if (_Buffer)
    KOVOxaFree(&_Buffer, "_Buffer");
}

// During an in-place reading step the memory stream's own position lags behind until the step
// ends, so the count comes from the step's pointers. Otherwise the byte stream answers, and its
// result is passed on: KOVOxaStreamSection::Unstream trusts the count only on S_OK.
HRESULT KOVOxaStreamNew::GetRemaining(unsigned long long& oRemaining) {
  oRemaining = 0;
  if (KOVOxaStreamStepReads::Remaining(*this, oRemaining))
    return S_OK;
  return _Stream->GetRemaining(&oRemaining);
}

// Within an agent's writing step a write that fits among the gathered ones is only a copy.
template <class T> HRESULT KOVOxaStreamNew::PutValue(const T& iValue) {
  if (KOVOxaStreamStepWrites::Gather(*this, &iValue, sizeof(T)))
    return S_OK;
  KOVOXA_GUARD;
  {
    // Put hands over the bytes gathered earlier before it deals with this value, which keeps the
    // order of writes.
    KOVOXA_CHECK(
        !KOVOxaStreamStepWrites::Put(*this, reinterpret_cast<const char*>(&iValue), sizeof(T)),
        KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A null array is refused even with a count of 0, while a valid pointer with a count of 0 succeeds
// and writes nothing.
template <class T> HRESULT KOVOxaStreamNew::PutValues(const T* iValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    const unsigned long size = static_cast<unsigned long>(iNumber) * sizeof(T);
    if (size && !KOVOxaStreamStepWrites::Gather(*this, iValues, size))
      KOVOXA_CHECK(
          !KOVOxaStreamStepWrites::Put(*this, reinterpret_cast<const char*>(iValues), size),
          KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Within an agent's reading step over a memory stream a read of bytes that are there is a copy.
template <class T> HRESULT KOVOxaStreamNew::GetValue(T& oValue) {
  // Outside a step both in-place pointers are null, their distance is 0, and TakeWhole declines,
  // so the one test also sends ordinary streams to the slower path below.
  if (KOVOxaStreamStepReads::TakeWhole(*this, &oValue, sizeof(T))) {
    if (_Conversion)
      KOVOxaReverseParts(&oValue, KOVOxaStreamUnit<T>::Size, KOVOxaStreamUnit<T>::PerValue);
    return S_OK;
  }
  KOVOXA_GUARD;
  {
    // Take may deliver less than asked. With 3 bytes left in place, a 4-byte int gets 3, the
    // stream ends up at its end and the call fails; the bytes taken are not given back.
    const unsigned long moved =
        KOVOxaStreamStepReads::Take(*this, reinterpret_cast<char*>(&oValue), sizeof(T));
    KOVOXA_CHECK(moved != sizeof(T), KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
    if (_Conversion)
      KOVOxaReverseParts(&oValue, KOVOxaStreamUnit<T>::Size, KOVOxaStreamUnit<T>::PerValue);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The array is fetched in one piece and reversed only once it has arrived whole. A count of 0
// succeeds without reading.
template <class T> HRESULT KOVOxaStreamNew::GetValues(T* oValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oValues, KOVOxaErrorTypeNULL_POINTER, "oValues");
    if (iNumber) {
      const unsigned long size = static_cast<unsigned long>(iNumber) * sizeof(T);
      const unsigned long moved =
          KOVOxaStreamStepReads::Take(*this, reinterpret_cast<char*>(oValues), size);
      KOVOXA_CHECK(moved != size, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
      if (_Conversion)
        KOVOxaReverseParts(oValues, KOVOxaStreamUnit<T>::Size,
                           static_cast<size_t>(iNumber) * KOVOxaStreamUnit<T>::PerValue);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Every kind but char arrays, which have their own rules, goes through the four templates.
#define KOVOXA_STREAMNEW_READS(T)                                                                  \
  HRESULT KOVOxaStreamNew::Read(T* oValues, unsigned int iNumber) {                                \
    return GetValues(oValues, iNumber);                                                            \
  }                                                                                                \
  HRESULT KOVOxaStreamNew::Read(T& oValue) {                                                       \
    return GetValue(oValue);                                                                       \
  }
#define KOVOXA_STREAMNEW_WRITES(T)                                                                 \
  HRESULT KOVOxaStreamNew::Write(const T* iValues, unsigned int iNumber) {                         \
    return PutValues(iValues, iNumber);                                                            \
  }                                                                                                \
  HRESULT KOVOxaStreamNew::Write(T iValue) {                                                       \
    return PutValue(iValue);                                                                       \
  }

// The read templates take the size and number of parts from KOVOxaStreamUnit<T>, so a kind added
// to these lists needs a unit that fits it.
KOVOXA_STREAM_SECOND_ENUMERATIONS(KOVOXA_STREAMNEW_READS)
KOVOXA_STREAM_COMPLEXES(KOVOXA_STREAMNEW_READS)
KOVOXA_STREAM_FIRST_ENUMERATIONS(KOVOXA_STREAMNEW_READS)
KOVOXA_STREAMNEW_READS(double)
KOVOXA_STREAMNEW_READS(float)
KOVOXA_STREAMNEW_READS(unsigned int)
KOVOXA_STREAMNEW_READS(int)
KOVOXA_STREAMNEW_READS(unsigned short)
KOVOXA_STREAMNEW_READS(short)
KOVOXA_STREAMNEW_READS(unsigned char)

KOVOXA_STREAM_SECOND_ENUMERATIONS(KOVOXA_STREAMNEW_WRITES)
KOVOXA_STREAM_COMPLEXES(KOVOXA_STREAMNEW_WRITES)
KOVOXA_STREAM_FIRST_ENUMERATIONS(KOVOXA_STREAMNEW_WRITES)
KOVOXA_STREAMNEW_WRITES(double)
KOVOXA_STREAMNEW_WRITES(float)
KOVOXA_STREAMNEW_WRITES(unsigned int)
KOVOXA_STREAMNEW_WRITES(int)
KOVOXA_STREAMNEW_WRITES(unsigned short)
KOVOXA_STREAMNEW_WRITES(short)
KOVOXA_STREAMNEW_WRITES(unsigned char)

HRESULT KOVOxaStreamNew::Read(char& oValue) {
  return GetValue(oValue);
}
HRESULT KOVOxaStreamNew::Write(char iValue) {
  return PutValue(iValue);
}

// Reads exactly iNumber bytes and adds no NUL. A count of 0 is refused here, whereas
// KOVOxaStreamOld takes it as a request for a NUL-terminated string.
HRESULT KOVOxaStreamNew::Read(char* oValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oValues, KOVOxaErrorTypeNULL_POINTER, "oValues");
    KOVOXA_CHECK(iNumber == 0, KOVOxaErrorTypeINVALID_CONDITION, "iNumber==0");
    const unsigned long moved = KOVOxaStreamStepReads::Take(*this, oValues, iNumber);
    KOVOXA_CHECK(moved != iNumber, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A count of 0 stands for a NUL-terminated string and includes its NUL: "abc" with 0 writes 4
// bytes, with 3 only the letters. The pointer read below needs that NUL to stop.
HRESULT KOVOxaStreamNew::Write(const char* iValues, unsigned int iNumber) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    const unsigned long size = iNumber ? iNumber : std::strlen(iValues) + 1;
    KOVOXA_CHECK(!KOVOxaStreamStepWrites::Put(*this, iValues, size),
                 KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Goes byte by byte, since the length is unknown and a byte stream cannot take back what was read
// beyond the NUL. The caller must pass a null pointer, and it stays null when the read fails.
HRESULT KOVOxaStreamNew::Read(const char*& oValues) {
  KOVOXA_GUARD;
  {
    if (oValues) {
      if (KOVOxaIsTracingErrors())
        Tra_OXATraceExpli.TraPutLN("oValues not NULL");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "oValues");
    }
    // Only the bytes of the previous string can be non-zero: clearing them leaves the whole
    // buffer zero without touching the rest of a buffer that one long string made large.
    if (_Buffer)
      std::memset(_Buffer, 0, _UsedLength < _BufferLength ? _UsedLength : _BufferLength);
    _UsedLength = 0;
    for (unsigned long long i = 0;; ++i) {
      if (i == _BufferLength) {
        // Grows only once the bytes so far have arrived, so the buffer stays within twice the
        // string actually present on the byte stream. A buffer of 2^31 bytes or more is refused
        // as a bad length, as every allocation is.
        unsigned long long length = _BufferLength ? 2 * _BufferLength : kFirstStringBuffer;
        char* grown = nullptr;
        // Doubling from 1024 reaches 2^30 at most; the next step, 2^31, exceeds INT_MAX and is
        // passed as -1.
        const KOVOxaErrorType allocation =
            KOVOxaMalloc(&grown, 1u, length > INT_MAX ? -1 : (int)length, 10, "_Buffer", __FILE__,
                         __LINE__, "char");
        if (allocation != KOVOxaErrorTypeOK) {
          if (_Buffer)
            KOVOxaFree(&_Buffer, "_Buffer");
          // With both lengths at 0 the next string read starts again from a small buffer.
          _BufferLength = 0;
          _UsedLength = 0;
          KOVOXA_FAIL(allocation, "_Buffer");
        }
        if (_BufferLength)
          std::memcpy(grown, _Buffer, _BufferLength);
        // Keeps the bytes beyond _UsedLength zero, which the partial clearing at the start of each
        // read depends on.
        std::memset(grown + _BufferLength, 0, length - _BufferLength);
        if (_Buffer)
          KOVOxaFree(&_Buffer, "_Buffer");
        _Buffer = grown;
        _BufferLength = length;
      }
      const unsigned long moved = KOVOxaStreamStepReads::Take(*this, _Buffer + i, 1);
      // Counts the NUL too, so "ab" leaves 3. It is raised before the check so that the next read
      // also clears this place after a failure.
      _UsedLength = i + 1;
      KOVOXA_CHECK(moved != 1, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
      if (_Buffer[i] == 0)
        break;
    }
    oValues = _Buffer;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
