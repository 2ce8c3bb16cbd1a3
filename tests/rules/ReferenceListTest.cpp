/*
 * Drives one reference list at a time through its two ways of being filled, and checks the status,
 * the recorded error and the entries read back. Entries are either counted first and then added up
 * to that count, or appended one by one; the list refuses to mix the two until a counted fill is
 * complete. Setters and readers of the "current" entry work on the entry the list last moved to. A
 * refusal that records an error is followed by TakeRulesError, so the next check starts from its
 * own error. The expected texts are the refused conditions written out, so rewording a check in
 * the list means changing the string here.
 */
#include "RulesTestBuilder.h"

#include "KOVOxaPhysicalDescriptionReferenceList.h"

namespace {
using List = KOVOxaPhysicalDescriptionReferenceList;
using Reference = KOVOxaPhysicalDescriptionReference;
constexpr auto kChildren = KOVOxaPhysicalDescriptionReferenceTypeChildren;
constexpr auto kApplyTo = KOVOxaPhysicalDescriptionReferenceTypeApplyTo;
constexpr auto kReferTo = KOVOxaPhysicalDescriptionReferenceTypeReferTo;

// Reads the entries back through the list's public getters. An index the list refuses is skipped,
// so a partly filled list gives a shorter vector instead of a failure.
std::vector<int> Types(const List& iList) {
  std::vector<int> types;
  int count = 0;
  iList.GetNumberOfReferenceToPhysicalType(count);
  for (int i = 0; i < count; ++i) {
    Reference* r = nullptr;
    if (SUCCEEDED(iList.GetReferenceToPhysicalType(i, r)))
      types.push_back(r->GetPhysicalType());
  }
  return types;
}

class ReferenceListTest : public KOVErrorFixture {};
} // namespace

// Three increments fix the count at 3, the adds of 10, 20 and 30 fill it, and the list moves from
// counting to adding to complete. Each phase refuses the calls that belong to another one.
TEST_F(ReferenceListTest, TwoPhaseFilling) {
  List list(kChildren);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.IncrementReferenceToPhysicalType(), S_OK);
  // A list that is only counted holds nothing but itself.
  EXPECT_EQ(list.GetAllocatedSize(), sizeof(List));
  Reference* r = nullptr;
  // Index 0 is within the count of 3, but no array exists before the first add, hence type 3 and
  // not the range error of type 6.
  EXPECT_EQ(list.GetReferenceToPhysicalType(0, r), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_ReferencedPhysicalTypes"));
  // The first add ends the counting for good: the increment that follows is refused, since the
  // array already has its size.
  EXPECT_EQ(list.AddReferenceToPhysicalType(10), S_OK);
  EXPECT_EQ(list.IncrementReferenceToPhysicalType(), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_LockIncrementReferenceToPhysicalType || !_LockAddReferenceToPhysicalType"));
  // Index 2 is counted but not yet filled, which is reported as a missing entry.
  EXPECT_EQ(list.GetReferenceToPhysicalType(2, r), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "oCurrentReference = _ReferencedPhysicalTypes[iReferenceId]"));
  // With one of three entries present, an append is refused; it is accepted further down, once the
  // third add has completed the list.
  EXPECT_EQ(list.AppendReferenceToPhysicalType(5), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(_LockIncrementReferenceToPhysicalType && _LockAddReferenceToPhysicalType)"));
  EXPECT_EQ(list.AddReferenceToPhysicalType(20), S_OK);
  EXPECT_EQ(list.AddReferenceToPhysicalType(30), S_OK);
  EXPECT_EQ(Types(list), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(list.AddReferenceToPhysicalType(40), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!_LockIncrementReferenceToPhysicalType || _LockAddReferenceToPhysicalType"));
  // Valid indexes run from 0 to 2, so 3 fails the range check itself.
  EXPECT_EQ(list.GetReferenceToPhysicalType(3, r), E_FAIL);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(iReferenceId >= 0 && iReferenceId < (int)_NbReferencedPhysicalTypes)"));
  // A filled list accounts for one pointer slot and one reference object per entry, on top of its
  // own size.
  EXPECT_EQ(list.GetAllocatedSize(), sizeof(List) + 3 * sizeof(void*) + 3 * sizeof(Reference));
  // A complete list grows by appending.
  EXPECT_EQ(list.AppendReferenceToPhysicalType(40), S_OK);
  EXPECT_EQ(Types(list), (std::vector<int>{10, 20, 30, 40}));
}

// The same call fails twice with different errors. The first refusal already changes the list's
// state, so the second call is stopped by the check on the count before it gets to the array.
TEST_F(ReferenceListTest, AddWithoutCountIsRefused) {
  List list(kChildren);
  EXPECT_EQ(list.AddReferenceToPhysicalType(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(8, "_ReferencedPhysicalTypes"));
  EXPECT_EQ(list.AddReferenceToPhysicalType(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbReferencedPhysicalTypes <= 0"));
}

TEST_F(ReferenceListTest, AppendingAndUnique) {
  List list(KOVOxaPhysicalDescriptionReferenceTypeApplyBy);
  EXPECT_EQ(list.AppendReferenceToPhysicalType(5), S_OK);
  EXPECT_EQ(list.AppendReferenceToPhysicalType(7), S_OK);
  // A duplicate is reported as S_OK although nothing is added, so the status does not tell whether
  // the list grew.
  EXPECT_EQ(list.AppendUniqueReferenceToPhysicalType(5), S_OK);
  // Physical types are kept in 16 bits: 65536 + 9 is stored as 9, and the unique append of 9 that
  // follows finds it already there.
  EXPECT_EQ(list.AppendUniqueReferenceToPhysicalType(65536 + 9), S_OK);
  EXPECT_EQ(list.AppendUniqueReferenceToPhysicalType(9), S_OK);
  EXPECT_EQ(Types(list), (std::vector<int>{5, 7, 9}));
  Reference* current = nullptr;
  EXPECT_EQ(RulesAccess::CurrentReference(list, current), S_OK);
  EXPECT_EQ(current->GetPhysicalType(), 9);
  EXPECT_EQ(current->GetReferenceType(), KOVOxaPhysicalDescriptionReferenceTypeApplyBy);

  // A single increment is enough to close the list to both kinds of append, because a count
  // without its entries is an unfinished fill.
  List counting(kChildren);
  counting.IncrementReferenceToPhysicalType();
  EXPECT_EQ(counting.AppendReferenceToPhysicalType(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_ReferencedPhysicalTypes || _NbReferencedPhysicalTypes"));
  EXPECT_EQ(counting.AppendUniqueReferenceToPhysicalType(1), E_FAIL);
  EXPECT_EQ(TakeRulesError().Type, 6);
}

TEST_F(ReferenceListTest, ReferenceFlagsByKind) {
  // 65537 does not fit in 16 bits and reads back as 1.
  Reference child(kChildren, 65537);
  EXPECT_EQ(child.GetPhysicalType(), 1);
  EXPECT_EQ(child.IsRoot(), 1);
  EXPECT_EQ(child.IsCombinable(), 1);
  EXPECT_EQ(child.IsCollectable(), 1);
  EXPECT_EQ(child.IsMandatory() + child.IsReferedTo() + child.IsDimensionedBy(), 0);
  EXPECT_EQ(child.GetCardinalityType(), KOVOxaPhysicalDescriptionCardinalityTypeUnspecified);
  // A plain reference takes neither a cardinality nor a refer-to entry. Both calls fail by status
  // alone, which the check for error type 0 below confirms.
  EXPECT_EQ(child.SetCardinalityType(KOVOxaPhysicalDescriptionCardinalityTypeSingle), E_FAIL);
  EXPECT_EQ(child.AppendReferToReferenceToPhysicalType(3), E_FAIL);
  KOVOxaPhysicalDescriptionCardinality* cardinality = nullptr;
  // Having no cardinality is a success with a null pointer, so callers have to test the pointer as
  // well as the status.
  EXPECT_EQ(child.GetCardinality(cardinality), S_OK);
  EXPECT_EQ(cardinality, nullptr);
  EXPECT_EQ(child.GetAllocatedSize(), sizeof(Reference));
  EXPECT_EQ(TakeRulesError().Type, 0);

  Reference apply(kApplyTo, 4);
  EXPECT_EQ(apply.GetApplyToPosition(), (KOVOxaPosition)0);
  EXPECT_EQ(apply.GetApplyToDimension(), 0);
  // Asking a reference for a flag of another kind ends the process instead of returning an error,
  // so callers must look at GetReferenceType first.
  EXPECT_DEATH(apply.IsMandatory(),
               "AssertionFailed:_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeChildren");
  EXPECT_DEATH(child.GetApplyToDimension(),
               "AssertionFailed:_ReferenceType == KOVOxaPhysicalDescriptionReferenceTypeApplyTo");
}

TEST_F(ReferenceListTest, CurrentEntrySettersAndReaders) {
  List applyTo(kApplyTo);
  // Without an entry the getter still has to return a position; it returns KOVOxaPositionLast, and
  // the recorded error tells this from a real answer.
  EXPECT_EQ(applyTo.GetCurrentApplyToPosition(), KOVOxaPositionLast);
  EXPECT_EQ(TakeRulesError(), Err(6, "_LockIncrementReferenceToPhysicalType != 1"));
  applyTo.AppendReferenceToPhysicalType(2);
  EXPECT_EQ(RulesAccess::SetCurrentApplyToPosition(applyTo, 8), S_OK);
  EXPECT_EQ(RulesAccess::SetCurrentApplyToDimension(applyTo, 3), S_OK);
  EXPECT_EQ(applyTo.GetCurrentApplyToPosition(), (KOVOxaPosition)8);
  EXPECT_EQ(applyTo.GetCurrentApplyToDimension(), 3);
  // The dimension keeps two bits: 5 is binary 101 and reads back as 01, that is 1. The position of
  // 8 set before is not disturbed.
  EXPECT_EQ(RulesAccess::SetCurrentApplyToDimension(applyTo, 5), S_OK);
  EXPECT_EQ(applyTo.GetCurrentApplyToDimension(), 1);
  EXPECT_EQ(applyTo.GetCurrentApplyToPosition(), (KOVOxaPosition)8);

  List children(kChildren);
  children.AppendReferenceToPhysicalType(6);
  EXPECT_EQ(RulesAccess::SetCurrentIsMandatory(children), S_OK);
  EXPECT_EQ(children.CurrentIsMandatory(), 1);
  // Moving to index 123 succeeds although the list has one entry. The range is checked when the
  // current entry is used, which then reads as 0 with an error.
  EXPECT_EQ(children.SetCurrentReferenceToPhysicalType(123), S_OK);
  EXPECT_EQ(children.CurrentIsMandatory(), 0);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(_CurrentReferencedPhysicalTypes >= 0 && _CurrentReferencedPhysicalTypes < "
                   "_NbReferencedPhysicalTypes)"));
  List empty(kChildren);
  EXPECT_EQ(empty.SetCurrentReferenceToPhysicalType(0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbReferencedPhysicalTypes <= 0"));
}

TEST_F(ReferenceListTest, ExtendingTheCurrentEntry) {
  List children(kChildren);
  children.IncrementReferenceToPhysicalType();
  children.AddReferenceToPhysicalType(11);
  // The flag keeps the lowest bit of the value, so 2, binary 10, reads back as 0.
  RulesAccess::SetCurrentIsCombinable(children, 2);
  // The list can give its current entry a cardinality where a bare reference refuses one.
  // Afterwards IsRoot is 0, while the type, the kind and both flags are as before.
  EXPECT_EQ(children.SetCurrentCardinalityType(KOVOxaPhysicalDescriptionCardinalityTypeInterval),
            S_OK);
  Reference* current = nullptr;
  RulesAccess::CurrentReference(children, current);
  EXPECT_EQ(current->IsRoot(), 0);
  EXPECT_EQ(current->GetPhysicalType(), 11);
  EXPECT_EQ(current->GetReferenceType(), kChildren);
  EXPECT_EQ(current->IsCombinable(), 0);
  EXPECT_EQ(current->IsCollectable(), 1);
  EXPECT_EQ(children.GetCurrentCardinalityType(), KOVOxaPhysicalDescriptionCardinalityTypeInterval);
  KOVOxaPhysicalDescriptionCardinality* cardinality = nullptr;
  EXPECT_EQ(children.GetCurrentCardinality(cardinality), S_OK);
  ASSERT_NE(cardinality, nullptr);
  EXPECT_EQ(cardinality->GetCardinalityType(), KOVOxaPhysicalDescriptionCardinalityTypeInterval);
  // A cardinality type can be set once per entry; a second one is refused even though the first
  // has no values yet.
  EXPECT_EQ(children.SetCurrentCardinalityType(KOVOxaPhysicalDescriptionCardinalityTypeSingle),
            E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified"));

  EXPECT_EQ(RulesAccess::AppendCurrentReferTo(children, 12), S_OK);
  // Refer-to entries are not checked for duplicates, so 12 is listed twice.
  EXPECT_EQ(RulesAccess::AppendCurrentReferTo(children, 12), S_OK);
  EXPECT_EQ(children.CurrentIsReferedTo(), 1);
  RulesAccess::CurrentReference(children, current);
  List* referTo = nullptr;
  EXPECT_EQ(current->GetExtensionList(kReferTo, referTo), S_OK);
  ASSERT_NE(referTo, nullptr);
  EXPECT_EQ(referTo->GetPhysicalDescriptionReferenceType(), kReferTo);
  EXPECT_EQ(Types(*referTo), (std::vector<int>{12, 12}));
  // Starts as a valid pointer, so that the null found afterwards proves the call wrote it.
  List* dimensionedBy = referTo;
  EXPECT_EQ(
      current->GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy, dimensionedBy),
      S_OK);
  EXPECT_EQ(dimensionedBy, nullptr);
  EXPECT_EQ(current->GetExtensionList(kChildren, referTo), E_FAIL);
  EXPECT_EQ(referTo, nullptr);
  EXPECT_EQ(TakeRulesError(), Err(6, "!(iPhysicalDescriptionReferenceType == "
                                     "KOVOxaPhysicalDescriptionReferenceTypeReferTo || "
                                     "iPhysicalDescriptionReferenceType == "
                                     "KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy)"));
}

TEST_F(ReferenceListTest, PoolFailuresKeepTheList) {
  List list(kChildren);
  list.AppendReferenceToPhysicalType(1);
  ASSERT_NE(Reference::S_KOVOxaPhysicalDescriptionReferencePool, nullptr);
  EXPECT_STREQ(KOVSysGetPoolName(Reference::S_KOVOxaPhysicalDescriptionReferencePool),
               "KOVOxaPhysicalDescriptionReference");
  // A limit of 0 makes the next allocation from the pool fail, and -1 lifts the limit again.
  KOVSysPoolFailAfter(Reference::S_KOVOxaPhysicalDescriptionReferencePool, 0);
  EXPECT_EQ(list.AppendReferenceToPhysicalType(2), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(7, "_ReferencedPhysicalTypes[++_CurrentReferencedPhysicalTypes] = new "
                   "KOVOxaPhysicalDescriptionReference((KOVOxaPhysicalDescriptionReferenceType)_"
                   "ReferencedPhysicalTypesListType, iReferencedPhysicalType)"));
  // The failed append left no trace: the list still reads as one entry, and the next append puts 2
  // right behind it.
  EXPECT_EQ(Types(list), (std::vector<int>{1}));
  // The pool is static, so a limit left in place would also reach the references made by later
  // tests in the same process.
  KOVSysPoolFailAfter(Reference::S_KOVOxaPhysicalDescriptionReferencePool, -1);
  EXPECT_EQ(list.AppendReferenceToPhysicalType(2), S_OK);
  EXPECT_EQ(Types(list), (std::vector<int>{1, 2}));
}

// 8191 is 2 to the power 13 minus 1, the largest value 13 bits can hold; counting stops there
// instead of wrapping to 0.
TEST_F(ReferenceListTest, CountIsBoundedBy13Bits) {
  List list(kChildren);
  for (int i = 0; i < List::MaxNumberOfReferences; ++i)
    ASSERT_EQ(list.IncrementReferenceToPhysicalType(), S_OK);
  EXPECT_EQ(list.IncrementReferenceToPhysicalType(), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbReferencedPhysicalTypes >= 8191"));
  int count = 0;
  list.GetNumberOfReferenceToPhysicalType(count);
  EXPECT_EQ(count, 8191);
  // All counted entries are added first. Otherwise the append would be refused for the unfinished
  // fill and not for the bound.
  for (int i = 0; i < List::MaxNumberOfReferences; ++i)
    ASSERT_EQ(list.AddReferenceToPhysicalType(i), S_OK);
  EXPECT_EQ(list.AppendReferenceToPhysicalType(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbReferencedPhysicalTypes >= 8191"));
}
