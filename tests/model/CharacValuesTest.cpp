// Characteristics: definition, values area and its resizing, typed values, and data-root values
// kept as pointers with their tags; the pointer and tag pairs behind them.
#include "CharacTestSupport.h"

#include "KOVOxaTraces.h"
#include "KOVSysPool.h"

#include <cstring>
#include <vector>

namespace {

// Gives a view into the item's own values area, not a copy. Fetch it again after a setter that
// resizes, because the block is replaced.
const unsigned char* Bytes(const KOVOxaModelDataRootCharac* iCharac) {
  return static_cast<const unsigned char*>(iCharac->GetDataValuesArea());
}

// Checks the half-open range from iFrom up to but not including iTo, so an empty range is true.
// The caller must keep iTo within the area.
bool AllZero(const KOVOxaModelDataRootCharac* iCharac, size_t iFrom, size_t iTo) {
  for (size_t i = iFrom; i < iTo; i++)
    if (Bytes(iCharac)[i])
      return false;
  return true;
}

// Creation without an explicit mode, then the readings derived from it. Ten vectors of three
// doubles give 30 values and 10 x 3 x 8 = 240 bytes, all zero before anything is stored.
TEST_F(CharacFixture, DefinitionModesAndZeroFilledArea) {
  DataH h;
  KOVOxaModelDataRootCharac* c = Charac(KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 10, h);
  ASSERT_TRUE(c);
  EXPECT_EQ(KOVOxaModelClassTypeDataRootCharac, c->GetClassType());
  // The data root sits at the start: its kind dispatch casts the pointer as it is.
  EXPECT_EQ(static_cast<void*>(c), static_cast<void*>(static_cast<KOVOxaModelDataRoot*>(c)));
  EXPECT_EQ(c, h->GetModelCharacteristic());
  EXPECT_EQ(KOVOxaDataTypeCharac, c->GetDataType());
  // The fixture passes the Last mode by default, and the positive repeat of 10 makes the item read
  // as Repeated.
  EXPECT_EQ(KOVOxaValuesDistributionModeRepeated, c->GetDataValuesDistributionMode());
  EXPECT_EQ(10, c->GetDataValuesRepeat(1));
  EXPECT_EQ(240u, c->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(30, c->GetDataValuesNumber());
  EXPECT_EQ(3, c->GetDataValuesNumberOfComponents());
  EXPECT_TRUE(AllZero(c, 0, 240));
  KOVOxaMathType math;
  KOVOxaValue value;
  int dim, repeat;
  KOVOxaValuesDistributionMode mode;
  // Hands back the five parts of the definition through its reference arguments.
  EXPECT_EQ(S_OK, c->GetDataDefinition(math, value, dim, repeat, mode));
  EXPECT_EQ(KOVOxaMathTypeVector, math);
  EXPECT_EQ(KOVOxaValueDouble, value);
  EXPECT_EQ(3, dim);
  EXPECT_EQ(10, repeat);

  // Mode readings: negative modes (bit 0) answer -n when asked signed.
  const struct {
    KOVOxaValuesDistributionMode Mode;
    // The expected answers of IsVariable and HasRepeatedValues for the mode.
    int Variable, Repeated;
  } modes[] = {{KOVOxaValuesDistributionModePositive, 0, 1},
               {KOVOxaValuesDistributionModeNegative, 0, 0},
               {KOVOxaValuesDistributionModeRepeated, 0, 1},
               {KOVOxaValuesDistributionModeDistributed, 0, 0},
               {KOVOxaValuesDistributionModeRepeatedOnVertexOfElements, 1, 1},
               {KOVOxaValuesDistributionModeDistributedOnVertexOfElements, 1, 0},
               {KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions, 1, 1},
               {KOVOxaValuesDistributionModeDistributedOnUserDefinePositions, 1, 0}};
  for (const auto& m : modes) {
    DataH other;
    KOVOxaModelDataRootCharac* d =
        Charac(KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 2, other, 0, m.Mode);
    EXPECT_EQ(m.Mode, d->GetDataValuesDistributionMode());
    EXPECT_EQ(m.Variable, d->IsVariable()) << m.Mode;
    EXPECT_EQ(m.Repeated, d->HasRepeatedValues()) << m.Mode;
    // With argument 1 the sign carries the mode: a repeat of 2 reads 2 when values are repeated
    // and -2 when they are not. With argument 0 the plain count comes back in either case.
    EXPECT_EQ(m.Repeated ? 2 : -2, d->GetDataValuesRepeat(1)) << m.Mode;
    EXPECT_EQ(2, d->GetDataValuesRepeat(0));
  }
  // The unitary size is that of one component, so a 3 x 3 tensor of doubles gives 8 and not 72. A
  // complex double counts as one component of 16 bytes.
  EXPECT_EQ(8u, Charac(KOVOxaValueDouble, KOVOxaMathTypeTensor, 3, 1, h)
                    ->ComputeUnitaryCurrentValuesAreaSize());
  EXPECT_EQ(16u, Charac(KOVOxaValueComplexDouble, KOVOxaMathTypeScalar, 1, 1, h)
                     ->ComputeUnitaryCurrentValuesAreaSize());
}

// Each setter changes one factor of the size, and the test follows the bytes through growth and
// shrinking. Contents are carried over as raw bytes, neither rearranged nor converted.
TEST_F(CharacFixture, ResizingKeepsTheFirstBytes) {
  DataH h;
  KOVOxaModelDataRootCharac* c = Charac(KOVOxaValueReal, KOVOxaMathTypeVector, 2, 4, h);
  float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(S_OK, c->SetValues(static_cast<const float*>(values)));
  // Four vectors of three floats need 48 bytes. The 32 old bytes stay packed at the front, so the
  // value 3, once the first component of the second vector, is now the third component of the
  // first; the 16 new bytes are zero.
  ASSERT_EQ(S_OK, c->SetDataMathematicalDimension(3));
  EXPECT_EQ(48u, c->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(0, std::memcmp(Bytes(c), values, 32));
  EXPECT_TRUE(AllZero(c, 32, 48));
  ASSERT_EQ(S_OK, c->SetDataMathematicalDimension(2));
  EXPECT_EQ(32u, c->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(0, std::memcmp(Bytes(c), values, 32));

  // In dimension 2 a tensor has four components, so 4 x 4 bytes x 4 repeats = 64.
  ASSERT_EQ(S_OK, c->SetDataMathematicalType(KOVOxaMathTypeTensor));
  EXPECT_EQ(64u, c->ComputeCurrentValuesAreaSize());
  // The size doubles to 128, but the old floats are not turned into doubles: the first 32 bytes
  // keep their bit patterns and have to be set again to mean anything as doubles.
  ASSERT_EQ(S_OK, c->SetDataValueType(KOVOxaValueDouble));
  EXPECT_EQ(128u, c->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(0, std::memcmp(Bytes(c), values, 32));

  DataH v;
  KOVOxaModelDataRootCharac* d = Charac(KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 3, v, 0,
                                        KOVOxaValuesDistributionModeRepeatedOnVertexOfElements);
  // Setting the repeat also replaces the mode by the plain one that fits the sign. The vertex mode
  // given at creation is lost: 5 gives Repeated, and -2 further down gives Distributed.
  ASSERT_EQ(S_OK, d->SetDataValuesRepeat(5));
  EXPECT_EQ(KOVOxaValuesDistributionModeRepeated, d->GetDataValuesDistributionMode());
  EXPECT_EQ(20u, d->ComputeCurrentValuesAreaSize());
  ASSERT_EQ(S_OK, d->SetDataValuesRepeat(-2));
  EXPECT_EQ(KOVOxaValuesDistributionModeDistributed, d->GetDataValuesDistributionMode());
  EXPECT_EQ(-2, d->GetDataValuesRepeat(1));
  // Here the mode is an argument and is kept as given, with a positive repeat even for a negative
  // mode. Seven one-byte values need 7 bytes.
  ASSERT_EQ(S_OK, d->SetDataDefinition(KOVOxaMathTypeBitArray, KOVOxaValueCharacter, 1, 7,
                                       KOVOxaValuesDistributionModeNegative));
  EXPECT_EQ(7u, d->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(KOVOxaValuesDistributionModeNegative, d->GetDataValuesDistributionMode());
}

TEST_F(CharacFixture, RefusedDefinitionsStopOrFail) {
  DataH h;
  KOVOxaModelDataRootCharac* c = Charac(KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1, h);
  // A death test runs its statement in a child process, so c is unchanged for the checks that
  // follow.
  EXPECT_DEATH(c->SetDataDefinition(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 1,
                                    KOVOxaValuesDistributionModeRepeatedOnVertexOfFaces),
               "AssertionFailed:!\\(iDistributionMode > "
               "KOVOxaValuesDistributionModeDistributedOnVertexOfElements");
  for (int mode : {12, 13, 14})
    EXPECT_DEATH(c->SetDataDefinition(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 1,
                                      KOVOxaValuesDistributionMode(mode)),
                 "AssertionFailed:!\\(iDistributionMode > "
                 "KOVOxaValuesDistributionModeDistributedOnUserDefinePositions\\)");
  // A refused combination gives a new size of 0.
  EXPECT_DEATH(c->SetDataMathematicalType(KOVOxaMathTypeBitArray), "AssertionFailed:iNewSize > 0");
  // A repeat of zero ends at the same assertion as a refused combination, since the size is a
  // product and becomes 0.
  EXPECT_DEATH(c->SetDataValuesRepeat(0), "AssertionFailed:iNewSize > 0");
  EXPECT_DEATH(Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                      KOVOxaValuesDistributionModeDistributedOnVertexOfEdges,
                                      DataH(), h, 0, 0),
               "AssertionFailed:!\\(iDistributionMode > "
               "KOVOxaValuesDistributionModeDistributedOnVertexOfElements");
  // The construction refuses the same modes, with the full texts; it accepts the invalid mode.
  EXPECT_DEATH(Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                      KOVOxaValuesDistributionModeRepeatedOnVertexOfFaces, DataH(),
                                      h, 0, 0),
               "AssertionFailed:!\\(iDistributionMode > "
               "KOVOxaValuesDistributionModeDistributedOnVertexOfElements && iDistributionMode < "
               "KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions\\)");
  // Mode 14, which SetDataDefinition refuses above, is not tried on the construction.
  for (int mode : {12, 13})
    EXPECT_DEATH(Factory().CreateCharac(20, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                        KOVOxaValuesDistributionMode(mode), DataH(), h, 0, 0),
                 "AssertionFailed:!\\(iDistributionMode > "
                 "KOVOxaValuesDistributionModeDistributedOnUserDefinePositions\\)");
}

// Follows the number of live blocks in the model's pool for values areas, which shows whether an
// area was given back without looking into the item.
TEST_F(CharacFixture, DestructionGivesTheAreaBack) {
  auto liveAreas = [this] {
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(_Model->GetPool(KOVOxaModelClassTypeValuesArea)),
                      nullptr, &info, 1);
    return info.LiveBlocks;
  };
  DataH h;
  KOVOxaModelDataRootCharac* c = Charac(KOVOxaValueDouble, KOVOxaMathTypeTensor, 3, 4, h);
  // Taken after the creation, so the count includes the area of c.
  const size_t live = liveAreas();
  // A resize replaces the block; it does not add one.
  ASSERT_EQ(S_OK, c->SetDataValuesRepeat(9));
  EXPECT_EQ(live, liveAreas());
  // The collection's reference goes here and the handle's with the next line. The item and its
  // area are released once both are gone, so c must not be used after that.
  ASSERT_EQ(S_OK, _Model->RemoveFromModelDataCollection(c));
  h.Nullify();
  EXPECT_EQ(live - 1, liveAreas());
}

// For pointer values the area holds more than the size computation says. Three values take 24
// bytes of pointers, and the tags that go with them take another 24.
TEST_F(CharacFixture, CollectedAreaHoldsPointersAndTags) {
  DataH h;
  KOVOxaModelDataRootCharac* c = Charac(KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 3, h);
  unsigned char source[48];
  // Fills the source with 1 to 48. No byte is zero or repeated, so a byte left out or misplaced
  // would fail the comparison.
  for (int i = 0; i < 48; i++)
    source[i] = (unsigned char)(i + 1);
  // With 1 as second argument the source must hold pointers and tags, 48 bytes for three values.
  ASSERT_EQ(S_OK, c->SetDataValuesArea(source, 1));
  EXPECT_EQ(0, std::memcmp(Bytes(c), source, 48));
  // Still 24: the computed size covers the pointers alone and is too small as a length for copying
  // the whole area.
  EXPECT_EQ(24u, c->ComputeCurrentValuesAreaSize());
  EXPECT_EQ(S_OK, c->SetDataValuesArea(source, 0));
  EXPECT_EQ(E_FAIL, c->SetDataValuesArea(nullptr, 0));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "iDataValuesArea", -1}));
}

// The typed accessors compare the byte size of the caller's data with that of the area and ignore
// the declared value type. Int and float, both of 4 bytes, can therefore stand in for each other
// bit by bit.
TEST_F(CharacFixture, TypedValuesCheckTheSizeNotTheType) {
  DataH h;
  KOVOxaModelDataRootCharac* real = Charac(KOVOxaValueReal, KOVOxaMathTypeScalar, 1, 1, h);
  // Stores the bit pattern of the integer 7 in a real characteristic, with no conversion to 7.0f.
  EXPECT_EQ(S_OK, real->SetValues(7));
  float asFloat = 0;
  int asInt = 0;
  EXPECT_EQ(S_OK, real->GetValues(asFloat));
  EXPECT_EQ(S_OK, real->GetValues(asInt));
  EXPECT_EQ(7, asInt);
  // Looks at the bits of the float that was read: they are those of the integer 7.
  std::memcpy(&asInt, &asFloat, 4);
  EXPECT_EQ(7, asInt);
  double asDouble = 0;
  EXPECT_EQ(E_FAIL, real->GetValues(asDouble));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size", -1}));
  // The literal is a double, 8 bytes against an area of 4.
  EXPECT_EQ(E_FAIL, real->SetValues(2.5));
  EXPECT_EQ(KOVTakePublishedError().Text, "Realsize != size");

  DataH v;
  KOVOxaModelDataRootCharac* vec = Charac(KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 2, v);
  const double in[6] = {1, 2, 3, 4, 5, 6};
  double out[6] = {};
  EXPECT_EQ(S_OK, vec->SetValues(static_cast<const double*>(in)));
  EXPECT_EQ(S_OK, vec->GetValues(out));
  EXPECT_EQ(0, std::memcmp(in, out, 48));
  const double* area = nullptr;
  // This form copies nothing. It points the argument at the item's own area, which stays owned by
  // the item.
  EXPECT_EQ(S_OK, vec->GetValues(area));
  EXPECT_EQ(vec->GetDataValuesArea(), area);
  // The one-value form wants an area of exactly one double, and this one holds six, 48 bytes.
  EXPECT_EQ(E_FAIL, vec->GetValues(asDouble));
  // Takes the record of the failure above, so the next check sees its own error.
  KOVTakePublishedError();
  EXPECT_EQ(E_FAIL, vec->SetValues(static_cast<const double*>(nullptr)));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "iValues", -1}));
  EXPECT_EQ(E_FAIL, vec->GetValues(static_cast<double*>(nullptr)));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "oValues", -1}));
  EXPECT_EQ(0, std::memcmp(vec->GetDataValuesArea(), in, 48)); // failures leave the area
}

} // namespace

// One round trip per value type through the one-value and the copy forms.
class CharacRoundTrip : public CharacFixture {
protected:
  // Stores iOne in an item of one value through the by-value form, then both samples in an item of
  // two through the copying form, and finally reads the second sample in place. T must have the
  // byte size the table gives for iValue, or the size check refuses it.
  template <class T> void RoundTrip(KOVOxaValue iValue, T iOne, T iTwo) {
    SCOPED_TRACE(testing::Message() << "value type " << iValue);
    DataH one, two;
    KOVOxaModelDataRootCharac* single = Charac(iValue, KOVOxaMathTypeScalar, 1, 1, one);
    T read{};
    ASSERT_EQ(S_OK, single->SetValues(iOne));
    ASSERT_EQ(S_OK, single->GetValues(read));
    EXPECT_TRUE(read == iOne);
    KOVOxaModelDataRootCharac* pair = Charac(iValue, KOVOxaMathTypeScalar, 1, 2, two);
    const T in[2] = {iOne, iTwo};
    T out[2] = {};
    // The casts here and below pick the pointer overloads that copy, as opposed to the one that
    // hands out the area.
    ASSERT_EQ(S_OK, pair->SetValues(static_cast<const T*>(in)));
    ASSERT_EQ(S_OK, pair->GetValues(static_cast<T*>(out)));
    EXPECT_TRUE(out[0] == iOne && out[1] == iTwo);
    const T* area = nullptr;
    ASSERT_EQ(S_OK, pair->GetValues(area));
    EXPECT_TRUE(area[1] == iTwo);
  }
};

TEST_F(CharacRoundTrip, EveryValueType) {
  RoundTrip<char>(KOVOxaValueCharacter, 'a', 'z');
  // The samples fill their types: 31000 needs both bytes of a short, 1 << 30 sets a bit in the top
  // byte of an int, and -1e300 is beyond the range of a float. Fractions such as -2.25 are exact
  // in binary, so plain equality holds.
  RoundTrip<short>(KOVOxaValueShort, short(-3), short(31000));
  RoundTrip<int>(KOVOxaValueInteger, -7, 1 << 30);
  RoundTrip<float>(KOVOxaValueReal, 1.5f, -2.25f);
  RoundTrip<double>(KOVOxaValueDouble, 3.25, -1e300);
  RoundTrip<KOVMathComplexf>(KOVOxaValueComplex, KOVMathComplexf(1, 2), KOVMathComplexf(-3, 4));
  RoundTrip<KOVMathComplex>(KOVOxaValueComplexDouble, KOVMathComplex(1, 2), KOVMathComplex(5, -6));
}
