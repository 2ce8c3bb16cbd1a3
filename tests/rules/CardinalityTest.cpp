/*
 * Checks how a cardinality record takes in values and decides whether a number of instances
 * matches them. The tests choose a kind, append values and then query, because a record without a
 * kind refuses both appending and matching. After a refused call they read the error it left and
 * compare its number and text, so the wording of the failing condition is pinned as well. Several
 * refusals are followed by reads of the same record, which show that its earlier content survived.
 */
#include "RulesTestBuilder.h"

#include "KOVOxaPhysicalDescriptionCardinality.h"

namespace {
using Cardinality = KOVOxaPhysicalDescriptionCardinality;
constexpr auto kSingle = KOVOxaPhysicalDescriptionCardinalityTypeSingle;
constexpr auto kInterval = KOVOxaPhysicalDescriptionCardinalityTypeInterval;
constexpr auto kSequence = KOVOxaPhysicalDescriptionCardinalityTypeSequence;
constexpr auto kUnspecified = KOVOxaPhysicalDescriptionCardinalityTypeUnspecified;

// Error 6 carries the failing condition as text, so this string has to match it character for
// character, spaces included. The adjacent literals join into one string.
const char* kUnspecifiedText =
    "!(_CardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSingle || _CardinalityType == "
    "KOVOxaPhysicalDescriptionCardinalityTypeInterval || _CardinalityType == "
    "KOVOxaPhysicalDescriptionCardinalityTypeSequence)";

class CardinalityTest : public KOVErrorFixture {};
} // namespace

TEST_F(CardinalityTest, UnspecifiedRefusesValuesAndMatching) {
  Cardinality c;
  EXPECT_EQ(c.GetCardinalityType(), kUnspecified);
  EXPECT_EQ(c.IsDefined(), 0);
  EXPECT_EQ(c.AppendValuesInCardinality(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, kUnspecifiedText));
  EXPECT_EQ(c.IsNumberOfInstanceMatching(0), 0);
  EXPECT_EQ(TakeRulesError(), Err(6, kUnspecifiedText));
  // Asking for the count without a kind aborts on an assertion instead of leaving an error.
  // EXPECT_DEATH runs the call in a child process, so the test process goes on.
  EXPECT_DEATH(c.GetNbValuesInCardinality(), "AssertionFailed:_CardinalityType != "
                                             "KOVOxaPhysicalDescriptionCardinalityTypeUnspecified");
}

TEST_F(CardinalityTest, TypeIsSetOnceAndOnlyToAKnownKind) {
  Cardinality c;
  // The refused call does not use up the single setting: the interval kind is still accepted right
  // after it.
  EXPECT_EQ(c.SetCardinalityType(kUnspecified), E_FAIL);
  EXPECT_EQ(TakeRulesError().Type, 6);
  EXPECT_EQ(c.SetCardinalityType(kInterval), S_OK);
  EXPECT_EQ(c.SetCardinalityType(kSingle), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified"));
  EXPECT_EQ(c.GetCardinalityType(), kInterval);
  EXPECT_EQ(c.IsDefined(), 1);
}

TEST_F(CardinalityTest, IntervalBoundsAndMatching) {
  Cardinality c;
  c.SetCardinalityType(kInterval);
  EXPECT_EQ(c.AppendValuesInCardinality(1), S_OK);
  // A partial interval matches nothing.
  EXPECT_EQ(c.IsNumberOfInstanceMatching(0), 0);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbValuesInCardinality != 2"));
  // The bounds must strictly rise. With 1 stored, a second 1 meets 1 >= 1 and is refused; the
  // count stays 1, so the 3 appended later still becomes the upper bound.
  EXPECT_EQ(c.AppendValuesInCardinality(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_NbValuesInCardinality == 1 && "
                   "_CardinalityValues._ShortInterval[_NbValuesInCardinality-1] >= "
                   "_CardinalityValues._ShortInterval[_NbValuesInCardinality]"));
  EXPECT_EQ(c.GetNbValuesInCardinality(), 1);
  EXPECT_EQ(c.AppendValuesInCardinality(3), S_OK);
  short lower = 9, upper = 9;
  EXPECT_EQ(c.GetValuesInCardinalityInterval(lower, upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  for (int n : {1, 2, 3})
    EXPECT_EQ(c.IsNumberOfInstanceMatching(n), 1) << n;
  for (int n : {0, 4, -1})
    EXPECT_EQ(c.IsNumberOfInstanceMatching(n), 0) << n;
  EXPECT_EQ(c.AppendValuesInCardinality(5), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "!(_NbValuesInCardinality == 0 || _NbValuesInCardinality == 1)"));
  short single = 9;
  // A getter of the wrong kind also resets its output, here from 9 to 0, so a caller cannot take a
  // stale value for an answer.
  EXPECT_EQ(c.GetSingleValueInCardinality(single), E_FAIL);
  EXPECT_EQ(single, 0);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeSingle"));
}

TEST_F(CardinalityTest, SingleValue) {
  Cardinality c;
  c.SetCardinalityType(kSingle);
  EXPECT_EQ(c.IsNumberOfInstanceMatching(0), 0);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbValuesInCardinality != 1"));
  EXPECT_EQ(c.AppendValuesInCardinality(-2), S_OK);
  EXPECT_EQ(c.IsNumberOfInstanceMatching(-2), 1);
  // 65534 has the same low 16 bits as the stored short -2. A match here would mean that the count
  // had been cut to 16 bits before the comparison.
  EXPECT_EQ(c.IsNumberOfInstanceMatching(65534), 0);
  short v = 0;
  EXPECT_EQ(c.GetSingleValueInCardinality(v), S_OK);
  EXPECT_EQ(v, -2);
  EXPECT_EQ(c.AppendValuesInCardinality(2), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbValuesInCardinality != 0"));
  short lower = 9, upper = 9;
  EXPECT_EQ(c.GetValuesInCardinalityInterval(lower, upper), E_FAIL);
  EXPECT_EQ(lower + upper, 0);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeInterval"));
}

TEST_F(CardinalityTest, SequenceInPlaceThenOnHeap) {
  Cardinality c;
  c.SetCardinalityType(kSequence);
  EXPECT_EQ(c.IsNumberOfInstanceMatching(0), 0);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbValuesInCardinality == 0"));
  const uint64_t own = c.GetAllocatedSize();
  EXPECT_EQ(own, sizeof(Cardinality));
  const short values[] = {1, 4, 9, 16, 4};
  for (short v : values)
    EXPECT_EQ(c.AppendValuesInCardinality(v), S_OK);
  EXPECT_EQ(c.GetNbValuesInCardinality(), 5);
  // Five shorts add 10 bytes to the record's own size, while the two-value sequence below adds
  // none: two values fit inside the record. The repeated 4 takes its own place.
  EXPECT_EQ(c.GetAllocatedSize(), own + 10);
  for (unsigned short i = 0; i < 5; ++i) {
    short v = 0;
    EXPECT_EQ(c.GetValuesInCardinalitySequence(i, v), S_OK);
    EXPECT_EQ(v, values[i]);
  }
  short v = 7;
  EXPECT_EQ(c.GetValuesInCardinalitySequence(5, v), E_FAIL);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(TakeRulesError(), Err(6, "!(iCardinalitySequenceValueId >= 0 && "
                                     "iCardinalitySequenceValueId < _NbValuesInCardinality)"));
  EXPECT_EQ(c.IsNumberOfInstanceMatching(9), 1);
  EXPECT_EQ(c.IsNumberOfInstanceMatching(2), 0);

  Cardinality two;
  two.SetCardinalityType(kSequence);
  two.AppendValuesInCardinality(0);
  two.AppendValuesInCardinality(2);
  EXPECT_EQ(two.IsNumberOfInstanceMatching(0), 1);
  EXPECT_EQ(two.IsNumberOfInstanceMatching(2), 1);
  // A sequence is a set of accepted counts, not a range: 1 lies between 0 and 2 and still does not
  // match.
  EXPECT_EQ(two.IsNumberOfInstanceMatching(1), 0);
  EXPECT_EQ(two.GetAllocatedSize(), own);
}

TEST_F(CardinalityTest, SequenceCountDoesNotWrap) {
  Cardinality c;
  c.SetCardinalityType(kSequence);
  // Fills the record up to 65535 values, the most an unsigned 16-bit count can express; one more
  // would bring it back to 0. The cast turns values above 32767 negative, so index 65534 holds -2.
  for (int i = 0; i < 65535; ++i)
    ASSERT_EQ(c.AppendValuesInCardinality((short)i), S_OK);
  EXPECT_EQ(c.AppendValuesInCardinality(1), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbValuesInCardinality == 65535"));
  EXPECT_EQ(c.GetNbValuesInCardinality(), 65535);
  short v = 0;
  EXPECT_EQ(c.GetValuesInCardinalitySequence(65534, v), S_OK);
  EXPECT_EQ(v, (short)65534);
}

TEST_F(CardinalityTest, FreeStandingFromItsPool) {
  Cardinality* c = new Cardinality();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(Cardinality::S_KOVOxaPhysicalDescriptionCardinalityPool, nullptr);
  EXPECT_STREQ(KOVSysGetPoolName(Cardinality::S_KOVOxaPhysicalDescriptionCardinalityPool),
               "KOVOxaPhysicalDescriptionCardinality");
  delete c;
  // With no further allocation granted, new gives null instead of throwing, so code that creates
  // these records has to test the pointer.
  KOVSysPoolFailAfter(Cardinality::S_KOVOxaPhysicalDescriptionCardinalityPool, 0);
  EXPECT_EQ(new Cardinality(), nullptr);
}
