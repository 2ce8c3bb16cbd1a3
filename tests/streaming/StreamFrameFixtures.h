#pragma once
// Stored bytes of the stream frame written out by the tests, field by field as the stored
// format lays them down, in either byte order: a builder of the bytes, a reader that takes a
// written sections block apart, and the small rules and models the frame tests stream.
#include "KOVStreamTestSupport.h"

#include "KOVMemoryStream.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "rules/RulesTestBuilder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Bytes as a writer of the given byte order puts them on the stream.
class StoredBytes {
public:
  explicit StoredBytes(bool iBigEndian = false) : _Big(iBigEndian) {}
  StoredBytes& I32(int32_t iValue) { return Put(static_cast<uint32_t>(iValue)); }
  StoredBytes& U32(uint32_t iValue) { return Put(iValue); }
  StoredBytes& U8(int iValue) {
    _Bytes.push_back(static_cast<char>(iValue));
    return *this;
  }
  StoredBytes& Str(const char* iText) {
    _Bytes.append(iText, std::strlen(iText) + 1);
    return *this;
  }
  StoredBytes& Raw(const std::string& iBytes) {
    _Bytes += iBytes;
    return *this;
  }
  // A section: identity, content length, content.
  StoredBytes& Section(const char* iIdentity, const StoredBytes& iContent) {
    Str(iIdentity);
    U32(static_cast<uint32_t>(iContent.Size()));
    return Raw(iContent.Bytes());
  }
  StoredBytes Sub() const { return StoredBytes(_Big); }
  const std::string& Bytes() const { return _Bytes; }
  size_t Size() const { return _Bytes.size(); }

private:
  StoredBytes& Put(uint32_t iValue) {
    for (int i = 0; i < 4; ++i) {
      const int shift = _Big ? 24 - 8 * i : 8 * i;
      _Bytes.push_back(static_cast<char>((iValue >> shift) & 0xff));
    }
    return *this;
  }
  bool _Big;
  std::string _Bytes;
};

// The container header of a type name, as a writer of that byte order stores it.
inline std::string StoredHeader(bool iBig, const char* iTypeName, int iVersion = 60212,
                                int iEngine = 1) {
  StoredBytes b(iBig);
  b.I32(1).I32(iVersion).I32(iEngine);
  for (int i = 0; i < 6; ++i)
    b.I32(-1);
  return b.Str(iTypeName).Bytes();
}

// Rules infos; iNumbering < 0 leaves the numbering byte out (R000 with a negative revision).
inline std::string StoredRulesInfos(bool iBig, int iVersion, int iRevision, int iNumbering,
                                    const char* iName, int iCertified) {
  StoredBytes b(iBig);
  b.I32(1).I32(iVersion).I32(iRevision);
  if (iNumbering >= 0)
    b.U8(iNumbering);
  return b.Str(iName).U8(iCertified).Bytes();
}

// A case of altered stored bytes and the error that refuses them.
struct StoredRefusal {
  const char* What;
  std::string Bytes;
  KOVOxaErrorType Type;
  const char* Text;
};

// Takes a written sections block apart, in the host's byte order.
class StoredReader {
public:
  explicit StoredReader(std::string iBytes) : _Bytes(std::move(iBytes)) {}
  int32_t I32() {
    int32_t v = 0;
    if (_At + 4 <= _Bytes.size())
      std::memcpy(&v, _Bytes.data() + _At, 4);
    _At += 4;
    return v;
  }
  std::string Str() {
    const size_t end = _Bytes.find('\0', _At);
    std::string s = _Bytes.substr(_At, end == std::string::npos ? std::string::npos : end - _At);
    _At = end == std::string::npos ? _Bytes.size() : end + 1;
    return s;
  }
  std::string Take(size_t iSize) {
    std::string s = _Bytes.substr(_At, iSize);
    _At += iSize;
    return s;
  }
  bool AtEnd() const { return _At >= _Bytes.size(); }

private:
  std::string _Bytes;
  size_t _At = 0;
};

struct StoredSection {
  std::string Identity;
  std::string Content;
};

// The count and sections of a sections block written in the host's byte order.
inline std::vector<StoredSection> SplitSections(const std::string& iBlock, int& oCount) {
  StoredReader r(iBlock);
  oCount = r.I32();
  std::vector<StoredSection> sections;
  for (int i = 0; i < oCount && !r.AtEnd(); ++i) {
    StoredSection s;
    s.Identity = r.Str();
    s.Content = r.Take(static_cast<uint32_t>(r.I32()));
    sections.push_back(s);
  }
  return sections;
}

// A field model whose physical type conversion the tests can query.
class ReadingModel : public KOVOxaModelFieldModelUnshared {
public:
  ReadingModel(KOVSimulationFieldModelType iType, unsigned int iMax)
      : KOVOxaModelFieldModelUnshared(iType, iMax, nullptr, nullptr) {}
  // The current number of a stored one; -1 when the conversion refuses it.
  int Converted(int iStored) {
    int value = iStored;
    if (FAILED(Convert(value))) {
      KOVTestResetErrors();
      return -1;
    }
    return value;
  }
  using KOVOxaModelFieldModel::InitConversion;
};

// Rules of the given identities, numbered 1, 2, ... in order (all sets).
inline std::unique_ptr<KOVOxaPhysicalDescriptionDirectory>
MakeRules(const char* iName, const std::vector<const char*>& iIdentities) {
  std::vector<RulesType> types;
  for (const char* id : iIdentities)
    types.emplace_back(id, id, KOVOxaDataTypeSet, (int)KOVOxaValueSet);
  KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  EXPECT_EQ(KOVOxaPhysicalDescriptionTestAccess::Build(iName, types, directory), S_OK);
  return std::unique_ptr<KOVOxaPhysicalDescriptionDirectory>(directory);
}
