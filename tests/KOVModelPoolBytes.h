#pragma once
// Bytes in a field model's pools, for the tests and the benchmarks: live (handed out, rounded to
// their size class) and held (live plus free blocks in the pools' chunks).
#include "KOVOxaModelFieldModel.h"
#include "KOVSysPool.h"

#include <cstddef>
#include <initializer_list>

struct KOVPoolBytes {
  size_t Live = 0, Held = 0;
};

inline KOVPoolBytes KOVModelPoolBytes(KOVOxaModelFieldModel& iModel) {
  KOVPoolBytes bytes;
  // One class type per pool: other objects, data roots, values areas.
  for (KOVOxaModelClassType t : {KOVOxaModelClassTypeList, KOVOxaModelClassTypeDataRootSet,
                                 KOVOxaModelClassTypeValuesArea}) {
    if (!iModel.IsPoolAllocated(t))
      continue;
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(iModel.GetPool(t)), nullptr, &info, 1);
    bytes.Live += info.AllocatedSize;
    bytes.Held += info.AllocatedSize + info.FreeSize;
  }
  return bytes;
}
