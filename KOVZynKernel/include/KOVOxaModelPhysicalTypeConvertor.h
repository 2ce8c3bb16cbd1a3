#pragma once
// Stored-to-current physical type numbers, filled while a stream is read.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

typedef int KOVOxaPhysicalType;

class KOVZYN_EXPORT KOVOxaModelPhysicalTypeConvertor {
public:
  KOVOxaModelPhysicalTypeConvertor() : _NbConversionEntry(0), _ConversionTable(nullptr) {}
  ~KOVOxaModelPhysicalTypeConvertor();
  KOVOxaModelPhysicalTypeConvertor(const KOVOxaModelPhysicalTypeConvertor&) = delete;
  KOVOxaModelPhysicalTypeConvertor& operator=(const KOVOxaModelPhysicalTypeConvertor&) = delete;

  HRESULT Initialize(int iNbConversionEntry);
  // Fails as Initialize does on a convertor that was already initialised.
  HRESULT CheckUninitialized() const;
  HRESULT ValidInitialization(int iNbConversionEntry);
  HRESULT StoreConversion(int iNewPhysicalType, int iOldPhysicalType);
  HRESULT Convert(int& ioPhysicalType) const;

  int GetNbConversionEntry() const { return _NbConversionEntry; }
  // Exchanges the tables of two convertors, so that a stream reader can build its conversion
  // aside and give it to the field model only once the whole sections block has been read.
  void Swap(KOVOxaModelPhysicalTypeConvertor& ioOther);

private:
  int _NbConversionEntry;
  KOVOxaPhysicalType* _ConversionTable;
};
