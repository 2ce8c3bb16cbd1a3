/*
 * Checks the description record on its own, together with the integer sequence and the alias
 * record that go with it. A fresh record has a parents list but no extension; choosing a data type
 * installs the extension that holds the unit, the connectivity and the other settings of that
 * kind, so the tests set the data type before they use them. Identity, unit and connectivity are
 * write-once texts, and the tests confirm that a refused call keeps the first value. Pool failures
 * and trace output are provoked on purpose to pin the error reported for a failed allocation.
 */
#include "RulesTestBuilder.h"

#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVTrace.h"

namespace {
using Base = KOVOxaPhysicalDescriptionBase;
using Sequence = KOVOxaPhysicalDescriptionSequenceOfInt;

class DescriptionTest : public KOVErrorFixture {};
} // namespace

TEST_F(DescriptionTest, FreshRecord) {
  Base d;
  EXPECT_EQ(RulesAccess::GetIndex(d), -1);
  EXPECT_EQ(d.GetDataType(), KOVOxaDataTypeLast);
  EXPECT_EQ(d.GetValueType(), KOVOxaValueLast);
  EXPECT_EQ(d.GetIdentity(), nullptr);
  // The pointer starts with an unrelated non-null address, so the null read back proves that the
  // getter writes its output even when there is no sequence.
  Sequence* dofs = reinterpret_cast<Sequence*>(&d);
  KOVOxaPhysicalDescriptionReferenceList* list = nullptr;
  EXPECT_EQ(d.GetDofSequence(dofs), S_OK);
  EXPECT_EQ(dofs, nullptr);
  EXPECT_EQ(d.GetAuthorizedValuesList(list), S_OK);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(d.GetParentsList(list), S_OK);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetPhysicalDescriptionReferenceType(),
            KOVOxaPhysicalDescriptionReferenceTypeParents);
  EXPECT_EQ(d.GetAllocatedSize(), sizeof(Base) + sizeof(KOVOxaPhysicalDescriptionReferenceList));
  // Without an extension the unit getter can only return null, and it leaves error 3. A null unit
  // therefore does not by itself tell a missing unit from a missing data type.
  EXPECT_EQ(d.GetUnit(), nullptr);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Extension"));
  list = nullptr;
  EXPECT_EQ(d.GetChildrenList(list), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Extension"));
}

TEST_F(DescriptionTest, IdentityOwnedOrBorrowed) {
  Base d;
  EXPECT_EQ(RulesAccess::SetIdentity(d, "MESH"), S_OK);
  EXPECT_EQ(RulesAccess::SetIdentity(d, "NODES"), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_Identity"));
  EXPECT_STREQ(d.GetIdentity(), "MESH");
  // The hash of a short identity is the sum of its characters: M, E, S and H give 77 + 69 + 83 +
  // 72 = 301.
  EXPECT_EQ(RulesAccess::HashOf(d), 301u);
  // The index takes 30 bits, bit 29 being its sign; the ownership stays.
  RulesAccess::SetIndex(d, 5);
  EXPECT_EQ(RulesAccess::GetIndex(d), 5);
  // 1 << 29 sets only the sign bit of the 30-bit index, so it reads back as -536870912. The size
  // checked next still counts the 4 characters of MESH, which shows that the ownership mark beside
  // the index was not overwritten.
  RulesAccess::SetIndex(d, 1 << 29);
  EXPECT_EQ(RulesAccess::GetIndex(d), -(1 << 29));
  EXPECT_EQ(d.GetAllocatedSize(),
            sizeof(Base) + sizeof(KOVOxaPhysicalDescriptionReferenceList) + 4);

  Base empty;
  EXPECT_EQ(RulesAccess::SetIdentity(empty, ""), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(8, "_Identity"));

  char text[] = "NODES";
  {
    Base key;
    EXPECT_EQ(RulesAccess::SetPCSIdentity(key, text), S_OK);
    // Comparing the two pointers, not their characters, proves that the record borrowed the
    // caller's buffer and made no copy. The buffer must therefore outlive the record, which is why
    // the record sits in an inner block.
    EXPECT_EQ(key.GetIdentity(), text);
    EXPECT_EQ(RulesAccess::HashOf(key), 377u);
  }
  EXPECT_STREQ(text, "NODES");
  Base nullKey;
  EXPECT_EQ(RulesAccess::SetPCSIdentity(nullKey, nullptr), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Identity = (char*)iIdentity"));

  // Borrowing over an identity already held is refused: the owned copy stays and is freed at
  // destruction, the borrowed text is never freed.
  EXPECT_EQ(RulesAccess::SetPCSIdentity(d, text), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_Identity"));
  EXPECT_STREQ(d.GetIdentity(), "MESH");
  {
    Base key;
    ASSERT_EQ(RulesAccess::SetPCSIdentity(key, text), S_OK);
    // A borrowed identity blocks a second one just as an owned one does, and the record goes on
    // pointing to the first buffer.
    EXPECT_EQ(RulesAccess::SetPCSIdentity(key, "OTHER"), E_FAIL);
    EXPECT_EQ(TakeRulesError(), Err(6, "_Identity"));
    EXPECT_EQ(key.GetIdentity(), text);
  }
  EXPECT_STREQ(text, "NODES");
}

// Characters count as signed bytes in both hashes. For the bytes C9 and 61 the sum is -55 + 97 =
// 42. The alias hash is the sum modulo 31, as in 301 - 279 = 22 for MESH. A lone FF sums to -1,
// which as an unsigned 32-bit number is 4294967295 and leaves 3 modulo 31. Reading the bytes as
// unsigned would change the results for identities outside ASCII.
TEST_F(DescriptionTest, HashesOfSignedBytes) {
  struct Case {
    const char* Identity;
    unsigned Description;
    unsigned Alias;
  } cases[] = {{"MESH", 301, 22},
               {"NODES", 377, 5},
               {"NONE", 304, 25},
               {"\xC9\x61", 42, 42 % 31},
               {"\xFF", 168, 3}};
  for (const Case& c : cases) {
    Base d;
    RulesAccess::SetIdentity(d, c.Identity);
    EXPECT_EQ(RulesAccess::HashOf(d), c.Description) << c.Identity;
    KOVOxaPhysicalDescriptionAlias a;
    a.SetIdentity(KOVUnicodeString(c.Identity));
    EXPECT_EQ(KOVOxaPhysicalDescriptionAlias::Hash(&a), c.Alias) << c.Identity;
  }
  EXPECT_DEATH(RulesAccess::Hash(nullptr), "AssertionFailed:iPhysicalDescriptionBasePtr");
}

TEST_F(DescriptionTest, DataTypeMakesTheExtension) {
  Base d;
  // 3 is none of the three accepted data types. The refusal leaves the record without a type, so a
  // valid one can still be set afterwards.
  EXPECT_EQ(d.SetDataType((KOVOxaDataType)3), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(iDataType == KOVOxaDataTypeSet || iDataType == KOVOxaDataTypeEntity || "
                   "iDataType == KOVOxaDataTypeCharac)"));
  EXPECT_EQ(d.GetDataType(), KOVOxaDataTypeLast);

  EXPECT_EQ(d.SetDataType(KOVOxaDataTypeEntity), S_OK);
  EXPECT_EQ(d.GetMathType(), KOVOxaMathTypeLast);
  EXPECT_EQ(d.GetRepeat(), 0);
  EXPECT_EQ(d.GetUnit(), nullptr);
  // A unit and a scalable flag belong to characteristics; on an entity both setters fail with
  // error 1.
  EXPECT_EQ(d.SetUnit(KOVUnicodeString("m")), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(1));
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueRestraint, 1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(1));
  // NONE is stored here as an ordinary text and blocks a second connectivity, whereas a unit of
  // NONE stores nothing.
  EXPECT_EQ(d.SetConnectivity(KOVUnicodeString("NONE")), S_OK);
  EXPECT_STREQ(d.GetConnectivity(), "NONE");
  EXPECT_EQ(d.SetConnectivity(KOVUnicodeString("BAR2")), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_Connectivity"));
  KOVOxaPhysicalDescriptionReferenceList *children = nullptr, *applyTo = nullptr,
                                         *applyBy = nullptr;
  d.GetChildrenList(children);
  d.GetApplyToList(applyTo);
  d.GetApplyByList(applyBy);
  ASSERT_TRUE(children && applyTo && applyBy);
  EXPECT_EQ(children->GetPhysicalDescriptionReferenceType(),
            KOVOxaPhysicalDescriptionReferenceTypeChildren);
  EXPECT_EQ(applyTo->GetPhysicalDescriptionReferenceType(),
            KOVOxaPhysicalDescriptionReferenceTypeApplyTo);
  EXPECT_EQ(applyBy->GetPhysicalDescriptionReferenceType(),
            KOVOxaPhysicalDescriptionReferenceTypeApplyBy);

  // A later data type installs a fresh extension of its kind.
  EXPECT_EQ(d.SetDataType(KOVOxaDataTypeCharac), S_OK);
  // The connectivity went away with the entity extension, and the characteristic one starts with a
  // dimension and a repeat of 1. Changing the data type thus loses what was set before, so it has
  // to come first.
  EXPECT_EQ(d.GetConnectivity(), nullptr);
  EXPECT_EQ(d.GetMathDimension(), 1);
  EXPECT_EQ(d.GetRepeat(), 1);
  children = nullptr;
  EXPECT_EQ(d.GetChildrenList(children), S_OK);
  // A characteristic has no children list. The call still succeeds, so callers must test the
  // pointer and not only the result.
  EXPECT_EQ(children, nullptr);
}

TEST_F(DescriptionTest, CharacteristicSettings) {
  Base d;
  d.SetDataType(KOVOxaDataTypeCharac);
  // NONE means no unit: the call succeeds, the unit stays null, and the real unit that follows is
  // accepted as the first one.
  EXPECT_EQ(d.SetUnit(KOVUnicodeString("NONE")), S_OK);
  EXPECT_EQ(d.GetUnit(), nullptr);
  EXPECT_EQ(d.SetUnit(KOVUnicodeString("N_m2")), S_OK);
  EXPECT_EQ(d.SetUnit(KOVUnicodeString("Pa")), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_Unit"));
  EXPECT_STREQ(d.GetUnit(), "N_m2");
  d.SetMathDimension(-1);
  EXPECT_EQ(d.GetMathDimension(), -1);
  // The dimension keeps 16 signed bits: 0x12345 loses its top digit and reads back as 0x2345,
  // while -1 survives.
  d.SetMathDimension(0x12345);
  EXPECT_EQ(d.GetMathDimension(), 0x2345);
  d.SetMathType((KOVOxaMathType)1);
  EXPECT_EQ(d.GetMathType(), (KOVOxaMathType)1);
  d.SetRepeat(4);
  EXPECT_EQ(d.GetRepeat(), 4);
  // Only the low bits are kept: 0x13 loses its bit 4 and comes back as 3.
  d.SetIsTransformed(0x13);
  EXPECT_EQ(d.IsTransformed(), 3);

  // Each category is set once; a confirming repeat succeeds, a contradicting one fails.
  EXPECT_EQ(d.IsScalable(KOVOxaValueLoad), 0);
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueLoad, 1), S_OK);
  EXPECT_EQ(d.IsScalable(KOVOxaValueLoad), 1);
  EXPECT_EQ(d.IsScalable(KOVOxaValueRestraint), 0);
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueLoad, 1), S_OK);
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueLoad, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(1));
  EXPECT_EQ(d.IsScalable(KOVOxaValueLoad), 1);
  // For a category the record has no flag for, the setter reports success and the getter goes on
  // answering 0.
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueNode, 1), S_OK);
  EXPECT_EQ(d.IsScalable(KOVOxaValueNode), 0);
  // An explicit 0 counts as a setting too, so the later 1 contradicts it and is refused, although
  // the flag read 0 all along.
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueMass, 0), S_OK);
  EXPECT_EQ(d.SetIsScalable(KOVOxaValueMass, 1), E_FAIL);
  EXPECT_EQ(d.IsScalable(KOVOxaValueMass), 0);
  TakeRulesError();
}

TEST_F(DescriptionTest, DofsAndAuthorizedValues) {
  Base d;
  // The record has no data type yet: dofs and authorized values are kept outside the extension.
  // The first append creates the sequence, and the values stay in the order of the calls.
  for (int dof : {63, 7, 31488})
    EXPECT_EQ(d.AppendDof((KOVOxaDof)dof), S_OK);
  Sequence* dofs = nullptr;
  d.GetDofSequence(dofs);
  ASSERT_NE(dofs, nullptr);
  EXPECT_EQ(dofs->GetNumberOfIntInSequence(), 3);
  int values[3] = {};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dofs->GetIntInSequence(i, values[i]), S_OK);
  EXPECT_EQ(std::vector<int>(values, values + 3), (std::vector<int>{63, 7, 31488}));
  // Three ints add 12 bytes, while the sequence with a single int below adds none, because one
  // value is held inside the object.
  EXPECT_EQ(dofs->GetAllocatedSize(), sizeof(Sequence) + 12);
  for (int bad : {3, -1}) {
    int v = 9;
    EXPECT_EQ(dofs->GetIntInSequence(bad, v), E_FAIL);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(TakeRulesError(), Err(6, "!(iIntId >= 0 && iIntId < _NbIntInSequence)"));
  }
  Sequence one;
  one.AppendIntInSequence(-4);
  int v = 0;
  EXPECT_EQ(one.GetIntInSequence(0, v), S_OK);
  EXPECT_EQ(v, -4);
  EXPECT_EQ(one.GetAllocatedSize(), sizeof(Sequence));

  EXPECT_EQ(d.AppendAuthorizedValue(4), S_OK);
  // Appending the same value again adds a second entry; duplicates are not merged.
  EXPECT_EQ(d.AppendAuthorizedValue(4), S_OK);
  KOVOxaPhysicalDescriptionReferenceList* list = nullptr;
  d.GetAuthorizedValuesList(list);
  ASSERT_NE(list, nullptr);
  int count = 0;
  list->GetNumberOfReferenceToPhysicalType(count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list->GetPhysicalDescriptionReferenceType(),
            KOVOxaPhysicalDescriptionReferenceTypeAuthorizedValues);
}

TEST_F(DescriptionTest, RecordsComeFromTheirNamedPools) {
  Base* d = new Base();
  ASSERT_NE(d, nullptr);
  // These calls make the record allocate its sequence, its value list and its extension, so the
  // pools named below have been used.
  d->AppendDof((KOVOxaDof)1);
  d->AppendAuthorizedValue(1);
  d->SetDataType(KOVOxaDataTypeSet);
  EXPECT_STREQ(KOVSysGetPoolName(Base::S_KOVOxaPhysicalDescriptionBasePool),
               "KOVOxaPhysicalDescriptionBase");
  EXPECT_STREQ(KOVSysGetPoolName(Sequence::S_KOVOxaPhysicalDescriptionSequenceOfIntPool),
               "KOVOxaPhysicalDescriptionSequenceOfInt");
  EXPECT_STREQ(
      KOVSysGetPoolName(
          KOVOxaPhysicalDescriptionReferenceList::S_KOVOxaPhysicalDescriptionReferenceListPool),
      "KOVOxaPhysicalDescriptionReferenceList");
  KOVPoolInfo info{};
  KOVSysGetPoolInfo(Base::S_KOVOxaPhysicalDescriptionBasePool, nullptr, &info, 0);
  EXPECT_EQ(info.LiveBlocks, 1u);
  delete d;
  KOVSysGetPoolInfo(Base::S_KOVOxaPhysicalDescriptionBasePool, nullptr, &info, 0);
  EXPECT_EQ(info.LiveBlocks, 0u);

  // This record lives on the stack, so only the pools of its parts are involved in the failures.
  // The error text is the whole failing assignment, not just the member's name.
  Base e;
  KOVSysPoolFailAfter(Sequence::S_KOVOxaPhysicalDescriptionSequenceOfIntPool, 0);
  EXPECT_EQ(e.AppendDof((KOVOxaDof)1), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(7, "_DofSequence = new KOVOxaPhysicalDescriptionSequenceOfInt()"));
  KOVSysPoolFailAfter(
      KOVOxaPhysicalDescriptionReferenceList::S_KOVOxaPhysicalDescriptionReferenceListPool, 0);
  EXPECT_EQ(e.AppendAuthorizedValue(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(7, "_AuthorizedValues = new KOVOxaPhysicalDescriptionReferenceList("
                   "KOVOxaPhysicalDescriptionReferenceTypeAuthorizedValues)"));
}

TEST_F(DescriptionTest, AliasRecord) {
  KOVOxaPhysicalDescriptionAlias a;
  Base d;
  EXPECT_EQ(a.SetPhysicalDescription(nullptr), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_PhysicalDesctiption = iPhysicalDescription"));
  EXPECT_EQ(a.SetPhysicalDescription(&d), S_OK);
  EXPECT_EQ(a.SetPhysicalDescription(&d), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_PhysicalDesctiption"));
  EXPECT_EQ(a.GetPhysicalDescription(), &d);
  EXPECT_EQ(a.SetIdentity(KOVUnicodeString("OLD")), S_OK);
  EXPECT_EQ(a.SetIdentity(KOVUnicodeString("OLDER")), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_Identity"));
  KOVOxaPhysicalDescriptionAlias b;
  b.SetIdentity(KOVUnicodeString("OLD"));
  // Compare answers 1 for equal identities, unlike strcmp, and it compares the texts: the two
  // aliases were given theirs separately.
  EXPECT_EQ(KOVOxaPhysicalDescriptionAlias::Compare(&a, &b), 1);
  KOVOxaPhysicalDescriptionAlias c;
  EXPECT_DEATH(KOVOxaPhysicalDescriptionAlias::Compare(&a, &c), "AssertionFailed:Id1 && Id2");
}

TEST_F(DescriptionTest, RefusedCopiesTraceTheMember) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  Base identity, characteristic, entity;
  ASSERT_EQ(characteristic.SetDataType(KOVOxaDataTypeCharac), S_OK);
  ASSERT_EQ(entity.SetDataType(KOVOxaDataTypeEntity), S_OK);
  const struct {
    const char* Member;
    // The lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table.
    HRESULT (*Call)(Base&);
    Base* Record;
  } cases[] = {
      {"_Identity", [](Base& b) { return RulesAccess::SetIdentity(b, ""); }, &identity},
      {"_Unit", [](Base& b) { return b.SetUnit(KOVUnicodeString("")); }, &characteristic},
      {"_Connectivity", [](Base& b) { return b.SetConnectivity(KOVUnicodeString("")); }, &entity},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the trace of one member from satisfying the search for
    // another.
    KOVTraceCapture capture;
    EXPECT_EQ(c.Call(*c.Record), E_FAIL) << c.Member;
    EXPECT_EQ(TakeRulesError(), Err(8, c.Member));
    EXPECT_NE(capture.Text().find(std::string("Bad allocation length -> ") + c.Member + "\n"),
              std::string::npos)
        << capture.Text();
  }
  // The flag belongs to the named trace and outlives the temporary that set it, so it is switched
  // off again for the tests that follow.
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
}
