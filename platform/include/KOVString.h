#pragma once
// 8-bit strings. Both hold UTF-8 text; lengths are in bytes.
// ConvertToNum returns the number of items converted, as sscanf does, and leaves the output
// untouched when nothing converts.
#include "KOVPlatformExport.h"
#include <string>

class KOVPLATFORM_EXPORT KOVString {
public:
  KOVString() = default;
  KOVString(const char* iText) : _Text(iText ? iText : "") {}
  KOVString(const char* iText, int iLength) : _Text(iText ? std::string(iText, iLength) : "") {}
  KOVString(const std::string& iText) : _Text(iText) {}

  const char* CastToCharPtr() const { return _Text.c_str(); }
  const char* ConvertToChar() const { return _Text.c_str(); }
  int GetLengthInChar() const { return (int)_Text.size(); }
  int GetLengthInByte() const { return (int)_Text.size(); }
  int IsNull() const { return _Text.empty() ? 1 : 0; }
  void Reset() { _Text.clear(); }

  KOVString& operator=(const char* iText) {
    _Text = iText ? iText : "";
    return *this;
  }
  KOVString& operator+=(const char* iText) {
    if (iText)
      _Text += iText;
    return *this;
  }
  KOVString& operator+=(const KOVString& iText) {
    _Text += iText._Text;
    return *this;
  }
  KOVString& operator+=(char iChar) {
    _Text += iChar;
    return *this;
  }
  KOVString& Append(const char* iText) { return *this += iText; }
  friend KOVString operator+(const KOVString& iA, const KOVString& iB) {
    return KOVString(iA._Text + iB._Text);
  }

  bool operator==(const KOVString& iOther) const { return _Text == iOther._Text; }
  bool operator!=(const KOVString& iOther) const { return _Text != iOther._Text; }
  bool operator==(const char* iOther) const { return _Text == (iOther ? iOther : ""); }
  bool operator!=(const char* iOther) const { return !(*this == iOther); }
  bool operator<(const KOVString& iOther) const { return _Text < iOther._Text; }

  // Position of the first occurrence of iText at or after iStart, or -1.
  int SearchSubString(const char* iText, int iStart = 0) const;
  KOVString SubString(int iStart, int iLength) const;

  int ConvertToNum(int* oValue, const char* iFormat = "%d") const;
  int ConvertToNum(double* oValue, const char* iFormat = "%lf") const;
  void BuildFromNum(int iValue, const char* iFormat = "%d");
  void BuildFromNum(double iValue, const char* iFormat = "%g");

  const std::string& Std() const { return _Text; }

protected:
  std::string _Text;
};

// The platform keeps a separate type for wide text; here both carry UTF-8, and the UTF-16
// view converts. A malformed UTF-8 sequence or a lone surrogate converts to U+FFFD.
class KOVPLATFORM_EXPORT KOVUnicodeString : public KOVString {
public:
  using KOVString::KOVString;
  KOVUnicodeString() = default;
  KOVUnicodeString(const KOVString& iText) : KOVString(iText) {}
  void BuildFromChar(const char* iText) { _Text = iText ? iText : ""; }
  // Replaces the text by iLength UTF-16 code units, reusing the storage.
  void BuildFromUTF16(const char16_t* iText, size_t iLength);
  // The text as UTF-16 code units.
  std::u16string ConvertToUTF16() const;
  KOVUnicodeString& operator=(const char* iText) {
    KOVString::operator=(iText);
    return *this;
  }
};
