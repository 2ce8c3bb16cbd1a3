#pragma once
// Unbuffered transfers on an open runtime file descriptor. Each call moves the whole byte
// count unless the file ends or the system reports an error: interrupted and partial
// transfers are resumed. The descriptor is opened, positioned and closed by the caller.
#include "KOVPlatformExport.h"

// The number of bytes read (less than iLength only at the end of the file), or -1 on error.
KOVPLATFORM_EXPORT long long KOVRawRead(int iFileDescriptor, void* oData, long long iLength);
// The number of bytes written (iLength on success), or -1 on error.
KOVPLATFORM_EXPORT long long KOVRawWrite(int iFileDescriptor, const void* iData, long long iLength);
