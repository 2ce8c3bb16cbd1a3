#pragma once
// A 128-bit identity: a fresh random (version 4) one at every default construction.
// Its text is 36 lowercase characters (8-4-4-4-12).
#include "KOVPlatformExport.h"

class KOVPLATFORM_EXPORT KOVUuid {
public:
  KOVUuid();
  KOVUuid(const KOVUuid&) = default;
  KOVUuid& operator=(const KOVUuid&) = default;
  // Parses 36-character text; returns 0 on success, -1 when the text is not a UUID.
  int FromText(const char* iText);
  // Writes 36 characters and a terminating zero into oText (at least 37 bytes).
  void ToText(char* oText) const;
  bool operator==(const KOVUuid& iOther) const;
  bool operator!=(const KOVUuid& iOther) const { return !(*this == iOther); }
  const unsigned char* Bytes() const { return _Bytes; }

private:
  unsigned char _Bytes[16];
};
