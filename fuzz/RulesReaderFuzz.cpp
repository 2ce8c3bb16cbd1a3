// Feeds arbitrary rules texts to the XML rules reader, validated by the shipped schema and by a
// schema that lets everything through to the reader's own checks.
#include "KOVError.h"
#include "KOVOxaErrors.h"
#include "KOVOxaPhysicalDescriptionContentHandler.h"
#include "KOVOxaPhysicalDescriptionErrorHandler.h"
#include "KOVOxaPhysicalDescriptionReader.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Only the root's name and namespace are constrained: with processContents='skip', its children
// and attributes are accepted without being validated, so a text with unknown elements or odd
// attribute values still gets past the schema.
const char kPermissiveSchema[] =
    "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
    "targetNamespace='urn:com:velmora:Simulation' elementFormDefault='qualified'>"
    "<xsd:element name='PhysicalDescriptionDirectory'><xsd:complexType>"
    "<xsd:sequence><xsd:any namespace='##any' processContents='skip' minOccurs='0' "
    "maxOccurs='unbounded'/></xsd:sequence>"
    "<xsd:anyAttribute namespace='##any' processContents='skip'/>"
    "</xsd:complexType></xsd:element></xsd:schema>";

// The factory stays beside its reader because Read needs it to make an input source for each text.
struct Parser {
  KOVIXMLSAX2Factory_var Factory;
  KOVISAXXMLReader_var Reader;
};

// A validating reader with the schema loaded, made once.
Parser MakeParser(const std::string& iSchema) {
  Parser p;
  CreateKOVIXMLSAX2Factory(p.Factory, CLSID_XML4C5_SAX);
  p.Factory->CreateXMLReader(p.Reader);
  p.Reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1);
  p.Reader->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1);
  p.Reader->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, 1);
  KOVISAXInputSource_var schema;
  p.Factory->CreateInputSourceFromString(KOVUnicodeString(iSchema), KOVUnicodeString("Schema"),
                                         schema);
  KOVIXMLSchemaLoader_var(p.Reader)->LoadSchema(
      KOVUnicodeString(KOVOxaPhysicalDescriptionReader::Namespace), schema);
  return p;
}

std::string ShippedSchema() {
  std::ifstream in(KOV_RULES_DIR "/SIM/60212/Simulation.xsd", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Read(const Parser& iParser, const KOVUnicodeString& iText) {
  auto* content = new KOVOxaPhysicalDescriptionContentHandler(KOVUnicodeString("Simulation"), 0, 0);
  auto* errors = new KOVOxaPhysicalDescriptionErrorHandler();
  const KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  {
    // The inner scope destroys the reader and the source before the directory is deleted and the
    // handlers are released below.
    KOVOxaPhysicalDescriptionReader reader(iParser.Reader);
    reader.SetHandlers(content, errors);
    KOVISAXInputSource_var source;
    iParser.Factory->CreateInputSourceFromString(iText, KOVUnicodeString("Simulation"), source);
    if (SUCCEEDED(reader.ReadDirectory(source, directory)) && directory) {
      const char* identity = nullptr;
      // Looking up each identity makes the fuzzer walk the directory that was built, not just the
      // parse.
      for (int i = 0; i < directory->GetNumberOfPhysicalDescription(); ++i)
        directory->GetPhysicalTypeIdentity(i, identity);
    }
  }
  // The directory belongs to this function once read; when none was given the pointer is null and
  // delete does nothing.
  delete directory;
  // The handlers are reference-counted, so the references held since new are released rather than
  // deleted.
  content->Release();
  errors->Release();
  KOVOxaResetErrorContent();
  // The last error is process-wide and holds a reference; dropping it keeps one text's failure
  // from carrying over into the next read.
  KOVError::KOVClearLastError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  // Function statics are built on the first input and reused, so the schemas are not loaded again
  // for each one.
  static const Parser shipped = MakeParser(ShippedSchema());
  static const Parser permissive = MakeParser(kPermissiveSchema);
  // The length is passed explicitly because the fuzzer's bytes have no terminating null and may
  // contain nulls.
  const KOVUnicodeString text(reinterpret_cast<const char*>(iData), (int)iSize);
  Read(shipped, text);
  Read(permissive, text);
  return 0;
}
