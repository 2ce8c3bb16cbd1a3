#pragma once
// The characteristic: the data root that carries values. Its definition (value type,
// mathematical type and dimension, number of values, distribution mode) sizes one contiguous
// values area, taken from the values-area pool of the current field model.
//
// Values that designate data roots (value types KOVOxaValueNode to KOVOxaValueBoundaryCondition)
// are kept as n pointers followed by their n data tags: the area of such a characteristic is
// always twice its computed size, the tags part zero until pointers are written, so that the
// tags can be read at any time.
//
// Operations that allocate or look tags up work in the current field model: make the
// characteristic's field model current before changing its definition or its data-root values.
#include "KOVMathComplex.h"
#include "KOVOxaEnumerations.h"
#include "KOVOxaExplicitDuoPtrTag.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharacTable.h"
#include "KOVOxaModelMemoryServices.h"

class KOVZYN_EXPORT KOVOxaModelDataRootCharac : public KOVOxaModelDataRoot,
                                                public KOVOxaModelDataRootCharacTable {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootCharac)

  // Definition.
  HRESULT GetDataDefinition(KOVOxaMathType& oMathType, KOVOxaValue& oValueType, int& oDimension,
                            int& oRepeat, KOVOxaValuesDistributionMode& oMode) const;
  unsigned int GetDataMathematicalDimension() const { return (_Definition >> 4) & 0x7u; }
  KOVOxaMathType GetDataMathematicalType() const {
    return (KOVOxaMathType)((_Definition >> 7) & 0x7u);
  }
  KOVOxaValue GetDataValueType() const { return (KOVOxaValue)(_Definition >> 10); }
  KOVOxaValuesDistributionMode GetDataValuesDistributionMode() const {
    return (KOVOxaValuesDistributionMode)(_Definition & 0xFu);
  }
  void* GetDataValuesArea() const { return _dataValuesArea; }
  // n; -n when iSigned is set and the mode says negative (bit 0 set).
  int GetDataValuesRepeat(unsigned char iSigned) const;
  int GetDataValuesNumberOfComponents() const;
  int GetDataValuesNumber() const;
  unsigned char HasRepeatedValues() const { return (_Definition & 0x1u) == 0; }
  unsigned char IsVariable() const { return GetDataValuesDistributionMode() >= 4; }
  size_t ComputeCurrentValuesAreaSize() const;
  size_t GetValuesAreaSize() const { return ComputeCurrentValuesAreaSize(); }
  // The size of one component of the value type.
  size_t ComputeUnitaryCurrentValuesAreaSize() const;

  HRESULT SetDataDefinition(const KOVOxaMathType& iMathType, const KOVOxaValue& iValueType,
                            const int& iDimension, const int& iRepeat,
                            const KOVOxaValuesDistributionMode& iMode);
  HRESULT SetDataMathematicalDimension(const unsigned int& iDimension);
  HRESULT SetDataMathematicalType(const KOVOxaMathType& iMathType);
  HRESULT SetDataValueType(const KOVOxaValue& iValueType);
  HRESULT SetDataValuesRepeat(const int& iRepeat);
  // Copies a whole area; iCollect: the source holds the pointers followed by their tags.
  HRESULT SetDataValuesArea(const void* iDataValuesArea, const unsigned char& iCollect);

  // Typed values. The size of the area is checked against the type, not the value type.
#define KOVOXA_CHARAC_TYPED_ACCESS(T)                                                              \
  HRESULT GetValues(T& oValue) const;                                                              \
  HRESULT GetValues(const T*& oValues) const;                                                      \
  HRESULT GetValues(T* oValues) const;                                                             \
  HRESULT SetValues(T iValue) const;                                                               \
  HRESULT SetValues(const T* iValues) const;
  KOVOXA_CHARAC_TYPED_ACCESS(char)
  KOVOXA_CHARAC_TYPED_ACCESS(short)
  KOVOXA_CHARAC_TYPED_ACCESS(int)
  KOVOXA_CHARAC_TYPED_ACCESS(float)
  KOVOXA_CHARAC_TYPED_ACCESS(double)
  KOVOXA_CHARAC_TYPED_ACCESS(KOVMathComplex)
  KOVOXA_CHARAC_TYPED_ACCESS(KOVMathComplexf)
#undef KOVOXA_CHARAC_TYPED_ACCESS

  // Data-root values (value types KOVOxaValueNode and above) and raw pointers.
  HRESULT GetValues(KOVOxaModelDataRoot*& oValue) const;
  HRESULT GetValues(const void*& oValue) const;
  HRESULT GetValues(KOVOxaModelDataRoot* const*& oValues) const;
  HRESULT GetValues(const void* const*& oValues) const;
  HRESULT GetValues(KOVOxaModelDataRoot** oValues) const;
  HRESULT GetValues(const void** oValues) const;
  HRESULT GetValues(KOVOxaExplicitDuoPtrTag& oValue) const;
  HRESULT GetValues(KOVOxaExplicitTag* oValues) const;
  HRESULT SetValues(KOVOxaExplicitDuoPtrTag& ioValue);
  HRESULT SetValues(KOVOxaModelDataRoot* iValue) const;
  HRESULT SetValues(KOVOxaModelDataRoot* const* iValues) const;
  HRESULT SetValues(KOVOxaModelDataRoot** iValues);
  HRESULT SetValues(const KOVOxaExplicitTag* iValues) const;
  HRESULT SetValues(KOVOxaExplicitTag iValue) const;
  HRESULT SetValues(const void* iValue) const;
  HRESULT SetValues(const void* const* iValues) const;

protected:
  KOVOxaModelDataRootCharac(const unsigned int& iTag, const int& iPhysicalType,
                            const KOVOxaValue& iValueType, const KOVOxaMathType& iMathType,
                            const unsigned int& iDimension, const int& iRepeat,
                            const KOVOxaValuesDistributionMode& iMode);
  ~KOVOxaModelDataRootCharac() {}

  size_t ComputeValuesAreaSize(const KOVOxaMathType& iMathType, const KOVOxaValue& iValueType,
                               const int& iDimension, const unsigned int& iRepeat) const {
    return KOVOxaModelDataRootCharacTable::ComputeValuesAreaSize(iMathType, iValueType, iDimension,
                                                                 iRepeat);
  }
  static void* AllocateValuesArea(size_t iSize);
  static void* ReallocateValuesArea(const size_t& iOldSize, const size_t& iNewSize, void*& ioArea);
  static void DeallocateValuesArea(void*& ioArea);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

  void* _dataValuesArea;
  unsigned int _dataValuesRepeat;
  // Bits 0-3 distribution mode, 4-6 dimension, 7-9 mathematical type, 10-31 value type.
  unsigned int _Definition;

private:
  static bool IsDataRootValueType(unsigned int iValueType) {
    return iValueType >= (unsigned)KOVOxaValueNode && iValueType < (unsigned)KOVOxaValueLast;
  }
  void SetDefinitionFields(unsigned int iValueType, unsigned int iMathType, unsigned int iDimension,
                           unsigned int iMode);
  // The bytes the area really holds: the computed size, doubled for data-root values.
  size_t PhysicalAreaSize(size_t iComputedSize) const {
    return IsDataRootValueType(_Definition >> 10) ? 2 * iComputedSize : iComputedSize;
  }
  // Resizes the area after a definition change, from the definition in iOldDefinition and
  // iOldRepeat: values are kept up to the smaller size, the tags of data-root values beside
  // their pointers.
  void ResizeArea(unsigned int iOldDefinition, unsigned int iOldRepeat, size_t iOldSize);
  HRESULT CheckDataRootValueType() const;
  template <class T> HRESULT GetOne(T& oValue) const;
  template <class T> HRESULT GetCopy(T* oValues) const;
  template <class T> HRESULT SetOne(const T& iValue) const;
  template <class T> HRESULT SetCopy(const T* iValues) const;

  friend class KOVOxaModelFactory;
  friend class KOVOxaModelRoot;
  friend class KOVOxaModelClassTypeSize; // builds one of each class for its report
};
// The value-size base adds no storage, and the data root stays at the start of the object.
static_assert(sizeof(KOVOxaModelDataRootCharac) ==
                  sizeof(KOVOxaModelDataRoot) + sizeof(void*) + 2 * sizeof(unsigned int),
              "a characteristic adds its area pointer, its repeat and its definition word");
