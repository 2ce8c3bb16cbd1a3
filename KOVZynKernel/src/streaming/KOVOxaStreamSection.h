#pragma once
// One named section of a model stream: its identity, the byte length of its content and the
// content, taken from or given to an in-memory typed stream (KOVOxaStreamOld). Streams of a
// version below 5500 have no sections: both directions then do nothing.
#include "KOVOxaStream.h"

class KOVOxaStreamSection {
public:
  KOVOxaStreamSection();
  virtual ~KOVOxaStreamSection();
  KOVOxaStreamSection(const KOVOxaStreamSection&) = delete;
  KOVOxaStreamSection& operator=(const KOVOxaStreamSection&) = delete;

  HRESULT SetIdentity(const char* iIdentity);
  const char* GetIdentity() const { return _Identity ? _Identity : ""; }
  bool IsIdentity(const char* iIdentity) const;

  // Writes identity, length (the content's position) and content. The content buffer hands its
  // storage out on the way; the caller clears it before it fills it again.
  HRESULT Stream(KOVOxaStream& ioStream, int iVersion, KOVOxaStream& iSectionData);
  // Reads a section into the empty buffer ioSectionData and rewinds it. The content is taken
  // only as far as the document stream holds bytes: a length beyond them allocates nothing.
  HRESULT Unstream(KOVOxaStream& ioStream, int iVersion, KOVOxaStream& ioSectionData);

private:
  char* _Identity;
};

// Reads of a section's content, refused with error 6 "section content ends early" once they
// would pass the bytes the section carried (its buffer's capacity is larger, and reads as zeros
// there).
HRESULT KOVOxaCheckSectionContent(KOVOxaStream& ioContent, unsigned long long iBytes);
HRESULT KOVOxaReadSectionContent(KOVOxaStream& ioContent, int& oValue);
HRESULT KOVOxaReadSectionContent(KOVOxaStream& ioContent, const char*& oText);
