// The rules factory: certification decision, validating parse and completion of a rules set.
#include "KOVOxaPhysicalDescriptionFactory.h"

#include "KOVEnv.h"
#include "KOVIXMLSAX2Factory.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVOxaPhysicalDescriptionReader.h"
#include "KOVOxaPlainName.h"
#include "KOVOxaTraces.h"

#include <memory>
#include <new>
#include <string>

namespace {
void TraceLine(const std::string& iLine) {
  Tra_OXATraceExpli.TraPutLN(iLine.c_str());
}

// The main-trace lines of a rules file used uncertified.
void TraceUncertified(bool iChecksumsMatch, const std::string& iRulesPath) {
  TraceLine(std::string(72, '='));
  if (iChecksumsMatch) {
    TraceLine("WARNING :: XML Input file used is certified by VELMORA but not");
    TraceLine("           located at the right place!!!");
  } else {
    TraceLine("WARNING :: XML Input file used is not certified by VELMORA !!!");
  }
  TraceLine("XML Input file used : " + iRulesPath);
}
} // namespace

HRESULT KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(
    int iVersion, const KOVUnicodeString& iName,
    const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory) {
  KOVOXA_GUARD;
  // Everything the call makes is released when it returns, after its error (if any) has been
  // published: the handlers' and the directory's destructors run outside the failure exit. The
  // reader, declared last, lets go of the handlers first.
  KOVOxaPhysicalDescriptionHasher aHasher;
  KOVSAXVar<KOVOxaPhysicalDescriptionContentHandler> aPhysicalDescriptionContentHandler;
  KOVSAXVar<KOVOxaPhysicalDescriptionErrorHandler> anXMLErrorHandler;
  std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory> aDirectory;
  KOVIXMLSAX2Factory_var anXMLFactory;
  KOVISAXXMLReader_var anXMLParser;
  {
    KOVOXA_CHECK(oDescriptionDirectory, KOVOxaErrorTypeINVALID_CONDITION, "oDescriptionDirectory");
    KOVOXA_CHECK(!KOVOxaIsPlainName(iName.Std()), KOVOxaErrorTypeINVALID_CONDITION,
                 "!IsPlainName(iName)");
    const KOVUnicodeString& aSchemaName = GetXSDName(iName);
    const KOVUnicodeString aXMLFileName(iName.Std() + ".xml");
    const KOVUnicodeString aXSDFileName(aSchemaName.Std() + ".xsd");

    // 1. The three directories, the same entry strings giving each, so that they compare exactly.
    KOVUnicodeString aXMLDirectory, aHasherDirectory, aXSDDirectory;
    KOVOXA_CALL(FindPhysicalDescriptionFile(iVersion, iName, aXMLDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionHasher(iVersion, iName, aHasherDirectory));
    KOVOXA_CALL(FindPhysicalDescriptionSchema(iVersion, aSchemaName, aXSDDirectory));
    const std::string aXSDPath = KOVJoinPath(aXSDDirectory.Std(), aXSDFileName.Std());
    const std::string aXMLPath = KOVJoinPath(aXMLDirectory.Std(), aXMLFileName.Std());

    // 2. Each file is read once: the bytes checked are the bytes parsed.
    std::string aXSDText, aXMLText;
    unsigned int aXSDCRC = 0, aXMLCRC = 0, aRefXSDCRC = 0, aRefXMLCRC = 0;
    KOVOXA_CALL(
        KOVOxaPhysicalDescriptionHasher::ReadTextFile(aXSDDirectory, aXSDFileName, aXSDText));
    KOVOXA_CALL(aHasher.ComputeTextCRC(aXSDText.data(), aXSDText.size(), aXSDCRC));
    KOVOXA_CALL(
        KOVOxaPhysicalDescriptionHasher::ReadTextFile(aXMLDirectory, aXMLFileName, aXMLText));
    KOVOXA_CALL(aHasher.ComputeTextCRC(aXMLText.data(), aXMLText.size(), aXMLCRC));
    aHasher.Reset();
    KOVOXA_CALL(aHasher.ReadReferenceCRC(aHasherDirectory, iName, aSchemaName, iName, aRefXSDCRC,
                                         aRefXMLCRC));

    // 3. The decision.
    if (aXSDCRC != aRefXSDCRC || aXSDDirectory != aHasherDirectory) {
      TraceLine("Message: Not authorized to modified Schema : " + aXSDPath);
      KOVOXA_CHECK(aXSDCRC != aRefXSDCRC, KOVOxaErrorTypeINVALID_CONDITION,
                   "aXSDCRC != aRefXSDCRC");
    }
    const bool besideSchema = aXMLDirectory == aXSDDirectory;
    if (aXMLCRC != aRefXMLCRC && besideSchema) {
      TraceLine("Message: Not authorized to modified Schema : " + aXMLPath);
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "aXMLCRC != aRefXMLCRC");
    }
    const unsigned char isCertified = aXMLCRC == aRefXMLCRC && besideSchema ? 1 : 0;
    if (!isCertified)
      TraceUncertified(aXMLCRC == aRefXMLCRC, aXMLPath);

    // 4. The reader: validating, namespaces, qualified names.
    KOVOXA_CALL(CreateKOVIXMLSAX2Factory(anXMLFactory, CLSID_XML4C5_SAX));
    KOVOXA_CALL(anXMLFactory->CreateXMLReader(anXMLParser));
    KOVOXA_CALL(anXMLParser->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1));
    KOVOXA_CALL(anXMLParser->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1));
    KOVOXA_CALL(anXMLParser->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, 1));

    // 5. The schema: a certified rules file is validated without the identity constraints,
    // which its certification already vouches for.
    KOVISAXInputSource_var anXSDSource;
    if (isCertified) {
      KOVUnicodeString aCertifiedXSDBuffer;
      KOVOXA_CALL(aHasher.BuildCertifiedXSDBufferFromText(aXSDText.data(), aXSDText.size(),
                                                          aCertifiedXSDBuffer));
      KOVOXA_CALL(
          anXMLFactory->CreateInputSourceFromString(aCertifiedXSDBuffer, aSchemaName, anXSDSource));
      KOVOXA_CALL(anXSDSource->SetEncoding("UTF-16"));
    } else {
      KOVOXA_CALL(anXMLFactory->CreateInputSourceFromString(KOVUnicodeString(aXSDText), aSchemaName,
                                                            anXSDSource));
    }
    KOVIXMLSchemaLoader_var anXSDSchemaLoader(anXMLParser);
    KOVOXA_CHECK(anXSDSchemaLoader.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "(anXSDSchemaLoader = anXMLParser) == NULL_var");
    KOVOXA_CALL(anXSDSchemaLoader->LoadSchema(
        KOVUnicodeString(KOVOxaPhysicalDescriptionReader::Namespace), anXSDSource));

    // 6. The rules file, its handlers and the three passes.
    KOVISAXInputSource_var anXMLSource;
    KOVOXA_CALL(
        anXMLFactory->CreateInputSourceFromString(KOVUnicodeString(aXMLText), iName, anXMLSource));
    // Made with one reference, which the handles adopt.
    aPhysicalDescriptionContentHandler.Attach(
        new (std::nothrow) KOVOxaPhysicalDescriptionContentHandler(iName, isCertified, 0));
    KOVOXA_CHECK(aPhysicalDescriptionContentHandler.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "aPhysicalDescriptionContentHandlerPtr = new "
                 "KOVOxaPhysicalDescriptionContentHandler(iXmlName, isCertified, "
                 "isMandoryCertifiedSource)");
    anXMLErrorHandler.Attach(new (std::nothrow) KOVOxaPhysicalDescriptionErrorHandler());
    KOVOXA_CHECK(anXMLErrorHandler.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "anXMLErrorHandlerPtr = new KOVOxaPhysicalDescriptionErrorHandler()");
    const KOVOxaPhysicalDescriptionDirectory* aReadDirectory = nullptr;
    {
      KOVOxaPhysicalDescriptionReader aReader(anXMLParser);
      KOVOXA_CALL(
          aReader.SetHandlers(aPhysicalDescriptionContentHandler.Get(), anXMLErrorHandler.Get()));
      const HRESULT read = aReader.ReadDirectory(anXMLSource, aReadDirectory);
      aDirectory.reset(aReadDirectory);
      KOVOXA_CALL(read);
    }
    KOVOXA_CHECK(!aDirectory, KOVOxaErrorTypeNULL_POINTER, "oDescriptionDirectory");

    // 7. Completion, with the display names of the rules set's catalog. A directory that could
    // not be completed is not handed out half made: it goes with the failure.
    KOVOXA_CALL(aDirectory->ComputeReverseLink(1));
  }
  oDescriptionDirectory = aDirectory.release();
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
