// The enumeration services, written once over the table descriptors and bound to each of the
// 23 enumerations by one macro.
#include "foundations/KOVOxaEnumTables.h"
#include "KOVOxaTraces.h"

#include <cstring>

namespace {

// Turns enumeration values into English texts, identity keywords, translated texts and positions,
// and turns keywords and positions back into values. The macro at the end gives each enumeration
// typed functions that pass its id to shared workers, which read the layout from KOVOxaEnumTables.
// In a plain enumeration the value is itself the row number; the other kinds go through FlagText,
// which receives an output object and a row reader and so serves English and translated texts
// alike. English flag texts are returned in static buffers that a later call for the same
// enumeration and kind of text overwrites.
const int kMaxText = 80;

// Builds a text of at most kMaxText characters into a caller's buffer.
class BoundedText {
public:
  explicit BoundedText(char* oBuffer) : _Buffer(oBuffer) { _Buffer[0] = '\0'; }
  void Append(const char* iText) {
    // Text past 80 characters is dropped without notice, and the terminator then falls on index
    // 80, the last of the buffer.
    while (*iText && _Length < kMaxText)
      _Buffer[_Length++] = *iText++;
    _Buffer[_Length] = '\0';
  }
  bool Empty() const { return _Length == 0; }

private:
  char* _Buffer;
  int _Length = 0;
};

// Builds a translated text, without a length limit.
class UnboundedText {
public:
  explicit UnboundedText(KOVUnicodeString& oText) : _Text(oText) { _Text.Reset(); }
  void Append(const char* iText) { _Text += iText; }
  bool Empty() const { return _Text.IsNull() != 0; }

private:
  KOVUnicodeString& _Text;
};

// The text of a flag value: the none and all rows, the named combinations, or the texts of
// the set flags joined by " & ", else the invalid row. Text(row) gives the text of a row.
template <class Out, class TextOf>
void FlagText(const KOVOxaEnumTable& iTable, int iValue, Out& ioOut, TextOf iTextOf) {
  if (iValue == 0 && iTable.NoneRow >= 0) {
    ioOut.Append(iTextOf(iTable.NoneRow));
    return;
  }
  // Checked before the flags, so that a full value gives the single all text and not a joined
  // list.
  if (iTable.AllRow >= 0 && iValue == iTable.AllValue) {
    ioOut.Append(iTextOf(iTable.AllRow));
    return;
  }
  bool found = false;
  if (iTable.Kind == KOVOxaEnumKindDof) {
    for (int c = 0; c < iTable.ComboCount; ++c)
      if (iTable.Values[iTable.FlagCount + c] == iValue) {
        ioOut.Append(iTextOf(iTable.FirstComboRow + c));
        return;
      }
    // Every single flag is tested, so a negative value lists its low flags.
    for (int f = 0; f < iTable.FlagCount; ++f)
      if (iValue & (1 << f)) {
        if (found)
          ioOut.Append(" & ");
        ioOut.Append(iTextOf(iTable.FirstFlagRow + f));
        found = true;
      }
  } else {
    // The scan stops at the first flag above the value, so a negative value has no flags.
    for (int f = 0; f < iTable.FlagCount && (1 << f) <= iValue; ++f)
      if (iValue & (1 << f)) {
        // For value 5, flags 1 and 4 give two texts with one separator between them; flag 8
        // exceeds 5 and ends the scan.
        if (found)
          ioOut.Append(" & ");
        ioOut.Append(iTextOf(iTable.FirstFlagRow + f));
        found = true;
      }
  }
  // Bits above the last flag are ignored: with three flags, 9 gives the text of flag 1, while 8
  // gives the invalid row.
  if (!found)
    ioOut.Append(iTextOf(iTable.InvalidRow));
}

// One buffer per enumeration and per kind of text.
char s_DisplayBuffers[KOVOxaEnumIdCount][kMaxText + 1];
char s_IdentityBuffers[KOVOxaEnumIdCount][kMaxText + 1];

const char* EnglishText(KOVOxaEnumId iId, int iValue, bool iIdentity) {
  const KOVOxaEnumTable& table = KOVOxaEnumTables[iId];
  auto column = [&](int iRow) {
    return iIdentity ? table.Rows[iRow].Identity : table.Rows[iRow].Display;
  };
  // Cast to unsigned, -1 becomes larger than Count and falls to the invalid row together with
  // values that are too high.
  if (table.Kind == KOVOxaEnumKindPlain)
    return column((unsigned)iValue < (unsigned)table.Count ? iValue : table.InvalidRow);
  // Display and identity texts have separate buffers, so asking for one leaves the other intact.
  char* buffer = iIdentity ? s_IdentityBuffers[iId] : s_DisplayBuffers[iId];
  BoundedText out(buffer);
  FlagText(table, iValue, out, column);
  return buffer;
}

// Searching inside the text lets joined keywords, such as EnglishText builds, be read without
// splitting them and in whatever order they stand.
bool Contains(const char* iText, const char* iKeyword) {
  return std::strstr(iText, iKeyword) != nullptr;
}

HRESULT IdentityToValue(KOVOxaEnumId iId, const char* iIdentity, int& oValue) {
  const KOVOxaEnumTable& table = KOVOxaEnumTables[iId];
  if (table.Kind == KOVOxaEnumKindPlain) {
    oValue = table.Invalid;
    if (!iIdentity)
      return E_FAIL;
    // Runs up to and including row Count, so the keyword of that row succeeds with the value
    // Count.
    for (int row = 0; row <= table.Count; ++row)
      if (std::strcmp(iIdentity, table.Rows[row].Identity) == 0) {
        oValue = row;
        return S_OK;
      }
    return E_FAIL;
  }

  oValue = 0;
  if (!iIdentity)
    return E_FAIL;
  // Needs its own test, because a result of 0 at the end means that no keyword was found.
  if (table.NoneRow >= 0 && std::strcmp(iIdentity, table.Rows[table.NoneRow].Identity) == 0)
    return S_OK;
  int value = 0;
  int flagPositions = table.FlagCount;
  if (table.Kind == KOVOxaEnumKindDof) {
    // Whole keywords of the combinations and of the invalid row name the value at their
    // position beyond the single flags (the invalid row names the count).
    for (int c = 0; c <= table.ComboCount; ++c)
      if (std::strcmp(iIdentity, table.Rows[table.FirstComboRow + c].Identity) == 0) {
        oValue = table.Values[table.FlagCount + c];
        return S_OK;
      }
    // The first combination takes part in the keyword search.
    flagPositions = table.FlagCount + 1;
  }
  for (int p = 0; p < flagPositions; ++p) {
    // With six flags, p from 0 to 5 stands for the flags 1 to 32, and for the Dof kind p = 6
    // stands for the first combination, whose value is Values[6].
    const int row = p < table.FlagCount ? table.FirstFlagRow + p : table.FirstComboRow;
    const int flag = p < table.FlagCount ? 1 << p : table.Values[p];
    // OlderKeywords is read at the same p, so for the Dof kind it needs an entry for the first
    // combination too.
    if (Contains(iIdentity, table.Rows[row].Identity) ||
        (table.OlderKeywords && Contains(iIdentity, table.OlderKeywords[p])))
      value |= flag;
  }
  if (table.AllRow >= 0 && Contains(iIdentity, table.Rows[table.AllRow].Identity))
    value = table.AllValue;
  oValue = value;
  return value != 0 ? S_OK : E_FAIL;
}

// Returns S_OK even when the value is absent, so callers have to test oPosition, as the conversion
// code does with position >= 0.
HRESULT ValueToPosition(KOVOxaEnumId iId, int iValue, int& oPosition) {
  const KOVOxaEnumTable& table = KOVOxaEnumTables[iId];
  oPosition = -1;
  for (int p = 0; p <= table.Count; ++p)
    if (table.Values[p] == iValue) {
      oPosition = p;
      break;
    }
  // Warns when a value equal to Count already occurs earlier: with Count 8 and values starting 1,
  // 2, 4, 8, the value 8 gives position 3 though it is also the count. The result is unchanged.
  if (oPosition >= 0 && oPosition < table.Count && iValue == table.Count &&
      Tra_OXATraceExpli.TraIsActive()) {
    Tra_OXATraceExpli.TraPutLN("");
    Tra_OXATraceExpli.TraPutLN("KOVOxaEnumIndex(): WARNING! 2 index exist for this enum value.");
  }
  return S_OK;
}

HRESULT PositionToValue(KOVOxaEnumId iId, int iPosition, int& oValue) {
  const KOVOxaEnumTable& table = KOVOxaEnumTables[iId];
  // Position Count, which ValueToPosition can return, is refused here unless it is the all row;
  // the caller then gets Invalid with E_FAIL.
  if (iPosition >= 0 && iPosition < table.Count) {
    oValue = table.Values[iPosition];
    return S_OK;
  }
  if (table.AllRow >= 0 && iPosition == table.AllRow) {
    oValue = table.AllValue;
    return S_OK;
  }
  oValue = table.Invalid;
  return E_FAIL;
}

void TranslatedText(KOVOxaEnumId iId, int iValue, KOVUnicodeString& oText) {
  const KOVOxaEnumTable& table = KOVOxaEnumTables[iId];
  if (table.Texts[0].IsNull())
    KOVOxaEnumLoadMsgCatalog();
  if (table.Kind == KOVOxaEnumKindPlain) {
    oText = table.Texts[(unsigned)iValue < (unsigned)table.Count ? iValue : table.InvalidRow];
    return;
  }
  UnboundedText out(oText);
  FlagText(table, iValue, out, [&](int iRow) { return table.Texts[iRow].CastToCharPtr(); });
}

} // namespace

// The workers handle int, so the typed functions convert through a local; oValue is written on
// failure as well, with the worker's fallback value.
#define KOVOXA_DEFINE_ENUM_SERVICES(T)                                                             \
  const char* KOVOxaEnumString(T iValue) {                                                         \
    return EnglishText(KOVOxaEnumId_##T, int(iValue), false);                                      \
  }                                                                                                \
  const char* KOVOxaEnumIdentity(T iValue) {                                                       \
    return EnglishText(KOVOxaEnumId_##T, int(iValue), true);                                       \
  }                                                                                                \
  HRESULT KOVOxaIdentityEnum(const char* iIdentity, T& oValue) {                                   \
    int value = 0;                                                                                 \
    HRESULT rc = IdentityToValue(KOVOxaEnumId_##T, iIdentity, value);                              \
    oValue = T(value);                                                                             \
    return rc;                                                                                     \
  }                                                                                                \
  HRESULT KOVOxaEnumIndex(T iValue, int& oPosition) {                                              \
    return ValueToPosition(KOVOxaEnumId_##T, int(iValue), oPosition);                              \
  }                                                                                                \
  HRESULT KOVOxaIndexEnum(int iPosition, T& oValue) {                                              \
    int value = 0;                                                                                 \
    HRESULT rc = PositionToValue(KOVOxaEnumId_##T, iPosition, value);                              \
    oValue = T(value);                                                                             \
    return rc;                                                                                     \
  }                                                                                                \
  void KOVOxaEnumString(T iValue, KOVUnicodeString& oText) {                                       \
    TranslatedText(KOVOxaEnumId_##T, int(iValue), oText);                                          \
  }
KOVOXA_FOR_EACH_ENUMERATION(KOVOXA_DEFINE_ENUM_SERVICES)
#undef KOVOXA_DEFINE_ENUM_SERVICES
