#pragma once
// Writes a rules directory out as documentation, into one output directory:
// - StreamToHTML: four linked HTML pages for a rules set of base name N (the directory's name
//   cut before its first "."): N_Index.htm (the frameset a reader opens), N_Header.htm (the
//   title banner), N_AlphabeticalList.htm (the identities in byte order, each linked to its
//   record) and N.htm (one record per physical type, anchored by its number);
// - StreamToNLS: the message catalog of the rules set, N.KOVNls, key the identity, text the
//   display name;
// - StreamEnumToNLS: the catalog KOVOxaEnumTypes.KOVNls of the enumerations' English texts.
//
// A missing output directory is made, with its parents. Each file is written under a temporary
// name beside its target and renamed into place once it is complete, so a failure (a full disk,
// a directory that refuses files) leaves the files already there as they were; the pages of one
// StreamToHTML are put in place only when all four are written. Every text taken from the rules
// is escaped: for HTML in the pages, its quotes and backslashes in the catalogs.
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <string>

class KOVOxaPhysicalDescriptionDirectory;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionDirectoryStreamer {
public:
  explicit KOVOxaPhysicalDescriptionDirectoryStreamer(const KOVUnicodeString& iOutputDirectory);
  ~KOVOxaPhysicalDescriptionDirectoryStreamer();
  KOVOxaPhysicalDescriptionDirectoryStreamer(const KOVOxaPhysicalDescriptionDirectoryStreamer&) =
      delete;
  KOVOxaPhysicalDescriptionDirectoryStreamer&
  operator=(const KOVOxaPhysicalDescriptionDirectoryStreamer&) = delete;

  HRESULT StreamToHTML(const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT StreamToNLS(const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT StreamEnumToNLS();

  // The path of the index page of the last successful StreamToHTML; empty before.
  const KOVUnicodeString& GetHTMLHeaderFullAccessName() const { return _HTMLHeaderFullAccessName; }

  // Byte order of identities as unsigned bytes: -1, 0 or 1.
  static int AlphabeticalOrder(const char* const* iFirst, const char* const* iSecond);

private:
  HRESULT MakeOutputDirectory() const;
  std::string OutputPath(const std::string& iFileName) const;

  KOVUnicodeString _OutputDirectory;
  KOVUnicodeString _HTMLHeaderFullAccessName;
};
