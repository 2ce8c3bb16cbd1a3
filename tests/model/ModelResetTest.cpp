// What the reset of a field model does to the items it suppresses, seen from the last step of
// the reset (the mesh provider's release), while the test still holds the items.
#include "CharacTestSupport.h"
#include "ModelTestSupport.h"

#include "KOVEnv.h"

#include <cstdlib>
#include <functional>

namespace {

// Runs a check when the model lets it go, which is after every data root was suppressed and
// before the pools are flushed.
class InspectingProvider : public TestMeshProvider {
public:
  unsigned long Release() override {
    if (OnRelease) {
      OnRelease();
      OnRelease = nullptr;
    }
    return TestMeshProvider::Release();
  }
  std::function<void()> OnRelease;
};

class ModelReset : public CharacFixture {
protected:
  DataH Set(const DataH& iParent, unsigned char iOrphan) {
    DataH h;
    EXPECT_EQ(S_OK, Factory().CreateSet(1, KOVOxaValueSet, iParent, h, 0, iOrphan));
    return h;
  }
  DataH Entity(const DataH& iParent, KOVOxaValue iCategory, unsigned char iOrphan) {
    DataH h;
    EXPECT_EQ(S_OK, Factory().CreateEntity(2, iCategory, iParent, h, 0, iOrphan));
    return h;
  }
};

TEST_F(ModelReset, OrphansLoseIsolatedAndEveryItemLeavesItsParents) {
  InspectingProvider provider;
  DataH orphan = Set(DataH(), 1), child = Entity(orphan, KOVOxaValueNode, 0);
  DataH parent = Set(DataH(), 0), kept = Entity(parent, KOVOxaValueNode, 0);
  ASSERT_EQ(S_OK, parent->AddChild(child));
  ASSERT_EQ(S_OK, orphan->AddFlagToDataStatus(KOVOxaStatusIsolated, 0));
  ASSERT_EQ(S_OK, child->AddFlagToDataStatus(KOVOxaStatusIsolated, 0));
  ASSERT_EQ(S_OK, kept->AddFlagToDataStatus(KOVOxaStatusIsolated, 0));
  ASSERT_EQ(S_OK, _Model->SetFieldModelMeshProvider(&provider));
  bool inspected = false;
  provider.OnRelease = [&] {
    inspected = true;
    // The Isolated flag of the orphan went, and its removal spread to its children.
    EXPECT_FALSE(orphan->GetDataStatus() & KOVOxaStatusIsolated);
    EXPECT_FALSE(child->GetDataStatus() & KOVOxaStatusIsolated);
    EXPECT_TRUE(kept->GetDataStatus() & KOVOxaStatusIsolated); // not below an orphan
    for (DataH* h : {&orphan, &child, &parent, &kept}) {
      EXPECT_TRUE((*h)->IsSuppressed());
      EXPECT_FALSE((*h)->IsLocked());
      EXPECT_FALSE((*h)->IsOrphan());
      EXPECT_EQ(0u, (*h)->GetParentNumber());
      EXPECT_EQ(0u, (*h)->GetChildrenNumber());
      h->Nullify();
    }
  };
  _Model.reset();
  EXPECT_TRUE(inspected);
}

TEST_F(ModelReset, TrackedOrphanElementsStopTheProgram) {
  setenv("KOVZynTrackOrphanPyxElement", "1", 1);
  // Other entities and sets are registered as before.
  DataH node = Entity(DataH(), KOVOxaValueNode, 1), set = Set(DataH(), 1);
  EXPECT_TRUE(node->IsOrphan());
  EXPECT_TRUE(set->IsOrphan());
  // An element entity under a parent is no orphan.
  DataH element = Entity(set, KOVOxaValueElement, 1);
  EXPECT_FALSE(element->IsOrphan());
  DataH orphanElement;
  EXPECT_DEATH(Factory().CreateEntity(2, KOVOxaValueElement, DataH(), orphanElement, 0, 1),
               "AssertionFailed:!\\(iOrphanModelData->GetDataType\\(\\) == KOVOxaDataTypeEntity && "
               "iOrphanModelData->GetDataCategory\\(\\) == KOVOxaValueElement\\)");
}

TEST_F(ModelReset, OrphanElementsAreAcceptedUntracked) {
  unsetenv("KOVZynTrackOrphanPyxElement");
  DataH element = Entity(DataH(), KOVOxaValueElement, 1);
  EXPECT_TRUE(element->IsOrphan());
  // Read once: setting the variable later changes nothing in this process.
  setenv("KOVZynTrackOrphanPyxElement", "1", 1);
  DataH second = Entity(DataH(), KOVOxaValueElement, 1);
  EXPECT_TRUE(second->IsOrphan());
  unsetenv("KOVZynTrackOrphanPyxElement");
}

} // namespace
