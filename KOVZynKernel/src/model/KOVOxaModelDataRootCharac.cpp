// Part of KOVOxaModelDataRootCharac: its definition, values area and its resizing.
#include "KOVOxaModelDataRootCharac.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaValueSize.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps a characteristic's values in one raw memory area whose size follows from four packed
// properties and a repeat count. The constructor packs the properties into _Definition and
// allocates a zeroed area to match. Each setter notes the old definition and size, changes the
// fields, then has ResizeArea move the contents, so that order must be kept. Values that are data
// roots take a second half of the area for tags, which is why logical and physical sizes differ.
constexpr unsigned int kModeMask = 0xFu;
// The mode fills bits 0 to 3, the dimension 4 to 6, the mathematical type 7 to 9 and the value
// type 10 to 31. Mode 1, dimension 3, mathematical type 2 and value type 5 pack to 1 + 48 + 256 +
// 5120 = 5425.
constexpr unsigned int kDimensionShift = 4, kDimensionMask = 0x7u;
constexpr unsigned int kMathTypeShift = 7, kMathTypeMask = 0x7u;
constexpr unsigned int kValueTypeShift = 10, kValueTypeMask = 0x3FFFFFu;

// Valid modes form two runs of the enumeration with a gap between them. The first assertion
// rejects the gap and the second rejects values beyond the last mode, so both depend on the
// enumeration's order.
void CheckDistributionMode(int iDistributionMode) {
  KOVOXA_ASSERT(
      !(iDistributionMode > KOVOxaValuesDistributionModeDistributedOnVertexOfElements &&
        iDistributionMode < KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions),
      "!(iDistributionMode > KOVOxaValuesDistributionModeDistributedOnVertexOfElements && "
      "iDistributionMode < KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions)");
  KOVOXA_ASSERT(
      !(iDistributionMode > KOVOxaValuesDistributionModeDistributedOnUserDefinePositions),
      "!(iDistributionMode > KOVOxaValuesDistributionModeDistributedOnUserDefinePositions)");
}

unsigned int AbsoluteRepeat(int iRepeat) {
  // Negating in unsigned arithmetic keeps the smallest int well defined: -4 gives 4, and
  // -2147483648 gives 2147483648, where a signed negation would overflow.
  return iRepeat < 0 ? 0u - (unsigned int)iRepeat : (unsigned int)iRepeat;
}

} // namespace

// The base class receives KOVOxaValueLast as its value type; the real one is kept in _Definition.
KOVOxaModelDataRootCharac::KOVOxaModelDataRootCharac(
    const unsigned int& iTag, const int& iPhysicalType, const KOVOxaValue& iValueType,
    const KOVOxaMathType& iMathType, const unsigned int& iDimension, const int& iRepeat,
    const KOVOxaValuesDistributionMode& iMode)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootCharac, iTag, KOVOxaDataTypeCharac,
                          iPhysicalType, KOVOxaValueLast),
      _dataValuesArea(nullptr), _dataValuesRepeat(AbsoluteRepeat(iRepeat)), _Definition(0) {
  int iDistributionMode = iMode;
  // With no explicit mode, the sign of the repeat chooses it: 3 means repeated and -3 distributed,
  // both with a stored count of 3. Zero counts as distributed.
  if (iDistributionMode == KOVOxaValuesDistributionModeLast)
    iDistributionMode = iRepeat > 0 ? KOVOxaValuesDistributionModeRepeated
                                    : KOVOxaValuesDistributionModeDistributed;
  CheckDistributionMode(iDistributionMode);
  // Must precede the allocation, because PhysicalAreaSize is handed only a byte count and the
  // value type has to be known from the definition.
  SetDefinitionFields((unsigned)iValueType, (unsigned)iMathType, iDimension,
                      (unsigned)iDistributionMode);
  const size_t size =
      ComputeValuesAreaSize(iMathType, iValueType, (int)iDimension, _dataValuesRepeat);
  _dataValuesArea = AllocateValuesArea(PhysicalAreaSize(size));
}

// Rebuilds the whole word, so callers wanting to keep a field must pass its present value. Bits
// beyond a field's width are dropped: a dimension of 9 would be stored as 1.
void KOVOxaModelDataRootCharac::SetDefinitionFields(unsigned int iValueType, unsigned int iMathType,
                                                    unsigned int iDimension, unsigned int iMode) {
  _Definition = (iMode & kModeMask) | ((iDimension & kDimensionMask) << kDimensionShift) |
                ((iMathType & kMathTypeMask) << kMathTypeShift) |
                ((iValueType & kValueTypeMask) << kValueTypeShift);
}

void KOVOxaModelDataRootCharac::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataRootCharac* charac = static_cast<KOVOxaModelDataRootCharac*>(iObject);
  // Repeat and types are reset while the mode bits are kept. The area is freed through its
  // pointer, so it does not need the sizes that are lost here.
  charac->_dataValuesRepeat = 0;
  charac->SetDefinitionFields(KOVOxaValueLast, KOVOxaMathTypeLast, 0,
                              charac->_Definition & kModeMask);
  DeallocateValuesArea(charac->_dataValuesArea);
  // Comes last, since the steps above still use the object's own members.
  KOVOxaModelDataRoot::InternalDestructor(iObject);
}

void* KOVOxaModelDataRootCharac::AllocateValuesArea(size_t iSize) {
  KOVOXA_ASSERT(iSize > 0, "iSize > 0");
  KOVOXA_ASSERT(KOVOxaModelFieldModel::_CurrentFieldModel,
                "KOVOxaModelFieldModel::_CurrentFieldModel");
  void* area = KOVOxaModelAllocateValuesArea(iSize, __FILE__, __LINE__);
  // The zero fill matters beyond construction: when an area grows, the part not covered by old
  // contents reads as zero.
  std::memset(area, 0, iSize);
  return area;
}

// Consumes the old area and returns the one to use, so the caller must store the result. Going
// from 16 to 24 bytes copies 16 and leaves 8 zero; going from 24 to 16 keeps the first 16. Equal
// sizes return the same pointer with nothing copied.
void* KOVOxaModelDataRootCharac::ReallocateValuesArea(const size_t& iOldSize,
                                                      const size_t& iNewSize, void*& ioArea) {
  if (iOldSize == iNewSize)
    return ioArea;
  KOVOXA_ASSERT(iNewSize > 0, "iNewSize > 0");
  void* area = AllocateValuesArea(iNewSize);
  if (ioArea)
    std::memcpy(area, ioArea, std::min(iOldSize, iNewSize));
  DeallocateValuesArea(ioArea);
  return area;
}

void KOVOxaModelDataRootCharac::DeallocateValuesArea(void*& ioArea) {
  if (ioArea)
    KOVOxaModelFreeValuesArea(ioArea);
  // Clearing the caller's pointer makes a repeated call harmless and prevents use of the freed
  // area.
  ioArea = nullptr;
}

// Expects the new definition and repeat to be in the object already, with the old ones given as
// arguments, because the new size is computed from the current fields.
void KOVOxaModelDataRootCharac::ResizeArea(unsigned int iOldDefinition, unsigned int iOldRepeat,
                                           size_t iOldSize) {
  // The new area comes from the item's own model's pool, whichever model is current.
  MakeOwnModelCurrent();
  const size_t newSize = ComputeCurrentValuesAreaSize();
  const bool oldDataRoots = IsDataRootValueType(iOldDefinition >> kValueTypeShift);
  // The old doubling is worked out from the old definition, as PhysicalAreaSize can no longer
  // answer for it once the fields have changed.
  const size_t oldPhysical = oldDataRoots ? 2 * iOldSize : iOldSize;
  const size_t newPhysical = PhysicalAreaSize(newSize);
  // Only data roots before and after need this branch, as the tags start where the pointers end
  // and that boundary moves with the count.
  if (oldDataRoots && IsDataRootValueType(_Definition >> kValueTypeShift) &&
      oldPhysical != newPhysical) {
    // Pointers and tags each keep their own part of the area.
    KOVOXA_ASSERT(newPhysical > 0, "iNewSize > 0");
    const size_t oldCount = iOldSize / sizeof(KOVOxaModelDataRoot*);
    const size_t newCount = newSize / sizeof(KOVOxaModelDataRoot*);
    // With 8-byte pointers and 4-byte tags, going from 2 to 3 values moves the start of the tags
    // from byte 16 to byte 24. Two pointers (16 bytes) and two tags (8 bytes) are kept; one plain
    // copy would leave the old tags inside the third pointer.
    const size_t kept = std::min(oldCount, newCount);
    char* area = static_cast<char*>(AllocateValuesArea(newPhysical));
    const char* old = static_cast<const char*>(_dataValuesArea);
    std::memcpy(area, old, kept * sizeof(KOVOxaModelDataRoot*));
    std::memcpy(area + newCount * sizeof(KOVOxaModelDataRoot*),
                old + oldCount * sizeof(KOVOxaModelDataRoot*), kept * sizeof(int));
    DeallocateValuesArea(_dataValuesArea);
    _dataValuesArea = area;
  } else {
    // The bytes are carried over as they are. Changing the value type does not convert the values,
    // so they must be set again to be meaningful.
    _dataValuesArea = ReallocateValuesArea(oldPhysical, newPhysical, _dataValuesArea);
  }
  (void)iOldRepeat;
}

HRESULT KOVOxaModelDataRootCharac::GetDataDefinition(KOVOxaMathType& oMathType,
                                                     KOVOxaValue& oValueType, int& oDimension,
                                                     int& oRepeat,
                                                     KOVOxaValuesDistributionMode& oMode) const {
  oMathType = GetDataMathematicalType();
  oValueType = GetDataValueType();
  oDimension = (int)GetDataMathematicalDimension();
  // The count comes out without the sign that GetDataValuesRepeat can add; the mode returned
  // beside it tells how the values are spread.
  oRepeat = (int)_dataValuesRepeat;
  oMode = GetDataValuesDistributionMode();
  return S_OK;
}

int KOVOxaModelDataRootCharac::GetDataValuesRepeat(unsigned char iSigned) const {
  const int n = (int)_dataValuesRepeat;
  // The sign is taken from the lowest bit of the mode, which is bit 0 of _Definition. With that
  // bit set, a count of 6 is returned as -6 when iSigned is asked, and as 6 otherwise.
  return iSigned && (_Definition & 0x1u) ? -n : n;
}

int KOVOxaModelDataRootCharac::GetDataValuesNumberOfComponents() const {
  KOVOXA_GUARD;
  int NbComponents = 0;
  {
    // The component count depends on both type and dimension. A combination that
    // KOVOxaMathTypeSize rejects is recorded as an error and the method returns 0.
    if (FAILED(KOVOxaMathTypeSize(GetDataMathematicalType(), (int)GetDataMathematicalDimension(),
                                  NbComponents)))
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "KOVOxaMathTypeSize(((KOVOxaMathType) _dataMathematicalType), "
                  "((int)_dataMathematicalDimension), NbComponents)");
  }
  return NbComponents;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

int KOVOxaModelDataRootCharac::GetDataValuesNumber() const {
  KOVOXA_GUARD;
  int NbComponents = 0;
  {
    if (FAILED(KOVOxaMathTypeSize(GetDataMathematicalType(), (int)GetDataMathematicalDimension(),
                                  NbComponents)))
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "KOVOxaMathTypeSize(((KOVOxaMathType) _dataMathematicalType), "
                  "((int)_dataMathematicalDimension), NbComponents)");
  }
  // Counts single components over all repeats: 4 repeats of a 3-component value give 12. A
  // rejected type gives 0, which a caller cannot tell from an empty characteristic.
  return (int)_dataValuesRepeat * NbComponents;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  return 0;
}

// Gives the logical size, without the tag half of data-root values; PhysicalAreaSize adds that.
size_t KOVOxaModelDataRootCharac::ComputeCurrentValuesAreaSize() const {
  return ComputeValuesAreaSize(GetDataMathematicalType(), GetDataValueType(),
                               (int)GetDataMathematicalDimension(), _dataValuesRepeat);
}

// Size for one repeat at dimension 1, whatever dimension and repeat are stored.
size_t KOVOxaModelDataRootCharac::ComputeUnitaryCurrentValuesAreaSize() const {
  return ComputeValuesAreaSize(GetDataMathematicalType(), GetDataValueType(), 1, 1u);
}

HRESULT KOVOxaModelDataRootCharac::SetDataDefinition(const KOVOxaMathType& iMathType,
                                                     const KOVOxaValue& iValueType,
                                                     const int& iDimension, const int& iRepeat,
                                                     const KOVOxaValuesDistributionMode& iMode) {
  const unsigned int oldDefinition = _Definition, oldRepeat = _dataValuesRepeat;
  // Has to be taken before any field changes, as it is computed from the current definition and
  // repeat.
  const size_t oldSize = ComputeCurrentValuesAreaSize();
  _dataValuesRepeat = (unsigned int)iRepeat;
  // The types are stored with the former mode first, and the new mode goes in only after it has
  // been checked.
  SetDefinitionFields((unsigned)iValueType, (unsigned)iMathType, (unsigned)iDimension,
                      _Definition & kModeMask);
  CheckDistributionMode(iMode);
  SetDefinitionFields((unsigned)iValueType, (unsigned)iMathType, (unsigned)iDimension,
                      (unsigned)iMode);
  ResizeArea(oldDefinition, oldRepeat, oldSize);
  return S_OK;
}

// Forms the complete body of a setter, returns included, so nothing may follow it in the method.
// The change is pasted between reading the old size and resizing; it may hold several statements,
// but a comma outside parentheses would split the argument.
#define KOVOXA_CHARAC_RESIZE_AFTER(iChange)                                                        \
  KOVOXA_GUARD;                                                                                    \
  {                                                                                                \
    const unsigned int oldDefinition = _Definition, oldRepeat = _dataValuesRepeat;                 \
    const size_t aPreviousSize = ComputeCurrentValuesAreaSize();                                   \
    iChange;                                                                                       \
    ResizeArea(oldDefinition, oldRepeat, aPreviousSize);                                           \
    KOVOXA_CHECK(!_dataValuesArea, KOVOxaErrorTypeNULL_POINTER,                                    \
                 "_dataValuesArea = "                                                              \
                 "KOVOxaModelDataRootCharac::ReallocateValuesArea(aPreviousSize, "                 \
                 "ComputeCurrentValuesAreaSize(), _dataValuesArea)");                              \
  }                                                                                                \
  return S_OK;                                                                                     \
  KOVOXA_RETURN_E_FAIL

// Clears the three dimension bits before setting them, leaving mode, mathematical type and value
// type as they were.
HRESULT KOVOxaModelDataRootCharac::SetDataMathematicalDimension(const unsigned int& iDimension) {
  KOVOXA_CHARAC_RESIZE_AFTER(_Definition = (_Definition & ~(kDimensionMask << kDimensionShift)) |
                                           ((iDimension & kDimensionMask) << kDimensionShift));
}

HRESULT KOVOxaModelDataRootCharac::SetDataMathematicalType(const KOVOxaMathType& iMathType) {
  KOVOXA_CHARAC_RESIZE_AFTER(_Definition =
                                 (_Definition & ~(kMathTypeMask << kMathTypeShift)) |
                                 (((unsigned)iMathType & kMathTypeMask) << kMathTypeShift));
}

// Switching to or from data-root values also changes the physical size, since room for the tags is
// gained or lost.
HRESULT KOVOxaModelDataRootCharac::SetDataValueType(const KOVOxaValue& iValueType) {
  KOVOXA_CHARAC_RESIZE_AFTER(_Definition =
                                 (_Definition & ~(kValueTypeMask << kValueTypeShift)) |
                                 (((unsigned)iValueType & kValueTypeMask) << kValueTypeShift));
}

// Overwrites whatever mode was set with plain repeated or distributed, according to the sign: -5
// stores 5 and distributed. Both assignments are passed as one macro argument, so the resize sees
// them together.
HRESULT KOVOxaModelDataRootCharac::SetDataValuesRepeat(const int& iRepeat) {
  KOVOXA_CHARAC_RESIZE_AFTER(_Definition =
                                 (_Definition & ~kModeMask) |
                                 (unsigned)(iRepeat > 0 ? KOVOxaValuesDistributionModeRepeated
                                                        : KOVOxaValuesDistributionModeDistributed);
                             _dataValuesRepeat = AbsoluteRepeat(iRepeat));
}

#undef KOVOXA_CHARAC_RESIZE_AFTER

HRESULT KOVOxaModelDataRootCharac::SetDataValuesArea(const void* iDataValuesArea,
                                                     const unsigned char& iCollect) {
  KOVOXA_GUARD;
  {
    size_t size = ComputeCurrentValuesAreaSize();
    // When collecting, the source must supply twice the logical size, values first and tags after.
    // For 24 bytes, data-root values already own 48 and stay in place, while other types are
    // reallocated from 24 to 48.
    if (iCollect) {
      // Data-root values always have room for their tags; other areas grow to hold them.
      const size_t physical = PhysicalAreaSize(size);
      size *= 2;
      if (physical != size) {
        // The larger area must come from this item's own model, as in ResizeArea.
        MakeOwnModelCurrent();
        _dataValuesArea = ReallocateValuesArea(physical, size, _dataValuesArea);
      }
    }
    KOVOXA_CHECK(!iDataValuesArea, KOVOxaErrorTypeNULL_POINTER, "iDataValuesArea");
    KOVOXA_CHECK(!_dataValuesArea, KOVOxaErrorTypeNULL_POINTER, "_dataValuesArea");
    // Copies exactly size bytes, so the source must be at least that long. For data-root values
    // without iCollect only the pointers are replaced and the tags behind them stay as they were.
    std::memcpy(_dataValuesArea, iDataValuesArea, size);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
