#pragma once
// Input source of the SAX2 services: a file path or an in-memory text, with its system
// identifier and an optional forced encoding, turned into a parser input at each parse.
#include "KOVISAXInputSource.h"

#include <xercesc/sax/InputSource.hpp>

#include <memory>
#include <string>

class KOVPelsaInputSource : public KOVISAXInputSource {
public:
  static KOVPelsaInputSource* FromFile(const KOVUnicodeString& iPath,
                                       const KOVUnicodeString& iSystemId);
  static KOVPelsaInputSource* FromText(const KOVUnicodeString& iText,
                                       const KOVUnicodeString& iSystemId);

  HRESULT SetEncoding(const char* iEncoding) override;
  const KOVUnicodeString& GetSystemId() const override { return _SystemId; }

  // A new parser input over the held file or bytes (the bytes are not copied).
  std::unique_ptr<xercesc::InputSource> MakeParserInput() const;
  // What the parser reads from an in-memory text: its forced encoding and its bytes, as one
  // string. False for a file, whose bytes are not held.
  bool GetContentKey(std::string& oKey) const;

private:
  KOVPelsaInputSource(bool iIsFile, const KOVUnicodeString& iContent,
                      const KOVUnicodeString& iSystemId);

  bool _IsFile;
  std::u16string _Path;
  std::string _Bytes;         // the text as given
  std::u16string _Utf16Bytes; // the text as UTF-16, when that encoding is forced
  bool _ForcedUtf16;
  std::u16string _Encoding;
  KOVUnicodeString _SystemId;
  std::u16string _SystemIdUtf16;
};
