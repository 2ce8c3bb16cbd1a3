#pragma once
// The steps of loading a rules set that the rules factory and the rules check tools share: the
// schema and the rules file read once each and hashed on those bytes, the certification
// decision, and the validating three-pass parse.
#include "KOVIXMLSAX2Factory.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"
#include "KOVSAXVar.h"
#include "KOVStatus.h"
#include "KOVString.h"

#include <memory>
#include <string>

class KOVOxaPhysicalDescriptionDirectory;
class KOVOxaPhysicalDescriptionHasher;

// The two files of a rules set as read: where they lie, their bytes and their checksums.
struct KOVOxaRulesSetFiles {
  KOVUnicodeString XSDDirectory;
  KOVUnicodeString XSDFileName; // the schema name and ".xsd"
  KOVUnicodeString XMLDirectory;
  KOVUnicodeString XMLFileName; // the rules set's name and ".xml"
  std::string XSDText;
  std::string XMLText;
  unsigned int XSDCRC = 0;
  unsigned int XMLCRC = 0;

  std::string XSDPath() const;
  std::string XMLPath() const;
  // Reads both files (directories and names set) and takes their checksums; the hasher is left
  // empty.
  HRESULT Read(KOVOxaPhysicalDescriptionHasher& ioHasher);
};

// The certification decision, with its trace lines: a changed schema is refused (6
// "aXSDCRC != aRefXSDCRC"), and so is a changed rules file beside its schema (6
// "aXMLCRC != aRefXMLCRC"); an unchanged rules file beside its schema is certified; anything
// else is not, after the warning lines.
HRESULT KOVOxaDecideCertification(const KOVOxaRulesSetFiles& iFiles,
                                  const KOVUnicodeString& iHasherDirectory, unsigned int iRefXSDCRC,
                                  unsigned int iRefXMLCRC, unsigned char& oIsCertified);

// The platform objects of one validating parse. They are released with the object, the reader
// first, then the handlers (which destroy a directory they still hold), so that a caller that
// declares it before its own guarded work has them released after its error is published.
class KOVOxaRulesSetParse {
public:
  // Validates and reads iFiles' rules text as the rules set iName: against the schema without
  // its key and keyref blocks when certified, else against the whole schema. oDirectory
  // receives the directory read, not completed (null when the reader handed none over);
  // iHandlerAllocationText is the error text of a content handler that could not be made.
  HRESULT Run(const KOVUnicodeString& iName, const KOVUnicodeString& iSchemaName,
              const KOVOxaRulesSetFiles& iFiles, unsigned char iIsCertified,
              const char* iHandlerAllocationText,
              std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory>& oDirectory);

private:
  KOVSAXVar<KOVOxaPhysicalDescriptionContentHandler> _ContentHandler;
  KOVSAXVar<KOVOxaPhysicalDescriptionErrorHandler> _ErrorHandler;
  KOVIXMLSAX2Factory_var _Factory;
  KOVISAXXMLReader_var _Parser;
};
