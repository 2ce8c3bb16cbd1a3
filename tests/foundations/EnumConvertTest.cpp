/*
 * Checks how enumeration values are translated between the numbers a stream of a given version
 * stores and the current ones. KOVOxaConvertEnumInit prepares the tables for a version, and
 * KOVOxaConvertEnum then translates from the stream (0) or to it (1). When a keyword is passed as
 * well, the call also teaches the tables which value the stored number stands for. The tables
 * outlast each call, so every case depends on the latest set-up and on whatever was taught since,
 * and a new set-up drops the taught entries.
 */
#include "KOVTestSupport.h"

#include "KOVOxaConvertEnum.h"
#include "KOVOxaTraces.h"

#include <climits>
#include <functional>

namespace {

class EnumConvert : public KOVErrorFixture {
protected:
  // The tables are shared by the whole program, so a case that ended on an old version or with
  // taught entries would change the results of later ones. Setting up 60212 again puts them back.
  void TearDown() override {
    KOVOxaConvertEnumInit(60212);
    KOVErrorFixture::TearDown();
  }
};

// Hides the enumeration type behind a plain int function, so that one table of cases can hold many
// types. T appears in no parameter and must be given explicitly. The null keyword makes the call a
// pure lookup that teaches nothing.
template <class T> std::function<int(int)> FromStream() {
  return [](int iStored) { return int(KOVOxaConvertEnum(T(iStored), 0, nullptr)); };
}
template <class T> std::function<int(int)> ToStream() {
  return [](int iCurrent) { return int(KOVOxaConvertEnum(T(iCurrent), 1, nullptr)); };
}

struct ConversionCase {
  const char* What;
  // Has to be set up before Convert is called: the function does not carry the version itself.
  int Version;
  std::function<int(int)> Convert;
  int Value;
  int Expected;
};

// A stored number the version does not know becomes the type's invalid value, 13 for positions and
// 22 for values, while an unknown number going to the stream is kept, as 40 is. The known range
// grows with the version: position 9 is invalid in 5401 and valid in 51450. Statuses and check
// types are combinations of flags: in 5600 the stored status 9, which is 8 and 1, reads as 3,
// which is 2 and 1. Status 8 also marks the limits of that renumbering, being 2 in 5701 but
// unchanged in 5702 and 5399.
const ConversionCase kConversions[] = {
    {"Position 5400", 5400, FromStream<KOVOxaPosition>(), 2, 1},
    {"Position 5400", 5400, FromStream<KOVOxaPosition>(), 5, 2},
    {"Position 5400", 5400, FromStream<KOVOxaPosition>(), 1, 3},
    {"Position 5400", 5400, FromStream<KOVOxaPosition>(), 0, 0},
    {"Position 5400", 5400, FromStream<KOVOxaPosition>(), 8, 13},
    {"Position 5400 to stream", 5400, ToStream<KOVOxaPosition>(), 1, 2},
    {"Position 5401", 5401, FromStream<KOVOxaPosition>(), 2, 2},
    {"Position 5401", 5401, FromStream<KOVOxaPosition>(), 9, 13},
    {"Position 51450", 51450, FromStream<KOVOxaPosition>(), 9, 9},
    {"Position 51450", 51450, FromStream<KOVOxaPosition>(), 10, 13},
    {"Position 60212", 60212, FromStream<KOVOxaPosition>(), 12, 12},
    {"Position 60212 unknown", 60212, FromStream<KOVOxaPosition>(), 40, 13},
    {"Position 60212 unknown to stream", 60212, ToStream<KOVOxaPosition>(), 40, 40},
    {"Value 5500", 5500, FromStream<KOVOxaValue>(), 18, 22},
    {"Value 5500", 5500, FromStream<KOVOxaValue>(), 15, 15},
    {"Value 5600", 5600, FromStream<KOVOxaValue>(), 18, 18},
    {"Value 5600", 5600, FromStream<KOVOxaValue>(), 19, 22},
    {"Value 51450", 51450, FromStream<KOVOxaValue>(), 18, 18},
    {"Value 51450", 51450, FromStream<KOVOxaValue>(), 21, 22},
    {"Value 51500", 51500, FromStream<KOVOxaValue>(), 21, 21},
    {"Value 60212", 60212, FromStream<KOVOxaValue>(), -1, 22},
    {"ApplyQualifier 51350", 51350, FromStream<KOVOxaApplyQualifier>(), 5, 5},
    {"ApplyQualifier 51350", 51350, FromStream<KOVOxaApplyQualifier>(), 6, 7},
    {"ApplyQualifier 51250", 51250, FromStream<KOVOxaApplyQualifier>(), 5, 7},
    {"ApplyQualifier 51600", 51600, FromStream<KOVOxaApplyQualifier>(), 6, 6},
    {"Status 5600", 5600, FromStream<KOVOxaStatus>(), 9, 3},
    {"Status 5600", 5600, FromStream<KOVOxaStatus>(), 16, 512},
    {"Status 5600", 5600, FromStream<KOVOxaStatus>(), 2, 9},
    {"Status 5600", 5600, FromStream<KOVOxaStatus>(), 4, 9},
    {"Status 5701", 5701, FromStream<KOVOxaStatus>(), 8, 2},
    {"Status 5702", 5702, FromStream<KOVOxaStatus>(), 8, 8},
    {"Status 5399", 5399, FromStream<KOVOxaStatus>(), 8, 8},
    // A version read from a damaged stream may be anything.
    {"Status INT_MIN", INT_MIN, FromStream<KOVOxaStatus>(), 8, 8},
    {"Status INT_MAX", INT_MAX, FromStream<KOVOxaStatus>(), 8, 8},
    {"Status 60212", 60212, FromStream<KOVOxaStatus>(), 0, 0},
    {"Status 60212 high bit dropped", 60212, FromStream<KOVOxaStatus>(), 512 | 4, 4},
    {"Status 60212 all", 60212, FromStream<KOVOxaStatus>(), 511, 511},
    {"Status 5600 to stream", 5600, ToStream<KOVOxaStatus>(), 2, 8},
    {"CheckType 5600", 5600, FromStream<KOVOxaCheckType>(), 1, 2},
    {"CheckType 5600", 5600, FromStream<KOVOxaCheckType>(), 6, 20},
    {"CheckType 60212", 60212, FromStream<KOVOxaCheckType>(), 32, 0},
    {"CheckType 60212", 60212, FromStream<KOVOxaCheckType>(), 31, 31},
    {"Dof 60212", 60212, FromStream<KOVOxaDof>(), 31488, 31488},
    {"Component 60212", 60212, FromStream<KOVOxaComponent>(), 17, 17},
    {"MeshType 60212", 60212, FromStream<KOVOxaMeshType>(), 3, 3},
    {"Distribution 60212", 60212, FromStream<KOVOxaValuesDistributionMode>(), 11, 11},
};

TEST_F(EnumConvert, VersionTables) {
  for (const ConversionCase& c : kConversions) {
    // Neighbouring rows may differ in version, so each row sets up its own tables rather than rely
    // on the previous one.
    KOVOxaConvertEnumInit(c.Version);
    EXPECT_EQ(c.Convert(c.Value), c.Expected) << c.What << " value " << c.Value;
  }
}

// Readers convert within their guarded calls, where a conversion once found is kept: it must
// follow every set-up and every dictionary entry taught after it.
TEST_F(EnumConvert, GuardedConversionsFollowTheTablesAsTheyChange) {
  // Held to the end of the case, so every conversion below runs inside one guarded call, where
  // results may be kept from one set-up to the next.
  const KOVOxaGuard guard;
  for (const ConversionCase& c : kConversions) {
    KOVOxaConvertEnumInit(c.Version);
    // The first pass makes the lookup under the new tables and the second may be answered from the
    // kept result; both must agree.
    for (const char* time : {"first", "again"})
      EXPECT_EQ(c.Convert(c.Value), c.Expected) << c.What << " value " << c.Value << " " << time;
  }
  KOVOxaConvertEnumInit(60212);
  // This lookup gives an invalid result that may be kept. Teaching 7 as SPARSE must replace it,
  // and the set-up that follows must in turn drop SPARSE, so a stale answer shows at either step.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, nullptr), KOVOxaSpace1DTypeLast);
  KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, "SPARSE");
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, nullptr), KOVOxaSpace1DTypeSparse);
  KOVOxaConvertEnumInit(60212);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, nullptr), KOVOxaSpace1DTypeLast);
}

TEST_F(EnumConvert, IdentityBeforeAnySetUp) {
  // Makes no set-up of its own. Whether it runs first or after another case has put 60212 back,
  // both values must map to themselves.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaPositionGauss, 0, nullptr), KOVOxaPositionGauss);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaStatusDead, 0, nullptr), KOVOxaStatusDead);
}

TEST_F(EnumConvert, CurrentVersionIsTheIdentityForEveryValue) {
  KOVOxaConvertEnumInit(60212);
  // The range includes 22, the value given for unknown numbers, which must also map to itself.
  for (int v = 0; v <= 22; ++v) {
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValue(v), 0, nullptr), KOVOxaValue(v));
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaValue(v), 1, nullptr), KOVOxaValue(v));
  }
  // 512 is 2^9, so the loop covers every combination of the nine lowest flags.
  for (int v = 0; v < 512; ++v)
    EXPECT_EQ(int(KOVOxaConvertEnum(KOVOxaStatus(v), 0, nullptr)), v);
  // Samples the 15-bit range. The step is odd, so the values do not share a fixed pattern in their
  // low bits.
  for (int v = 0; v < 32768; v += 7)
    EXPECT_EQ(int(KOVOxaConvertEnum(KOVOxaDof(v), 0, nullptr)), v);
}

TEST_F(EnumConvert, DictionaryTeachesTheTable) {
  KOVOxaConvertEnumInit(60212);
  // The call that teaches already returns the keyword's value. The two after it pass no keyword
  // and must find the same pair in both directions, 7 to SPARSE and SPARSE to 7.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, "SPARSE"), KOVOxaSpace1DTypeSparse);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, nullptr), KOVOxaSpace1DTypeSparse);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DTypeSparse, 1, nullptr), KOVOxaSpace1DType(7));
  // A keyword that names no value teaches that the stored value is invalid.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(3), 0, "NO_SUCH_SPACE"), KOVOxaSpace1DTypeLast);
  // The failed keyword has to be remembered too, so the later lookup without a keyword still gives
  // the invalid value.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(3), 0, nullptr), KOVOxaSpace1DTypeLast);
  // A new set-up forgets what was taught.
  KOVOxaConvertEnumInit(60212);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(7), 0, nullptr), KOVOxaSpace1DTypeLast);
}

// A writer that knew only VECTOR 0 and SPARSE 1: its stored 1 is SPARSE, although the untaught
// slot of CONTINUOUS also holds 1.
TEST_F(EnumConvert, TaughtSlotWinsOverUntaughtSlotWithTheSameNumber) {
  KOVOxaConvertEnumInit(60212);
  // After these two calls the number 1 stands in two slots, the taught SPARSE and the untaught
  // CONTINUOUS. A search that ignored which slot was taught could answer CONTINUOUS.
  KOVOxaConvertEnum(KOVOxaSpace1DType(0), 0, "VECTOR");
  KOVOxaConvertEnum(KOVOxaSpace1DType(1), 0, "SPARSE");
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(0), 0, nullptr), KOVOxaSpace1DTypeVector);
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaSpace1DType(1), 0, nullptr), KOVOxaSpace1DTypeSparse);
}

TEST_F(EnumConvert, DofCombinationLearnedWhateverTheVersion) {
  // 7 is 1, 2 and 4 together, yet it is learned as one value under one keyword. The lookup without
  // the keyword must return that same value, in old versions as in the current one.
  for (int version : {5400, 51450, 60212}) {
    KOVOxaConvertEnumInit(version);
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaDof(7), 0, "BALL_JOIN"), KOVOxaDofBallJoin);
    EXPECT_EQ(KOVOxaConvertEnum(KOVOxaDof(7), 0, nullptr), KOVOxaDofBallJoin);
  }
}

TEST_F(EnumConvert, FlagDictionaryEntries) {
  KOVOxaConvertEnumInit(60212);
  // The writer numbered DEAD as 2.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaStatus(2), 0, "DEAD"), KOVOxaStatusDead);
  // 3 is 2 and 1: the taught 2 gives DEAD, and the untaught 1 still gives DISPLAYED.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaStatus(3), 0, nullptr),
            KOVOxaStatusDisplayed | KOVOxaStatusDead);
  // A flag keyword that is understood must leave no error recorded, unlike the one in the next
  // case.
  EXPECT_EQ(KOVOxaErrorTypeOK, ErrorDepthHandler::_ier_);
}

TEST_F(EnumConvert, FlagKeywordNamingSeveralFlagsTeachesNothingAndReportsKo) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  // Has to exist before the conversion, because the error block is written during that call.
  KOVTraceCapture capture;
  KOVOxaConvertEnumInit(60212);
  // Nothing learned: the keyword's value is the flag's result.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaCheckType(1), 0, "POINTER & CHILD"), KOVOxaCheckType(1));
  // The conversion still returns a value, so the trace and the error record are the only signs
  // that the keyword was refused.
  EXPECT_EQ(capture.Text(), "\n*********************** EXPLICIT ERROR ***********************\n"
                            "ERROR : INTERNAL KO\nMESSAGE : Internal error\n"
                            "**************************************************************\n\n");
  const char* message = nullptr;
  int type = 0;
  EXPECT_EQ(KOVOxaGetLastError(&message, &type, nullptr), KOVOxaErrorTypeKO);
  // The refused keyword for 1 must not have disturbed the other flags: stored 2 still reads as
  // CHILD.
  EXPECT_EQ(KOVOxaConvertEnum(KOVOxaCheckType(2), 0, nullptr), KOVOxaCheckTypeChild);
}

} // namespace
