// The error record and its guard: depth, display switch, recording and publication of errors.
#include "KOVOxaErrors.h"

#include "KOVEnv.h"
#include "KOVError.h"
#include "KOVFatal.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaTraces.h"
#include "KOVSession.h"

#include <cstdio>
#include <cstring>
#include <exception>

// KOVOxaFailureExitEnter sets this to 0 and KOVOxaFailureExitLeave sets it back to 1.
unsigned char ErrorDepthHandler::_MustJump_ = 1;
KOVOxaErrorType ErrorDepthHandler::_RaisedErrorIdentifier_ = KOVOxaErrorTypeNone;
// Points to an empty literal or to s_RecordText, so the caller's text may go away once it is
// recorded.
const char* ErrorDepthHandler::_c_err_ = "";
// -1 means that the error carries no number.
int ErrorDepthHandler::_i_err_ = -1;
// Depth at which the first error of an outermost call was raised, or -1 if there is none. It
// changes together with _RaisedErrorIdentifier_.
int ErrorDepthHandler::_RaiseErrorAtErrorDepth_ = -1;
unsigned char ErrorDepthHandler::_MustSendError_ = 0;
KOVOxaErrorType ErrorDepthHandler::_ier_ = KOVOxaErrorTypeOK;
// Kept as a pointer, so the name must outlive the record, as a __FILE__ literal does.
const char* ErrorDepthHandler::_errfile_ = nullptr;
const char* ErrorDepthHandler::_errincfile_ = nullptr;
int ErrorDepthHandler::_i_errline_ = 0;
int ErrorDepthHandler::_i_errincline_ = 0;
int ErrorDepthHandler::_OxaDepth_ = 0;

namespace {
using EDH = ErrorDepthHandler;
constexpr int kTextSize = 1024;

// Unlike the record, the last error survives the end of the outermost call, so it can still be
// asked for afterwards; 0 means none.
int s_LastErrorType = 0;
char s_LastErrorMessage[kTextSize + 1];
char s_SecondText[kTextSize + 1];
int s_ThrowMode = 0;

// The detail text of the error being recorded lives here, never in the caller's storage.
char s_RecordText[kTextSize + 1];

// The record as it stood before a failure recorded while display is off, so that such a
// failure can be undone without touching an earlier error of the same outermost call.
struct Snapshot {
  bool Active;
  KOVOxaErrorType Type;
  int Parameter;
  const char* File;
  const char* IncFile;
  int Line;
  int IncLine;
  bool HasText;
  char Text[kTextSize + 1];
} s_Snapshot;

struct Environment {
  bool ExpliSet, ExpliThrow, DbgSet, PrfSet;
};

const char kBoxEdge[] = "**************************************************************";
const char kBoxWarning[] = "* WARNING : Programming Error in Error Management            *";
const char* const kBoxLoop[3] = {"*   Cpu loop. Do not use error macro in KOVOxaReturnE_FAIL_  *",
                                 "*   Cpu loop. Do not use error macro in KOVOxaReturnError_   *",
                                 "*   Cpu loop. Do not use error macro in KOVOxaEndError_      *"};
static_assert(sizeof(kBoxEdge) == 63 && sizeof(kBoxWarning) == 63, "box lines are 62 wide");

// Null counts as empty, and a longer text is cut to 1024 characters. The text may be the record's
// own: the same buffer is left alone, and memmove allows a pointer into the middle of it.
void SetRecordText(const char* iText) {
  if (!iText)
    iText = "";
  if (iText != s_RecordText) {
    size_t n = std::strlen(iText);
    if (n > (size_t)kTextSize)
      n = kTextSize;
    std::memmove(s_RecordText, iText, n);
    s_RecordText[n] = '\0';
  }
  EDH::_c_err_ = s_RecordText;
}

void ResetCurrent() {
  EDH::_MustJump_ = 1;
  EDH::_c_err_ = "";
  EDH::_errfile_ = nullptr;
  EDH::_errincfile_ = nullptr;
  EDH::_i_errline_ = 0;
  EDH::_i_errincline_ = 0;
  EDH::_ier_ = KOVOxaErrorTypeOK;
  EDH::_i_err_ = -1;
}

void ResetFirst() {
  EDH::_RaiseErrorAtErrorDepth_ = -1;
  EDH::_RaisedErrorIdentifier_ = KOVOxaErrorTypeNone;
}

// The text is copied because the next SetRecordText overwrites its buffer.
void TakeSnapshot() {
  s_Snapshot.Active = true;
  s_Snapshot.Type = EDH::_ier_;
  s_Snapshot.Parameter = EDH::_i_err_;
  s_Snapshot.File = EDH::_errfile_;
  s_Snapshot.IncFile = EDH::_errincfile_;
  s_Snapshot.Line = EDH::_i_errline_;
  s_Snapshot.IncLine = EDH::_i_errincline_;
  s_Snapshot.HasText = EDH::_c_err_ && EDH::_c_err_[0];
  if (s_Snapshot.HasText)
    KOVOxaCopyBlankPadded(s_Snapshot.Text, EDH::_c_err_, -kTextSize, 0);
}

void RestoreSnapshot() {
  EDH::_ier_ = s_Snapshot.Type;
  EDH::_i_err_ = s_Snapshot.Parameter;
  EDH::_errfile_ = s_Snapshot.File;
  EDH::_errincfile_ = s_Snapshot.IncFile;
  EDH::_i_errline_ = s_Snapshot.Line;
  EDH::_i_errincline_ = s_Snapshot.IncLine;
  if (s_Snapshot.HasText)
    SetRecordText(s_Snapshot.Text);
  else
    EDH::_c_err_ = "";
  s_Snapshot.Active = false;
}

// The lambda runs at the first call only, so later changes to the environment go unnoticed. The
// value THROW sets both ExpliSet and ExpliThrow.
const Environment& ReadEnvironment() {
  static const Environment env = [] {
    Environment e{};
    const char* expli = KOVGetEnv("TRACE_EXPLICIT");
    e.ExpliSet = expli != nullptr;
    e.ExpliThrow = expli && std::strcmp(expli, "THROW") == 0;
    e.DbgSet = KOVGetEnv("TRACE_EXPLICITDEBUG") != nullptr;
    e.PrfSet = KOVGetEnv("TRACE_EXPLICITPERFO") != nullptr;
    return e;
  }();
  return env;
}

void SwitchOn(KOVTrace& ioTrace, bool iSet) {
  if (iSet && !ioTrace.TraIsActive())
    KOVTraControle(ioTrace.TraGetName()).TraPutFlg(1);
}

void ClearLastError() {
  s_LastErrorType = 0;
  s_LastErrorMessage[0] = '\0';
  s_SecondText[0] = '\0';
}

// An error the platform already holds is kept, so the first failure is not replaced when outer
// levels pass through here. Otherwise a text takes precedence over a number, and type 3 gets the
// key ERR_KOVAnalysisBase_3.
void MakeErrorObject(KOVOxaErrorType iType, bool iHasText, const char* iText, int iParameter) {
  KOVError* held = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (held) {
    held->Release();
    return;
  }
  char msgId[48];
  std::snprintf(msgId, sizeof msgId, "ERR_KOVAnalysisBase_%d", (int)iType);
  const char* catalog = "KOVOxaAnalysisErrors";
  KOVOxaAnalysisErrors* error = nullptr;
  if (iHasText)
    error = new (std::nothrow) KOVOxaAnalysisErrors(iType, iText, 4, msgId, catalog);
  else if (iParameter == -1)
    error = new (std::nothrow) KOVOxaAnalysisErrors(iType, 4, msgId, catalog);
  else
    error = new (std::nothrow) KOVOxaAnalysisErrors(iType, iParameter, 4, msgId, catalog);
  if (!error)
    return;
  KOVError::KOVSetLastError(error, nullptr);
  error->Release();
}

void TraceError(KOVOxaErrorType iType, int iBanner, const char* iMessage, bool iHasText,
                const char* iText, int iParameter) {
  KOVTrace& t = Tra_OXATraceExpli;
  t.TraPutLN("");
  t.TraPutLN("*********************** EXPLICIT ERROR ***********************");
  const char* banner = iBanner == 1 ? "QOB ERROR : " : "ERROR : ";
  t.TraPut(banner);
  if (iType == KOVOxaErrorTypeKO)
    t.TraPutLN("INTERNAL KO");
  else
    t.TraPutLN(KOVOxaErrorShortName(iType));
  if (std::strcmp(iMessage, "???") != 0) {
    t.TraPut("MESSAGE : ");
    t.TraPut(iMessage);
    if (iHasText) {
      t.TraPut(" (");
      t.TraPut(iText);
      t.TraPutLN(")");
    } else if (iParameter == -1) {
      t.TraPutLN("");
    } else {
      t.TraPutLN(" ->", iParameter);
    }
  }
  t.TraPutLN(kBoxEdge);
  t.TraPutLN("");
}
} // namespace

// A nested guard only counts, so an inner error stays visible to the outer levels. The outermost
// one starts afresh and clears the record if a first error is still noted from before.
ErrorDepthHandler::ErrorDepthHandler() {
  if (_OxaDepth_ > 0) {
    ++_OxaDepth_;
    return;
  }
  _OxaDepth_ = 1;
  _MustSendError_ = 0;
  s_Snapshot.Active = false;
  if (_RaiseErrorAtErrorDepth_ != -1) {
    ResetCurrent();
    ResetFirst();
  }
}

// Destructors are noexcept by default; without noexcept(false) an exception leaving Leave would
// end the process.
ErrorDepthHandler::~ErrorDepthHandler() noexcept(false) {
  Leave();
}

void ErrorDepthHandler::ResetMembers() {
  ResetCurrent();
}

// A negative width asks for a terminating zero after the field, so the buffer needs one more byte.
// AB with width -5 and length 0 becomes AB, three blanks and a zero. Length 0 sets no limit beyond
// the width, and a null source gives blanks only.
void KOVOxaCopyBlankPadded(char* oDestination, const char* iSource, int iWidth,
                           unsigned int iLength) {
  if (!oDestination || iWidth == 0)
    return;
  size_t w = (size_t)(iWidth < 0 ? -(long)iWidth : iWidth);
  // A length beyond the source's end stops at its terminating zero: the rest is padded.
  const size_t limit = iLength && iLength < w ? iLength : w;
  const void* end = iSource ? std::memchr(iSource, '\0', limit) : nullptr;
  size_t copied = !iSource ? 0 : end ? (size_t)(static_cast<const char*>(end) - iSource) : limit;
  if (copied)
    std::memmove(oDestination, iSource, copied);
  for (size_t i = copied; i < w; ++i)
    oDestination[i] = ' ';
  if (iWidth < 0)
    oDestination[w] = '\0';
}

// The width is the text's own length, at most 1024, so nothing is padded. An empty text is handled
// apart because width 0 would leave the buffer untouched.
static void CopyCut(char* oBuffer, const char* iText) {
  size_t n = std::strlen(iText);
  int width = (int)(n < (size_t)kTextSize ? n : (size_t)kTextSize);
  if (width == 0) {
    oBuffer[0] = '\0';
    return;
  }
  KOVOxaCopyBlankPadded(oBuffer, iText, -width, (unsigned)n);
}

// Called once per level as a failure travels outwards. Raised at depth 3, it is published there;
// depth 2 returns without effect; depth 1 refreshes the last error, keeps the platform's object,
// traces nothing more and resets the state.
void KOVOxaInstanciateError(KOVOxaErrorType& ioType, int iDepth, const char*, int, const char*, int,
                            const char* iText, int iParameter, int iBanner) {
  // Copied because ioType can be _ier_ itself, which the resets below change.
  const KOVOxaErrorType type = ioType;
  if (type < 1 || type > 73) {
    ClearLastError();
    return;
  }
  // Also switches on the traces named in the environment, so it has to run before the TraIsActive
  // test below.
  const int throwMode = KOVOxaGetErrorThrowMode();
  const unsigned char display = KOVOxaModelFieldModel::_DisplayError;

  const int previousFirstDepth = EDH::_RaiseErrorAtErrorDepth_;
  const KOVOxaErrorType previousFirstType = EDH::_RaisedErrorIdentifier_;
  if (EDH::_RaiseErrorAtErrorDepth_ == -1) {
    EDH::_RaiseErrorAtErrorDepth_ = iDepth;
    EDH::_RaisedErrorIdentifier_ = type;
  }

  // With display off nothing is published. The outermost level wipes the whole state; an inner one
  // restores the earlier record and first error.
  if (!display) {
    if (iDepth == 1) {
      EDH::_OxaDepth_ = 0;
      ResetCurrent();
      ResetFirst();
      s_Snapshot.Active = false;
    } else {
      // A silenced failure inside a call undoes only itself.
      if (s_Snapshot.Active)
        RestoreSnapshot();
      EDH::_RaiseErrorAtErrorDepth_ = previousFirstDepth;
      EDH::_RaisedErrorIdentifier_ = previousFirstType;
    }
    return;
  }

  const bool selected =
      iDepth == EDH::_RaiseErrorAtErrorDepth_ || (iDepth == 1 && EDH::_MustSendError_);
  if (!selected && EDH::_MustSendError_ && iDepth != 1)
    return;
  if (selected && type != KOVOxaErrorTypeAXIS_COMPUTE_CYLINDRICAL) {
    EDH::_MustSendError_ = 1;
    s_LastErrorType = type;
    const char* message = KOVOxaErrorMessage(type);
    CopyCut(s_LastErrorMessage, (message && *message) ? message : "???");
    char text[kTextSize + 1];
    // Three question marks stand for no text, so a detail text of just that counts as none and the
    // number is used.
    CopyCut(text, (iText && *iText) ? iText : "???");
    const bool hasText = std::strcmp(text, "???") != 0;
    const int parameter = iParameter < 0 ? -1 : iParameter;

    MakeErrorObject(type, hasText, text, parameter);
    if (Tra_OXATraceExpli.TraIsActive() && iDepth == EDH::_RaiseErrorAtErrorDepth_)
      TraceError(type, iBanner, s_LastErrorMessage, hasText, text, parameter);
  }

  if (iDepth != 1)
    return;
  // Read before ResetFirst clears it. The first error decides about throwing, so an incomplete
  // de-allocation does not throw even if the outer level reports another type. The state is reset
  // before the throw because nothing after it runs.
  const KOVOxaErrorType firstType = EDH::_RaisedErrorIdentifier_;
  EDH::_OxaDepth_ = 0;
  ResetCurrent();
  EDH::_MustSendError_ = 0;
  ResetFirst();
  s_Snapshot.Active = false;
  if (throwMode && firstType != KOVOxaErrorTypeINCOMPLETE_DEALLOCATION &&
      firstType != KOVOxaErrorTypeAXIS_COMPUTE_CYLINDRICAL) {
    KOVError* last = KOVError::KOVGetLastError(E_FAIL, nullptr);
    if (last) {
      last->Release(); // the platform keeps its own reference
      KOVError::Throw(last, __FILE__, __LINE__);
    }
  }
}

// Each output may be null. The texts are the module's own buffers, and a later error overwrites
// them.
KOVOxaErrorType KOVOxaGetLastError(const char** oMessage, int* const oType,
                                   const char** oSecondText) {
  if (oMessage)
    *oMessage = s_LastErrorMessage;
  if (oType)
    *oType = s_LastErrorType;
  if (oSecondText)
    *oSecondText = s_SecondText;
  return (KOVOxaErrorType)s_LastErrorType;
}

int KOVOxaResetErrorContent() {
  ClearLastError();
  return EDH::_OxaDepth_;
}

// Only errors of this library's class go to the session's reporter, and only if there is a session
// that offers one. The reference from KOVGetLastError is released on both paths.
void KOVOxaPublishError() {
  KOVError* last = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (!last)
    return;
  if (last->IsAKindOf("KOVOxaAnalysisErrors")) {
    KOVSession* session = KOVSession::GetPtrSession();
    KOVIReporter* reporter = nullptr;
    if (session && SUCCEEDED(session->QueryInterface(IID_KOVIReporter, (void**)&reporter)) &&
        reporter) {
      KOVBaseUnknown* answer = nullptr;
      reporter->ReportError(answer, KOVUnicodeString(), last);
      if (answer)
        answer->Release();
      reporter->Release();
    }
  }
  last->Release();
}

bool KOVOxaIsTracingErrors() {
  return Tra_OXATraceExpli.TraIsActive() && KOVOxaModelFieldModel::_DisplayError;
}

void KOVOxaTraceFailure(const char* iText) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iText);
}

// Returns the previous setting so that the caller can put it back. Only the low eight bits count:
// 256 switches display off.
int KOVOxaDisplayError(int iOn) {
  int previous = KOVOxaModelFieldModel::_DisplayError;
  KOVOxaModelFieldModel::_DisplayError = (unsigned char)(iOn & 0xFF);
  return previous;
}

// Once the mode is 1 it stays 1.
int KOVOxaGetErrorThrowMode() {
  const Environment& env = ReadEnvironment();
  SwitchOn(Tra_OXATraceExpli, env.ExpliSet);
  SwitchOn(Tra_OXATraceExpDbg, env.DbgSet);
  SwitchOn(Tra_OXATraceExpPrf, env.PrfSet);
  if (s_ThrowMode == 1 || env.ExpliThrow)
    s_ThrowMode = 1;
  return s_ThrowMode;
}

void KOVOxaRecordError(KOVOxaErrorType iType, const char* iText, int iParameter, const char* iFile,
                       int iLine) {
  // Must come before the record is overwritten. While a snapshot is active no second one is taken,
  // so several silenced errors are undone together.
  if (!KOVOxaModelFieldModel::_DisplayError && !s_Snapshot.Active)
    TakeSnapshot();
  EDH::_ier_ = iType;
  SetRecordText(iText);
  EDH::_i_err_ = iParameter;
  EDH::_errfile_ = iFile;
  EDH::_i_errline_ = iLine;
}

// Keeps a more precise error recorded deeper down; KO is used only when the failed call left none.
void KOVOxaRecordCallFailure(const char* iFile, int iLine) {
  if (EDH::_ier_ == KOVOxaErrorTypeOK)
    KOVOxaRecordError(KOVOxaErrorTypeKO, "", -1, iFile, iLine);
}

// The counter belongs to the calling exit. A second entry before KOVOxaFailureExitLeave means that
// the exit's own code failed again, so it is reported and false is returned instead of looping.
bool KOVOxaFailureExitEnter(unsigned int& ioReentry, int iKind, const char* iFile, int iLine) {
  if (ioReentry++ != 0) {
    Tra_OXATraceExpli.TraPutLN(kBoxEdge);
    Tra_OXATraceExpli.TraPutLN(kBoxWarning);
    Tra_OXATraceExpli.TraPutLN(kBoxLoop[(iKind >= 0 && iKind < 3) ? iKind : 0]);
    Tra_OXATraceExpli.TraPutLN(kBoxEdge);
    KOVSysCheckFailure("ExpressionCheck:InfiniteLoopDetected == 0", nullptr, nullptr, nullptr,
                       iFile, iLine);
    return false;
  }
  EDH::_MustJump_ = 0;
  return true;
}

// The counter and the jump flag are restored first because KOVOxaInstanciateError may throw; a
// counter left above 0 would make the next failure look like a loop.
void KOVOxaFailureExitLeave(unsigned int& ioReentry) {
  ioReentry = 0;
  EDH::_MustJump_ = 1;
  KOVOxaInstanciateError(EDH::_ier_, EDH::_OxaDepth_, EDH::_errfile_, EDH::_i_errline_,
                         EDH::_errincfile_, EDH::_i_errincline_, EDH::_c_err_, EDH::_i_err_, 0);
}
