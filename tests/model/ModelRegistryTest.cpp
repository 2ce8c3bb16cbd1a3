/*
 * Checks the bookkeeping that field models and their manager keep: user lists, orphan data roots,
 * list iterators, model tags and UUIDs, and the separate sets of memory pools. The cases build
 * their own models, take registries from missing to filled and back, and compare return codes,
 * reference counts, recorded errors and trace text. A refused call leaves an error on record, so
 * it is checked or cleared before the next step. Several cases expect tags counted from 0 and so
 * need a manager that has handed out none yet. Fatal assertions are tested with EXPECT_DEATH,
 * whose statement runs in a child process, so the models of the test itself stay unchanged.
 */
#include "ModelTestSupport.h"

#include "KOVEnv.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelFieldModelShared.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListIteratorRoot.h"
#include "KOVOxaTraces.h"
#include "KOVSysPool.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class Registry : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    // Data roots are destroyed through a table indexed by class type. This entry must be in place
    // before a case drops its first data root, or s_Destroyed would not count it.
    TestDataRoot::Register();
  }
};

// An iterator that leaves the registry when the model is cleaned.
class TestIterator : public KOVOxaModelListIteratorRoot {
public:
  explicit TestIterator(KOVOxaModelFieldModel* iModel) : _Model(iModel) {}
  void ReleaseFromFieldModel() override {
    ++Released;
    // Removes itself from the registry while the model is still cleaning it, so the model must
    // cope with a registry that shrinks during its own walk. _Model has to be set by then; a null
    // one is fine only for an iterator that is never released this way.
    _Model->RemoveListIterator(this);
  }
  int Released = 0;

private:
  KOVOxaModelFieldModel* _Model;
};

// One that forgets to: the clean-up still ends.
class ForgetfulIterator : public KOVOxaModelListIteratorRoot {
public:
  void ReleaseFromFieldModel() override { ++Released; }
  int Released = 0;
};
} // namespace

TEST_F(Registry, UserListsAndIterators) {
  // Both iterators are declared outside the block so that they outlive the model, which calls them
  // while it is being destroyed. The null model is a placeholder until the real one exists.
  TestIterator iterator(nullptr);
  ForgetfulIterator forgetful;
  {
    KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 3, nullptr, nullptr);
    // The assignment copies the model pointer and sets Released back to 0. It must come before the
    // iterator is inserted.
    iterator = TestIterator(&model);
    ListH a, b;
    EXPECT_EQ(S_OK, model.GetModelDataFactory().CreateUserList(a));
    EXPECT_EQ(S_OK, model.GetModelDataFactory().CreateUserList(b));
    EXPECT_NE(a, b);
    EXPECT_EQ(2, model.GetNbListUser());
    EXPECT_EQ(S_OK, model.RemoveListUser(a));
    EXPECT_EQ(1u, a->GetReferenceCount()); // released, not deleted
    // The registry still holds b here, so this failure comes from a list that is not found, while
    // the one after b is removed comes from a registry that no longer exists.
    EXPECT_EQ(E_FAIL, model.RemoveListUser(a));
    EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVOxaGetLastError(nullptr, nullptr, nullptr));
    KOVTestResetErrors();
    EXPECT_EQ(S_OK, model.RemoveListUser(b));
    EXPECT_EQ(0, model.GetNbListUser()); // the empty registry is gone
    EXPECT_EQ(E_FAIL, model.RemoveListUser(b));
    KOVTestResetErrors();
    // An insertion after the registry was dropped makes a new one. The list b stays in it on
    // purpose, so that the model's clean-up also has a user list to release.
    EXPECT_EQ(S_OK, model.InsertListUser(b));

    EXPECT_EQ(E_FAIL, model.InsertListIterator(nullptr));
    KOVTestResetErrors();
    EXPECT_EQ(S_OK, model.InsertListIterator(&iterator));
    EXPECT_EQ(E_FAIL, model.InsertListIterator(&iterator));
    KOVTestResetErrors();
    EXPECT_EQ(S_OK, model.InsertListIterator(&forgetful));
    EXPECT_EQ(2, model.GetNbListIterator());
  }
  // One call each, also for the iterator that stayed registered: the model does not call it again
  // to make it leave.
  EXPECT_EQ(1, iterator.Released);
  EXPECT_EQ(1, forgetful.Released);
}

TEST_F(Registry, OrphansKeepTheirItemAlive) {
  auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 3,
                                                             nullptr, nullptr);
  // The raw pointer stays usable after the handle's block ends only because the orphan registry
  // holds a reference of its own.
  TestDataRoot* raw = new TestDataRoot(9, 1);
  {
    DataH h(raw);
    EXPECT_EQ(S_OK, model->InsertOrphanModelData(raw));
  }
  // The count is absolute, so the static counter must be 0 when the case starts.
  EXPECT_EQ(0, TestDataRoot::s_Destroyed);
  EXPECT_TRUE(raw->IsOrphan());
  EXPECT_EQ(1, model->GetNbOrphanModelData());
  // Taken before the removal, because the registry gives up its reference there. Without this
  // handle the item would be destroyed and the checks on raw below would read freed memory.
  DataH h(raw);
  EXPECT_EQ(S_OK, model->RemoveOrphanModelData(raw));
  EXPECT_FALSE(raw->IsOrphan());
  EXPECT_EQ(0, model->GetNbOrphanModelData());
  EXPECT_DEATH(model->RemoveOrphanModelData(raw),
               "AssertionFailed:aDataRootPtr && aDataRootPtr->IsOrphan\\(\\)");
  h.Nullify();
  EXPECT_EQ(1, TestDataRoot::s_Destroyed);
}

TEST_F(Registry, CurrentModelOfAnItem) {
  auto a = KOVNewUnsharedModel(3);
  // Created while a is current, which ties the item to a. Making b afterwards changes the current
  // model but not the item's answer, and neither does having no current model at all.
  DataH item(new TestDataRoot(1, 1));
  auto b = KOVNewUnsharedModel(3);
  EXPECT_EQ(b.get(), KOVOxaModelFieldModel::GetCurrentFieldModel());
  EXPECT_EQ(a.get(), KOVOxaModelFieldModel::GetCurrentFieldModel(*item)); // its own model
  KOVOxaModelFieldModel::SetCurrentFieldModel(nullptr);
  EXPECT_EQ(a.get(), KOVOxaModelFieldModel::GetCurrentFieldModel(*item));
  EXPECT_EQ(a.get(), item->GetFieldModel());
  KOVOxaModelFieldModel::SetCurrentFieldModel(a.get());
  item.Nullify();
}

TEST_F(Registry, ModelTagsWrapToTheLowestFreeTag) {
  KOVOxaModelFieldModelManager& manager = KOVOxaModelFieldModelManager::GetFieldModelManager();
  auto first = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 1,
                                                             nullptr, nullptr);
  auto second = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 1,
                                                              nullptr, nullptr);
  EXPECT_EQ(1u, second->GetModelTag());
  // Tags 2 to 65534 are taken and given back one after the other (but 60000, kept); 100, 200...
  // grow the array.
  std::unique_ptr<KOVOxaModelFieldModelShared> high;
  // Freed tags are not reused while the counter can still rise: each model dies at the end of its
  // turn, yet the next one gets the following tag.
  for (unsigned tag = 2; tag < 65535; ++tag) {
    auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 1,
                                                               nullptr, nullptr);
    ASSERT_EQ(tag, model->GetModelTag());
    ASSERT_EQ(model.get(), manager.GetFieldModelFromTag(tag));
    if (tag == 60000)
      high = std::move(model);
  }
  // Frees tag 1 before the next model is made. The tags are used up to 65534, so the search starts
  // again from the bottom: 0 is held by first, 1 is free and goes to wrapped, and 2 goes to next.
  second.reset();
  KOVOxaModelFieldModelShared wrapped(KOVSimulationFieldModelType_Last, 1, nullptr, nullptr);
  EXPECT_EQ(1u, wrapped.GetModelTag());
  KOVOxaModelFieldModelShared next(KOVSimulationFieldModelType_Last, 1, nullptr, nullptr);
  EXPECT_EQ(2u, next.GetModelTag());
  EXPECT_EQ(first.get(), manager.GetFieldModelFromTag(0));
  // The four are first (0), wrapped (1), next (2) and high (60000).
  EXPECT_EQ(4u, manager.GetNbFieldModel());
  // The kept model now sits above the last tag: its data roots still take its tag.
  KOVOxaModelFieldModel::SetCurrentFieldModel(high.get());
  KOVOxaModelRootHandler_KOVOxaModelDataRoot item(new TestDataRoot(1, 1));
  EXPECT_EQ(S_OK, item->SetModelTag(60000));
  EXPECT_EQ(60000u, item->GetModelTag());
  item.Nullify();
}

TEST_F(Registry, ManagerFatalPaths) {
  KOVOxaModelFieldModelManager& manager = KOVOxaModelFieldModelManager::GetFieldModelManager();
  // No model has been made yet, so even tag 0 is not below the last tag.
  EXPECT_DEATH(manager.GetFieldModelFromTag(0), "AssertionFailed:iFieldModelTag >=0");
  {
    KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 3, nullptr, nullptr);
    // Any non-null value will do: the call must stop on its check that the output pointer comes in
    // null, before using it.
    const KOVOxaModelFieldModel** all = reinterpret_cast<const KOVOxaModelFieldModel**>(&manager);
    EXPECT_DEATH(manager.GetAllFieldModelInSession(all),
                 "AssertionFailed:oAllFieldModelInSession == NULL");
    EXPECT_EQ(E_FAIL, manager.AddFieldModel(nullptr));
    KOVTestResetErrors();
    EXPECT_EQ(E_FAIL, manager.AddFieldModel(&model)); // already registered under its UUID
    EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
    KOVTestResetErrors();
  }
  // With the model gone there is nothing to list, and the output pointer is left null instead of
  // pointing to an empty array.
  const KOVOxaModelFieldModel** none = nullptr;
  EXPECT_EQ(0, manager.GetAllFieldModelInSession(none));
  EXPECT_EQ(nullptr, none);
}

TEST_F(Registry, CollectAllocatorPoolsAreFlushedApart) {
  auto model = KOVNewUnsharedModel(3);
  auto* services = const_cast<KOVOxaModelMemoryServices*>(model->GetModelMemoryServices());
  // Taken before the collect allocator is switched on, to have the pool of the normal set for
  // comparison.
  void* normal = model->GetPool(KOVOxaModelClassTypeList);
  ASSERT_NE(nullptr, normal);
  KOVOxaModelFieldModel::SetCollectAllocatorActivity(1);
  EXPECT_TRUE(KOVOxaModelFieldModel::IsActiveCollectAllocator());
  ListH temporary(new KOVOxaModelList(KOVOxaListTypeUser, 0));
  void* collect = model->GetPool(KOVOxaModelClassTypeList);
  EXPECT_NE(nullptr, collect);
  EXPECT_NE(normal, collect);
  EXPECT_EQ(collect, KOVSysPoolOfBlock(temporary.GetAccess()));
  testing::internal::CaptureStdout();
  // The temporary list still occupies its block, so the reset is refused and the pool stays where
  // it was. Once the list is released the same call succeeds and the pool is gone.
  EXPECT_EQ(E_FAIL, services->ResetPools());
  testing::internal::GetCapturedStdout();
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "HadLeakingPool");
  EXPECT_EQ(collect, model->GetPool(KOVOxaModelClassTypeList));
  temporary.Nullify();
  EXPECT_EQ(S_OK, services->ResetPools());
  EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeList));
  // A block left in set 1 is flushed with the services, after the model's reset.
  temporary = new KOVOxaModelList(KOVOxaListTypeUser, 0);
  // Pool lookups follow the switch. Back at 0 they find the normal pool again, the same one as at
  // the start, so the reset of the collect set did not touch it.
  KOVOxaModelFieldModel::SetCollectAllocatorActivity(0);
  EXPECT_TRUE(model->IsPoolAllocated(KOVOxaModelClassTypeList));
  EXPECT_EQ(normal, model->GetPool(KOVOxaModelClassTypeList));
  temporary.Nullify();
}

TEST_F(Registry, LeakingPoolOfSetZeroIsOnlyTraced) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  {
    KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 3, nullptr, nullptr);
    auto* services = const_cast<KOVOxaModelMemoryServices*>(model.GetModelMemoryServices());
    // Allocated with the collect allocator off, so the block lies in the normal set. A live block
    // there makes the reset trace a warning but still return S_OK, whereas in the collect set it
    // is an error.
    ListH list(new KOVOxaModelList(KOVOxaListTypeUser, 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(S_OK, services->ResetPools());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              capture.Text().find("    WARNING *********** MemoryService : UnShared Allocator "
                                  "ModelTag = 0 (Pool Number 0) is leaking !!!!"));
  }
}

TEST_F(Registry, FieldModelInvariants) {
  // The limit is tested from both sides: 16384 stops the program and 16383 is accepted.
  EXPECT_DEATH(
      KOVOxaModelFieldModelUnshared(KOVSimulationFieldModelType_Last, 16384, nullptr, nullptr),
      "AssertionFailed:_ModelMaxPhysicalType <= KOVOxaModelPhysicalTypeMax");
  KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 16383, nullptr, nullptr);
  // With 1 as argument the answer is one past the last tag: 1 on a new model and 11 once the last
  // tag is 10. The last tag may not go down, so 9 after 10 is fatal, but only in the child
  // process; here it stays 10.
  EXPECT_EQ(1u, model.GetModelDataLastTag(1));
  EXPECT_EQ(S_OK, model.SetModelDataLastTag(10));
  EXPECT_DEATH(model.SetModelDataLastTag(9), "AssertionFailed:iModelLastTag >= _ModelDataLastTag");
  EXPECT_EQ(11u, model.GetModelDataLastTag(1));
  // Built directly and never added to the model's collection, so the search finds nothing, which
  // is fatal and not a returned error.
  DataH stranger(new TestDataRoot(1, 1));
  EXPECT_DEATH(model.FindInModelDataCollection(stranger),
               "AssertionFailed:\\(aModelPos = \\(\\*_ModelDataCollection\\).Find");
  DataH empty;
  EXPECT_DEATH(model.FindInModelDataCollection(empty), "AssertionFailed:!aModelData.IsNull\\(\\)");
  stranger.Nullify();
}

TEST_F(Registry, ResizeTimingTraceFollowsItsSwitch) {
  auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 3,
                                                             nullptr, nullptr);
  KOVOxaModelDataRootCollection* collection = model->GetModelDataCollection();
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  // The call returns the previous state of the switch: 1 here, as timing starts switched on, and 0
  // at the next call, which switches it on again.
  EXPECT_EQ(1, collection->DumpResizeStasistic(0));
  collection->ResizeUp();
  EXPECT_EQ(32u, collection->GetHasherModuleFactor());
  EXPECT_EQ("", capture.Text());
  EXPECT_EQ(0, collection->DumpResizeStasistic(1));
  collection->ResizeDown();
  EXPECT_EQ(16u, collection->GetHasherModuleFactor());
  // Position 0 means that the trace begins with the Down message, so the earlier ResizeUp wrote
  // nothing.
  EXPECT_EQ(0u, capture.Text().find("KOVOxaModelDataRootCollection::Resize(Down) : CPU ="));
  EXPECT_NE(std::string::npos, capture.Text().find(" ms - ELAPSED ="));
  EXPECT_NE(std::string::npos, capture.Text().find(" ms.\n"));
  collection->ResizeDown(); // at the minimum: nothing
  EXPECT_EQ(16u, collection->GetHasherModuleFactor());
}

TEST_F(Registry, ThrowModeLeavesDestructorsQuiet) {
  KOVSetEnv("TRACE_EXPLICIT", "THROW");
  KOVOxaModelList* leaked = nullptr;
  {
    KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 3, nullptr, nullptr);
    KOVOxaModelFieldModel::SetCollectAllocatorActivity(1);
    // The model's destructor meets this leak while errors are set to throw. An exception leaving a
    // destructor, which is noexcept by default, would end the program, so reaching the lines after
    // the block is the main check.
    leaked = new KOVOxaModelList(KOVOxaListTypeUser, 0); // never released: set 1 leaks
  }
  KOVOxaModelFieldModel::SetCollectAllocatorActivity(0);
  // The throw mode must be on again after the destructor, not just switched off for good.
  EXPECT_EQ(1, KOVOxaGetErrorThrowMode());
  // The leaked list's pool outlived the model. Deleting the whole pool gives the block back
  // without running the list's release.
  KOVSysDeletePool(KOVSysPoolOfBlock(leaked));
}

TEST_F(Registry, ManagerErrorTextsAndTagBounds) {
  KOVOxaModelFieldModelManager& manager = KOVOxaModelFieldModelManager::GetFieldModelManager();
  auto a = KOVNewUnsharedModel(3);
  auto b = KOVNewUnsharedModel(3);
  EXPECT_EQ(E_FAIL, manager.AddFieldModel(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(E_FAIL, manager.RemoveFieldModel(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
  EXPECT_EQ(E_FAIL, manager.ChangeFieldModelID(nullptr, KOVUuid()));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aFieldModel");
  EXPECT_EQ(E_FAIL, manager.AddFieldModel(b.get()));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "aHashTable->Insert((void*)iFieldModel) != 1");
  EXPECT_EQ(b.get(), manager.GetFieldModelFromTag(1)); // the refused second entry changed nothing
  // UUIDs are unique among registered models: b cannot take the one a holds, and the insertion
  // under the new key is what fails.
  EXPECT_EQ(E_FAIL, b->SetModelUUID(a->GetModelUUID()));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "(anInsertResult = aHashTable->Insert((void*)aFieldModel)) != 1");
  // A tag at or above the last tag is out of range, also inside the allocated array; a tag
  // below it whose model is gone is an empty entry.
  EXPECT_DEATH(manager.GetFieldModelFromTag(2),
               "AssertionFailed:iFieldModelTag >=0 && iFieldModelTag < "
               "KOVOxaModelFieldModel::GetModelLastTag\\(\\)");
  // Tag 0 is now below the last tag but its entry is empty, so a different assertion fires than
  // for tag 2. The tag of b does not move down.
  a.reset();
  EXPECT_DEATH(manager.GetFieldModelFromTag(0),
               "AssertionFailed:_FieldModelInstances\\[iFieldModelTag\\]");
  EXPECT_EQ(b.get(), manager.GetFieldModelFromTag(1));
}

namespace {
// A data root that can carry the orphan bit without being registered.
class MarkedDataRoot : public TestDataRoot {
public:
  using TestDataRoot::TestDataRoot;
  // Sets the bit alone, with no registry entry behind it. RemoveOrphanModelData asserts IsOrphan
  // first, so this is how a test gets past that check to the errors returned for a missing
  // registry or a missing entry.
  void MarkOrphan() { SetOrphan(); }
  void UnMarkOrphan() { UnSetOrphan(); }
};
} // namespace

// The recorded texts of every registry refusal, and the registries made and dropped on need.
TEST_F(Registry, RegistryRefusalTexts) {
  KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 3, nullptr, nullptr);
  ListH a, b;
  ASSERT_EQ(S_OK, model.GetModelDataFactory().CreateUserList(a));
  KOVOxaModelFieldModel::SetCurrentFieldModel(&model);
  // Built directly and not through the factory, so it is a user list that the registry does not
  // know.
  b = new KOVOxaModelList(KOVOxaListTypeUser, 0);
  EXPECT_EQ(E_FAIL, model.InsertListUser(a));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_ModelUserListHashTable->Locate(aListPtr)");
  // The refused second insertion must not take another reference, or the list would never be
  // freed.
  EXPECT_EQ(2u, a->GetReferenceCount()); // the caller's and the registry's one
  EXPECT_EQ(E_FAIL, model.RemoveListUser(b));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelUserListHashTable->Locate(aListPtr)");
  EXPECT_EQ(S_OK, model.RemoveListUser(a));
  EXPECT_EQ(E_FAIL, model.RemoveListUser(a));
  // Removing the last list dropped the registry, so the text now names the table itself and not
  // the Locate call, as it did for b.
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelUserListHashTable");
  ListH children(new KOVOxaModelList(KOVOxaListTypeChild, 0));
  EXPECT_DEATH(model.InsertListUser(children),
               "AssertionFailed:!iListUser.IsNull\\(\\) && iListUser->GetListType\\(\\) == "
               "KOVOxaListTypeUser");
  EXPECT_DEATH(model.RemoveListUser(ListH()), "AssertionFailed:!iListUser.IsNull\\(\\)");

  DataH registered(new MarkedDataRoot(1, 1));
  auto* marked = new MarkedDataRoot(2, 1);
  DataH stray(marked);
  marked->MarkOrphan();
  // No orphan was registered yet, so the table is missing. Registering another item creates it,
  // and the same call then fails on the lookup.
  EXPECT_EQ(E_FAIL, model.RemoveOrphanModelData(marked));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelOrphanDataHashTable");
  EXPECT_EQ(S_OK, model.InsertOrphanModelData(registered.GetAccess()));
  EXPECT_EQ(E_FAIL, model.RemoveOrphanModelData(marked));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelOrphanDataHashTable->Locate(aDataRootPtr)");
  EXPECT_DEATH(model.InsertOrphanModelData(registered.GetAccess()),
               "AssertionFailed:iOrphanModelData && !iOrphanModelData->IsOrphan\\(\\)");
  EXPECT_DEATH(model.InsertOrphanModelData(nullptr), "AssertionFailed:iOrphanModelData && ");
  EXPECT_EQ(S_OK, model.RemoveOrphanModelData(registered.GetAccess()));
  EXPECT_EQ(0, model.GetNbOrphanModelData());

  TestIterator iterator(&model), other(&model);
  EXPECT_EQ(E_FAIL, model.RemoveListIterator(&iterator));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelListIteratorHashTable");
  // Both members have the same signature, so one loop through member pointers checks that they
  // refuse null alike, here with no iterator registry in place.
  for (auto call :
       {&KOVOxaModelFieldModel::InsertListIterator, &KOVOxaModelFieldModel::RemoveListIterator}) {
    EXPECT_EQ(E_FAIL, (model.*call)(nullptr));
    KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iListIterator");
  }
  EXPECT_EQ(S_OK, model.InsertListIterator(&iterator));
  EXPECT_EQ(E_FAIL, model.InsertListIterator(&iterator));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "(_ModelListIteratorHashTable->Insert((void*)iListIterator) != 1)");
  // Iterators differ from lists and orphans here: removing an unknown one is an error only when
  // there is no registry at all.
  EXPECT_EQ(S_OK, model.RemoveListIterator(&other)); // not there: ignored
  EXPECT_EQ(1, model.GetNbListIterator());
  EXPECT_EQ(S_OK, model.RemoveListIterator(&iterator));
  EXPECT_EQ(0, model.GetNbListIterator());
  EXPECT_EQ(E_FAIL, model.RemoveListIterator(&iterator)); // the empty registry is gone
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_ModelListIteratorHashTable");
  // Takes back the bit set by hand before the handles let the item go, as no registry entry stands
  // behind it.
  marked->UnMarkOrphan();
}
