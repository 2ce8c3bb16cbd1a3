#pragma once
// Process times, a millisecond tick count and the process identity, for stopwatches.
// KOVSysGetProcessTimes gives the processor time used so far by every thread of the process, in
// 100-nanosecond units, split into kernel and user time where the host tells them apart (where
// it does not, the whole of it is reported as user time and the kernel time is 0).
// KOVSysGetTickCount gives milliseconds of a monotonic clock, cut to 32 bits: it wraps, so only
// unsigned differences of two readings are meaningful.
#include "KOVPlatformExport.h"

#include <cstdint>

KOVPLATFORM_EXPORT void KOVSysGetProcessTimes(uint64_t* oKernel, uint64_t* oUser);
KOVPLATFORM_EXPORT uint32_t KOVSysGetTickCount();
// The identity of the calling process, as the host numbers processes.
KOVPLATFORM_EXPORT int KOVSysGetProcessId();
