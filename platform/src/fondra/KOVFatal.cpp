/*
 * Reports to stderr in two degrees: a fatal error aborts the process, while a failed check adds to
 * a process-wide counter and lets the caller go on.
 */
#include "KOVFatal.h"

#include <cstdio>
#include <cstdlib>

static unsigned s_CheckFailures = 0;

void KOVFatalError(const char* iText, const char* iFile, int iLine) {
  std::fprintf(stderr, "%s (%s:%d)\n", iText ? iText : "", iFile ? iFile : "?", iLine);
  std::fflush(stderr);
  std::abort();
}

void KOVSysCheckFailure(const char* iExpression, const char*, const char*, const char*,
                        const char* iFile, int iLine) {
  ++s_CheckFailures;
  std::fprintf(stderr, "CheckFailure: %s (%s:%d)\n", iExpression ? iExpression : "",
               iFile ? iFile : "?", iLine);
}

unsigned KOVSysCheckFailureCount() {
  return s_CheckFailures;
}
void KOVSysCheckFailureReset() {
  s_CheckFailures = 0;
}
