/*
 * Tests how a failure inside nested guarded functions becomes one error object, a trace block and
 * a last-error record. Each KOVOXA_GUARD opens a depth level in the static state of
 * ErrorDepthHandler; a failure is noted there with its depth, and the outermost guard's end
 * finishes it and resets the state. The small functions at the top produce failures at chosen
 * depths, and the tests then read the trace, the platform's last error and the static fields.
 * Later tests cover throw mode, the error object itself and its hand-over to a session reporter.
 * As the state is shared, the tests start from a reset or put back what they change.
 */
#include "KOVTestSupport.h"

#include "KOVEnv.h"
#include "KOVFatal.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaTraces.h"
#include "KOVSession.h"

#include <string>

namespace {
using EDH = ErrorDepthHandler;

// Opens iDepth nested guards and fails in the innermost. FailAt(3, ...) calls itself with 2 and
// then 1, where KOVOXA_FAIL is reached. In the two callers KOVOXA_CALL leaves on the failed
// result, so their own KOVOXA_FAIL does not run and the error is traced once.
HRESULT FailAt(int iDepth, KOVOxaErrorType iType, const char* iText) {
  KOVOXA_GUARD;
  {
    if (iDepth > 1)
      KOVOXA_CALL(FailAt(iDepth - 1, iType, iText));
    KOVOXA_FAIL(iType, iText);
  }
  KOVOXA_RETURN_E_FAIL;
}

// The detail is a number here and the text is empty, which the trace shows as "->42" instead of a
// text in parentheses.
HRESULT FailWithParameter(int iParameter) {
  KOVOXA_GUARD;
  { KOVOXA_FAIL_P(KOVOxaErrorTypeBAD_P_TYPE, "", iParameter); }
  KOVOXA_RETURN_E_FAIL;
}

// Calls a depth-3 failure, swallows it, then fails again at depth 3.
HRESULT SwallowThenFail() {
  KOVOXA_GUARD;
  {
    FailAt(2, KOVOxaErrorTypeNULL_POINTER, "first");
    KOVOXA_CALL(FailAt(2, KOVOxaErrorTypeINVALID_CONDITION, "second"));
  }
  KOVOXA_RETURN_E_FAIL;
}

// The guard of this function keeps the first failure pending, since FailAt(1) then runs at depth 2
// and is not the outermost. The function returns S_OK, yet its guard end still finishes that
// error.
HRESULT SilencedLookupAfterError() {
  KOVOXA_GUARD;
  {
    FailAt(1, KOVOxaErrorTypeNULL_POINTER, "kept");
    // The switch is global, so the old value is kept and put back; otherwise later failures would
    // go unrecorded.
    int previous = KOVOxaDisplayError(0);
    FailAt(1, KOVOxaErrorTypeBAD_PHYSICAL_TYPE_IDENTIFIER, "MESH");
    KOVOxaDisplayError(previous);
  }
  return S_OK;
}

// Fails one level deeper and ignores it.
HRESULT IgnoreDeeperFailure() {
  KOVOXA_GUARD;
  FailAt(1, KOVOxaErrorTypeNULL_POINTER, "deeper");
  return S_OK;
}

int s_Cleanups = 0;
// Fails on purpose inside its own exit code, which leads back to that same exit. The counter shows
// that the cleanup still runs only once.
HRESULT ReenteringExit() {
  KOVOXA_GUARD;
  { KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "outer"); }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  ++s_Cleanups;
  KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "cleanup");
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Leaves with the recorded error type instead of an HRESULT.
KOVOxaErrorType ReturnsType() {
  KOVOXA_GUARD;
  { KOVOXA_FAIL(KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "iCount"); }
  KOVOXA_RETURN_ERROR;
}

// KOVGetLastError hands out a reference, which is released at once. The returned pointer lives on
// the platform's own reference, so it is valid only until the last error is cleared or replaced.
// The cast gives null for an error that is not a KOVOxaAnalysisErrors.
KOVOxaAnalysisErrors* LastObject() {
  KOVError* e = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (!e)
    return nullptr;
  e->Release();
  return dynamic_cast<KOVOxaAnalysisErrors*>(e);
}

class ErrorRecord : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    // The traces compared below are written only while this trace is on.
    KOVTraControle("OXATraceExpli").TraPutFlg(1);
  }
  // Collects trace text across calls; a test that compares a second block whole has to clear it
  // first.
  KOVTraceCapture _Capture;
};

const char* kBlock = "\n*********************** EXPLICIT ERROR ***********************\n";
const char* kStars = "**************************************************************\n\n";
} // namespace

TEST_F(ErrorRecord, OutermostFailureMakesObjectTracesAndResets) {
  EXPECT_EQ(FailAt(1, KOVOxaErrorTypeNULL_POINTER, "iChild"), E_FAIL);
  EXPECT_EQ(_Capture.Text(), std::string(kBlock) + "ERROR : NULL_POINTER\n" +
                                 "MESSAGE : Null pointer (iChild)\n" + kStars);
  KOVOxaAnalysisErrors* e = LastObject();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetAnalysisErrorType(), KOVOxaErrorTypeNULL_POINTER);
  EXPECT_EQ(e->GetAnalysisErrorId(), 4);
  EXPECT_STREQ(e->GetAnalysisParameterChar(), "iChild");
  EXPECT_STREQ(e->GetMsgId(), "ERR_KOVAnalysisBase_3");
  EXPECT_STREQ(e->GetMsgCatalog(), "KOVOxaAnalysisErrors");
  const char* message = nullptr;
  int type = 0;
  EXPECT_EQ(KOVOxaGetLastError(&message, &type, nullptr), KOVOxaErrorTypeNULL_POINTER);
  // The message comes back without the detail, which only the trace adds in parentheses.
  EXPECT_STREQ(message, "Null pointer");
  // With the outermost guard closed the static state is idle again: no depth, no raised type, no
  // pending code.
  EXPECT_EQ(EDH::_RaiseErrorAtErrorDepth_, -1);
  EXPECT_EQ(EDH::_RaisedErrorIdentifier_, KOVOxaErrorTypeNone);
  EXPECT_EQ(EDH::_ier_, KOVOxaErrorTypeOK);
  EXPECT_EQ(EDH::_OxaDepth_, -1);
}

TEST_F(ErrorRecord, DeepFailureTracedOnceAtItsDepth) {
  EXPECT_EQ(FailAt(3, KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"), E_FAIL);
  // The deepest call records; its callers keep the cause.
  EXPECT_EQ(_Capture.Text(), std::string(kBlock) + "ERROR : INVALID_CONDITION\n" +
                                 "MESSAGE : Invalid condition (iSize != oSize)\n" + kStars);
  // The outputs may all be null when only the type is wanted.
  EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeINVALID_CONDITION);
  EXPECT_EQ(EDH::_MustSendError_, 0);
}

TEST_F(ErrorRecord, SecondFailureAtSameDepthTracedObjectStaysFirst) {
  EXPECT_EQ(SwallowThenFail(), E_FAIL);
  const std::string& t = _Capture.Text();
  EXPECT_NE(t.find("MESSAGE : Null pointer (first)"), std::string::npos);
  EXPECT_NE(t.find("MESSAGE : Invalid condition (second)"), std::string::npos);
  ASSERT_NE(LastObject(), nullptr);
  // The two answers differ from here on: the object stays that of the first failure, while
  // KOVOxaGetLastError reports the type of the second.
  EXPECT_STREQ(LastObject()->GetAnalysisParameterChar(), "first");
  EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeINVALID_CONDITION);
}

TEST_F(ErrorRecord, ParameterAndInternalKoTraceLines) {
  EXPECT_EQ(FailWithParameter(42), E_FAIL);
  EXPECT_EQ(_Capture.Text(), std::string(kBlock) + "ERROR : BAD_P_TYPE\n" +
                                 "MESSAGE : Bad physical type ->42\n" + kStars);
  EXPECT_EQ(LastObject()->GetAnalysisParameterId(), 42);
  // An error object already held by the platform is not replaced, so without this the checks on
  // the second failure would read the first object.
  KOVError::KOVClearLastError();
  _Capture.Clear();
  EXPECT_EQ(FailAt(1, KOVOxaErrorTypeKO, "???"), E_FAIL);
  EXPECT_EQ(_Capture.Text(),
            std::string(kBlock) + "ERROR : INTERNAL KO\n" + "MESSAGE : Internal error\n" + kStars);
  EXPECT_EQ(LastObject()->GetAnalysisParameterChar(), nullptr);
}

TEST_F(ErrorRecord, DisplayOffRecordsNothing) {
  int previous = KOVOxaDisplayError(0);
  EXPECT_EQ(previous, 1);
  // The HRESULT still reports the failure; only the record, the trace and the object are left out.
  EXPECT_EQ(FailAt(2, KOVOxaErrorTypeNULL_POINTER, "x"), E_FAIL);
  EXPECT_EQ(KOVOxaDisplayError(previous), 0);
  EXPECT_TRUE(_Capture.Text().empty());
  EXPECT_EQ(LastObject(), nullptr);
  EXPECT_EQ(EDH::_RaiseErrorAtErrorDepth_, -1);
  // The display was put back to 1 just above, so 1 is the previous value returned. Passing 257
  // leaves 1 in the stored flag, not 257.
  EXPECT_EQ(KOVOxaDisplayError(256 + 1), 1);
  EXPECT_EQ(KOVOxaModelFieldModel::_DisplayError, 1);
}

TEST_F(ErrorRecord, SilencedLookupKeepsEarlierPendingError) {
  // Depth 2 fails with display on, then a silenced look-up fails at depth 2 too; the outermost
  // guard end still finishes the first error.
  EXPECT_EQ(SilencedLookupAfterError(), S_OK);
  EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeNULL_POINTER);
  ASSERT_NE(LastObject(), nullptr);
  EXPECT_STREQ(LastObject()->GetAnalysisParameterChar(), "kept");
  EXPECT_EQ(EDH::_MustSendError_, 0);
}

TEST_F(ErrorRecord, DetailTextIsCopiedAndCut) {
  std::string longText(1500, 'x');
  {
    std::string transient = longText;
    KOVOXA_GUARD;
    KOVOxaRecordError(KOVOxaErrorTypeINVALID_CONDITION, transient.c_str(), -1, __FILE__, __LINE__);
    // Overwriting the source shows that the record holds a copy. Of the 1500 characters 1024 are
    // kept.
    transient.assign(1500, 'y');
    EXPECT_EQ(std::string(EDH::_c_err_), std::string(1024, 'x'));
    // Finishes the error by hand from the recorded state, as this block does not leave through one
    // of the failing exits.
    KOVOxaInstanciateError(EDH::_ier_, EDH::_OxaDepth_, nullptr, 0, nullptr, 0, EDH::_c_err_, -1,
                           0);
  }
  EXPECT_EQ(std::string(LastObject()->GetAnalysisParameterChar()), std::string(1024, 'x'));
}

TEST_F(ErrorRecord, ExistingPlatformErrorKeptButTraceFollows) {
  KOVError* other = new KOVError(7u);
  KOVError::KOVSetLastError(other, nullptr);
  // The platform holds its own reference, so the object stays alive and can be compared below.
  other->Release();
  EXPECT_EQ(FailAt(1, KOVOxaErrorTypeNULL_POINTER, "p"), E_FAIL);
  KOVError* e = KOVError::KOVGetLastError(E_FAIL, nullptr);
  // The earlier error is kept as the last one, and the failure of the library shows up only in the
  // trace.
  EXPECT_EQ(e, other);
  e->Release();
  EXPECT_NE(_Capture.Text().find("ERROR : NULL_POINTER"), std::string::npos);
}

TEST_F(ErrorRecord, Type71MakesNothingAndBlocksOtherDepths) {
  {
    // This open guard puts FailAt(1) at depth 2, so it is not the outermost and the raised type
    // survives from one call to the next.
    KOVOXA_GUARD;
    FailAt(1, KOVOxaErrorTypeAXIS_COMPUTE_CYLINDRICAL, "axis");
    EXPECT_EQ(LastObject(), nullptr);
    EXPECT_TRUE(_Capture.Text().empty());
    EXPECT_EQ(EDH::_RaisedErrorIdentifier_, KOVOxaErrorTypeAXIS_COMPUTE_CYLINDRICAL);
    IgnoreDeeperFailure(); // recorded at depth 3: ignored
    EXPECT_EQ(LastObject(), nullptr);
    FailAt(1, KOVOxaErrorTypeNULL_POINTER, "same"); // same depth: instantiated
    ASSERT_NE(LastObject(), nullptr);
    EXPECT_STREQ(LastObject()->GetAnalysisParameterChar(), "same");
  }
}

TEST_F(ErrorRecord, OutOfRangeTypeOnlyClearsLastError) {
  // Leaves a real error behind, so that the first pass of the loop has something to clear.
  FailAt(1, KOVOxaErrorTypeNULL_POINTER, "p");
  for (KOVOxaErrorType t : {KOVOxaErrorTypeOK, KOVOxaErrorTypeNone}) {
    KOVOxaInstanciateError(t, 1, nullptr, 0, nullptr, 0, "", -1, 0);
    const char* message = "unset";
    EXPECT_EQ(KOVOxaGetLastError(&message, nullptr, nullptr), KOVOxaErrorTypeOK);
    // The message is set to an empty string, neither null nor left at "unset".
    EXPECT_STREQ(message, "");
  }
}

TEST_F(ErrorRecord, ReenteredExitWarnsOnceAndStillFails) {
  s_Cleanups = 0;
  // The count runs on across tests, so only its difference is meaningful.
  unsigned before = KOVSysCheckFailureCount();
  EXPECT_EQ(ReenteringExit(), E_FAIL);
  EXPECT_EQ(s_Cleanups, 1);
  EXPECT_EQ(KOVSysCheckFailureCount(), before + 1);
  EXPECT_NE(
      _Capture.Text().find("* WARNING : Programming Error in Error Management            *\n"
                           "*   Cpu loop. Do not use error macro in KOVOxaReturnE_FAIL_  *\n"),
      std::string::npos);
  EXPECT_EQ(EDH::_MustJump_, 1);
}

TEST_F(ErrorRecord, TypeReturningExitGivesRecordedType) {
  EXPECT_EQ(ReturnsType(), KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
  EXPECT_EQ(KOVOxaGetLastError(nullptr, nullptr, nullptr), KOVOxaErrorTypeBAD_ALLOCATION_LENGTH);
}

// A negative length gives the field width with blanks and a terminating zero: -6 turns "abc" into
// three letters, three blanks and a zero. A positive length writes exactly that many characters
// and no zero. The buffer is filled with '#' to make bytes that were not written visible.
TEST_F(ErrorRecord, CopyBlankPadded) {
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  KOVOxaCopyBlankPadded(buffer, "abc", -6, 0);
  EXPECT_STREQ(buffer, "abc   ");
  std::memset(buffer, '#', sizeof buffer);
  KOVOxaCopyBlankPadded(buffer, "abcdefgh", 4, 0);
  // Five characters are read on purpose: the '#' after "abcd" proves that no terminator was added.
  EXPECT_EQ(std::string(buffer, 5), "abcd#");
  // A null source gives a field of blanks.
  KOVOxaCopyBlankPadded(buffer, nullptr, -3, 0);
  EXPECT_STREQ(buffer, "   ");
  // A length past the source's end stops at its terminating zero and pads the rest; what lies
  // behind that zero is never read into the field.
  const char shortSource[] = {'a', 'b', '\0', 'X', 'Y'};
  KOVOxaCopyBlankPadded(buffer, shortSource, -6, 5);
  // The explicit length keeps the final zero in both strings, so the terminator is compared as
  // well.
  EXPECT_EQ(std::string(buffer, 7), std::string("ab    \0", 7));
  std::memset(buffer, '#', sizeof buffer);
  KOVOxaCopyBlankPadded(buffer, "abcdefgh", -3, 5); // a length within the source still cuts
  EXPECT_STREQ(buffer, "abc");
}

TEST(ErrorThrowMode, ThrowsAtOutermostFinish) {
  KOVSetEnv("TRACE_EXPLICIT", "THROW");
  KOVTestResetErrors();
  EXPECT_EQ(KOVOxaGetErrorThrowMode(), 1);
  try {
    // Two guards are open when the failure is recorded, and the exception comes when the outer one
    // finishes. The next line is reached only if nothing was thrown.
    FailAt(2, KOVOxaErrorTypeNULL_POINTER, "thrown");
    FAIL() << "no throw";
  } catch (KOVError::ThrowSmartPtr& e) {
    auto* error = dynamic_cast<KOVOxaAnalysisErrors*>(e.Get());
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetAnalysisParameterChar(), "thrown");
  }
  KOVTestResetErrors();
  // Throw mode is still set, but this error type is not thrown and comes back as a plain E_FAIL.
  EXPECT_EQ(FailAt(1, KOVOxaErrorTypeINCOMPLETE_DEALLOCATION, "no throw"), E_FAIL);
}

// The value is case-sensitive for throw mode, while the lower-case spelling still switches the
// trace on.
TEST(ErrorThrowMode, NotThrowModeForOtherSpellingsButTraceOn) {
  KOVSetEnv("TRACE_EXPLICIT", "throw");
  EXPECT_EQ(KOVOxaGetErrorThrowMode(), 0);
  EXPECT_EQ(Tra_OXATraceExpli.TraIsActive(), 1);
}

TEST(ErrorObject, CopyAssignAndKinds) {
  KOVOxaAnalysisErrors a(KOVOxaErrorTypeNULL_POINTER, "text", 4, "ERR_KOVAnalysisBase_3",
                         "KOVOxaAnalysisErrors");
  KOVOxaAnalysisErrors b(a);
  KOVOxaAnalysisErrors c(1u);
  c = a;
  // Different addresses with equal text: the copy owns its own string, so each object can be
  // destroyed independently.
  EXPECT_NE(b.GetAnalysisParameterChar(), a.GetAnalysisParameterChar());
  EXPECT_STREQ(c.GetAnalysisParameterChar(), "text");
  EXPECT_EQ(c.GetAnalysisParameterId(), 0);
  EXPECT_TRUE(a.IsAKindOf("KOVOxaAnalysisErrors"));
  EXPECT_TRUE(a.IsAKindOf("KOVError"));
  EXPECT_STREQ(a.IsA(), "KOVOxaAnalysisErrors");
  unsigned int length = 9;
  const KOVErrDsc* table = nullptr;
  // The length starts at 9 to show that the call writes it; the table is reported as empty.
  a.GetErrorTable(&length, &table);
  EXPECT_EQ(length, 0u);
  KOVOxaAnalysisErrors d(KOVOxaErrorTypeKO, 4, "m", "c");
  EXPECT_EQ(d.GetAnalysisParameterChar(), nullptr);
}

TEST(ErrorObject, RaisePtrHandsAReferenceToTheCatcher) {
  auto* e = new KOVOxaAnalysisErrors(KOVOxaErrorTypeKO, 4, "m", "c");
  try {
    e->raise_ptr();
  } catch (KOVError* caught) {
    // One reference belongs to the creator and one to the catcher. Each releases its own, and the
    // last release answers 0.
    EXPECT_EQ(caught->GetRefCount(), 2u);
    caught->Release();
  }
  EXPECT_EQ(e->Release(), 0u);
}

namespace {
// A host session whose reporter keeps what it is handed.
class RecordingReporter : public KOVIReporter {
public:
  HRESULT ReportError(KOVBaseUnknown*& oAnswer, const KOVUnicodeString& iContext,
                      KOVError* iError) override {
    ++Calls;
    AnswerWasNull = oAnswer == nullptr;
    ContextEmpty = iContext.IsNull() != 0;
    // Kept as a plain pointer without AddRef, so that the reference counts checked by the test
    // stay those of the publishing code.
    Reported = iError;
    oAnswer = new KOVBaseUnknown(); // handed back: the caller releases it
    Answer = oAnswer;
    // The extra reference keeps the answer alive after the caller's release. The test can then see
    // that its own is the last one.
    Answer->AddRef();
    return S_OK;
  }
  int Calls = 0;
  bool AnswerWasNull = false, ContextEmpty = false;
  KOVError* Reported = nullptr;
  KOVBaseUnknown* Answer = nullptr;
};

class ReportingSession : public KOVSession {
public:
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override {
    // Offers the reporter only when one is set, with a reference added for the caller as COM
    // requires; other interfaces go to the base class.
    if (iIID == IID_KOVIReporter && Reporter) {
      Reporter->AddRef();
      *oPPV = Reporter;
      return S_OK;
    }
    return KOVSession::QueryInterface(iIID, oPPV);
  }
  RecordingReporter* Reporter = nullptr;
};
} // namespace

TEST(ErrorPublish, HandsTheLibraryErrorToTheSessionReporter) {
  KOVTestResetErrors();
  ReportingSession session;
  RecordingReporter reporter;
  session.Reporter = &reporter;
  // The session and the reporter are locals, so the global pointer has to be set back to null
  // before the test ends.
  KOVSession::SetPtrSession(&session);

  KOVOxaPublishError(); // nothing to publish
  EXPECT_EQ(reporter.Calls, 0);

  KOVError* foreign = new KOVError(1u);
  KOVError::KOVSetLastError(foreign, nullptr);
  KOVOxaPublishError(); // not an error of the library
  EXPECT_EQ(reporter.Calls, 0);
  KOVError::KOVClearLastError();
  // Clearing dropped the platform's reference, so this one must be the last. A reference left
  // behind by the publish call would show here.
  EXPECT_EQ(foreign->Release(), 0u);

  auto* warning = new KOVOxaAnalysisErrors(KOVOxaErrorTypeFIELDTOMESH_INCONSISTENCY, 3,
                                           "ERR_KOVAnalysisBase_70", "KOVOxaAnalysisErrors");
  warning->SetInformationOnErrorType(3);
  KOVError::KOVSetLastError(warning, nullptr);
  // From here only the platform holds the error, which is why a count of 1 is expected after
  // publishing.
  warning->Release();
  KOVOxaPublishError();
  EXPECT_EQ(reporter.Calls, 1);
  EXPECT_TRUE(reporter.AnswerWasNull);
  EXPECT_TRUE(reporter.ContextEmpty);
  EXPECT_EQ(reporter.Reported, warning);
  // The answer and the reporter were released; the platform still holds the error once.
  EXPECT_EQ(reporter.Answer->Release(), 0u);
  // The reporter lives on the stack with its initial count of 1; one release too many would bring
  // it to 0.
  EXPECT_EQ(reporter.GetRefCount(), 1u);
  EXPECT_EQ(warning->GetRefCount(), 1u);
  KOVSession::SetPtrSession(nullptr);
  KOVOxaPublishError(); // no session: nothing happens
  KOVError::KOVClearLastError();
}
