#include "KOVMsgCatalog.h"

#include "KOVEnv.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {
using Catalog = std::map<std::string, std::string>;
// Loaded catalogs by name; a name looked up and not found is kept as an empty catalog.
std::map<std::string, Catalog>& Catalogs() {
  static auto* catalogs = new std::map<std::string, Catalog>();
  return *catalogs;
}

void SkipBlanks(const std::string& iText, size_t& ioPos) {
  while (ioPos < iText.size() && (iText[ioPos] == ' ' || iText[ioPos] == '\t' ||
                                  iText[ioPos] == '\r' || iText[ioPos] == '\n'))
    ++ioPos;
}

// Reads one `Key = "text";` entry at ioPos into oCatalog; false when the text there is not one.
bool ParseEntry(const std::string& iText, size_t& ioPos, Catalog& oCatalog) {
  size_t pos = ioPos;
  const size_t keyStart = pos;
  while (pos < iText.size() && iText[pos] != '=' && iText[pos] != ' ' && iText[pos] != '\t' &&
         iText[pos] != '\n')
    ++pos;
  std::string key = iText.substr(keyStart, pos - keyStart);
  SkipBlanks(iText, pos);
  if (key.empty() || pos >= iText.size() || iText[pos] != '=')
    return false;
  ++pos;
  SkipBlanks(iText, pos);
  if (pos >= iText.size() || iText[pos] != '"')
    return false;
  ++pos;
  std::string value;
  while (pos < iText.size() && iText[pos] != '"' && iText[pos] != '\n') {
    if (iText[pos] == '\\' && pos + 1 < iText.size()) {
      const char c = iText[pos + 1];
      value += (c == 'n') ? '\n' : (c == 't') ? '\t' : (c == 'r') ? '\r' : c;
      pos += 2;
      continue;
    }
    value += iText[pos++];
  }
  if (pos >= iText.size() || iText[pos] != '"')
    return false;
  ++pos;
  SkipBlanks(iText, pos);
  if (pos >= iText.size() || iText[pos] != ';')
    return false;
  ioPos = pos + 1;
  oCatalog[key] = value;
  return true;
}

// Parses `Key = "text";` entries with // comments; a line that is neither (such as a meta line
// before the entries) is passed over. Returns the number of entries read.
int Parse(const std::string& iText, Catalog& oCatalog) {
  size_t pos = 0;
  int count = 0;
  while (true) {
    SkipBlanks(iText, pos);
    if (pos >= iText.size())
      return count;
    if (iText.compare(pos, 2, "//") != 0 && ParseEntry(iText, pos, oCatalog)) {
      ++count;
      continue;
    }
    const size_t end = iText.find('\n', pos);
    pos = (end == std::string::npos) ? iText.size() : end + 1;
  }
}

bool ReadFromReffiles(const std::string& iName, std::string& oText) {
  const char* path = KOVGetOfficialVariable("KOVReffilesPath");
  if (!path)
    return false;
  std::string list(path);
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(KOVPathListSeparator(), start);
    if (end == std::string::npos)
      end = list.size();
    std::string entry = list.substr(start, end - start);
    if (!entry.empty()) {
      std::string file = KOVJoinPath(KOVJoinPath(KOVJoinPath(entry, "resources"), "msgcatalog"),
                                     iName + ".KOVNls");
      std::ifstream in(file, std::ios::binary);
      if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        oText = buffer.str();
        return true;
      }
    }
    start = end + 1;
  }
  return false;
}
} // namespace

int KOVMsgCatalog::LoadMsgCatalog(const char* iCatalogName) {
  if (!iCatalogName)
    return 0;
  auto& catalogs = Catalogs();
  auto it = catalogs.find(iCatalogName);
  if (it != catalogs.end())
    return it->second.empty() ? 0 : 1;
  Catalog catalog;
  std::string text;
  int found = 0;
  if (ReadFromReffiles(iCatalogName, text)) {
    Parse(text, catalog);
    found = 1;
  }
  catalogs[iCatalogName] = found ? catalog : Catalog();
  return found;
}

void KOVMsgCatalog::UnloadMsgCatalog(const char* iCatalogName) {
  if (iCatalogName)
    Catalogs().erase(iCatalogName);
}

KOVMsg KOVMsgCatalog::GetCatalogMsg(const char* iCatalogName, const char* iKey) {
  if (!iCatalogName || !iKey)
    return KOVMsg();
  LoadMsgCatalog(iCatalogName);
  const Catalog& catalog = Catalogs()[iCatalogName];
  auto it = catalog.find(iKey);
  return it == catalog.end() ? KOVMsg() : KOVMsg(KOVUnicodeString(it->second));
}

int KOVMsgCatalog::LoadMsgCatalogFromText(const char* iCatalogName, const char* iText,
                                          unsigned long iLength) {
  if (!iCatalogName || (!iText && iLength))
    return -1;
  Catalog catalog;
  const int count = Parse(std::string(iText ? iText : "", iLength), catalog);
  Catalogs()[iCatalogName] = catalog;
  return count;
}
