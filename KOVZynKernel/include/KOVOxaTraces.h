#pragma once
// The library's three traces, made at load: the main trace (errors, statistics, progress,
// timings), the debug trace and the performance trace.
#include "KOVTrace.h"
#include "KOVZynKernelExport.h"

extern KOVZYN_EXPORT KOVTrace Tra_OXATraceExpli;
extern KOVZYN_EXPORT KOVTrace Tra_OXATraceExpDbg;
extern KOVZYN_EXPORT KOVTrace Tra_OXATraceExpPrf;
