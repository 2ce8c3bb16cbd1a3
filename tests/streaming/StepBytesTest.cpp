// The bytes of an agent's steps. Every writing step has laid all of its bytes on the byte stream
// when it returns, in the order they were written, and a byte stream that refuses them fails the
// step whose bytes it refused, keeping exactly the bytes it took. Every reading step leaves the
// byte stream just after its own bytes, whatever kind of byte stream it reads.
#include "ModelStreamFixtures.h"

#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelFactory.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using Agent = KOVOxaModelStreamAgent;
using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

class StepWrites : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    Rules = SampleRules();
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules;
};
using StepReads = StepWrites;

// The four writing steps of an agent, in their order.
std::vector<std::function<HRESULT(Agent&)>> Steps(KOVOxaModelFieldModel& iModel,
                                                  KOVOxaPhysicalDescriptionDirectory& iRules) {
  return {[&](Agent& a) { return a.StreamModelHeader(&iModel); },
          [&](Agent& a) { return a.StreamModelRulesInfos(&iModel, &iRules); },
          [&](Agent& a) { return a.StreamModelSections(&iModel, &iRules); },
          [&](Agent& a) { return a.StreamModelData(&iModel, &iRules); }};
}

// The four bytes a host writes or reads on the byte stream between steps.
const char kHostBytes[] = "HOST";

// A mesh of iNodes nodes with their coordinates: a stream many times the size of what a step
// gathers before handing it over.
HRESULT BuildNodes(KOVOxaModelFieldModel& ioModel, int iNodes) {
  enum { kMesh = 1, kNode = 2, kCoordinates = 4 };
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  DataH mesh, node, coordinates;
  if (FAILED(factory.CreateSet(kMesh, KOVOxaValueSet, DataH(), mesh, 0, 1)))
    return E_FAIL;
  for (int i = 0; i < iNodes; ++i) {
    if (FAILED(factory.CreateEntity(kNode, KOVOxaValueNode, mesh, node, 0, 0)) ||
        FAILED(factory.CreateCharac(kCoordinates, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                    KOVOxaValuesDistributionModeLast, node, coordinates, 0, 0)))
      return E_FAIL;
    const double xyz[3] = {i * 1.0, i * 2.0, i * 3.0};
    static_cast<KOVOxaModelDataRootCharac*>(coordinates.GetAccess())->SetValues(xyz);
  }
  return S_OK;
}

} // namespace

TEST_F(StepWrites, EachStepHasWrittenItsBytesWhenItReturns) {
  // The host writes its own bytes on the byte stream after each step; they must follow that
  // step's bytes and precede the next step's.
  for (KOVSimulationFieldModelType type :
       {KOVSimulationFieldModelType_FEM, KOVSimulationFieldModelType_Analysis}) {
    SCOPED_TRACE(type);
    std::unique_ptr<ReadingModel> model = NewSampleModel(type);
    std::vector<DataH> held;
    ASSERT_EQ(BuildModelStreamSample(*model, held), S_OK);
    const std::string whole = WrittenModelStream(*model, *Rules);
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    std::string expected;
    size_t written = 0; // of the model stream
    for (auto& step : Steps(*model, *Rules)) {
      ASSERT_EQ(step(agent), S_OK) << KOVReadPublishedError();
      const size_t added = bytes.Size() - expected.size();
      expected += whole.substr(written, added);
      written += added;
      unsigned long moved = 0;
      ASSERT_EQ(bytes.Write(kHostBytes, 4, &moved), S_OK);
      expected += kHostBytes;
      ASSERT_EQ(bytes.Bytes(), expected);
    }
    EXPECT_EQ(written, whole.size());
  }
}

TEST_F(StepWrites, ARefusedWriteFailsTheStepThatWroteIt) {
  // Every limit of the sample's stream, and limits around the pieces in which a large stream is
  // handed over: the steps before the one holding the first refused byte succeed, that one fails
  // as the typed stream's short transfer, and the byte stream keeps what it took.
  struct Case {
    const char* What;
    int Nodes;
  };
  for (const Case& c : {Case{"sample", 0}, Case{"large mesh", 4000}}) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<ReadingModel> model = NewSampleModel(KOVSimulationFieldModelType_FEM);
    std::vector<DataH> held;
    ASSERT_EQ(c.Nodes ? BuildNodes(*model, c.Nodes) : BuildModelStreamSample(*model, held), S_OK);
    // Where each step's bytes end.
    std::vector<size_t> ends;
    std::string whole;
    {
      KOVMemoryStream bytes;
      Agent agent(bytes, Agent::DownStream);
      for (auto& step : Steps(*model, *Rules)) {
        ASSERT_EQ(step(agent), S_OK) << KOVReadPublishedError();
        ends.push_back(bytes.Size());
      }
      whole = bytes.Bytes();
    }
    std::vector<size_t> limits;
    if (c.Nodes) {
      ASSERT_GT(whole.size(), 4u * 65536u);
      for (size_t piece : {65536u, 2u * 65536u, 3u * 65536u})
        for (size_t limit : {piece - 1, piece, piece + 1})
          limits.push_back(ends[2] + limit);
      limits.push_back(whole.size() - 1);
    } else {
      for (size_t limit = 0; limit < whole.size(); ++limit)
        limits.push_back(limit);
    }
    for (size_t limit : limits) {
      SCOPED_TRACE(limit);
      KOVMemoryStream refusing;
      refusing.SetWriteLimit(limit);
      Agent agent(refusing, Agent::DownStream);
      auto steps = Steps(*model, *Rules);
      size_t k = 0;
      for (; ends[k] <= limit; ++k)
        ASSERT_EQ(steps[k](agent), S_OK) << KOVReadPublishedError();
      EXPECT_EQ(steps[k](agent), E_FAIL);
      KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize");
      EXPECT_TRUE(refusing.Bytes() == whole.substr(0, limit));
    }
  }
}

TEST_F(StepReads, EachStepLeavesTheBytesAfterItsOwn) {
  // A stream with the host's own bytes after every step, read back step by step by a host that
  // reads its bytes itself after each step, over a memory stream and over one that is not.
  std::unique_ptr<ReadingModel> model = NewSampleModel(KOVSimulationFieldModelType_FEM);
  std::vector<DataH> held;
  ASSERT_EQ(BuildModelStreamSample(*model, held), S_OK);
  KOVMemoryStream written;
  {
    Agent agent(written, Agent::DownStream);
    for (auto& step : Steps(*model, *Rules)) {
      ASSERT_EQ(step(agent), S_OK) << KOVReadPublishedError();
      unsigned long moved = 0;
      ASSERT_EQ(written.Write(kHostBytes, 4, &moved), S_OK);
    }
  }
  for (bool inMemory : {true, false}) {
    SCOPED_TRACE(inMemory ? "memory stream" : "other byte stream");
    KOVMemoryStream bytes(written.Data(), written.Size());
    PipeStream pipe(written.Bytes());
    KOVStream& stream = inMemory ? static_cast<KOVStream&>(bytes) : pipe;
    std::unique_ptr<ReadingModel> read = NewSampleModel(KOVSimulationFieldModelType_FEM);
    Agent agent(stream, Agent::UpStream);
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    const char* name = nullptr;
    unsigned char certified = 0;
    const std::function<HRESULT()> steps[] = {
        [&] { return agent.UnstreamModelHeader(0, type); },
        [&] { return agent.UnstreamModelRulesInfos(name, certified); },
        [&] { return agent.UnstreamModelSections(read.get(), Rules.get()); },
        [&] { return agent.UnstreamModelData(read.get(), Rules.get()); }};
    for (const auto& step : steps) {
      ASSERT_EQ(step(), S_OK) << KOVReadPublishedError();
      char host[4] = {};
      unsigned long moved = 0;
      EXPECT_EQ(stream.Read(host, 4, &moved), S_OK);
      EXPECT_EQ(std::string(host, moved), kHostBytes);
    }
    char after = 0;
    unsigned long moved = 0;
    stream.Read(&after, 1, &moved);
    EXPECT_EQ(moved, 0u) << "the stream is read to its end";
    EXPECT_EQ(ItemsIn(*read), ItemsIn(*model));
  }
}
