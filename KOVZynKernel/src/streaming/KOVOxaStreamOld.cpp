// The in-memory typed stream: growth step, bounded reads and writes of every value kind.
#include "KOVOxaStreamOld.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"
#include "foundations/KOVOxaReverseBytes.h"
#include "streaming/KOVOxaStreamUnit.h"

#include <cstring>
#include <new>

namespace {
// Values are kept in one contiguous buffer, written and read at the shared _CurPosition, so a
// caller goes back with SetPosition before reading what it wrote. _Size is the capacity, _End the
// end of the data, and _Zeroed the limit below which bytes have a defined content. Storage beyond
// _Zeroed is cleared only when an access reaches it. Reads are bounded by _Size rather than _End
// and give zeros past the data, so GetRemaining is what tells where the data stops.
const unsigned long long kGrowthUnit = 65536;
// The capacity never reaches 2^31 bytes: a section length must stay a valid allocation length.
const unsigned long long kMaxCapacity = 0x80000000ull;

void TraceLine(const char* iText) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iText);
}
} // namespace

KOVOxaStreamOld::KOVOxaStreamOld()
    : _MustFree(0), _Size(0), _CurPosition(0), _Buffer(nullptr), _End(0), _Zeroed(0) {}

// With _MustFree at 0 the buffer was adopted or handed out, and its release is left to its holder.
KOVOxaStreamOld::~KOVOxaStreamOld() {
  if (_MustFree)
    delete[] _Buffer;
  _Buffer = nullptr;
}

// Gives the short methods one place to raise an error, so they can return its result directly. It
// ends in E_FAIL; a null iTrace skips the trace line.
HRESULT KOVOxaStreamOld::Refuse(KOVOxaErrorType iType, const char* iText, const char* iTrace) {
  KOVOXA_GUARD;
  {
    if (iTrace)
      TraceLine(iTrace);
    KOVOXA_FAIL(iType, iText);
  }
  KOVOXA_RETURN_E_FAIL;
}

// Works before or after SetBuffer: whichever call comes second sets _End and _Zeroed to the full
// size. Once the size is non-zero, by this call or by growth, only Clear makes it settable again.
HRESULT KOVOxaStreamOld::SetSize(unsigned int iSize) {
  if (_Size)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "_Size", "size already set");
  // An adopted buffer holds its data whole; without a buffer the size names no storage, so
  // reads stay refused until one is made.
  _Size = iSize;
  _End = _Zeroed = _Buffer ? iSize : 0;
  return S_OK;
}

// Handing the pointer out gives up ownership: the destructor no longer frees the buffer and ReSize
// refuses to move it. Writes that fit in the capacity still work.
char* KOVOxaStreamOld::GetBuffer() {
  _MustFree = 0;
  return _Buffer;
}

// The block is adopted, not copied, and cannot grow, so writes must fit within the size given
// through SetSize.
HRESULT KOVOxaStreamOld::SetBuffer(char* iBuffer) {
  if (!iBuffer)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "iBuffer", nullptr);
  if (_Buffer)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "_Buffer", "buffer already set");
  _Buffer = iBuffer;
  _MustFree = 0;
  _End = _Zeroed = _Size;
  return S_OK;
}

// The limit is the capacity, not the end of the data, and is itself excluded. On a stream of size
// 0 even position 0 is refused.
HRESULT KOVOxaStreamOld::SetPosition(unsigned int iPosition) {
  if (iPosition >= _Size)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "iPosition >= _Size",
                  "position greater than buffer size");
  _CurPosition = iPosition;
  return S_OK;
}

// Deletes the buffer whatever _MustFree says, so pointers obtained from GetBuffer or from string
// reads end here, and an adopted block must have come from new char[].
HRESULT KOVOxaStreamOld::Clear() {
  delete[] _Buffer;
  _Buffer = nullptr;
  _MustFree = 0;
  _Size = 0;
  _CurPosition = 0;
  _End = 0;
  _Zeroed = 0;
  return S_OK;
}

// Counts data, not capacity: after one 4-byte write and SetPosition(0) it gives 4, though the
// capacity is 65536. The comparison keeps the unsigned difference from wrapping when the position
// lies past _End.
HRESULT KOVOxaStreamOld::GetRemaining(unsigned long long& oRemaining) {
  oRemaining = _End > _CurPosition ? _End - _CurPosition : 0;
  return S_OK;
}

// Needs a buffer whenever there is something to clear. The clamp to _Size keeps the memset inside
// it, and _Zeroed never moves back here.
void KOVOxaStreamOld::ZeroUpTo(unsigned long long iLimit) {
  if (iLimit > _Size)
    iLimit = _Size;
  if (iLimit > _Zeroed) {
    std::memset(_Buffer + _Zeroed, 0, iLimit - _Zeroed);
    _Zeroed = static_cast<unsigned int>(iLimit);
  }
}

// The extra size is added to the capacity, not to the position, after rounding up to whole units:
// 1 gives 65536 and 65537 gives 131072.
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
    char* grown = new (std::nothrow) char[capacity];
    // Nothing has been changed up to here, so a refused growth leaves the buffer and its data as
    // they were.
    KOVOXA_CHECK(!grown, KOVOxaErrorTypeBAD_ALLOCATION, "_Buffer");
    if (_Buffer) {
      // Bytes past _Zeroed have no defined content yet; they stay uncopied and are cleared when
      // first reached.
      std::memcpy(grown, _Buffer, _Zeroed);
      delete[] _Buffer;
    } else {
      _Zeroed = 0;
    }
    _Buffer = grown;
    _MustFree = 1;
    _Size = static_cast<unsigned int>(capacity);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Growth asks for the whole iSize even if part of it fits, which is enough because the position
// never exceeds _Size. With 6 bytes left of 65536, writing 8 raises the capacity to 131072.
HRESULT KOVOxaStreamOld::PutBytes(const void* iBytes, unsigned long long iSize) {
  if (!_Buffer || _CurPosition + iSize > _Size) {
    // Must precede the cast to unsigned int, which would turn 2^32 into 0.
    if (iSize >= kMaxCapacity)
      return Refuse(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_Buffer", nullptr);
    if (FAILED(ReSize(static_cast<unsigned int>(iSize))))
      return E_FAIL;
  }
  ZeroUpTo(_CurPosition); // a gap left by SetPosition past the data
  std::memcpy(_Buffer + _CurPosition, iBytes, iSize);
  _CurPosition += static_cast<unsigned int>(iSize);
  // Overwriting earlier data moves the position but must not shorten what counts as data.
  if (_CurPosition > _End)
    _End = _CurPosition;
  if (_CurPosition > _Zeroed)
    _Zeroed = _CurPosition;
  return S_OK;
}

// A refused read leaves the position and the target untouched. iText and iTrace let each caller
// word its own error.
HRESULT KOVOxaStreamOld::GetBytes(void* oBytes, unsigned long long iSize, const char* iText,
                                  const char* iTrace) {
  if (!_Buffer || _CurPosition + iSize > _Size)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, iText, iTrace);
  ZeroUpTo(_CurPosition + iSize);
  std::memcpy(oBytes, _Buffer + _CurPosition, iSize);
  _CurPosition += static_cast<unsigned int>(iSize);
  return S_OK;
}

// Finds the first NUL from the position on without moving it. After the 3 bytes "abc" with no NUL,
// a search from 0 finds none in the data, clears byte 3 and returns its address; a buffer filled
// to its capacity gives null.
const char* KOVOxaStreamOld::FindNul() {
  if (!_Buffer || _CurPosition >= _Size)
    return nullptr;
  if (_CurPosition < _Zeroed) {
    const void* nul = std::memchr(_Buffer + _CurPosition, 0, _Zeroed - _CurPosition);
    if (nul)
      return static_cast<const char*>(nul);
  }
  // Beyond the data, the first byte reached reads as zero.
  const unsigned int at = _CurPosition > _Zeroed ? _CurPosition : _Zeroed;
  if (at >= _Size)
    return nullptr;
  ZeroUpTo(at + 1ull);
  return _Buffer + at;
}

// Unlike KOVOxaStreamNew, a count of 0 is an error here. The product is formed in 64 bits, so
// PutBytes sees the true size.
template <class T> HRESULT KOVOxaStreamOld::PutValues(const T* iValues, unsigned int iNumber) {
  if (!iValues)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "iValues", nullptr);
  if (!iNumber)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0", "Bad number of value ...");
  return PutBytes(iValues, static_cast<unsigned long long>(iNumber) * sizeof(T));
}

template <class T>
HRESULT KOVOxaStreamOld::GetValue(T& oValue, const char* iText, const char* iTrace) {
  if (FAILED(GetBytes(&oValue, sizeof(T), iText, iTrace)))
    return E_FAIL;
  // Only the caller's copy is reversed; the buffer keeps its bytes, so reading again from the same
  // position gives the same value.
  if (_Conversion)
    KOVOxaReverseParts(&oValue, KOVOxaStreamUnit<T>::Size, KOVOxaStreamUnit<T>::PerValue);
  return S_OK;
}

template <class T> HRESULT KOVOxaStreamOld::GetValues(T* oValues, unsigned int iNumber) {
  if (!oValues)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "oValues", nullptr);
  if (!iNumber)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "iNumber == 0", "Bad number of value ...");
  if (FAILED(GetBytes(oValues, static_cast<unsigned long long>(iNumber) * sizeof(T),
                      "(_CurPosition + Size) > _Size", "Buffer too small ...")))
    return E_FAIL;
  if (_Conversion)
    KOVOxaReverseParts(oValues, KOVOxaStreamUnit<T>::Size,
                       static_cast<size_t>(iNumber) * KOVOxaStreamUnit<T>::PerValue);
  return S_OK;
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
    return PutBytes(&iValue, sizeof(T));                                                           \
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
  return PutBytes(&iValue, 1);
}

HRESULT KOVOxaStreamOld::Read(char* oValues, unsigned int iNumber) {
  if (!oValues)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "oValues", nullptr);
  unsigned long long size = iNumber;
  if (!iNumber) {
    // The string at the position, its NUL included, looked for only within the capacity. The
    // caller's block must hold it.
    const char* nul = FindNul();
    // Without a NUL, a size one above the capacity makes the bounds check in GetBytes fail at any
    // position, so the refusal comes from there.
    size = nul ? nul - (_Buffer + _CurPosition) + 1 : _Size + 1ull;
  }
  return GetBytes(oValues, size, "(_CurPosition + Number) > _Size", "buffer too small");
}

// A count of 0 writes the string with its NUL, the form both string reads look for.
HRESULT KOVOxaStreamOld::Write(const char* iValues, unsigned int iNumber) {
  if (!iValues)
    return Refuse(KOVOxaErrorTypeNULL_POINTER, "iValues", nullptr);
  return PutBytes(iValues, iNumber ? iNumber : std::strlen(iValues) + 1ull);
}

// Returns a pointer into the buffer without copying. Later string reads leave it valid, but growth
// or Clear ends it.
HRESULT KOVOxaStreamOld::Read(const char*& oValues) {
  if (oValues)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "oValues", "oValues not NULL");
  const char* nul = FindNul();
  if (!nul)
    return Refuse(KOVOxaErrorTypeINVALID_CONDITION, "no NUL before _Size", "buffer too small");
  oValues = _Buffer + _CurPosition;
  _CurPosition = static_cast<unsigned int>(nul - _Buffer) + 1;
  return S_OK;
}
