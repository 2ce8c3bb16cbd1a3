// Line checksums, the certified schema text and the certification file of a rules set.
#include "KOVOxaPhysicalDescriptionHasher.h"

#include "KOVEnv.h"
#include "KOVOxaBinFile.h"
#include "KOVOxaErrorMacros.h"
#include "KOVRawFile.h"
#include "KOVSysCRC32.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {
constexpr size_t kPieceSize = 1023; // a 1024-byte line buffer less its terminator

// Calls iVisit(piece, length) for each line piece of the text, in order (see the header).
template <class Visit> void ForEachLinePiece(const char* iText, size_t iLength, Visit iVisit) {
  // An empty text gives no visit at all, which ComputeTextCRC then refuses as zero pieces.
  if (iLength == 0)
    return;
  if (!std::memchr(iText, '\r', iLength)) {
    // No CR to drop: the pieces are runs of the text itself.
    for (size_t start = 0; start < iLength;) {
      // The search stops at the piece limit, so a long line is cut: 1500 bytes including the line
      // feed give pieces of 1023 and 477.
      const size_t most = std::min(kPieceSize, iLength - start);
      const void* lineFeed = std::memchr(iText + start, '\n', most);
      // The + 1 keeps the line feed in its piece, so it counts in the checksum and survives in the
      // certified text.
      const size_t size =
          lineFeed ? (size_t)(static_cast<const char*>(lineFeed) - (iText + start)) + 1 : most;
      iVisit(iText + start, size);
      start += size;
    }
    return;
  }
  // The text holds a CR somewhere, so pieces are assembled here. The buffer is reused, hence a
  // piece is valid only during its visit.
  char piece[kPieceSize];
  size_t filled = 0;
  for (size_t i = 0; i < iLength; ++i) {
    const char c = iText[i];
    // Only a CR directly before a line feed is dropped, and before it is counted in the piece.
    // "ab\r\n" and "ab\n" therefore give the same 3-byte piece and the same checksum, while a lone
    // CR is kept.
    if (c == '\r' && i + 1 < iLength && iText[i + 1] == '\n')
      continue;
    piece[filled++] = c;
    if (c == '\n' || filled == kPieceSize) {
      iVisit(piece, filled);
      filled = 0;
    }
  }
  // A last line without a line feed is still a piece.
  if (filled)
    iVisit(piece, filled);
}

// The CRC-32 of a tag followed by a file name and its extension, one byte per character.
unsigned int TaggedNameCRC(const char* iTag, const KOVUnicodeString& iName,
                           const char* iExtension) {
  const std::string text = std::string(iTag) + iName.Std() + iExtension;
  return KOVSysCRC32(text.data(), (unsigned long)text.size());
}

// The tagged names a certification file holds for a schema and a rules file.
struct TaggedNames {
  TaggedNames(const KOVUnicodeString& iSchemaName, const KOVUnicodeString& iRulesName)
      : Schema(TaggedNameCRC(KOVOXA_CERTIFICATION_SCHEMA_TAG, iSchemaName, ".xsd")),
        Rules(TaggedNameCRC(KOVOXA_CERTIFICATION_RULES_TAG, iRulesName, ".xml")) {}
  const unsigned int Schema, Rules;
};

std::string PathOf(const KOVUnicodeString& iDirectory, const KOVUnicodeString& iFileName) {
  return KOVJoinPath(iDirectory.Std(), iFileName.Std());
}
} // namespace

void KOVOxaPhysicalDescriptionHasher::Reset() {
  // Array and count change together, since the count is the array's length. Deleting a null array
  // does nothing, so repeated calls are harmless.
  delete[] _LineCRCArray;
  _LineCRCArray = nullptr;
  _NbFileLines = 0;
}

HRESULT KOVOxaPhysicalDescriptionHasher::ReadTextFile(const KOVUnicodeString& iDirectory,
                                                      const KOVUnicodeString& iFileName,
                                                      std::string& oContent) {
  KOVOXA_GUARD;
  const std::string path = PathOf(iDirectory, iFileName);
  {
    const int read = KOVReadWholeFile(path.c_str(), oContent, GetMaxFileSize());
    // KOVOXA_CHECK fails when its condition is true. The -1 test has to come first, because the
    // next check would report that value as a read error too.
    KOVOXA_CHECK(read == -1, KOVOxaErrorTypeERROR_IN_OPEN_FILE, path.c_str());
    KOVOXA_CHECK(read != 0, KOVOxaErrorTypeERROR_IN_FILE_READ, path.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionHasher::ComputeFileCRC(const KOVUnicodeString& iDirectory,
                                                        const KOVUnicodeString& iFileName,
                                                        unsigned int& oCRC) {
  KOVOXA_GUARD;
  std::string text;
  oCRC = 0;
  // Done before the read, so that a file that cannot be read does not leave the line table of the
  // previous one.
  Reset();
  {
    KOVOXA_CALL(ReadTextFile(iDirectory, iFileName, text));
    KOVOXA_CALL(ComputeTextCRC(text.data(), text.size(), oCRC));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Computes a checksum of checksums: one CRC per line piece, kept in _LineCRCArray, then the CRC of
// that table. A text of three short lines thus ends in a CRC over 12 bytes. On a failed check oCRC
// stays 0.
HRESULT KOVOxaPhysicalDescriptionHasher::ComputeTextCRC(const char* iText, size_t iLength,
                                                        unsigned int& oCRC) {
  KOVOXA_GUARD;
  oCRC = 0;
  Reset();
  {
    KOVOXA_CHECK(!iText && iLength, KOVOxaErrorTypeNULL_POINTER, "iText");
    size_t pieces = 0;
    // The first pass only counts, to size the table. The second cuts the same text in the same
    // way, so index stays below pieces.
    ForEachLinePiece(iText, iLength, [&](const char*, size_t) { ++pieces; });
    KOVOXA_CHECK(pieces == 0, KOVOxaErrorTypeINVALID_CONDITION, "_NbFileLines <= 0");
    // The count is stored as an int, which this bound keeps from overflowing.
    KOVOXA_CHECK(pieces > (size_t)0x7FFFFFFF, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_NbFileLines");
    _LineCRCArray = new (std::nothrow) unsigned int[pieces]();
    KOVOXA_CHECK(!_LineCRCArray, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_LineCRCArray = new KOVULONG32[_NbFileLines]");
    _NbFileLines = (int)pieces;
    // The array as bytes, each value least significant byte first whatever the host.
    std::vector<unsigned char> bytes(pieces * 4);
    size_t index = 0;
    ForEachLinePiece(iText, iLength, [&](const char* iPiece, size_t iSize) {
      const unsigned int crc = KOVSysCRC32(iPiece, (unsigned long)iSize);
      _LineCRCArray[index] = crc;
      // For example, 0x11223344 is laid out as 44 33 22 11, so the final CRC is the same on any
      // byte order.
      for (int b = 0; b < 4; ++b)
        bytes[index * 4 + b] = (unsigned char)(crc >> (8 * b));
      ++index;
    });
    oCRC = KOVSysCRC32(bytes.data(), (unsigned long)bytes.size());
  }
  return S_OK;
  // Entered from a failed check, not by falling through the return above; it drops whatever table
  // was begun.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT
KOVOxaPhysicalDescriptionHasher::BuildCertifiedXSDBuffer(const KOVUnicodeString& iDirectory,
                                                         const KOVUnicodeString& iFileName,
                                                         KOVUnicodeString& oCertifiedXSDBuffer) {
  KOVOXA_GUARD;
  std::string text;
  {
    // Tested before the file is read, so a buffer already in use is refused without any file
    // access.
    KOVOXA_CHECK(oCertifiedXSDBuffer.GetLengthInChar() != 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "oCertifiedXSDBuffer.GetLengthInChar() != 0");
    KOVOXA_CALL(ReadTextFile(iDirectory, iFileName, text));
    KOVOXA_CALL(BuildCertifiedXSDBufferFromText(text.data(), text.size(), oCertifiedXSDBuffer));
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Copies the schema without its key and keyref elements. It works by whole line pieces: everything
// from the piece with the opening tag through the piece with the closing tag is left out,
// including other text on those pieces.
HRESULT KOVOxaPhysicalDescriptionHasher::BuildCertifiedXSDBufferFromText(
    const char* iText, size_t iLength, KOVUnicodeString& oCertifiedXSDBuffer) {
  KOVOXA_GUARD;
  // The first misplaced opening or closing tag, in the order the pieces are tested.
  const char* fault = nullptr;
  bool skipKey = false, skipKeyRef = false;
  std::string kept;
  {
    KOVOXA_CHECK(oCertifiedXSDBuffer.GetLengthInChar() != 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "oCertifiedXSDBuffer.GetLengthInChar() != 0");
    KOVOXA_CHECK(!iText && iLength, KOVOxaErrorTypeNULL_POINTER, "iText");
    kept.reserve(iLength);
    ForEachLinePiece(iText, iLength, [&](const char* iPiece, size_t iSize) {
      // The walk cannot be stopped from inside a visit, so the pieces after the first fault are
      // passed over.
      if (fault)
        return;
      const std::string_view piece(iPiece, iSize);
      const auto holds = [&](const char* iTag) { return piece.find(iTag) != piece.npos; };
      // The trailing space matters: without it "<xsd:key" would also match "<xsd:keyref ".
      if (holds("<xsd:key ")) {
        if (skipKey)
          fault = "SkipKey";
        skipKey = true;
      }
      if (!fault && holds("<xsd:keyref ")) {
        if (skipKeyRef)
          fault = "SkipKeyRef";
        skipKeyRef = true;
      }
      // Placed between the opening and closing tests so that both tag pieces are dropped, even
      // when an element opens and closes on a single line.
      if (!fault && !skipKey && !skipKeyRef)
        kept.append(piece);
      if (!fault && holds("</xsd:key>")) {
        if (!skipKey)
          fault = "!SkipKey";
        skipKey = false;
      }
      if (!fault && holds("</xsd:keyref>")) {
        if (!skipKeyRef)
          fault = "!SkipKeyRef";
        skipKeyRef = false;
      }
    });
    // Appended before the fault is examined, so the buffer may hold partial text after a failure,
    // and the entry check would then refuse that same buffer.
    oCertifiedXSDBuffer += KOVUnicodeString(kept);
    KOVOXA_CHECK(fault, KOVOxaErrorTypeINVALID_CONDITION, fault);
    // Refuses an element still open at the end of the text, and a schema of which nothing remains.
    KOVOXA_CHECK(skipKey || skipKeyRef || oCertifiedXSDBuffer.GetLengthInChar() == 0,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "SkipKey || SkipKeyRef || oCertifiedXSDBuffer.GetLengthInChar() == 0");
  }
  return S_OK;
  // A failure here also discards the line table left by an earlier ComputeTextCRC; success leaves
  // it alone.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionHasher::ReadReferenceCRC(const KOVUnicodeString& iDirectory,
                                                          const KOVUnicodeString& iName,
                                                          const KOVUnicodeString& iSchemaName,
                                                          const KOVUnicodeString& iRulesName,
                                                          unsigned int& oSchemaCRC,
                                                          unsigned int& oRulesCRC) {
  KOVOXA_GUARD;
  const std::string path = PathOf(iDirectory, iName.Std() + ".crc");
  // Two records, schema first and then rules, each a tagged-name CRC followed by a content
  // checksum. WriteReferenceCRC writes the same order, so both must change together.
  unsigned int CRCCouple[2][2] = {{0, 0}, {0, 0}};
  // Declared outside the block because the failure exit reads it; a negative value means there is
  // nothing to close.
  int descriptor = -1;
  oSchemaCRC = oRulesCRC = 0;
  {
    descriptor = KOVRawOpenRead(path.c_str());
    KOVOXA_CHECK(descriptor < 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE, path.c_str());
    KOVOXA_CALL_TYPE(KOVOxaReadBin(descriptor, (char*)CRCCouple[0], 4, 2));
    KOVOXA_CALL_TYPE(KOVOxaReadBin(descriptor, (char*)CRCCouple[1], 4, 2));
    KOVRawClose(descriptor);
    // Marks the file as closed, so that a name mismatch below does not close it a second time in
    // the failure exit.
    descriptor = -1;
    const TaggedNames expected(iSchemaName, iRulesName);
    // Ties the file to its names: a certification file written for other schema or rules names is
    // refused, and both outputs stay 0.
    KOVOXA_CHECK(CRCCouple[0][0] != expected.Schema || CRCCouple[1][0] != expected.Rules,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "CRCCouple[0][0] != aXSDCRC || CRCCouple[1][0] != aXMLCRC");
    oSchemaCRC = CRCCouple[0][1];
    oRulesCRC = CRCCouple[1][1];
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (descriptor >= 0)
    KOVRawClose(descriptor);
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionHasher::WriteReferenceCRC(const KOVUnicodeString& iDirectory,
                                                           const KOVUnicodeString& iName,
                                                           const KOVUnicodeString& iSchemaName,
                                                           const KOVUnicodeString& iRulesName,
                                                           unsigned int iSchemaCRC,
                                                           unsigned int iRulesCRC) {
  KOVOXA_GUARD;
  const std::string path = PathOf(iDirectory, iName.Std() + ".crc");
  KOVReplacingFile file(path.c_str()); // abandoned, the old file untouched, unless committed
  const TaggedNames names(iSchemaName, iRulesName);
  unsigned int CRCCouple[2][2] = {{names.Schema, iSchemaCRC}, {names.Rules, iRulesCRC}};
  {
    const int descriptor = file.Begin();
    KOVOXA_CHECK(descriptor < 0, KOVOxaErrorTypeERROR_IN_OPEN_FILE, path.c_str());
    KOVOXA_CALL_TYPE(KOVOxaWriteBin(descriptor, (char*)CRCCouple[0], 4, 2));
    KOVOXA_CALL_TYPE(KOVOxaWriteBin(descriptor, (char*)CRCCouple[1], 4, 2));
    // Reached only once both records are written, so a failed write never puts a half-filled
    // certification file in place.
    KOVOXA_CHECK(file.Commit() != 0, KOVOxaErrorTypeERROR_IN_FILE_WRITE, path.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
