#pragma once
// Certification of a rules set: the line checksums of its schema and rules file, the schema
// text a certified rules file is validated against, and the certification file "N.crc".
//
// A text is cut into line pieces as a text-mode reader with a 1024-byte buffer cuts it: a CR
// before an LF is dropped, and a piece is a whole line with its LF, or a run of 1023 bytes of a
// longer line. Each piece's CRC-32 covers all its bytes; the file's checksum is the CRC-32 of
// the array of piece checksums, each written least significant byte first. So a file checked
// out with CR LF line ends certifies the same as with LF.
//
// The certification file holds four 32-bit values, most significant byte first: the CRC-32 of
// the schema tag and the schema file name, the schema's checksum, the CRC-32 of the rules tag
// and the rules file name, the rules file's checksum. The checksums detect accidental change
// only: anyone can compute them, so they must not be used to decide whether to trust a file.
//
// The factory and the check tools read each file once and hand the same bytes to the checksum
// and to the parser (the *Text operations), so that what is certified is what is parsed.
#include "KOVStatus.h"
#include "KOVString.h"
#include "KOVZynKernelExport.h"

#include <cstddef>
#include <string>

// The two tags of the certification file.
#define KOVOXA_CERTIFICATION_SCHEMA_TAG "SCHEM"
#define KOVOXA_CERTIFICATION_RULES_TAG "RULES"

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionHasher {
public:
  KOVOxaPhysicalDescriptionHasher() = default;
  ~KOVOxaPhysicalDescriptionHasher() { Reset(); }
  KOVOxaPhysicalDescriptionHasher(const KOVOxaPhysicalDescriptionHasher&) = delete;
  KOVOxaPhysicalDescriptionHasher& operator=(const KOVOxaPhysicalDescriptionHasher&) = delete;

  // Empties the hasher.
  void Reset();
  // The line pieces of the last text hashed, and their checksums (null when empty).
  int GetNbFileLines() const { return _NbFileLines; }
  const unsigned int* GetLineCRCArray() const { return _LineCRCArray; }

  // The checksum of the text file iDirectory/iFileName (read whole), or of a text in memory.
  // Errors: 11 and the path when the file cannot be read, 6 "_NbFileLines <= 0" for an empty
  // text, 7 when the array cannot be had. A failure leaves oCRC 0 and the hasher empty.
  HRESULT ComputeFileCRC(const KOVUnicodeString& iDirectory, const KOVUnicodeString& iFileName,
                         unsigned int& oCRC);
  HRESULT ComputeTextCRC(const char* iText, size_t iLength, unsigned int& oCRC);

  // The schema without its key and keyref blocks: every piece from one holding "<xsd:key "
  // (or "<xsd:keyref ") to the one holding "</xsd:key>" (or "</xsd:keyref>") is left out.
  // oCertifiedXSDBuffer must be empty on entry; blocks must open and close in order.
  HRESULT BuildCertifiedXSDBuffer(const KOVUnicodeString& iDirectory,
                                  const KOVUnicodeString& iFileName,
                                  KOVUnicodeString& oCertifiedXSDBuffer);
  HRESULT BuildCertifiedXSDBufferFromText(const char* iText, size_t iLength,
                                          KOVUnicodeString& oCertifiedXSDBuffer);

  // Reads iDirectory/iName.crc, checks that it certifies iSchemaName.xsd and iRulesName.xml,
  // and gives the two reference checksums (both 0 on failure). A file shorter than 16 bytes
  // fails as a short read (13).
  HRESULT ReadReferenceCRC(const KOVUnicodeString& iDirectory, const KOVUnicodeString& iName,
                           const KOVUnicodeString& iSchemaName, const KOVUnicodeString& iRulesName,
                           unsigned int& oSchemaCRC, unsigned int& oRulesCRC);
  // Writes iDirectory/iName.crc (mode 0600) under a temporary name in the same directory and
  // renames it into place, so that a failure leaves an existing file whole.
  HRESULT WriteReferenceCRC(const KOVUnicodeString& iDirectory, const KOVUnicodeString& iName,
                            const KOVUnicodeString& iSchemaName, const KOVUnicodeString& iRulesName,
                            unsigned int iSchemaCRC, unsigned int iRulesCRC);

  // Reads the file iDirectory/iFileName whole into oContent. Errors: 11 and the path when it
  // cannot be opened or is not a regular file, 13 and the path when it is larger than
  // GetMaxFileSize() or cannot be read.
  static HRESULT ReadTextFile(const KOVUnicodeString& iDirectory, const KOVUnicodeString& iFileName,
                              std::string& oContent);
  static unsigned long long GetMaxFileSize() { return 256ull << 20; }

private:
  int _NbFileLines = 0;
  unsigned int* _LineCRCArray = nullptr;
};
