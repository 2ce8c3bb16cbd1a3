#pragma once
// The process-wide error record, the guard every operation opens, and the error services.
//
// Every operation returns S_OK or E_FAIL and, on failure, leaves its cause in the record; the
// first error of an outermost call becomes the platform's last error (a KOVOxaAnalysisErrors),
// is traced on the main trace when it is active, and in throw mode ("TRACE_EXPLICIT" equal to
// "THROW") is thrown when the outermost call finishes.
#include "KOVOxaErrorType.h"
#include "KOVZynKernelExport.h"

#include <exception>
#include <new>

KOVZYN_EXPORT void KOVOxaInstanciateError(KOVOxaErrorType& ioType, int iDepth, const char* iFile,
                                          int iLine, const char* iIncFile, int iIncLine,
                                          const char* iText, int iParameter, int iBanner);

class KOVZYN_EXPORT ErrorDepthHandler {
public:
  ErrorDepthHandler();
  // May throw the last error at the end of an outermost call in throw mode.
  ~ErrorDepthHandler() noexcept(false);
  ErrorDepthHandler(const ErrorDepthHandler&) = delete;
  ErrorDepthHandler& operator=(const ErrorDepthHandler&) = delete;

  // Clears the error being recorded (not the depth, the pending flag or the first error).
  static void ResetMembers();
  // What the destructor does: the end of a guarded call. While an exception unwinds, the
  // pending error is left for the next outermost call.
  static void Leave() noexcept(false) {
    if (_OxaDepth_ == 1 && _MustSendError_ && std::uncaught_exceptions() == 0)
      KOVOxaInstanciateError(_ier_, 1, _errfile_, _i_errline_, _errincfile_, _i_errincline_,
                             _c_err_, _i_err_, 0);
    --_OxaDepth_;
  }

  static unsigned char _MustJump_;
  static KOVOxaErrorType _RaisedErrorIdentifier_;
  static const char* _c_err_;
  static int _i_err_;
  static int _RaiseErrorAtErrorDepth_;
  static unsigned char _MustSendError_;
  static KOVOxaErrorType _ier_;
  static const char* _errfile_;
  static const char* _errincfile_;
  static int _i_errline_;
  static int _i_errincline_;
  static int _OxaDepth_;
};

// The guard every operation opens (KOVOXA_GUARD): ErrorDepthHandler's entry and exit, inline
// where nothing has to be reset or published. A nested entry only counts the depth; an
// outermost one runs ErrorDepthHandler's constructor, which resets the record. The object so
// made holds nothing: the guard's own exit takes the place of its destructor.
class KOVOxaGuard {
public:
  KOVOxaGuard() {
    if (ErrorDepthHandler::_OxaDepth_ > 0)
      ++ErrorDepthHandler::_OxaDepth_;
    else
      new (_Outermost) ErrorDepthHandler;
  }
  ~KOVOxaGuard() noexcept(false) { ErrorDepthHandler::Leave(); }
  KOVOxaGuard(const KOVOxaGuard&) = delete;
  KOVOxaGuard& operator=(const KOVOxaGuard&) = delete;

private:
  alignas(ErrorDepthHandler) unsigned char _Outermost[sizeof(ErrorDepthHandler)];
};

KOVZYN_EXPORT KOVOxaErrorType KOVOxaGetLastError(const char** oMessage, int* const oType,
                                                 const char** oSecondText);
KOVZYN_EXPORT int KOVOxaResetErrorContent();
KOVZYN_EXPORT void KOVOxaPublishError();
KOVZYN_EXPORT int KOVOxaDisplayError(int iOn);
// Whether a failure is traced now: the explicit-model trace is active and errors are displayed.
KOVZYN_EXPORT bool KOVOxaIsTracingErrors();
// Writes one diagnostic line on the main trace when failures are traced now.
KOVZYN_EXPORT void KOVOxaTraceFailure(const char* iText);

// Sets the error display for its own lifetime and gives the previous setting back on every way
// out of the scope.
class KOVOxaDisplayErrorScope {
public:
  explicit KOVOxaDisplayErrorScope(int iOn) : _Previous(KOVOxaDisplayError(iOn)) {}
  ~KOVOxaDisplayErrorScope() { KOVOxaDisplayError(_Previous); }
  KOVOxaDisplayErrorScope(const KOVOxaDisplayErrorScope&) = delete;
  KOVOxaDisplayErrorScope& operator=(const KOVOxaDisplayErrorScope&) = delete;

private:
  int _Previous;
};
KOVZYN_EXPORT int KOVOxaGetErrorThrowMode();
KOVZYN_EXPORT void KOVOxaCopyBlankPadded(char* oDestination, const char* iSource, int iWidth,
                                         unsigned int iLength);

// Records an error as a failing check does: type, detail text (copied into a buffer of the
// library), parameter (-1 for none) and source place.
KOVZYN_EXPORT void KOVOxaRecordError(KOVOxaErrorType iType, const char* iText, int iParameter,
                                     const char* iFile, int iLine);
// Records a failed library call: type 1 with an empty text unless the callee recorded a type.
KOVZYN_EXPORT void KOVOxaRecordCallFailure(const char* iFile, int iLine);

// The three twins of the failure exit; each writes its own line in the re-entrance box.
enum KOVOxaExitKind { KOVOxaExitE_FAIL = 0, KOVOxaExitReturnError = 1, KOVOxaExitEndError = 2 };
// Entering a failure exit: true when the function may release its resources now (first pass,
// with _MustJump_ set to 0); false on a re-entrant pass, after the warning box and a check
// failure.
KOVZYN_EXPORT bool KOVOxaFailureExitEnter(unsigned int& ioReentry, int iKind, const char* iFile,
                                          int iLine);
// Leaving a failure exit: resets the counter and _MustJump_ and instantiates the recorded error.
KOVZYN_EXPORT void KOVOxaFailureExitLeave(unsigned int& ioReentry);
