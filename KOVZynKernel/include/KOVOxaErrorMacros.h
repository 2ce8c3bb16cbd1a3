#pragma once
// The calling pattern of every operation of the library:
//
//   HRESULT KOVOxaThing::Do(KOVOxaModelDataRoot* iChild) {
//     KOVOXA_GUARD;
//     int* values = nullptr;              // what the exit must release, declared first
//     {
//       KOVOXA_CHECK(!iChild, KOVOxaErrorTypeNULL_POINTER, "iChild");
//       KOVOXA_CALL(iChild->Other());
//     }
//     return S_OK;
//     KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
//       release(values);
//     KOVOXA_EXIT_END
//     return E_FAIL;
//   }
//
// KOVOXA_RETURN_E_FAIL is the exit without anything to release. Check texts are given as
// literals: they are the texts the error record carries.
#include "KOVOxaErrors.h"
#include "KOVFatal.h"
#include "KOVStatus.h"

#define KOVOXA_GUARD KOVOxaGuard KOVOxaGuard_

// Records the error and starts the failure exit when iCondition holds.
#define KOVOXA_CHECK_P(iCondition, iType, iText, iParameter)                                       \
  do {                                                                                             \
    if (iCondition) {                                                                              \
      KOVOxaRecordError((iType), (iText), (iParameter), __FILE__, __LINE__);                       \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)
#define KOVOXA_CHECK(iCondition, iType, iText) KOVOXA_CHECK_P(iCondition, iType, iText, -1)

// The same, writing iTrace on the main trace first (when failures are traced).
#define KOVOXA_CHECK_TRACED(iCondition, iType, iTrace, iText)                                      \
  do {                                                                                             \
    if (iCondition) {                                                                              \
      KOVOxaTraceFailure(iTrace);                                                                  \
      KOVOxaRecordError((iType), (iText), -1, __FILE__, __LINE__);                                 \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)

// Records the error and starts the failure exit.
#define KOVOXA_FAIL(iType, iText) KOVOXA_CHECK_P(true, iType, iText, -1)
#define KOVOXA_FAIL_P(iType, iText, iParameter) KOVOXA_CHECK_P(true, iType, iText, iParameter)

// Starts the failure exit when a library call fails; the callee's error stands, else type 1.
#define KOVOXA_CALL(iCall)                                                                         \
  do {                                                                                             \
    if (FAILED(iCall)) {                                                                           \
      KOVOxaRecordCallFailure(__FILE__, __LINE__);                                                 \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)

// The same for a call whose result is a KOVOxaErrorType (0 for success).
#define KOVOXA_CALL_TYPE(iCall)                                                                    \
  do {                                                                                             \
    if ((iCall) != KOVOxaErrorTypeOK) {                                                            \
      KOVOxaRecordCallFailure(__FILE__, __LINE__);                                                 \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
  } while (0)

// The call check variant that also notes the call site in _errincfile_/_i_errincline_.
#define KOVOXA_CALL_AT(iCall)                                                                      \
  do {                                                                                             \
    ErrorDepthHandler::_errincfile_ = __FILE__;                                                    \
    ErrorDepthHandler::_i_errincline_ = __LINE__;                                                  \
    if (FAILED(iCall)) {                                                                           \
      KOVOxaRecordCallFailure(__FILE__, __LINE__);                                                 \
      goto KOVOxaFailureExit_;                                                                     \
    }                                                                                              \
    ErrorDepthHandler::_errincfile_ = nullptr;                                                     \
    ErrorDepthHandler::_i_errincline_ = 0;                                                         \
  } while (0)

#define KOVOXA_EXIT_BEGIN(iKind)                                                                   \
  KOVOxaFailureExit_ : {                                                                           \
    static unsigned int KOVOxaReentry_ = 0;                                                        \
    if (KOVOxaFailureExitEnter(KOVOxaReentry_, (iKind), __FILE__, __LINE__)) {

#define KOVOXA_EXIT_END                                                                            \
  }                                                                                                \
  KOVOxaFailureExitLeave(KOVOxaReentry_);                                                          \
  }

// Exit of a function that returns the recorded KOVOxaErrorType (taken before the instantiation,
// which clears the record at depth 1).
#define KOVOXA_EXIT_END_RETURN_TYPE                                                                \
  }                                                                                                \
  KOVOxaErrorType KOVOxaType_ = ErrorDepthHandler::_ier_;                                          \
  KOVOxaFailureExitLeave(KOVOxaReentry_);                                                          \
  return KOVOxaType_;                                                                              \
  }

#define KOVOXA_RETURN_E_FAIL                                                                       \
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)                                                              \
  KOVOXA_EXIT_END                                                                                  \
  return E_FAIL

#define KOVOXA_RETURN_ERROR                                                                        \
  KOVOXA_EXIT_BEGIN(KOVOxaExitReturnError)                                                         \
  KOVOXA_EXIT_END_RETURN_TYPE

// Broken invariant: stops the program with "AssertionFailed:" and the expression text.
#define KOVOXA_ASSERT(iCondition, iText) KOVOXA_ASSERT_AT(iCondition, iText, __FILE__)

// The same where the message must name another file text than this source file's.
#define KOVOXA_ASSERT_AT(iCondition, iText, iFile)                                                 \
  do {                                                                                             \
    if (!(iCondition))                                                                             \
      KOVFatalError("AssertionFailed:" iText, iFile, __LINE__);                                    \
  } while (0)

// A place no valid state reaches (a class type or compare type out of every case).
#define KOVOXA_UNREACHABLE() KOVFatalError("AssertionFailed:0", __FILE__, __LINE__)
