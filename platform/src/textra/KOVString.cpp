/*
 * Implements searching, slicing and number conversion on byte strings, plus conversion between
 * UTF-16 and the UTF-8 bytes that KOVUnicodeString keeps in _Text. Positions and lengths in
 * KOVString count bytes, not characters. Arguments out of range give -1, an empty string or 0, and
 * malformed Unicode becomes U+FFFD in both directions, so conversion carries on past it.
 */
#include "KOVString.h"

#include <cstdio>

int KOVString::SearchSubString(const char* iText, int iStart) const {
  // A start equal to the size is allowed, so an empty iText is found at the very end.
  if (!iText || iStart < 0 || (size_t)iStart > _Text.size())
    return -1;
  size_t pos = _Text.find(iText, (size_t)iStart);
  return pos == std::string::npos ? -1 : (int)pos;
}

KOVString KOVString::SubString(int iStart, int iLength) const {
  if (iStart < 0 || iLength <= 0 || (size_t)iStart >= _Text.size())
    return KOVString();
  // substr shortens a length that runs past the end: from "abcde", start 3 and length 10 give
  // "de".
  return KOVString(_Text.substr((size_t)iStart, (size_t)iLength));
}

int KOVString::ConvertToNum(int* oValue, const char* iFormat) const {
  if (!oValue || !iFormat)
    return 0;
  int converted = std::sscanf(_Text.c_str(), iFormat, oValue);
  // sscanf returns a negative EOF when the text ends before the first conversion, as with an empty
  // string; callers see 0.
  return converted < 0 ? 0 : converted;
}

int KOVString::ConvertToNum(double* oValue, const char* iFormat) const {
  if (!oValue || !iFormat)
    return 0;
  int converted = std::sscanf(_Text.c_str(), iFormat, oValue);
  return converted < 0 ? 0 : converted;
}

void KOVString::BuildFromNum(int iValue, const char* iFormat) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, iFormat ? iFormat : "%d", iValue);
  _Text = buffer;
}

void KOVString::BuildFromNum(double iValue, const char* iFormat) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, iFormat ? iFormat : "%g", iValue);
  _Text = buffer;
}

void KOVUnicodeString::BuildFromUTF16(const char16_t* iText, size_t iLength) {
  _Text.clear();
  if (!iText)
    return;
  // Names and values are mostly ASCII: one unit, one byte, written in place.
  size_t ascii = 0;
  while (ascii < iLength && iText[ascii] < 0x80)
    ++ascii;
  _Text.resize(ascii);
  char* out = &_Text[0];
  for (size_t i = 0; i < ascii; ++i)
    out[i] = (char)iText[i];
  for (size_t i = ascii; i < iLength; ++i) {
    char32_t c = iText[i];
    if (c < 0x80) {
      _Text += (char)c;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < iLength && iText[i + 1] >= 0xDC00 &&
        iText[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra increment skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (iText[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      _Text += (char)(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      _Text += (char)(0xE0 | (c >> 12));
      _Text += (char)(0x80 | ((c >> 6) & 0x3F));
    } else {
      _Text += (char)(0xF0 | (c >> 18));
      _Text += (char)(0x80 | ((c >> 12) & 0x3F));
      _Text += (char)(0x80 | ((c >> 6) & 0x3F));
    }
    _Text += (char)(0x80 | (c & 0x3F));
  }
}

std::u16string KOVUnicodeString::ConvertToUTF16() const {
  std::u16string out;
  out.reserve(_Text.size());
  const unsigned char* p = (const unsigned char*)_Text.data();
  const size_t n = _Text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    char32_t c = 0xFFFD;
    size_t length = 1;
    if (b < 0x80) {
      c = b;
    } else {
      size_t more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
      if (more) {
        char32_t v = b & (0x3F >> more);
        size_t k = 1;
        for (; k <= more && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k)
          v = (v << 6) | (p[i + k] & 0x3F);
        static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects truncated, overlong, surrogate and out-of-range forms. C0 80 decodes to 0, below
        // the minimum 0x80, so its two bytes become one U+FFFD.
        if (k == more + 1 && v >= kMinimum[more] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
          c = v;
          length = more + 1;
        } else {
          // k covers the lead byte and the continuation bytes accepted, so decoding resumes at the
          // byte that broke the sequence.
          length = k;
        }
      }
    }
    if (c >= 0x10000) {
      out += (char16_t)(0xD800 + ((c - 0x10000) >> 10));
      out += (char16_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += (char16_t)c;
    }
    i += length;
  }
  return out;
}
