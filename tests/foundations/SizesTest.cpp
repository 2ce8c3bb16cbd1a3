/*
 * Runs the size, component-position and component-name functions over tables of inputs and checks
 * status, output and published error together. Outputs start from a value the call is expected to
 * replace, so an output left unwritten shows up as a mismatch. The error is taken after the call
 * it belongs to, which keeps one refusal from being read as the next one's. The mask-to-positions
 * and positions-to-mask tables describe the same layout from both sides and have to agree.
 */
#include "KOVTestSupport.h"
#include "foundations/KOVFoundationsTestErrors.h"

#include "KOVOxaComponentServices.h"
#include "KOVOxaTraces.h"

#include <cstdlib>
#include <vector>

namespace {

using Error = KOVPublishedError;
// What KOVTakePublishedError gives when no error was published; the {} entries in the tables below
// mean the same.
const Error kNoError{};

class Sizes : public KOVErrorFixture {};

// ---- value sizes --------------------------------------------------------------------------

TEST_F(Sizes, ValueSizes) {
  // Indexed by the value kind itself, so its 22 entries and the loop bound must change together.
  const int expected[] = {1, 2, 4, 4, 8, 8, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  for (int kind = 0; kind < 22; ++kind) {
    int size = -1;
    EXPECT_EQ(KOVOxaValueSize(KOVOxaValue(kind), size), S_OK);
    EXPECT_EQ(size, expected[kind]) << kind;
    EXPECT_EQ(KOVOxaValueSizeForCollect(kind, size), S_OK);
    // The collect variant agrees up to kind 7 and gives 16 from kind 8 on: kind 7 is 8 bytes in
    // both, kind 8 is 8 and then 16.
    EXPECT_EQ(size, kind >= 8 ? 16 : expected[kind]) << kind;
  }
  EXPECT_EQ(KOVTakePublishedError(), kNoError);
}

TEST_F(Sizes, BadValueKinds) {
  // 22 is the first kind past the valid 0 to 21.
  for (int kind : {22, -1, 1000}) {
    int size = -1;
    EXPECT_EQ(KOVOxaValueSize(KOVOxaValue(kind), size), E_FAIL);
    EXPECT_EQ(size, 0);
    // The offending kind is published with the error, but a negative one appears as 0: 1000 stays
    // 1000, -1 becomes 0.
    EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeBAD_V_TYPE, "", kind < 0 ? 0 : kind}));
    // Seeded again because the first call has already written 0, which would hide a second call
    // that writes nothing.
    size = -1;
    EXPECT_EQ(KOVOxaValueSizeForCollect(kind, size), E_FAIL);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeBAD_V_TYPE, "", kind < 0 ? 0 : kind}));
  }
}

// ---- mathematical types -------------------------------------------------------------------

struct MathCase {
  // An int rather than the enumeration, so that rows can hold types outside it, such as 7 and -1.
  int Type;
  int Dimension;
  HRESULT Status;
  int Size;
  Error Published;
};

// Symmetrical tensors take n(n+1)/2 values (3 gives 6, 6 gives 21), full tensors n*n, vectors and
// eigenvalues n. S_OK alone does not promise a usable size: a scalar of dimension 2 and a bit
// array succeed with -24. The type is checked before the dimension, so type 6 with dimension 0
// reports the type.
const MathCase kMathCases[] = {
    {KOVOxaMathTypeSymmetricalTensor, 3, S_OK, 6, {}},
    {KOVOxaMathTypeSymmetricalTensor, 6, S_OK, 21, {}},
    {KOVOxaMathTypeTensor, 2, S_OK, 4, {}},
    {KOVOxaMathTypeVector, 5, S_OK, 5, {}},
    {KOVOxaMathTypeEigenValues, 3, S_OK, 3, {}},
    {KOVOxaMathTypeScalar, 1, S_OK, 1, {}},
    {KOVOxaMathTypeScalar, 2, S_OK, -24, {}},
    {KOVOxaMathTypeBitArray, 6, S_OK, -24, {}},
    {KOVOxaMathTypeTensor, 0, E_FAIL, -24, {KOVOxaErrorTypeBAD_DIMENSION, "", 0}},
    {KOVOxaMathTypeTensor, 7, E_FAIL, -24, {KOVOxaErrorTypeBAD_DIMENSION, "", 7}},
    {7, 2, E_FAIL, -29, {KOVOxaErrorTypeBAD_MA_TYPE, "", 7}},
    {-1, 2, E_FAIL, -29, {KOVOxaErrorTypeBAD_MA_TYPE, "", 0}},
    {6, 0, E_FAIL, -29, {KOVOxaErrorTypeBAD_MA_TYPE, "", 6}},
};

TEST_F(Sizes, MathTypeSizes) {
  for (const MathCase& c : kMathCases) {
    // No row expects 0, so a size left unwritten fails.
    int size = 0;
    EXPECT_EQ(KOVOxaMathTypeSize(KOVOxaMathType(c.Type), c.Dimension, size), c.Status)
        << c.Type << " " << c.Dimension;
    EXPECT_EQ(size, c.Size) << c.Type << " " << c.Dimension;
    EXPECT_EQ(KOVTakePublishedError(), c.Published) << c.Type << " " << c.Dimension;
  }
}

// ---- component positions ------------------------------------------------------------------

struct NumbersCase {
  KOVOxaMathType Type;
  int Dimension;
  int Mask;
  HRESULT Status;
  // Expected positions in ascending order; an empty list also requires the returned pointer to be
  // null.
  std::vector<int> Positions;
  Error Published;
};

// Positions depend on the dimension: C12 and C21 are 5 and 6 in a tensor of dimension 3, but 2 and
// 3 in dimension 2. A component the type lacks, such as C21 of a symmetrical tensor, is dropped
// without an error. The scalar of dimension 2, whose size is -24 in kMathCases, is refused here,
// and dimensions stop at 3 although MathTypeSizes accepts a vector of 5.
const NumbersCase kNumbersCases[] = {
    {KOVOxaMathTypeTensor, 3, KOVOxaComponentC12 | KOVOxaComponentC21, S_OK, {5, 6}, {}},
    {KOVOxaMathTypeSymmetricalTensor, 3, KOVOxaComponentAll, S_OK, {0, 1, 2, 3, 4, 5}, {}},
    {KOVOxaMathTypeSymmetricalTensor, 3, KOVOxaComponentC21, S_OK, {}, {}},
    {KOVOxaMathTypeTensor, 2, KOVOxaComponentC22 | KOVOxaComponentC21, S_OK, {1, 3}, {}},
    {KOVOxaMathTypeVector, 3, KOVOxaComponentC11 | KOVOxaComponentC33, S_OK, {0, 2}, {}},
    {KOVOxaMathTypeVector, 2, KOVOxaComponentC33, S_OK, {}, {}},
    {KOVOxaMathTypeVector, 2, KOVOxaComponentNone, S_OK, {}, {}},
    {KOVOxaMathTypeScalar, 1, KOVOxaComponentAll, S_OK, {0}, {}},
    {KOVOxaMathTypeScalar,
     2,
     KOVOxaComponentC11,
     E_FAIL,
     {},
     {KOVOxaErrorTypeINVALID_CONDITION, "MaxSize <= 0", -1}},
    {KOVOxaMathTypeVector,
     4,
     KOVOxaComponentC11,
     E_FAIL,
     {},
     {KOVOxaErrorTypeINVALID_CONDITION, "iMathDimension < 1 || iMathDimension > 3", -1}},
    {KOVOxaMathType(9), 2, KOVOxaComponentC11, E_FAIL, {}, {KOVOxaErrorTypeBAD_MA_TYPE, "", 9}},
};

TEST_F(Sizes, ComponentNumbers) {
  for (const NumbersCase& c : kNumbersCases) {
    SCOPED_TRACE(testing::Message() << c.Type << " " << c.Dimension << " " << c.Mask);
    int count = -1;
    int* positions = nullptr;
    EXPECT_EQ(KOVOxaComponentServices::KOVOxaComponentNumbers(
                  c.Type, c.Dimension, KOVOxaComponent(c.Mask), count, positions),
              c.Status);
    // Relies on a refused call setting count to 0: a null pointer plus 0 is a valid empty range,
    // while the initial -1 would not be.
    EXPECT_EQ(std::vector<int>(positions, positions + count), c.Positions);
    EXPECT_EQ(positions == nullptr, c.Positions.empty());
    // The caller owns the array and releases it with free, not delete; null is accepted.
    std::free(positions);
    EXPECT_EQ(KOVTakePublishedError(), c.Published);
  }
}

TEST_F(Sizes, ComponentNumbersRefusesASetOutputAndTraces) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  int held = 0;
  // The output pointer must be null on entry. This one already points at something, so it has to
  // be refused and left alone.
  int* positions = &held;
  int count = 7;
  EXPECT_EQ(KOVOxaComponentServices::KOVOxaComponentNumbers(KOVOxaMathTypeVector, 2,
                                                            KOVOxaComponentC11, count, positions),
            E_FAIL);
  EXPECT_EQ(positions, &held);
  EXPECT_EQ(count, 0);
  // rfind with position 0 matches only at the start, so this asks whether the trace begins with
  // the message.
  EXPECT_EQ(capture.Text().rfind("oArray is not Null...\n", 0), 0u) << capture.Text();
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeINVALID_CONDITION, "oArray", -1}));
  capture.Clear();
  // Null again, so that dimension 0 is the only reason left for a refusal.
  positions = nullptr;
  EXPECT_EQ(KOVOxaComponentServices::KOVOxaComponentNumbers(KOVOxaMathTypeVector, 0,
                                                            KOVOxaComponentC11, count, positions),
            E_FAIL);
  EXPECT_EQ(capture.Text().rfind("Bad Mathematical dimension...\n", 0), 0u) << capture.Text();
  // Display off: no trace line.
  capture.Clear();
  // The call returns the former setting, which is put back below so that the change does not
  // outlast this check.
  const int previous = KOVOxaDisplayError(0);
  KOVOxaComponentServices::KOVOxaComponentNumbers(KOVOxaMathTypeVector, 0, KOVOxaComponentC11,
                                                  count, positions);
  KOVOxaDisplayError(previous);
  EXPECT_EQ(capture.Text(), "");
}

struct MaskCase {
  KOVOxaMathType Type;
  int Dimension;
  std::vector<int> Positions;
  HRESULT Status;
  int Mask;
  Error Published;
};

// KOVOxaComponentAll follows from how many positions are accepted, not from their being distinct:
// a symmetrical tensor of dimension 2 has size 3, so {0, 0, 0} gives All. In {0, 1, 7} the 7 is
// out of range and skipped, leaving C11 and C22 with S_OK. Order does not matter, as {8, 4} shows.
const MaskCase kMaskCases[] = {
    {KOVOxaMathTypeTensor, 2, {2, 3}, S_OK, KOVOxaComponentC12 | KOVOxaComponentC21, {}},
    {KOVOxaMathTypeSymmetricalTensor, 2, {0, 1, 2}, S_OK, KOVOxaComponentAll, {}},
    {KOVOxaMathTypeSymmetricalTensor, 2, {0, 0, 0}, S_OK, KOVOxaComponentAll, {}},
    {KOVOxaMathTypeSymmetricalTensor,
     2,
     {0, 1, 7},
     S_OK,
     KOVOxaComponentC11 | KOVOxaComponentC22,
     {}},
    {KOVOxaMathTypeTensor, 3, {8, 4}, S_OK, KOVOxaComponentC32 | KOVOxaComponentC13, {}},
    {KOVOxaMathTypeVector, 1, {}, S_OK, KOVOxaComponentNone, {}},
    {KOVOxaMathTypeVector,
     0,
     {0},
     E_FAIL,
     KOVOxaComponentNone,
     {KOVOxaErrorTypeINVALID_CONDITION, "iMathDimension < 1 || iMathDimension > 3", -1}},
    {KOVOxaMathTypeScalar,
     3,
     {0},
     E_FAIL,
     KOVOxaComponentNone,
     {KOVOxaErrorTypeINVALID_CONDITION, "MaxSize <= 0", -1}},
};

TEST_F(Sizes, ComponentFromNumbers) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(testing::Message() << c.Type << " " << c.Dimension);
    KOVOxaComponent mask = KOVOxaComponent(-1);
    // A copy, because the function takes a non-const pointer. For the row without positions data()
    // may be null, which has to pass with a count of 0.
    std::vector<int> positions = c.Positions;
    EXPECT_EQ(KOVOxaComponentServices::KOVOxaComponentFromNumbers(
                  c.Type, c.Dimension, (int)positions.size(), positions.data(), mask),
              c.Status);
    EXPECT_EQ(int(mask), c.Mask);
    EXPECT_EQ(KOVTakePublishedError(), c.Published);
  }
}

TEST_F(Sizes, ComponentFromNumbersRefusesNullPositions) {
  // Starts at All so that the None expected after the refusal must have been written by the call.
  KOVOxaComponent mask = KOVOxaComponentAll;
  EXPECT_EQ(KOVOxaComponentServices::KOVOxaComponentFromNumbers(KOVOxaMathTypeVector, 2, 2, nullptr,
                                                                mask),
            E_FAIL);
  EXPECT_EQ(mask, KOVOxaComponentNone);
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeNULL_POINTER, "iPositions", -1}));
}

// ---- component names ----------------------------------------------------------------------

TEST_F(Sizes, ComponentStrings) {
  struct {
    int Number;
    int Kind;
    const char* Text;
  } const cases[] = {{5, 1, "C2"},   {5, 0, "C22"},  {2, 1, "??"},
                     {2, 0, "C12"},  {11, 0, "All"}, {10, 1, "Invalid component"},
                     {0, 0, "None"}, {9, 1, "C3"}};
  for (const auto& c : cases) {
    KOVString text("stale");
    EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(c.Number), c.Kind, text),
              S_OK);
    EXPECT_EQ(text, c.Text) << c.Number << " " << c.Kind;
  }
  KOVString text("stale");
  // 11 was accepted above as All, so 12 is the first number out of range.
  EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(12), 0, text), E_FAIL);
  EXPECT_EQ(text, "");
  EXPECT_EQ(KOVTakePublishedError(),
            (Error{KOVOxaErrorTypeINVALID_CONDITION,
                   "!(iComponent >= 0 && iComponent <= KOVOxaComponentLast+1)", -1}));
  EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(-1), 0, text), E_FAIL);
  // Takes the error of the -1 call, so that the next check sees the one for kind 2.
  KOVTakePublishedError();
  EXPECT_EQ(KOVOxaComponentServices::GetComponentString(KOVOxaComponent(1), 2, text), E_FAIL);
  EXPECT_EQ(KOVTakePublishedError(),
            (Error{KOVOxaErrorTypeINVALID_CONDITION,
                   "!(isVectorOrTensor == 0 || isVectorOrTensor == 1)", -1}));
}

} // namespace
