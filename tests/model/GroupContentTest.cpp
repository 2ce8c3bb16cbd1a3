/*
 * Checks how group contents share one list of explicit pointers and one reference-counted path,
 * and what they refuse. The fixture makes a source and a target model, builds paths between them
 * and reads a path's count without changing it. A content needs a definition, which gives it its
 * list, before pointers and a path can be set or copied to another content. From then on each
 * content holds its own reference to the path and gives it back when the path is replaced or the
 * content goes. The tests follow these counts step by step and end by releasing what they created.
 */
#include "KOVTestSupport.h"

#include "KOVListPtrKOVZynGroupContent.h"
#include "KOVMathTransformation.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVZynGroupContent.h"
#include "KOVZynReferencePath.h"
#include "KOVZynReferencePathFactory.h"
#include "KOVZynSequenceOfInt.h"

#include <memory>

namespace {
// Makes distinct addresses that point to no object: Item(1) is 0x1010 and Item(2) is 0x1020. They
// may be stored and compared but never dereferenced.
KOVOxaExplicitPtr Item(int i) {
  return reinterpret_cast<KOVOxaExplicitPtr>(static_cast<uintptr_t>(0x1000 + 16 * i));
}

class GroupContent : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    _Source = NewModel();
    _Target = NewModel();
  }
  // The models go first, while the base fixture is still set up, in the reverse order of SetUp.
  void TearDown() override {
    _Source.reset();
    _Target.reset();
    KOVErrorFixture::TearDown();
  }
  static std::unique_ptr<KOVOxaModelFieldModelUnshared> NewModel() {
    return std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 5,
                                                           nullptr, nullptr);
  }
  // A realized path from the source to the target model under one assembly tag.
  KOVZynReferencePath* NewPath(int iTag) {
    KOVZynSequenceOfInt tags;
    tags.Append(iTag);
    KOVOxaModelFieldModelHandler* source = _Source->GetModelHandler();
    KOVOxaModelFieldModelHandler* target = _Target->GetModelHandler();
    KOVZynReferencePath* path = KOVZynReferencePathFactory::InstanciateReferencePath(
        source, target, tags, KOVMathTransformation());
    // Each GetModelHandler call gave this method a reference, returned only once the path is
    // built. The path goes to the caller with one reference, which the test must release.
    source->Release();
    target->Release();
    return path;
  }
  // Release returns the count that remains, so adding a reference and dropping it reads the count
  // with no net change: 2 goes to 3 and back to 2. The path must still be alive.
  static unsigned long Count(KOVZynReferencePath* iPath) {
    iPath->AddRef();
    return iPath->Release();
  }
  static void Define(KOVZynGroupContent* ioContent, const char* iName) {
    KOVString name(iName);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(S_OK, ioContent->SetDefinition(KOVOxaValueNode, name));
  }
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Source, _Target;
};
} // namespace

TEST_F(GroupContent, CopiesShareOneListAndPath) {
  KOVZynReferencePath* path = NewPath(7);
  KOVZynGroupContent* first = new KOVZynGroupContent;
  Define(first, "clamped nodes");
  KOVOxaExplicitPtr items[2] = {Item(1), Item(2)};
  ASSERT_EQ(S_OK, first->SetGroupContent(2, items, nullptr, path));
  // One reference belongs to the test and one to the content.
  EXPECT_EQ(2u, Count(path));

  KOVZynGroupContent* second = new KOVZynGroupContent;
  ASSERT_EQ(S_OK, second->CopyGroupContent(first));
  EXPECT_EQ(3u, Count(path));
  // Renaming through either renames the one list.
  Define(second, "fixed nodes");
  EXPECT_TRUE(first->CompareDefinition(KOVOxaValueNode, KOVString("fixed nodes")));
  // The content is destroyed and gives back its path reference, but the list lives on because the
  // copy still holds it.
  EXPECT_EQ(0, first->Release());
  EXPECT_EQ(2u, Count(path));

  int count = 0;
  KOVOxaExplicitPtr* pointers = nullptr;
  int* positions = nullptr;
  const KOVZynReferencePath* held = nullptr;
  // The outputs are the content's own data, not copies to free. Positions come back null because
  // none were given.
  ASSERT_EQ(S_OK, second->GetGroupContent(count, pointers, positions, held));
  EXPECT_EQ(2, count);
  EXPECT_EQ(Item(2), pointers[1]);
  EXPECT_EQ(nullptr, positions);
  EXPECT_EQ(path, held);
  EXPECT_EQ(2u, Count(path)); // no reference for the caller
  EXPECT_EQ(0, second->Release());
  EXPECT_EQ(1u, Count(path));
  path->Release();
}

TEST_F(GroupContent, SetGroupContentGivesBackThePathItReplaces) {
  KOVZynReferencePath* first = NewPath(1);
  KOVZynReferencePath* second = NewPath(2);
  KOVZynGroupContent* content = new KOVZynGroupContent;
  Define(content, "loaded elements");
  // A count of zero with null pointers is valid and sets only the path. The content still holds no
  // pointers, which is why three can be set later.
  ASSERT_EQ(S_OK, content->SetGroupContent(0, nullptr, nullptr, first));
  EXPECT_EQ(2u, Count(first));
  // Given the path it already holds, it keeps its one reference.
  ASSERT_EQ(S_OK, content->SetGroupContent(0, nullptr, nullptr, first));
  EXPECT_EQ(2u, Count(first));
  KOVOxaExplicitPtr items[3] = {Item(1), Item(2), Item(3)};
  int numbers[3] = {1, 2, 3};
  ASSERT_EQ(S_OK, content->SetGroupContent(3, items, numbers, second));
  // Replacing the path drops the content's reference to the old one, leaving only the test's.
  EXPECT_EQ(1u, Count(first));
  EXPECT_EQ(2u, Count(second));
  // A refused content keeps the path.
  EXPECT_EQ(E_FAIL, content->SetGroupContent(1, items, nullptr, first));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Pointers || _NbPointers");
  EXPECT_EQ(2u, Count(second));
  EXPECT_EQ(0, content->Release());
  EXPECT_EQ(1u, Count(second));
  first->Release();
  second->Release();
}

TEST_F(GroupContent, RefusedCalls) {
  KOVZynGroupContent* content = new KOVZynGroupContent;
  KOVZynGroupContent* empty = new KOVZynGroupContent;
  KOVOxaExplicitPtr items[1] = {Item(1)};
  // Without a list.
  EXPECT_EQ(E_FAIL, content->SetGroupContent(1, items, nullptr, nullptr));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "!_ExplicitPtrList");
  KOVOxaValue category = KOVOxaValueNode;
  KOVString name;
  // Asking for a definition that is not there fails without publishing an error, so callers must
  // look at the result.
  EXPECT_EQ(E_FAIL, content->GetDefinition(category, name));
  EXPECT_EQ(KOVOxaErrorTypeOK, KOVOxaGetLastError(nullptr, nullptr, nullptr));
  EXPECT_FALSE(content->CompareDefinition(KOVOxaValueLast, KOVString()));
  int count = 5;
  KOVOxaExplicitPtr* pointers = nullptr;
  int* positions = nullptr;
  const KOVZynReferencePath* path = nullptr;
  // Reading an empty content is no failure: it succeeds and overwrites the 5 with 0.
  EXPECT_EQ(S_OK, content->GetGroupContent(count, pointers, positions, path));
  EXPECT_EQ(0, count);

  struct Case {
    KOVZynGroupContent* from;
    const char* text;
  } copies[] = {{nullptr, "!iGroupContent"}, {empty, "!_ExplicitPtrList"}};
  // The target has no list yet, so only the source can be the cause: none given, or one without a
  // list.
  for (const Case& c : copies) {
    EXPECT_EQ(E_FAIL, content->CopyGroupContent(c.from));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.text);
  }
  Define(content, "nodes");
  EXPECT_EQ(E_FAIL, empty->CopyGroupContent(nullptr));
  KOVTestResetErrors();
  Define(empty, "other");
  // Both have a list now. A content that already has one cannot take another's, and the text lacks
  // the leading "!" of the opposite case.
  EXPECT_EQ(E_FAIL, content->CopyGroupContent(empty));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_ExplicitPtrList");
  EXPECT_EQ(E_FAIL, content->SetGroupContent(-1, nullptr, nullptr, nullptr));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "(iEntitiesPointers && !iNbEntitiesPointers) || (!iEntitiesPointers && "
                 "iNbEntitiesPointers) || iNbEntitiesPointers < 0");

  // A refused definition leaves the content empty.
  name = "faces";
  // Only nodes and elements can be grouped. The content was defined as "nodes" before this call,
  // yet the next lookup fails: the refusal drops the old definition as well.
  EXPECT_EQ(E_FAIL, content->SetDefinition(KOVOxaValueMaterial, name));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement)");
  EXPECT_EQ(E_FAIL, content->GetDefinition(category, name));
  EXPECT_EQ(0, content->Release());
  EXPECT_EQ(0, empty->Release());
}

TEST_F(GroupContent, TypedListOfContents) {
  KOVZynGroupContent* a = new KOVZynGroupContent;
  KOVZynGroupContent* b = new KOVZynGroupContent;
  KOVListPtrKOVZynGroupContent list(2);
  // Positions start at 1, and Append returns the one it filled.
  EXPECT_EQ(1, list.Append(a));
  EXPECT_EQ(2, list.Append(b));
  KOVListPtrKOVZynGroupContent copy(list);
  EXPECT_TRUE(copy == list);
  // The copy has its own slots: it now holds b twice while the first list still holds a and b.
  copy[1] = b;
  EXPECT_EQ(b, copy[1]);
  EXPECT_TRUE(copy != list);
  // Removing the first entry moves b down from position 2 to 1.
  EXPECT_EQ(1, list.RemovePosition(1));
  EXPECT_EQ(b, list[1]);
  list.RemoveAll();
  EXPECT_EQ(0, list.Size());
  // The list counts nothing: each content still has its one reference.
  EXPECT_EQ(0, a->Release());
  EXPECT_EQ(0, b->Release());
}
