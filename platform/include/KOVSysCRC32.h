#pragma once
// The standard CRC-32 (polynomial 0xEDB88320, initial and final xor 0xFFFFFFFF).
#include "KOVPlatformExport.h"

KOVPLATFORM_EXPORT unsigned int KOVSysCRC32(const void* iBuffer, unsigned long iLength);
