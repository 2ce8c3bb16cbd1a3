#pragma once
// Conversion of model enumeration values between the numbering of the library version that
// wrote a stream and the current one (60212, under which every conversion is the identity).
//
// A reader calls KOVOxaConvertEnumInit with the stream's version, passes each dictionary entry
// of the stream as KOVOxaConvertEnum(stored value, 0, keyword), which teaches the table how the
// writer numbered that keyword, then converts every value it reads with
// KOVOxaConvertEnum(value, 0, nullptr). Writers call KOVOxaConvertEnumInit(60212). The tables
// are process-wide: one stream at a time.
#include "KOVOxaEnumServices.h"

KOVZYN_EXPORT void KOVOxaConvertEnumInit(int iVersion);

// iToStream 0 converts a stored value to the current numbering, any other value the reverse.
// A non-null iIdentity first teaches the table the pair (iValue, iIdentity). Values found
// nowhere give the invalid value (plain enumerations) or, per flag, the count (flag
// enumerations).
#define KOVOXA_DECLARE_CONVERT_ENUM(T)                                                             \
  KOVZYN_EXPORT T KOVOxaConvertEnum(T iValue, unsigned char iToStream, const char* iIdentity);
KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_DECLARE_CONVERT_ENUM)
#undef KOVOXA_DECLARE_CONVERT_ENUM
