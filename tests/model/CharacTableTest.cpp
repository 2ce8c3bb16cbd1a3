// The value-size table of characteristics: permitted and refused combinations, area sizes and
// their refusals.
#include "KOVOxaModelDataRootCharacTable.h"
#include "KOVTestSupport.h"
#include "KOVTestSupport.h"

#include <climits>
#include <string>

namespace {

using Table = KOVOxaModelDataRootCharacTable;

// One row of the table-driven test below. Bytes is the size of a single value, and the test asks
// for ten of them, so a 24-byte row must give an area of 240. A refused row carries 0, which stays
// 0 after the multiplication.
struct SizeCase {
  KOVOxaValue Value;
  KOVOxaMathType Math;
  int Dimension;
  size_t Bytes; // of one value; 0 when refused
  // Compared as a whole with the record left by the call: type, text and number. The
  // default-constructed one stands for no error.
  KOVPublishedError Error;
};

class CharacTableTest : public KOVErrorFixture {};

// The build flag is static, so this test must run before any other code in the process asks for an
// area size; otherwise the first expectation already reads 0.
TEST_F(CharacTableTest, TableIsBuiltOnFirstUseOnly) {
  EXPECT_EQ(Table::InitializeValidMathematical, 1);
  // This call triggers the build. One double with one component gives 1 x 8 x 1 = 8 bytes.
  EXPECT_EQ(Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 1), 8u);
  EXPECT_EQ(Table::InitializeValidMathematical, 0);
  // Building the table records nothing, although the component counts refuse dimensions.
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeOK);
}

TEST_F(CharacTableTest, PermittedAndRefusedCombinations) {
  const KOVPublishedError none;
  // The number in parentheses is the refused argument as an integer, here 1 for Vector. The last
  // field stays -1 when the text carries the detail; the unknown value type in the last row does
  // the reverse, with no text and 22 in the field.
  const KOVPublishedError badVector{KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION,
                                    "mathematical type (1)", -1};
  const KOVPublishedError badBitArray{KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION,
                                      "mathematical type (5)", -1};
  const KOVPublishedError badDimension2{KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION,
                                        "dimension (2)", -1};
  // Bytes is components times component size. A complex double tensor in dimension 3 has 9
  // components of 16 bytes, so 144; a real symmetrical tensor in dimension 3 has 6 of 4 bytes, so
  // 24. Integer vectors are listed with dimensions 3 and 1 because a refused pair is reported as
  // such whatever the dimension.
  const SizeCase cases[] = {
      {KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 24, none},
      {KOVOxaValueReal, KOVOxaMathTypeSymmetricalTensor, 3, 24, none},
      {KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 4, none},
      {KOVOxaValueCharacter, KOVOxaMathTypeBitArray, 1, 1, none},
      {KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 8, none},
      {KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 8, none},
      {KOVOxaValueBoundaryCondition, KOVOxaMathTypeScalar, 1, 8, none},
      {KOVOxaValueShort, KOVOxaMathTypeScalar, 1, 2, none},
      {KOVOxaValueComplexDouble, KOVOxaMathTypeTensor, 3, 144, none},
      {KOVOxaValueComplex, KOVOxaMathTypeEigenValues, 6, 48, none},
      {KOVOxaValueDouble, KOVOxaMathTypeTensor, 6, 288, none},
      {KOVOxaValueInteger, KOVOxaMathTypeVector, 3, 0, badVector},
      {KOVOxaValueInteger, KOVOxaMathTypeVector, 1, 0, badVector},
      {KOVOxaValueDouble, KOVOxaMathTypeBitArray, 1, 0, badBitArray},
      {KOVOxaValuePointer, KOVOxaMathTypeVector, 1, 0, badVector},
      {KOVOxaValueElement, KOVOxaMathTypeVector, 2, 0, badVector},
      {KOVOxaValueDouble, KOVOxaMathTypeScalar, 2, 0, badDimension2},
      {KOVOxaValueCharacter, KOVOxaMathTypeBitArray, 2, 0, badDimension2},
      {KOVOxaValueDouble,
       KOVOxaMathTypeVector,
       0,
       0,
       {KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION, "dimension (0)", -1}},
      {KOVOxaValueDouble,
       KOVOxaMathTypeVector,
       7,
       0,
       {KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION, "dimension (7)", -1}},
      {KOVOxaValueDouble,
       KOVOxaMathType(6),
       1,
       0,
       {KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION, "mathematical type (6)", -1}},
      {KOVOxaValue(22), KOVOxaMathTypeScalar, 1, 0, {KOVOxaErrorTypeBAD_V_TYPE, "", 22}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "value " << c.Value << ", math " << c.Math << ", dim " << c.Dimension);
    EXPECT_EQ(Table::ComputeValuesAreaSize(c.Math, c.Value, c.Dimension, 10u), c.Bytes * 10);
    EXPECT_EQ(KOVTakePublishedError(), c.Error);
    if (c.Error.Type == KOVOxaErrorTypeOK) {
      // The table is indexed by dimension minus one. The lookup stays inside the success branch
      // because refused rows hold dimensions 0 and 7, math type 6 and value type 22, which would
      // index outside the array.
      EXPECT_EQ(Table::ValidMathematical[c.Value][c.Math][c.Dimension - 1], int(c.Bytes));
    }
  }
}

// Reads the stored codes directly. -29 marks a value and math type that do not go together, so it
// fills all six dimensions; -24 marks a permitted pair with a refused dimension.
TEST_F(CharacTableTest, RefusedEntriesCarryTheirErrorCodes) {
  // Called for its side effect: the entries are filled by the first size computation, and this
  // test may be the first to run.
  Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 1);
  for (int d = 0; d < 6; d++) {
    EXPECT_EQ(Table::ValidMathematical[KOVOxaValueInteger][KOVOxaMathTypeVector][d], -29);
    EXPECT_EQ(Table::ValidMathematical[KOVOxaValueMaterial][KOVOxaMathTypeTensor][d], -29);
  }
  // Starts at index 1, since index 0 is dimension 1, the one dimension scalars and bit arrays
  // accept.
  for (int d = 1; d < 6; d++) {
    EXPECT_EQ(Table::ValidMathematical[KOVOxaValueDouble][KOVOxaMathTypeScalar][d], -24);
    EXPECT_EQ(Table::ValidMathematical[KOVOxaValueShort][KOVOxaMathTypeBitArray][d], -24);
  }
  // Every permitted entry is components times the component size.
  EXPECT_EQ(Table::ValidMathematical[KOVOxaValueReal][KOVOxaMathTypeSymmetricalTensor][5], 84);
  // Index 1 is dimension 2: two eigenvalues of 8 bytes. The line before is dimension 6, where a
  // symmetrical tensor has 6 x 7 / 2 = 21 components of 4 bytes, so 84.
  EXPECT_EQ(Table::ValidMathematical[KOVOxaValueDouble][KOVOxaMathTypeEigenValues][1], 16);
}

// The limit is on the product, not on the count: 268435455 x 8 = 2147483640 is still below 2^31,
// while one more value gives exactly 2^31 and is refused.
TEST_F(CharacTableTest, AreaSizesBeyondSignedThirtyTwoBitsAreRefused) {
  // 268435455 values of 8 bytes fit; one more does not.
  EXPECT_EQ(Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 268435455u),
            size_t(2147483640));
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeOK);
  EXPECT_EQ(Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 268435456u),
            0u);
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "aValuesAreaSize", -1}));
  // A product that would wrap a 32-bit count to a small size.
  EXPECT_EQ(
      Table::ComputeValuesAreaSize(KOVOxaMathTypeTensor, KOVOxaValueComplexDouble, 6, UINT_MAX),
      0u);
  // One value here takes 36 components of 16 bytes, 576 bytes, so the product must be formed in
  // more than 32 bits before it is compared with the limit.
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  // A count of zero is no refusal: the size is 0 and nothing is recorded. A caller that gets 0 has
  // to look at the error to tell the two apart.
  EXPECT_EQ(Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 0u), 0u);
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeOK);
}

// All 792 entries, against the permitted pairs, the component counts and the component sizes.
TEST_F(CharacTableTest, EveryEntryOfTheWholeTable) {
  // character, short, integer / real, double, complex, double complex / pointer and model items
  const bool permitted[3][6] = {
      {true, false, false, false, false, true},
      {true, true, true, true, true, false},
      {true, false, false, false, false, false},
  };
  // Indexed by value type up to 6; entry 7 serves every later type, which are all held as 8-byte
  // pointers.
  const int componentSize[8] = {1, 2, 4, 4, 8, 8, 16, 8};
  Table::ComputeValuesAreaSize(KOVOxaMathTypeScalar, KOVOxaValueDouble, 1, 1);
  for (int v = 0; v < KOVOxaValueLast; v++) {
    // Value types 0 to 2 use the first row, 3 to 6 the second and the rest the third. Type 6, for
    // example, takes row 1 and a component size of 16.
    const int row = v <= 2 ? 0 : v <= 6 ? 1 : 2;
    const int size = componentSize[v < 7 ? v : 7];
    for (int m = 0; m < KOVOxaMathTypeLast; m++) {
      for (int d = 1; d <= 6; d++) {
        int components = 0;
        switch (m) {
        case KOVOxaMathTypeScalar:
        case KOVOxaMathTypeBitArray:
          // The refusal code travels in place of a component count, which is never negative
          // otherwise.
          components = d == 1 ? 1 : -24;
          break;
        case KOVOxaMathTypeVector:
        case KOVOxaMathTypeEigenValues:
          components = d;
          break;
        case KOVOxaMathTypeSymmetricalTensor:
          components = d * (d + 1) / 2;
          break;
        case KOVOxaMathTypeTensor:
          components = d * d;
          break;
        }
        // The pair is tested before the dimension. A bit array of doubles in dimension 2 breaks
        // both rules and must read -29, not -24.
        const int expected = !permitted[row][m] ? -29 : components < 0 ? -24 : components * size;
        SCOPED_TRACE(testing::Message() << "value " << v << ", math " << m << ", dim " << d);
        EXPECT_EQ(Table::ValidMathematical[v][m][d - 1], expected);
        // Three values are asked for, so an entry of 24 gives 72. Both negative codes must come
        // out as a size of 0.
        EXPECT_EQ(Table::ComputeValuesAreaSize(KOVOxaMathType(m), KOVOxaValue(v), d, 3u),
                  expected > 0 ? size_t(3 * expected) : 0u);
        // Taken on every pass, so that a refusal is checked against the entry that caused it and
        // not against a later one.
        const KOVPublishedError error = KOVTakePublishedError();
        if (expected > 0)
          EXPECT_EQ(error.Type, KOVOxaErrorTypeOK);
        else
          EXPECT_EQ(error, (KOVPublishedError{KOVOxaErrorTypeBAD_MATHEMATICAL_TYPE_COMBINATION,
                                              expected == -29
                                                  ? "mathematical type (" + std::to_string(m) + ")"
                                                  : "dimension (" + std::to_string(d) + ")",
                                              -1}));
      }
    }
  }
}

} // namespace
