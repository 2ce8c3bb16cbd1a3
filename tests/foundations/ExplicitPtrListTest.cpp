/*
 * Tests a reference-counted list that holds a category, a name, item pointers and optional
 * position numbers. The order of calls is fixed: SetDefinition with the node or element category
 * first, then SetExplicitPointers once with a real count, then the getters. Refused calls are
 * checked through the returned HRESULT, the recorded condition text and, in several cases, a trace
 * line. The fixture creates the list, switches the trace on and requires that its own release is
 * the last.
 */
#include "KOVTestSupport.h"

#include "KOVTrace.h"
#include "KOVZynExplicitPtrList.h"

#include <string>

namespace {
// Fake item addresses: the list never dereferences its pointers.
KOVOxaExplicitPtr Item(int i) {
  // The addresses are 16 bytes apart, so each item is distinct: Item(1) is 0x1010 and Item(3) is
  // 0x1030.
  return reinterpret_cast<KOVOxaExplicitPtr>(static_cast<uintptr_t>(0x1000 + 16 * i));
}

class ExplicitPtrList : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    // A new list starts with one reference, which belongs to the fixture.
    _List = new KOVZynExplicitPtrList;
  }
  void TearDown() override {
    if (_List) {
      // An answer of 0 means the test left no reference behind. A test that takes one has to give
      // it back.
      EXPECT_EQ(0, _List->Release());
    }
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    KOVErrorFixture::TearDown();
  }
  // A failed ASSERT leaves only this helper, so the test itself goes on.
  void Define(KOVOxaValue iCategory = KOVOxaValueNode, const char* iName = "support nodes") {
    KOVString name(iName);
    ASSERT_EQ(S_OK, _List->SetDefinition(iCategory, name));
  }
  bool Traced(const char* iLine) const {
    // The newline makes sure the traced line ends with the text. Its start is not checked, so a
    // prefix would be accepted.
    return _Capture.Text().find(std::string(iLine) + "\n") != std::string::npos;
  }
  KOVTraceCapture _Capture;
  KOVZynExplicitPtrList* _List = nullptr;
};
} // namespace

TEST_F(ExplicitPtrList, PointersAreSetOnceAfterTheDefinition) {
  KOVOxaExplicitPtr items[3] = {Item(1), Item(2), Item(3)};
  int positions[3] = {4, 5, 6};
  EXPECT_EQ(E_FAIL, _List->SetExplicitPointers(3, items, positions));
  EXPECT_TRUE(Traced("DomainDescription not yet initialized"));
  // The condition is compared as text, so rewording it in the list means changing it here too.
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_Category == KOVOxaValueNode || _Category == KOVOxaValueElement)");

  Define(KOVOxaValueElement);
  // A count of 0 leaves the list open for the real pointers.
  ASSERT_EQ(S_OK, _List->SetExplicitPointers(0, nullptr, nullptr));
  ASSERT_EQ(S_OK, _List->SetExplicitPointers(3, items, positions));
  // Changing the caller's arrays after the call shows that later reads come from the list's copy:
  // still Item(1) and 4.
  items[0] = Item(9); // the list keeps its own copy
  positions[0] = 9;
  int count = 0;
  KOVOxaExplicitPtr* pointers = nullptr;
  int* numbers = nullptr;
  ASSERT_EQ(S_OK, _List->GetExplicitPointers(count, pointers, numbers));
  ASSERT_EQ(3, count);
  EXPECT_EQ(Item(1), pointers[0]);
  EXPECT_EQ(Item(3), pointers[2]);
  EXPECT_EQ(4, numbers[0]);

  // The positions are optional, so the null array is not the cause here; the call is refused
  // because pointers are already held.
  EXPECT_EQ(E_FAIL, _List->SetExplicitPointers(1, items, nullptr));
  EXPECT_TRUE(Traced("DomainDescription Content already defined"));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "_Pointers || _NbPointers");
  // Renaming keeps the pointers.
  Define(KOVOxaValueElement, "renamed");
  EXPECT_TRUE(_List->CompareDefinition(KOVOxaValueElement, KOVString("renamed")));
  EXPECT_FALSE(_List->CompareDefinition(KOVOxaValueNode, KOVString("renamed")));
  // Both outputs have to be null on entry, and the first read left them set.
  pointers = nullptr;
  numbers = nullptr;
  ASSERT_EQ(S_OK, _List->GetExplicitPointers(count, pointers, numbers));
  EXPECT_EQ(3, count);
}

TEST_F(ExplicitPtrList, PointerArrayMustMatchTheCount) {
  Define();
  KOVOxaExplicitPtr items[2] = {Item(1), Item(2)};
  // The refused combinations are a count without an array, an array with a count of 0, and a
  // negative count with or without an array.
  struct Case {
    int count;
    KOVOxaExplicitPtr* pointers;
  } cases[] = {{2, nullptr}, {0, items}, {-1, nullptr}, {-1, items}};
  for (const Case& c : cases) {
    EXPECT_EQ(E_FAIL, _List->SetExplicitPointers(c.count, c.pointers, nullptr)) << c.count;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "(iEntitiesPointers && !iNbEntitiesPointers) || (!iEntitiesPointers && "
                   "iNbEntitiesPointers) || iNbEntitiesPointers < 0");
  }
  // The capture gathers the traces of the whole loop, so this shows only that the line was written
  // at least once.
  EXPECT_TRUE(Traced("bad parameters"));
  // Nothing was taken: the pointers can still be set.
  EXPECT_EQ(S_OK, _List->SetExplicitPointers(2, items, nullptr));
}

TEST_F(ExplicitPtrList, BadCategoryEmptiesTheList) {
  Define();
  KOVOxaExplicitPtr items[1] = {Item(1)};
  ASSERT_EQ(S_OK, _List->SetExplicitPointers(1, items, nullptr));
  KOVString name("faces");
  // A refused category does more than fail: the category becomes KOVOxaValueLast, the name becomes
  // empty and the pointers are dropped. GetDefinition still succeeds on the emptied list.
  EXPECT_EQ(E_FAIL, _List->SetDefinition(KOVOxaValueGroup, name));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement)");
  KOVOxaValue category = KOVOxaValueNode;
  KOVString read("stale");
  EXPECT_EQ(S_OK, _List->GetDefinition(category, read));
  EXPECT_EQ(KOVOxaValueLast, category);
  EXPECT_EQ(KOVString(""), read);
  // Defined again, it takes new pointers: the old ones are gone.
  Define();
  EXPECT_EQ(S_OK, _List->SetExplicitPointers(1, items, nullptr));
}

TEST_F(ExplicitPtrList, OutputsMustBeNullOnEntry) {
  Define();
  KOVOxaExplicitPtr items[1] = {Item(1)};
  ASSERT_EQ(S_OK, _List->SetExplicitPointers(1, items, nullptr));
  int count = 0, stale = 0;
  KOVOxaExplicitPtr* pointers = nullptr;
  // Any address that is not null will do; the call must refuse it before using it.
  int* numbers = &stale;
  // The position output is checked first, even with a null pointer output.
  EXPECT_EQ(E_FAIL, _List->GetExplicitPointers(count, pointers, numbers));
  EXPECT_TRUE(Traced("oPositionNumbers is not Null"));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "oPositionNumbers");
  numbers = nullptr;
  pointers = items;
  EXPECT_EQ(E_FAIL, _List->GetExplicitPointers(count, pointers, numbers));
  // The trace says oExplicitPointers while the recorded condition says oEntitiesPointers. Both are
  // compared literally.
  EXPECT_TRUE(Traced("oExplicitPointers is not Null"));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "oEntitiesPointers");
}

TEST_F(ExplicitPtrList, CountedReferences) {
  // The counts returned are the new ones: 1 becomes 2, then goes back to the fixture's single
  // reference.
  EXPECT_EQ(2, _List->AddRef());
  EXPECT_EQ(1, _List->Release());
  // The fixture's Release destroys it and answers 0; the sanitizers see the arrays go.
  Define();
  KOVOxaExplicitPtr items[2] = {Item(1), Item(2)};
  int positions[2] = {1, 2};
  // Filling both arrays gives the destructor both to free when the fixture releases the list.
  ASSERT_EQ(S_OK, _List->SetExplicitPointers(2, items, positions));
}
