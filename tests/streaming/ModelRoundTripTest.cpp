// Whole field models out and back: the model with every kind of item streams out through the
// agent (header, rules infos, sections, data), reads back through the engine its type chooses
// (R000 for a first-phase document, type 0; R001 for the others) in both byte orders, and
// compares equal item by item and relation by relation; a model read back writes the same bytes
// again.
#include "ModelStreamFixtures.h"
#include "RichModelFixture.h"
#include "StreamByteReverser.h"

#include <algorithm>
#include <string>

namespace {

struct Engine {
  const char* Name;
  KOVSimulationFieldModelType Type;
  bool R000;
};

std::ostream& operator<<(std::ostream& ioStream, const Engine& iEngine) {
  return ioStream << iEngine.Name;
}

// Reads a whole stream into iModel, which must be empty; every byte must be consumed.
void ReadModel(const std::string& iBytes, KOVOxaModelFieldModel& iModel,
               KOVOxaPhysicalDescriptionDirectory& iRules) {
  KOVMemoryStream bytes(iBytes.data(), iBytes.size());
  ModelStreamReader reader(bytes, iModel, iRules);
  ASSERT_EQ(S_OK, reader.Frame()) << KOVReadPublishedError();
  ASSERT_EQ(S_OK, reader.Data()) << KOVReadPublishedError();
  EXPECT_EQ(iBytes.size(), bytes.Position());
}

class ModelRoundTripTest : public RichModelFixture, public testing::WithParamInterface<Engine> {
protected:
  bool R000() const { return GetParam().R000; }
  std::string Reversed(const std::string& iBytes) const {
    const std::string reversed = StreamByteReverser(*_Rules, !R000(), R000()).Reverse(iBytes);
    EXPECT_FALSE(reversed.empty()) << "the written stream does not parse as the records lay out";
    EXPECT_NE(iBytes, reversed);
    return reversed;
  }
};

// Read in both byte orders, the model compares equal. The R000 host registers the linked
// models as the writer had them (the stream stores their model IDs); the R001 host registers
// them in the other order, so the stored linked-model indexes must be mapped by their tags.
TEST_P(ModelRoundTripTest, ReadsBackEqualInBothByteOrders) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    written.Build(R000());
    const std::string bytes = WrittenModelStream(*written.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(reversed ? "other byte order" : "host byte order");
      RichWorld reading(GetParam().Type, RichWorld::Reading, R000() ? 1 : 2);
      ReadModel(reversed ? Reversed(bytes) : bytes, *reading.Model, *_Rules);
      const KOVModelComparison c = KOVCompareModels(*written.Model, *reading.Model, Options());
      EXPECT_TRUE(c.Equal()) << c.Report();
      KOVExpectNoError();
    }
  }
}

// A model whose mesh is bound keeps datums where a read model keeps numbers; once the reading
// host binds its mesh, the two compare equal, a node proxy written condensed included (which
// engine R000 reads back as a node of the model's own mesh).
TEST_P(ModelRoundTripTest, ReadsBackEqualOnceTheMeshIsBound) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    written.Build(R000(), true);
    const std::string bytes = WrittenModelStream(*written.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    RichWorld reading(GetParam().Type, RichWorld::Reading, 1);
    ReadModel(Reversed(bytes), *reading.Model, *_Rules);
    ASSERT_EQ(S_OK, reading.Model->LinkToMeshManager(1, 1)) << KOVReadPublishedError();
    KOVModelComparisonOptions options = Options();
    options.CondensedProxiesLocal = R000();
    const KOVModelComparison c = KOVCompareModels(*written.Model, *reading.Model, options);

    EXPECT_EQ(1u, c.Checked.count("condensed node proxies"));
    EXPECT_TRUE(c.Equal()) << c.Report();
    KOVExpectNoError();
  }
}

// What a model read back writes is what it reads back again: a stream of the library is a
// fixed point of reading and writing. (The first stream also holds what a read drops: dead and
// unstreamable items, pointer characteristics the writer skips, the displayed flag.)
TEST_P(ModelRoundTripTest, WriteReadWriteGivesTheSameBytes) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    written.Build(R000());
    const std::string first = WrittenModelStream(*written.Model, *_Rules);
    RichWorld second(GetParam().Type, RichWorld::Reading, R000() ? 1 : 0);
    ReadModel(first, *second.Model, *_Rules);
    const std::string again = WrittenModelStream(*second.Model, *_Rules);
    RichWorld third(GetParam().Type, RichWorld::Reading, R000() ? 1 : 0);
    ReadModel(again, *third.Model, *_Rules);
    EXPECT_EQ(again, WrittenModelStream(*third.Model, *_Rules));
    const KOVModelComparison c = KOVCompareModels(*second.Model, *third.Model, Options());
    EXPECT_TRUE(c.Equal()) << c.Report();
  }
}

// A model that holds nothing a read drops (no dead item, no characteristic that the writer
// leaves out or writes without body, no displayed flag) gives the same bytes on its first write
// as once read back: the item count, the records and the list records alike. What a suppression
// leaves is no position at all, so the suppressed item the model holds changes nothing.
TEST_P(ModelRoundTripTest, AModelWithNothingAReadDropsWritesItsFirstBytesAgain) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    const RichItems tags = written.Build(R000());
    for (unsigned tag : tags.DroppedByARead) {
      DataH item = RichItem(*written.Model, tag);
      ASSERT_EQ(S_OK, written.Model->SuppressFromModel(item)) << KOVReadPublishedError();
    }
    ASSERT_EQ(
        S_OK,
        RichItem(*written.Model, tags.Node1)->RemoveFlagToDataStatus(KOVOxaStatusDisplayed, 0));
    const std::string first = WrittenModelStream(*written.Model, *_Rules);
    RichWorld second(GetParam().Type, RichWorld::Reading, R000() ? 1 : 0);
    ReadModel(first, *second.Model, *_Rules);
    const std::string again = WrittenModelStream(*second.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(first.size(), again.size());
    const size_t parting =
        (size_t)(std::mismatch(first.begin(), first.end(), again.begin(), again.end()).first -
                 first.begin());
    EXPECT_EQ(first.size(), parting) << "the streams part at byte " << parting;
  }
}

// A characteristic that a proxy of another model designates (a proxy does not ask what it
// designates) holds a By link, which its record cannot carry: it is written as the plain
// characteristic it reads back as, keeping the external pointer flag only for a pointer of its
// own.
TEST_P(ModelRoundTripTest, ACharacteristicDesignatedByAProxyReadsBackPlain) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    const RichItems tags = written.Build(R000());
    DataH own;
    ASSERT_EQ(S_OK, written.Model->GetModelDataFactory().CreateCharac(
                        kRichValues, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), own, 0, 1));
    static int s_Kept = 0;
    ASSERT_EQ(S_OK, own->SetExternalPointer(&s_Kept));
    for (unsigned tag : {tags.Doubles, own->GetDataTag()}) {
      DataH proxy;
      ASSERT_EQ(S_OK, written.Designator->GetModelDataFactory().CreateEntity(
                          kRichMaterial, KOVOxaValueMaterial, DataH(), proxy, 0, 1));
      ASSERT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{tag, 0}));
      ASSERT_EQ(S_OK, proxy->RealizeProxy()) << KOVReadPublishedError();
      ASSERT_TRUE(RichItem(*written.Model, tag)->IsPointedByProxy());
    }
    const std::string bytes = WrittenModelStream(*written.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    RichWorld reading(GetParam().Type, RichWorld::Reading, R000() ? 1 : 2);
    ReadModel(bytes, *reading.Model, *_Rules);
    const KOVModelComparison c = KOVCompareModels(*written.Model, *reading.Model, Options());
    EXPECT_TRUE(c.Equal()) << c.Report();
    const unsigned linkFlags = KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer;
    EXPECT_EQ(0u, RichItem(*reading.Model, tags.Doubles)->GetDataStatus() & linkFlags);
    const DataH ownRead = RichItem(*reading.Model, own->GetDataTag());
    EXPECT_EQ((unsigned)KOVOxaStatusExtPointer, ownRead->GetDataStatus() & linkFlags);
    EXPECT_EQ(nullptr, ownRead->GetDataExternal());
  }
}

// A characteristic made a proxy of an item of another model has no place for its designation in
// its record: the write is refused and writes nothing of the characteristic.
TEST_P(ModelRoundTripTest, ACharacteristicThatIsAProxyIsRefused) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    const RichItems tags = written.Build(R000());
    DataH proxy;
    ASSERT_EQ(S_OK, written.Model->GetModelDataFactory().CreateCharac(
                        kRichValues, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), proxy, 0, 1));
    ASSERT_EQ(S_OK,
              KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{tags.Doubles, 0}));
    ASSERT_TRUE(proxy->IsProxy());
    KOVMemoryStream bytes;
    EXPECT_EQ(E_FAIL, WriteModelStream(*written.Model, *_Rules, bytes));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iDataRootCharacPtr->IsProxy()");
  }
}

// An expression pointer at an entity whose expression object cannot be streamed reads back
// pointing at that entity, which now has no object; the model read back writes again, and what
// it writes reads back equal.
using ExpressionRoundTripTest = RichModelFixture;

TEST_F(ExpressionRoundTripTest, APointerAtAnUnstreamableObjectWritesAgain) {
  {
    RichWorld written(KOVSimulationFieldModelType_Analysis, RichWorld::Written);
    const RichItems tags = written.Build(true);
    DataH pointer;
    ASSERT_EQ(S_OK, written.Model->GetModelDataFactory().CreateCharac(
                        kRichExpressionPointer, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, RichItem(*written.Model, tags.Load1),
                        pointer, 0, 0));
    KOVOxaModelDataRoot* const target[1] = {
        RichItem(*written.Model, tags.UnstreamableExpression).GetAccess()};
    ASSERT_EQ(S_OK, pointer->GetModelCharacteristic()->SetValues(target));
    const std::string bytes = WrittenModelStream(*written.Model, *_Rules);
    RichWorld reading(KOVSimulationFieldModelType_Analysis, RichWorld::Reading, 1);
    ReadModel(bytes, *reading.Model, *_Rules);
    const KOVModelComparison c = KOVCompareModels(*written.Model, *reading.Model, Options());
    EXPECT_TRUE(c.Equal()) << c.Report();
    const std::string again = WrittenModelStream(*reading.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    RichWorld third(KOVSimulationFieldModelType_Analysis, RichWorld::Reading, 1);
    ReadModel(again, *third.Model, *_Rules);
    const KOVModelComparison d = KOVCompareModels(*reading.Model, *third.Model, Options());
    EXPECT_TRUE(d.Equal()) << d.Report();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ModelRoundTripTest,
                         testing::Values(Engine{"R000", KOVSimulationFieldModelType_Analysis, true},
                                         Engine{"R001", KOVSimulationFieldModelType_FEM, false}),
                         [](const testing::TestParamInfo<Engine>& iInfo) {
                           return std::string(iInfo.param.Name);
                         });

} // namespace

// Over a byte stream that cannot tell its size, a collector characteristic of many pointers takes
// its count once the block is read, the block having delivered at least a byte per pointer; a
// count that the stream cannot back is refused, there as at the head of a stream that tells its
// size.
TEST_P(ModelRoundTripTest, ACollectorOfManyPointersOverAStreamThatCannotTellItsSize) {
  {
    RichWorld written(GetParam().Type, RichWorld::Written);
    const RichItems tags = written.Build(R000());
    KOVOxaModelDataRootCharac* collector =
        RichItem(*written.Model, tags.Collector)->GetModelCharacteristic();
    ASSERT_EQ(S_OK, collector->SetDataDefinition(collector->GetDataMathematicalType(),
                                                 collector->GetDataValueType(),
                                                 (int)collector->GetDataMathematicalDimension(),
                                                 100, collector->GetDataValuesDistributionMode()));
    const std::string bytes = WrittenModelStream(*written.Model, *_Rules);
    ASSERT_FALSE(HasFailure());
    {
      RichWorld reading(GetParam().Type, RichWorld::Reading, R000() ? 1 : 2);
      PipeStream pipe(bytes);
      ModelStreamReader reader(pipe, *reading.Model, *_Rules);
      ASSERT_EQ(S_OK, reader.Frame()) << KOVReadPublishedError();
      ASSERT_EQ(S_OK, reader.Data()) << KOVReadPublishedError();
      EXPECT_EQ(100, RichItem(*reading.Model, tags.Collector)->GetDataValuesRepeat(0));
      const KOVModelComparison c = KOVCompareModels(*written.Model, *reading.Model, Options());
      EXPECT_TRUE(c.Equal()) << c.Report();
    }

    // The head's count raised to 2^24: orphan flag, mathematical type, value type and dimension
    // follow the record's first three ints.
    const std::string start = StoredBytes()
                                  .I32(kRichCollector)
                                  .I32(KOVOxaDataTypeCharac)
                                  .I32((int32_t)tags.Collector)
                                  .Bytes();
    const size_t at = bytes.find(start);
    ASSERT_NE(std::string::npos, at);
    std::string raised = bytes;
    const int32_t large = 1 << 24;
    std::memcpy(&raised[at + start.size() + 13], &large, 4);
    for (bool pipe : {false, true}) {
      SCOPED_TRACE(pipe ? "over a pipe" : "over a memory stream");
      RichWorld reading(GetParam().Type, RichWorld::Reading, R000() ? 1 : 2);
      KOVMemoryStream memory(raised.data(), raised.size());
      PipeStream opaque(raised);
      ModelStreamReader reader(pipe ? static_cast<KOVStream&>(opaque) : memory, *reading.Model,
                               *_Rules);
      ASSERT_EQ(S_OK, reader.Frame()) << KOVReadPublishedError();
      EXPECT_EQ(E_FAIL, reader.Data());
      KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
      KOVTestResetErrors();
    }
  }
}
