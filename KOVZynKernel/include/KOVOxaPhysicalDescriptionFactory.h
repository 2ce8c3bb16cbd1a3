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

class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaPhysicalDescriptionFactoryTestAccess;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionFactory {
  friend class KOVOxaPhysicalDescriptionFactoryTestAccess;

public:
  // oDescriptionDirectory must be null on entry. On success it holds a new, completed directory;
  // on failure it stays null and nothing is left allocated.
  static HRESULT
  InstanciatePhysicalDescription(int iVersion, const KOVUnicodeString& iName,
                                 const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory);

private:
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
