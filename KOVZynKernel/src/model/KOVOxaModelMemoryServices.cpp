// The memory services: the pools of a field model by class type, their reset, optimisation and
// information, and the allocation of model objects.
#include "KOVOxaModelMemoryServices.h"

#include "KOVEnv.h"
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaTraces.h"
#include "KOVSysPool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Keeps, for each memory services object, a grid of platform pools indexed by pool number and pool
// set, and serves model objects from it. _PoolId turns a class type into a pool number, so several
// class types share a pool, and _ModelPoolSetId picks the set in use. KOVOxaModelAllocate finds
// the current field model, has its pool made on first need and takes the block from it; a failed
// allocation ends in a thrown error. The reset, optimisation and information methods walk the same
// grid, and trace what they do when the allocator dump is on.
int KOVOxaModelMemoryServices::_PoolId[KOVOxaModelClassTypeLast] = {
    1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
// Also passed by KOVOxaModelRoot when it gives objects back, so creation and deletion read the
// same variable.
int KOVOxaModelMemoryServices::_PoolOption = 0x400040;
// Stays all zero until the first InitPool call fills it, so pools must be created through that
// method.
int KOVOxaModelMemoryServices::_PoolCreationOption[KOVOxaModelMemoryNbPools] = {};
// Indexed by pool number, and used only when OptimizePool is asked to optimise with a value.
int KOVOxaModelMemoryServices::_PoolOptimizationValue[KOVOxaModelMemoryNbPools] = {0xFFFF, 0xFFFF,
                                                                                   0xFFFF};
// Selects the pool set for InitPool, ResetPools, OptimizePool and PoolInfos alike; changing it
// makes them work on other pools without touching the former ones.
unsigned int KOVOxaModelFieldModel::_ModelPoolSetId = 0;

namespace {
constexpr unsigned int kModelObjectFlag = 0x400000;
constexpr int kFlushMode = 4;
constexpr size_t kMega = 1048576;

// Two conditions must hold: a dump string was read from the environment and the trace is active.
// Callers rely on this before searching the string with strstr, which must not get a null pointer.
bool DumpActive(const char* iDump) {
  return iDump && Tra_OXATraceExpli.TraIsActive();
}

// A size line in Ko, or in Mo from one mega-byte on.
void TraceSize(const char* iKoText, const char* iMoText, size_t iSize) {
  // The division drops the remainder: 1048575 bytes show as 1023 Ko, while 1572864 bytes show as 1
  // Mo.
  if (iSize >= kMega)
    Tra_OXATraceExpli.TraPutLN(iMoText, (int)(iSize / kMega));
  else
    Tra_OXATraceExpli.TraPutLN(iKoText, (int)(iSize / 1024));
}

// The copy comes from strdup, so the destructor must give it back with free, not delete.
char* DuplicateIdentifier(const char* iIdentifier) {
  char* copy = strdup(iIdentifier);
  KOVOXA_ASSERT(copy, "(_MemoryServicesIdentifier = strdup(MemoryServicesIdentifier))");
  return copy;
}
} // namespace

const char* KOVOxaModelMemoryServices::ReadAllocatorDump() {
  return KOVGetEnv("KOVOXAModelAllocatorDump");
}

// The dump string is held in a static, so a change of the environment variable is noticed only
// after this call.
void KOVOxaModelMemoryServices::RefreshAllocatorDump() {
  _AllocatorDump = ReadAllocatorDump();
}

KOVOxaModelMemoryServices::KOVOxaModelMemoryServices()
    : _FieldModelPools(), _ReferenceCount(0), _Type(KOVOxaModelMemoryServicesTypeShared),
      _MemoryServicesIdentifier(DuplicateIdentifier("Shared Allocator")) {}

KOVOxaModelMemoryServices::KOVOxaModelMemoryServices(unsigned int iModelTag)
    : _FieldModelPools(), _ReferenceCount(0), _Type(KOVOxaModelMemoryServicesTypeUnshared),
      _MemoryServicesIdentifier(nullptr) {
  char identifier[64];
  std::snprintf(identifier, sizeof identifier, "UnShared Allocator ModelTag = %d", (int)iModelTag);
  // The text is built in a local buffer, so it is duplicated to outlive the constructor.
  _MemoryServicesIdentifier = DuplicateIdentifier(identifier);
}

KOVOxaModelMemoryServices::~KOVOxaModelMemoryServices() {
  // Both pool sets: the temporary pools of the collect allocator would leak otherwise.
  // In throw mode a leak report would be thrown; a destructor lets nothing escape.
  for (unsigned int set = 0; set < KOVOxaModelMemoryNbPoolSets; ++set) {
    // The try is inside the loop so that an error thrown for one set does not keep the next set
    // from being flushed.
    try {
      ResetPoolSet(set);
    } catch (KOVError::ThrowSmartPtr&) {
    }
  }
  // Freed only after the resets, because they print the identifier in their traces.
  std::free(_MemoryServicesIdentifier);
  _MemoryServicesIdentifier = nullptr;
  _Type = KOVOxaModelMemoryServicesTypeDestroyed;
  _ReferenceCount = 0;
  for (auto& pools : _FieldModelPools)
    for (void*& pool : pools)
      pool = nullptr;
}

// Creates the pool behind a class type in the current set, if it is not there yet. Class types
// with the same pool number find the pool made by the first of them and return at once.
HRESULT KOVOxaModelMemoryServices::InitPool(int iClassType) {
  KOVOXA_GUARD;
  {
    // A function static, so the creation options are filled once for all memory services objects
    // and not once for each.
    static bool creationOptionsSet = false;
    _PoolOption = 0x400040;
    if (!creationOptionsSet) {
      _PoolCreationOption[0] = _PoolOption;
      _PoolCreationOption[1] = _PoolOption;
      _PoolCreationOption[2] = 0x100100;
      creationOptionsSet = true;
    }
    // The cast to unsigned lets one comparison reject both ends: -1 becomes a huge value and fails
    // like a type that is too large.
    if ((unsigned)iClassType >= (unsigned)KOVOxaModelClassTypeLast) {
      if (KOVOxaIsTracingErrors())
        Tra_OXATraceExpli.TraPutLN("AllocationPool not instanciated...");
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "iPoolId < 0 || iPoolId >= KOVOxaModelClassTypeLast");
    }
    const int id = _PoolId[iClassType];
    // A reference to the grid slot, so the assignment further down stores the new pool directly in
    // the grid.
    void*& pool = _FieldModelPools[id][KOVOxaModelFieldModel::_ModelPoolSetId];
    if (pool)
      return S_OK;
    char name[160];
    std::snprintf(name, sizeof name, "KOVOxaModelFieldModel-PoolId = %d - %s", id,
                  _MemoryServicesIdentifier);
    pool = KOVSysCreatePool((unsigned)_PoolCreationOption[id], 0, name);
    KOVOXA_CHECK(!pool, KOVOxaErrorTypeBAD_ALLOCATION, "Allocation");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelMemoryServices::ResetPools() {
  return ResetPoolSet(KOVOxaModelFieldModel::_ModelPoolSetId);
}

// Flushes each pool of one set and empties the slots of those that flushed. A pool that does not
// flush is only traced for set 0, but makes the call fail for another set.
HRESULT KOVOxaModelMemoryServices::ResetPoolSet(unsigned int iPoolSet) {
  KOVOXA_GUARD;
  {
    KOVTrace& trace = Tra_OXATraceExpli;
    const bool dump = DumpActive(_AllocatorDump);
    if (dump && iPoolSet == 0)
      trace.TraPutLN("*** START POOL DESTRUCTION ********************************");
    bool leaking = false;
    bool anyPool = false;
    size_t total = 0;
    for (int id = 0; id < KOVOxaModelMemoryNbPools; ++id) {
      void*& pool = _FieldModelPools[id][iPoolSet];
      if (!pool)
        continue;
      anyPool = true;
      KOVPool* platformPool = static_cast<KOVPool*>(pool);
      // The size is read before the flush, since the pool may be gone after it.
      if (iPoolSet == 1 && dump) {
        KOVPoolInfo info{};
        KOVSysGetPoolInfo(platformPool, nullptr, &info, 1);
        total += info.AllocatedSize;
      }
      // A result of 0 means the pool was flushed; its slot is cleared so that InitPool creates a
      // new one next time. Otherwise the pointer stays.
      if (KOVSysFlushPool(platformPool, kFlushMode) == 0) {
        pool = nullptr;
      } else if (iPoolSet == 0) {
        if (trace.TraIsActive()) {
          trace.TraPut("    WARNING *********** MemoryService : ");
          trace.TraPut(_MemoryServicesIdentifier);
          trace.TraPut(" (Pool Number ", id);
          trace.TraPutLN(") is leaking !!!!");
        }
      } else {
        // Only noted here and reported after the loop, so that one leaking pool does not stop the
        // remaining ones from being flushed.
        leaking = true;
      }
    }
    if (dump) {
      if (iPoolSet == 0) {
        PoolInfos(this, -2);
        trace.TraPutLN("*** END POOL DESTRUCTION **********************************");
      } else if (anyPool) {
        trace.TraPut("* Flushing Temporary Allocated Pools (", (int)(total / kMega));
        trace.TraPut(" Mo) for MemoryService : ");
        trace.TraPutLN(_MemoryServicesIdentifier);
      }
    }
    KOVOXA_CHECK(leaking, KOVOxaErrorTypeINVALID_CONDITION, "HadLeakingPool");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A negative class type covers all the pools of the current set; one from 0 up covers just the
// pool it maps to. Pools not yet created are skipped, and a pool that cannot be optimised does not
// make the call fail.
HRESULT KOVOxaModelMemoryServices::OptimizePool(const KOVOxaModelMemoryServices* iMemoryServices,
                                                int iClassType,
                                                KOVOxaModelMemoryPoolOptimizeOption iOption) {
  KOVOXA_GUARD;
  {
    KOVOxaModelMemoryServices* aMutableMemoryServices =
        const_cast<KOVOxaModelMemoryServices*>(iMemoryServices);
    KOVOXA_CHECK(!aMutableMemoryServices, KOVOxaErrorTypeNULL_POINTER,
                 "aMutableMemoryServices = (KOVOxaModelMemoryServices*)(aMemoryService)");
    KOVOXA_CHECK(iClassType >= KOVOxaModelClassTypeLast, KOVOxaErrorTypeINVALID_CONDITION,
                 "iPoolId < 0 || iPoolId >= KOVOxaModelClassTypeLast");
    KOVTrace& trace = Tra_OXATraceExpli;
    const bool dump = DumpActive(_AllocatorDump);
    // Pool details go to stdout only when the dump string contains OPTIM; the null stream is
    // passed otherwise.
    FILE* output = (dump && std::strstr(_AllocatorDump, "OPTIM")) ? stdout : nullptr;
    if (dump) {
      trace.TraPutLN("*** POOL OPTIMISATION **********************************");
      trace.TraPutLN("* Before :");
      PoolInfos(aMutableMemoryServices, -2);
    }
    const unsigned set = KOVOxaModelFieldModel::_ModelPoolSetId;
    for (int id = 0; id < KOVOxaModelMemoryNbPools; ++id) {
      if (iClassType >= 0 && id != _PoolId[iClassType])
        continue;
      KOVPool* pool = static_cast<KOVPool*>(aMutableMemoryServices->_FieldModelPools[id][set]);
      if (!pool)
        continue;
      KOVPoolInfo info{};
      KOVSysGetPoolInfo(pool, output, &info, 1);
      // -1 is passed when the option does not ask for the table's value.
      int value =
          iOption == KOVOxaModelMemoryPoolOptimizeWithValue ? _PoolOptimizationValue[id] : -1;
      // The information is read again only after a successful optimisation, to show the pool's new
      // state beside the old one.
      if (KOVSysOptimizePool(pool, value) == 0)
        KOVSysGetPoolInfo(pool, output, &info, 1);
    }
    if (dump) {
      trace.TraPutLN("* After  :");
      PoolInfos(aMutableMemoryServices, -2);
      trace.TraPutLN("*** END POOL OPTIMISATION **********************************");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelMemoryServices::OptimizePool(const KOVOxaModelFieldModel* iFieldModel,
                                                int iClassType,
                                                KOVOxaModelMemoryPoolOptimizeOption iOption) {
  // Without a field model there are no pools to work on, which counts as success.
  if (!iFieldModel)
    return S_OK;
  return OptimizePool(iFieldModel->GetModelMemoryServices(), iClassType, iOption);
}

// Traces the pools of the current set. A class type of -2 asks for one summary, another negative
// value for each pool in turn, and a value from 0 up for the pool of that type. With the dump off
// it checks its arguments and returns.
HRESULT KOVOxaModelMemoryServices::PoolInfos(const KOVOxaModelMemoryServices* iMemoryServices,
                                             int iClassType) {
  KOVOXA_GUARD;
  {
    KOVOxaModelMemoryServices* aMutableMemoryServices =
        const_cast<KOVOxaModelMemoryServices*>(iMemoryServices);
    KOVOXA_CHECK(!aMutableMemoryServices, KOVOxaErrorTypeNULL_POINTER,
                 "aMutableMemoryServices = (KOVOxaModelMemoryServices*)(aMemoryService)");
    KOVOXA_CHECK(iClassType >= KOVOxaModelClassTypeLast, KOVOxaErrorTypeINVALID_CONDITION,
                 "iPoolId < 0 || iPoolId >= KOVOxaModelClassTypeLast");
    if (!DumpActive(_AllocatorDump))
      return S_OK;
    KOVTrace& trace = Tra_OXATraceExpli;
    const unsigned set = KOVOxaModelFieldModel::_ModelPoolSetId;
    const bool full = std::strstr(_AllocatorDump, "FULL") != nullptr;
    trace.TraPut("- MemoryServices : ");
    trace.TraPutLN(aMutableMemoryServices->_MemoryServicesIdentifier);
    // When the dump string contains FULL, even -2 skips the summary; being negative, it then
    // passes the filter below and lists each pool.
    if (!full && iClassType == -2) {
      size_t allocated = 0, freeSize = 0;
      for (int id = 0; id < KOVOxaModelMemoryNbPools; ++id) {
        KOVPool* pool = static_cast<KOVPool*>(aMutableMemoryServices->_FieldModelPools[id][set]);
        if (!pool)
          continue;
        KOVPoolInfo info{};
        KOVSysGetPoolInfo(pool, nullptr, &info, 1);
        allocated += info.AllocatedSize;
        freeSize += info.FreeSize;
      }
      trace.TraPutLN("* Summary of Alocated Memory in ModelPools");
      TraceSize(
          "    Allocated Size in pools (Ko) = ", "    Allocated Size in pools (Mo) = ", allocated);
      TraceSize(
          "         Free Size in pools (Ko) = ", "         Free Size in pools (Mo) = ", freeSize);
      return S_OK;
    }
    for (int id = 0; id < KOVOxaModelMemoryNbPools; ++id) {
      // Compares pool numbers, not class types, so asking for one type reports the pool it shares
      // with others.
      if (iClassType >= 0 && id != _PoolId[iClassType])
        continue;
      trace.TraPutLN("* Pool No : ", id);
      KOVPool* pool = static_cast<KOVPool*>(aMutableMemoryServices->_FieldModelPools[id][set]);
      if (!pool) {
        trace.TraPutLN("    Not allocated....");
        continue;
      }
      KOVPoolInfo info{};
      KOVSysGetPoolInfo(pool, full ? stdout : nullptr, &info, 1);
      TraceSize("    Allocated Size in pool (Ko) = ", "    Allocated Size in pool (Mo) = ",
                info.AllocatedSize);
      TraceSize("         Free Size in pool (Ko) = ", "         Free Size in pool (Mo) = ",
                info.FreeSize);
      trace.TraPutLN("    Nb of SupPools              = ", info.NbSubPools);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelMemoryServices::PoolInfos(const KOVOxaModelFieldModel* iFieldModel,
                                             int iClassType) {
  if (!iFieldModel)
    return S_OK;
  return PoolInfos(iFieldModel->GetModelMemoryServices(), iClassType);
}

void KOVOxaModelMemoryServices::CheckMemoryAllocation(const void* iPointer, const char* iFile,
                                                      int iLine) {
  if (iPointer)
    return;
  // The failure becomes the first error of the running call, recorded and traced as a callee
  // one level below the open guards records it: the depth of those guards stays intact and an
  // earlier pending error cannot be thrown in its place.
  ErrorDepthHandler::_RaiseErrorAtErrorDepth_ = -1;
  ErrorDepthHandler::_MustSendError_ = 0;
  KOVError::KOVClearLastError();
  KOVOxaErrorType type = KOVOxaErrorTypeBAD_ALLOCATION;
  KOVOxaInstanciateError(type, ErrorDepthHandler::_OxaDepth_ + 1, iFile, iLine, nullptr, 0, nullptr,
                         0, 0);
  KOVError* error = nullptr;
  // The recorded error is used only if it is the allocation failure just raised; anything else
  // leaves the pointer null, and an error is built below.
  if (KOVOxaModelFieldModel::_DisplayError &&
      KOVOxaGetLastError(nullptr, nullptr, nullptr) == KOVOxaErrorTypeBAD_ALLOCATION)
    error = KOVError::KOVGetLastError(E_FAIL, nullptr);
  if (!error) {
    // Display off records nothing; the allocation is still never answered with a null block.
    error = new (std::nothrow) KOVOxaAnalysisErrors(
        KOVOxaErrorTypeBAD_ALLOCATION, 0, 4, "ERR_KOVAnalysisBase_7", "KOVOxaAnalysisErrors");
    // When even the small error object cannot be allocated, nothing is left to throw, so the fatal
    // error is raised.
    if (!error)
      KOVFatalError("AssertionFailed:BAD_ALLOCATION", iFile, iLine);
    KOVError::KOVSetLastError(error, nullptr);
  }
  error->Release(); // the platform's last error keeps it alive
  KOVError::Throw(error, iFile, iLine);
}

void* KOVOxaModelAllocate(size_t iSize, KOVOxaModelClassType iClassType, const char* iFile,
                          int iLine) {
  // A current field model must be set before any model object is allocated, since the pools are
  // reached through it.
  KOVOxaModelFieldModel* model = KOVOxaModelFieldModel::_CurrentFieldModel;
  if (!model)
    KOVFatalError("AssertionFailed:KOVOxaModelFieldModel::_CurrentFieldModel", iFile, iLine);
  // The pool is made on the first allocation of its type, before GetPool is asked for it.
  if (!model->IsPoolAllocated(iClassType))
    model->AllocatePool(iClassType);
  // Value areas are allocated with flag 0 and all other class types with kModelObjectFlag; each
  // has its own matching way of being freed.
  void* block =
      KOVSpecializedNew(iSize, static_cast<KOVPool*>(model->GetPool(iClassType)), nullptr, 0,
                        iClassType == KOVOxaModelClassTypeValuesArea ? 0u : kModelObjectFlag);
  // The check throws for a null block, so callers get a usable block or an exception and need no
  // test of their own.
  if (!block) // the check does nothing for a block
    KOVOxaModelMemoryServices::CheckMemoryAllocation(block, iFile, iLine);
  return block;
}

void* KOVOxaModelAllocateValuesArea(size_t iSize, const char* iFile, int iLine) {
  return KOVOxaModelAllocate(iSize, KOVOxaModelClassTypeValuesArea, iFile, iLine);
}

// The last argument is 0, as for the allocation of a values area; model objects are given back
// with _PoolOption instead.
void KOVOxaModelFreeValuesArea(void* iArea) {
  KOVSpecializedDelete(iArea, nullptr, 0);
}
