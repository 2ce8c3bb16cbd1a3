// The external link manager: model IDs, realisation through the host, unlinking, a linked model
// that is not loaded, and refused arguments.
#include "LinkedModelsHost.h"

#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaTraces.h"

#include <functional>

namespace {

// Loads three models in one assembly: A under no tags, B under {1} with a placement, C under {2}.
// Links is A's manager, so A is the source of the paths registered through it. The model pointers
// are borrowed from the assembly, and B is not to be used once {1} is unloaded.
class LinkManagerTest : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    A = _Assembly.Load({});
    B = _Assembly.Load({1}, Translation(2));
    C = _Assembly.Load({2});
    Links = A->GetLinkManager();
  }
  TestAssembly _Assembly;
  KOVOxaModelFieldModel *A = nullptr, *B = nullptr, *C = nullptr;
  KOVOxaModelExternalLinkManager* Links = nullptr;
};

TEST_F(LinkManagerTest, ModelIDsInOrderOfRegistrationAndEqualPathsShareOne) {
  EXPECT_EQ(0, Links->GetNbLinkedModels());
  // No lookup below can give 7, so a call that leaves the ID unset would show.
  int id = 7;
  KOVZynReferencePath* stray =
      B->GetLinkManager()->LocateLinkedToModelFromAssemblyTags(TagSequence({1})); // none yet
  EXPECT_EQ(nullptr, stray);
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({2})));
  // IDs follow the order of registration, not the tag values: {2} came first and has 0, {1} gets
  // 1. The repeat of {2} adds nothing, which leaves two models.
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(B, TagSequence({1}), Translation(2)));
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({2})));
  EXPECT_EQ(2, Links->GetNbLinkedModels());
  // Goes both ways for each path, from tags to ID and from ID back to tags.
  for (auto c : {std::make_pair(Tags{2}, 0), std::make_pair(Tags{1}, 1)}) {
    EXPECT_EQ(S_OK, Links->GetModelIDFromAssemblyTags(TagSequence(c.first), id));
    EXPECT_EQ(c.second, id);
    KOVZynSequenceOfInt tags;
    EXPECT_EQ(S_OK, Links->GetAssemblyTagsByIndex(c.second, tags));
    EXPECT_EQ(c.first, TagsOf(tags));
  }
  // Unknown tags are not an error: the call succeeds and gives -1, so callers must test the ID
  // before using it.
  EXPECT_EQ(S_OK, Links->GetModelIDFromAssemblyTags(TagSequence({3}), id));
  EXPECT_EQ(-1, id);
  EXPECT_EQ(S_OK,
            Links->GetModelID(Links->LocateLinkedToModelFromAssemblyTags(TagSequence({1})), id));
  EXPECT_EQ(1, id);

  // The model form keeps the placement; registering the tags again by tags drops it, and the
  // registered path keeps its target.
  KOVMathTransformation t;
  EXPECT_EQ(S_OK, Links->GetModelTransformation(TagSequence({1}), t));
  EXPECT_EQ(Translation(2), t);
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({1})));
  EXPECT_EQ(S_OK, Links->GetModelTransformation(TagSequence({1}), t));
  EXPECT_TRUE(t.IsIdentity());
  KOVOxaModelFieldModel* linked = nullptr;
  // The path was registered with B itself, so this lookup succeeds without the host having to
  // realize it.
  EXPECT_EQ(S_OK, Links->GetLinkedModelByIndex(1, linked));
  EXPECT_EQ(B, linked);
  EXPECT_EQ(2, Links->GetNbLinkedModels());
}

TEST_F(LinkManagerTest, LinkedModelsAreRealizedThroughTheHostOnlyWhenAsked) {
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({1})));
  // Set to a real model so that the null checked below proves a failed lookup clears its output.
  KOVOxaModelFieldModel* linked = A;
  // Lookups by index and by tags read only a target that is already there. On a path registered by
  // tags alone they fail and ask nothing of the host.
  EXPECT_EQ(E_FAIL, Links->GetLinkedModelByIndex(0, linked));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = aReferencePath->_TargetModelHdlr");
  EXPECT_EQ(nullptr, linked);
  EXPECT_EQ(0, _Assembly.Manager({})->Realizations);
  EXPECT_EQ(E_FAIL, Links->GetModelFromAssemblyTags(TagSequence({1}), linked));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "aModelHandlerTarget = aReferencePath->_TargetModelHdlr");

  // The lookup by ID is the one that realizes the path through the host.
  EXPECT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ(B, linked);
  EXPECT_EQ(1, _Assembly.Manager({})->Realizations);
  // The path is realized now, so the second lookup uses its target and the count of realizations
  // stays at 1.
  EXPECT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ(1, _Assembly.Manager({})->Realizations);
  // The same call failed above; it succeeds now because the path has its target.
  EXPECT_EQ(S_OK, Links->GetModelFromAssemblyTags(TagSequence({1}), linked));
  EXPECT_EQ(B, linked);

  KOVZynReferencePath* path = Links->LocateLinkedToModelFromID(B, 0);
  ASSERT_NE(nullptr, path);
  EXPECT_EQ(nullptr, Links->LocateLinkedToModelFromID(C, 0)); // leads elsewhere: no error
  KOVExpectNoError();

  // Unlinked, the path keeps its ID and is realized again on its next use.
  EXPECT_EQ(S_OK, Links->UnlinkModel(TagSequence({1})));
  EXPECT_FALSE(path->IsRealized());
  // Unlinking a path that is not realized succeeds too, so callers need not check first.
  EXPECT_EQ(S_OK, Links->UnlinkModel(TagSequence({1})));
  EXPECT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ(B, linked);
  // One realization before the unlinking and one after it.
  EXPECT_EQ(2, _Assembly.Manager({})->Realizations);

  // Another model given with a placement unlinks as well.
  EXPECT_EQ(S_OK, Links->SetModelTransformation(C, TagSequence({1}), Translation(4)));
  EXPECT_FALSE(path->IsRealized());
  KOVMathTransformation t;
  EXPECT_EQ(S_OK, Links->GetModelTransformation(TagSequence({1}), t));
  EXPECT_EQ(Translation(4), t);
  // With no model given, the placement alone is set, and the path stays unrealized.
  EXPECT_EQ(S_OK, Links->SetModelTransformation(nullptr, TagSequence({1}), Translation(3)));
  EXPECT_FALSE(path->IsRealized());
}

TEST_F(LinkManagerTest, LinkedModelNotLoaded) {
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({1})));
  KOVOxaModelFieldModel* linked = nullptr;
  ASSERT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ("", _Assembly.Unload({1}));
  // The realized path still holds the handler of the model that went.
  EXPECT_EQ(E_FAIL, Links->GetModelFromID(0, linked));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "oFieldModel = aModelHandlerTarget->GetFieldModelPtr()");
  // Unlinked, it is realized again: the host finds the model not loaded, which is no failure.
  ASSERT_EQ(S_OK, Links->UnlinkModel(TagSequence({1})));
  // Starts from a real model again, to show that null is written on success. A successful result
  // alone does not mean there is a model to use.
  linked = A;
  EXPECT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ(nullptr, linked);
  KOVExpectNoError();
  KOVZynReferencePath* path = Links->LocateLinkedToModelFromAssemblyTags(TagSequence({1}));
  EXPECT_FALSE(path->IsRealized());
  // Realizing the path directly reports the model that is not loaded as an error, while the lookup
  // by ID above passes over it.
  EXPECT_EQ(E_FAIL, path->Realize(Links));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "_TargetModelHdlr = aReferencePathFromPathManager->_TargetModelHdlr");
  // Loaded again, the same ID leads to the new model.
  KOVOxaModelFieldModel* again = _Assembly.Load({1});
  // No unlinking is needed this time, because the attempts made while the model was away left the
  // path unrealized.
  EXPECT_EQ(S_OK, Links->GetModelFromID(0, linked));
  EXPECT_EQ(again, linked);
}

TEST_F(LinkManagerTest, RefusedArgumentsChangeNothing) {
  ASSERT_EQ(S_OK, Links->AppendLinkedToModel(TagSequence({1})));
  KOVOxaModelFieldModel* model = A;
  KOVZynSequenceOfInt none, tags;
  // The calls are stored, not made, while the table is built. Each runs in the loop just before
  // its error is compared, so one row's error cannot hide another's.
  struct Case {
    std::function<HRESULT()> Call;
    KOVOxaErrorType Type;
    const char* Text;
  } cases[] = {
      {[&] { return Links->AppendLinkedToModel(none); }, KOVOxaErrorTypeINVALID_CONDITION,
       "iAssemblyTags.Size() <= 0"},
      {[&] {
         return Links->AppendLinkedToModel(nullptr, TagSequence({2}), KOVMathTransformation());
       },
       KOVOxaErrorTypeNULL_POINTER, "iLinkedToModel"},
      {[&] { return Links->AppendLinkedToModel(nullptr); }, KOVOxaErrorTypeNULL_POINTER,
       "iReferencePath"},
      {[&] { return Links->GetModelFromID(-1, model); }, KOVOxaErrorTypeINVALID_CONDITION,
       "iModelID < 0"},
      {[&] { return Links->GetLinkedModelByIndex(5, model); }, KOVOxaErrorTypeINVALID_CONDITION,
       "!(iLinkedModelId >= 0 && iLinkedModelId < aTableSize)"},
      {[&] { return Links->GetAssemblyTagsByIndex(1, tags); }, KOVOxaErrorTypeINVALID_CONDITION,
       "!(iLinkedModelIndex >= 0 && iLinkedModelIndex < aTableSize)"},
      {[&] { return Links->UnlinkModel(TagSequence({4})); }, KOVOxaErrorTypeNULL_POINTER,
       "aReferencePath = LocateLinkedToModelFromAssemblyTags(iAssemblyTags)"},
      {[&] { return Links->SetModelTransformation(B, none, Translation(1)); },
       KOVOxaErrorTypeINVALID_CONDITION, "iAssemblyTags.Size() <= 0"},
  };
  for (const Case& c : cases) {
    // The text is added to the message because every row fails on this same statement.
    EXPECT_EQ(E_FAIL, c.Call()) << c.Text;
    KOVExpectError(c.Type, c.Text);
  }
  // Only the path registered at the start remains, so no refused row added one.
  EXPECT_EQ(1, Links->GetNbLinkedModels());

  // A model ID never registered.
  EXPECT_EQ(E_FAIL, Links->GetModelFromID(3, model));
  EXPECT_EQ(KOVOxaErrorTypeNULL_POINTER, KOVTakePublishedError().Type);
  // Only the type of the error was compared above; the reset clears what is left before the next
  // checks.
  KOVTestResetErrors();
  EXPECT_EQ(nullptr, model);
  // A path of another source is not registered.
  KOVZynReferencePath* fromB = nullptr;
  // The tags are the same as those registered in Links, but this path starts from B. The refusal
  // below is therefore about its source, not about a duplicate.
  ASSERT_EQ(S_OK, B->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  fromB = B->GetLinkManager()->LocateLinkedToModelFromAssemblyTags(TagSequence({1}));
  EXPECT_EQ(E_FAIL, Links->AppendLinkedToModel(fromB));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "aFieldModelSource != iReferencePath->GetSourceModel()");
  EXPECT_EQ(1, Links->GetNbLinkedModels());
}

TEST_F(LinkManagerTest, ReferencePathManagerChecks) {
  // Without a manager nothing can be realized.
  KOVOxaModelFieldModelUnshared alone(KOVSimulationFieldModelType_Last, 10, nullptr, nullptr);
  // Registering needs no path manager; the lack of one shows only when the path must be realized.
  ASSERT_EQ(S_OK, alone.GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  KOVOxaModelFieldModel* linked = nullptr;
  {
    KOVTraceCapture capture;
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    EXPECT_EQ(E_FAIL, alone.GetLinkManager()->GetModelFromID(0, linked));
    // The trace is shared by name, so it is switched off right after the one call that should
    // write to it.
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    EXPECT_NE(std::string::npos, capture.Text().find("_ReferencePathMngr not initialized..."));
  }
  EXPECT_EQ((KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "!_ReferencePathMngr"}),
            KOVTakePublishedError());
  KOVTestResetErrors();

  // A manager that serves another model is recorded, and used all the same.
  _Assembly.Manager({})->ServedModel = B;
  // The lookup still returns the manager, so the published error is the only sign of the mismatch.
  // It has to be taken here before the next check.
  EXPECT_EQ(_Assembly.Manager({}), Links->GetReferencePathManager());
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "FieldModelFromMngr != _OwnerFieldModel");

  // A manager without owner drops its paths.
  KOVOxaModelExternalLinkManager standalone(nullptr);
  // A path needs a source model, which comes from the owner, so nothing can be registered before
  // one is set.
  EXPECT_EQ(E_FAIL, standalone.AppendLinkedToModel(TagSequence({1})));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "aFieldModelSource = _OwnerFieldModel");
  ASSERT_EQ(S_OK, standalone.SetOwnerModel(A));
  ASSERT_EQ(S_OK, standalone.AppendLinkedToModel(TagSequence({1})));
  // The call reports failure for a null owner, yet it takes effect: the path registered just above
  // is gone and the count falls from 1 to 0.
  EXPECT_EQ(E_FAIL, standalone.SetOwnerModel(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "_OwnerFieldModel = iOwnerFieldModel");
  EXPECT_EQ(0, standalone.GetNbLinkedModels());
}

} // namespace
