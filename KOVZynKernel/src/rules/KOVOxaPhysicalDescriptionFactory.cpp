// The rules factory: certification decision, validating parse and completion of a rules set.
#include "KOVOxaPhysicalDescriptionFactory.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "rules/KOVOxaPhysicalDescriptionLoading.h"
#include "rules/KOVOxaPlainName.h"

#include <memory>
#include <string>

HRESULT KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(
    int iVersion, const KOVUnicodeString& iName,
    const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory) {
  KOVOXA_GUARD;
  // Everything the call makes is released when it returns, after its error (if any) has been
  // published: the parse objects' and the directory's destructors run outside the failure exit.
  KOVOxaPhysicalDescriptionHasher aHasher;
  KOVOxaRulesSetParse aParse;
  std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory> aDirectory;
  {
    KOVOXA_CHECK(oDescriptionDirectory, KOVOxaErrorTypeINVALID_CONDITION, "oDescriptionDirectory");
    KOVOXA_CHECK(!KOVOxaIsPlainName(iName.Std()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsPlainName(iName)");
    const KOVUnicodeString& aSchemaName = GetXSDName(iName);
    KOVOxaRulesSetFiles aFiles;
    aFiles.XMLFileName = KOVUnicodeString(iName.Std() + ".xml");
    aFiles.XSDFileName = KOVUnicodeString(aSchemaName.Std() + ".xsd");

    // 1. The three directories, the same entry strings giving each, so that they compare exactly.
    KOVUnicodeString aHasherDirectory;
    KOVOXA_CALL(FindPhysicalDescriptionFile(iVersion, iName, aFiles.XMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionHasher(iVersion, iName, aHasherDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionSchema(iVersion, aSchemaName, aFiles.XSDDirectory));

    // 2. The files, read once, their checksums and their references.
    unsigned int aRefXSDCRC = 0, aRefXMLCRC = 0;
    KOVOXA_CALL(aFiles.Read(aHasher));
    KOVOXA_CALL(aHasher.ReadReferenceCRC(aHasherDirectory, iName, aSchemaName, iName, aRefXSDCRC,
                                         aRefXMLCRC));

    // 3. The decision, 4. the validating parse in three passes.
    unsigned char isCertified = 0;
    KOVOXA_CALL(
        KOVOxaDecideCertification(aFiles, aHasherDirectory, aRefXSDCRC, aRefXMLCRC, isCertified));
    KOVOXA_CALL(aParse.Run(iName, aSchemaName, aFiles, isCertified,
                           "aPhysicalDescriptionContentHandlerPtr = new "
                           "KOVOxaPhysicalDescriptionContentHandler(iXmlName, isCertified, "
                           "isMandoryCertifiedSource)",
                           aDirectory));
    KOVOXA_CHECK(!aDirectory, KOVOxaErrorTypeNULL_POINTER, "oDescriptionDirectory");

    // 5. Completion, with the display names of the rules set's catalog. A directory that could
    // not be completed is not handed out half made: it goes with the failure.
    KOVOXA_CALL(aDirectory->ComputeReverseLink(1));
  }
  oDescriptionDirectory = aDirectory.release();
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
