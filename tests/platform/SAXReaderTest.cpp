// The SAX2 services: what the rules reader relies on (qualified names, attributes in document
// order, a locator, a stop at the first failed callback, three parses on one reader), and that
// nothing a document names is ever fetched.
#include "KOVIXMLSAX2Factory.h"
#include "KOVSAXDefaultHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 26 characters long, the count that the replace calls below use to put "urn:other" in its place.
const char kNamespace[] = "urn:com:velmora:Simulation";

// Records every event as one line; fails the event whose line starts with FailOn.
class Recorder : public KOVSAXDefaultHandler {
public:
  std::vector<std::string> Events;
  // Matched as a prefix of the recorded line; while it is empty no event fails.
  std::string FailOn;
  std::vector<std::string> Problems;

  // The locator must arrive before the first element, since StartElement reads line numbers from
  // it. A null one is recorded under another text, so it shows up in the event comparison.
  HRESULT SetDocumentLocator(const KOVISAXLocator_var& iLocator) override {
    _Locator = iLocator;
    return Note(iLocator.IsNull() ? "locator null" : "locator");
  }
  HRESULT StartDocument() override { return Note("start"); }
  HRESULT EndDocument() override { return Note("end"); }
  // Builds one line such as "<s:Leaf uri Leaf b=2 a=1 @3": qualified name, namespace, local name,
  // attributes in index order, then the line number from the locator. The index order is what lets
  // a test see whether document order was kept.
  HRESULT StartElement(const KOVUnicodeString& iUri, const KOVUnicodeString& iLocal,
                       const KOVUnicodeString& iQName,
                       const KOVISAXAttributes_var& iAttributes) override {
    std::string line = "<" + iQName.Std() + " " + iUri.Std() + " " + iLocal.Std();
    for (int i = 0; i < iAttributes->GetLength(); ++i)
      line += " " + iAttributes->GetQName(i).Std() + "=" + iAttributes->GetValue(i).Std();
    line += " @" + std::to_string(_Locator->GetLineNumber());
    return Note(line);
  }
  HRESULT EndElement(const KOVUnicodeString&, const KOVUnicodeString&,
                     const KOVUnicodeString& iQName) override {
    return Note("</" + iQName.Std());
  }
  HRESULT Warning(KOVSAXParseException* iException) override {
    return Problem("warning", iException);
  }
  HRESULT Error(KOVSAXParseException* iException) override { return Problem("error", iException); }
  HRESULT FatalError(KOVSAXParseException* iException) override {
    return Problem("fatal", iException);
  }

private:
  // The line is stored before the decision to fail, so a failing event is still the last one
  // recorded. "<s:Leaf" matches the start of that element but not "</s:Leaf", its end.
  HRESULT Note(const std::string& iLine) {
    Events.push_back(iLine);
    return !FailOn.empty() && iLine.compare(0, FailOn.size(), FailOn) == 0 ? E_FAIL : S_OK;
  }
  // Returns S_OK, which asks the reader to go on after a problem. An E_FAIL from Parse is then the
  // reader's own verdict and not an echo of the handler.
  HRESULT Problem(const char* iKind, KOVSAXParseException* iException) {
    Problems.push_back(std::string(iKind) + " " + std::to_string(iException->GetLineNumber()) +
                       " " + iException->GetMessage().Std());
    return S_OK;
  }
  KOVISAXLocator_var _Locator;
};

// Allows a Root with any number of Leaf elements, each with optional attributes b and a. They are
// declared out of alphabetical order, as in kDocument, so a reader that sorted attributes would be
// noticed. The qualified form means that Leaf must carry the namespace too.
const char kSchema[] =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
    "targetNamespace='urn:com:velmora:Simulation' elementFormDefault='qualified'>\n"
    " <xsd:element name='Root'><xsd:complexType><xsd:sequence>\n"
    "  <xsd:element name='Leaf' minOccurs='0' maxOccurs='unbounded'><xsd:complexType>\n"
    "   <xsd:attribute name='b' type='xsd:string'/><xsd:attribute name='a' type='xsd:string'/>\n"
    "  </xsd:complexType></xsd:element>\n"
    " </xsd:sequence></xsd:complexType></xsd:element>\n"
    "</xsd:schema>\n";

// Holds one reader that validates, reports namespaces and lists xmlns declarations as attributes,
// with one Recorder serving as both content and error handler. A test normally loads a schema
// first, then parses and compares what the Recorder collected.
class SAXReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(CreateKOVIXMLSAX2Factory(_Factory, CLSID_XML4C5_SAX), S_OK);
    ASSERT_EQ(_Factory->CreateXMLReader(_Reader), S_OK);
    ASSERT_EQ(_Reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1), S_OK);
    ASSERT_EQ(_Reader->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1), S_OK);
    ASSERT_EQ(_Reader->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, 1), S_OK);
    _Handler = new Recorder();
    _Reader->SetContentHandler(KOVISAXContentHandler_var(_Handler));
    _Reader->SetErrorHandler(KOVISAXErrorHandler_var(_Handler));
  }
  // _Handler is still null when an ASSERT_ in SetUp stopped before creating it. Otherwise the
  // fixture gives up its own reference here, while _Reader is destroyed only later, with the
  // fixture.
  void TearDown() override {
    if (_Handler)
      _Handler->Release();
  }
  // Wraps a text held in memory as an input source named "Doc", the system id the locator later
  // reports. When iEncoding is given it is forced on the source, whatever the text's XML
  // declaration says.
  KOVISAXInputSource_var Text(const std::string& iText, const char* iEncoding = nullptr) {
    KOVISAXInputSource_var source;
    EXPECT_EQ(_Factory->CreateInputSourceFromString(KOVUnicodeString(iText),
                                                    KOVUnicodeString("Doc"), source),
              S_OK);
    if (iEncoding) {
      EXPECT_EQ(source->SetEncoding(iEncoding), S_OK);
    }
    return source;
  }
  HRESULT LoadSchema(const std::string& iSchema, const char* iNamespace = kNamespace,
                     const char* iEncoding = nullptr) {
    // The loader is obtained from the reader itself, so the schema goes to the reader that parses
    // the documents afterwards.
    KOVIXMLSchemaLoader_var loader(_Reader);
    EXPECT_FALSE(loader.IsNull());
    return loader->LoadSchema(KOVUnicodeString(iNamespace), Text(iSchema, iEncoding));
  }
  // Joins the events into one text, so a whole parse is compared, order included, in a single
  // check and printed whole when it fails.
  std::string Events() const {
    std::string all;
    for (const std::string& e : _Handler->Events)
      all += e + "\n";
    return all;
  }
  KOVIXMLSAX2Factory_var _Factory;
  KOVISAXXMLReader_var _Reader;
  Recorder* _Handler = nullptr;
};

const char kDocument[] = "<?xml version='1.0'?>\n"
                         "<s:Root xmlns:s='urn:com:velmora:Simulation'>\n"
                         "  <s:Leaf b='2' a='1'/>\n"
                         "</s:Root>\n";

TEST_F(SAXReaderTest, QualifiedNamesAttributesInDocumentOrderAndThreeParses) {
  ASSERT_EQ(LoadSchema(kSchema), S_OK);
  // One source serves all three passes, so each parse has to read it again from its beginning.
  KOVISAXInputSource_var source = Text(kDocument);
  for (int pass = 0; pass < 3; ++pass) {
    _Handler->Events.clear();
    ASSERT_EQ(_Reader->Parse(source), S_OK) << Events();
    // The blanks between the elements leave no trace because the Recorder overrides no callback
    // for text. The xmlns:s entry is there because the namespace prefix feature is on.
    EXPECT_EQ(Events(), "locator\nstart\n"
                        "<s:Root urn:com:velmora:Simulation Root "
                        "xmlns:s=urn:com:velmora:Simulation @2\n"
                        "<s:Leaf urn:com:velmora:Simulation Leaf b=2 a=1 @3\n"
                        "</s:Leaf\n</s:Root\nend\n");
  }
}

TEST_F(SAXReaderTest, AFailedCallbackStopsTheParseWithoutEndDocument) {
  ASSERT_EQ(LoadSchema(kSchema), S_OK);
  _Handler->FailOn = "<s:Leaf";
  EXPECT_EQ(_Reader->Parse(Text(kDocument)), E_FAIL);
  // The failed event is the last one: neither the end of Leaf nor the end of the document was
  // reported after it.
  EXPECT_EQ(_Handler->Events.back().compare(0, 7, "<s:Leaf"), 0) << Events();
  KOVISAXLocator_var locator;
  ASSERT_EQ(_Reader->GetDocumentLocator(locator), S_OK);
  EXPECT_EQ(locator->GetLineNumber(), 3); // where it stopped, after the parse
  EXPECT_EQ(locator->GetSystemId(), "Doc");
  // The next parse starts afresh.
  _Handler->FailOn.clear();
  _Handler->Events.clear();
  EXPECT_EQ(_Reader->Parse(Text(kDocument)), S_OK);
  EXPECT_EQ(_Handler->Events.back(), "end");
}

TEST_F(SAXReaderTest, InvalidOrMalformedDocumentsFailEvenWhenTheHandlerGoesOn) {
  ASSERT_EQ(LoadSchema(kSchema), S_OK);
  const char* documents[] = {
      "<s:Root xmlns:s='urn:com:velmora:Simulation'><s:Twig/></s:Root>",       // not in the schema
      "<s:Root xmlns:s='urn:com:velmora:Simulation'><s:Leaf c='1'/></s:Root>", // no such attribute
      "<r:Root xmlns:r='urn:other'/>",                                         // no schema loaded
      "<s:Root xmlns:s='urn:com:velmora:Simulation'>",                         // not well formed
      "",
  };
  for (const char* document : documents) {
    // Cleared for each document, so every failure has to report a problem of its own.
    _Handler->Problems.clear();
    EXPECT_EQ(_Reader->Parse(Text(document)), E_FAIL) << document;
    EXPECT_FALSE(_Handler->Problems.empty()) << document;
  }
}

// All the documents must be refused, and the text of a file they name must not turn up in the
// events.
TEST_F(SAXReaderTest, NothingTheDocumentNamesIsFetched) {
  ASSERT_EQ(LoadSchema(kSchema), S_OK);
  // Holds a marker word, so an entity expanded from this file would show in a recorded attribute
  // value.
  const std::string secret = ::testing::TempDir() + "sax_secret.txt";
  std::ofstream(secret) << "SECRET";
  // Declares Root in the same namespace without a type, which lets it hold any content. Had the
  // reader followed the hint, the last document's s:Other would be accepted, so its failure shows
  // that the loaded schema still rules.
  const std::string permissive = ::testing::TempDir() + "sax_permissive.xsd";
  std::ofstream(permissive)
      << "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
         "targetNamespace='urn:com:velmora:Simulation'><xsd:element name='Root'/></xsd:schema>";
  // The third document's Root is valid on its own, since Leaf may be absent, so it is refused for
  // its DOCTYPE alone.
  const std::string documents[] = {
      // Entities: internal (expansion bombs start so) and external.
      "<?xml version='1.0'?><!DOCTYPE s:Root [<!ENTITY e 'x'>]>"
      "<s:Root xmlns:s='urn:com:velmora:Simulation'>&e;</s:Root>",
      "<?xml version='1.0'?><!DOCTYPE s:Root [<!ENTITY e SYSTEM 'file://" + secret +
          "'>]>"
          "<s:Root xmlns:s='urn:com:velmora:Simulation'><s:Leaf a='&e;'/></s:Root>",
      "<?xml version='1.0'?><!DOCTYPE s:Root SYSTEM 'file://" + secret +
          "'>"
          "<s:Root xmlns:s='urn:com:velmora:Simulation'/>",
      // A schema location hint naming a schema that would accept the document.
      "<s:Root xmlns:s='urn:com:velmora:Simulation' "
      "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
      "xsi:schemaLocation='urn:com:velmora:Simulation file://" +
          permissive +
          "'>"
          "<s:Other/></s:Root>",
  };
  for (const std::string& document : documents) {
    _Handler->Events.clear();
    EXPECT_EQ(_Reader->Parse(Text(document)), E_FAIL) << document;
    EXPECT_EQ(Events().find("SECRET"), std::string::npos) << Events();
  }
  std::remove(secret.c_str());
  std::remove(permissive.c_str());
}

TEST_F(SAXReaderTest, SchemasThatAreRefused) {
  // The included file is the good schema itself, so the refusal comes from the include and not
  // from what it brings in.
  const std::string included = ::testing::TempDir() + "sax_included.xsd";
  std::ofstream(included) << kSchema;
  // The third text is well formed but declares urn:other as its target, while LoadSchema asks for
  // kNamespace: the two must agree.
  const std::string schemas[] = {
      "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'", // not well formed
      std::string("<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
                  "targetNamespace='urn:com:velmora:Simulation'><xsd:include schemaLocation='") +
          included + "'/></xsd:schema>",
      std::string(kSchema).replace(std::string(kSchema).find("urn:com"), 26, "urn:other"),
  };
  for (const std::string& schema : schemas)
    EXPECT_EQ(LoadSchema(schema), E_FAIL) << schema;
  // A refused schema leaves none: documents of the namespace are no longer valid.
  EXPECT_EQ(_Reader->Parse(Text(kDocument)), E_FAIL);
  std::remove(included.c_str());
}

TEST_F(SAXReaderTest, TextsForcedToUtf16) {
  // The declaration says UTF-8; the forced encoding wins. Text reaches the handler as UTF-8.
  ASSERT_EQ(LoadSchema(kSchema, kNamespace, "UTF-16"), S_OK);
  // The first accented letter takes two bytes in UTF-8. The last character takes four and lies
  // beyond U+FFFF, so in UTF-16 it needs a surrogate pair, which must come back as the same four
  // bytes.
  const std::string document = "<?xml version='1.0' encoding='UTF-8'?>"
                               "<s:Root xmlns:s='urn:com:velmora:Simulation'>"
                               "<s:Leaf a='\xC3\x89paisseur \xF0\x9D\x84\x9E'/></s:Root>";
  ASSERT_EQ(_Reader->Parse(Text(document, "UTF-16")), S_OK) << Events();
  EXPECT_NE(Events().find("a=\xC3\x89paisseur \xF0\x9D\x84\x9E"), std::string::npos) << Events();
}

TEST(UnicodeString, Utf16RoundTripAndMalformedBytes) {
  // Four characters of one, two, three and four bytes in UTF-8. In UTF-16 they make five units, as
  // the last one needs two.
  const KOVUnicodeString text("A\xC3\x89\xE2\x82\xAC\xF0\x9D\x84\x9E");
  const std::u16string units = text.ConvertToUTF16();
  EXPECT_EQ(units, std::u16string(u"A\u00C9\u20AC\U0001D11E"));
  // Starts with a text so that BuildFromUTF16 is seen to replace the content, not add to it.
  KOVUnicodeString back("old");
  back.BuildFromUTF16(units.data(), units.size());
  EXPECT_EQ(back, text);
  // 0xFF never occurs in UTF-8 and a final 0xC3 lacks its second byte; each becomes one U+FFFD.
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(KOVUnicodeString("a\xFF"
                             "b\xC3")
                .ConvertToUTF16(),
            std::u16string(u"a\uFFFDb\uFFFD"));
  const char16_t lone[] = {u'x', 0xD800, u'y'};
  // The array has no terminator, so its length is passed. 0xD800 must be followed by a low
  // surrogate; before y it stands alone and becomes U+FFFD, the bytes EF BF BD.
  back.BuildFromUTF16(lone, 3);
  EXPECT_EQ(back, "x\xEF\xBF\xBDy");
}

} // namespace

namespace {
TEST_F(SAXReaderTest, FilesAsInputSources) {
  const std::string schema = ::testing::TempDir() + "sax_schema.xsd";
  std::ofstream(schema) << kSchema;
  KOVISAXInputSource_var source;
  ASSERT_EQ(_Factory->CreateInputSourceFromFile(KOVUnicodeString(schema),
                                                KOVUnicodeString("Schema"), source),
            S_OK);
  ASSERT_EQ(KOVIXMLSchemaLoader_var(_Reader)->LoadSchema(KOVUnicodeString(kNamespace), source),
            S_OK);
  EXPECT_EQ(_Reader->Parse(Text(kDocument)), S_OK);
  // A file that is not there fails the parse through the error handler.
  ASSERT_EQ(_Factory->CreateInputSourceFromFile(
                KOVUnicodeString(::testing::TempDir() + "sax_missing.xml"),
                KOVUnicodeString("Missing"), source),
            S_OK);
  _Handler->Problems.clear();
  // Creating the source succeeded although the file is missing; the failure appears only here, as
  // exactly one reported problem.
  EXPECT_EQ(_Reader->Parse(source), E_FAIL);
  EXPECT_EQ(_Handler->Problems.size(), 1u);
  // An empty path, unlike a missing file, is refused when the source is created.
  EXPECT_EQ(
      _Factory->CreateInputSourceFromFile(KOVUnicodeString(""), KOVUnicodeString("X"), source),
      E_FAIL);
  std::remove(schema.c_str());
}
} // namespace

namespace {
TEST_F(SAXReaderTest, ASchemaLoadedAgainValidatesAsItsOwnText) {
  // Every reader of the process that loads the same schema text validates with one grammar;
  // a schema one byte apart, or a second schema on a reader, is a grammar of its own.
  auto reader = [&](const std::string& iSchema, const char* iNamespace = kNamespace,
                    Recorder* iHandler = nullptr, int iPrefixes = 1) {
    // Without a handler of its own a reader reports to the fixture's Recorder, so several readers
    // here share one event list.
    Recorder* handler = iHandler ? iHandler : _Handler;
    KOVISAXXMLReader_var other;
    EXPECT_EQ(_Factory->CreateXMLReader(other), S_OK);
    EXPECT_EQ(other->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, 1), S_OK);
    EXPECT_EQ(other->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, 1), S_OK);
    EXPECT_EQ(other->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, iPrefixes), S_OK);
    other->SetContentHandler(KOVISAXContentHandler_var(handler));
    other->SetErrorHandler(KOVISAXErrorHandler_var(handler));
    EXPECT_EQ(
        KOVIXMLSchemaLoader_var(other)->LoadSchema(KOVUnicodeString(iNamespace), Text(iSchema)),
        S_OK);
    return other;
  };
  std::string renamed = kSchema;
  // Swaps eight characters for eight, so this schema has the same length as kSchema and differs in
  // one letter: Leaf takes c where it took a.
  renamed.replace(renamed.find("name='a'"), 8, "name='c'");
  const std::string other =
      std::string(kSchema).replace(std::string(kSchema).find("urn:com"), 26, "urn:other");
  // This document is valid under the renamed schema and invalid under kSchema, the reverse of
  // kDocument. Parsing both therefore tells which schema a reader really uses.
  const std::string withC =
      std::string(kDocument).replace(std::string(kDocument).find("a='1'"), 5, "c='1'");
  KOVISAXXMLReader_var first = reader(kSchema), second = reader(kSchema), third = reader(renamed);
  for (KOVISAXXMLReader_var* r : {&first, &second}) {
    EXPECT_EQ((*r)->Parse(Text(kDocument)), S_OK);
    EXPECT_EQ((*r)->Parse(Text(withC)), E_FAIL);
  }
  // Had the third reader been given the grammar of the first two because the texts are so alike,
  // both of these results would be reversed.
  EXPECT_EQ(third->Parse(Text(kDocument)), E_FAIL);
  EXPECT_EQ(third->Parse(Text(withC)), S_OK);

  // A second schema keeps the first one's documents valid, and only them.
  ASSERT_EQ(KOVIXMLSchemaLoader_var(first)->LoadSchema(KOVUnicodeString("urn:other"), Text(other)),
            S_OK);
  EXPECT_EQ(first->Parse(Text(kDocument)), S_OK);
  // Adding urn:other must not loosen the first schema, so attribute c is still refused.
  EXPECT_EQ(first->Parse(Text(withC)), E_FAIL);
  EXPECT_EQ(second->Parse(Text(kDocument)), S_OK);

  // A reader that goes leaves its parser to the next reader of the schema, which parses with
  // its own handlers and features only.
  second = KOVISAXXMLReader_var();
  _Handler->Events.clear();
  _Handler->Problems.clear();
  KOVSAXVar<Recorder> next;
  next.Attach(new Recorder());
  // Uses another handler and switches the prefix feature off. Settings left from the earlier
  // reader would show as events in _Handler or as an xmlns attribute on Root.
  KOVISAXXMLReader_var fourth = reader(kSchema, kNamespace, next.Get(), 0);
  EXPECT_EQ(fourth->Parse(Text(kDocument)), S_OK);
  EXPECT_EQ(fourth->Parse(Text(withC)), E_FAIL);
  EXPECT_TRUE(_Handler->Events.empty() && _Handler->Problems.empty());
  ASSERT_GE(next->Events.size(), 3u);
  // Index 2 is the first element, after "locator" and "start".
  EXPECT_EQ(next->Events[2], "<s:Root urn:com:velmora:Simulation Root @2"); // no xmlns attribute
  // The valid document adds no problem; the single one comes from attribute c in the second parse.
  EXPECT_EQ(next->Problems.size(), 1u);

  // A refused schema is refused again, with its problem, however often it is loaded.
  for (int i = 0; i < 2; ++i) {
    // Cleared on each pass, so the second load must report the problem anew and not merely return
    // the failure.
    _Handler->Problems.clear();
    EXPECT_EQ(LoadSchema("<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'"), E_FAIL);
    EXPECT_EQ(_Handler->Problems.size(), 1u);
  }
}
} // namespace
