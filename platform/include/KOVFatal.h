#pragma once
// Broken invariants and failed checks.
// KOVFatalError writes "text (file:line)" to stderr and aborts; it never returns.
// KOVSysCheckFailure writes one line to stderr and returns; calls are counted so that
// tests can assert them.
#include "KOVPlatformExport.h"

[[noreturn]] KOVPLATFORM_EXPORT void KOVFatalError(const char* iText, const char* iFile, int iLine);

KOVPLATFORM_EXPORT void KOVSysCheckFailure(const char* iExpression, const char* iArg1 = nullptr,
                                           const char* iArg2 = nullptr, const char* iArg3 = nullptr,
                                           const char* iFile = nullptr, int iLine = 0);

// Number of KOVSysCheckFailure calls since load (or since the last reset).
KOVPLATFORM_EXPORT unsigned KOVSysCheckFailureCount();
KOVPLATFORM_EXPORT void KOVSysCheckFailureReset();
