#pragma once
// Reads one XML rules file into a new rules directory: the three passes of the content handler
// over one input source, through a SAX2 reader the caller has set up (features on, schema
// loaded).
//
//   KOVOxaPhysicalDescriptionReader reader(anXMLParser);
//   reader.SetHandlers(aContentHandler, anErrorHandler);        // registered with the parser
//   reader.ReadDirectory(anXMLSource, oDescriptionDirectory);  // Count, Instanciate, Link
//
// The directory it hands over is read but not completed (ComputeReverseLink is the caller's).
// When a pass fails, the handler keeps what it built until it is released (ReadText and the
// factory release it), the error handler is reset and the error recorded says where the file
// is wrong: a parse or validation problem is recorded as
// type 1 with the parser's message; a refusal of the content handler keeps its own type and
// text. Either text ends with " at line L, column C of <system id>". An error the platform
// already held when the read began stays the platform's last error.
//
// ReadText does the whole set-up itself, for callers that hold the rules and the schema as
// texts (tests, check tools, fuzzing).
#include "KOVIXMLSAX2Factory.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVZynKernelExport.h"

class KOVError;
class KOVOxaPhysicalDescriptionContentHandler;
class KOVOxaPhysicalDescriptionErrorHandler;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionReader {
public:
  // The namespace of the rules file.
  static const char* const Namespace;

  explicit KOVOxaPhysicalDescriptionReader(const KOVISAXXMLReader_var& iParser);
  ~KOVOxaPhysicalDescriptionReader();
  KOVOxaPhysicalDescriptionReader(const KOVOxaPhysicalDescriptionReader&) = delete;
  KOVOxaPhysicalDescriptionReader& operator=(const KOVOxaPhysicalDescriptionReader&) = delete;

  // Keeps a reference on each handler and registers them with the parser.
  HRESULT SetHandlers(KOVOxaPhysicalDescriptionContentHandler* iContentHandler,
                      KOVOxaPhysicalDescriptionErrorHandler* iErrorHandler);
  // Loads the schema of the rules namespace from iSchema into the parser; a schema refused is
  // recorded like a pass that fails, with the parser's message and place.
  HRESULT LoadSchema(const KOVISAXInputSource_var& iSchema);
  // Three passes over iSource; oDescriptionDirectory must be null on entry and receives the
  // directory, which the caller owns.
  HRESULT ReadDirectory(const KOVISAXInputSource_var& iSource,
                        const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory);

  // Loads iSchemaText for the rules namespace into a new validating reader and reads iRulesText
  // (UTF-8 or as its declaration says) as the rules set iName, with the certified flag given.
  static HRESULT ReadText(const KOVUnicodeString& iSchemaText, const KOVUnicodeString& iRulesText,
                          const KOVUnicodeString& iName, unsigned char iIsCertified,
                          const KOVOxaPhysicalDescriptionDirectory*& oDescriptionDirectory);

private:
  // Records the failure of a pass with the place the parse stopped.
  void RecordPassFailure();

  KOVISAXXMLReader_var _Parser;
  KOVOxaPhysicalDescriptionContentHandler* _ContentHandler;
  KOVOxaPhysicalDescriptionErrorHandler* _ErrorHandler;
  // The platform's last error when the running read began (a reference held), or null.
  KOVError* _ErrorOnEntry;
};
