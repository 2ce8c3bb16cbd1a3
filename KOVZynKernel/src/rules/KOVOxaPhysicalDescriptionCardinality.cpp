// The cardinality of a reference: minimum and maximum counts, from its pool.
#include "KOVOxaPhysicalDescriptionCardinality.h"

#include "KOVOxaErrorMacros.h"

#include <cstring>
#include <new>

// Keeps how many instances a reference admits: a single count, an interval or a sequence of
// counts. SetCardinalityType must come first and works once; AppendValuesInCardinality then fills
// in the values that type accepts, and the getters and IsNumberOfInstanceMatching read them. Up to
// two values sit in the object, and a sequence moves to a heap array from its third value on. The
// type and the count together tell where the values are, so they must stay in step with the
// storage.
KOVPool* KOVOxaPhysicalDescriptionCardinality::S_KOVOxaPhysicalDescriptionCardinalityPool = nullptr;

namespace {
// Only a sequence can reach three values: a single stops at one and an interval at two, both held
// in place.
bool IsSequenceOnHeap(uint16_t iType, uint16_t iCount) {
  return iType == KOVOxaPhysicalDescriptionCardinalityTypeSequence && iCount >= 3;
}
} // namespace

KOVOxaPhysicalDescriptionCardinality::KOVOxaPhysicalDescriptionCardinality()
    : _CardinalityType(KOVOxaPhysicalDescriptionCardinalityTypeUnspecified),
      _NbValuesInCardinality(0) {
  std::memset(&_CardinalityValues, 0, sizeof _CardinalityValues);
}

KOVOxaPhysicalDescriptionCardinality::~KOVOxaPhysicalDescriptionCardinality() {
  if (IsSequenceOnHeap(_CardinalityType, _NbValuesInCardinality))
    delete[] _CardinalityValues._ShortSequence;
}

unsigned short KOVOxaPhysicalDescriptionCardinality::GetNbValuesInCardinality() const {
  KOVOXA_ASSERT(_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified,
                "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified");
  return _NbValuesInCardinality;
}

// Does not check iPosition, so callers keep it below the count. It serves sequences: with {1, 2}
// it reads the pair in place, with {1, 2, 4} the heap array.
short KOVOxaPhysicalDescriptionCardinality::ValueAt(unsigned short iPosition) const {
  if (_NbValuesInCardinality >= 3)
    return _CardinalityValues._ShortSequence[iPosition];
  return _CardinalityValues._ShortInterval[iPosition];
}

HRESULT KOVOxaPhysicalDescriptionCardinality::SetCardinalityType(
    KOVOxaPhysicalDescriptionCardinalityType iCardinalityType) {
  KOVOXA_GUARD;
  {
    // The type decides how stored values are read, so it is fixed before the first append and
    // cannot change afterwards.
    KOVOXA_CHECK(_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified");
    KOVOXA_CHECK(!(iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSingle ||
                   iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeInterval ||
                   iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSequence),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSingle || "
                 "iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeInterval || "
                 "iCardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSequence)");
    _CardinalityType = (uint16_t)iCardinalityType;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

#define KOVOXA_CARDINALITY_UNSPECIFIED_TEXT                                                        \
  "!(_CardinalityType == KOVOxaPhysicalDescriptionCardinalityTypeSingle || _CardinalityType == "   \
  "KOVOxaPhysicalDescriptionCardinalityTypeInterval || _CardinalityType == "                       \
  "KOVOxaPhysicalDescriptionCardinalityTypeSequence)"

// The count is raised once, after the switch, so inside each case it is the position of the new
// value, and a refused value leaves the cardinality as it was. Appending 1, 2, 4 to a sequence
// stores 1 and 2 in place, then builds the array {1, 2, 4}.
HRESULT KOVOxaPhysicalDescriptionCardinality::AppendValuesInCardinality(short iValue) {
  KOVOXA_GUARD;
  {
    switch (_CardinalityType) {
    case KOVOxaPhysicalDescriptionCardinalityTypeSingle:
      KOVOXA_CHECK(_NbValuesInCardinality != 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality != 0");
      _CardinalityValues._SingleValue = iValue;
      break;
    case KOVOxaPhysicalDescriptionCardinalityTypeInterval:
      KOVOXA_CHECK(!(_NbValuesInCardinality == 0 || _NbValuesInCardinality == 1),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "!(_NbValuesInCardinality == 0 || _NbValuesInCardinality == 1)");
      // The upper bound must be strictly greater: after 2, a 3 is taken and another 2 is refused,
      // so an interval never covers just one count.
      KOVOXA_CHECK(_NbValuesInCardinality == 1 && _CardinalityValues._ShortInterval[0] >= iValue,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality == 1 && "
                   "_CardinalityValues._ShortInterval[_NbValuesInCardinality-1] >= "
                   "_CardinalityValues._ShortInterval[_NbValuesInCardinality]");
      _CardinalityValues._ShortInterval[_NbValuesInCardinality] = iValue;
      break;
    case KOVOxaPhysicalDescriptionCardinalityTypeSequence:
      // The count is 16 bits wide: a further value would wrap it.
      KOVOXA_CHECK(_NbValuesInCardinality == 0xFFFF, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality == 65535");
      if (_NbValuesInCardinality < 2) {
        _CardinalityValues._ShortInterval[_NbValuesInCardinality] = iValue;
      } else {
        // From the third value on each append allocates anew, one place larger: a count of 2 gives
        // 3 places. A failed allocation leaves the old values in use.
        short* values = new (std::nothrow) short[_NbValuesInCardinality + 1];
        KOVOXA_CHECK(!values, KOVOxaErrorTypeBAD_ALLOCATION,
                     "_CardinalityValues._ShortSequence = new short[_NbValuesInCardinality+1]");
        // At a count of 2 the old values are still the pair in the object; from 3 on they are in
        // the heap array, which is freed once copied.
        if (_NbValuesInCardinality >= 3)
          std::memcpy(values, _CardinalityValues._ShortSequence,
                      sizeof(short) * _NbValuesInCardinality);
        else
          std::memcpy(values, _CardinalityValues._ShortInterval, sizeof(short) * 2);
        values[_NbValuesInCardinality] = iValue;
        if (_NbValuesInCardinality >= 3)
          delete[] _CardinalityValues._ShortSequence;
        // Stored last, because the copy and the delete above still need the old contents.
        _CardinalityValues._ShortSequence = values;
      }
      break;
    default:
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, KOVOXA_CARDINALITY_UNSPECIFIED_TEXT);
    }
    ++_NbValuesInCardinality;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionCardinality::GetSingleValueInCardinality(short& oValue) const {
  KOVOXA_GUARD;
  oValue = 0;
  {
    KOVOXA_CHECK(_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeSingle,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeSingle");
    // The type alone is not enough: it can be set with no value appended yet.
    KOVOXA_CHECK(_NbValuesInCardinality != 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbValuesInCardinality != 1");
    oValue = (short)_CardinalityValues._SingleValue;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaPhysicalDescriptionCardinality::GetValuesInCardinalityInterval(short& oLowerValue,
                                                                     short& oUpperValue) const {
  KOVOXA_GUARD;
  oLowerValue = 0;
  oUpperValue = 0;
  {
    KOVOXA_CHECK(_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeInterval,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeInterval");
    // An interval with only its lower bound is refused too, and both outputs stay 0.
    KOVOXA_CHECK(_NbValuesInCardinality != 2, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbValuesInCardinality != 2");
    oLowerValue = _CardinalityValues._ShortInterval[0];
    oUpperValue = _CardinalityValues._ShortInterval[1];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaPhysicalDescriptionCardinality::GetValuesInCardinalitySequence(
    unsigned short iCardinalitySequenceValueId, short& oValue) const {
  KOVOXA_GUARD;
  oValue = 0;
  {
    KOVOXA_CHECK(_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeSequence,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeSequence");
    KOVOXA_CHECK(_NbValuesInCardinality == 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbValuesInCardinality == 0");
    // The position is unsigned, so the upper bound is the only one to test; in {1, 2, 4} position
    // 2 gives 4 and position 3 is refused.
    KOVOXA_CHECK(!(iCardinalitySequenceValueId < _NbValuesInCardinality),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iCardinalitySequenceValueId >= 0 && iCardinalitySequenceValueId < "
                 "_NbValuesInCardinality)");
    oValue = ValueAt(iCardinalitySequenceValueId);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Answers 1 on a match. 0 means no match, but also an unset or incomplete cardinality, for which
// an error is recorded.
unsigned char KOVOxaPhysicalDescriptionCardinality::IsNumberOfInstanceMatching(int iNumber) const {
  KOVOXA_GUARD;
  {
    switch (_CardinalityType) {
    case KOVOxaPhysicalDescriptionCardinalityTypeSingle:
      // A cardinality whose values are not all appended matches nothing.
      KOVOXA_CHECK(_NbValuesInCardinality != 1, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality != 1");
      return iNumber == _CardinalityValues._SingleValue;
    case KOVOxaPhysicalDescriptionCardinalityTypeInterval:
      KOVOXA_CHECK(_NbValuesInCardinality != 2, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality != 2");
      // Both bounds belong to the interval: 1 to 3 matches 1, 2 and 3, not 0 or 4.
      return _CardinalityValues._ShortInterval[0] <= iNumber &&
             iNumber <= _CardinalityValues._ShortInterval[1];
    case KOVOxaPhysicalDescriptionCardinalityTypeSequence:
      KOVOXA_CHECK(_NbValuesInCardinality == 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NbValuesInCardinality == 0");
      // A sequence lists separate counts, not a range: {1, 4} does not match 2. The 16-bit
      // position cannot wrap before the loop ends, as the count is at most 65535.
      for (unsigned short i = 0; i < _NbValuesInCardinality; ++i)
        if (ValueAt(i) == iNumber)
          return 1;
      return 0;
    default:
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, KOVOXA_CARDINALITY_UNSPECIFIED_TEXT);
    }
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

uint64_t KOVOxaPhysicalDescriptionCardinality::GetAllocatedSize() const {
  uint64_t size = sizeof(*this);
  // Three values add 6 bytes; one or two add nothing.
  if (IsSequenceOnHeap(_CardinalityType, _NbValuesInCardinality))
    size += 2ull * _NbValuesInCardinality;
  return size;
}
