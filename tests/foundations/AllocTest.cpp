/*
 * Checks the allocation and release macros, and KOVOxaMalloc and KOVOxaFree beneath them, by their
 * return values, the text they trace and the error they publish. Small guarded operations use the
 * macros as ordinary code does: a failure leaves the body for the exit, which releases what it can
 * and returns E_FAIL. The fixture turns the trace on, captures it and clears the exit counter, and
 * each case then compares the captured text with the published error. The last two cases call the
 * functions directly, where the caller gets an error type and nothing is published.
 */
#include "KOVTestSupport.h"
#include "foundations/KOVFoundationsTestErrors.h"

#include "KOVOxaMalloc.h"
#include "KOVOxaTraces.h"

#include <string>

namespace {

using Error = KOVPublishedError;

// A class that must not come from a raw heap block.
struct KOVOxaAxis {
  double Origin[3];
};

int s_Released = 0;

// Allocates iCount doubles, then a second array when asked; the exit releases both with the
// same macro, whether or not they were allocated.
HRESULT AllocateTwo(int iCount, int iSecondCount, double** oKept = nullptr) {
  KOVOXA_GUARD;
  // Both start null because the exit releases them whichever allocation failed, and because an
  // allocation into a pointer that is already set is refused.
  double* values = nullptr;
  int* second = nullptr;
  {
    KOVOXA_MALLOC(values, double, iCount);
    // Reached only when the allocation succeeded, so iCount is at least 1; with a count of 0 the
    // macro has already left for the exit and index -1 is never written.
    values[iCount - 1] = 1.5;
    KOVOXA_MALLOC(second, int, iSecondCount);
    KOVOXA_FREE(second);
    // With oKept the first array passes to the caller, who must release it. On a failure oKept is
    // left as it was.
    if (oKept)
      *oKept = values;
    else
      KOVOXA_FREE(values);
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  ++s_Released;
  // The order of these two releases fixes the order of the "NULL pointer" lines the cases expect.
  // For counts 2 and -5, values is allocated and goes silently, and only second is traced.
  KOVOXA_FREE(values);
  KOVOXA_FREE(second);
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT AllocateAxis() {
  KOVOXA_GUARD;
  KOVOxaAxis* axis = nullptr;
  { KOVOXA_MALLOC(axis, KOVOxaAxis, 1); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The first release sets text to null, so the second meets a null pointer and not a block already
// given back. In the body this counts as a failure, unlike the same release in an exit.
HRESULT FreeTwice() {
  KOVOXA_GUARD;
  char* text = nullptr;
  {
    KOVOXA_MALLOC(text, char, 4);
    KOVOXA_FREE(text);
    KOVOXA_FREE(text);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Builds the expected trace block with the message held in the error record, so call it after the
// failure and before the record is reset.
std::string ErrorBlock(const char* iShortName, const char* iText) {
  const char* message = nullptr;
  int type = 0;
  KOVOxaGetLastError(&message, &type, nullptr);
  return std::string("\n*********************** EXPLICIT ERROR ***********************\n") +
         "ERROR : " + iShortName + "\nMESSAGE : " + message + " (" + iText + ")\n" +
         "**************************************************************\n\n";
}

class Alloc : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
    // The counter is shared by the whole file, so a case that expects exactly one exit needs it
    // cleared first.
    s_Released = 0;
  }
  KOVTraceCapture _Capture;
};

TEST_F(Alloc, SuccessAllocatesAndReleases) {
  double* kept = nullptr;
  EXPECT_EQ(AllocateTwo(3, 2, &kept), S_OK);
  ASSERT_NE(kept, nullptr);
  // Three doubles were asked for, so the operation wrote its 1.5 at index 2.
  EXPECT_EQ(kept[2], 1.5);
  EXPECT_EQ(KOVOxaFree(&kept, "kept"), KOVOxaErrorTypeOK);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(_Capture.Text(), "");
  EXPECT_EQ(KOVTakePublishedError(), Error{});
}

TEST_F(Alloc, BadLengthTakesTheExitWithTheVariableName) {
  EXPECT_EQ(AllocateTwo(0, 1), E_FAIL);
  EXPECT_EQ(s_Released, 1);
  // The exit's release of the null arrays traces but records nothing.
  EXPECT_EQ(_Capture.Text(), "Bad allocation length -> values\n"
                             "NULL pointer -> values\n"
                             "NULL pointer -> second\n" +
                                 ErrorBlock("BAD_ALLOCATION_LENGTH", "values"));
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "values", -1}));
}

TEST_F(Alloc, SecondAllocationFailureReleasesTheFirst) {
  EXPECT_EQ(AllocateTwo(2, -5), E_FAIL);
  EXPECT_EQ(s_Released, 1);
  EXPECT_EQ(_Capture.Text(), "Bad allocation length -> second\n"
                             "NULL pointer -> second\n" +
                                 ErrorBlock("BAD_ALLOCATION_LENGTH", "second"));
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "second", -1}));
}

TEST_F(Alloc, RefusedTypeName) {
  EXPECT_EQ(AllocateAxis(), E_FAIL);
  EXPECT_EQ(_Capture.Text(), "Bad type for allocation method :: KOVOxaMalloc --> KOVOxaAxis\n" +
                                 ErrorBlock("BAD_D_TYPE", "axis"));
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeBAD_D_TYPE, "axis", -1}));
}

TEST_F(Alloc, ReleasingANullPointerIsRecorded) {
  EXPECT_EQ(FreeTwice(), E_FAIL);
  EXPECT_EQ(_Capture.Text(), "NULL pointer -> text\n" + ErrorBlock("NULL_POINTER", "text"));
  EXPECT_EQ(KOVTakePublishedError(), (Error{KOVOxaErrorTypeNULL_POINTER, "text", -1}));
}

TEST_F(Alloc, DirectResults) {
  int held = 0;
  int* set = &held;
  // The refusal must leave the pointer as it was, or the block it already holds would be lost.
  EXPECT_EQ(KOVOxaMalloc(&set, sizeof(int), 4, 10, "set", __FILE__, __LINE__, "int"),
            KOVOxaErrorTypePOINTER_NOT_NULL);
  EXPECT_EQ(set, &held);
  int* none = nullptr;
  EXPECT_EQ(KOVOxaMalloc(&none, sizeof(int), 0, 10, "none", __FILE__, __LINE__, "int"),
            KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  EXPECT_EQ(none, nullptr);
  // Byte counts that do not fit in 31 bits, or are empty, are refused before the heap is asked.
  EXPECT_EQ(KOVOxaMalloc(&none, 1u << 20, 1 << 12, 10, "none", __FILE__, __LINE__, "int"),
            KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  // The product refused above is 2^20 times 2^12, that is 2^32, which would wrap to 0 in 32 bits;
  // here it is 0 times 5.
  EXPECT_EQ(KOVOxaMalloc(&none, 0u, 5, 10, "none", __FILE__, __LINE__, "int"),
            KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  EXPECT_EQ(none, nullptr);
  // The refusal rests on the type name alone, since size and count are valid here. The whole name
  // has to match: "KOVOxaAxisX" is accepted below.
  for (const char* refused : {"KOVOxaAxis", "KOVOxaBasicAxis", "KOVOxaDimension",
                              "KOVOxaCharacVersion", "KOVOxaDimensionDescriptor"})
    EXPECT_EQ(KOVOxaMalloc(&none, 8u, 1, 10, "none", __FILE__, __LINE__, refused),
              KOVOxaErrorTypeBAD_D_TYPE);
  EXPECT_EQ(KOVOxaMalloc(&none, 8u, 1, 10, "none", __FILE__, __LINE__, "KOVOxaAxisX"),
            KOVOxaErrorTypeOK);
  EXPECT_EQ(KOVOxaFree(&none, "none"), KOVOxaErrorTypeOK);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(KOVOxaFree(&none, "none"), KOVOxaErrorTypeNULL_POINTER);
  // Nothing is recorded by the functions themselves.
  EXPECT_EQ(ErrorDepthHandler::_ier_, KOVOxaErrorTypeOK);
  EXPECT_EQ(KOVTakePublishedError(), Error{});
}

TEST_F(Alloc, DisplaySettingIsRestored) {
  // The call returns the setting it replaces, so the last line both restores the old value and
  // shows that the refused allocation left the 0 in place.
  const int previous = KOVOxaDisplayError(0);
  int* none = nullptr;
  EXPECT_EQ(KOVOxaMalloc(&none, 4u, 0, 10, "none", __FILE__, __LINE__, "int"),
            KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  EXPECT_EQ(KOVOxaDisplayError(previous), 0);
}

} // namespace
