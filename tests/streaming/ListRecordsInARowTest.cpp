// List records of very different lengths read one after another by one reader, which keeps its
// arrays from one record to the next: each item gets exactly its own children and targets.
#include "ModelStreamFixtures.h"

#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"

#include <memory>
#include <sstream>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

// Per item with a list: its tag, its children's tags and its targets' tags, in list order.
std::string Lists(const KOVOxaModelFieldModel& iModel) {
  std::ostringstream print;
  const KOVOxaModelDataRootCollection& items = *iModel.GetModelDataCollection();
  for (unsigned int i = 0; i < items.GetDataLength(); ++i) {
    const KOVOxaModelDataRoot* item = items[i];
    if (!item || item->GetDataType() == KOVOxaDataTypeCharac)
      continue;
    ListH children, targets;
    EXPECT_EQ(item->GetChildrenList(children), S_OK);
    EXPECT_EQ(item->GetApplyList(targets, KOVOxaListTypeApplyTo), S_OK);
    print << item->GetDataTag() << ':';
    RootH e;
    for (children->First(e); !e.IsNull(); children->Next(e))
      print << ' ' << static_cast<KOVOxaModelDataRoot*>(e.GetAccess())->GetDataTag();
    print << " /";
    for (targets->First(e); !e.IsNull(); targets->Next(e))
      print << ' ' << static_cast<KOVOxaModelListElementTarget*>(e.GetAccess())->GetTargetDataTag();
    print << '\n';
  }
  return print.str();
}

} // namespace

TEST(ListRecordsInARow, EachItemGetsItsOwnEntries) {
  // Lengths above and below the reader's first chunk of 1024 entries, in turn, so that later
  // records both fit in what earlier ones left and outgrow it.
  const int kMeshes[] = {3000, 2, 2500, 0, 1100};
  const int kLoads[] = {1500, 3, 1200, 1};
  enum { kMesh = 1, kNode = 2, kLoadSet = 5, kLoad = 6 };
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> rules = SampleRules();
  std::unique_ptr<ReadingModel> model = NewSampleModel(KOVSimulationFieldModelType_FEM);
  const KOVOxaModelFactory& factory = model->GetModelDataFactory();
  std::vector<DataH> nodes;
  for (int count : kMeshes) {
    DataH mesh, node;
    ASSERT_EQ(factory.CreateSet(kMesh, KOVOxaValueSet, DataH(), mesh, 0, 1), S_OK);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(factory.CreateEntity(kNode, KOVOxaValueNode, mesh, node, 0, 0), S_OK);
      nodes.push_back(node);
    }
  }
  DataH loads;
  ASSERT_EQ(factory.CreateSet(kLoadSet, KOVOxaValueSet, DataH(), loads, 0, 1), S_OK);
  size_t next = 0;
  for (int count : kLoads) {
    DataH load;
    ASSERT_EQ(factory.CreateEntity(kLoad, KOVOxaValueLoad, loads, load, 0, 0), S_OK);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(load->AddApplyTo(nodes[next++ % nodes.size()], nullptr, KOVOxaPositionNode), S_OK);
  }
  const std::string bytes = WrittenModelStream(*model, *rules);
  std::unique_ptr<ReadingModel> read = NewSampleModel(KOVSimulationFieldModelType_FEM);
  ASSERT_EQ(ReadModelStream(bytes, *read, *rules), S_OK) << KOVReadPublishedError();
  EXPECT_EQ(Lists(*read), Lists(*model));
  EXPECT_TRUE(WrittenModelStream(*read, *rules) == bytes);
}
