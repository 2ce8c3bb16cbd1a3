#pragma once
// What the set and entity record tests share: single records written and read by either engine
// on a stream of their own, the stored bytes of a record, and an expression plug-in that
// streams one int.
#include "StreamFrameFixtures.h"
#include "model/LinkedModelsHost.h"

#include "KOVIZynExternalDataFactories.h"
#include "KOVObject.h"
#include "KOVOxaConvertEnum.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaStream.h"
#include "KOVSysSimpleHashTable.h"

#include <cstdlib>
#include <memory>
#include <string>

using RecordAgent = KOVOxaModelStreamAgent;

enum class RecordEngine { R000, R001 };

inline const char* EngineName(RecordEngine iEngine) {
  return iEngine == RecordEngine::R000 ? "R000" : "R001";
}

// The revision each engine writes.
inline int WrittenRevision(RecordEngine iEngine) {
  return iEngine == RecordEngine::R000 ? 60206 : 0;
}

// The engines with the steps a record test reaches beyond the public ones.
class RecordEngineR000 : public KOVOxaModelStreamEngineR000 {
public:
  using KOVOxaModelStreamEngineR000::KOVOxaModelStreamEngineR000;
};
class RecordEngineR001 : public KOVOxaModelStreamEngineR001 {
public:
  using KOVOxaModelStreamEngineR001::KOVOxaModelStreamEngineR001;
  // The sections block at the start of the stream, linked-model section included.
  HRESULT ReadSectionsBlock(KOVOxaModelFieldModel* iFieldModel,
                            KOVOxaPhysicalDescriptionDirectory* iRules) {
    _RulesInfosRead = 1;
    return ReadSections(iFieldModel, iRules, 1);
  }
};

// The engine of a record test, on its agent.
struct RecordEngines {
  RecordEngines(RecordAgent& ioAgent, RecordEngine iEngine) {
    if (iEngine == RecordEngine::R000)
      R000 = std::make_unique<RecordEngineR000>(ioAgent);
    else
      R001 = std::make_unique<RecordEngineR001>(ioAgent);
  }
  std::unique_ptr<RecordEngineR000> R000;
  std::unique_ptr<RecordEngineR001> R001;
};

// Records written one after the other by one engine, as the data block writer calls it.
class RecordWriter {
public:
  explicit RecordWriter(RecordEngine iEngine)
      : _Agent(_Stream, RecordAgent::DownStream), _Engines(_Agent, iEngine) {
    KOVOxaConvertEnumInit(60212);
    _Agent.GetVersion() = 60212;
    _Agent.GetRevision() = WrittenRevision(iEngine);
  }
  HRESULT Write(const DataH& iItem, int iPhase = 0) {
    return _Engines.R000 ? _Engines.R000->StreamDataRoot(iItem, iPhase, ListItems, Expressions)
                         : _Engines.R001->StreamDataRoot(iItem, iPhase, ListItems);
  }
  std::string Bytes() const { return _Stream.Bytes(); }

  unsigned int ListItems = 0;
  KOVSysSimpleHashTable Expressions;

private:
  KOVMemoryStream _Stream;
  RecordAgent _Agent;
  RecordEngines _Engines;
};

// Fields 1 to 5, which the data block reader takes before the item exists.
constexpr size_t kRecordHeadSize = 4 + 4 + 4 + 4 + 1;

// The rest of each record read from stored bytes, as the data block reader hands items over.
class RecordReader {
public:
  RecordReader(RecordEngine iEngine, const std::string& iBytes, int iRevision = -1,
               int iVersion = 60212, bool iBigEndian = false)
      : _Stream(iBytes.data(), iBytes.size()), _Agent(_Stream, RecordAgent::UpStream),
        _Engines(_Agent, iEngine) {
    KOVOxaConvertEnumInit(iVersion);
    _Agent.GetVersion() = iVersion;
    _Agent.GetRevision() = iRevision >= 0 ? iRevision : WrittenRevision(iEngine);
    _Agent.GetConversion() = iBigEndian ? 1 : 0;
    _Agent.GetStream().SetConversion(iBigEndian ? 1 : 0);
  }
  ~RecordReader() {
    if (Buffer)
      KOVOxaFree(&Buffer, "ioBuffer");
  }
  // iStoredType: the physical type number as stored, which the data block reader hands over
  // (by default the item's own).
  HRESULT Read(DataH& ioItem, KOVOxaModelFieldModel* iFieldModel, int iPhase = 0,
               int iStoredType = -1) {
    int types[2] = {iStoredType >= 0  ? iStoredType
                    : ioItem.IsNull() ? 0
                                      : ioItem->GetPhysicalType(),
                    ioItem.IsNull() ? 0 : (int)ioItem->GetDataType()};
    if (_Engines.R000)
      return _Engines.R000->UnstreamDataRoot(ioItem, iPhase, iFieldModel, types, Buffer, BufferSize,
                                             ListItems, ProxyMeshEntities);
    return _Engines.R001->UnstreamDataRoot(ioItem, iPhase, iFieldModel, types, Buffer, BufferSize,
                                           ListItems);
  }
  RecordEngineR001& R001() { return *_Engines.R001; }
  unsigned long long Remaining() {
    unsigned long long remaining = 0;
    _Stream.GetRemaining(&remaining);
    return remaining;
  }

  void* Buffer = nullptr;
  int BufferSize = 0;
  unsigned int ListItems = 0;
  KOVSysSimpleHashTable ProxyMeshEntities;

private:
  KOVMemoryStream _Stream;
  RecordAgent _Agent;
  RecordEngines _Engines;
};

// Bytes as hexadecimal pairs, so that a differing record shows where it differs.
inline std::string RecordHex(const std::string& iBytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : iBytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
    hex += ' ';
  }
  return hex;
}

// The stored head of a set or entity record.
inline StoredBytes RecordHead(int iPhysicalType, int iDataType, int iTag, int iSeq, int iOrphan) {
  StoredBytes b;
  b.U32((uint32_t)iPhysicalType).I32(iDataType).I32(iTag).I32(iSeq).U8(iOrphan);
  return b;
}

// An expression object of a plug-in: its bytes are one int.
class StreamedExpression : public KOVOxaModelExternalData {
public:
  explicit StreamedExpression(int iPayload = 0) : KOVOxaModelExternalData(0), Payload(iPayload) {
    ++s_Live;
  }
  unsigned char IsStreamable() const override { return Streamable; }
  HRESULT Stream(KOVOxaStream& ioStream, int) override {
    WorkWhileStreamed = *PublicWorkPtr;
    return ioStream.Write(Payload);
  }
  HRESULT UnStream(KOVOxaStream& ioStream, int, const KOVOxaModelFieldModel*) override {
    if (s_FailUnStream)
      return E_FAIL;
    return ioStream.Read(Payload);
  }
  void SetObsolete(unsigned char) override {}
  void PlugInReserved() override {}
  void AddRef() override { ++Count; }
  void Release() override {
    if (--Count == 0)
      delete this;
  }

  int Payload;
  unsigned char Streamable = 1;
  int Count = 1;
  int WorkWhileStreamed = -1;
  static inline int s_Live = 0;
  static inline bool s_FailUnStream = false;
  static inline bool s_FactoryGivesNone = false;

protected:
  ~StreamedExpression() override { --s_Live; }
};

class StreamedExpressionFactory : public KOVIZynExpressionFactory {
public:
  HRESULT CreateIExpression(KOVOxaModelExternalData*& oData) override {
    oData = StreamedExpression::s_FactoryGivesNone ? nullptr : new StreamedExpression();
    return S_OK;
  }
};

inline KOVBaseUnknown* NewStreamedExpressionFactory() {
  return static_cast<KOVIZynExpressionFactory*>(new StreamedExpressionFactory());
}

inline void RegisterStreamedExpressions(bool iOn) {
  KOVObject::RegisterLateTypeInterface("ZynExternalDataFactory", IID_KOVIZynExpressionFactory,
                                       iOn ? NewStreamedExpressionFactory : nullptr);
}

// An expression entity holding a new object.
inline StreamedExpression* AttachExpression(const DataH& iEntity, int iPayload) {
  StreamedExpression* e = new StreamedExpression(iPayload);
  EXPECT_EQ(S_OK, iEntity->SetExternalPointer(e));
  return e;
}
