// Reference paths, their table and their factory, on models of a small assembly: the root A,
// B under tag 1 and C under tags 1 2.
#include "LinkedModelsHost.h"

#include "KOVOxaModelExternalLinkManager.h"
#include "KOVZynReferencePathTable.h"

namespace {

// Loads the root A, B under tag 1 and C under tags 1 2 for each case, and offers two kinds of path
// with different ownership. PathFromA goes through the factory and returns a path that already
// names its target, with a reference the test must release. Registered returns a path owned by the
// link manager of its source model; it starts without a target and the tests do not release it.
class ReferencePathTest : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    A = _Assembly.Load({});
    // B is the one model given a placement here, so a translation of 5 read from a path that was
    // realized through the host can only be B's.
    B = _Assembly.Load({1}, Translation(5));
    C = _Assembly.Load({1, 2});
  }
  // A realized path from A, with one reference for the caller.
  KOVZynReferencePath*
  PathFromA(KOVOxaModelFieldModel* iTarget, const Tags& iTags,
            const KOVMathTransformation& iPlacement = KOVMathTransformation()) {
    KOVOxaModelFieldModelHandler* source = A->GetModelHandler();
    KOVOxaModelFieldModelHandler* target = iTarget->GetModelHandler();
    KOVZynReferencePath* path = KOVZynReferencePathFactory::InstanciateReferencePath(
        source, target, TagSequence(iTags), iPlacement);
    // Both handler references taken above are given back here, which leaves the caller owing the
    // path's own reference and nothing else.
    source->Release();
    target->Release();
    return path;
  }
  // The path registered in a model's link manager under those tags.
  static KOVZynReferencePath* Registered(KOVOxaModelFieldModel* iModel, const Tags& iTags) {
    KOVOxaModelExternalLinkManager* links = iModel->GetLinkManager();
    // Looking first keeps a second request for the same tags from appending them again, which
    // matters to the cases that count linked models. The append returns a status only, so the path
    // is looked up once more afterwards.
    if (!links->LocateLinkedToModelFromAssemblyTags(TagSequence(iTags))) {
      EXPECT_EQ(S_OK, links->AppendLinkedToModel(TagSequence(iTags)));
    }
    return links->LocateLinkedToModelFromAssemblyTags(TagSequence(iTags));
  }
  TestAssembly _Assembly;
  KOVOxaModelFieldModel *A = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(ReferencePathTest, FactoryMakesRealizedPathsAndRefusesMissingModels) {
  KOVZynReferencePath* path = PathFromA(B, {1}, Translation(5));
  ASSERT_NE(nullptr, path);
  EXPECT_TRUE(path->IsValid());
  EXPECT_TRUE(path->IsRealized());
  EXPECT_EQ(A, path->GetSourceModel());
  EXPECT_EQ(B, path->GetTargetModel());
  KOVZynSequenceOfInt tags;
  path->GetAssemblyTags(tags);
  EXPECT_EQ(Tags{1}, TagsOf(tags));
  KOVMathTransformation placement;
  EXPECT_EQ(S_OK, path->GetTargetModelTransformation(placement));
  EXPECT_EQ(Translation(5), placement);
  EXPECT_TRUE(path->IsAKindOf("KOVZynReferencePath"));
  EXPECT_TRUE(path->IsAKindOf("KOVBaseUnknown"));
  EXPECT_STREQ("KOVZynReferencePath", path->IsA());
  EXPECT_STREQ("KOVZynKernel", KOVZynReferencePath::MetaObject()->GetLibraryName());
  path->Release();

  KOVOxaModelFieldModelHandler* handler = A->GetModelHandler();
  struct Case {
    KOVOxaModelFieldModelHandler *Source, *Target;
    const char* Text;
  } cases[] = {{nullptr, handler, "iSourceModelHdlr"}, {handler, nullptr, "iTargetModelHdlr"}};
  for (const Case& c : cases) {
    EXPECT_EQ(nullptr, KOVZynReferencePathFactory::InstanciateReferencePath(
                           c.Source, c.Target, TagSequence({1}), KOVMathTransformation()));
    KOVExpectError(KOVOxaErrorTypeNULL_POINTER, c.Text);
  }
  // Empty tags break an assertion that ends the program instead of recording an error, so the call
  // must run inside a death test. The expected text is a regular expression, hence the escaped
  // parentheses.
  EXPECT_DEATH(KOVZynReferencePathFactory::InstanciateReferencePath(
                   handler, handler, KOVZynSequenceOfInt(), KOVMathTransformation()),
               "AssertionFailed:iAssemblyTags.Size\\(\\) > 0");

  // A path outlives the models it names and answers null for them.
  KOVOxaModelFieldModelHandler* cHandler = C->GetModelHandler();
  path = PathFromA(C, {1, 2});
  EXPECT_EQ("", _Assembly.Unload({1, 2}));
  // IsRealized stays true after the target model is unloaded, so it does not prove that a model
  // can be reached; GetTargetModel must be tested for null as well.
  EXPECT_TRUE(path->IsRealized());
  EXPECT_EQ(nullptr, path->GetTargetModel());
  // This handler is not null, unlike in the table of cases above: the refusal comes from the model
  // it no longer leads to.
  EXPECT_EQ(nullptr, KOVZynReferencePathFactory::InstanciateReferencePath(
                         handler, cHandler, TagSequence({1, 2}), KOVMathTransformation()));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iTargetModelHdlr->GetFieldModelPtr()");
  path->Release();
  cHandler->Release();
  handler->Release();
}

TEST_F(ReferencePathTest, TransformationsAreCopiedAndIdentitiesNotStored) {
  KOVZynReferencePath* placed = PathFromA(B, {1}, Translation(5));
  KOVZynReferencePath* plain = PathFromA(B, {1});
  // Starting from 9 shows that the call really writes an identity when the path has no
  // transformation, rather than leaving the argument alone.
  KOVMathTransformation t = Translation(9);
  EXPECT_EQ(S_OK, plain->GetTargetModelTransformation(t));
  EXPECT_TRUE(t.IsIdentity());
  EXPECT_EQ(S_OK, plain->SynchronizeTransformation(*placed));
  EXPECT_EQ(S_OK, plain->GetTargetModelTransformation(t));
  EXPECT_EQ(Translation(5), t);
  // Taking a path without transformation removes the own one.
  KOVZynReferencePath* other = PathFromA(C, {1, 2});
  // The other path has different tags and another target; it is accepted all the same, since only
  // the transformation is taken from it.
  EXPECT_EQ(S_OK, placed->SynchronizeTransformation(other));
  EXPECT_EQ(S_OK, placed->GetTargetModelTransformation(t));
  EXPECT_TRUE(t.IsIdentity());
  EXPECT_EQ(E_FAIL, placed->SynchronizeTransformation(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
  EXPECT_EQ(0, placed->IsSame(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iReferencePath");
  placed->Release();
  plain->Release();
  other->Release();
}

TEST_F(ReferencePathTest, RealizeGoesThroughTheReferencePathManagerOnce) {
  KOVZynReferencePath* path = Registered(A, {1});
  // Appending tags to a link manager only registers the path; its target stays unknown until
  // Realize is called.
  EXPECT_FALSE(path->IsRealized());
  EXPECT_EQ(S_OK, path->Realize(A->GetLinkManager()));
  EXPECT_EQ(B, path->GetTargetModel());
  KOVMathTransformation t;
  EXPECT_EQ(S_OK, path->GetTargetModelTransformation(t));
  EXPECT_EQ(Translation(5), t); // the placement the host gave
  EXPECT_EQ(1, _Assembly.Manager({})->Realizations);

  // A path that already holds a target handler refuses a second realization and keeps the target
  // it has.
  EXPECT_EQ(E_FAIL, path->Realize(A->GetLinkManager()));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_TargetModelHdlr");
  EXPECT_EQ(B, path->GetTargetModel());
  // The path is still realized here, yet the error names the link manager: that argument is
  // checked before the target handler.
  EXPECT_EQ(E_FAIL, path->Realize(nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iLinkManager");

  // Tags that lead nowhere in the assembly: the host fails, and so does the realization.
  KOVZynReferencePath* nowhere = Registered(A, {8});
  EXPECT_EQ(E_FAIL, nowhere->Realize(A->GetLinkManager()));
  KOVExpectError(KOVOxaErrorTypeKO, "");
  EXPECT_FALSE(nowhere->IsRealized());
}

TEST_F(ReferencePathTest, CompareIgnoresTargetsWhileIsSameDoesNot) {
  KOVZynReferencePath* unrealized = Registered(A, {1});
  KOVZynReferencePath* realized = PathFromA(B, {1});
  KOVZynReferencePathTable table;
  // The registered path has no target and the factory's one leads to B, but both have source A and
  // tags 1, which is all the table compares. Either can therefore be used to find the other.
  EXPECT_EQ(0, table.Insert(unrealized));
  EXPECT_EQ(unrealized, table.Locate(realized));
  EXPECT_EQ(0, table.GetIndex(realized));
  EXPECT_EQ(1, KOVZynReferencePathTable::CompareReferencePath(unrealized, realized));
  // Paths that compare equal must hash equally, or a lookup with the realized path could miss the
  // entry of the unrealized one.
  EXPECT_EQ(KOVZynReferencePathTable::HashReferencePath(unrealized),
            KOVZynReferencePathTable::HashReferencePath(realized));
  EXPECT_EQ(0, realized->IsSame(unrealized));
  EXPECT_EQ(1, realized->IsSame(*realized));
  // The same tags from another source are another path.
  KOVZynReferencePath* fromB = Registered(B, {1});
  EXPECT_EQ(0, KOVZynReferencePathTable::CompareReferencePath(unrealized, fromB));
  realized->Release();
}

TEST_F(ReferencePathTest, TableIndicesFollowInsertionAndAreNeverGivenTwice) {
  KOVZynReferencePath* p0 = PathFromA(B, {1}, Translation(5));
  KOVZynReferencePath* p1 = PathFromA(C, {1, 2});
  // No model is loaded under tag 3: the factory takes target and tags as given, which makes it
  // easy to get distinct keys for the table.
  KOVZynReferencePath* p2 = PathFromA(B, {3});
  {
    // The inner block ends the table's life before the final reference counts are read.
    KOVZynReferencePathTable table;
    EXPECT_EQ(0, table.Insert(p0));
    EXPECT_EQ(1, table.Insert(p1));
    EXPECT_EQ(2, table.Insert(p2));
    EXPECT_EQ(2ul, p0->GetRefCount()); // the caller's and the table's
    // An equal path keeps the held one and its index, and gives it its transformation.
    KOVZynReferencePath* again = PathFromA(B, {1});
    EXPECT_EQ(0, table.Insert(again));
    EXPECT_EQ(3, table.Size());
    EXPECT_EQ(p0, table.LocateByIndex(0));
    // p0 was made with a translation of 5 and the equal path with none, so the identity read here
    // shows that p0 lost its own. The start value of 1 rules out an untouched argument.
    KOVMathTransformation t = Translation(1);
    p0->GetTargetModelTransformation(t);
    EXPECT_TRUE(t.IsIdentity());
    // The table took no reference on the equal path, so its caller still owns it alone.
    EXPECT_EQ(1ul, again->GetRefCount());
    again->Release();

    EXPECT_EQ(nullptr, table.LocateByIndex(-1));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iTableIndex < 0");
    // A negative index is refused by the sign test, while 3, one past the last entry, passes it
    // and fails on the lookup; hence the two different errors.
    EXPECT_EQ(nullptr, table.LocateByIndex(3));
    KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "theLocatedReferencePath");
    EXPECT_EQ(nullptr, table.GetTableEntryByIndex(3));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "iTableIndex < 0 || iTableIndex >= _ReferenceTable.Size()");
    EXPECT_EQ(-1, table.Insert(nullptr));
    KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iReferencePath");

    // After a removal the next index is a new one: two entries never share a model ID.
    EXPECT_EQ(p1, table.Remove(p1));
    KOVZynReferencePath* p3 = PathFromA(C, {4});
    // Two entries are left after the removal, so an index taken from the size would be 2, which p2
    // still holds. The new path gets 3, and 1 stays a hole.
    EXPECT_EQ(3, table.Insert(p3));
    EXPECT_EQ(p2, table.LocateByIndex(2));
    EXPECT_EQ(p3, table.LocateByIndex(3));
    EXPECT_EQ(nullptr, table.LocateByIndex(1));
    KOVTestResetErrors();
    p3->Release(); // held by the table alone now
  }
  // The table's end released its references once.
  EXPECT_EQ(1ul, p0->GetRefCount());
  EXPECT_EQ(1ul, p1->GetRefCount());
  p0->Release();
  p1->Release();
  p2->Release();
}

// Once their source models are gone, two held paths under equal tags compare equal: emptying
// the table must still release each exactly once.
TEST_F(ReferencePathTest, TableEmptiedWhenHeldPathsCompareEqual) {
  KOVOxaModelFieldModelHandler* hb = B->GetModelHandler();
  KOVOxaModelFieldModelHandler* hc = C->GetModelHandler();
  // The two paths have equal tags but opposite ends, B to C and C to B. While the models live, the
  // sources keep them apart and each gets its own index.
  KOVZynReferencePath* p1 = KOVZynReferencePathFactory::InstanciateReferencePath(
      hb, hc, TagSequence({7}), KOVMathTransformation());
  KOVZynReferencePath* p2 = KOVZynReferencePathFactory::InstanciateReferencePath(
      hc, hb, TagSequence({7}), KOVMathTransformation());
  hb->Release();
  hc->Release();
  // Allocated on the heap so that the table can be destroyed at a chosen moment, after the models
  // have gone.
  auto* table = new KOVZynReferencePathTable;
  EXPECT_EQ(0, table->Insert(p1));
  EXPECT_EQ(1, table->Insert(p2));
  EXPECT_EQ("", _Assembly.Unload({1, 2}));
  EXPECT_EQ("", _Assembly.Unload({1}));
  // This is the condition the case depends on: if the paths still differed, the deletion below
  // would only exercise the ordinary way out.
  ASSERT_TRUE(KOVZynReferencePathTable::CompareReferencePath(p1, p2));
  delete table;
  // One reference each is the test's own. Releasing one path twice and the other not at all would
  // show up as unequal counts.
  EXPECT_EQ(1ul, p1->GetRefCount());
  EXPECT_EQ(1ul, p2->GetRefCount());
  p1->Release();
  p2->Release();
}

TEST_F(ReferencePathTest, ConcatenationFindsTheShortestPrefix) {
  KOVOxaModelExternalLinkManager* links = A->GetLinkManager();
  KOVZynReferencePath* toB = Registered(A, {1});
  ASSERT_EQ(S_OK, toB->Realize(links));
  KOVZynReferencePath* bToC = Registered(B, {2});
  ASSERT_EQ(S_OK, bToC->Realize(B->GetLinkManager()));

  // The first path ends where the second starts: only a registered join is found.
  EXPECT_EQ(nullptr, KOVZynReferencePath::GetPathByConcatenation(links, toB, bToC));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER,
                 "outputPath = "
                 "iLinkManager->LocateLinkedToModelFromAssemblyTags(FirstPathAssemblyTags)");
  // The failed join left nothing behind: tags 1 are still the only ones registered in A.
  EXPECT_EQ(1, links->GetNbLinkedModels());
  KOVZynReferencePath* toC = Registered(A, {1, 2});
  // Registering tags 1 2 is enough for the join to be found; the path has not been realized by the
  // test.
  EXPECT_EQ(toC, KOVZynReferencePath::GetPathByConcatenation(links, toB, bToC));

  // Otherwise the prefix of the first path's tags that reaches the second's source is joined.
  KOVZynReferencePath* bToB3 = Registered(B, {3});
  // The first path now ends at C, not at B where the second starts. Its prefix 1 leads to B, and
  // adding the second path's tag 2 gives 1 2, the registered path.
  EXPECT_EQ(toC, KOVZynReferencePath::GetPathByConcatenation(links, toC, bToC));
  _Assembly.Load({1, 3});
  // Prefix 1 reaches B and tag 3 is added, giving 1 3. Unlike the direct join above, this one is
  // registered on the way, which brings A's linked models to three: 1, 1 2 and 1 3.
  KOVZynReferencePath* joined = KOVZynReferencePath::GetPathByConcatenation(links, toC, bToB3);
  ASSERT_NE(nullptr, joined);
  KOVZynSequenceOfInt tags;
  joined->GetAssemblyTags(tags);
  EXPECT_EQ((Tags{1, 3}), TagsOf(tags));
  EXPECT_EQ(_Assembly.Model({1, 3}), joined->GetTargetModel());
  EXPECT_EQ(3, links->GetNbLinkedModels());

  // No prefix leads to C: no path, no error.
  KOVZynReferencePath* fromC = Registered(C, {5});
  // A null result has two meanings: no matching prefix, which records no error, and a bad argument
  // or unregistered direct join, which does.
  EXPECT_EQ(nullptr, KOVZynReferencePath::GetPathByConcatenation(links, toB, fromC));
  KOVExpectNoError();
  EXPECT_EQ(nullptr, KOVZynReferencePath::GetPathByConcatenation(links, nullptr, fromC));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iFirstPath");
}

TEST_F(ReferencePathTest, CombineRegistersTheJoinInTheOriginsLinkManager) {
  KOVZynReferencePath* toB = Registered(A, {1});
  KOVZynReferencePath* bToC = Registered(B, {2});
  // With one side null the other is returned as it is, and two nulls give null without an error.
  EXPECT_EQ(toB, KOVZynReferencePathFactory::CombineReferencePath(toB, nullptr));
  EXPECT_EQ(bToC, KOVZynReferencePathFactory::CombineReferencePath(nullptr, bToC));
  EXPECT_EQ(nullptr, KOVZynReferencePathFactory::CombineReferencePath(nullptr, nullptr));
  KOVExpectNoError();

  KOVZynReferencePath* combined = KOVZynReferencePathFactory::CombineReferencePath(toB, bToC);
  ASSERT_NE(nullptr, combined);
  EXPECT_EQ(combined,
            A->GetLinkManager()->LocateLinkedToModelFromAssemblyTags(TagSequence({1, 2})));
  // The test never called Realize on either part or on the join, yet the combined path already
  // leads to C.
  EXPECT_EQ(C, combined->GetTargetModel());
  // Combining again finds the registered join, so A still counts two linked models, 1 and 1 2.
  EXPECT_EQ(combined, KOVZynReferencePathFactory::CombineReferencePath(toB, bToC));
  EXPECT_EQ(2, A->GetLinkManager()->GetNbLinkedModels());

  // A join that leads nowhere is registered all the same, unrealized.
  KOVZynReferencePath* bToNowhere = Registered(B, {9});
  KOVZynReferencePath* dangling = KOVZynReferencePathFactory::CombineReferencePath(toB, bToNowhere);
  ASSERT_NE(nullptr, dangling);
  // A path that is not null may thus have no target, so a caller has to ask IsRealized before
  // relying on one.
  EXPECT_FALSE(dangling->IsRealized());
  KOVTestResetErrors();
}

} // namespace
