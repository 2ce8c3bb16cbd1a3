// The physical-type convertor: the mapping of stored physical types to the reading model's.
#include "KOVOxaModelPhysicalTypeConvertor.h"

#include "KOVOxaErrorMacros.h"

#include <new>
#include <utility>

// Maps a physical type number, as stored, to the number the reading model uses, through a table
// indexed by the old number. Initialize creates the table once, ValidInitialization enlarges it
// when needed, StoreConversion fills its entries, and Convert looks them up in that order of use.
// The convertor owns the table, and the entry count bounds both the old and the new numbers.
KOVOxaModelPhysicalTypeConvertor::~KOVOxaModelPhysicalTypeConvertor() {
  delete[] _ConversionTable;
  _ConversionTable = nullptr;
  _NbConversionEntry = 0;
}

// Only the count and the pointer change hands, so no table is copied and each is still freed once,
// by its new owner.
void KOVOxaModelPhysicalTypeConvertor::Swap(KOVOxaModelPhysicalTypeConvertor& ioOther) {
  std::swap(_NbConversionEntry, ioOther._NbConversionEntry);
  std::swap(_ConversionTable, ioOther._ConversionTable);
}

HRESULT KOVOxaModelPhysicalTypeConvertor::CheckUninitialized() const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_NbConversionEntry > 0 || _ConversionTable, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbConversionEntry > 0 || _ConversionTable");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelPhysicalTypeConvertor::Initialize(int iNbConversionEntry) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(CheckUninitialized());
    // The count is stored while it is being tested. A refused value of 0 or below leaves no table,
    // so a later Initialize still passes CheckUninitialized.
    KOVOXA_CHECK((_NbConversionEntry = iNbConversionEntry) <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "(_NbConversionEntry = iNbConversionEntry) <= 0");
    // The trailing parentheses zero the entries, so a type with no stored conversion reads as 0.
    _ConversionTable = new (std::nothrow) KOVOxaPhysicalType[_NbConversionEntry]();
    KOVOXA_CHECK(!_ConversionTable, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ConversionTable = new KOVOxaPhysicalType[_NbConversionEntry]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Needs a table made by Initialize and never shrinks it: with 10 entries, a request for 8 changes
// nothing. A request for 12 replaces the table with a zeroed one, so conversions must be stored
// after this call.
HRESULT KOVOxaModelPhysicalTypeConvertor::ValidInitialization(int iNbConversionEntry) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_NbConversionEntry <= 0 || !_ConversionTable, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbConversionEntry <= 0 || !_ConversionTable");
    if (iNbConversionEntry <= _NbConversionEntry)
      return S_OK;
    _NbConversionEntry = iNbConversionEntry;
    delete[] _ConversionTable;
    _ConversionTable = new (std::nothrow) KOVOxaPhysicalType[_NbConversionEntry]();
    KOVOXA_CHECK(!_ConversionTable, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ConversionTable = new KOVOxaPhysicalType[_NbConversionEntry]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelPhysicalTypeConvertor::StoreConversion(int iNewPhysicalType,
                                                          int iOldPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iOldPhysicalType < 0 || iOldPhysicalType >= _NbConversionEntry,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iOldPhysicalType < 0 || iOldPhysicalType >= _NbConversionEntry");
    KOVOXA_CHECK(iNewPhysicalType < 0 || iNewPhysicalType >= _NbConversionEntry,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iNewPhysicalType < 0 || iNewPhysicalType >= _NbConversionEntry");
    // The old number is the index and the new one the value: StoreConversion(7, 4) makes Convert
    // turn 4 into 7.
    _ConversionTable[iOldPhysicalType] = iNewPhysicalType;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Converts in place. Type 0 is refused here although StoreConversion accepts it, and on a refused
// value the argument keeps what it had.
HRESULT KOVOxaModelPhysicalTypeConvertor::Convert(int& ioPhysicalType) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "ioPhysicalType <= 0 || ioPhysicalType >= _NbConversionEntry");
    ioPhysicalType = _ConversionTable[ioPhysicalType];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
