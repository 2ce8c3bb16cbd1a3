// The rules check tools of the factory and its export of a directory's HTML documentation.
#include "KOVOxaPhysicalDescriptionFactory.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionDirectoryStreamer.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "rules/KOVOxaPhysicalDescriptionLoading.h"
#include "rules/KOVOxaPlainName.h"
#include "rules/KOVOxaRulesOutputFiles.h"
#include "KOVOxaTraces.h"

#include <memory>
#include <string>

// What one check knows before it reads the rules: the rules set, the files it uses and where the
// official files it compares with lie.
struct KOVOxaPhysicalDescriptionFactory::CheckContext {
  CheckContext(const KOVUnicodeString& iName, const KOVUnicodeString& iOutputDirectory,
               bool iWritesCertification)
      : Name(iName), SchemaName(GetXSDName(iName)), OutputDirectory(iOutputDirectory),
        WritesCertification(iWritesCertification) {
    Files.XMLFileName = KOVUnicodeString(iName.Std() + ".xml");
    Files.XSDFileName = KOVUnicodeString(SchemaName.Std() + ".xsd");
  }

  KOVUnicodeString Name;
  KOVUnicodeString SchemaName;
  KOVUnicodeString OutputDirectory;
  KOVOxaRulesSetFiles Files;
  KOVUnicodeString OfficialHTMLDirectory;
  KOVUnicodeString OfficialCatalogDirectory;
  // The check of a rules file not certified yet: it writes and compares the certification file
  // and compares the two source files.
  bool WritesCertification;
};

namespace {
// The official files are those of this version, whatever version a check was asked for.
const int kOfficialVersion = 60212;
const char kEnumCatalog[] = "KOVOxaEnumTypes.KOVNls";

void Put(const std::string& iText) {
  Tra_OXATraceExpli.TraPut(iText.c_str());
}
void Line(const std::string& iText) {
  Tra_OXATraceExpli.TraPutLN(iText.c_str());
}

// A path as a comparison command shows it: its components separated by "/", and quoted for a
// shell when it holds anything but plain path characters, so that pasting the command runs
// exactly that command on exactly those files.
std::string ShellPath(const std::string& iDirectory, const std::string& iFileName) {
  std::string path = KOVJoinPath(iDirectory, iFileName);
  for (char& c : path)
    if (c == KOVPathSeparator())
      c = '/';
  if (path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                             "_./:@%+=,-") == std::string::npos)
    return path;
  std::string quoted = "'";
  for (char c : path)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void Compare(const char* iCommand, const std::string& iUsedDirectory,
             const std::string& iOfficialDirectory, const std::string& iFileName) {
  Line(iCommand + ShellPath(iUsedDirectory, iFileName) + " " +
       ShellPath(iOfficialDirectory, iFileName));
}

void PutProduced(const std::string& iWhat, const std::string& iFile,
                 const std::string& iDirectory) {
  Put(iWhat);
  Put(iFile);
  Put(" in : ");
  Line(iDirectory);
}

// The files used; iCertificationFile, when not empty, is the certification file the check
// writes into iOutputDirectory.
void PrintHeader(const KOVOxaRulesSetFiles& iFiles, const std::string& iCertificationFile,
                 const std::string& iOutputDirectory) {
  Line(std::string(93, '#'));
  Line("PhysicalDescription XML processing");
  Put("  XSD used     : ");
  Put(iFiles.XSDFileName.Std());
  Put(" from : ");
  Line(iFiles.XSDDirectory.Std());
  Put("  XML used     : ");
  Put(iFiles.XMLFileName.Std());
  Put(" from : ");
  Line(iFiles.XMLDirectory.Std());
  if (!iCertificationFile.empty())
    PutProduced("  CRC produced : ", iCertificationFile, iOutputDirectory);
}
} // namespace

HRESULT KOVOxaPhysicalDescriptionFactory::ReadAndWriteCheckOutputs(
    const CheckContext& iContext, unsigned char iIsCertified, const char* iHandlerAllocationText,
    KOVOxaRulesSetParse& ioParse,
    std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory>& oDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(ioParse.Run(iContext.Name, iContext.SchemaName, iContext.Files, iIsCertified,
                            iHandlerAllocationText, oDirectory));
    KOVOXA_CHECK(!oDirectory, KOVOxaErrorTypeNULL_POINTER, "aDescriptionDirectory");
    const KOVOxaPhysicalDescriptionDirectory& aDirectory = *oDirectory;
    const std::string name = iContext.Name.Std();
    const std::string output = iContext.OutputDirectory.Std();
    const std::string pages = KOVJoinPath(output, "HTML");
    KOVOXA_CALL(aDirectory.ComputeReverseLink(0));
    KOVOxaPhysicalDescriptionDirectoryStreamer catalogs{iContext.OutputDirectory};
    KOVOXA_CALL(catalogs.StreamEnumToNLS());
    KOVOXA_CALL(catalogs.StreamToNLS(&aDirectory));
    KOVOXA_CALL(KOVOxaPhysicalDescriptionDirectoryStreamer{KOVUnicodeString(pages)}.StreamToHTML(
        &aDirectory));

    PutProduced("  HTM produced : ", name, pages);
    PutProduced("  NLS produced : ", name + ".KOVNls", output);
    PutProduced("  NLS produced : ", kEnumCatalog, output);
    Line("\nPhysicalDescription XML Check");
    Put("   * Name                  = ");
    Line(aDirectory.GetPhysicalDescriptionName());
    Tra_OXATraceExpli.TraPutLN("   * Version               =",
                               aDirectory.GetPhysicalDescriptionVersion());
    Line(aDirectory.IsCertifiedInputSourceFiles() ? "   * Certified Source      = TRUE"
                                                  : "   * Certified Source      = FALSE");
    Tra_OXATraceExpli.TraPutLN("   * PhysicalType Number   =",
                               aDirectory.GetNumberOfPhysicalDescription());
    Tra_OXATraceExpli.TraPut("   * Allocated Memore Size =",
                             (int)(aDirectory.GetAllocatedSize() / 1024));
    Line(" Ko.");
    Line(std::string(92, '#'));
    Line(std::string(93, '#'));
    Line("PhysicalDescription XML Cheker Comparator process list");

    KOVUnicodeString anOfficialSchemaDirectory;
    KOVOXA_CALL(FindPhysicalDescriptionSchema(kOfficialVersion, iContext.SchemaName,
                                              anOfficialSchemaDirectory));
    const std::string official = anOfficialSchemaDirectory.Std();
    if (iContext.WritesCertification) {
      Compare("cmp ", output, official, name + ".crc");
      Compare("diff ", iContext.Files.XSDDirectory.Std(), official,
              iContext.Files.XSDFileName.Std());
      Compare("diff ", iContext.Files.XMLDirectory.Std(), official,
              iContext.Files.XMLFileName.Std());
    }
    // Read for the hosts that set it; the outputs are in the caller's directory in every case,
    // so the comparisons are listed whatever its value.
    KOVGetEnv("OXA_DumpInGlobalRTV");
    const std::string htmlOfficial = iContext.OfficialHTMLDirectory.Std();
    for (const char* suffix : {".htm", "_Index.htm", "_Header.htm", "_AlphabeticalList.htm"})
      Compare("diff ", pages, htmlOfficial, name + suffix);
    const std::string catalogOfficial = iContext.OfficialCatalogDirectory.Std();
    Compare("diff ", output, catalogOfficial, name + ".KOVNls");
    Compare("diff ", output, catalogOfficial, kEnumCatalog);
    Line(std::string(93, '#'));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescriptionForCheck(
    const KOVUnicodeString& iXMLDirectory, const KOVUnicodeString& iOutputDirectory,
    const KOVUnicodeString& iName) {
  KOVOXA_GUARD;
  // Released when the call returns, as in the factory, on success and on failure alike.
  KOVOxaPhysicalDescriptionHasher aHasher;
  KOVOxaRulesSetParse aParse;
  std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory> aDescriptionDirectory;
  {
    KOVOXA_CHECK(!KOVOxaIsPlainName(iName.Std()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsPlainName(iName)");
    CheckContext aContext(iName, iOutputDirectory, true);
    KOVOxaRulesSetFiles& aFiles = aContext.Files;

    // Every look-up before anything is printed.
    if (!iXMLDirectory.IsNull())
      aFiles.XMLDirectory = iXMLDirectory;
    else
      KOVOXA_CALL(FindPhysicalDescriptionFile(kOfficialVersion, iName, aFiles.XMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionSchema(kOfficialVersion, aContext.SchemaName, iXMLDirectory,
                                              aFiles.XSDDirectory));
    KOVOXA_CALL(
        FindPhysicalDescriptionHTLMRep(kOfficialVersion, iName, aContext.OfficialHTMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionMsgCatalog(iName, aContext.OfficialCatalogDirectory));
    PrintHeader(aFiles, iName.Std() + ".crc", iOutputDirectory.Std());

    // The certification file, written before the parse: it certifies the files as they are.
    // The output directory is made first, so that a new one serves.
    KOVOXA_CALL(aFiles.Read(aHasher));
    KOVOXA_CALL(KOVOxaMakeOutputDirectory(iOutputDirectory.Std()));
    KOVOXA_CALL(aHasher.WriteReferenceCRC(iOutputDirectory, iName, aContext.SchemaName, iName,
                                          aFiles.XSDCRC, aFiles.XMLCRC));

    KOVOXA_CALL(ReadAndWriteCheckOutputs(aContext, 0,
                                         "aPhysicalDescriptionContentHandlerPtr = new "
                                         "KOVOxaPhysicalDescriptionContentHandler(iXmlName, "
                                         "FALSE, isMandoryCertifiedSource)",
                                         aParse, aDescriptionDirectory));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescriptionForCertifiedCheck(
    int iVersion, const KOVUnicodeString& iOutputDirectory, const KOVUnicodeString& iName) {
  KOVOXA_GUARD;
  KOVOxaPhysicalDescriptionHasher aHasher;
  KOVOxaRulesSetParse aParse;
  std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory> aDescriptionDirectory;
  {
    KOVOXA_CHECK(!KOVOxaIsPlainName(iName.Std()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsPlainName(iName)");
    CheckContext aContext(iName, iOutputDirectory, false);
    KOVOxaRulesSetFiles& aFiles = aContext.Files;

    // The five look-ups, in this order, before anything is printed.
    KOVUnicodeString aHasherDirectory;
    KOVOXA_CALL(FindPhysicalDescriptionFile(iVersion, iName, aFiles.XMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionHasher(iVersion, iName, aHasherDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionSchema(iVersion, aContext.SchemaName, aFiles.XSDDirectory));
    KOVOXA_CALL(
        FindPhysicalDescriptionHTLMRep(kOfficialVersion, iName, aContext.OfficialHTMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionMsgCatalog(iName, aContext.OfficialCatalogDirectory));
    PrintHeader(aFiles, "", iOutputDirectory.Std());

    // The factory's decision; what the factory would still load uncertified is refused here,
    // after the same warning.
    unsigned int aRefXSDCRC = 0, aRefXMLCRC = 0;
    unsigned char isCertified = 0;
    KOVOXA_CALL(aFiles.Read(aHasher));
    KOVOXA_CALL(aHasher.ReadReferenceCRC(aHasherDirectory, iName, aContext.SchemaName, iName,
                                         aRefXSDCRC, aRefXMLCRC));
    KOVOXA_CALL(
        KOVOxaDecideCertification(aFiles, aHasherDirectory, aRefXSDCRC, aRefXMLCRC, isCertified));
    KOVOXA_CHECK(!isCertified && !(aFiles.XSDCRC == aRefXSDCRC && aFiles.XMLCRC == aRefXMLCRC),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(aXSDCRC == aRefXSDCRC && aXMLCRC == aRefXMLCRC)");
    KOVOXA_CHECK(!isCertified, KOVOxaErrorTypeINVALID_CONDITION,
                 "!(anXSDRuntimeViewDirectory == anXMLRuntimeViewDirectory)");

    KOVOXA_CALL(ReadAndWriteCheckOutputs(aContext, 1,
                                         "aPhysicalDescriptionContentHandlerPtr = new "
                                         "KOVOxaPhysicalDescriptionContentHandler(iXmlName, "
                                         "isCertified, isMandoryCertifiedSource)",
                                         aParse, aDescriptionDirectory));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionFactory::ExportRulesDataToHTML(
    const KOVUnicodeString& iDirectory, const KOVOxaPhysicalDescriptionDirectory* iRules,
    KOVUnicodeString& oIndexFile) {
  KOVOXA_GUARD;
  {
    KOVOxaPhysicalDescriptionDirectoryStreamer aStreamer{iDirectory};
    KOVOXA_CALL(aStreamer.StreamToHTML(iRules));
    oIndexFile = aStreamer.GetHTMLHeaderFullAccessName();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
