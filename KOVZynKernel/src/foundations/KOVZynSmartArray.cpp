// The smart array: indexed values in a memory area, appended and read by position.
#include "KOVZynSmartArray.h"
#include "foundations/KOVZynSmartArrayAccess.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"

namespace {
// The cell that a refused index yields, wide enough for every value type of the typed arrays.
union ErrorCell {
  void* _Pointer;
  int _Status;
};
// Shared by every smart array of the program. A caller that writes through a refused reference
// changes this cell, and the next refusal fills it again.
ErrorCell s_ErrorCell;

void TraceLine(const char* iText) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iText);
}
} // namespace

KOVZynSmartArray::KOVZynSmartArray(uint64_t iUnitaryValueSize)
    : KOVZynSmartArrayRoot(iUnitaryValueSize), _GlobalValuesNumber(0), _CurrentSmartArray(this) {}

KOVZynSmartArray::~KOVZynSmartArray() {
  _GlobalValuesNumber = 0;
  _CurrentSmartArray = nullptr;
}

HRESULT KOVZynSmartArray::Empty() {
  // The count and the cursor go first, since the cursor may point to a later segment that the
  // root's Empty is about to delete.
  _GlobalValuesNumber = 0;
  _CurrentSmartArray = nullptr;
  return KOVZynSmartArrayRoot::Empty();
}

void* KOVZynSmartArray::operator[](unsigned int iSubscript) {
  // A null here does not mean a bad subscript: FastAccess also gives up when the cursor is on
  // another segment or an area does not own its memory.
  if (void* value = FastAccess(iSubscript))
    return value;
  if (iSubscript >= (unsigned int)_GlobalValuesNumber || !_MemoryAreaRef.IsValid())
    return RefuseSubscript(!_MemoryAreaRef.IsValid());
  // Segments are linked forward only, so a subscript before the cursor restarts at the head. With
  // the cursor on values 10 to 19, subscript 25 walks on from there while subscript 3 goes back.
  if (!_CurrentSmartArray || iSubscript < _CurrentSmartArray->GetFirstIndex())
    _CurrentSmartArray = this;
  // The cursor is passed as the output too, so it ends on the segment that holds the value and the
  // next close read takes the fast path.
  void* value = _CurrentSmartArray->AccessToSubscript(iSubscript, _CurrentSmartArray);
  // A later segment's memory may have been given back through another reference.
  if (_CurrentSmartArray != this && !_CurrentSmartArray->_MemoryAreaRef.IsValid())
    return RefuseSubscript(1);
  return value;
}

void* KOVZynSmartArray::RefuseSubscript(unsigned char iInvalidArea) {
  KOVOXA_GUARD;
  {
    if (iInvalidArea) {
      TraceLine("Trying to acces to an invalid Memory Area...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!_MemoryAreaRef.IsValid()");
    }
    TraceLine("Trying to acces subscript above upper array bound...");
    KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                "iSubscript >= (unsigned int)_GlobalValuesNumber");
  }
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
  s_ErrorCell._Pointer = nullptr;
  // Written after the pointer, which clears the whole cell first: read as an int the cell gives
  // E_FAIL.
  s_ErrorCell._Status = E_FAIL;
  return &s_ErrorCell;
}

// Compares addresses, so a real value passes through untouched. Without it a refused subscript of
// a pointer array would read the status as a non-null pointer.
void* KOVZynSmartArray::NullifyErrorCell(void* iValue) {
  if (iValue == &s_ErrorCell)
    s_ErrorCell._Pointer = nullptr;
  return iValue;
}

HRESULT KOVZynSmartArray::AppendMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                           int iNumberOfValues) {
  KOVOXA_GUARD;
  {
    // The start index 0 serves only when the chain is empty; otherwise the root numbers the new
    // segment after the last one.
    KOVOXA_CALL(KOVZynSmartArrayRoot::AppendMemoryArea(iMemoryAreaRef, iNumberOfValues, 0));
    _GlobalValuesNumber += iNumberOfValues;
    if (!_CurrentSmartArray)
      _CurrentSmartArray = this;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynSmartArray::AppendDegenerateMemoryArea(const KOVZynMemoryAreaRef& iMemoryAreaRef,
                                                     int iNumberOfValues) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(
        KOVZynSmartArrayRoot::AppendDegenerateMemoryArea(iMemoryAreaRef, iNumberOfValues, 0));
    _GlobalValuesNumber += iNumberOfValues;
    if (!_CurrentSmartArray)
      _CurrentSmartArray = this;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynSmartArray::AppendSmartArray(const KOVZynSmartArray& iSmartArray) {
  KOVOXA_GUARD;
  {
    if (iSmartArray.IsEmpty())
      return S_OK;
    KOVOXA_CALL(KOVZynSmartArrayRoot::AppendSmartArray(iSmartArray));
    _GlobalValuesNumber += iSmartArray._GlobalValuesNumber;
    _CurrentSmartArray = this;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
