// The characteristic record: every kind of value out and back through both engines, its stored
// layout, the collectors and expression pointers of a plug-in, the pointed items of phase 1, the
// forms of older streams, and corrupted records refused with the library's error and no leak.
#include "StreamFrameFixtures.h"
#include "model/ModelTestSupport.h"

#include "KOVTestPlugIn.h"

#include "KOVIZynExternalDataFactories.h"
#include "KOVObject.h"
#include "KOVOxaConvertEnum.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
using Agent = KOVOxaModelStreamAgent;

// A plug-in object. As a collector it streams a number and a text of its own.
class PlugInData : public KOVOxaModelExternalData {
public:
  // Counts constructions, whoever asks for them: a test's own new as well as the factory. The
  // tests compare this total with s_Released to find leaks.
  PlugInData() : KOVOxaModelExternalData(0) { ++s_Created; }
  unsigned char IsStreamable() const override { return Streamable; }
  // The order, number then text, has to match UnStream. Payload 77 with Text "mesh 7" becomes the
  // four bytes of 77 followed by the stored string, with nothing around them.
  HRESULT Stream(KOVOxaStream& ioStream, int iVersion) override {
    StreamedVersion = iVersion;
    if (FAILED(ioStream.Write(Payload)) || FAILED(ioStream.Write(Text.c_str(), 0)))
      return E_FAIL;
    return S_OK;
  }
  // Version and model are noted before anything can fail, so they show what the engine passed even
  // when reading fails. With s_FailReading set, the call fails without consuming a byte.
  HRESULT UnStream(KOVOxaStream& ioStream, int iVersion,
                   const KOVOxaModelFieldModel* iFieldModel) override {
    ReadVersion = iVersion;
    ReadModel = iFieldModel;
    const char* text = nullptr;
    if (s_FailReading || FAILED(ioStream.Read(Payload)) || FAILED(ioStream.Read(text)))
      return E_FAIL;
    // Copied into the object, so it no longer depends on the pointer the stream handed out.
    Text = text;
    return S_OK;
  }
  // Adds up instead of assigning, so that a second call would show in the total.
  void SetObsolete(unsigned char iObsolete) override { Obsolete += iObsolete; }
  void PlugInReserved() override {}
  // The object's own Obsolete is gone after delete, so it is added to a static first; a test can
  // then check that a collector was marked obsolete before its last reference went.
  void Release() override {
    if (--_Count == 0) {
      ++s_Released;
      s_ObsoleteAtRelease += Obsolete;
      delete this;
    }
  }
  void AddRef() override { ++_Count; }

  unsigned char Streamable = 1;
  int Payload = 0;
  std::string Text;
  int StreamedVersion = 0, ReadVersion = 0, Obsolete = 0;
  const KOVOxaModelFieldModel* ReadModel = nullptr;
  // Statics, because the tests look at them after the objects are gone. The fixture zeroes the
  // counters in SetUp and clears the two switches in TearDown, so no test inherits them.
  static inline int s_Created = 0, s_Released = 0, s_ObsoleteAtRelease = 0;
  static inline bool s_FailReading = false, s_GiveNone = false;

private:
  // Whoever creates the object holds the first reference, so a single Release destroys it unless
  // AddRef was called.
  int _Count = 1;
};

// One class answers for both plug-in interfaces, the collector's and the expression's.
class PlugInFactory : public KOVIZynCollectorFactory, public KOVIZynExpressionFactory {
public:
  // With s_GiveNone the call still succeeds but gives null, so the record reader has to notice the
  // missing object by itself.
  HRESULT CreateCharacCollector(KOVOxaModelExternalData*& oData) override {
    oData = PlugInData::s_GiveNone ? nullptr : new PlugInData();
    return S_OK;
  }
  HRESULT CreateIExpression(KOVOxaModelExternalData*& oData) override {
    oData = new PlugInData();
    return S_OK;
  }
};
// The cast picks one of the two interface bases, so the conversion to KOVBaseUnknown goes through
// a definite one.
KOVBaseUnknown* NewCollectorFactory() {
  return static_cast<KOVIZynCollectorFactory*>(new PlugInFactory());
}
// Passing false registers null and so takes the plug-in away again.
void RegisterPlugIn(bool iOn) {
  KOVTestRegisterPlugIn(iOn ? NewCollectorFactory : nullptr, nullptr);
}

// What the record reader answers for a record without body.
constexpr HRESULT kNoBody = 1;

// The handle stays null when no item of the model has the tag, which the tests use to prove that
// nothing was built.
DataH ByTag(const KOVOxaModelFieldModel& iModel, unsigned iTag) {
  DataH found;
  KOVOxaModelFieldModel::LinkWithTag(iTag, found, &iModel);
  return found;
}

// An engine whose head reader, which the data block calls, a test can reach.
template <class E> class OpenEngine : public E {
public:
  using E::E;
  // The downcast is unchecked and valid only for an engine made as this same OpenEngine<E>;
  // Session guarantees that by choosing engine and function together.
  static HRESULT Head(KOVOxaModelStreamEngine& iEngine, KOVOxaModelFieldModel* iModel, int iType,
                      int iTag, DataH& oCharac) {
    return static_cast<OpenEngine&>(iEngine).UnstreamCharacHead(iModel, iType, iTag, oCharac);
  }
};

// One engine on an agent over a memory byte stream: writing, or reading iBytes (iPipe: through a
// byte stream that cannot tell its size).
struct Session {
  // The presence of iBytes decides the direction: null gives an empty stream to write to,
  // otherwise the bytes are read. iPipe has no effect on a writing session.
  Session(bool iR000, const std::string* iBytes = nullptr, int iVersion = 60212,
          bool iPipe = false) {
    Bytes = iBytes ? std::make_unique<KOVMemoryStream>(iBytes->data(), iBytes->size())
                   : std::make_unique<KOVMemoryStream>();
    if (iPipe && iBytes)
      Pipe = std::make_unique<PipeStream>(*iBytes);
    // Bytes exists in a pipe session too, but the agent then reads from Pipe and Bytes keeps its
    // starting position.
    KOVStream& bytes = Pipe ? static_cast<KOVStream&>(*Pipe) : *Bytes;
    TheAgent = std::make_unique<Agent>(bytes, iBytes ? Agent::UpStream : Agent::DownStream);
    if (iR000) {
      Engine = std::make_unique<OpenEngine<KOVOxaModelStreamEngineR000>>(*TheAgent);
      // Must name the same engine class as the line above, as Head casts without a check.
      Head = OpenEngine<KOVOxaModelStreamEngineR000>::Head;
    } else {
      Engine = std::make_unique<OpenEngine<KOVOxaModelStreamEngineR001>>(*TheAgent);
      Head = OpenEngine<KOVOxaModelStreamEngineR001>::Head;
    }
    // GetVersion gives a reference, so this sets the version that the engine works with; it has to
    // happen before the first record is read or written.
    TheAgent->GetVersion() = iVersion;
  }
  KOVOxaStream& Stream() { return TheAgent->GetStream(); }
  // Measures Bytes, so it means something only for sessions without a pipe.
  size_t Left() const { return Bytes->Size() - Bytes->Position(); }

  // The order of the members matters: they are destroyed from last to first, so the engine goes
  // before the agent it uses and the agent before its byte stream.
  std::unique_ptr<KOVMemoryStream> Bytes;
  std::unique_ptr<PipeStream> Pipe;
  std::unique_ptr<Agent> TheAgent;
  std::unique_ptr<KOVOxaModelStreamEngine> Engine;
  HRESULT (*Head)(KOVOxaModelStreamEngine&, KOVOxaModelFieldModel*, int, int, DataH&);
};

// The head fields of a stored phase 0 record, after physical type, data type and tag.
struct StoredHead {
  int MathType, ValueType, Dimension, Repeat, Mode; // Mode < -1: left out (old R000)
};
// The leading zero byte is the orphan flag, followed by the numbers of iHead. Physical type, data
// type and tag are not included: ItemsRecord puts them in front, while ReadHead passes type and
// tag as arguments. iAfter is whatever follows the head, usually name, status and values.
std::string Stored(const StoredHead& iHead, const std::string& iAfter = "") {
  StoredBytes b;
  b.U8(0).U32(iHead.MathType).U32(iHead.ValueType).U32(iHead.Dimension).U32(iHead.Repeat);
  // A mode of -2 writes no field, whereas -1 is written, so that a stored negative mode can be
  // tested as well.
  if (iHead.Mode >= -1)
    b.U32(iHead.Mode);
  return b.Raw(iAfter).Bytes();
}

// Two models are in play: _Model owns what is written and _Reader what is read back, so the same
// tags can exist on both sides. The value buffer is shared by a test's reads, as it is grown and
// reused from one record to the next.
class CharacRecord : public KOVModelFixture {
protected:
  void SetUp() override {
    KOVModelFixture::SetUp();
    // The expected bytes are spelled for a little-endian host; a fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(KOVHostIsLittleEndian());
    // The conversion tables are global and some tests switch them to 51400, so each test starts by
    // choosing the current numbering again.
    KOVOxaConvertEnumInit(60212);
    RegisterPlugIn(true);
    PlugInData::s_Created = PlugInData::s_Released = PlugInData::s_ObsoleteAtRelease = 0;
    _Reader = KOVNewUnsharedModel(40);
  }
  void TearDown() override {
    if (Buffer)
      KOVOxaFree(&Buffer, "Buffer");
    // The reader model goes while the plug-in is still registered and before the base fixture
    // closes down, since it may still hold plug-in objects.
    _Reader.reset();
    RegisterPlugIn(false);
    PlugInData::s_FailReading = PlugInData::s_GiveNone = false;
    KOVModelFixture::TearDown();
  }

  // Builds in _Model, never in _Reader. The default mode, KOVOxaValuesDistributionModeLast, shows
  // up as 2 in the stored layouts below.
  DataH Charac(int iType, KOVOxaValue iValue, KOVOxaMathType iMath, unsigned iDimension,
               int iRepeat, unsigned iTag,
               KOVOxaValuesDistributionMode iMode = KOVOxaValuesDistributionModeLast) {
    DataH c;
    EXPECT_EQ(S_OK, _Model->GetModelDataFactory().CreateCharac(
                        iType, iValue, iMath, iDimension, iRepeat, iMode, DataH(), c, iTag, 0));
    return c;
  }
  DataH Entity(KOVOxaModelFieldModel& iModel, unsigned iTag, KOVOxaValue iCategory) {
    DataH e;
    EXPECT_EQ(S_OK, iModel.GetModelDataFactory().CreateEntity(3, iCategory, DataH(), e, iTag, 0));
    return e;
  }
  // An expression entity holding a plug-in expression (or, with null, the flag alone).
  DataH ExpressionEntity(KOVOxaModelFieldModel& iModel, unsigned iTag, PlugInData* iData) {
    DataH e = Entity(iModel, iTag, KOVOxaValueIExpression);
    // The flag is added to the status bits already there; assigning it alone would wipe the
    // others.
    EXPECT_EQ(S_OK, e->SetDataStatus(KOVOxaStatus(e->GetDataStatus() | KOVOxaStatusExtPointer)));
    e->SetDataExternal(iData);
    return e;
  }

  // The phase 0 and phase 1 records of iCharac as the data block writer asks for them.
  HRESULT Write(Session& ioSession, const DataH& iCharac, int iPhase, int iStatus = 0,
                const char* iSolverName = nullptr, unsigned char iOrphan = 0) {
    return ioSession.Engine->StreamDataRootCharac(iCharac, iPhase, iCharac->GetPhysicalType(),
                                                  (int)iCharac->GetDataTag(), iOrphan, iStatus,
                                                  iSolverName);
  }
  // Puts both phases back to back in one stream. Where phase 1 has nothing to store, as for plain
  // values, the result is the phase 0 record alone.
  std::string Written(bool iR000, const DataH& iCharac, int iStatus = 0,
                      const char* iSolverName = nullptr) {
    Session s(iR000);
    EXPECT_EQ(S_OK, Write(s, iCharac, 0, iStatus, iSolverName));
    EXPECT_EQ(S_OK, Write(s, iCharac, 1));
    return s.Bytes->Bytes();
  }

  // Reads a phase 0 record into iModel as the data block and the record reader do: physical type,
  // data type and tag, the head, solver name and status, then the values. kNoBody: a record
  // without body.
  HRESULT ReadPhase0(Session& ioSession, KOVOxaModelFieldModel& iModel, DataH& oCharac,
                     std::string* oSolverName = nullptr, int* oStatus = nullptr) {
    // The tag is tested before the head is read because a record without body ends right after it:
    // 12 bytes, with -1 in the place of the tag.
    KOVOxaStream& s = ioSession.Stream();
    int type = 0, tag = 0, status = 0;
    KOVOxaDataType dataType = KOVOxaDataTypeLast;
    const char* name = nullptr;
    if (FAILED(s.Read(type)) || FAILED(s.Read(dataType)) || FAILED(s.Read(tag)))
      return E_FAIL;
    EXPECT_EQ(KOVOxaDataTypeCharac, dataType);
    if (tag == -1)
      return kNoBody;
    // A successful head has already built the characteristic in iModel. When a later step fails it
    // stays there under its tag, so tests that go on must suppress it before they use the tag
    // again.
    if (FAILED(ioSession.Head(*ioSession.Engine, &iModel, type, tag, oCharac)))
      return E_FAIL;
    if (FAILED(s.Read(name)) || FAILED(s.Read(status)))
      return E_FAIL;
    // Copied before the values are read, so the caller's string does not depend on the stream's
    // own pointer.
    if (oSolverName)
      *oSolverName = name;
    if (oStatus)
      *oStatus = status;
    // Buffer and BufferSize go in by reference: the engine may replace the memory and raise the
    // size, and the next read starts from both.
    return ioSession.Engine->UnstreamDataRootCharac(oCharac, 0, &iModel, type, Buffer, BufferSize);
  }
  // A phase 1 record: data type and tag, then the characteristic's own part.
  HRESULT ReadPhase1(Session& ioSession, KOVOxaModelFieldModel& iModel, DataH& ioCharac) {
    int tag = 0;
    KOVOxaDataType dataType = KOVOxaDataTypeLast;
    // No physical type is stored here, unlike phase 0, so it is taken from the characteristic that
    // phase 0 built.
    if (FAILED(ioSession.Stream().Read(dataType)) || FAILED(ioSession.Stream().Read(tag)))
      return E_FAIL;
    EXPECT_EQ((int)ioCharac->GetDataTag(), tag);
    return ioSession.Engine->UnstreamDataRootCharac(
        ioCharac, 1, &iModel, ioCharac->GetPhysicalType(), Buffer, BufferSize);
  }
  // After the head: solver name and status, then the values.
  HRESULT ReadRest(Session& ioSession, DataH& ioCharac, int iType) {
    // Fails with E_NOTIMPL, not E_FAIL, when name or status is missing, so a test expecting E_FAIL
    // cannot pass on a record that ends too early. iType is given apart from the characteristic's
    // own type, which lets a test make the two disagree.
    const char* name = nullptr;
    int status = 0;
    if (FAILED(ioSession.Stream().Read(name)) || FAILED(ioSession.Stream().Read(status)))
      return E_NOTIMPL;
    return ioSession.Engine->UnstreamDataRootCharac(ioCharac, 0, _Reader.get(), iType, Buffer,
                                                    BufferSize);
  }
  // The head of a stored record read on its own.
  HRESULT ReadHead(const std::string& iBytes, int iType, int iTag, DataH& oCharac,
                   bool iR000 = false, int iVersion = 60212) {
    // The session ends with the call, but a characteristic that was built lives on in _Reader and
    // in the caller's handle.
    Session s(iR000, &iBytes, iVersion);
    return s.Head(*s.Engine, _Reader.get(), iType, iTag, oCharac);
  }

  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Reader;
  // Owned by the fixture and released in TearDown; BufferSize must describe it at all times.
  void* Buffer = nullptr;
  int BufferSize = 0;
};

// Comparing tuples reports the five definition fields in one failure. The ASSERT lines leave only
// this function, not the calling test.
void ExpectSameDefinition(const DataH& iA, const DataH& iB) {
  KOVOxaMathType ma, mb;
  KOVOxaValue va, vb;
  int da, db, ra, rb;
  KOVOxaValuesDistributionMode oa, ob;
  ASSERT_EQ(S_OK, iA->GetDataDefinition(ma, va, da, ra, oa));
  ASSERT_EQ(S_OK, iB->GetDataDefinition(mb, vb, db, rb, ob));
  EXPECT_EQ(std::make_tuple(ma, va, da, ra, oa), std::make_tuple(mb, vb, db, rb, ob));
  EXPECT_EQ(iA->GetPhysicalType(), iB->GetPhysicalType());
  EXPECT_EQ(iA->GetDataTag(), iB->GetDataTag());
}

// Built from pointer and size, so inner zero bytes are kept in the comparison.
std::string AreaOf(const DataH& iCharac) {
  return std::string(static_cast<const char*>(iCharac->GetDataValuesArea()),
                     iCharac->GetValuesAreaSize());
}

// This overload of GetValues fills an array that the caller provides, so the vector is sized by
// the repeat count first.
std::vector<unsigned> TagsOf(const DataH& iCharac) {
  std::vector<KOVOxaExplicitTag> tags(iCharac->GetDataValuesRepeat(0));
  EXPECT_EQ(S_OK, iCharac->GetModelCharacteristic()->GetValues(tags.data()));
  std::vector<unsigned> out;
  for (const KOVOxaExplicitTag& t : tags)
    out.push_back(t._DataTag);
  return out;
}

// This overload gives a pointer into the values area; the vector is a copy that stays valid when
// the area changes later.
std::vector<KOVOxaModelDataRoot*> PointersOf(const DataH& iCharac) {
  KOVOxaModelDataRoot* const* values = nullptr;
  iCharac->GetModelCharacteristic()->GetValues(values);
  return std::vector<KOVOxaModelDataRoot*>(values, values + iCharac->GetDataValuesRepeat(0));
}

TEST_F(CharacRecord, EveryPlainValueAndMathTypeTravelsThroughBothEngines) {
  struct Case {
    KOVOxaValue Value;
    KOVOxaMathType Math;
    unsigned Dimension;
    int Repeat;
    KOVOxaValuesDistributionMode Mode;
  };
  const Case cases[] = {
      {KOVOxaValueCharacter, KOVOxaMathTypeScalar, 1, 5, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueCharacter, KOVOxaMathTypeBitArray, 1, 3, KOVOxaValuesDistributionModeNegative},
      {KOVOxaValueShort, KOVOxaMathTypeScalar, 1, 4, KOVOxaValuesDistributionModeDistributed},
      {KOVOxaValueShort, KOVOxaMathTypeBitArray, 1, 2, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 3, KOVOxaValuesDistributionModePositive},
      {KOVOxaValueInteger, KOVOxaMathTypeBitArray, 1, 1, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueReal, KOVOxaMathTypeVector, 3, 2,
       KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions},
      {KOVOxaValueReal, KOVOxaMathTypeEigenValues, 2, 3, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueDouble, KOVOxaMathTypeSymmetricalTensor, 3, 2,
       KOVOxaValuesDistributionModeDistributedOnVertexOfElements},
      {KOVOxaValueDouble, KOVOxaMathTypeTensor, 2, 1, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueComplex, KOVOxaMathTypeVector, 2, 2, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueComplexDouble, KOVOxaMathTypeTensor, 3, 1, KOVOxaValuesDistributionModeLast},
      {KOVOxaValueComplexDouble, KOVOxaMathTypeScalar, 1, 4,
       KOVOxaValuesDistributionModeDistributedOnUserDefinePositions},
  };
  // Declared outside both loops: once the first engine has met the largest area, the expected
  // buffer size stays the same for the whole second pass.
  size_t largest = 0;
  for (bool r000 : {false, true}) {
    // The two passes need separate tag ranges, as nothing is suppressed in between: 13 cases give
    // the tags 2 to 14 for R001 and 101 to 113 for R000.
    unsigned tag = r000 ? 100 : 1;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "R000 " << r000 << " value " << c.Value << " math " << c.Math);
      DataH written = Charac(5, c.Value, c.Math, c.Dimension, c.Repeat, ++tag, c.Mode);
      // Every byte value, inner zero bytes included.
      char* area = static_cast<char*>(written->GetDataValuesArea());
      // Indices 1, 4, 7 and so on become zero, which would expose code that stops at a zero byte.
      // The others differ by position and value type: index 2 holds 74 plus the value type's
      // number.
      for (size_t i = 0; i < written->GetValuesAreaSize(); ++i)
        area[i] = static_cast<char>(i % 3 == 1 ? 0 : i * 37 + c.Value);
      // A status with bits in two bytes and a name with a space, to see both come back unchanged.
      const std::string bytes = Written(r000, written, 0x105, "solver B");

      Session in(r000, &bytes);
      DataH read;
      std::string name;
      int status = 0;
      ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read, &name, &status));
      ASSERT_FALSE(read.IsNull());
      EXPECT_EQ(0u, in.Left()); // plain values have no phase 1 record
      ExpectSameDefinition(written, read);
      EXPECT_EQ(AreaOf(written), AreaOf(read));
      EXPECT_EQ("solver B", name);
      EXPECT_EQ(0x105, status);
      // The buffer grows to the largest area met, exactly, and never shrinks.
      largest = std::max(largest, read->GetValuesAreaSize());
      EXPECT_EQ((int)largest, BufferSize);
      // What was read writes the same bytes again.
      EXPECT_EQ(bytes, Written(r000, read, 0x105, "solver B"));
    }
  }
}

TEST_F(CharacRecord, StoredLayoutOfAPhase0Record) {
  DataH c = Charac(7, KOVOxaValueCharacter, KOVOxaMathTypeScalar, 1, 5, 12);
  // The literal holds six bytes with its terminator; five are copied, one for each value.
  std::memcpy(c->GetDataValuesArea(), "a\0b\0c", 5);
  Session s(false);
  ASSERT_EQ(S_OK, Write(s, c, 0, 0x21, "solver A", 1));
  StoredBytes head;
  // In order: physical type 7, data type 2, tag 12, the orphan flag 1, math type 0, value type 0,
  // dimension 1, repeat 5 and mode 2. Only the flag is a single byte.
  head.I32(7).I32(2).I32(12).U8(1).U32(0).U32(0).U32(1).U32(5).U32(2);
  // Characters travel as exactly n bytes: no terminator added, inner zeros kept.
  EXPECT_EQ(StoredBytes(head).Str("solver A").I32(0x21).Raw(std::string("a\0b\0c", 5)).Bytes(),
            s.Bytes->Bytes());
  Session r000(true);
  ASSERT_EQ(S_OK, Write(r000, c, 0, 0x21, "solver A", 1));
  EXPECT_EQ(s.Bytes->Bytes(), r000.Bytes->Bytes()); // one record for both engines
  // No solver name and an empty one write the same single zero byte, read as the empty name.
  const std::string unnamed =
      StoredBytes(head).U8(0).I32(0x21).Raw(std::string("a\0b\0c", 5)).Bytes();
  // The cast gives both list entries one type; a bare nullptr beside a string literal would not
  // let the list's type be deduced.
  for (const char* name : {(const char*)nullptr, ""}) {
    Session t(false);
    ASSERT_EQ(S_OK, Write(t, c, 0, 0x21, name, 1));
    EXPECT_EQ(unnamed, t.Bytes->Bytes());
  }
  Session in(false, &unnamed);
  DataH read;
  // Starts as "?", so that finding it empty proves the reader set it.
  std::string readName = "?";
  ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read, &readName));
  EXPECT_EQ("", readName);
  EXPECT_EQ(std::string("a\0b\0c", 5), AreaOf(read));
  // A numbers' record: complex values as their two parts.
  DataH z = Charac(7, KOVOxaValueComplex, KOVOxaMathTypeScalar, 1, 1, 13,
                   KOVOxaValuesDistributionModeDistributed);
  const float parts[2] = {1.5f, -2.0f};
  std::memcpy(z->GetDataValuesArea(), parts, sizeof parts);
  Session u(false);
  ASSERT_EQ(S_OK, Write(u, z, 0));
  // The float bit patterns are taken as integers so that StoredBytes can spell them.
  uint32_t bits[2];
  std::memcpy(bits, parts, sizeof bits);
  // Here there are 12 bytes of type, data type and tag, 1 of flag, 20 of head fields, 1 for the
  // empty name, 4 of status and two floats, 46 in all.
  EXPECT_EQ(StoredBytes()
                .I32(7)
                .I32(2)
                .I32(13)
                .U8(0)
                .U32(0)
                .U32(5)
                .U32(1)
                .U32(1)
                .U32(3)
                .U8(0)
                .I32(0)
                .U32(bits[0])
                .U32(bits[1])
                .Bytes(),
            u.Bytes->Bytes());
}

TEST_F(CharacRecord, ReadsARecordOfTheOtherByteOrder) {
  float value = 0.25f;
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  for (KOVOxaValue v : {KOVOxaValueInteger, KOVOxaValueReal}) {
    // StoredBytes(true) writes each number in the opposite byte order. The tag 40 + v keeps the
    // two rounds apart in _Reader.
    StoredBytes b(true);
    b.I32(5).I32(2).I32(40 + v).U8(0).U32(0).U32(v).U32(1).U32(2).U32(3).Str("").I32(4);
    // 0x01020304 has four different bytes, so a missing or partial swap gives another number;
    // 0xfffffffe must come back as -2, which checks the sign as well.
    b.U32(v == KOVOxaValueReal ? bits : 0x01020304u).U32(v == KOVOxaValueReal ? bits : 0xfffffffeu);
    const std::string bytes = b.Bytes();
    Session in(false, &bytes);
    // Must be set before the first read, since the physical type is already swapped.
    in.Stream().SetConversion(1);
    DataH read;
    int status = 0;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read, nullptr, &status));
    EXPECT_EQ(4, status);
    EXPECT_EQ(2, read->GetDataValuesRepeat(0));
    if (v == KOVOxaValueReal) {
      const float* f = nullptr;
      read->GetModelCharacteristic()->GetValues(f);
      EXPECT_EQ(std::vector<float>({0.25f, 0.25f}), std::vector<float>(f, f + 2));
    } else {
      const int* i = nullptr;
      read->GetModelCharacteristic()->GetValues(i);
      EXPECT_EQ(std::vector<int>({0x01020304, -2}), std::vector<int>(i, i + 2));
    }
  }
}

TEST_F(CharacRecord, PointedItemsTravelByTagInPhase1) {
  std::vector<KOVOxaModelDataRoot*> nodes;
  for (unsigned t : {101u, 102u, 103u})
    nodes.push_back(Entity(*_Model, t, KOVOxaValueNode).GetAccess());
  DataH c = Charac(6, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 3, 9);
  // Not in tag order and with one item twice, so sorting or merging of duplicates would show.
  const std::vector<KOVOxaModelDataRoot*> order = {nodes[2], nodes[0], nodes[2]};
  ASSERT_EQ(S_OK, c->GetModelCharacteristic()->SetValues(order.data()));

  Session phase1(false);
  ASSERT_EQ(S_OK, Write(phase1, c, 1));
  EXPECT_EQ(StoredBytes().I32(2).I32(9).I32(103).I32(101).I32(103).Bytes(),
            phase1.Bytes->Bytes()); // 20 bytes
  // A characteristic of plain integers has nothing left for phase 1, not even the data type and
  // tag.
  Session plainPhase1(false);
  ASSERT_EQ(S_OK,
            Write(plainPhase1, Charac(6, KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1, 8), 1));
  EXPECT_EQ(0u, plainPhase1.Bytes->Size());

  for (bool r000 : {false, true}) {
    // Of the 58 bytes, 38 are the phase 0 record and 20 the phase 1 record; the pointed items add
    // nothing to phase 0.
    const std::string bytes = Written(r000, c);
    // Phase 0 is the head alone: three ints, the six head fields, name and status.
    EXPECT_EQ(3 * 4 + 1 + 5 * 4 + 1 + 4 + 20u, bytes.size());
    // The reading model holds items under the same tags, built in another order.
    _Reader = KOVNewUnsharedModel(40);
    std::vector<KOVOxaModelDataRoot*> readNodes(3);
    // Entry i has the tag 101 + i, whatever the order of creation, so a reader that went by
    // position would pick the wrong item.
    for (int i : {2, 0, 1})
      readNodes[i] = Entity(*_Reader, 101 + i, KOVOxaValueNode).GetAccess();
    Session in(r000, &bytes);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    // The items may not exist yet when a characteristic is read, so phase 0 only makes room for
    // them.
    EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>(3, nullptr), PointersOf(read));
    // A buffer too small for the tags, as for a characteristic read earlier, grows for them.
    if (Buffer)
      KOVOxaFree(&Buffer, "Buffer");
    // Reset together with the memory: an old size would make the reader take the freed buffer for
    // large enough.
    BufferSize = 0;
    // The tags name items of the reading model, whichever model is current.
    KOVOxaModelFieldModel::_CurrentFieldModel = _Model.get();
    ASSERT_EQ(S_OK, ReadPhase1(in, *_Reader, read));
    EXPECT_EQ(0u, in.Left());
    EXPECT_EQ((std::vector<KOVOxaModelDataRoot*>{readNodes[2], readNodes[0], readNodes[2]}),
              PointersOf(read));
    EXPECT_EQ((std::vector<unsigned>{103, 101, 103}), TagsOf(read));
    // Three tags of four bytes each.
    EXPECT_EQ(12, BufferSize);
  }
}

TEST_F(CharacRecord, ExpressionPointerCarriesTheTagOfItsExpressionEntity) {
  auto* expression = new PlugInData();
  ExpressionEntity(*_Model, 50, expression);
  DataH c = Charac(18, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 1, 20);
  ASSERT_EQ(S_OK, c->GetModelCharacteristic()->SetValues(
                      (KOVOxaModelDataRoot*)ByTag(*_Model, 50).GetAccess()));
  StoredBytes head;
  head.I32(18).I32(2).I32(20).U8(0).U32(0).U32(18).U32(1).U32(1).U32(2).U8(0).I32(0);
  // The tag 50 is stored twice, at the end of phase 0 and again as the whole content of the phase
  // 1 record, after data type 2 and the characteristic's tag 20.
  const std::string expected = StoredBytes(head).I32(50).I32(2).I32(20).I32(50).Bytes();
  EXPECT_EQ(expected, Written(false, c));
  // The tag is written whatever the expression object, one that does not stream or none (as an
  // entity whose object did not stream reads back): the reader always reads it.
  expression->Streamable = 0;
  EXPECT_EQ(expected, Written(false, c));
  for (const DataH& bare :
       {ExpressionEntity(*_Model, 51, nullptr), Entity(*_Model, 52, KOVOxaValueIExpression)}) {
    const int tag = (int)bare->GetDataTag();
    ASSERT_EQ(S_OK, c->GetModelCharacteristic()->SetValues(bare.GetAccess()));
    EXPECT_EQ(StoredBytes(head).I32(tag).I32(2).I32(20).I32(tag).Bytes(), Written(false, c));
  }

  // The target has no plug-in object: resolving the pointer needs only the entity and its tag.
  DataH target = ExpressionEntity(*_Reader, 50, nullptr);
  for (bool r000 : {false, true}) {
    SCOPED_TRACE(r000);
    Session in(r000, &expected);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    // Until phase 1 the tag waits beside a null pointer.
    EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{nullptr}, PointersOf(read));
    EXPECT_EQ(std::vector<unsigned>{50}, TagsOf(read));
    ASSERT_EQ(S_OK, ReadPhase1(in, *_Reader, read));
    EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>{target.GetAccess()}, PointersOf(read));
    EXPECT_EQ(0u, in.Left());
    // The handle is passed to h and emptied, so one handle is left when the item is suppressed.
    // This frees tag 20 in _Reader for the second engine.
    DataH h = read;
    read.Nullify();
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
}

TEST_F(CharacRecord, ExpressionPointerRefusals) {
  // Two values: the head is written, then the write fails.
  ExpressionEntity(*_Model, 50, new PlugInData());
  DataH two = Charac(18, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 2, 21);
  KOVOxaModelDataRoot* pointed = ByTag(*_Model, 50).GetAccess();
  const std::vector<KOVOxaModelDataRoot*> both = {pointed, pointed};
  ASSERT_EQ(S_OK, two->GetModelCharacteristic()->SetValues(both.data()));
  Session s(false);
  EXPECT_EQ(E_FAIL, Write(s, two, 0));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "NumberOfValues != 1");
  // The 38 bytes up to and including the status are already out when the count is tested, so a
  // failed write can leave a partial record in the stream.
  EXPECT_EQ(3 * 4 + 1 + 5 * 4 + 1 + 4u, s.Bytes->Size());
  // Nothing pointed.
  DataH none = Charac(18, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 1, 22);
  Session t(false);
  EXPECT_EQ(E_FAIL, Write(t, none, 0));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "NewPtr = NewPtrValues[0]");
  // This refusal comes before the first byte, unlike the one for two values.
  EXPECT_EQ(0u, t.Bytes->Size());
  // A stored expression pointer of two values.
  const std::string stored = Stored({0, 18, 1, 2, 2}, StoredBytes().U8(0).I32(0).I32(5).Bytes());
  Session in(false, &stored);
  DataH read;
  // The head itself accepts two expression values; the limit is applied only when the values are
  // read.
  ASSERT_EQ(S_OK, in.Head(*in.Engine, _Reader.get(), 18, 30, read));
  const char* name = nullptr;
  int status = 0;
  ASSERT_EQ(S_OK, in.Stream().Read(name));
  ASSERT_EQ(S_OK, in.Stream().Read(status));
  EXPECT_EQ(E_FAIL,
            in.Engine->UnstreamDataRootCharac(read, 0, _Reader.get(), 18, Buffer, BufferSize));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "NumberOfValues != 1");
}

TEST_F(CharacRecord, ExpressionValuesOfAnotherPhysicalTypeTravelAsModelItems) {
  // Only the expression pointer's physical type limits the values to one; others of value type
  // IEXPRESSION read back every tag they wrote.
  std::vector<KOVOxaModelDataRoot*> entities;
  for (unsigned t : {60u, 61u})
    entities.push_back(ExpressionEntity(*_Model, t, new PlugInData()).GetAccess());
  // Physical type 5 with the same value type as before: here it is the physical type, not the
  // value type, that decides how the values are treated.
  DataH c = Charac(5, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 2, 23);
  ASSERT_EQ(S_OK, c->GetModelCharacteristic()->SetValues(entities.data()));
  const std::string bytes = Written(false, c);
  std::vector<KOVOxaModelDataRoot*> targets;
  for (unsigned t : {60u, 61u})
    targets.push_back(ExpressionEntity(*_Reader, t, nullptr).GetAccess());
  Session in(false, &bytes);
  DataH read;
  ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
  ASSERT_EQ(S_OK, ReadPhase1(in, *_Reader, read));
  EXPECT_EQ(targets, PointersOf(read));
  EXPECT_EQ(0u, in.Left());
}

TEST_F(CharacRecord, CollectorStreamsItsOwnContent) {
  auto* collector = new PlugInData();
  collector->Payload = 77;
  collector->Text = "mesh 7";
  DataH c = Charac(16, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, 30);
  // The values area holds the bare pointer and no AddRef is made, so the characteristic takes over
  // the reference that new gave.
  static_cast<void**>(c->GetDataValuesArea())[0] = collector;
  StoredBytes head;
  head.I32(16).I32(2).I32(30).U8(0).U32(0).U32(7).U32(1).U32(1).U32(2).U8(0).I32(0);
  const std::string bytes = Written(false, c);
  EXPECT_EQ(StoredBytes(head).I32(77).Str("mesh 7").Bytes(), bytes); // no phase 1 record
  EXPECT_EQ(60212, collector->StreamedVersion);

  for (bool r000 : {false, true}) {
    Session in(r000, &bytes);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    EXPECT_EQ(0u, in.Left());
    // The area's first slot again holds the object, this time one that the factory made for the
    // reader.
    auto* copy = static_cast<PlugInData*>(static_cast<void**>(read->GetDataValuesArea())[0]);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(collector, copy);
    EXPECT_EQ(77, copy->Payload);
    EXPECT_EQ("mesh 7", copy->Text);
    EXPECT_EQ(60212, copy->ReadVersion);
    // The plug-in is told which model is being filled, the reading one and not the writer's.
    EXPECT_EQ(_Reader.get(), copy->ReadModel);
    DataH h = read;
    read.Nullify();
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
  // The characteristics that held them gave the read collectors back.
  EXPECT_EQ(3, PlugInData::s_Created);
  // The third object is the one that was written: c still holds it in _Model when this is checked.
  EXPECT_EQ(2, PlugInData::s_Released);
}

TEST_F(CharacRecord, PointersWithoutStreamFormWriteARecordWithoutBody) {
  auto* collector = new PlugInData();
  collector->Streamable = 0;
  DataH unstreamable = Charac(16, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, 31);
  static_cast<void**>(unstreamable->GetDataValuesArea())[0] = collector;
  DataH pointer = Charac(5, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, 32);
  for (const DataH& c : {unstreamable, pointer}) {
    const std::string bytes = Written(false, c);
    // Three ints only. The real tag is lost on purpose of the format: -1 tells the reader to skip
    // the rest, and no characteristic is made.
    EXPECT_EQ(StoredBytes().I32(c->GetPhysicalType()).I32(2).I32(-1).Bytes(), bytes);
    Session in(false, &bytes);
    DataH read;
    EXPECT_EQ(kNoBody, ReadPhase0(in, *_Reader, read));
    EXPECT_TRUE(read.IsNull());
  }
  // A collector characteristic that holds no collector.
  DataH empty = Charac(16, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, 33);
  Session s(false);
  // No collector at all is an error and writes a failure, whereas a collector that does not stream
  // merely leaves out the body.
  EXPECT_EQ(E_FAIL, Write(s, empty, 0));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER,
                   "CharacCollector = (KOVOxaModelExternalData*) Values");
  // A stored pointer on a characteristic that is no collector.
  const std::string stored = Stored({0, 7, 1, 1, 2}, StoredBytes().U8(0).I32(0).Bytes());
  Session in(false, &stored);
  DataH read;
  // The head accepts the pointer value type on physical type 5; the refusal comes with the values
  // and carries the value type as its parameter, without a text.
  ASSERT_EQ(S_OK, in.Head(*in.Engine, _Reader.get(), 5, 34, read));
  EXPECT_EQ(E_FAIL, ReadRest(in, read, 5));
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeBAD_V_TYPE, "", KOVOxaValuePointer}),
            KOVTakePublishedError());
}

TEST_F(CharacRecord, CollectorReadFailuresGiveTheCollectorBack) {
  const std::string stored =
      Stored({0, 7, 1, 1, 2}, StoredBytes().U8(0).I32(0).I32(5).Str("x").Bytes());
  // No collector from the plug-in, then one whose content cannot be read.
  PlugInData::s_GiveNone = true;
  {
    Session in(false, &stored);
    DataH read;
    ASSERT_EQ(S_OK, in.Head(*in.Engine, _Reader.get(), 16, 35, read));
    EXPECT_EQ(E_FAIL, ReadRest(in, read, 16));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "aCharacCollector");
  }
  PlugInData::s_GiveNone = false;
  PlugInData::s_FailReading = true;
  Session in(false, &stored);
  DataH read;
  // Tag 36, because the characteristic built in the first half is still in _Reader under 35.
  ASSERT_EQ(S_OK, in.Head(*in.Engine, _Reader.get(), 16, 36, read));
  EXPECT_EQ(E_FAIL, ReadRest(in, read, 16));
  // Only the second half made an object, since s_GiveNone returned null without constructing one.
  EXPECT_EQ(1, PlugInData::s_Created);
  EXPECT_EQ(1, PlugInData::s_Released);
  // The collector was told once that it is obsolete, and before it was released.
  EXPECT_EQ(1, PlugInData::s_ObsoleteAtRelease);
  // The slot must be null again, or destroying the characteristic would release the collector a
  // second time.
  EXPECT_EQ(nullptr, static_cast<void**>(read->GetDataValuesArea())[0]);
}

TEST_F(CharacRecord, OlderR000StreamsHaveNoModeAndKeepTagsInPhase0) {
  // Version 51400: the count's sign gives the mode; model-item values hold their tags in phase 0
  // and phase 1 takes them from there.
  KOVOxaConvertEnumInit(51400);
  std::vector<KOVOxaModelDataRoot*> nodes;
  for (unsigned t : {101u, 102u, 103u})
    nodes.push_back(Entity(*_Reader, t, KOVOxaValueNode).GetAccess());
  // The stored count is -3, read as three values in negative mode, and -2 leaves the mode field
  // out. The tags 102, 103 and 101 follow the status, and the phase 1 record is down to data type
  // 2 and tag 9.
  const std::string nodesRecord = StoredBytes()
                                      .I32(6)
                                      .I32(2)
                                      .I32(9)
                                      .Raw(Stored({0, 8, 1, (int)-3u, -2}))
                                      .U8(0)
                                      .I32(0)
                                      .I32(102)
                                      .I32(103)
                                      .I32(101)
                                      .I32(2)
                                      .I32(9)
                                      .Bytes();
  // The version goes to the session as well as to the conversion tables above; the engine decides
  // by the session's version whether a mode is stored.
  Session in(true, &nodesRecord, 51400);
  DataH read;
  ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
  EXPECT_EQ(3, read->GetDataValuesRepeat(0));
  EXPECT_EQ(KOVOxaValuesDistributionModeNegative, read->GetDataValuesDistributionMode());
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>(3, nullptr), PointersOf(read));
  ASSERT_EQ(S_OK, ReadPhase1(in, *_Reader, read));
  EXPECT_EQ(0u, in.Left()); // nothing after the phase 1 record's data type and tag
  // Tag 102 is nodes[1], 103 is nodes[2] and 101 is nodes[0], so the order of the phase 0 tags has
  // survived the wait.
  EXPECT_EQ((std::vector<KOVOxaModelDataRoot*>{nodes[1], nodes[2], nodes[0]}), PointersOf(read));

  const std::string numbers = StoredBytes()
                                  .I32(5)
                                  .I32(2)
                                  .I32(10)
                                  .Raw(Stored({0, 2, 1, 3, -2}))
                                  .U8(0)
                                  .I32(0)
                                  .I32(7)
                                  .I32(8)
                                  .I32(9)
                                  .Bytes();
  Session plain(true, &numbers, 51400);
  ASSERT_EQ(S_OK, ReadPhase0(plain, *_Reader, read));
  // A stored count of +3 gives the positive mode.
  EXPECT_EQ(KOVOxaValuesDistributionModePositive, read->GetDataValuesDistributionMode());
  EXPECT_EQ(StoredBytes().I32(7).I32(8).I32(9).Bytes(), AreaOf(read));
  EXPECT_EQ(0u, plain.Left());

  // R000 from version 51500, and R001, read the mode.
  const std::string withMode =
      StoredBytes().I32(5).I32(2).I32(11).Raw(Stored({0, 2, 1, 1, 3})).U8(0).I32(0).I32(4).Bytes();
  for (bool r000 : {true, false}) {
    // Only the session's version changes to 51500; the tables stay at 51400. The number 3 that
    // would have been taken for the first bytes of the name is now read as the mode.
    Session current(r000, &withMode, 51500);
    DataH h;
    ASSERT_EQ(S_OK, ReadPhase0(current, *_Reader, h));
    EXPECT_EQ(KOVOxaValuesDistributionModeDistributed, h->GetDataValuesDistributionMode());
    EXPECT_EQ(0u, current.Left());
    h.Nullify();
    // Both engines read tag 11, so the first one's characteristic has to go before the second
    // round.
    DataH again = ByTag(*_Reader, 11);
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(again));
  }
}

TEST_F(CharacRecord, HeadsThatCannotBeBuiltAreRefusedBeforeAnythingIsMade) {
  // What is left of the stream after the head. Size checks work against these 8 bytes: two ints
  // fit and three, 12 bytes, do not.
  const std::string eight = StoredBytes().I32(0).I32(0).Bytes();
  // Text is the condition quoted in the error, so a case passes only if the intended check refuses
  // it, not merely if something fails.
  struct Case {
    const char* What;
    int Type, Tag;
    StoredHead Head;
    std::string After;
    const char* Text;
  } cases[] = {
      {"value type beyond the kinds", 5, 1, {0, 30, 1, 1, 2}, eight, "aValueType"},
      {"math type beyond the kinds", 5, 1, {9, 2, 1, 1, 2}, eight, "aMathType"},
      {"dimension 0", 5, 1, {1, 3, 0, 1, 2}, eight, "aDimension"},
      {"dimension 7", 5, 1, {1, 3, 7, 1, 2}, eight, "aDimension"},
      {"count without absolute value", 5, 1, {0, 2, 1, INT_MIN, 2}, eight, "aRepeat"},
      {"count 0", 5, 1, {0, 2, 1, 0, 2}, eight, "iCharacRepeat <= 0"},
      {"mode between the families", 5, 1, {0, 2, 1, 1, 7}, eight, "aDistributionMode"},
      {"mode beyond the last built", 5, 1, {0, 2, 1, 1, 12}, eight, "aDistributionMode"},
      {"negative mode", 5, 1, {0, 2, 1, 1, -1}, eight, "aDistributionMode"},
      {"pair refused", 5, 1, {5, 4, 1, 1, 2}, eight, "aValuesAreaSize"},
      {"dimension the math type refuses", 5, 1, {0, 2, 2, 1, 2}, eight, "aValuesAreaSize"},
      {"area of 2^31 bytes or more", 5, 1, {0, 2, 1, 0x7fffffff, 2}, eight, "aValuesAreaSize"},
      {"values beyond the stream", 5, 1, {0, 2, 1, 3, 2}, eight, "aValuesAreaSize > remaining"},
      {"tags beyond the stream", 5, 1, {0, 8, 1, 3, 2}, eight, "aValuesAreaSize > remaining"},
      {"pointers beyond the stream", 16, 1, {0, 7, 1, 9, 2}, eight, "aValuesAreaSize > remaining"},
      // Under another numbering a stored collector may arrive on a characteristic of another type.
      {"other pointers beyond", 5, 1, {0, 7, 1, 9, 2}, eight, "aValuesAreaSize > remaining"},
      {"tag 0", 5, 0, {0, 2, 1, 1, 2}, eight, "iDataTag == 0"},
      {"negative tag", 5, -5, {0, 2, 1, 1, 2}, eight, "iDataTag < 0"},
      {"lowest tag", 5, INT_MIN, {0, 2, 1, 1, 2}, eight, "iDataTag < 0"},
  };
  // The cases can share tag 1 because a refused head leaves nothing behind; the check after the
  // loop confirms that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    DataH read;
    EXPECT_EQ(E_FAIL, ReadHead(Stored(c.Head, c.After), c.Type, c.Tag, read));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, c.Text);
    EXPECT_TRUE(read.IsNull());
  }
  EXPECT_TRUE(ByTag(*_Reader, 1).IsNull());
  // The same stored numbers with room enough are built.
  DataH read;
  // With 16 bytes left the same three ints fit, which shows that the refusal above was about room
  // alone.
  EXPECT_EQ(S_OK, ReadHead(Stored({0, 2, 1, 3, 2}, eight + eight), 5, 1, read));
  EXPECT_FALSE(read.IsNull());
}

// A stored phase 0 record of model items (or of a collector, with its content), after the record
// reader's part: an empty solver name and status 0.
std::string ItemsRecord(int iType, int iValueType, int iTag, int iCount,
                        const std::string& iValues = "") {
  // Orphan flag 0, math type 0, dimension 1 and mode 2 are fixed. Without values the record takes
  // 38 bytes: 12, then 21 for flag and head, then 5 for name and status. The byte counts in the
  // next test build on this.
  return StoredBytes()
      .I32(iType)
      .I32(2)
      .I32(iTag)
      .Raw(Stored({0, iValueType, 1, iCount, 2}))
      .U8(0)
      .I32(0)
      .Raw(iValues)
      .Bytes();
}

TEST_F(CharacRecord, HeadsShareTheBytesTheyCountOnForLater) {
  // Each head alone fits the bytes left, two together do not: the tags of the first one's phase 1
  // record are set aside before the second claims anything, whatever it holds.
  const std::string padding(300, '\0');
  // Its 80 tags need 320 bytes, and 343 are left after its head. After the second head 305 are
  // left, enough for 70 tags or ints (280 bytes) or 300 pointers alone, but not once 320 are set
  // aside.
  const std::string nodes = ItemsRecord(6, 8, 1, 80);
  for (const std::string& second :
       {ItemsRecord(6, 8, 2, 70), ItemsRecord(5, 2, 2, 70), ItemsRecord(16, 7, 2, 300)}) {
    const std::string bytes = nodes + second + padding;
    Session in(false, &bytes);
    DataH first, read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, first));
    // Nothing of a model-item characteristic is read in phase 0, so the buffer stays as it was.
    EXPECT_EQ(0, BufferSize);
    EXPECT_EQ(E_FAIL, ReadPhase0(in, *_Reader, read));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
    EXPECT_TRUE(read.IsNull());
    EXPECT_TRUE(ByTag(*_Reader, 2).IsNull());
    // Each round starts with the tag free and with the claim of a new session.
    first.Nullify();
    DataH h = ByTag(*_Reader, 1);
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
  // 200 heads of 4 MiB of tags each over 4.2 MB: only the first is built.
  {
    std::string bytes;
    // Each head announces 4,194,304 bytes of tags. Accepting them all would reserve about 800 MiB
    // for a stream of 4.2 MB.
    for (int tag = 100; tag < 300; ++tag)
      bytes += ItemsRecord(6, 8, tag, 1 << 20);
    // This leaves 5,696 bytes beyond 4 MiB, enough for the first head's claim and the short
    // records but not for a second claim.
    bytes.resize(4200000, '\0');
    Session in(false, &bytes);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    read.Nullify();
    EXPECT_EQ(E_FAIL, ReadPhase0(in, *_Reader, read));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
    EXPECT_TRUE(ByTag(*_Reader, 101).IsNull());
    DataH h = ByTag(*_Reader, 100);
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
  // A collector keeps counting on the bytes its pointers claimed beyond its own record's: 200
  // pointers over a 6-byte content leave 189 promised, and 20 node tags no longer fit.
  const std::string content = StoredBytes().I32(5).Str("x").Bytes();
  {
    // Pointers count for one byte each. Name, status and content use up 5 + 6 of the 200, leaving
    // 189. After the second head 255 bytes are left, of which 66 are free, while 20 tags need 80.
    const std::string bytes =
        ItemsRecord(16, 7, 3, 200, content) + ItemsRecord(6, 8, 4, 20) + std::string(250, '\0');
    Session in(false, &bytes);
    DataH collector, read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, collector));
    EXPECT_EQ(E_FAIL, ReadPhase0(in, *_Reader, read));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
  }
  // Collectors of one pointer each are covered by their own records: forty of them read at the
  // end of a block, before its last 16 bytes.
  std::string many;
  for (int tag = 10; tag < 50; ++tag)
    many += ItemsRecord(16, 7, tag, 1, content);
  // A single pointer claims one byte, less than the 11 bytes of its own name, status and content.
  // If such claims stayed open, the last records would not fit into what is left.
  many += std::string(16, '\0');
  Session in(false, &many);
  for (int tag = 10; tag < 50; ++tag) {
    SCOPED_TRACE(tag);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
  }
  EXPECT_EQ(16u, in.Left());
}

TEST_F(CharacRecord, CollectorContentOnACharacteristicOfAnotherTypeIsRefusedBeforeAnyCollector) {
  // Under another numbering the stored 16 can become a type whose characteristics would not give
  // a collector back: no collector is made for it.
  const std::string stored =
      Stored({0, 7, 1, 1, 2}, StoredBytes().U8(0).I32(0).I32(5).Str("x").Bytes());
  {
    Session in(false, &stored);
    DataH read;
    // The head builds type 20 while the values are read as the stored type 16, which is the
    // mismatch that a change of numbering produces.
    ASSERT_EQ(S_OK, in.Head(*in.Engine, _Reader.get(), 20, 37, read));
    EXPECT_EQ(E_FAIL, ReadRest(in, read, 16));
    KOV_EXPECT_ERROR(
        KOVOxaErrorTypeINVALID_CONDITION,
        "iDataRootCharacPtr->GetPhysicalType() != KOVOxaPhysicalTypeCharacCollectorPtr");
    read.Nullify();
    DataH h = ByTag(*_Reader, 37);
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
  // Destroys the reading model before counting, so that objects it might have held would have been
  // released.
  _Reader.reset();
  EXPECT_EQ(0, PlugInData::s_Created);
  EXPECT_EQ(PlugInData::s_Created, PlugInData::s_Released);
}

TEST_F(CharacRecord, EveryPhaseOtherThan0IsPhase1) {
  std::vector<KOVOxaModelDataRoot*> nodes;
  for (unsigned t : {101u, 102u})
    nodes.push_back(Entity(*_Model, t, KOVOxaValueNode).GetAccess());
  DataH c = Charac(6, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 2, 9);
  ASSERT_EQ(S_OK, c->GetModelCharacteristic()->SetValues(nodes.data()));
  std::vector<KOVOxaModelDataRoot*> targets;
  for (unsigned t : {101u, 102u})
    targets.push_back(Entity(*_Reader, t, KOVOxaValueNode).GetAccess());
  for (int phase : {2, -1}) {
    SCOPED_TRACE(phase);
    Session out(false);
    ASSERT_EQ(S_OK, Write(out, c, 0));
    // Writing with phase 2 or -1 must give the same bytes as the phase 1 that Written uses.
    ASSERT_EQ(S_OK, Write(out, c, phase));
    EXPECT_EQ(Written(false, c), out.Bytes->Bytes());
    const std::string bytes = out.Bytes->Bytes();
    Session in(false, &bytes);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    KOVOxaDataType dataType = KOVOxaDataTypeLast;
    int tag = 0;
    // Data type and tag are read by hand, since ReadPhase1 would pass phase 1 and not the number
    // under test.
    ASSERT_EQ(S_OK, in.Stream().Read(dataType));
    ASSERT_EQ(S_OK, in.Stream().Read(tag));
    ASSERT_EQ(S_OK,
              in.Engine->UnstreamDataRootCharac(read, phase, _Reader.get(), 6, Buffer, BufferSize));
    EXPECT_EQ(targets, PointersOf(read));
    EXPECT_EQ(0u, in.Left());
    read.Nullify();
    DataH h = ByTag(*_Reader, 9);
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
  }
}

TEST_F(CharacRecord, TruncatedRecordsFailAndLeaveAModelThatDestroysCleanly) {
  auto* collector = new PlugInData();
  collector->Text = "abc";
  // Three shapes of phase 0 content: a plug-in object's own data, a single tag and plain numbers.
  DataH withCollector = Charac(16, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, 40);
  static_cast<void**>(withCollector->GetDataValuesArea())[0] = collector;
  ExpressionEntity(*_Model, 50, new PlugInData());
  DataH expression = Charac(18, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 1, 41);
  ASSERT_EQ(S_OK, expression->GetModelCharacteristic()->SetValues(ByTag(*_Model, 50).GetAccess()));
  DataH doubles = Charac(5, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 2, 42);
  ExpressionEntity(*_Reader, 50, nullptr);
  for (const DataH& c : {withCollector, expression, doubles}) {
    const std::string bytes = Written(false, c, 3, "name");
    // The expression's last 12 bytes are its phase 1 record of three ints; the other two have
    // none. Cutting there would leave a complete phase 0 record that reads well.
    const size_t phase0 = bytes.size() - (c == expression ? 12 : 0);
    // Each length from nothing to one byte short of the whole, so that the end falls within each
    // field in turn.
    for (size_t cut = 0; cut < phase0; ++cut) {
      SCOPED_TRACE(testing::Message() << "tag " << c->GetDataTag() << " cut " << cut);
      const std::string part = bytes.substr(0, cut);
      Session in(false, &part);
      DataH read;
      // Only failure is required, as the error depends on the field where the bytes run out; the
      // record is then cleared for the next cut.
      EXPECT_TRUE(FAILED(ReadPhase0(in, *_Reader, read)));
      KOVTestResetErrors();
      // Cuts beyond the head leave a characteristic behind. It is suppressed so that the next
      // length can build the same tag again.
      if (!read.IsNull()) {
        read.Nullify();
        DataH h = ByTag(*_Reader, c->GetDataTag());
        ASSERT_EQ(S_OK, _Reader->SuppressFromModel(h));
      }
    }
  }
  // The handles are emptied first, then both models are destroyed, so that nothing keeps a plug-in
  // object alive when the totals are compared.
  for (DataH* h : {&withCollector, &expression, &doubles})
    h->Nullify();
  _Reader.reset();
  _Model.reset();
  EXPECT_EQ(PlugInData::s_Created, PlugInData::s_Released);
}

TEST_F(CharacRecord, LargeAreasOverAStreamThatCannotTellItsSizeReadWhole) {
  // Areas well above what a head makes before its values come: plain values, model items whose
  // tags come in phase 1, and those of older R000 streams, which come at once.
  const unsigned n = 1000;
  std::vector<KOVOxaModelDataRoot*> nodes;
  StoredBytes tags;
  // The tags 1000 to 1999 are created and stored in the same order, so nodes serves directly as
  // the expected result.
  for (unsigned k = 0; k < n; ++k) {
    nodes.push_back(Entity(*_Reader, 1000 + k, KOVOxaValueNode).GetAccess());
    tags.I32((int)(1000 + k));
  }
  StoredBytes numbers;
  // Multiples of 7 make each value depend on its position, so a lost or repeated piece would show.
  for (unsigned k = 0; k < n; ++k)
    numbers.I32((int)(7 * k));
  const std::string plain = StoredBytes()
                                .I32(5)
                                .I32(2)
                                .I32(10)
                                .Raw(Stored({0, 2, 1, (int)n, 3}))
                                .U8(0)
                                .I32(0)
                                .Raw(numbers.Bytes())
                                .Bytes();
  // The stream of known size goes first as a reference; both must give the same 4,000 bytes.
  for (bool pipe : {false, true}) {
    SCOPED_TRACE(pipe);
    Session in(false, &plain, 60212, pipe);
    DataH read;
    ASSERT_EQ(S_OK, ReadPhase0(in, *_Reader, read));
    EXPECT_EQ((int)n, read->GetDataValuesRepeat(0));
    EXPECT_EQ(KOVOxaValuesDistributionModeDistributed, read->GetDataValuesDistributionMode());
    EXPECT_EQ(numbers.Bytes(), AreaOf(read));
    ASSERT_EQ(S_OK, _Reader->SuppressFromModel(read));
  }

  // The tags stand in the phase 1 record here, after its data type and tag; in the older form
  // below they follow the status of phase 0.
  const std::string items = StoredBytes()
                                .I32(6)
                                .I32(2)
                                .I32(11)
                                .Raw(Stored({0, 8, 1, (int)n, 2}))
                                .U8(0)
                                .I32(0)
                                .I32(KOVOxaDataTypeCharac)
                                .I32(11)
                                .Raw(tags.Bytes())
                                .Bytes();
  Session current(false, &items, 60212, true);
  DataH read;
  ASSERT_EQ(S_OK, ReadPhase0(current, *_Reader, read));
  ASSERT_EQ(S_OK, ReadPhase1(current, *_Reader, read));
  EXPECT_EQ((int)n, read->GetDataValuesRepeat(0));
  EXPECT_EQ(nodes, PointersOf(read));
  ASSERT_EQ(S_OK, _Reader->SuppressFromModel(read));

  // Switches the global tables for the rest of the test, the truncated record included.
  KOVOxaConvertEnumInit(51400);
  const std::string old = StoredBytes()
                              .I32(6)
                              .I32(2)
                              .I32(12)
                              .Raw(Stored({0, 8, 1, (int)n, -2}))
                              .U8(0)
                              .I32(0)
                              .Raw(tags.Bytes())
                              .I32(2)
                              .I32(12)
                              .Bytes();
  // A count of about 2^31 characters of which 4 MiB come: refused once the stream runs out, the
  // reader's buffer no larger than twice what came and one piece.
  const size_t delivered = size_t(4) << 20;
  // The count 0x7FFFFFF0 of one-byte characters stays 16 below 2^31, so the limit on the area's
  // size does not refuse it, and a pipe cannot tell that the bytes are missing. The shortage shows
  // only while reading.
  const std::string cut = StoredBytes()
                              .I32(5)
                              .I32(2)
                              .I32(13)
                              .Raw(Stored({0, 0, 1, 0x7FFFFFF0, 0}))
                              .U8(0)
                              .I32(0)
                              .Raw(std::string(delivered, 'x'))
                              .Bytes();
  Session running(false, &cut, 60212, true);
  ASSERT_EQ(E_FAIL, ReadPhase0(running, *_Reader, read));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
  KOVTestResetErrors();
  // With 4 MiB delivered the limit is 9 MiB, against about 2 GiB had the buffer been sized by the
  // stored count.
  EXPECT_LE((size_t)BufferSize, 2 * delivered + (size_t(1) << 20));

  Session older(true, &old, 51400, true);
  ASSERT_EQ(S_OK, ReadPhase0(older, *_Reader, read));
  EXPECT_EQ((int)n, read->GetDataValuesRepeat(0));
  std::vector<unsigned> stored;
  for (unsigned k = 0; k < n; ++k)
    stored.push_back(1000 + k);
  // The tags are already in place beside null pointers after phase 0, and phase 1 turns them into
  // pointers without reading further tags.
  EXPECT_EQ(stored, TagsOf(read));
  EXPECT_EQ(std::vector<KOVOxaModelDataRoot*>(n, nullptr), PointersOf(read));
  ASSERT_EQ(S_OK, ReadPhase1(older, *_Reader, read));
  EXPECT_EQ(nodes, PointersOf(read));
}

} // namespace
