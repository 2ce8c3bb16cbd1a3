#pragma once
// How many instances of an authorised child a parent may hold: one number, an interval of
// numbers (both bounds allowed) or a list of allowed numbers. The type is set once; values are
// appended and never removed. Values are signed 16-bit numbers.
#include "KOVOxaPhysicalDescriptionPool.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

enum KOVOxaPhysicalDescriptionCardinalityType {
  KOVOxaPhysicalDescriptionCardinalityTypeSingle = 0,
  KOVOxaPhysicalDescriptionCardinalityTypeInterval = 1,
  KOVOxaPhysicalDescriptionCardinalityTypeSequence = 2,
  KOVOxaPhysicalDescriptionCardinalityTypeUnspecified = 3
};

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionCardinality {
  KOVOXA_PHYSICAL_DESCRIPTION_POOL(KOVOxaPhysicalDescriptionCardinality,
                                   S_KOVOxaPhysicalDescriptionCardinalityPool)
public:
  static KOVPool* S_KOVOxaPhysicalDescriptionCardinalityPool;

  KOVOxaPhysicalDescriptionCardinality();
  ~KOVOxaPhysicalDescriptionCardinality();
  KOVOxaPhysicalDescriptionCardinality(const KOVOxaPhysicalDescriptionCardinality&) = delete;
  KOVOxaPhysicalDescriptionCardinality&
  operator=(const KOVOxaPhysicalDescriptionCardinality&) = delete;

  KOVOxaPhysicalDescriptionCardinalityType GetCardinalityType() const {
    return (KOVOxaPhysicalDescriptionCardinalityType)_CardinalityType;
  }
  unsigned char IsDefined() const {
    return _CardinalityType != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified;
  }
  // Stops the program on an Unspecified cardinality.
  unsigned short GetNbValuesInCardinality() const;

  HRESULT SetCardinalityType(KOVOxaPhysicalDescriptionCardinalityType iCardinalityType);
  HRESULT AppendValuesInCardinality(short iValue);
  HRESULT GetSingleValueInCardinality(short& oValue) const;
  HRESULT GetValuesInCardinalityInterval(short& oLowerValue, short& oUpperValue) const;
  HRESULT GetValuesInCardinalitySequence(unsigned short iCardinalitySequenceValueId,
                                         short& oValue) const;
  unsigned char IsNumberOfInstanceMatching(int iNumber) const;
  uint64_t GetAllocatedSize() const;

private:
  short ValueAt(unsigned short iPosition) const;

  uint16_t _CardinalityType;
  uint16_t _NbValuesInCardinality;
  union {
    int32_t _SingleValue;
    short _ShortInterval[2];
    short* _ShortSequence;
  } _CardinalityValues;
};
