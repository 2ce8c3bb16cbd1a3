// Whole model streams that the library wrote, then cut or altered: every one is refused with the
// library's error or read whole, never a crash or a hang; what it builds is bounded by the bytes
// it holds, and the model it was read into destroys without a leaking pool. A writer whose byte
// stream refuses to go on reports the failure and leaves its model as it was.
#include "ModelStreamFixtures.h"

#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVModelPoolBytes.h"
#include "KOVStreamTestSupport.h"
#include "KOVTestPlugIn.h"
#include "KOVTrace.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

// What a host sees of a model: per item its tag, type, status and relations, and its last tag.
std::string Fingerprint(const KOVOxaModelFieldModel& iModel) {
  std::ostringstream print;
  const KOVOxaModelDataRootCollection& items = *iModel.GetModelDataCollection();
  for (unsigned int i = 0; i < items.GetDataLength(); ++i) {
    const KOVOxaModelDataRoot* item = items[i];
    if (!item) {
      print << "-\n";
      continue;
    }
    print << item->GetDataTag() << ' ' << item->GetPhysicalType() << ' ' << item->GetDataType()
          << ' ' << item->GetDataStatus() << ' ' << item->IsOrphan() << ' '
          << item->GetParentNumber() << ' ' << item->GetChildrenNumber() << ' '
          << item->HadApplyTo() << item->HadApplyBy() << ' ' << item->IsProxy() << '\n';
  }
  print << const_cast<KOVOxaModelFieldModel&>(iModel).GetModelDataLastTag(0);
  return print.str();
}

class CorruptStream : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    Rules = SampleRules();
  }
  // The sample model of that type and its stream.
  struct Sample {
    std::unique_ptr<ReadingModel> Model;
    std::vector<DataH> Held;
    std::string Bytes;
  };
  Sample Written(KOVSimulationFieldModelType iType) {
    Sample s;
    s.Model = NewSampleModel(iType);
    EXPECT_EQ(BuildModelStreamSample(*s.Model, s.Held), S_OK);
    s.Bytes = WrittenModelStream(*s.Model, *Rules);
    return s;
  }
  // Reads iBytes into a new model of that type, over a memory byte stream or one that cannot
  // tell its size; the read either fails with a recorded error or succeeds, builds no more than
  // the bytes can hold, and the model destroys without a leak.
  HRESULT ReadAndDestroy(const std::string& iBytes, KOVSimulationFieldModelType iType,
                         const std::string& iWhat, bool iOverPipe = false) {
    SCOPED_TRACE(iWhat + (iOverPipe ? " (over a pipe)" : ""));
    std::unique_ptr<ReadingModel> model = NewSampleModel(iType);
    PipeStream pipe(iBytes);
    const HRESULT result =
        iOverPipe ? ReadModelStream(pipe, *model, *Rules) : ReadModelStream(iBytes, *model, *Rules);
    if (FAILED(result)) {
      EXPECT_NE(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeOK);
    }
    KOVTestResetErrors();
    // Every record is at least three ints; an item and its values take a bounded share.
    EXPECT_LE(ItemsIn(*model) * 12, iBytes.size());
    EXPECT_LE(KOVModelPoolBytes(*model).Live, 64 * iBytes.size() + 65536);
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    std::string trace;
    {
      KOVTraceCapture capture;
      model.reset();
      trace = capture.Text();
    }
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    EXPECT_EQ(trace.find("is leaking"), std::string::npos) << trace;
    return result;
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
};

const KOVSimulationFieldModelType kTypes[] = {KOVSimulationFieldModelType_FEM,
                                              KOVSimulationFieldModelType_Analysis};

} // namespace

TEST_F(CorruptStream, TheSampleReadsBackWhole) {
  for (KOVSimulationFieldModelType type : kTypes) {
    Sample s = Written(type);
    std::unique_ptr<ReadingModel> read = NewSampleModel(type);
    ASSERT_EQ(ReadModelStream(s.Bytes, *read, *Rules), S_OK);
    EXPECT_EQ(Fingerprint(*read), Fingerprint(*s.Model));
    EXPECT_TRUE(WrittenModelStream(*read, *Rules) == s.Bytes) << "written again the same";
    EXPECT_EQ(ReadAndDestroy(s.Bytes, type, "whole"), S_OK);
  }
}

// The fuzz target's seeds: the sample's streams as the library writes them and turned to the
// other byte order (first byte: the target's mode, bit 0 the engine R000, bit 1 a byte stream
// that cannot tell its size), each read back into the sample, the sample with a collector of the
// tests' plug-in, and stored frames of the other byte order with an empty data block.
TEST_F(CorruptStream, TheFuzzSeedsReadWhole) {
  const std::string here = __FILE__;
  const std::string seeds = here.substr(0, here.rfind("tests/")) + "fuzz/seeds/ModelStream/";
  const struct {
    const char* Name;
    bool Sample;
  } kSeeds[] = {{"r000-le-60212", true},
                {"r001-le-60212", true},
                {"r000-be-60212", true},
                {"r001-be-60212", true},
                {"r000-le-60212-collector", false},
                {"r001-le-60212-collector", false},
                {"r000-be-60212-empty", false},
                {"r001-be-60212-empty", false}};
  const KOVTestPlugIn plugIn;
  for (const auto& seed : kSeeds) {
    SCOPED_TRACE(seed.Name);
    std::ifstream file(seeds + seed.Name, std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(bytes.empty());
    const KOVSimulationFieldModelType type =
        (bytes[0] & 1) ? KOVSimulationFieldModelType_Analysis : KOVSimulationFieldModelType_FEM;
    std::unique_ptr<ReadingModel> model = NewSampleModel(type);
    const std::string stream = bytes.substr(1);
    KOVMemoryStream memory(stream.data(), stream.size());
    PipeStream pipe(stream);
    EXPECT_EQ(
        ReadModelStream((bytes[0] & 2) ? static_cast<KOVStream&>(pipe) : memory, *model, *Rules),
        S_OK)
        << KOVReadPublishedError();
    if (seed.Sample) {
      EXPECT_EQ(Fingerprint(*model), Fingerprint(*Written(type).Model));
    }
  }
  const Sample fem = Written(KOVSimulationFieldModelType_FEM);
  std::ifstream file(seeds + "r001-le-60212", std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(file)), {});
  EXPECT_TRUE(stored.substr(1) == fem.Bytes) << "the seed is what the library writes now";
}

TEST_F(CorruptStream, AStreamCutAnywhereIsRefused) {
  for (KOVSimulationFieldModelType type : kTypes) {
    const std::string bytes = Written(type).Bytes;
    for (size_t size = 0; size < bytes.size(); ++size)
      for (bool pipe : {false, true})
        EXPECT_EQ(
            ReadAndDestroy(bytes.substr(0, size), type, "cut at " + std::to_string(size), pipe),
            E_FAIL);
  }
}

TEST_F(CorruptStream, AnyAlteredWordOfTheDataBlockIsRefusedOrReadWhole) {
  const int32_t patterns[] = {0, -1, 1, 2, 3, 7, 16, 18, 0x7fffffff, INT32_MIN, 0x01000000};
  for (KOVSimulationFieldModelType type : kTypes) {
    const std::string bytes = Written(type).Bytes;
    const size_t frame =
        FrameOfEmptyModelStream(WrittenModelStream(*NewSampleModel(type), *Rules)).size();
    for (size_t at = frame; at + 4 <= bytes.size(); ++at)
      for (int32_t pattern : patterns) {
        std::string altered = bytes;
        std::memcpy(&altered[at], &pattern, 4);
        for (bool pipe : {false, true})
          ReadAndDestroy(altered, type,
                         "word at " + std::to_string(at) + " = " + std::to_string(pattern), pipe);
      }
  }
}

// What a stream names that cannot be kept is refused with the library's error. Counts that only
// pace or bound a list, a set listed as its own child and a child tag that names no item (the
// writer leaves out entities it cannot stream, which their parents still list) read whole.
TEST_F(CorruptStream, NamedAlterations) {
  for (KOVSimulationFieldModelType type : kTypes) {
    Sample s = Written(type);
    const size_t frame =
        FrameOfEmptyModelStream(WrittenModelStream(*NewSampleModel(type), *Rules)).size();
    // The mesh first, the load set thirteenth (BuildModelStreamSample).
    const int32_t meshTag = (int32_t)s.Held[0]->GetDataTag();
    const int32_t loadSetTag = (int32_t)s.Held[12]->GetDataTag();
    const int32_t loadTag = (int32_t)s.Held[13]->GetDataTag();
    const int32_t lastTag = (int32_t)s.Model->GetModelDataLastTag(0);
    // Phase 1 starts after the end mark, the last tag and the total of list items; its first
    // record is the mesh set's: data type 0, tag, count of children, the child tags.
    const std::string between = StoredBytes().I32(-1).I32(lastTag).Bytes();
    const size_t phase1 = s.Bytes.find(between, frame) + between.size() + 4;
    ASSERT_EQ(s.Bytes.substr(phase1, 8), StoredBytes().I32(0).I32(meshTag).Bytes());
    const size_t count = phase1 + 8, firstChild = phase1 + 12;
    const size_t loadSetRecord =
        s.Bytes.find(StoredBytes().I32(0).I32(loadSetTag).U32(1).I32(loadTag).Bytes(), phase1);
    ASSERT_NE(loadSetRecord, std::string::npos);
    const auto with = [&](std::string iBytes, size_t iAt, int32_t iValue) {
      std::memcpy(&iBytes[iAt], &iValue, 4);
      return iBytes;
    };
    const struct {
      const char* What;
      std::string Bytes;
      bool Refused;
      const char* Text; // null: the library's error, whichever
    } cases[] = {
        {"first physical type 0", with(s.Bytes, frame + 4, 0), true,
         "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry"},
        {"first physical type past the dictionary", with(s.Bytes, frame + 4, 4000), true,
         "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry"},
        {"first tag 0", with(s.Bytes, frame + 12, 0), true, "DataTag == 0"},
        {"first tag read twice", with(s.Bytes, frame + 12, lastTag), true, "duplicate data tag"},
        {"a phase 1 record of no item", with(s.Bytes, phase1 + 4, 999999), true,
         "aDataRoot.IsNull()"},
        {"no phase 1 end mark",
         s.Bytes.substr(0, s.Bytes.size() - 4) + StoredBytes().I32(5).Bytes(), true, nullptr},
        {"item count 2^31-1", with(s.Bytes, frame, 0x7fffffff), false, nullptr},
        {"children count 2^31-1", with(s.Bytes, count, 0x7fffffff), false, nullptr},
        {"a set its own child", with(s.Bytes, firstChild, meshTag), false, nullptr},
        {"a child tag naming nothing", with(s.Bytes, firstChild, 999999), false, nullptr},
        {"two sets each the other's child",
         with(with(s.Bytes, firstChild, loadSetTag), loadSetRecord + 12, meshTag), false, nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.What);
      std::unique_ptr<ReadingModel> model = NewSampleModel(type);
      EXPECT_EQ(ReadModelStream(c.Bytes, *model, *Rules), c.Refused ? E_FAIL : S_OK)
          << KOVReadPublishedError();
      if (c.Text) {
        KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, c.Text);
      } else if (c.Refused) {
        EXPECT_NE(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeOK);
      }
      KOVTestResetErrors();
      model.reset();
      ReadAndDestroy(c.Bytes, type, c.What);
    }
  }
}

TEST_F(CorruptStream, AWriterThatCannotGoOnLeavesItsModelAsItWas) {
  for (KOVSimulationFieldModelType type : kTypes) {
    Sample s = Written(type);
    const std::string before = Fingerprint(*s.Model);
    for (size_t limit = 0; limit < s.Bytes.size(); ++limit) {
      SCOPED_TRACE(limit);
      KOVMemoryStream refusing;
      refusing.SetWriteLimit(limit);
      EXPECT_EQ(WriteModelStream(*s.Model, *Rules, refusing), E_FAIL);
      EXPECT_NE(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeOK);
      KOVTestResetErrors();
      EXPECT_EQ(Fingerprint(*s.Model), before);
    }
    EXPECT_EQ(WrittenModelStream(*s.Model, *Rules), s.Bytes);
  }
}

// Over a byte stream that cannot tell its size, a characteristic asking for a large values area
// gets it only once its values have come: large ones read whole, a count that the stream does not
// hold leaves the model's pools within the bound of every corrupt stream, and one whose values
// never come is refused.
TEST_F(CorruptStream, LargeValuesOverAStreamThatCannotTellItsSize) {
  enum { kCoordinates = 4, kElementNodes = 7 };
  const int kPoints = 100000, kNodesOfElement = 150000;
  for (KOVSimulationFieldModelType type : kTypes) {
    SCOPED_TRACE(type);
    Sample s;
    s.Model = NewSampleModel(type);
    ASSERT_EQ(BuildModelStreamSample(*s.Model, s.Held), S_OK);
    // 2.4 MB of coordinates and 150,000 pointers to the first node, on the mesh.
    const KOVOxaModelFactory& factory = s.Model->GetModelDataFactory();
    DataH points, nodes;
    ASSERT_EQ(factory.CreateCharac(kCoordinates, KOVOxaValueDouble, KOVOxaMathTypeVector, 3,
                                   kPoints, KOVOxaValuesDistributionModeDistributed, s.Held[0],
                                   points, 0, 0),
              S_OK);
    std::vector<double> xyz(3 * kPoints);
    for (size_t k = 0; k < xyz.size(); ++k)
      xyz[k] = 0.25 * (double)k;
    ASSERT_EQ(points->GetModelCharacteristic()->SetValues(xyz.data()), S_OK);
    ASSERT_EQ(factory.CreateCharac(kElementNodes, KOVOxaValueNode, KOVOxaMathTypeScalar, 1,
                                   kNodesOfElement, KOVOxaValuesDistributionModeLast, s.Held[0],
                                   nodes, 0, 0),
              S_OK);
    const std::vector<KOVOxaModelDataRoot*> firstNode(kNodesOfElement, s.Held[1].GetAccess());
    ASSERT_EQ(nodes->GetModelCharacteristic()->SetValues(firstNode.data()), S_OK);
    s.Bytes = WrittenModelStream(*s.Model, *Rules);

    std::unique_ptr<ReadingModel> read = NewSampleModel(type);
    PipeStream pipe(s.Bytes);
    ASSERT_EQ(ReadModelStream(pipe, *read, *Rules), S_OK) << KOVReadPublishedError();
    EXPECT_EQ(Fingerprint(*read), Fingerprint(*s.Model));
    EXPECT_TRUE(WrittenModelStream(*read, *Rules) == s.Bytes) << "written again the same";
    read.reset();

    // The element nodes' phase 1 record left out: refused over a memory stream at their head (the
    // bytes their tags need are not there), over a pipe once the block is read (the
    // characteristic never took its count).
    const std::string record =
        StoredBytes().I32(KOVOxaDataTypeCharac).I32((int32_t)nodes->GetDataTag()).Bytes();
    const size_t at = s.Bytes.rfind(record);
    ASSERT_NE(at, std::string::npos);
    std::string unbound = s.Bytes;
    unbound.erase(at, record.size() + 4 * (size_t)kNodesOfElement);
    std::unique_ptr<ReadingModel> inMemory = NewSampleModel(type);
    EXPECT_EQ(ReadModelStream(unbound, *inMemory, *Rules), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
    KOVTestResetErrors();
    inMemory.reset();
    std::unique_ptr<ReadingModel> overPipe = NewSampleModel(type);
    PipeStream unboundPipe(unbound);
    EXPECT_EQ(ReadModelStream(unboundPipe, *overPipe, *Rules), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "!_CharacDeferrals->Repeats.empty()");
    KOVTestResetErrors();
    overPipe.reset();

    // The count of the first coordinates raised to 2^24 (400 MB), over the sample's own stream:
    // the rest of the stream is read as their values, then it runs out.
    const Sample plain = Written(type);
    const std::string head =
        StoredBytes().U32(KOVOxaMathTypeVector).U32(KOVOxaValueDouble).I32(3).I32(1).Bytes();
    const size_t count = plain.Bytes.find(head);
    ASSERT_NE(count, std::string::npos);
    std::string raised = plain.Bytes;
    const int32_t large = 1 << 24;
    std::memcpy(&raised[count + head.size() - 4], &large, 4);
    std::unique_ptr<ReadingModel> short_ = NewSampleModel(type);
    PipeStream raisedPipe(raised);
    EXPECT_EQ(ReadModelStream(raisedPipe, *short_, *Rules), E_FAIL);
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
    KOVTestResetErrors();
    short_.reset();
    ReadAndDestroy(raised, type, "count 2^24", true);
  }
}

// Inputs the whole reader's fuzz target found, each read over the byte stream its first byte
// names (bit 1: one that cannot tell its size) into the model its bit 0 names.
TEST_F(CorruptStream, TheFuzzFindingsAreRefusedWithinBounds) {
  const std::string here = __FILE__;
  const std::string dir = here.substr(0, here.rfind("tests/")) + "fuzz/regressions/ModelStream/";
  const char* const kFindings[] = {"oom-4343c4ada46fc8765a5f47ed563e53224daa1a87",
                                   "oom-60f9edf493aa5add9345babe13f40f481d788607",
                                   "oom-771ef8b99bef741cbd887143dd6664eaa8db0854",
                                   "oom-86102a7d59f759a7e23528eb5d4c1df45d13a1da",
                                   "oom-b1bb8d6147c35c7aaf765bbea83f7ff9e44f9f0a",
                                   "oom-baf1dbd46f4b204aae1d14e29a13678143303d33",
                                   "oom-ce468ebf56c4c649ac56b13808443be4a506d4a0",
                                   "oom-d41d0cdbf795971c4e85e9c846062e9baff76081",
                                   "oom-e31219a469e98a4e617f725e5036098d8b19348e",
                                   "oom-f366db8467af1adaf4bc8c8c7bd3f1bd055f6f34"};
  for (const char* name : kFindings) {
    std::ifstream file(dir + name, std::ios::binary);
    ASSERT_TRUE(file.good()) << name;
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(bytes.empty());
    const KOVSimulationFieldModelType type =
        (bytes[0] & 1) ? KOVSimulationFieldModelType_Analysis : KOVSimulationFieldModelType_FEM;
    EXPECT_EQ(ReadAndDestroy(bytes.substr(1), type, name, (bytes[0] & 2) != 0), E_FAIL);
  }
}
