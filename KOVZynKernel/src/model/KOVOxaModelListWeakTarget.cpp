// The weak target of an element target: realised (a data root) or unrealised (tag and model ID).
#include "KOVOxaModelListWeakTarget.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"

// Packs the state of a weak target into one word and answers questions about its data, whichever
// of the two forms it has. Bits 0 and 1 hold the type, bit 2 the dead flag, and the field model ID
// starts at bit 3: type value 2 with ID 5 gives 2 + 40 = 42. The type bits choose the derived
// class the accessors cast to, so they must match the object really built, which the two derived
// constructors ensure.
KOVOxaModelListWeakTarget::KOVOxaModelListWeakTarget(KOVOxaModelListTargetType iType,
                                                     int iFieldModelID)
    : _Word(((unsigned int)iType & 3u) | ((unsigned int)iFieldModelID << 3)) {
  // An ID of -1 is reported as an invalid condition; the word has already been composed by then.
  KOVOXA_GUARD;
  { KOVOXA_CHECK(iFieldModelID == -1, KOVOxaErrorTypeINVALID_CONDITION, "iFieldModelID == -1"); }
  return;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOXA_EXIT_END
}

void KOVOxaModelListWeakTarget::CheckDefined() const {
  KOVOXA_ASSERT(GetType() != KOVOxaModelListTargetTypeUndefined,
                "GetType() != KOVOxaModelListTargetTypeUndefined");
}

KOVOxaModelDataRoot* KOVOxaModelListWeakTarget::GetTargetData() const {
  CheckDefined();
  // An unrealised target has only a tag and an ID, so there is no data to return; the cast below
  // is valid for the realised form alone.
  if (GetType() != KOVOxaModelListTargetTypeWeakRealized)
    return nullptr;
  return static_cast<const KOVOxaModelListWeakTargetRealized*>(this)->_DataRoot.GetAccess();
}

int KOVOxaModelListWeakTarget::GetTargetDataTag() const {
  CheckDefined();
  if (GetType() == KOVOxaModelListTargetTypeWeakRealized) {
    const KOVOxaModelDataRoot* data =
        static_cast<const KOVOxaModelListWeakTargetRealized*>(this)->_DataRoot.GetAccess();
    // A realised target whose handle is empty answers -1 in place of a tag.
    return data ? (int)data->GetDataTag() : -1;
  }
  // The undefined type was ruled out above, so what is not realised is read as unrealised.
  return static_cast<const KOVOxaModelListWeakTargetUnRealized*>(this)->_DataTag;
}

int KOVOxaModelListWeakTarget::IsTargetDataDead() const {
  CheckDefined();
  if (GetType() == KOVOxaModelListTargetTypeWeakRealized) {
    const KOVOxaModelDataRoot* aData =
        static_cast<const KOVOxaModelListWeakTargetRealized*>(this)->_DataRoot.GetAccess();
    // The data root itself is asked, so the answer follows its current state; an empty handle
    // counts as not dead.
    return aData && aData->IsDead();
  }
  return (_Word & 4u) != 0;
}

int KOVOxaModelListWeakTarget::SetIsTargetDataDead(unsigned char iIsDead) {
  // Bit 2 is read only for unrealised targets; a realised one takes its answer from the data root,
  // so setting the bit there would have no effect.
  KOVOXA_ASSERT(GetType() == KOVOxaModelListTargetTypeWeakUnRealized,
                "GetType() == KOVOxaModelListTargetTypeWeakUnRealized");
  // Only bit 2 changes, so the type and the ID survive: 42 becomes 46 when set and 42 again when
  // cleared.
  if (iIsDead)
    _Word |= 4u;
  else
    _Word &= ~4u;
  return (_Word & 4u) != 0;
}

KOVOxaModelListWeakTargetUnRealized::KOVOxaModelListWeakTargetUnRealized(int iDataTag,
                                                                         int iFieldModelID)
    : KOVOxaModelListWeakTarget(KOVOxaModelListTargetTypeWeakUnRealized, iFieldModelID),
      _DataTag(iDataTag) {}

KOVOxaModelListWeakTargetRealized::KOVOxaModelListWeakTargetRealized(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot iDataRoot, int iFieldModelID)
    : KOVOxaModelListWeakTarget(KOVOxaModelListTargetTypeWeakRealized, iFieldModelID) {
  _DataRoot = iDataRoot;
  // The parameter is this constructor's own handle, so emptying it leaves both the member and the
  // caller's handle untouched.
  iDataRoot.Nullify();
}

KOVOxaModelListWeakTargetRealized::~KOVOxaModelListWeakTargetRealized() {
  _DataRoot.Nullify();
  CleanMembers();
}
