#include "KOVString.h"

#include <cstdio>

int KOVString::SearchSubString(const char* iText, int iStart) const {
  if (!iText || iStart < 0 || (size_t)iStart > _Text.size())
    return -1;
  size_t pos = _Text.find(iText, (size_t)iStart);
  return pos == std::string::npos ? -1 : (int)pos;
}

KOVString KOVString::SubString(int iStart, int iLength) const {
  if (iStart < 0 || iLength <= 0 || (size_t)iStart >= _Text.size())
    return KOVString();
  return KOVString(_Text.substr((size_t)iStart, (size_t)iLength));
}

int KOVString::ConvertToNum(int* oValue, const char* iFormat) const {
  if (!oValue || !iFormat)
    return 0;
  int converted = std::sscanf(_Text.c_str(), iFormat, oValue);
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
