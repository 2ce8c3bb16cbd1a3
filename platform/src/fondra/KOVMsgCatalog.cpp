/*
 * Finds message texts by catalog name and key. GetCatalogMsg loads a catalog on first use:
 * ReadFromReffiles searches the directories of KOVReffilesPath, Parse reads the file's lines, and
 * the result stays in a process-wide map. A failed search is remembered too, so the directories
 * are not searched again until the catalog is unloaded or supplied through LoadMsgCatalogFromText.
 */
#include "KOVMsgCatalog.h"

#include "KOVEnv.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {
using Catalog = std::map<std::string, std::string>;
// Loaded catalogs by name; a name looked up and not found is kept as an empty catalog.
std::map<std::string, Catalog>& Catalogs() {
  static auto* catalogs = new std::map<std::string, Catalog>();
  return *catalogs;
}

bool IsBlank(char iChar) {
  // Carriage return counts as blank so that lines ending in CR LF still pass the end-of-line test
  // in ParseEntry.
  return iChar == ' ' || iChar == '\t' || iChar == '\r';
}

// One line `Key = "text";`, optionally followed by `// comment`; false for any other line.
bool ParseEntry(const char* iLine, size_t iSize, std::string& oKey, std::string& oValue) {
  size_t pos = 0;
  const size_t size = iSize;
  while (pos < size && IsBlank(iLine[pos]))
    ++pos;
  const size_t keyStart = pos;
  // The key also stops at '=' or a quote, so Key="text"; needs no blanks.
  while (pos < size && iLine[pos] != '=' && !IsBlank(iLine[pos]) && iLine[pos] != '"')
    ++pos;
  if (pos == keyStart)
    return false;
  oKey.assign(iLine + keyStart, pos - keyStart);
  while (pos < size && IsBlank(iLine[pos]))
    ++pos;
  // The increment inside the test steps over the '=' once it has matched; the quote and the
  // semicolon below are consumed the same way.
  if (pos >= size || iLine[pos++] != '=')
    return false;
  while (pos < size && IsBlank(iLine[pos]))
    ++pos;
  if (pos >= size || iLine[pos++] != '"')
    return false;
  oValue.clear();
  while (pos < size && iLine[pos] != '"') {
    if (iLine[pos] == '\\' && pos + 1 < size) {
      const char c = iLine[pos + 1];
      oValue += (c == 'n') ? '\n' : (c == 't') ? '\t' : (c == 'r') ? '\r' : c;
      pos += 2;
      continue;
    }
    oValue += iLine[pos++];
  }
  // The line ended before the closing quote; a text cannot run over several lines.
  if (pos >= size)
    return false;
  ++pos;
  while (pos < size && IsBlank(iLine[pos]))
    ++pos;
  if (pos >= size || iLine[pos++] != ';')
    return false;
  while (pos < size && IsBlank(iLine[pos]))
    ++pos;
  return pos == size || (size - pos >= 2 && iLine[pos] == '/' && iLine[pos + 1] == '/');
}

// Reads the entries line by line; a line that is neither an entry nor a comment (a markup line
// that an export put first, a stray text) is skipped. Returns the number of entries read.
int Parse(const std::string& iText, Catalog& oCatalog) {
  int count = 0;
  std::string key, value;
  for (size_t start = 0; start < iText.size();) {
    size_t end = iText.find('\n', start);
    if (end == std::string::npos)
      end = iText.size();
    if (ParseEntry(iText.data() + start, end - start, key, value)) {
      // The last of several entries with the same key wins, yet each is counted: two lines for one
      // key return 2 and leave one entry.
      oCatalog[key] = value;
      ++count;
    }
    // Without a final newline, end is the text size, so start passes it and the loop stops.
    start = end + 1;
  }
  return count;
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
    // An empty entry, as in "/a::/b", is skipped because KOVJoinPath would turn it into a path
    // from the root.
    if (!entry.empty()) {
      std::string file = KOVJoinPath(KOVJoinPath(KOVJoinPath(entry, "resources"), "msgcatalog"),
                                     iName + ".KOVNls");
      std::ifstream in(file, std::ios::binary);
      // The first directory with a file that opens wins; later ones are not merged in. Entry "/a"
      // and name "X" give "/a/resources/msgcatalog/X.KOVNls".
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
  if (ReadFromReffiles(iCatalogName, text) && Parse(text, catalog) >= 0)
    found = 1;
  catalogs[iCatalogName] = found ? std::move(catalog) : Catalog();
  return found;
}

// The next lookup searches the files again, even if the catalog had come from
// LoadMsgCatalogFromText.
void KOVMsgCatalog::UnloadMsgCatalog(const char* iCatalogName) {
  if (iCatalogName)
    Catalogs().erase(iCatalogName);
}

KOVMsg KOVMsgCatalog::GetCatalogMsg(const char* iCatalogName, const char* iKey) {
  if (!iCatalogName || !iKey)
    return KOVMsg();
  LoadMsgCatalog(iCatalogName);
  // LoadMsgCatalog has left an entry for this name, empty if nothing was found, so the subscript
  // adds none.
  const Catalog& catalog = Catalogs()[iCatalogName];
  auto it = catalog.find(iKey);
  return it == catalog.end() ? KOVMsg() : KOVMsg(KOVUnicodeString(it->second));
}

int KOVMsgCatalog::LoadMsgCatalogFromText(const char* iCatalogName, const char* iText,
                                          unsigned long iLength) {
  if (!iCatalogName || (!iText && iLength))
    return -1;
  Catalog catalog;
  int count = Parse(std::string(iText ? iText : "", iLength), catalog);
  if (count < 0)
    return -1;
  // The new catalog replaces the whole of an earlier one with the same name, including a
  // remembered failure.
  Catalogs()[iCatalogName] = std::move(catalog);
  return count;
}
