#pragma once
// Turns a whole model stream written in the host's byte order into the same stream as a writer
// of the other byte order would have written it. The library writes only its own order; a
// reader must accept both. The stored records carry no lengths, so the reverser walks them
// field by field as a reader does: it needs the rules (an entity's category, which decides its
// tail, comes from its physical type) and the format of the test plug-in's objects.
#include "KOVTestPlugIn.h"

#include "KOVOxaEnumerations.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaValueSize.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

class StreamByteReverser {
public:
  // iHeader: the stream begins with a container header (engine R001); iR000: entity records of
  // category IExpression carry an expression marker.
  StreamByteReverser(const KOVOxaPhysicalDescriptionDirectory& iRules, bool iHeader, bool iR000)
      : _Rules(iRules), _Header(iHeader), _R000(iR000) {}

  // The reversed stream; empty when the bytes end before the data block does.
  std::string Reverse(const std::string& iBytes) {
    _In = iBytes;
    _At = 0;
    _Out.clear();
    _Failed = false;
    if (_Header) {
      for (int i = 0; i < 9; ++i)
        I32();
      Str();
    }
    // Rules infos: mark, version, revision, numbering flag, rules name, certified flag.
    I32();
    I32();
    I32();
    Bytes(1, 1);
    Str();
    Bytes(1, 1);
    Sections();
    DataBlock();
    if (_Failed || _At != _In.size())
      return std::string();
    return _Out;
  }

private:
  int32_t I32() { return (int32_t)Value(4); }
  uint32_t Value(size_t iSize) {
    if (_At + iSize > _In.size()) {
      _Failed = true;
      _At = _In.size();
      return (uint32_t)-1;
    }
    uint32_t v = 0;
    std::memcpy(&v, _In.data() + _At, iSize);
    for (size_t i = iSize; i-- > 0;)
      _Out.push_back(_In[_At + i]);
    _At += iSize;
    return v;
  }
  // iCount elements of iSize bytes, each reversed.
  void Bytes(size_t iCount, size_t iSize) {
    for (size_t e = 0; e < iCount && !_Failed; ++e) {
      if (_At + iSize > _In.size()) {
        _Failed = true;
        return;
      }
      for (size_t i = iSize; i-- > 0;)
        _Out.push_back(_In[_At + i]);
      _At += iSize;
    }
  }
  void Str() {
    const size_t end = _In.find('\0', _At);
    if (end == std::string::npos) {
      _Failed = true;
      _At = _In.size();
      return;
    }
    _Out.append(_In, _At, end + 1 - _At);
    _At = end + 1;
  }

  void Sections() {
    const int count = I32();
    for (int s = 0; s < count && !_Failed; ++s) {
      const size_t start = _At;
      const std::string identity = _In.c_str() + start;
      Str();
      const uint32_t length = Value(4);
      const size_t end = _At + length;
      if (identity == "PhysicalType") {
        I32();
        while (!_Failed && I32() != -1)
          Str();
      } else if (identity == "ExternalLinkDescriptor") {
        const int models = I32();
        for (int m = 0; m < models && !_Failed; ++m)
          Bytes((size_t)I32(), 4);
      } else {
        // An enumeration dictionary: values and their keywords.
        const int entries = I32();
        for (int e = 0; e < entries && !_Failed; ++e) {
          I32();
          Str();
        }
      }
      if (_At != end)
        _Failed = true;
    }
  }

  // A plug-in object's own bytes (KOVTestPlugIn.h).
  void PlugInBytes() {
    Bytes((size_t)I32(), 4);
    Str();
  }

  void DataBlock() {
    I32(); // positions
    for (;;) {
      const int physicalType = I32();
      if (_Failed || physicalType == -1)
        break;
      const int dataType = I32();
      const int tag = I32();
      if (dataType == KOVOxaDataTypeCharac) {
        if (tag != -1)
          CharacRecord(physicalType, tag);
      } else {
        ItemRecord(physicalType, dataType);
      }
      if (_Failed)
        return;
    }
    I32(); // last data tag
    I32(); // list items
    for (;;) {
      const int dataType = I32();
      if (_Failed || dataType == -1)
        break;
      const int tag = I32();
      if (dataType == KOVOxaDataTypeCharac) {
        const auto pointed = _PointedCounts.find(tag);
        if (pointed == _PointedCounts.end()) {
          _Failed = true;
          return;
        }
        Bytes((size_t)pointed->second, 4);
        continue;
      }
      I32(); // children count
      while (!_Failed && I32() != -1) {
      }
      if (dataType != KOVOxaDataTypeEntity)
        continue;
      I32(); // apply-to count
      I32(); // position
      for (;;) {
        const int external = I32();
        if (_Failed || external == -1)
          break;
        I32(); // tag
        if (external == 1)
          I32(); // linked model
        I32();   // position number
        I32();   // qualifier
      }
    }
  }

  void CharacRecord(int iPhysicalType, int iTag) {
    Bytes(1, 1); // orphan
    const KOVOxaMathType mathType = (KOVOxaMathType)I32();
    const KOVOxaValue valueType = (KOVOxaValue)I32();
    const int dimension = I32();
    const int count = I32();
    I32(); // distribution mode
    Str();
    I32(); // status
    int components = 0;
    KOVOxaMathTypeSize(mathType, dimension, components);
    const size_t n = (size_t)components * (size_t)(count < 0 ? -count : count);
    switch (valueType) {
    case KOVOxaValueCharacter:
      Bytes(n, 1);
      return;
    case KOVOxaValueShort:
      Bytes(n, 2);
      return;
    case KOVOxaValueInteger:
    case KOVOxaValueReal:
      Bytes(n, 4);
      return;
    case KOVOxaValueDouble:
      Bytes(n, 8);
      return;
    case KOVOxaValueComplex:
      Bytes(2 * n, 4);
      return;
    case KOVOxaValueComplexDouble:
      Bytes(2 * n, 8);
      return;
    case KOVOxaValuePointer:
      PlugInBytes();
      return;
    default:
      break;
    }
    _PointedCounts[iTag] = (int)n;
    if (valueType == KOVOxaValueIExpression && iPhysicalType == 18)
      I32();
  }

  void ItemRecord(int iPhysicalType, int iDataType) {
    I32();       // sequence number
    Bytes(1, 1); // orphan
    Str();
    const int status = I32();
    const unsigned char feature = _At < _In.size() ? (unsigned char)_In[_At] : 0;
    Bytes(1, 1);
    if (feature) {
      Bytes(1, 2);
      I32();
    }
    Str();
    I32(); // user number
    const bool proxy = (status & KOVOxaStatusExternalLinked) != 0;
    if (proxy) {
      I32();
      I32();
    }
    if (iDataType != KOVOxaDataTypeEntity)
      return;
    KOVOxaValue category = KOVOxaValueLast;
    if (_Rules.GetPhysicalTypeValueType(iPhysicalType, category) != S_OK)
      _Failed = true;
    const bool combined = iPhysicalType >= 10 && iPhysicalType <= 12;
    if (category == KOVOxaValueNode || category == KOVOxaValueElement) {
      if ((!proxy && !combined) || (proxy && (status & KOVOxaStatusCondensedMesh)))
        I32();
      return;
    }
    if (_R000 && category == KOVOxaValueIExpression) {
      const int marker = I32();
      if (marker == 1)
        PlugInBytes();
      else if (marker == 2)
        I32();
      return;
    }
    if (combined) {
      I32();
      I32();
    }
  }

  const KOVOxaPhysicalDescriptionDirectory& _Rules;
  const bool _Header;
  const bool _R000;
  std::string _In, _Out;
  size_t _At = 0;
  bool _Failed = false;
  // The number of pointed items of each characteristic of a model-item value type.
  std::map<int, int> _PointedCounts;
};
