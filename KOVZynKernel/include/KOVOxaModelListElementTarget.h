/*
 * Keeps the target's kind and its position packed in the root header's word, and what it
 * designates in a one-slot union. The union does not record which of its members is in use, so the
 * kind bits must be read before the slot and kept in step with it. A derived class adds a position
 * number and a qualifier, and is told apart by the class type that its constructor hands down.
 */
#pragma once
// The target data of an element of an ApplyTo list: where the application sits and which item it
// applies to: strongly, a counted data root of the same field model; weakly, a weak target for
// an item of a linked model, realised (a handle) or not (tag and model ID).
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelListWeakTarget.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <new>

class KOVOxaModelListElement;

class KOVZYN_EXPORT KOVOxaModelListElementTarget : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListElementTarget)

  // Strong target.
  KOVOxaModelListElementTarget(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                               KOVOxaPosition iPosition);
  // Weak realised target.
  KOVOxaModelListElementTarget(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                               int iFieldModelID, KOVOxaPosition iPosition);
  // Weak target not realised.
  KOVOxaModelListElementTarget(int iDataTag, int iFieldModelID, KOVOxaPosition iPosition);

  KOVOxaModelListTargetType GetTargetType() const {
    return (KOVOxaModelListTargetType)(_RootHeader._Word & 3u);
  }
  // The mask after the shift drops the word's upper byte, which is not part of the position, so
  // the result lies between 0 and 63.
  KOVOxaPosition GetPosition() const { return (KOVOxaPosition)((_RootHeader._Word >> 2) & 0x3Fu); }
  int IsPositioned() const { return IsA(KOVOxaModelClassTypeListElementTargetPositioned); }
  unsigned int GetPositionNumber() const;
  KOVOxaApplyQualifier GetPositionQualifier() const;

  KOVOxaModelDataRoot* GetTargetData() const;
  int GetTargetDataTag() const;
  int GetTargetFieldModelID() const;
  int IsRealizedTarget() const;
  int IsTargetDataDead() const;
  HRESULT SetIsTargetDataDead(unsigned char iIsDead);
  // Gives the raw slot itself: assigning through it neither frees a weak target already there nor
  // changes the kind bits, so the caller has to handle both.
  KOVOxaModelListWeakTarget*& SetWeakTarget() { return _WeakOrStrongTarget._WeakTarget; }

  // Releases what the target designates; the target is Undefined afterwards.
  void CleanMembers();

  HRESULT RealizeTarget(const KOVOxaModelRootHandler_KOVOxaModelRoot& iSourceData,
                        const KOVOxaModelListElement* iModelListElementOwnerPtr,
                        KOVOxaListType iListType);
  HRESULT UnRealizeTarget(const KOVOxaModelRootHandler_KOVOxaModelRoot& iSourceData,
                          const KOVOxaModelListElement* iModelListElementOwnerPtr,
                          KOVOxaListType iListType);

  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  // The protected constructors take the class type so that a derived object carries its own, on
  // which IsPositioned relies.
  KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType,
                               const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                               KOVOxaPosition iPosition);
  KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType,
                               const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                               int iFieldModelID, KOVOxaPosition iPosition);
  KOVOxaModelListElementTarget(const KOVOxaModelClassType& iClassType, int iDataTag,
                               int iFieldModelID, KOVOxaPosition iPosition);
  // Being protected, it stops outside code from deleting a target directly or placing one on the
  // stack.
  ~KOVOxaModelListElementTarget() {}

  KOVOxaModelListWeakTarget* GetWeakTarget() const;
  // Type 2 with position 5 gives 2 | (5 << 2) = 22 in the low byte; reading back, 22 & 3 is 2 and
  // 22 >> 2 is 5. The upper byte is kept. A position above 63 loses its high bits, so 64 would be
  // stored as 0.
  void SetTypeAndPosition(KOVOxaModelListTargetType iType, int iPosition) {
    _RootHeader._Word = (unsigned short)((_RootHeader._Word & 0xFF00u) | ((unsigned)iType & 3u) |
                                         (((unsigned)iPosition & 0x3Fu) << 2));
  }
  // Changes the two kind bits alone, so the position survives: a low byte of 22 set to type 1
  // becomes 21, still position 5.
  void SetType(KOVOxaModelListTargetType iType) {
    _RootHeader._Word = (unsigned short)((_RootHeader._Word & ~3u) | ((unsigned)iType & 3u));
  }
  void CheckDefined() const;

  // A strong target holds a counted data-root handle; a weak one owns its weak target.
  union WeakOrStrongTarget {
    // Only the pointer member starts its life here; a strong handle has to be constructed in place
    // before it is used as one.
    WeakOrStrongTarget() : _WeakTarget(nullptr) {}
    // A union cannot know which member is live, so nothing is released here; CleanMembers has to
    // do it while the kind bits still tell.
    ~WeakOrStrongTarget() {}
    KOVOxaModelRootHandler_KOVOxaModelDataRoot _StrongTarget;
    KOVOxaModelListWeakTarget* _WeakTarget;
  } _WeakOrStrongTarget;
};

class KOVZYN_EXPORT KOVOxaModelListElementTargetPositioned : public KOVOxaModelListElementTarget {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListElementTargetPositioned)

  KOVOxaModelListElementTargetPositioned(
      const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, const KOVOxaPosition& iPosition,
      const unsigned int& iPositionNumber, const KOVOxaApplyQualifier& iQualifier);
  KOVOxaModelListElementTargetPositioned(
      const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, const int& iFieldModelID,
      const KOVOxaPosition& iPosition, const unsigned int& iPositionNumber,
      const KOVOxaApplyQualifier& iQualifier);
  KOVOxaModelListElementTargetPositioned(const int& iDataTag, const int& iFieldModelID,
                                         const KOVOxaPosition& iPosition,
                                         const unsigned int& iPositionNumber,
                                         const KOVOxaApplyQualifier& iQualifier);

  // A static function is not reached by virtual dispatch, so the one matching the object's class
  // must be picked.
  static void InternalDestructor(KOVOxaModelRoot* iObject);

  unsigned int _PositionNumber;
  KOVOxaApplyQualifier _PositionQualifier;

private:
  ~KOVOxaModelListElementTargetPositioned() {}
};
