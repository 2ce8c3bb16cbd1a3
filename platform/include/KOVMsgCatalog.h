#pragma once
// Message catalogs. A catalog named C is the file "C.KOVNls", looked up under
// resources/msgcatalog/ of each directory of the official variable "KOVReffilesPath"
// (first found wins). Its lines are `Key = "text";`, optionally followed by `// comment`;
// inside the quotes, \" and \\ stand for a quote and a backslash, \n \t \r for a line feed, a
// tab and a carriage return. Any other line (a comment, a markup line) is skipped. A missing
// catalog or key is no error: the message is empty.
#include "KOVPlatformExport.h"
#include "KOVString.h"

class KOVPLATFORM_EXPORT KOVMsg {
public:
  KOVMsg() = default;
  explicit KOVMsg(const KOVUnicodeString& iText) : _Text(iText) {}
  int IsEmpty() const { return _Text.IsNull(); }
  KOVUnicodeString BuildMessage() const { return _Text; }

private:
  KOVUnicodeString _Text;
};

class KOVPLATFORM_EXPORT KOVMsgCatalog {
public:
  // Loads (or finds already loaded) the catalog; returns 1 when a file was found, else 0.
  static int LoadMsgCatalog(const char* iCatalogName);
  static void UnloadMsgCatalog(const char* iCatalogName);
  // The message of iKey in the catalog, loading the catalog when needed; empty when absent.
  static KOVMsg GetCatalogMsg(const char* iCatalogName, const char* iKey);
  // Parses catalog text (the file format above) into a loaded catalog; for hosts and tests.
  // Returns the number of entries read, or -1 for a null text of non-zero length.
  static int LoadMsgCatalogFromText(const char* iCatalogName, const char* iText,
                                    unsigned long iLength);
};
