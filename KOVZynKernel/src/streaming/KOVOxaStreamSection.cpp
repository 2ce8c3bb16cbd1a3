// A named, length-prefixed section on the document stream.
#include "streaming/KOVOxaStreamSection.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"

#include <climits>
#include <cstring>

namespace {
// Sections are copied between the document stream and a separate content stream, whose position
// marks the end of the content when writing and is put back to 0 after reading. The functions at
// the end then read values from that content and check them against GetRemaining.
const int kFirstSectionVersion = 5500;
// Content is copied in pieces that double from this size when the document stream cannot tell
// how many bytes it holds, so that what is allocated stays within twice what arrived.
const unsigned long long kFirstPiece = 65536;
} // namespace

KOVOxaStreamSection::KOVOxaStreamSection() : _Identity(nullptr) {}

KOVOxaStreamSection::~KOVOxaStreamSection() {
  delete[] _Identity;
}

// Keeps a copy, because the string Unstream passes in may lie in a stream buffer that the next
// string read reuses.
HRESULT KOVOxaStreamSection::SetIdentity(const char* iIdentity) {
  delete[] _Identity;
  _Identity = nullptr;
  if (iIdentity) {
    const size_t length = std::strlen(iIdentity) + 1;
    _Identity = new char[length];
    std::memcpy(_Identity, iIdentity, length);
  }
  return S_OK;
}

// A section without an identity matches nothing, not even "", although GetIdentity returns "" for
// it.
bool KOVOxaStreamSection::IsIdentity(const char* iIdentity) const {
  return _Identity && iIdentity && std::strcmp(_Identity, iIdentity) == 0;
}

HRESULT KOVOxaStreamSection::Stream(KOVOxaStream& ioStream, int iVersion,
                                    KOVOxaStream& iSectionData) {
  KOVOXA_GUARD;
  {
    if (iVersion < kFirstSectionVersion)
      return S_OK;
    KOVOXA_CHECK(!_Identity, KOVOxaErrorTypeNULL_POINTER, "_Identity");
    KOVOXA_CALL(ioStream.Write(_Identity, 0));
    // The position is taken as the length, so it must still stand at the end of the content.
    const unsigned int length = iSectionData.GetPosition();
    KOVOXA_CALL(ioStream.Write(length));
    // A count of 0 would make the char write treat the buffer as a NUL-terminated string, so empty
    // content is skipped.
    if (length)
      KOVOXA_CALL(ioStream.Write(iSectionData.GetBuffer(), length));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaStreamSection::Unstream(KOVOxaStream& ioStream, int iVersion,
                                      KOVOxaStream& ioSectionData) {
  KOVOXA_GUARD;
  char* aBuffer = nullptr;
  {
    if (iVersion < kFirstSectionVersion)
      return S_OK;
    SetIdentity(nullptr);
    const char* identity = nullptr;
    KOVOXA_CALL(ioStream.Read(identity));
    if (identity && *identity)
      SetIdentity(identity);
    unsigned int length = 0;
    KOVOXA_CALL(ioStream.Read(length));
    KOVOXA_CHECK(ioSectionData.GetPosition() != 0, KOVOxaErrorTypeKO, "ioSectionData is not clean");
    // Returns before the rewind, since SetPosition(0) is refused on a KOVOxaStreamOld of size 0.
    if (!length)
      return S_OK;
    KOVOXA_CHECK(length > INT_MAX, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "aBuffer");
    // A length beyond the bytes the stream holds fails as the read would, before allocating.
    unsigned long long remaining = 0;
    const bool known = ioStream.GetRemaining(remaining) == S_OK;
    KOVOXA_CHECK(known && remaining < length, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
    unsigned long long piece = known ? length : kFirstPiece;
    // A known amount is copied in one pass. Otherwise 200000 bytes go as 65536, 131072 and 3392;
    // done advances by the piece just copied before the size doubles.
    for (unsigned long long done = 0; done < length; done += piece, piece *= 2) {
      if (piece > length - done)
        piece = length - done;
      if (aBuffer)
        KOVOxaFree(&aBuffer, "aBuffer");
      const KOVOxaErrorType allocation = KOVOxaMalloc(&aBuffer, 1u, static_cast<int>(piece), 10,
                                                      "aBuffer", __FILE__, __LINE__, "char");
      KOVOXA_CHECK(allocation != KOVOxaErrorTypeOK, allocation, "aBuffer");
      KOVOXA_CALL(ioStream.Read(aBuffer, static_cast<unsigned int>(piece)));
      KOVOXA_CALL(ioSectionData.Write(aBuffer, static_cast<unsigned int>(piece)));
    }
    KOVOxaFree(&aBuffer, "aBuffer");
    KOVOXA_CALL(ioSectionData.SetPosition(0));
  }
  return S_OK;
  // Frees the piece buffer when a read or write fails inside the loop.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aBuffer)
    KOVOxaFree(&aBuffer, "aBuffer");
  KOVOXA_EXIT_END
  return E_FAIL;
}

namespace {
HRESULT ContentEndsEarly() {
  KOVOXA_GUARD;
  { KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "section content ends early"); }
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// If GetRemaining fails without setting the count, it stays 0 and a request for one byte or more
// is refused.
HRESULT KOVOxaCheckSectionContent(KOVOxaStream& ioContent, unsigned long long iBytes) {
  unsigned long long remaining = 0;
  ioContent.GetRemaining(remaining);
  return remaining >= iBytes ? S_OK : ContentEndsEarly();
}

HRESULT KOVOxaReadSectionContent(KOVOxaStream& ioContent, int& oValue) {
  return SUCCEEDED(KOVOxaCheckSectionContent(ioContent, sizeof(int))) ? ioContent.Read(oValue)
                                                                      : E_FAIL;
}

// The string's length is known only after reading, so the distance moved is compared afterwards.
// With "ab" and no NUL left, the read moves 3 bytes where 2 remained and is refused.
HRESULT KOVOxaReadSectionContent(KOVOxaStream& ioContent, const char*& oText) {
  unsigned long long remaining = 0;
  ioContent.GetRemaining(remaining);
  const unsigned int start = ioContent.GetPosition();
  oText = nullptr;
  if (FAILED(ioContent.Read(oText)))
    return E_FAIL;
  return ioContent.GetPosition() - start <= remaining ? S_OK : ContentEndsEarly();
}
