// Location of the files of a rules set along the reference-file directories.
#include "KOVOxaPhysicalDescriptionFactory.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPlainName.h"
#include "KOVOxaTraces.h"

#include <string>

namespace {
std::string VersionText(int iVersion) {
  KOVString text;
  text.BuildFromNum(iVersion, "%d");
  return text.Std();
}

// Joins path components with the host's separator.
std::string Join(std::string iPath) {
  // Ends the recursion of the template below, and has to be declared before it to be found from
  // there.
  return iPath;
}
template <class... Rest>
std::string Join(const std::string& iFirst, const std::string& iSecond, const Rest&... iRest) {
  // Folds from the left: Join("SIM", "5", "a.xml") first joins "SIM" and "5", then joins that
  // result and "a.xml".
  return Join(KOVJoinPath(iFirst, iSecond), iRest...);
}

bool Readable(const std::string& iPath) {
  return KOVFileAccess(iPath.c_str(), R_OK) != KOVLibError;
}

// The entry as the search uses it: unless whole, cut before the character that precedes the
// first "reffiles" (".../bin/reffiles" gives ".../bin"); an entry that leaves nothing is empty.
std::string UsedEntry(const std::string& iEntry, bool iWholeEntry) {
  if (iWholeEntry)
    return iEntry;
  // With "/x/bin/reffiles" the match is at 7, so six characters are kept: "/x/bin". Only the first
  // match counts, even when the word appears again deeper in the path.
  const size_t at = iEntry.find("reffiles");
  if (at == std::string::npos)
    return iEntry;
  // At position 0 the subtraction would wrap round to a huge length and give back the whole entry,
  // hence the test.
  return at < 1 ? std::string() : iEntry.substr(0, at - 1);
}
} // namespace

// The check fails when its condition is true. It belongs before the name is joined into a path,
// and the argument's spelling becomes part of the error text.
#define KOVOXA_CHECK_PLAIN_NAME(iName)                                                             \
  KOVOXA_CHECK(!KOVOxaIsPlainName((iName).Std()), KOVOxaErrorTypeINVALID_CONDITION,                \
               "!IsPlainName(" #iName ")")

// Gives the list entry under which iRelativePath is readable, not the full path, so callers join
// the subdirectory on again. With iTrace 0 a missing file is S_OK and an empty oDirectory;
// otherwise it is traced and fails. A missing variable fails in both cases.
HRESULT KOVOxaPhysicalDescriptionFactory::FindOfficialRTVDirectory(
    const KOVUnicodeString& iRelativePath, KOVUnicodeString& oDirectory, unsigned char iTrace,
    unsigned char iWholeEntry) {
  KOVOXA_GUARD;
  {
    const char* KOVReffilesPath = KOVGetOfficialVariable("KOVReffilesPath");
    KOVOXA_CHECK(!KOVReffilesPath, KOVOxaErrorTypeNULL_POINTER,
                 "KOVReffilesPath = KOVGetOfficialVariable(\"KOVReffilesPath\")");
    // Copied at once: the environment may change under a later call.
    const std::string list = std::string(KOVReffilesPath) + KOVPathListSeparator();
    std::string found;
    // The separator added to the list closes its last entry, so "a" and "b" are both seen before
    // find gives npos. The first entry with a readable file wins, which makes the order of the
    // list its priority.
    for (size_t start = 0, end;
         (end = list.find(KOVPathListSeparator(), start)) != std::string::npos && found.empty();
         start = end + 1) {
      const std::string entry = UsedEntry(list.substr(start, end - start), iWholeEntry != 0);
      // An empty entry would name the file system's root: it is passed over.
      if (!entry.empty() && Readable(KOVJoinPath(entry, iRelativePath.Std())))
        found = entry;
    }
    if (found.empty()) {
      // Emptied before iTrace is looked at, so that a quiet caller can tell "not found" by IsNull.
      oDirectory.Reset();
      if (!iTrace)
        return S_OK;
      const std::string line = "Message: Unable To Locate File " + iRelativePath.Std();
      Tra_OXATraceExpli.TraPutLN(line.c_str());
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!Found || Directory.IsNull()");
    }
    // The file may have gone since the walk saw it.
    const std::string FileLocation = KOVJoinPath(found, iRelativePath.Std());
    if (!Readable(FileLocation)) {
      oDirectory.Reset();
      if (!iTrace)
        return S_OK;
      const std::string line = "Message: Unable To Locate File " + FileLocation;
      Tra_OXATraceExpli.TraPutLN(line.c_str());
      // The file is looked at once more here: if it is readable again, the check passes and the
      // entry found is returned after all.
      KOVOXA_CHECK(!Readable(FileLocation), KOVOxaErrorTypeINVALID_CONDITION,
                   "KOVFileAccess(FileLocation.CastToCharPtr(), R_OK) == KOVLibError");
    }
    oDirectory = KOVUnicodeString(found);
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  oDirectory.Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// The unversioned place is searched through the whole list before the versioned one, so
// SIM/<name>.xml under the last entry wins over SIM/<version>/<name>.xml under the first.
HRESULT KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionFile(
    int iVersion, const KOVUnicodeString& iName, KOVUnicodeString& oDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PLAIN_NAME(iName);
    const std::string file = iName.Std() + ".xml";
    KOVUnicodeString found;
    // Quiet, because a miss here only leads to the second search; other failures still end the
    // call.
    KOVOXA_CALL(FindOfficialRTVDirectory(KOVUnicodeString(Join("SIM", file)), found, 0, 1));
    if (!found.IsNull()) {
      oDirectory = KOVUnicodeString(Join(found.Std(), "SIM"));
      return S_OK;
    }
    const std::string version = VersionText(iVersion);
    KOVOXA_CALL(
        FindOfficialRTVDirectory(KOVUnicodeString(Join("SIM", version, file)), found, 1, 1));
    // The traced search fails on a miss, so found is not empty here.
    oDirectory = KOVUnicodeString(Join(found.Std(), "SIM", version));
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  oDirectory.Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

namespace {
using Search = HRESULT (*)(const KOVUnicodeString&, KOVUnicodeString&, unsigned char,
                           unsigned char);

// One traced search for iDirectory/<iName><iExtension>, giving <entry>/iDirectory or leaving
// ioDirectory as it was. A name that is not plain is refused before anything is looked up.
HRESULT FindOne(Search iSearch, const std::string& iDirectory, const KOVUnicodeString& iName,
                const char* iExtension, unsigned char iWholeEntry, KOVUnicodeString& ioDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_PLAIN_NAME(iName);
    KOVUnicodeString found;
    // Traced, so a miss leaves through the error exit and the join below does not see an empty
    // entry.
    KOVOXA_CALL(iSearch(KOVUnicodeString(Join(iDirectory, iName.Std() + iExtension)), found, 1,
                        iWholeEntry));
    ioDirectory = KOVUnicodeString(Join(found.Std(), iDirectory));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// The directory is built from the same parts as the schema's below. KOVOxaDecideCertification
// compares the two as strings, so a change to one has to be made to the other.
HRESULT KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionHasher(
    int iVersion, const KOVUnicodeString& iName, KOVUnicodeString& oDirectory) {
  return FindOne(FindOfficialRTVDirectory, Join("SIM", VersionText(iVersion)), iName, ".crc", 1,
                 oDirectory);
}

HRESULT KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionSchema(
    int iVersion, const KOVUnicodeString& iSchemaName, KOVUnicodeString& oDirectory) {
  return FindOne(FindOfficialRTVDirectory, Join("SIM", VersionText(iVersion)), iSchemaName, ".xsd",
                 1, oDirectory);
}

// Tries iPreferredDirectory without tracing, and on any doubt falls back to the search by version.
HRESULT KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionSchema(
    int iVersion, const KOVUnicodeString& iSchemaName, KOVUnicodeString iPreferredDirectory,
    KOVUnicodeString& oDirectory) {
  // The name is tested before it goes into a path. One that is not plain goes on to the search,
  // which refuses it with the usual error.
  if (!iPreferredDirectory.IsNull() && KOVOxaIsPlainName(iSchemaName.Std()) &&
      Readable(KOVJoinPath(iPreferredDirectory.Std(), iSchemaName.Std() + ".xsd"))) {
    // Handed back exactly as given, with no SIM or version part added.
    oDirectory = iPreferredDirectory;
    return S_OK;
  }
  return FindPhysicalDescriptionSchema(iVersion, iSchemaName, oDirectory);
}

HRESULT KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionHTLMRep(
    int iVersion, const KOVUnicodeString& iName, KOVUnicodeString& oDirectory) {
  return FindOne(FindOfficialRTVDirectory, Join("SIM", VersionText(iVersion), "HTML"), iName,
                 ".htm", 1, oDirectory);
}

// Uses cut entries: for ".../bin/reffiles" the catalog is looked for in
// ".../bin/resources/msgcatalog", beside the reference files. No version takes part.
HRESULT
KOVOxaPhysicalDescriptionFactory::FindPhysicalDescriptionMsgCatalog(const KOVUnicodeString& iName,
                                                                    KOVUnicodeString& oDirectory) {
  return FindOne(FindOfficialRTVDirectory, Join("resources", "msgcatalog"), iName, ".KOVNls", 0,
                 oDirectory);
}

// Any name other than exactly "Simulation", an empty one included, gives "Analysis". The reference
// is to a string shared by all callers, so it is to be read and not written.
KOVUnicodeString& KOVOxaPhysicalDescriptionFactory::GetXSDName(const KOVUnicodeString& iName) {
  static KOVUnicodeString Simulation("Simulation");
  static KOVUnicodeString Analysis("Analysis");
  return iName == Simulation ? Simulation : Analysis;
}
