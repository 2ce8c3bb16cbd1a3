#pragma once
// The designation of an applied item of another field model: realised, a handle on it and the ID
// under which the applier's link manager knows its model; not realised, its data tag and that
// ID. Owned by the one element target that points to it; no root header, no count.
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

enum KOVOxaModelListTargetType : int {
  KOVOxaModelListTargetTypeStrong = 0,
  KOVOxaModelListTargetTypeWeakRealized = 1,
  KOVOxaModelListTargetTypeWeakUnRealized = 2,
  KOVOxaModelListTargetTypeUndefined = 3
};

class KOVZYN_EXPORT KOVOxaModelListWeakTarget {
public:
  KOVOxaModelListTargetType GetType() const { return (KOVOxaModelListTargetType)(_Word & 3u); }
  int GetTargetFieldModelID() const { return (int)(_Word >> 3); }
  KOVOxaModelDataRoot* GetTargetData() const;
  int GetTargetDataTag() const;
  int IsTargetDataDead() const;
  // Not realised only: records whether the item was dead when unrealised; returns the new bit.
  int SetIsTargetDataDead(unsigned char iIsDead);

  static void operator delete(void* iPointer) { KOVOxaModelRoot::operator delete(iPointer); }

protected:
  KOVOxaModelListWeakTarget(KOVOxaModelListTargetType iType, int iFieldModelID);
  ~KOVOxaModelListWeakTarget() {}
  // Type 3 and every ID bit set; the dead bit stays.
  void CleanMembers() { _Word |= ~4u; }
  void CheckDefined() const;

  // Bits 0-1 type, bit 2 target data dead, bits 3-31 the target field model ID.
  unsigned int _Word;

  friend class KOVOxaModelListElementTarget;
};

class KOVZYN_EXPORT KOVOxaModelListWeakTargetUnRealized : public KOVOxaModelListWeakTarget {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListWeakTargetUnRealized)
  KOVOxaModelListWeakTargetUnRealized(int iDataTag, int iFieldModelID);
  ~KOVOxaModelListWeakTargetUnRealized() {
    _DataTag = -1;
    CleanMembers();
  }

  int _DataTag;
};

class KOVZYN_EXPORT KOVOxaModelListWeakTargetRealized : public KOVOxaModelListWeakTarget {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListWeakTargetRealized)
  KOVOxaModelListWeakTargetRealized(KOVOxaModelRootHandler_KOVOxaModelDataRoot iDataRoot,
                                    int iFieldModelID);
  ~KOVOxaModelListWeakTargetRealized();

  KOVOxaModelRootHandler_KOVOxaModelDataRoot _DataRoot;
};
