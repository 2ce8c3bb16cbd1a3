#pragma once
// The rules factory: the one way client code obtains the rules of a rules set.
//
// A rules set of name N and version V lies along the reference-file directories of the
// official variable "KOVReffilesPath" (a list separated by KOVPathListSeparator(); empty
// entries are skipped):
//
//   <entry>/SIM/V/N.xml           the rules file (or <entry>/SIM/N.xml, which wins over it)
//   <entry>/SIM/V/X.xsd           its schema, X being "Simulation" for N "Simulation", else
//                                 "Analysis"
//   <entry>/SIM/V/N.crc           its certification file
//   <entry>/SIM/V/HTML/N.htm      its HTML documentation
//   <entry>/resources/msgcatalog/N.KOVNls   its message catalog (for this one look-up, an
//                                 entry naming a ".../reffiles" directory is cut before it)
//
// InstanciatePhysicalDescription decides from the certification file: a changed schema is
// refused, and so is a changed rules file beside its schema; a rules file elsewhere is used
// uncertified, with a warning on the main trace; an unchanged rules file beside its unchanged
// schema is certified. It then validates and parses the rules file, completes the directory
// and hands it to the caller, who owns and deletes it. Each file is read once: the bytes
// certified are the bytes parsed. A name that is not one plain path component is refused
// (error 6) before any file is touched.
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <memory>

class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaPhysicalDescriptionFactoryTestAccess;
class KOVOxaRulesSetParse;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionFactory {
  friend class KOVOxaPhysicalDescriptionFactoryTestAccess;

public:
  // oDescriptionDirectory must be null on entry. On success it holds a new, completed directory;
  // on failure it stays null and nothing is left allocated.
  static HRESULT
  InstanciatePhysicalDescription(int iVersion, const KOVUnicodeString& iName,
                                 const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory);

  // Tools for the maintainers of rules sets. Each loads the rules set of name N as the factory
  // does, writes what derives from it into iOutputDirectory (made when missing): the catalogs
  // N.KOVNls and KOVOxaEnumTypes.KOVNls, and the four HTML pages in iOutputDirectory/HTML; prints
  // a summary on the main trace, then the shell commands that compare those files with the
  // official ones of version 60212 (found along "KOVReffilesPath", as are the HTML pages and the
  // catalogs of the rules set, which must be there); and destroys the directory before it
  // returns. "OXA_DumpInGlobalRTV" is read before the comparison lines and changes nothing: the
  // outputs are in iOutputDirectory in every case.
  //
  // The check of a rules file that is not certified yet also writes its certification file
  // N.crc into iOutputDirectory, before it parses the rules file (uncertified, against the whole
  // schema). iXMLDirectory names the directory of N.xml (empty: the one found for version 60212);
  // its schema is used when it holds one, else the official one.
  static HRESULT InstanciatePhysicalDescriptionForCheck(const KOVUnicodeString& iXMLDirectory,
                                                        const KOVUnicodeString& iOutputDirectory,
                                                        const KOVUnicodeString& iName);
  // The check of an official rules set of version iVersion: refused unless it is certified.
  static HRESULT InstanciatePhysicalDescriptionForCertifiedCheck(
      int iVersion, const KOVUnicodeString& iOutputDirectory, const KOVUnicodeString& iName);
  // Writes the HTML pages of iRules into iDirectory; oIndexFile receives the path of the index
  // page, and is left as it was on failure.
  static HRESULT ExportRulesDataToHTML(const KOVUnicodeString& iDirectory,
                                       const KOVOxaPhysicalDescriptionDirectory* iRules,
                                       KOVUnicodeString& oIndexFile);

private:
  struct CheckContext;
  // What both check tools do once their files are read and judged: the validating parse, the
  // completion without the localised names, the outputs, the summary and the comparison
  // commands. The parse objects and the directory are the caller's, released when it returns.
  static HRESULT
  ReadAndWriteCheckOutputs(const CheckContext& iContext, unsigned char iIsCertified,
                           const char* iHandlerAllocationText, KOVOxaRulesSetParse& ioParse,
                           std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory>& oDirectory);

  // Static members only: never made.
  KOVOxaPhysicalDescriptionFactory();
  ~KOVOxaPhysicalDescriptionFactory();

  // The first entry of "KOVReffilesPath" under which iRelativePath is readable (cut before
  // "reffiles" unless iWholeEntry). Not found: with iTrace, a trace line and error 6; without,
  // success with an empty oDirectory. The variable unset: error 3, whatever the switches.
  static HRESULT FindOfficialRTVDirectory(const KOVUnicodeString& iRelativePath,
                                          KOVUnicodeString& oDirectory, unsigned char iTrace,
                                          unsigned char iWholeEntry);
  // The directory of the rules file: SIM of any entry, else SIM/V; emptied on failure.
  static HRESULT FindPhysicalDescriptionFile(int iVersion, const KOVUnicodeString& iName,
                                             KOVUnicodeString& oDirectory);
  // The single look-ups leave oDirectory untouched on failure.
  static HRESULT FindPhysicalDescriptionHasher(int iVersion, const KOVUnicodeString& iName,
                                               KOVUnicodeString& oDirectory);
  static HRESULT FindPhysicalDescriptionSchema(int iVersion, const KOVUnicodeString& iSchemaName,
                                               KOVUnicodeString& oDirectory);
  // iPreferredDirectory when it holds the schema file, without reading "KOVReffilesPath".
  static HRESULT FindPhysicalDescriptionSchema(int iVersion, const KOVUnicodeString& iSchemaName,
                                               KOVUnicodeString iPreferredDirectory,
                                               KOVUnicodeString& oDirectory);
  static HRESULT FindPhysicalDescriptionHTLMRep(int iVersion, const KOVUnicodeString& iName,
                                                KOVUnicodeString& oDirectory);
  static HRESULT FindPhysicalDescriptionMsgCatalog(const KOVUnicodeString& iName,
                                                   KOVUnicodeString& oDirectory);
  // "Simulation" for exactly "Simulation", "Analysis" for any other name.
  static KOVUnicodeString& GetXSDName(const KOVUnicodeString& iName);
};
