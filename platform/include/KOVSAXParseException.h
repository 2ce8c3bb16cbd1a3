#pragma once
// One problem met by the SAX2 reader: where it is (line and column from 1, the document's
// system identifier) and the parser's message.
#include "KOVString.h"

class KOVPLATFORM_EXPORT KOVSAXParseException {
public:
  KOVSAXParseException(int iLineNumber, int iColumnNumber, const KOVUnicodeString& iSystemId,
                       const KOVUnicodeString& iMessage)
      : _LineNumber(iLineNumber), _ColumnNumber(iColumnNumber), _SystemId(iSystemId),
        _Message(iMessage) {}

  int GetLineNumber() const { return _LineNumber; }
  int GetColumnNumber() const { return _ColumnNumber; }
  const KOVUnicodeString& GetSystemId() const { return _SystemId; }
  const KOVUnicodeString& GetMessage() const { return _Message; }

private:
  int _LineNumber;
  int _ColumnNumber;
  KOVUnicodeString _SystemId;
  KOVUnicodeString _Message;
};
