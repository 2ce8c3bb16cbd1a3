// The shared steps of loading a rules set: files read once and hashed, the certification
// decision, the validating three-pass parse.
#include "rules/KOVOxaPhysicalDescriptionLoading.h"

#include "KOVEnv.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionHasher.h"
#include "KOVOxaPhysicalDescriptionReader.h"
#include "KOVOxaTraces.h"

#include <new>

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

std::string KOVOxaRulesSetFiles::XSDPath() const {
  return KOVJoinPath(XSDDirectory.Std(), XSDFileName.Std());
}

std::string KOVOxaRulesSetFiles::XMLPath() const {
  return KOVJoinPath(XMLDirectory.Std(), XMLFileName.Std());
}

HRESULT KOVOxaRulesSetFiles::Read(KOVOxaPhysicalDescriptionHasher& ioHasher) {
  KOVOXA_GUARD;
  {
    // Each file is read once: the bytes checked are the bytes parsed.
    KOVOXA_CALL(KOVOxaPhysicalDescriptionHasher::ReadTextFile(XSDDirectory, XSDFileName, XSDText));
    KOVOXA_CALL(ioHasher.ComputeTextCRC(XSDText.data(), XSDText.size(), XSDCRC));
    KOVOXA_CALL(KOVOxaPhysicalDescriptionHasher::ReadTextFile(XMLDirectory, XMLFileName, XMLText));
    KOVOXA_CALL(ioHasher.ComputeTextCRC(XMLText.data(), XMLText.size(), XMLCRC));
    ioHasher.Reset();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaDecideCertification(const KOVOxaRulesSetFiles& iFiles,
                                  const KOVUnicodeString& iHasherDirectory, unsigned int iRefXSDCRC,
                                  unsigned int iRefXMLCRC, unsigned char& oIsCertified) {
  KOVOXA_GUARD;
  oIsCertified = 0;
  {
    // Directories compare as the exact strings the look-ups made from the same entries.
    if (iFiles.XSDCRC != iRefXSDCRC || iFiles.XSDDirectory != iHasherDirectory) {
      TraceLine("Message: Not authorized to modified Schema : " + iFiles.XSDPath());
      KOVOXA_CHECK(iFiles.XSDCRC != iRefXSDCRC, KOVOxaErrorTypeINVALID_CONDITION,
                   "aXSDCRC != aRefXSDCRC");
    }
    const bool besideSchema = iFiles.XMLDirectory == iFiles.XSDDirectory;
    if (iFiles.XMLCRC != iRefXMLCRC && besideSchema) {
      TraceLine("Message: Not authorized to modified Schema : " + iFiles.XMLPath());
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "aXMLCRC != aRefXMLCRC");
    }
    oIsCertified = iFiles.XMLCRC == iRefXMLCRC && besideSchema ? 1 : 0;
    if (!oIsCertified)
      TraceUncertified(iFiles.XMLCRC == iRefXMLCRC, iFiles.XMLPath());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaRulesSetParse::Run(const KOVUnicodeString& iName, const KOVUnicodeString& iSchemaName,
                         const KOVOxaRulesSetFiles& iFiles, unsigned char iIsCertified,
                         const char* iHandlerAllocationText,
                         std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory>& oDirectory) {
  KOVOXA_GUARD;
  {
    // The reader: validating, namespaces, qualified names.
    KOVOXA_CALL(CreateKOVIXMLSAX2Factory(_Factory, CLSID_XML4C5_SAX));
    KOVOXA_CALL(_Factory->CreateXMLReader(_Parser));
    KOVOXA_CALL(_Parser->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1));
    KOVOXA_CALL(_Parser->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1));
    KOVOXA_CALL(_Parser->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, 1));

    // The schema: a certified rules file is validated without the identity constraints, which
    // its certification already vouches for.
    KOVISAXInputSource_var anXSDSource;
    if (iIsCertified) {
      KOVOxaPhysicalDescriptionHasher aHasher;
      KOVUnicodeString aCertifiedXSDBuffer;
      KOVOXA_CALL(aHasher.BuildCertifiedXSDBufferFromText(
          iFiles.XSDText.data(), iFiles.XSDText.size(), aCertifiedXSDBuffer));
      KOVOXA_CALL(
          _Factory->CreateInputSourceFromString(aCertifiedXSDBuffer, iSchemaName, anXSDSource));
      KOVOXA_CALL(anXSDSource->SetEncoding("UTF-16"));
    } else {
      KOVOXA_CALL(_Factory->CreateInputSourceFromString(KOVUnicodeString(iFiles.XSDText),
                                                        iSchemaName, anXSDSource));
    }

    // The handlers, registered before the schema is loaded so that its problems are recorded
    // with the parser's message and place. Made with one reference, which the handles adopt.
    _ContentHandler.Attach(new (std::nothrow)
                               KOVOxaPhysicalDescriptionContentHandler(iName, iIsCertified, 0));
    KOVOXA_CHECK(_ContentHandler.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION, iHandlerAllocationText);
    _ErrorHandler.Attach(new (std::nothrow) KOVOxaPhysicalDescriptionErrorHandler());
    KOVOXA_CHECK(_ErrorHandler.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "anXMLErrorHandlerPtr = new KOVOxaPhysicalDescriptionErrorHandler()");
    const KOVOxaPhysicalDescriptionDirectory* aReadDirectory = nullptr;
    {
      KOVOxaPhysicalDescriptionReader aReader(_Parser);
      KOVOXA_CALL(aReader.SetHandlers(_ContentHandler.Get(), _ErrorHandler.Get()));
      KOVOXA_CALL(aReader.LoadSchema(anXSDSource));

      // The rules file and the three passes.
      KOVISAXInputSource_var anXMLSource;
      KOVOXA_CALL(_Factory->CreateInputSourceFromString(KOVUnicodeString(iFiles.XMLText), iName,
                                                        anXMLSource));
      const HRESULT read = aReader.ReadDirectory(anXMLSource, aReadDirectory);
      oDirectory.reset(aReadDirectory);
      KOVOXA_CALL(read);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
