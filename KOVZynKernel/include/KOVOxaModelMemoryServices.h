#pragma once
// The pools of one field model (unshared form) or of every shared field model together (shared
// form). Each class type maps to one of three pools (0 small parts, 1 data roots, 2 values
// areas), in one of two pool sets (1 while the collect allocator is active).
#include "KOVOxaModelClassType.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstddef>

class KOVOxaModelFieldModel;

enum KOVOxaModelMemoryServicesType : int {
  KOVOxaModelMemoryServicesTypeShared = 0,
  KOVOxaModelMemoryServicesTypeUnshared = 1,
  KOVOxaModelMemoryServicesTypeDestroyed = 2
};

// Option 5 optimises with the pool optimisation value; every other option with -1.
enum KOVOxaModelMemoryPoolOptimizeOption : int {
  KOVOxaModelMemoryPoolOptimizeDefault = 0,
  KOVOxaModelMemoryPoolOptimizeWithValue = 5
};

constexpr int KOVOxaModelMemoryNbPools = 3;
constexpr int KOVOxaModelMemoryNbPoolSets = 2;

class KOVZYN_EXPORT KOVOxaModelMemoryServices {
public:
  KOVOxaModelMemoryServices();
  explicit KOVOxaModelMemoryServices(unsigned int iModelTag);
  virtual ~KOVOxaModelMemoryServices();
  KOVOxaModelMemoryServices(const KOVOxaModelMemoryServices&) = delete;
  KOVOxaModelMemoryServices& operator=(const KOVOxaModelMemoryServices&) = delete;

  unsigned int AddRef() { return ++_ReferenceCount; }
  unsigned int Release() { return --_ReferenceCount; }
  const char* GetMemoryServicesIdentifier() const { return _MemoryServicesIdentifier; }
  const KOVOxaModelMemoryServicesType& GetMemoryServicesType() const { return _Type; }

  HRESULT InitPool(int iClassType);
  HRESULT ResetPools();

  static HRESULT OptimizePool(const KOVOxaModelMemoryServices* iMemoryServices, int iClassType,
                              KOVOxaModelMemoryPoolOptimizeOption iOption);
  static HRESULT OptimizePool(const KOVOxaModelFieldModel* iFieldModel, int iClassType,
                              KOVOxaModelMemoryPoolOptimizeOption iOption);
  static HRESULT PoolInfos(const KOVOxaModelMemoryServices* iMemoryServices, int iClassType);
  static HRESULT PoolInfos(const KOVOxaModelFieldModel* iFieldModel, int iClassType);

  // A null allocation becomes a fresh BAD_ALLOCATION error, made the platform's last error and
  // thrown: an allocation failure is never a status return.
  static void CheckMemoryAllocation(const void* iPointer, const char* iFile, int iLine);

  // Re-reads "KOVOXAModelAllocatorDump" (read once at load; hosts and tests may refresh it).
  static void RefreshAllocatorDump();

  static int _PoolId[KOVOxaModelClassTypeLast];
  static int _PoolOption;

  void* _FieldModelPools[KOVOxaModelMemoryNbPools][KOVOxaModelMemoryNbPoolSets];

private:
  HRESULT ResetPoolSet(unsigned int iPoolSet);
  static const char* ReadAllocatorDump();

  unsigned int _ReferenceCount;
  KOVOxaModelMemoryServicesType _Type;
  char* _MemoryServicesIdentifier;

  static int _PoolCreationOption[KOVOxaModelMemoryNbPools];
  static int _PoolOptimizationValue[KOVOxaModelMemoryNbPools];
  static const char* _AllocatorDump;
};

// The allocation of every model object (the operator new of the model classes): from the pool
// of the class type in the current field model. Never returns null.
KOVZYN_EXPORT void* KOVOxaModelAllocate(size_t iSize, KOVOxaModelClassType iClassType,
                                        const char* iFile, int iLine);
// Values areas (class type 18) are allocated with flag 0 and released with option 0.
KOVZYN_EXPORT void* KOVOxaModelAllocateValuesArea(size_t iSize, const char* iFile, int iLine);
KOVZYN_EXPORT void KOVOxaModelFreeValuesArea(void* iArea);

// Declares the pooled operator new of a model class.
#define KOVOXA_MODEL_OBJECT_NEW(iClassType)                                                        \
  static void* operator new(size_t iSize) {                                                        \
    return KOVOxaModelAllocate(iSize, (iClassType), __FILE__, __LINE__);                           \
  }
