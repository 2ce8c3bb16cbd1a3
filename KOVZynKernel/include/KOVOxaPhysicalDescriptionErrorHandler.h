#pragma once
// SAX error handler of the rules reader: keeps the last parse problem (line, column, system
// identifier, parser message) under the key "ERR_Validation_XMLFile" and stops the parse at the
// first one, warnings included. It never touches the library's error record.
#include "KOVSAXDefaultHandler.h"
#include "KOVZynKernelExport.h"

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionErrorHandler : public KOVSAXDefaultHandler {
public:
  KOVOxaPhysicalDescriptionErrorHandler();
  ~KOVOxaPhysicalDescriptionErrorHandler() override;

  // Each records a non-null exception and returns E_FAIL in every case.
  HRESULT Warning(KOVSAXParseException* iException) override;
  HRESULT Error(KOVSAXParseException* iException) override;
  HRESULT FatalError(KOVSAXParseException* iException) override;

  void RecordParseException(KOVSAXParseException* iException);
  // Copies the recorded values out, whatever the flag; returns the flag (1 when a problem was
  // recorded since construction or the last reset).
  int GetError(int& oLineNumber, int& oColumnNumber, KOVUnicodeString& oSystemId,
               KOVUnicodeString& oMessage, KOVUnicodeString& oMessageKey) const;
  // Clears the flag; the recorded values stay.
  void ResetError();

  const KOVMetaClass* GetMetaObject() const override;
  static const KOVMetaClass* MetaObject();

private:
  int _LineNumber;
  int _ColumnNumber;
  int _IsError;
  KOVUnicodeString _SystemId;
  KOVUnicodeString _Message;
  KOVUnicodeString _MessageKey;
};
