/*
 * Google Test suite for the field model layer: reference-counted handles, memory pools, the model
 * registry, the hashed data collection and the physical type tables. Tests build a model, or a
 * stand-alone collection or convertor, act on it and read back counts, indices, recorded errors
 * and trace text. New model objects take their memory from the current field model, so a model has
 * to be current before an object is made. The current model, tags, last error, trace flags and
 * dump switches are shared by the whole process, so tests clear an expected error before going on
 * and check what a destroyed model leaves behind. Death tests run in a child process and leave the
 * parent's state alone.
 */
#include "ModelTestSupport.h"

#include "KOVEnv.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelFieldModelShared.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListMember.h"
#include "KOVOxaTraces.h"
#include "KOVSysPool.h"

#include <memory>
#include <new>
#include <string>

// The shared memory services are made with a non-throwing new, which the platform cannot make
// fail: this program's replacement refuses while a test asks it to, and otherwise forwards to
// the throwing form (so that its blocks stay those the ordinary delete frees).
static bool s_RefuseNothrowNew = false;
void* operator new(std::size_t iSize, const std::nothrow_t&) noexcept {
  // The flag acts on the whole program, not on one class: while it is set, any non-throwing new
  // answers null. A test should keep it set around the one construction it wants to fail and clear
  // it straight after.
  if (s_RefuseNothrowNew)
    return nullptr;
  // The function is noexcept, so an exception from the throwing form would end the program if it
  // got out. Catching it here turns it into the null result that callers of the non-throwing form
  // test for.
  try {
    return ::operator new(iSize);
  } catch (...) {
    return nullptr;
  }
}

namespace {
// Holds no model itself: each test makes its own, so tags and pools start afresh and destruction
// can be part of what is tested. The helpers are static and act on the model they are handed.
class ModelFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    TestDataRoot::Register();
  }
  // iMax is the highest physical type the model accepts, so with the default the valid types run
  // from 1 to 10. The new model is also left current, which is why tests can create lists right
  // after this call.
  static std::unique_ptr<KOVOxaModelFieldModelUnshared> Unshared(unsigned iMax = 10) {
    return KOVNewUnsharedModel(iMax);
  }
  // Counts blocks per pool, not per class. Several class types share one pool, so the result
  // includes blocks of other classes and means something only as a difference from an earlier
  // reading.
  static size_t LiveBlocks(KOVOxaModelFieldModel& iModel, KOVOxaModelClassType iClassType) {
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(iModel.GetPool(iClassType)), nullptr, &info, 1);
    return info.LiveBlocks;
  }
  static DataH Insert(KOVOxaModelFieldModel& iModel, unsigned iTag, int iType) {
    // Must come before the new: the data root's memory is taken from the pool of the current
    // model. The model stays current after the call, so a test with two models must not rely on
    // the earlier one still being selected.
    KOVOxaModelFieldModel::SetCurrentFieldModel(&iModel);
    DataH h(new TestDataRoot(iTag, iType));
    iModel.InsertInModelDataCollection(h);
    return h;
  }
};
} // namespace

TEST_F(ModelFixture, RootHeaderLayoutAndKinds) {
  auto model = Unshared();
  ListH list(new KOVOxaModelList(KOVOxaListTypeApplyBy, 0));
  EXPECT_EQ(KOVOxaModelClassTypeList, list->GetClassType());
  // A new object starts with a count of 0 and the handle adds the one reference seen here. An
  // object that never meets a handle is therefore not deleted by counting.
  EXPECT_EQ(1u, list->GetReferenceCount());
  EXPECT_EQ(3, list->GetListType());
  EXPECT_EQ(KOVOxaListElementDataTypeOther, list->GetListElementDataType());
  EXPECT_FALSE(list->IsLocked());
  EXPECT_TRUE(list->IsAKindOf(KOVOxaModelClassTypeRoot));
  EXPECT_FALSE(list->IsAKindOf(KOVOxaModelClassTypeDataRoot));
  EXPECT_FALSE(list->IsAKindOf(KOVOxaModelClassTypeValuesArea)); // beyond the map: 0
  DataH set(new TestDataRoot(7, 2));
  EXPECT_TRUE(set->IsAKindOf(KOVOxaModelClassTypeDataRoot));
  EXPECT_TRUE(set->IsInheritedFromDataRoot());
  EXPECT_EQ(KOVOxaListElementDataTypeDataRoot, set->GetListElementDataType());
  EXPECT_EQ(model->GetModelTag(), set->GetModelTag());
  EXPECT_EQ(7u, set->GetDataTag());
  EXPECT_EQ(2, set->GetPhysicalType());
  int ones = 0;
  for (auto& row : KOVOxaModelRoot::_IsAKindOfMap)
    for (unsigned char cell : row)
      ones += cell;
  // The total pins the whole table at once: one cell switched on or off changes 44 even if the
  // single cells checked below still match. Adding a class type or changing a parent means
  // updating this number.
  EXPECT_EQ(44, ones);
  EXPECT_TRUE(KOVOxaModelRoot::_IsAKindOfMap[16][11]);
  EXPECT_FALSE(KOVOxaModelRoot::_IsAKindOfMap[16][15]);
  EXPECT_TRUE(KOVOxaModelRoot::_IsAKindOfMap[12][7]);
  EXPECT_TRUE(KOVOxaModelRoot::_IsAKindOfMap[17][13]);
}

TEST_F(ModelFixture, HandlesCountAndDeleteAtLastRelease) {
  auto model = Unshared();
  // A fresh model already keeps lists of its own in this pool, so the test compares with this
  // starting figure instead of with zero.
  const size_t before = LiveBlocks(*model, KOVOxaModelClassTypeList);
  {
    ListH a(new KOVOxaModelList(KOVOxaListTypeUser, 0));
    EXPECT_EQ(before + 1, LiveBlocks(*model, KOVOxaModelClassTypeList));
    {
      ListH b(a);
      EXPECT_EQ(2u, a->GetReferenceCount());
      RootH r(a.GetAccess());
      ListH c(r); // checked conversion from the general handle
      // The four references are a, b, r and c. The general handle r took its own from a raw
      // pointer, which shows that a handle built from a pointer adds a reference instead of
      // adopting one.
      EXPECT_EQ(4u, a->GetReferenceCount());
      ListH& same = c;
      // Three assignments of the object c already holds: from itself, from a raw pointer and from
      // a general handle. Each must leave the count where it was; an unbalanced release would show
      // as 3, a lost one as 5. The alias makes the self-assignment go through an ordinary
      // reference.
      c = same;
      c = c.GetAccess();
      c = r;
      EXPECT_EQ(4u, a->GetReferenceCount());
    }
    EXPECT_EQ(1u, a->GetReferenceCount());
    RootH empty;
    // The type check of the conversion applies to a held object. An empty general handle has none
    // to check, so it converts to an empty typed handle instead of stopping the program.
    ListH fromEmpty(empty);
    EXPECT_TRUE(fromEmpty.IsNull());
    EXPECT_EQ(nullptr, fromEmpty.GetAccess());
  }
  EXPECT_EQ(before, LiveBlocks(*model, KOVOxaModelClassTypeList));
}

TEST_F(ModelFixture, DataRootSurvivesWhileAutoDeleteIsOff) {
  auto model = Unshared();
  // The call returns the previous setting, hence 1 here and 0 when it is switched back below. The
  // setting belongs to the class, not to one object, so a test that turns it off has to restore
  // it.
  EXPECT_EQ(1, KOVOxaModelRoot::ManageAutoDelete(0));
  // The raw pointer is kept because the handle below gives up its reference while the object lives
  // on. Without it nothing could reach the object again to check or delete it.
  TestDataRoot* raw = new TestDataRoot(1, 1);
  {
    DataH h(raw);
    h.Nullify();
  }
  EXPECT_EQ(0, TestDataRoot::s_Destroyed);
  EXPECT_EQ(0u, raw->GetReferenceCount());
  EXPECT_EQ(0, KOVOxaModelRoot::ManageAutoDelete(1));
  // Switching deletion back on does not collect objects already at 0. The object goes when its
  // count next falls to 0, so a handle has to take it and release it once more.
  DataH again(raw);
  again.Nullify();
  EXPECT_EQ(1, TestDataRoot::s_Destroyed);
}

TEST_F(ModelFixture, FatalPaths) {
  auto model = Unshared();
  // Takes a plain int so that the tests can pass numbers that are not valid class types. Its
  // objects live on the stack, so the constructor's checks are reached without a pool or a
  // matching operator new.
  struct Bad : KOVOxaModelRoot {
    explicit Bad(int iType) : KOVOxaModelRoot((KOVOxaModelClassType)iType) {}
  };
  // 5 and 18 lie inside the range of class types but are refused for a root object, with the bare
  // text 0. The value 64 further down is out of range and fails an earlier condition with its own
  // text.
  EXPECT_DEATH({ Bad b(5); }, "AssertionFailed:0");
  EXPECT_DEATH({ Bad b(18); }, "AssertionFailed:0");
  EXPECT_DEATH({ Bad b(64); }, "AssertionFailed:iClassType >= 0 && iClassType <= "
                               "KOVOxaModelRootClassTypeMax");
  // The expected texts are regular expressions, so the star and the parentheses of the assertion
  // are escaped. Here a data root travels through a general handle, which accepts it, and is
  // stopped when a list handle is built from that handle.
  EXPECT_DEATH(
      {
        DataH d(new TestDataRoot(1, 1));
        RootH r(d.GetAccess());
        ListH l(r);
      },
      "AssertionFailed:\\(\\*aHandler\\).IsAKindOf\\(ClassType\\)");
  EXPECT_DEATH(
      {
        ListH l;
        l->GetListType();
      },
      "AssertionFailed:_myObject != KOVOxaModelRootNULL && !_myObject->IsKilled\\(\\)");
  // Clearing the current model happens in the child process of the death test. The parent still
  // has its model current for the checks that follow.
  EXPECT_DEATH(
      {
        KOVOxaModelFieldModel::SetCurrentFieldModel(nullptr);
        new KOVOxaModelList(KOVOxaListTypeParent, 0);
      },
      "AssertionFailed:KOVOxaModelFieldModel::_CurrentFieldModel");
  // An 8-bit count that would wrap stops the program.
  struct Element : KOVOxaModelRoot {
    KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListElement)
    Element() : KOVOxaModelRoot(KOVOxaModelClassTypeListElement) {}
  };
  // The vector first turns e into a temporary handle, which brings the count to 1. 254 copies
  // raise it to 255, and the next copy finds the count no longer below 255 and stops. The list
  // case below works the same way with 65535 as the limit.
  EXPECT_DEATH(
      {
        KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
        Element* e = new Element();
        std::vector<KOVOxaModelRootHandler_KOVOxaModelRoot> handles(256, e);
      },
      "AssertionFailed:ReferenceCount < 255");
  // So does a list's 16-bit count.
  EXPECT_DEATH(
      {
        KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
        KOVOxaModelList* list = new KOVOxaModelList(KOVOxaListTypeUser, 0);
        std::vector<ListH> handles(65536, list);
      },
      "AssertionFailed:ReferenceCount < 65535");
}

TEST_F(ModelFixture, TagsManagerAndHandlers) {
  // Declared outside the block so that it outlives both models; the checks after the block need it
  // to see what a handler answers once its model is gone.
  KOVOxaModelFieldModelHandler* handler = nullptr;
  {
    auto a = Unshared();
    auto b = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_FEM, 10,
                                                           nullptr, nullptr);
    // Tags are handed out in order of construction, starting from 0 when no model exists. This
    // holds only if the tests before this one have destroyed their models.
    EXPECT_EQ(0u, a->GetModelTag());
    EXPECT_EQ(1u, b->GetModelTag());
    KOVOxaModelFieldModelManager& manager = KOVOxaModelFieldModelManager::GetFieldModelManager();
    EXPECT_EQ(a.get(), manager.GetFieldModelFromTag(0));
    EXPECT_EQ(b.get(), manager.GetFieldModelFromID(b->GetModelUUID()));
    EXPECT_EQ(nullptr, manager.GetFieldModelFromID(KOVUuid()));
    const KOVOxaModelFieldModel** all = nullptr;
    EXPECT_EQ(2, manager.GetAllFieldModelInSession(all));
    EXPECT_EQ(a.get(), all[0]);
    EXPECT_EQ(b.get(), all[1]);
    // The manager returns the array through the pointer and the caller owns it, so it is freed
    // with delete[]. The models it points to still belong to a and b.
    delete[] all;
    EXPECT_STREQ("UnShared Allocator ModelTag = 0",
                 a->GetModelMemoryServices()->GetMemoryServicesIdentifier());
    EXPECT_STREQ("Shared Allocator", b->GetModelMemoryServices()->GetMemoryServicesIdentifier());
    // A duplicate UUID is refused and the model stays registered under its own.
    EXPECT_EQ(E_FAIL, b->SetModelUUID(a->GetModelUUID()));
    EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
    EXPECT_EQ(b.get(), manager.GetFieldModelFromID(b->GetModelUUID()));
    // The refusal above leaves its error recorded. It is cleared here so that later checks see
    // only errors raised after this point.
    KOVTestResetErrors();
    KOVUuid fresh;
    EXPECT_EQ(S_OK, b->SetModelUUID(fresh));
    EXPECT_EQ(b.get(), manager.GetFieldModelFromID(fresh));
    EXPECT_EQ(E_FAIL, b->SetModelType(KOVSimulationFieldModelType_FEM)); // set at construction
    KOVTestResetErrors();
    // This model was built without a type, so its first setting succeeds. The type can be set
    // once: repeating the very same value is refused as well.
    EXPECT_EQ(S_OK, a->SetModelType(KOVSimulationFieldModelType_FEM));
    EXPECT_EQ(E_FAIL, a->SetModelType(KOVSimulationFieldModelType_FEM));
    // The returned handler carries a reference for the caller, on top of the one the model holds,
    // and the caller must release it. That reference keeps the handler alive after the model's
    // end.
    handler = a->GetModelHandler();
    EXPECT_EQ(a.get(), handler->GetFieldModelPtr());
  }
  // The model's destruction cleared the pointer inside the handler. Code that keeps a handler can
  // therefore find out that the model has gone by testing for null, instead of holding a dangling
  // model pointer.
  EXPECT_EQ(nullptr, handler->GetFieldModelPtr());
  // Release returns the number of references left. At 0 the last one has been given back, so the
  // handler must not be used after this.
  EXPECT_EQ(0, handler->Release());
  // With both models gone the tag counter is back at 0, so the next model gets tag 0 again. A tag
  // identifies a model only while that model lives.
  EXPECT_EQ(0u, KOVOxaModelFieldModel::_FieldModelLastTag);
  auto c = Unshared();
  EXPECT_EQ(0u, c->GetModelTag());
  EXPECT_EQ(nullptr, KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
}

TEST_F(ModelFixture, HandlerReleasedAtZeroStops) {
  auto a = Unshared();
  KOVOxaModelFieldModelHandler* handler = a->GetModelHandler(); // the model's and ours
  // Only a wrapped count leaves a live handler at 0; the release that follows must not wrap it
  // back.
  EXPECT_DEATH(
      {
        for (unsigned int i = 2; i != 0; ++i)
          handler->AddRef();
        handler->Release();
      },
      "AssertionFailed:ReferenceCount > 0");
  // The loop ran in the child process, so here the count is still 2. Giving back our reference
  // leaves the model's, hence 1.
  EXPECT_EQ(1, handler->Release());
}

TEST_F(ModelFixture, SharedServicesLiveWithTheLastSharedModel) {
  auto a = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 5,
                                                         nullptr, nullptr);
  auto b = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 5,
                                                         nullptr, nullptr);
  EXPECT_EQ(a->GetModelMemoryServices(), b->GetModelMemoryServices());
  KOVOxaModelMemoryServices* services =
      KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices;
  // AddRef returns the new count, so adding and at once releasing a reference reads it without
  // lasting effect: two models plus this one make 3, and the release reports 2. The pair must stay
  // balanced or the services would outlive their models.
  EXPECT_EQ(3u, services->AddRef()); // one reference per live shared model
  EXPECT_EQ(2u, services->Release());
  // The pool address is remembered to show that destroying one shared model neither destroys nor
  // rebuilds the pools the other still uses.
  void* pool = b->GetPool(KOVOxaModelClassTypeList);
  a.reset();
  EXPECT_EQ(services, KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
  EXPECT_EQ(pool, b->GetPool(KOVOxaModelClassTypeList));
  EXPECT_EQ(2u, services->AddRef());
  EXPECT_EQ(1u, services->Release());
  // An unshared model built next takes the next tag and pools of its own.
  auto c = Unshared();
  // The tag that a gave up is not handed out again while b lives; numbering continues after b.
  // Reusing it earlier would make the tag order disagree with the order of construction.
  EXPECT_EQ(b->GetModelTag() + 1, c->GetModelTag());
  EXPECT_NE(pool, c->GetPool(KOVOxaModelClassTypeList));
  EXPECT_EQ("UnShared Allocator ModelTag = " + std::to_string(c->GetModelTag()),
            c->GetModelMemoryServices()->GetMemoryServicesIdentifier());
  // The last shared model goes while the unshared c is still alive. The shared services go with
  // it, since an unshared model has services of its own and holds no reference to these.
  b.reset();
  EXPECT_EQ(nullptr, KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
  // A later shared model builds fresh services.
  auto d = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 5,
                                                         nullptr, nullptr);
  ASSERT_NE(nullptr, KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
  EXPECT_EQ(d->GetModelMemoryServices(),
            KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
  EXPECT_TRUE(d->IsPoolAllocated(KOVOxaModelClassTypeList));
}

TEST_F(ModelFixture, SharedModelWithoutServicesFailsItsAllocations) {
  // make_unique uses the throwing form of new, so the model object itself is still built. What
  // fails is the creation of the shared memory services inside its constructor.
  s_RefuseNothrowNew = true;
  auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 5,
                                                             nullptr, nullptr);
  s_RefuseNothrowNew = false;
  // The error is recorded; publishing it would have needed the refused new as well.
  EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  KOVTestResetErrors();
  // The constructor does not throw, so the caller gets a model that exists but cannot allocate.
  // Its queries answer null or false, and a direct request for a pool returns E_FAIL and records
  // the missing services.
  EXPECT_FALSE(model->IsInitialized());
  EXPECT_EQ(nullptr, model->GetModelMemoryServices());
  EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeList));
  EXPECT_EQ(nullptr, model->GetPool(KOVOxaModelClassTypeList));
  EXPECT_EQ(E_FAIL, model->AllocatePool(KOVOxaModelClassTypeList));
  KOVExpectError(KOVOxaErrorTypeBAD_ALLOCATION, "_ModelDataMemoryServicesReference");
  // Made current, the model answers a new object with the allocation error.
  KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
  // Starts at the value that means no error, so the comparison after the catch also fails when
  // nothing was thrown.
  KOVOxaErrorType thrown = KOVOxaErrorTypeOK;
  try {
    ListH list(new KOVOxaModelList(KOVOxaListTypeUser, 0));
  } catch (KOVError::ThrowSmartPtr& e) {
    auto* error = dynamic_cast<KOVOxaAnalysisErrors*>(e.Get());
    ASSERT_NE(nullptr, error);
    thrown = error->GetAnalysisErrorType();
  }
  EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, thrown);
  KOVTestResetErrors();
  // The model is taken out of the current slot before it is destroyed, so that no later allocation
  // can be directed to it.
  KOVOxaModelFieldModel::SetCurrentFieldModel(nullptr);
  model.reset();
  EXPECT_EQ(nullptr, KOVOxaModelFieldModelShared::_SharedKOVOxaModelMemoryServices);
}

TEST_F(ModelFixture, PhysicalTypeCountsAndLowerBounds) {
  auto model = Unshared();
  // The items get the indices 0, 1 and 2 with types 3, 5 and 3. Type 3 thus has two instances
  // starting at index 0, and type 5 has one at index 1. The removal of a below moves c from index
  // 2 to 0, so type 3 still starts at 0 and type 5 stays at 1.
  DataH a = Insert(*model, 1, 3), b = Insert(*model, 2, 5), c = Insert(*model, 3, 3);
  EXPECT_EQ(2u, model->GetNumberOfPhysicalTypeInstance(3));
  EXPECT_EQ(0u, model->GetPhysicalTypeInstanceLowerBound(3));
  EXPECT_EQ(1u, model->GetPhysicalTypeInstanceLowerBound(5));
  // The lock follows membership: insertion sets it and removal takes it off again, although the
  // handle keeps the object alive throughout.
  EXPECT_TRUE(a->IsLocked());
  EXPECT_EQ(2, model->FindInModelDataCollection(c));
  EXPECT_EQ(S_OK, model->RemoveFromModelDataCollection(a.GetAccess()));
  EXPECT_FALSE(a->IsLocked());
  EXPECT_EQ(0, model->FindInModelDataCollection(c)); // the last item moved into the hole
  EXPECT_EQ(1u, model->GetNumberOfPhysicalTypeInstance(3));
  EXPECT_EQ(0u, model->GetPhysicalTypeInstanceLowerBound(3));
  EXPECT_EQ(1u, model->GetNumberOfPhysicalTypeInstance(5));
  EXPECT_EQ(1u, model->GetPhysicalTypeInstanceLowerBound(5));
  // A type outside 1 to 10 also yields 0, the same answer as a valid type without instances. Only
  // the recorded error tells the two apart, so it is checked here and then cleared.
  EXPECT_EQ(0u, model->GetNumberOfPhysicalTypeInstance(0));
  EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  KOVTestResetErrors();
  EXPECT_EQ(0u, model->GetNumberOfPhysicalTypeInstance(11));
  KOVTestResetErrors();
  DataH found;
  EXPECT_EQ(S_OK, KOVOxaModelFieldModel::LinkWithTag(2, found, model.get()));
  EXPECT_EQ(b, found);
  // An unknown tag is not a failure: the call returns S_OK and empties the handle, even though it
  // held b before. Callers have to test the handle, not the return code.
  EXPECT_EQ(S_OK, KOVOxaModelFieldModel::LinkWithTag(99, found, model.get()));
  EXPECT_TRUE(found.IsNull());
  // With data in the collection the highest type can no longer change. Passing the value already
  // in force is accepted, while 20 is refused.
  EXPECT_EQ(S_OK, model->SetLastPhysicalType(10));
  EXPECT_EQ(E_FAIL, model->SetLastPhysicalType(20));
  KOVTestResetErrors();
}

TEST_F(ModelFixture, RegistriesAndReset) {
  // Both helpers are declared outside the block and so outlive the model, which releases its
  // references to them when it is destroyed. Their counts can then be read after that.
  TestMeshProvider provider;
  TestPathManager paths;
  KOVUuid uuid;
  {
    KOVOxaModelFieldModelUnshared model(KOVSimulationFieldModelType_Last, 10, &paths, nullptr);
    uuid = model.GetModelUUID();
    // One reference belongs to the test and one to the model. Once the model is gone the count
    // must be back at 1.
    EXPECT_EQ(2u, paths.GetRefCount());
    EXPECT_EQ(S_OK, model.SetFieldModelMeshProvider(&provider));
    EXPECT_EQ(E_FAIL, model.SetFieldModelMeshProvider(&provider));
    ListH list;
    EXPECT_EQ(S_OK, model.GetModelDataFactory().CreateUserList(list));
    EXPECT_EQ(1, model.GetNbListUser());
    // A list can be registered once. The refused second insertion must not add a reference, which
    // the count of 2 below confirms: one for the handle and one for the model.
    EXPECT_EQ(E_FAIL, model.InsertListUser(list));
    KOVTestResetErrors();
    EXPECT_EQ(2u, list->GetReferenceCount());
    DataH orphan = Insert(model, 5, 1);
    EXPECT_EQ(S_OK, model.InsertOrphanModelData(orphan.GetAccess()));
    EXPECT_TRUE(orphan->IsOrphan());
    // The returned handle is dropped at once, so the model alone keeps this data root alive.
    // Clearing the orphan handle next does the same for the other one, which lets the block's end
    // show that the model releases both.
    Insert(model, 6, 2);
    orphan.Nullify();
    // Handles declared after the model are destroyed before it, so keep and list let go first. The
    // objects they share must then be released by the model itself during its own destruction.
    ListH keep(list);
  }
  EXPECT_EQ(1, provider.Resets);
  EXPECT_EQ(1u, provider.GetRefCount());
  EXPECT_EQ(1u, paths.GetRefCount());
  EXPECT_EQ(2, TestDataRoot::s_Destroyed);
  // Insert had made this model current. Its destructor has to clear the slot, or the next
  // allocation would go to a destroyed model.
  EXPECT_EQ(nullptr, KOVOxaModelFieldModel::_CurrentFieldModel);
  EXPECT_EQ(nullptr,
            KOVOxaModelFieldModelManager::GetFieldModelManager().GetFieldModelFromID(uuid));
}

TEST_F(ModelFixture, FailingPoolThrowsAFreshAllocationError) {
  auto model = Unshared();
  // With 0 the very next allocation from this pool fails; -1 lifts the failure again. The pool
  // already exists because the fresh model stores its own lists there.
  KOVSysPoolFailAfter(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeList)), 0);
  ListH list;
  bool thrown = false;
  try {
    model->GetModelDataFactory().CreateUserList(list);
  } catch (KOVError::ThrowSmartPtr& e) {
    thrown = true;
    auto* error = dynamic_cast<KOVOxaAnalysisErrors*>(e.Get());
    ASSERT_NE(nullptr, error);
    EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, error->GetAnalysisErrorType());
  }
  EXPECT_TRUE(thrown);
  KOVSysPoolFailAfter(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeList)), -1);
}

TEST_F(ModelFixture, AllocationFailureIsRecordedAndTracedBeforeTheThrow) {
  auto model = Unshared();
  // A stale error published earlier must not be thrown in place of the allocation failure.
  auto* services = const_cast<KOVOxaModelMemoryServices*>(model->GetModelMemoryServices());
  // An invalid pool number serves as a quick way to leave an unrelated error behind. The type
  // thrown later is compared against it, so a throw that reused the published error would be
  // noticed.
  EXPECT_EQ(E_FAIL, services->InitPool(23));
  ASSERT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  KOVSysPoolFailAfter(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeList)), 0);
  ListH list;
  KOVOxaErrorType thrown = KOVOxaErrorTypeOK;
  try {
    model->GetModelDataFactory().CreateUserList(list);
  } catch (KOVError::ThrowSmartPtr& e) {
    auto* error = dynamic_cast<KOVOxaAnalysisErrors*>(e.Get());
    ASSERT_NE(nullptr, error);
    thrown = error->GetAnalysisErrorType();
  }
  KOVSysPoolFailAfter(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeList)), -1);
  EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, thrown);
  EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  // The failure has to arrive in three places: the exception, the last error and the published
  // error. They are checked separately because the stale error was present before the allocation
  // failed.
  EXPECT_EQ(KOVOxaErrorTypeBAD_ALLOCATION, KOVTakePublishedError().Type);
  EXPECT_NE(std::string::npos, capture.Text().find(" ->0")) << capture.Text();
  EXPECT_EQ(0, ErrorDepthHandler::_OxaDepth_); // every guard the throw left was unwound
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
  KOVTestResetErrors();
  // The next call starts clean.
  EXPECT_EQ(S_OK, model->GetModelDataFactory().CreateUserList(list));
}

TEST_F(ModelFixture, PoolErrorsAndReports) {
  auto model = Unshared();
  auto* services = const_cast<KOVOxaModelMemoryServices*>(model->GetModelMemoryServices());
  EXPECT_EQ(E_FAIL, services->InitPool(23));
  EXPECT_EQ(KOVOxaErrorTypeINVALID_CONDITION, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  KOVTestResetErrors();
  EXPECT_EQ(E_FAIL, KOVOxaModelMemoryServices::PoolInfos(model.get(), 23));
  KOVTestResetErrors();
  EXPECT_EQ(E_FAIL, KOVOxaModelMemoryServices::OptimizePool(model.get(), 30,
                                                            KOVOxaModelMemoryPoolOptimizeDefault));
  KOVTestResetErrors();
  // The cast chooses between two overloads. A null services pointer is an error with the type
  // NULL_POINTER, whereas a null field model, tried next, is accepted with S_OK.
  EXPECT_EQ(E_FAIL, KOVOxaModelMemoryServices::PoolInfos(
                        static_cast<const KOVOxaModelMemoryServices*>(nullptr), -1));
  EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  KOVTestResetErrors();
  EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(
                      static_cast<const KOVOxaModelFieldModel*>(nullptr), -1));
  // Asking for a pool that already exists succeeds and makes no second one, so callers need not
  // check first.
  EXPECT_EQ(S_OK, services->InitPool(KOVOxaModelClassTypeList));

  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  {
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(model.get(), -1));
    // Reports need both the trace flag and the dump switch. With the flag alone the call succeeds
    // and writes nothing.
    EXPECT_EQ("", capture.Text()); // no dump switch
  }
  KOVSetEnv("KOVOXAModelAllocatorDump", "ON");
  // Setting the environment variable is followed by this refresh so that the allocator takes up
  // the new value. The same pair is needed when the variable is removed.
  KOVOxaModelMemoryServices::RefreshAllocatorDump();
  KOVTraceCapture capture;
  EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(model.get(), -1));
  // A pool number of -2 asks for the summary over the pools, while -1 asks for the report without
  // choosing one pool.
  EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(model.get(), -2));
  EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::OptimizePool(model.get(), -1,
                                                          KOVOxaModelMemoryPoolOptimizeWithValue));
  const std::string& text = capture.Text();
  EXPECT_NE(std::string::npos, text.find("- MemoryServices : UnShared Allocator ModelTag = 0"));
  EXPECT_NE(std::string::npos, text.find("* Pool No : 0\n    Allocated Size in pool (Ko) = "));
  // No data root has been created in this model, and pool 1 is made when the first one needs it.
  // The report therefore lists it as not allocated.
  EXPECT_NE(std::string::npos, text.find("* Pool No : 1\n    Not allocated...."));
  EXPECT_NE(std::string::npos, text.find("* Summary of Alocated Memory in ModelPools"));
  EXPECT_NE(std::string::npos, text.find("*** END POOL OPTIMISATION"));
}

TEST_F(ModelFixture, CollectionGrowsShrinksAndFindsByTag) {
  auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 4,
                                                             nullptr, nullptr);
  KOVOxaModelDataRootCollection* collection = model->GetModelDataCollection();
  EXPECT_EQ(16u, collection->GetHasherModuleFactor());
  EXPECT_EQ(64u, collection->GetItemsPagesSize());
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  std::vector<DataH> items;
  // The types cycle through 1 to 4 because 1 + tag % 4 stays within the highest type 4 given to
  // the constructor: tag 3 gives 4 and tag 4 gives 1.
  for (unsigned tag = 1; tag <= 209; ++tag)
    items.push_back(Insert(*model, tag, 1 + tag % 4));
  EXPECT_EQ(32u, collection->GetHasherModuleFactor());
  EXPECT_NE(std::string::npos,
            capture.Text().find("KOVOxaModelDataRootCollection::Resize(Up) : CPU ="));
  // Pages hold 64 items, so 209 items fill three pages (192) and put 17 on a fourth.
  EXPECT_EQ(4u, collection->GetNbItemsPages());
  // Growing from 16 to 32 buckets moves entries to other buckets. Looking up each tag afterwards
  // shows that none was lost or left in a bucket where the search no longer looks.
  for (unsigned tag = 1; tag <= 209; ++tag) {
    DataH h;
    ASSERT_EQ(0, collection->FindFromKey(h, &tag));
    EXPECT_EQ(tag, h->GetDataTag());
  }
  while (items.size() > 20) {
    // Removing from the back takes away the last index each time, so no other item moves. That is
    // what lets the final loop expect the first 20 items at their original indices.
    model->RemoveFromModelDataCollection(items.back().GetAccess());
    items.pop_back();
  }
  EXPECT_EQ(16u, collection->GetHasherModuleFactor());
  // 16 buckets is the minimum for this collection, so shrinking is switched off on arrival there.
  EXPECT_FALSE(collection->IsResizeDownEnabled());
  EXPECT_EQ(1u, collection->GetNbItemsPages());
  unsigned absent = 500;
  // The handle starts with a real item in it, so the check below shows that a failed search
  // empties it instead of leaving the old item to be taken for a result.
  DataH h(items[0]);
  EXPECT_EQ(-1, collection->FindFromKey(h, &absent));
  EXPECT_TRUE(h.IsNull());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ((int)i, model->FindInModelDataCollection(items[i]));
}

TEST_F(ModelFixture, CollectionSizingByEstimate) {
  auto model = Unshared();
  struct Case {
    unsigned Estimate, Buckets, PageSize, Min;
    bool Up, Down;
  } cases[] = {{0, 16, 64, 16, 1, 0},
               {17, 17, 1024, 17, 1, 0},
               {1024, 1024, 1024, 1024, 1, 0},
               {100000, 100000, 1024, 65535, 1, 0},
               {300000, 0x3ffff, 1024, 65535, 0, 1}};
  for (const Case& c : cases) {
    KOVOxaModelDataRootCollection collection(
        KOVOxaModelDataRoot::Compare, KOVOxaModelDataRoot::CompareFromKey,
        KOVOxaModelDataRoot::Hash, KOVOxaModelDataRoot::HashFromKey, c.Estimate);
    EXPECT_EQ(c.Buckets, collection.GetHasherModuleFactor()) << c.Estimate;
    EXPECT_EQ(c.PageSize, collection.GetItemsPagesSize()) << c.Estimate;
    EXPECT_EQ(c.Min, collection.GetMinHasherModuleFactor()) << c.Estimate;
    EXPECT_EQ(c.Up, collection.IsResizeUpEnabled() != 0) << c.Estimate;
    EXPECT_EQ(c.Down, collection.IsResizeDownEnabled() != 0) << c.Estimate;
  }
}

TEST_F(ModelFixture, CollectionStatisticsReport) {
  KOVSetEnv("KOVOXAHashCollectionDump", "ON");
  auto model = Unshared();
  Insert(*model, 1, 1);
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  model->GetModelDataCollection()->DumpStatistics();
  const std::string& text = capture.Text();
  EXPECT_NE(std::string::npos, text.find("##   KOVOxaModelDataRootCollection\n"));
  EXPECT_NE(std::string::npos, text.find("     |-- Nb Items stored                      :1\n"));
  // The collection of an unshared model starts with 1024 buckets, where that of a shared one
  // starts with 16. One inserted item does not change this.
  EXPECT_NE(std::string::npos, text.find("        |-- Nb Allocated Buckets              :1024\n"));
  EXPECT_NE(std::string::npos, text.find("        |-- Nb Oversized Buckets              :0\n"));
}

TEST_F(ModelFixture, PhysicalTypeConvertor) {
  KOVOxaModelPhysicalTypeConvertor convertor;
  EXPECT_EQ(E_FAIL, convertor.Initialize(0));
  KOVTestResetErrors();
  // A second object is used because the first has been through a refused Initialize; the
  // successful path starts from an untouched one.
  KOVOxaModelPhysicalTypeConvertor fresh;
  EXPECT_EQ(S_OK, fresh.Initialize(5));
  EXPECT_EQ(E_FAIL, fresh.Initialize(5));
  KOVTestResetErrors();
  // The new number comes first and the old one second, so this maps 2 to 4. With 5 entries both
  // numbers must lie between 0 and 4, which is why 7 is refused next.
  EXPECT_EQ(S_OK, fresh.StoreConversion(4, 2));
  EXPECT_EQ(E_FAIL, fresh.StoreConversion(7, 2));
  KOVTestResetErrors();
  // Asking for fewer entries than the table has is accepted and keeps what was stored, as the
  // conversion of 2 to 4 below shows.
  EXPECT_EQ(S_OK, fresh.ValidInitialization(3));
  int type = 2;
  EXPECT_EQ(S_OK, fresh.Convert(type));
  EXPECT_EQ(4, type);
  type = 3;
  // A type without a stored conversion is not an error: it becomes 0 with S_OK. Since 0 itself is
  // refused as input, converting the result again fails, so callers should look at the value as
  // well as the return code.
  EXPECT_EQ(S_OK, fresh.Convert(type));
  EXPECT_EQ(0, type);
  type = 0;
  EXPECT_EQ(E_FAIL, fresh.Convert(type));
  KOVTestResetErrors();
  // 8 entries are more than the table's 5, so this call enlarges it, unlike the request for 3
  // above.
  EXPECT_EQ(S_OK, fresh.ValidInitialization(8));
  EXPECT_EQ(8, fresh.GetNbConversionEntry());
}

TEST_F(ModelFixture, PhysicalTypeConvertorErrorTexts) {
  KOVOxaModelPhysicalTypeConvertor unset;
  EXPECT_EQ(E_FAIL, unset.ValidInitialization(3));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_NbConversionEntry <= 0 || !_ConversionTable");
  EXPECT_EQ(E_FAIL, unset.Initialize(-2));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "(_NbConversionEntry = iNbConversionEntry) <= 0");
  EXPECT_EQ(-2, unset.GetNbConversionEntry()); // the count keeps the refused value
  KOVOxaModelPhysicalTypeConvertor convertor;
  ASSERT_EQ(S_OK, convertor.Initialize(5));
  // The first successful Initialize is final: asking for another size is refused, and the table
  // keeps its 5 entries for the checks below.
  EXPECT_EQ(E_FAIL, convertor.Initialize(6));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_NbConversionEntry > 0 || _ConversionTable");
  // The old number is checked before the new one.
  EXPECT_EQ(E_FAIL, convertor.StoreConversion(9, 5));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "iOldPhysicalType < 0 || iOldPhysicalType >= _NbConversionEntry");
  EXPECT_EQ(E_FAIL, convertor.StoreConversion(-1, 4));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "iNewPhysicalType < 0 || iNewPhysicalType >= _NbConversionEntry");
  // The three values probe below, at and above the limits of a 5-entry table, whose convertible
  // types are 1 to 4. The argument is updated in place, so it must come back unchanged when the
  // call fails.
  for (int refused : {0, 5, -3}) {
    int type = refused;
    EXPECT_EQ(E_FAIL, convertor.Convert(type));
    EXPECT_EQ(refused, type);
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry");
  }
  // Through the field model: io changes only on success; a failure is passed on.
  struct Reading : KOVOxaModelFieldModelUnshared {
    // Derives from the model so that the using declarations can make its conversion methods
    // callable from the test. The highest physical type is 6.
    Reading()
        : KOVOxaModelFieldModelUnshared(KOVSimulationFieldModelType_Last, 6, nullptr, nullptr) {}
    using KOVOxaModelFieldModel::Convert;
    using KOVOxaModelFieldModel::InitConversion;
    using KOVOxaModelFieldModel::StoreConversion;
  };
  auto model = std::make_unique<Reading>();
  int type = 2;
  // No conversion table has been set up yet, so there are no entries and even the valid type 2
  // counts as too high. The caller's value stays 2.
  EXPECT_EQ(E_FAIL, model->Convert(type));
  EXPECT_EQ(2, type);
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry");
  ASSERT_EQ(S_OK, model->InitConversion(model->GetLastPhysicalType()));
  ASSERT_EQ(S_OK, model->StoreConversion(5, 2));
  EXPECT_EQ(S_OK, model->Convert(type));
  EXPECT_EQ(5, type);
}

// The dump lines of the memory services, byte for byte.
TEST_F(ModelFixture, PoolDumpTraces) {
  auto model = Unshared();
  auto* services = const_cast<KOVOxaModelMemoryServices*>(model->GetModelMemoryServices());
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVSetEnv("KOVOXAModelAllocatorDump", "ON");
  KOVOxaModelMemoryServices::RefreshAllocatorDump();
  {
    KOVTraceCapture capture;
    EXPECT_EQ(E_FAIL, services->InitPool(-1));
    EXPECT_EQ(0u, capture.Text().find("AllocationPool not instanciated...\n\n****"));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "iPoolId < 0 || iPoolId >= KOVOxaModelClassTypeLast");
  }
  EXPECT_EQ(E_FAIL, KOVOxaModelMemoryServices::OptimizePool(
                        static_cast<const KOVOxaModelMemoryServices*>(nullptr), -1,
                        KOVOxaModelMemoryPoolOptimizeDefault));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "aMutableMemoryServices = (KOVOxaModelMemoryServices*)(aMemoryService)");
  // A values area of 2 Mo: pool 2 reports in Mo, the summary adds the three pools.
  KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
  // 2 << 20 is 2097152 bytes. This takes pool 2 past 1 << 20, the size from which the report
  // changes from Ko to Mo. The request names no model, so the one made current just before
  // supplies the memory.
  void* area = KOVOxaModelAllocateValuesArea(2 << 20, __FILE__, __LINE__);
  KOVPoolInfo info0{}, info2{};
  // The figures are read before the reports so that the expected text can be built from them.
  // Nothing may allocate from or free to these pools until the comparisons are done.
  KOVSysGetPoolInfo(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeList)), nullptr,
                    &info0, 1);
  KOVSysGetPoolInfo(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeValuesArea)), nullptr,
                    &info2, 1);
  ASSERT_LT(info0.AllocatedSize, 1u << 20);
  {
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(services, KOVOxaModelClassTypeValuesArea));
    EXPECT_EQ("- MemoryServices : UnShared Allocator ModelTag = 0\n"
              "* Pool No : 2\n"
              "    Allocated Size in pool (Mo) = " +
                  std::to_string(info2.AllocatedSize >> 20) +
                  "\n"
                  "         Free Size in pool (" +
                  (info2.FreeSize >= (1u << 20) ? "Mo) = " + std::to_string(info2.FreeSize >> 20)
                                                : "Ko) = " + std::to_string(info2.FreeSize >> 10)) +
                  "\n"
                  "    Nb of SupPools              = " +
                  std::to_string(info2.NbSubPools) + "\n",
              capture.Text());
  }
  {
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(services, KOVOxaModelClassTypeDataRoot));
    EXPECT_EQ("- MemoryServices : UnShared Allocator ModelTag = 0\n"
              "* Pool No : 1\n"
              "    Not allocated....\n",
              capture.Text());
  }
  {
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::PoolInfos(services, -2));
    const size_t allocated = info0.AllocatedSize + info2.AllocatedSize;
    const size_t freeSize = info0.FreeSize + info2.FreeSize;
    // Mirrors the unit choice of the report, with shifts that round down: 1048575 bytes print as
    // 1023 Ko and 1572864 bytes as 1 Mo. The sums are formed before this is applied, since adding
    // rounded figures could give a different number.
    auto size = [](size_t iSize) {
      return iSize >= (1u << 20) ? "(Mo) = " + std::to_string(iSize >> 20)
                                 : "(Ko) = " + std::to_string(iSize >> 10);
    };
    EXPECT_EQ("- MemoryServices : UnShared Allocator ModelTag = 0\n"
              "* Summary of Alocated Memory in ModelPools\n"
              "    Allocated Size in pools " +
                  size(allocated) + "\n         Free Size in pools " + size(freeSize) + "\n",
              capture.Text());
  }
  {
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::OptimizePool(services, KOVOxaModelClassTypeList,
                                                            KOVOxaModelMemoryPoolOptimizeDefault));
    const std::string& text = capture.Text();
    EXPECT_EQ(0u, text.find("*** POOL OPTIMISATION **********************************\n"
                            "* Before :\n"
                            "- MemoryServices : "));
    EXPECT_NE(std::string::npos, text.find("\n* After  :\n- MemoryServices : "));
    const std::string end = "\n*** END POOL OPTIMISATION **********************************\n";
    // Finding the closing line for the first time exactly at this position proves two things: it
    // occurs once, and no text follows it.
    EXPECT_EQ(text.size() - end.size(), text.find(end));
  }
  // The area has to go back before the pools are reset. If it were still allocated, pool 2 would
  // count as leaking and would not be released in the last block.
  KOVOxaModelFreeValuesArea(area);
  {
    // Set 1: a pool that flushes is reported as a temporary pool.
    KOVOxaModelFieldModel::SetCollectAllocatorActivity(1);
    ASSERT_EQ(S_OK, services->InitPool(KOVOxaModelClassTypeList));
    KOVTraceCapture capture;
    EXPECT_EQ(S_OK, services->ResetPools());
    // This setting is global to the class, so it is put back right after the reset and before the
    // text is compared. The next block depends on finding it at 0.
    KOVOxaModelFieldModel::SetCollectAllocatorActivity(0);
    EXPECT_EQ("* Flushing Temporary Allocated Pools (0 Mo) for MemoryService : UnShared Allocator "
              "ModelTag = 0\n",
              capture.Text());
  }
  {
    // Set 0 with the model's own lists still alive: pool 0 leaks and stays, pool 2 is released.
    KOVTraceCapture capture;
    // Keeps whatever the reset prints to standard output out of the test log. That output is
    // dropped; only the trace text is compared.
    testing::internal::CaptureStdout();
    EXPECT_EQ(S_OK, services->ResetPools());
    testing::internal::GetCapturedStdout();
    const std::string& text = capture.Text();
    EXPECT_EQ(0u, text.find("*** START POOL DESTRUCTION ********************************\n"
                            "    WARNING *********** MemoryService : UnShared Allocator ModelTag "
                            "= 0 (Pool Number 0) is leaking !!!!\n"
                            "- MemoryServices : UnShared Allocator ModelTag = 0\n"
                            "* Summary of Alocated Memory in ModelPools\n"));
    const std::string end = "\n*** END POOL DESTRUCTION **********************************\n";
    EXPECT_EQ(text.size() - end.size(), text.find(end));
    // A pool with live blocks is reported and kept, because the model's own lists still lie in it
    // and are used until the model is destroyed. The reset as a whole still returns S_OK.
    EXPECT_TRUE(model->IsPoolAllocated(KOVOxaModelClassTypeList));
    EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeValuesArea));
  }
  KOVSetEnv("KOVOXAModelAllocatorDump", nullptr);
  KOVOxaModelMemoryServices::RefreshAllocatorDump();
}

TEST_F(ModelFixture, CollectionRemovalKeepsIndicesDenseAndPagesTight) {
  auto model = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 4,
                                                             nullptr, nullptr);
  KOVOxaModelDataRootCollection* collection = model->GetModelDataCollection();
  KOVOxaModelFieldModel::SetCurrentFieldModel(model.get());
  std::vector<DataH> items;
  for (unsigned tag = 1; tag <= 10; ++tag) {
    items.emplace_back(new TestDataRoot(tag, 1));
    // Add returns the index given to the item, which is the length before the call, so tag 1 lands
    // at index 0.
    EXPECT_EQ((int)tag - 1, collection->Add(items.back().GetAccess()));
  }
  EXPECT_EQ(2u, items[3]->GetReferenceCount());
  EXPECT_EQ(0, collection->Remove(items[3].GetAccess()));
  EXPECT_EQ(1u, items[3]->GetReferenceCount());
  EXPECT_EQ(9u, collection->GetDataLength());
  // Removing index 3 of 10 moves the last item, tag 10 from index 9, into the gap. Indices stay
  // without holes, but the index of a remaining item can change with any removal, so it must not
  // be stored across one.
  EXPECT_EQ(items[9].GetAccess(), (*collection)[3]);
  // Reading beyond the current length gives null, so the vacated last slot no longer shows the
  // item that moved.
  EXPECT_EQ(nullptr, (*collection)[9]);
  // The item is already out, so the second removal reports -1. It must not touch the reference
  // count, because the one reference left belongs to the test's handle.
  EXPECT_EQ(-1, collection->Remove(items[3].GetAccess()));
  EXPECT_EQ(-1, collection->Find(items[3].GetAccess()));
  EXPECT_EQ(1u, items[3]->GetReferenceCount());
  // The 0 means found; it is not an index, since this item sits at index 3. The model's
  // FindInModelDataCollection is the call that answers with an index.
  EXPECT_EQ(0, collection->Find(items[9].GetAccess()));
  EXPECT_EQ(0, collection->Remove(items[8].GetAccess())); // the last index: nothing moves
  EXPECT_EQ(items[9].GetAccess(), (*collection)[3]);
  // Twice the same data root: two indices, two references; one removal takes one.
  EXPECT_EQ(8, collection->Add(items[0].GetAccess()));
  EXPECT_EQ(3u, items[0]->GetReferenceCount());
  EXPECT_EQ(0, collection->Remove(items[0].GetAccess()));
  EXPECT_EQ(0, collection->Find(items[0].GetAccess()));
  EXPECT_EQ(2u, items[0]->GetReferenceCount());
  // The 65th item opens a second page of 64; removing it frees the page again.
  for (unsigned tag = 11; collection->GetDataLength() < 65; ++tag) {
    items.emplace_back(new TestDataRoot(tag, 1));
    collection->Add(items.back().GetAccess());
    EXPECT_EQ(collection->GetDataLength() > 64 ? 2u : 1u, collection->GetNbItemsPages());
  }
  EXPECT_EQ(0, collection->Remove(items.back().GetAccess()));
  EXPECT_EQ(1u, collection->GetNbItemsPages());
  for (unsigned i = 0; i < collection->GetDataLength(); ++i) {
    DataH h;
    unsigned tag = (*collection)[i]->GetDataTag();
    // By now items have moved and the duplicate is gone, so each stored tag is unique again.
    // Searching by tag must lead to the very object found at the index, which ties the hash table
    // to the index pages.
    ASSERT_EQ(0, collection->FindFromKey(h, &tag));
    EXPECT_EQ((*collection)[i], h.GetAccess());
  }
  // Taking index 0 each time makes the last item move into the gap until one is left, which
  // exercises the move far more than removing from the end. The emptied collection still keeps one
  // page.
  while (collection->GetDataLength())
    collection->Remove((*collection)[0]);
  EXPECT_EQ(1u, collection->GetNbItemsPages());
}

TEST_F(ModelFixture, CollectionResizeTraceLine) {
  KOVOxaModelDataRootCollection collection(
      KOVOxaModelDataRoot::Compare, KOVOxaModelDataRoot::CompareFromKey, KOVOxaModelDataRoot::Hash,
      KOVOxaModelDataRoot::HashFromKey, 16);
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  {
    KOVTraceCapture capture;
    collection.ResizeUp();
    const std::string& text = capture.Text();
    const std::string label = "KOVOxaModelDataRootCollection::Resize(Up) : CPU =";
    ASSERT_EQ(0u, text.find(label));
    size_t at = label.size();
    // The measured times differ from run to run, so the digits are skipped and the fixed text
    // around them is compared. The cast is needed because isdigit is undefined for negative char
    // values.
    while (at < text.size() && isdigit((unsigned char)text[at]))
      ++at;
    EXPECT_EQ(0u, text.compare(at, 15, " ms - ELAPSED ="));
    EXPECT_EQ(text.size() - 5, text.rfind(" ms.\n"));
    EXPECT_EQ(32u, collection.GetHasherModuleFactor());
    EXPECT_TRUE(collection.IsResizeDownEnabled());
  }
  // Returns the previous setting, 1, and turns the resize line off. The resizes below are
  // therefore expected to write nothing, although tracing itself is still on.
  EXPECT_EQ(1, collection.DumpResizeStasistic(0));
  KOVTraceCapture capture;
  collection.ResizeDown();
  EXPECT_EQ(16u, collection.GetHasherModuleFactor());
  EXPECT_FALSE(collection.IsResizeDownEnabled());
  collection.ResizeDown(); // at the minimum: nothing
  EXPECT_EQ(16u, collection.GetHasherModuleFactor());
  EXPECT_EQ("", capture.Text());
}

TEST_F(ModelFixture, RootHandleAssignment) {
  auto model = Unshared();
  ListH list(new KOVOxaModelList(KOVOxaListTypeUser, 0));
  KOVOxaModelList* raw = list.GetAccess();
  ListH other(list);
  RootH empty;
  other = empty; // an empty source releases the held object
  EXPECT_TRUE(other.IsNull());
  EXPECT_EQ(1u, raw->GetReferenceCount());
  // Assignment carries its own type check, separate from that of the converting constructor, and
  // names its own argument in the text. Both have to refuse a data root offered to a list handle.
  EXPECT_DEATH(
      {
        DataH d(new TestDataRoot(1, 1));
        RootH r(d.GetAccess());
        ListH l;
        l = r;
      },
      "AssertionFailed:\\(\\*aRightHandler\\).IsAKindOf\\(ClassType\\)");
}

// Pools are named after their id and their services, made on first need, made once, and a
// failed creation leaves no pool behind.
TEST_F(ModelFixture, PoolNamesCreationAndFailureTexts) {
  auto model = Unshared();
  auto* services = const_cast<KOVOxaModelMemoryServices*>(model->GetModelMemoryServices());
  // The six empty lists of a fresh model live in pool 0; no data root, no values area yet.
  ASSERT_TRUE(model->IsPoolAllocated(KOVOxaModelClassTypeList));
  EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeDataRoot));
  EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeValuesArea));
  void* pool0 = model->GetPool(KOVOxaModelClassTypeList);
  EXPECT_STREQ("KOVOxaModelFieldModel-PoolId = 0 - UnShared Allocator ModelTag = 0",
               KOVSysGetPoolName(static_cast<KOVPool*>(pool0)));
  // List members share pool 0 with lists, so this request finds the pool already made. The
  // unchanged address checked next shows that it was not replaced.
  EXPECT_EQ(S_OK, services->InitPool(KOVOxaModelClassTypeListMember));
  EXPECT_EQ(pool0, model->GetPool(KOVOxaModelClassTypeList));
  DataH item = Insert(*model, 1, 1);
  EXPECT_STREQ(
      "KOVOxaModelFieldModel-PoolId = 1 - UnShared Allocator ModelTag = 0",
      KOVSysGetPoolName(static_cast<KOVPool*>(model->GetPool(KOVOxaModelClassTypeDataRoot))));
  EXPECT_EQ(model->GetPool(KOVOxaModelClassTypeDataRoot), KOVSysPoolOfBlock(item.GetAccess()));

  // Makes the next creation of a pool fail, as opposed to an allocation within one. It is lifted
  // again right after the attempt so that the pools of the shared model below can be made.
  KOVSysPoolCreateFailAfter(0);
  EXPECT_EQ(E_FAIL, services->InitPool(KOVOxaModelClassTypeValuesArea));
  KOVSysPoolCreateFailAfter(-1);
  KOVExpectError(KOVOxaErrorTypeBAD_ALLOCATION, "Allocation");
  EXPECT_FALSE(model->IsPoolAllocated(KOVOxaModelClassTypeValuesArea));
  for (int classType : {23, -1}) {
    EXPECT_EQ(E_FAIL, services->InitPool(classType));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "iPoolId < 0 || iPoolId >= KOVOxaModelClassTypeLast");
  }
  EXPECT_EQ(KOVOxaModelMemoryServicesTypeUnshared, services->GetMemoryServicesType());
  EXPECT_EQ(0x400040, KOVOxaModelMemoryServices::_PoolOption);
  // The table sends class types 0 to 4 to pool 1, type 18 to pool 2 and the rest to pool 0. A new
  // class type falls under the last case here unless it is given its own entry.
  for (int classType = 0; classType < KOVOxaModelClassTypeLast; ++classType)
    EXPECT_EQ(classType <= 4    ? 1
              : classType == 18 ? 2
                                : 0,
              KOVOxaModelMemoryServices::_PoolId[classType])
        << classType;

  auto shared = std::make_unique<KOVOxaModelFieldModelShared>(KOVSimulationFieldModelType_Last, 3,
                                                              nullptr, nullptr);
  EXPECT_STREQ("KOVOxaModelFieldModel-PoolId = 0 - Shared Allocator",
               KOVSysGetPoolName(static_cast<KOVPool*>(shared->GetPool(KOVOxaModelClassTypeList))));
  EXPECT_EQ(KOVOxaModelMemoryServicesTypeShared,
            shared->GetModelMemoryServices()->GetMemoryServicesType());
  EXPECT_EQ(S_OK, KOVOxaModelMemoryServices::OptimizePool(
                      static_cast<const KOVOxaModelFieldModel*>(nullptr), -1,
                      KOVOxaModelMemoryPoolOptimizeDefault));
  EXPECT_EQ(E_FAIL, KOVOxaModelMemoryServices::PoolInfos(
                        static_cast<const KOVOxaModelMemoryServices*>(nullptr), -1));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "aMutableMemoryServices = (KOVOxaModelMemoryServices*)(aMemoryService)");
}

// The recorded texts of the field model's refusals, and a change of the highest physical type.
TEST_F(ModelFixture, FieldModelRefusalsAndLastPhysicalType) {
  auto model = Unshared(4);
  // The two queries below refuse the same types with the same text. With a highest type of 4 the
  // loop tries 0 and 5, just outside either end, and a negative number.
  const char* const range =
      "!(iPhysicalType > 0 && iPhysicalType <= (KOVOxaPhysicalType)_ModelMaxPhysicalType)";
  KOVOxaModelRootHandler_KOVOxaModelListMember members;
  for (int type : {0, 5, -1}) {
    EXPECT_EQ(0u, model->GetNumberOfPhysicalTypeInstance(type));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, range);
    EXPECT_EQ(E_FAIL, model->GetPhysicalTypeInstance(type, members));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, range);
  }
  // The handle holds an object beforehand to show that LinkWithTag empties it even when it fails
  // for lack of a model.
  DataH found(new TestDataRoot(7, 1));
  EXPECT_EQ(E_FAIL, KOVOxaModelFieldModel::LinkWithTag(7, found, nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aFieldModel");
  EXPECT_TRUE(found.IsNull());
  EXPECT_EQ(S_OK, model->SetModelType(KOVSimulationFieldModelType_FEM));
  EXPECT_EQ(E_FAIL, model->SetModelType(KOVSimulationFieldModelType_FEM));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "_ModelType != KOVSimulationFieldModelType_Last");

  TestMeshProvider first, second;
  EXPECT_EQ(S_OK, model->SetFieldModelMeshProvider(&first));
  EXPECT_EQ(E_FAIL, model->SetFieldModelMeshProvider(&second));
  // Refusing a second provider returns E_FAIL but records no error, unlike the refusals above. The
  // return code is the one sign the caller gets.
  KOVExpectNoError();
  KOVIZynMeshProvider* held = nullptr;
  EXPECT_EQ(S_OK, model->GetFieldModelMeshProvider(held));
  EXPECT_EQ(&first, held);
  // One reference is the test's and one the model's. The getter added none for the pointer it
  // handed out, so the caller must not release it.
  EXPECT_EQ(2u, first.GetRefCount());
  EXPECT_EQ(1u, second.GetRefCount());
  // Null is accepted while a provider is set: it gives back the model's reference and leaves the
  // model without a provider.
  EXPECT_EQ(S_OK, model->SetFieldModelMeshProvider(nullptr));
  EXPECT_EQ(1u, first.GetRefCount());
  EXPECT_EQ(S_OK, model->GetFieldModelMeshProvider(held));
  EXPECT_EQ(nullptr, held);

  // An empty model takes a new highest type: fresh zeroed counts, member lists of the new range.
  EXPECT_EQ(S_OK, model->SetLastPhysicalType(8));
  EXPECT_EQ(8u, model->GetLastPhysicalType());
  EXPECT_EQ(0u, model->GetNumberOfPhysicalTypeInstance(8));
  EXPECT_EQ(S_OK, model->GetPhysicalTypeInstance(8, members));
  // A valid type without instances still yields a member list, so success with nothing in it
  // differs from an empty handle.
  EXPECT_FALSE(members.IsNull());
  members.Nullify();
  // Type 7 is valid only because the highest type was raised from 4 to 8 above.
  DataH item = Insert(*model, 1, 7);
  EXPECT_EQ(1u, model->GetNumberOfPhysicalTypeInstance(7));
  EXPECT_EQ(S_OK, model->SetLastPhysicalType(8)); // the current highest: accepted as it is
  EXPECT_EQ(E_FAIL, model->SetLastPhysicalType(9));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "GetNbDataInCollection()");
  // The refused change must leave the model as it was: the highest type stays 8 and the count of
  // type 7 is still there.
  EXPECT_EQ(8u, model->GetLastPhysicalType());
  EXPECT_EQ(1u, model->GetNumberOfPhysicalTypeInstance(7));
  item.Nullify();
}
