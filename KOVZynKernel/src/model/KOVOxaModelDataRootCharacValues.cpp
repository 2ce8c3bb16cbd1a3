// Part of KOVOxaModelDataRootCharac: typed reading and writing of a characteristic's values, and
// data-root values kept as pointers with their data tags.
#include "KOVOxaModelDataRootCharac.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaTraces.h"

#include <cstring>

namespace {

// Adds a line to the trace only while error tracing is on; callers still have to raise the error
// themselves with KOVOXA_FAIL.
void TraceLine(const char* iText) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iText);
}

} // namespace

// Reads a characteristic that holds exactly one T. The test compares byte counts only: a double (8
// bytes) asked from a 16-byte area is refused, but an int and a float of equal size both pass, so
// the caller must ask for the stored type.
template <class T> HRESULT KOVOxaModelDataRootCharac::GetOne(T& oValue) const {
  KOVOXA_GUARD;
  {
    const size_t Realsize = ComputeCurrentValuesAreaSize(), size = sizeof(T);
    KOVOXA_CHECK(Realsize != size, KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size");
    std::memcpy(static_cast<void*>(&oValue), _dataValuesArea, size);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Copies the whole area out. No length is passed in, so oValues must have room for
// ComputeCurrentValuesAreaSize() bytes; a 24-byte area needs three 8-byte doubles.
template <class T> HRESULT KOVOxaModelDataRootCharac::GetCopy(T* oValues) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!oValues, KOVOxaErrorTypeNULL_POINTER, "oValues");
    std::memcpy(static_cast<void*>(oValues), _dataValuesArea, ComputeCurrentValuesAreaSize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Can be const because it changes the bytes the area pointer leads to, not the pointer itself. The
// area must already exist, as nothing is allocated here.
template <class T> HRESULT KOVOxaModelDataRootCharac::SetOne(const T& iValue) const {
  KOVOXA_GUARD;
  {
    const size_t Realsize = ComputeCurrentValuesAreaSize(), size = sizeof(T);
    KOVOXA_CHECK(Realsize != size, KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size");
    KOVOXA_CHECK(!_dataValuesArea, KOVOxaErrorTypeNULL_POINTER, "_dataValuesArea");
    std::memcpy(_dataValuesArea, static_cast<const void*>(&iValue), size);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The number of bytes comes from the characteristic's current definition, not from the caller, so
// iValues must supply at least that many.
template <class T> HRESULT KOVOxaModelDataRootCharac::SetCopy(const T* iValues) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    KOVOXA_CHECK(!_dataValuesArea, KOVOxaErrorTypeNULL_POINTER, "_dataValuesArea");
    std::memcpy(_dataValuesArea, static_cast<const void*>(iValues), ComputeCurrentValuesAreaSize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Defines five overloads for one value type: read one, borrow the area, copy the area out, write
// one and write all. The borrowing form returns the area itself with no copy and no size check, so
// its pointer is good only while that area stays in place, and it is null with S_OK when there is
// no area.
#define KOVOXA_CHARAC_TYPED_ACCESS(T)                                                              \
  HRESULT KOVOxaModelDataRootCharac::GetValues(T& oValue) const {                                  \
    return GetOne(oValue);                                                                         \
  }                                                                                                \
  HRESULT KOVOxaModelDataRootCharac::GetValues(const T*& oValues) const {                          \
    oValues = static_cast<const T*>(_dataValuesArea);                                              \
    return S_OK;                                                                                   \
  }                                                                                                \
  HRESULT KOVOxaModelDataRootCharac::GetValues(T* oValues) const {                                 \
    return GetCopy(oValues);                                                                       \
  }                                                                                                \
  HRESULT KOVOxaModelDataRootCharac::SetValues(T iValue) const {                                   \
    return SetOne(iValue);                                                                         \
  }                                                                                                \
  HRESULT KOVOxaModelDataRootCharac::SetValues(const T* iValues) const {                           \
    return SetCopy(iValues);                                                                       \
  }
// These lines also instantiate the four templates above for each type, since their bodies are
// visible only in this source file. Supporting another type takes a line here and matching
// declarations in the class.
KOVOXA_CHARAC_TYPED_ACCESS(char)
KOVOXA_CHARAC_TYPED_ACCESS(short)
KOVOXA_CHARAC_TYPED_ACCESS(int)
KOVOXA_CHARAC_TYPED_ACCESS(float)
KOVOXA_CHARAC_TYPED_ACCESS(double)
KOVOXA_CHARAC_TYPED_ACCESS(KOVMathComplex)
KOVOXA_CHARAC_TYPED_ACCESS(KOVMathComplexf)
#undef KOVOXA_CHARAC_TYPED_ACCESS

HRESULT KOVOxaModelDataRootCharac::CheckDataRootValueType() const {
  KOVOXA_GUARD;
  {
    // The value type is packed above the low ten bits of _Definition, so the shift removes those
    // bits before the test.
    if (!IsDataRootValueType(_Definition >> 10)) {
      TraceLine("Bad ValueType ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "!((_dataValueType >= KOVOxaValueNode) && (_dataValueType < KOVOxaValueLast))");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Reads the first pointer with no check on size or kind: the caller must know that the area exists
// and holds data roots. No reference is added for the caller here.
HRESULT KOVOxaModelDataRootCharac::GetValues(KOVOxaModelDataRoot*& oValue) const {
  oValue = *static_cast<KOVOxaModelDataRoot* const*>(_dataValuesArea);
  return S_OK;
}

HRESULT KOVOxaModelDataRootCharac::GetValues(const void*& oValue) const {
  KOVOXA_GUARD;
  {
    // Exactly one pointer must be stored. With 8-byte pointers, one value gives 8 and passes,
    // while three give 24 and are refused.
    const size_t Realsize = ComputeCurrentValuesAreaSize(), size = sizeof(void*);
    KOVOXA_CHECK(Realsize != size, KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size");
    oValue = *static_cast<const void* const*>(_dataValuesArea);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Lends out the pointer part of the area. Valid indexes run from 0 to _dataValuesRepeat - 1;
// beyond them, data-root values keep their tags, which must not be read as pointers.
HRESULT KOVOxaModelDataRootCharac::GetValues(KOVOxaModelDataRoot* const*& oValues) const {
  oValues = static_cast<KOVOxaModelDataRoot* const*>(_dataValuesArea);
  return S_OK;
}

HRESULT KOVOxaModelDataRootCharac::GetValues(const void* const*& oValues) const {
  oValues = static_cast<const void* const*>(_dataValuesArea);
  return S_OK;
}

// Copies the pointers without the tags, because the computed size covers only the pointers. A null
// oValues gives INVALID_CONDITION here, not the NULL_POINTER that GetCopy reports.
HRESULT KOVOxaModelDataRootCharac::GetValues(KOVOxaModelDataRoot** oValues) const {
  KOVOXA_GUARD;
  {
    if (!oValues) {
      TraceLine("Null pointer ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "oValues == NULL");
    }
    std::memcpy(oValues, _dataValuesArea, ComputeCurrentValuesAreaSize());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootCharac::GetValues(const void** oValues) const {
  return GetCopy(oValues);
}

// Splits the area into two freshly allocated tables. The layout is n pointers followed by n int
// tags: with n = 3, 8-byte pointers and 4-byte ints, the pointers fill bytes 0 to 23 and the tags
// bytes 24 to 35. The table pointers in oValue are overwritten, so pass a pair that owns none yet.
HRESULT KOVOxaModelDataRootCharac::GetValues(KOVOxaExplicitDuoPtrTag& oValue) const {
  KOVOXA_GUARD;
  {
    // Has to come first: other value types have no tags after their values, and the second copy
    // would read past them.
    KOVOXA_CALL(CheckDataRootValueType());
    const int n = (int)_dataValuesRepeat;
    KOVOXA_MALLOC(oValue._ExplicitDataRootTab, KOVOxaExplicitPtr, n);
    KOVOXA_MALLOC(oValue._ExplicitDataTagTab, int, n);
    const char* area = static_cast<const char*>(_dataValuesArea);
    std::memcpy(oValue._ExplicitDataRootTab, area, sizeof(KOVOxaExplicitPtr) * (size_t)n);
    std::memcpy(oValue._ExplicitDataTagTab, area + sizeof(KOVOxaExplicitPtr) * (size_t)n,
                sizeof(int) * (size_t)n);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Returns the tags alone, one per value, so oValues must have room for _dataValuesRepeat entries.
HRESULT KOVOxaModelDataRootCharac::GetValues(KOVOxaExplicitTag* oValues) const {
  KOVOXA_GUARD;
  {
    if (!oValues) {
      TraceLine("Null pointer ...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "oValues == NULL");
    }
    // Only data-root values have tags behind their pointers.
    KOVOXA_CALL(CheckDataRootValueType());
    const size_t n = _dataValuesRepeat;
    const int* tags = reinterpret_cast<const int*>(static_cast<const char*>(_dataValuesArea) +
                                                   sizeof(KOVOxaExplicitPtr) * n);
    for (size_t i = 0; i < n; i++) {
      oValues[i]._DataTag = (unsigned int)tags[i];
      // The area keeps no model identifier, so the field is set to 0 instead of being left
      // undefined.
      oValues[i]._ModelID = 0;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The other data-root setters all end here, so this is where the layout of pointers first and tags
// after is written. Pointers are copied as they are, and no reference is taken in this method.
HRESULT KOVOxaModelDataRootCharac::SetValues(KOVOxaExplicitDuoPtrTag& ioValue) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(CheckDataRootValueType());
    KOVOXA_CHECK(!ioValue._ExplicitDataRootTab || !ioValue._ExplicitDataTagTab,
                 KOVOxaErrorTypeNULL_POINTER, "ioValue._ExplicitDataRootTab");
    // The area of data-root values already holds room for the tags (twice its computed size).
    const size_t n = _dataValuesRepeat;
    char* area = static_cast<char*>(_dataValuesArea);
    KOVOXA_CHECK(!area, KOVOxaErrorTypeNULL_POINTER, "_dataValuesArea");
    std::memcpy(area, ioValue._ExplicitDataRootTab, sizeof(KOVOxaExplicitPtr) * n);
    // With 8-byte pointers and 4-byte ints, the two copies fill 12 * n bytes while the computed
    // size is only 8 * n. The tags therefore depend on the extra room mentioned above.
    std::memcpy(area + sizeof(KOVOxaExplicitPtr) * n, ioValue._ExplicitDataTagTab, sizeof(int) * n);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

namespace {

// A pair that could not be built has recorded why; the setter fails with that error.
HRESULT PairBuilt(const KOVOxaExplicitDuoPtrTag& iPair) {
  // A constructor cannot return an HRESULT, so a missing table is how a failed pair shows itself.
  return iPair._ExplicitDataRootTab && iPair._ExplicitDataTagTab ? S_OK : E_FAIL;
}

} // namespace

// Builds the pair before checking the value type, so when both are bad the pair's error is the one
// reported. The const_cast is needed because the setter taking a pair is not const.
HRESULT KOVOxaModelDataRootCharac::SetValues(KOVOxaModelDataRoot* iValue) const {
  KOVOXA_GUARD;
  {
    KOVOxaExplicitDuoPtrTag pair(iValue);
    KOVOXA_CALL(PairBuilt(pair));
    KOVOXA_CALL(CheckDataRootValueType());
    // One data root fills a characteristic of one value only.
    KOVOXA_CHECK(_dataValuesRepeat != 1, KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size");
    KOVOXA_CALL(const_cast<KOVOxaModelDataRootCharac*>(this)->SetValues(pair));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootCharac::SetValues(KOVOxaModelDataRoot* const* iValues) const {
  KOVOXA_GUARD;
  {
    // Checked before the pair is built, so the n entries of iValues are used as data roots only
    // when the characteristic holds that kind.
    KOVOXA_CALL(CheckDataRootValueType());
    const int n = (int)_dataValuesRepeat;
    KOVOxaExplicitDuoPtrTag pair(iValues, n);
    KOVOXA_CALL(PairBuilt(pair));
    KOVOXA_CALL(const_cast<KOVOxaModelDataRootCharac*>(this)->SetValues(pair));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRootCharac::SetValues(KOVOxaModelDataRoot** iValues) {
  // The cast selects the const overload; without it this call would resolve to this same method
  // and never end.
  return SetValues(const_cast<KOVOxaModelDataRoot* const*>(iValues));
}

// Sets the values from tags alone: _ModelID is ignored, and iValues must hold _dataValuesRepeat
// entries.
HRESULT KOVOxaModelDataRootCharac::SetValues(const KOVOxaExplicitTag* iValues) const {
  KOVOXA_GUARD;
  // Declared outside the inner block so that the failure exit at the end can free it.
  int* aTags = nullptr;
  {
    KOVOXA_CHECK(!iValues, KOVOxaErrorTypeNULL_POINTER, "iValues");
    const int n = (int)_dataValuesRepeat;
    KOVOXA_MALLOC(aTags, int, n);
    for (int i = 0; i < n; i++)
      aTags[i] = (int)iValues[i]._DataTag;
    {
      MakeOwnModelCurrent(); // the tags are looked up in the item's own model
      // The enclosing braces end the pair's life before aTags is freed.
      KOVOxaExplicitDuoPtrTag pair(aTags, n);
      KOVOXA_CALL(PairBuilt(pair));
      KOVOXA_CALL(CheckDataRootValueType());
      KOVOXA_CALL(const_cast<KOVOxaModelDataRootCharac*>(this)->SetValues(pair));
    }
    KOVOXA_FREE(aTags);
  }
  return S_OK;
  // Failure exit: aTags is still null when the error came before the allocation, hence the test.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aTags)
    KOVOXA_FREE(aTags);
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelDataRootCharac::SetValues(KOVOxaExplicitTag iValue) const {
  KOVOXA_GUARD;
  {
    MakeOwnModelCurrent(); // the tag is looked up in the item's own model
    KOVOxaExplicitDuoPtrTag pair(iValue._DataTag);
    KOVOXA_CALL(PairBuilt(pair));
    KOVOXA_CALL(CheckDataRootValueType());
    // A single tag cannot fill several values; a repeat of 3, for instance, is refused and the
    // area stays as it was.
    KOVOXA_CHECK(_dataValuesRepeat != 1, KOVOxaErrorTypeINVALID_CONDITION, "Realsize != size");
    KOVOXA_CALL(const_cast<KOVOxaModelDataRootCharac*>(this)->SetValues(pair));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The stored value type decides what the untyped pointer means. For data-root kinds it must have
// been made from a KOVOxaModelDataRoot*, because the cast back from void* adjusts nothing;
// otherwise the address itself is stored as the value, provided the area is one pointer in size.
HRESULT KOVOxaModelDataRootCharac::SetValues(const void* iValue) const {
  if (IsDataRootValueType(_Definition >> 10))
    return SetValues(static_cast<KOVOxaModelDataRoot*>(const_cast<void*>(iValue)));
  return SetOne(iValue);
}

// Chooses in the same way for a whole table. The data-root branch also stores tags, while the
// plain branch copies only the addresses.
HRESULT KOVOxaModelDataRootCharac::SetValues(const void* const* iValues) const {
  if (IsDataRootValueType(_Definition >> 10))
    return SetValues(reinterpret_cast<KOVOxaModelDataRoot* const*>(const_cast<void**>(iValues)));
  return SetCopy(iValues);
}
