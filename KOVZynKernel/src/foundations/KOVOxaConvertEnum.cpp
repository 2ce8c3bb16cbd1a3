// The version conversion tables of the model enumerations. They are plain arrays: made at
// load by constant initialisation, never destroyed, so they add nothing to the unload order.
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "foundations/KOVOxaEnumTables.h"

namespace {

const int kCurrentVersion = 60212;
const int kMaxSlots = 24; // the longest value list (degrees of freedom) and its count

struct ConversionTable {
  int Stored[kMaxSlots];  // the stream's value for the value at each position
  int Current[kMaxSlots]; // the current value a stored value found at that position gives
  // Slots taught by a dictionary entry since the set-up. They are searched first, so that a
  // stored value the dictionary names is not captured by an untaught slot that happens to
  // hold the same number.
  unsigned char Learned[kMaxSlots];
};

ConversionTable s_Tables[KOVOxaEnumIdCount];

// Readers convert every value of a stream, and the small values come again and again: the
// conversion of each, once found, is kept until the tables change (a set-up or a dictionary
// entry taught), which makes the generation move on.
const int kMemoSize = 64;
struct Memo {
  unsigned int Generation[kMemoSize];
  int Result[kMemoSize];
};
Memo s_Memos[KOVOxaEnumIdCount];
unsigned int s_Generation = 1;

void SetUp(int iVersion) {
  ++s_Generation;
  for (int id = 0; id < KOVOxaEnumIdCount; ++id) {
    const KOVOxaEnumTable& table = KOVOxaEnumTables[id];
    ConversionTable& conversion = s_Tables[id];
    for (int k = 0; k < kMaxSlots; ++k) {
      const int value = k <= table.Count ? table.Values[k] : 0;
      conversion.Stored[k] = value;
      conversion.Current[k] = value;
      conversion.Learned[k] = 0;
    }
  }
  const int v = iVersion;
  auto setCurrent = [](KOVOxaEnumId iId, int iFrom, int iTo, int iValue) {
    for (int k = iFrom; k <= iTo; ++k)
      s_Tables[iId].Current[k] = iValue;
  };
  // Values that older versions did not have convert to the invalid value.
  if (v >= 5400 && v < 5600)
    setCurrent(KOVOxaEnumId_KOVOxaValue, 16, 22, 22);
  if (v >= 5600 && v < 51400)
    setCurrent(KOVOxaEnumId_KOVOxaValue, 19, 22, 22);
  if (v >= 51400 && v < 51500)
    setCurrent(KOVOxaEnumId_KOVOxaValue, 21, 22, 22);
  if (v == 5400) {
    static const int kStored[] = {0, 2, 5, 1, 6, 3, 4};
    for (int k = 0; k < 7; ++k)
      s_Tables[KOVOxaEnumId_KOVOxaPosition].Stored[k] = kStored[k];
  }
  if (v >= 5400 && v < 51400)
    setCurrent(KOVOxaEnumId_KOVOxaPosition, 8, 13, 13);
  if (v >= 51400 && v < 51500)
    setCurrent(KOVOxaEnumId_KOVOxaPosition, 10, 13, 13);
  // 5400 to 5701, the difference taken unsigned so that no version can overflow it.
  if ((unsigned)v - 5400u <= 301u) {
    static const int kStatusStored[] = {1, 8, 16, 16, 16, 16, 16, 16, 16, 4};
    static const int kStatusCurrent[] = {1, 2, 512, 512, 512, 512, 512, 512, 512, 9};
    static const int kCheckStored[] = {0, 1, 2, 3, 4, 5};
    static const int kCheckCurrent[] = {1, 2, 4, 8, 16, 5};
    for (int k = 0; k < 10; ++k) {
      s_Tables[KOVOxaEnumId_KOVOxaStatus].Stored[k] = kStatusStored[k];
      s_Tables[KOVOxaEnumId_KOVOxaStatus].Current[k] = kStatusCurrent[k];
    }
    for (int k = 0; k < 6; ++k) {
      s_Tables[KOVOxaEnumId_KOVOxaCheckType].Stored[k] = kCheckStored[k];
      s_Tables[KOVOxaEnumId_KOVOxaCheckType].Current[k] = kCheckCurrent[k];
    }
  }
  if (v >= 5400 && v < 51300)
    setCurrent(KOVOxaEnumId_KOVOxaApplyQualifier, 5, 7, 7);
  if (v >= 51300 && v < 51600)
    setCurrent(KOVOxaEnumId_KOVOxaApplyQualifier, 6, 7, 7);
}

// The tables hold the identity until the first set-up.
void MakeOnFirstUse() {
  static const bool made = (SetUp(kCurrentVersion), true);
  (void)made;
}

// The slot of a stored value: a taught slot first, then the first slot holding it; -1.
int FindStored(const KOVOxaEnumTable& iTable, const ConversionTable& iConversion, int iStored) {
  for (int k = 0; k <= iTable.Count; ++k)
    if (iConversion.Learned[k] && iConversion.Stored[k] == iStored)
      return k;
  for (int k = 0; k <= iTable.Count; ++k)
    if (iConversion.Stored[k] == iStored)
      return k;
  return -1;
}

int PositionOf(const KOVOxaEnumTable& iTable, int iValue) {
  for (int k = 0; k <= iTable.Count; ++k)
    if (iTable.Values[k] == iValue)
      return k;
  return -1;
}

void Learn(ConversionTable& ioConversion, int iPosition, int iStored, int iCurrent) {
  ++s_Generation;
  ioConversion.Stored[iPosition] = iStored;
  ioConversion.Current[iPosition] = iCurrent;
  ioConversion.Learned[iPosition] = 1;
}

template <class T> int ConvertPlain(int iValue, unsigned char iToStream, const char* iIdentity) {
  KOVOXA_GUARD;
  const KOVOxaEnumTable& table = KOVOxaEnumTableOf<T>();
  ConversionTable& conversion = s_Tables[KOVOxaEnumIdOf<T>::Id];
  int position = -1;
  if (iIdentity) {
    T current = T(table.Invalid);
    KOVOxaIdentityEnum(iIdentity, current);
    KOVOxaEnumIndex(current, position);
    if (position >= 0)
      Learn(conversion, position, iValue, int(current));
  }
  if (iToStream) {
    const int p = PositionOf(table, iValue);
    return p >= 0 ? conversion.Stored[p] : iValue;
  }
  if (position >= 0)
    return conversion.Current[position];
  const int k = FindStored(table, conversion, iValue);
  return k >= 0 ? conversion.Current[k] : table.Invalid;
}

// One flag, in its own error guard: a keyword that names no single value teaches nothing and
// is reported as type 1.
template <class T> int ConvertFlag(int iFlag, unsigned char iToStream, const char* iIdentity) {
  KOVOXA_GUARD;
  const KOVOxaEnumTable& table = KOVOxaEnumTableOf<T>();
  ConversionTable& conversion = s_Tables[KOVOxaEnumIdOf<T>::Id];
  int result = table.Count;
  int position = -1;
  if (iIdentity) {
    T current = T(0);
    KOVOxaIdentityEnum(iIdentity, current);
    KOVOxaEnumIndex(current, position);
    if (position >= 0) {
      Learn(conversion, position, iFlag, int(current));
    } else {
      KOVOxaRecordError(KOVOxaErrorTypeKO, "", -1, __FILE__, __LINE__);
      KOVOxaInstanciateError(ErrorDepthHandler::_ier_, ErrorDepthHandler::_OxaDepth_,
                             ErrorDepthHandler::_errfile_, ErrorDepthHandler::_i_errline_,
                             ErrorDepthHandler::_errincfile_, ErrorDepthHandler::_i_errincline_,
                             ErrorDepthHandler::_c_err_, ErrorDepthHandler::_i_err_, 0);
      result = int(current);
    }
  }
  if (iToStream) {
    const int p = PositionOf(table, iFlag);
    return p >= 0 ? conversion.Stored[p] : iFlag;
  }
  if (position >= 0)
    return conversion.Current[position];
  const int k = FindStored(table, conversion, iFlag);
  return k >= 0 ? conversion.Current[k] : result;
}

template <class T>
[[gnu::noinline]] T Compute(T iValue, unsigned char iToStream, const char* iIdentity) {
  MakeOnFirstUse();
  const KOVOxaEnumTable& table = KOVOxaEnumTableOf<T>();
  if (table.Kind == KOVOxaEnumKindPlain)
    return T(ConvertPlain<T>(int(iValue), iToStream, iIdentity));
  // Bits above the single flags are dropped; 0 stays 0.
  int result = 0;
  for (int f = 0; f < table.FlagCount; ++f)
    if (int(iValue) & (1 << f))
      result |= ConvertFlag<T>(1 << f, iToStream, iIdentity);
  return T(result);
}

template <class T> T Convert(T iValue, unsigned char iToStream, const char* iIdentity) {
  // Kept conversions are given only within a guarded call: an outermost call opens the guards
  // that reset the error record, as it always did.
  const unsigned int v = (unsigned int)iValue;
  if (iToStream || iIdentity || v >= (unsigned int)kMemoSize || ErrorDepthHandler::_OxaDepth_ <= 0)
    return Compute(iValue, iToStream, iIdentity);
  Memo& memo = s_Memos[KOVOxaEnumIdOf<T>::Id];
  if (memo.Generation[v] != s_Generation) {
    memo.Result[v] = int(Compute(iValue, 0, nullptr));
    memo.Generation[v] = s_Generation; // after the set-up that a first conversion makes
  }
  return T(memo.Result[v]);
}

} // namespace

void KOVOxaConvertEnumInit(int iVersion) {
  MakeOnFirstUse();
  SetUp(iVersion);
}

#define KOVOXA_DEFINE_CONVERT_ENUM(T)                                                              \
  T KOVOxaConvertEnum(T iValue, unsigned char iToStream, const char* iIdentity) {                  \
    return Convert<T>(iValue, iToStream, iIdentity);                                               \
  }
KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_DEFINE_CONVERT_ENUM)
#undef KOVOXA_DEFINE_CONVERT_ENUM
