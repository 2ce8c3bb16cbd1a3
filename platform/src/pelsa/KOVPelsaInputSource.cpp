/*
 * Holds what a parse reads, a file path or a text in memory, and builds a fresh parser input from
 * it on request. Path and identifier are converted to UTF-16 once, at construction; SetEncoding
 * may then force an encoding, and MakeParserInput picks the form to read. The inputs read the path
 * or bytes in place, so the source must outlive them and keep its encoding meanwhile.
 */
#include "KOVPelsaInputSource.h"

#include <xercesc/util/BinFileInputStream.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>

using namespace xercesc;

namespace {
// A file opened from its path, reported under the identifier given: the parser's own file
// source would take the identifier for the path.
class FileInput : public InputSource {
public:
  FileInput(const XMLCh* iPath, const XMLCh* iSystemId) : InputSource(iSystemId), _Path(iPath) {}
  BinInputStream* makeStream() const override {
    auto* stream = new BinFileInputStream(_Path);
    // Null is how a stream that cannot be opened is signalled to the library.
    if (!stream->getIsOpen()) {
      delete stream;
      return nullptr;
    }
    return stream;
  }

private:
  // Borrowed from the KOVPelsaInputSource that made this input, not copied.
  const XMLCh* _Path;
};

bool IsLittleEndian() {
  const unsigned short probe = 1;
  // The value 1 is stored as 01 00 on a little-endian machine and as 00 01 on a big-endian one.
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}
} // namespace

KOVPelsaInputSource::KOVPelsaInputSource(bool iIsFile, const KOVUnicodeString& iContent,
                                         const KOVUnicodeString& iSystemId)
    : _IsFile(iIsFile), _ForcedUtf16(false), _SystemId(iSystemId),
      _SystemIdUtf16(iSystemId.ConvertToUTF16()) {
  if (_IsFile)
    _Path = iContent.ConvertToUTF16();
  else
    _Bytes = iContent.Std();
}

KOVPelsaInputSource* KOVPelsaInputSource::FromFile(const KOVUnicodeString& iPath,
                                                   const KOVUnicodeString& iSystemId) {
  if (iPath.IsNull())
    return nullptr;
  return new KOVPelsaInputSource(true, iPath, iSystemId);
}

KOVPelsaInputSource* KOVPelsaInputSource::FromText(const KOVUnicodeString& iText,
                                                   const KOVUnicodeString& iSystemId) {
  return new KOVPelsaInputSource(false, iText, iSystemId);
}

HRESULT KOVPelsaInputSource::SetEncoding(const char* iEncoding) {
  if (!iEncoding || !*iEncoding)
    return E_FAIL;
  // Each call replaces the previous choice; _Bytes stays as given, so leaving UTF-16 reads the
  // original text again.
  _ForcedUtf16 = std::strcmp(iEncoding, "UTF-16") == 0;
  if (_ForcedUtf16 && !_IsFile) {
    // The text is ours in UTF-8: hand the parser its UTF-16 code units in this machine's order.
    _Utf16Bytes = KOVUnicodeString(_Bytes).ConvertToUTF16();
    _Encoding = IsLittleEndian() ? XMLUni::fgUTF16LEncodingString : XMLUni::fgUTF16BEncodingString;
  } else {
    _Encoding = KOVUnicodeString(iEncoding).ConvertToUTF16();
  }
  return S_OK;
}

std::unique_ptr<InputSource> KOVPelsaInputSource::MakeParserInput() const {
  std::unique_ptr<InputSource> input;
  if (_IsFile) {
    input.reset(new FileInput(_Path.c_str(), _SystemIdUtf16.c_str()));
  } else if (_ForcedUtf16) {
    // The length is in bytes: three UTF-16 units give 6.
    input.reset(new MemBufInputSource((const XMLByte*)_Utf16Bytes.data(),
                                      _Utf16Bytes.size() * sizeof(char16_t), _SystemIdUtf16.c_str(),
                                      false));
  } else {
    input.reset(new MemBufInputSource((const XMLByte*)_Bytes.data(), _Bytes.size(),
                                      _SystemIdUtf16.c_str(), false));
  }
  // With nothing forced, the parser works out the encoding from the content itself.
  if (!_Encoding.empty())
    input->setEncoding(_Encoding.c_str());
  return input;
}

bool KOVPelsaInputSource::GetContentKey(std::string& oKey) const {
  if (_IsFile)
    return false;
  // The encoding's length, its units and the bytes: two different sources never give one key.
  const size_t units = _Encoding.size();
  // With an 8-byte size_t and no forced encoding, the text <a/> gives 8 + 0 + 4 = 12 bytes. The
  // system identifier is left out, so equal texts under different identifiers share a key.
  oKey.clear();
  oKey.reserve(sizeof units + 2 * units + _Bytes.size());
  oKey.append(reinterpret_cast<const char*>(&units), sizeof units);
  oKey.append(reinterpret_cast<const char*>(_Encoding.data()), 2 * units);
  oKey += _Bytes;
  return true;
}
