#pragma once
// What groups and entities share to keep their apply lists: the apply-by list they hold
// themselves, and the making, appending and removal of the targets of their apply-to list.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"

class KOVOxaModelDataRoot;
class KOVOxaModelList;
class KOVOxaModelListElement;
class KOVOxaModelListElementTarget;

// Adds the element (with its applier, when given) to the apply-by list, made when missing. A
// list held of another type is refused with iOtherTypeText (an entity's one list); without
// that text none is tested.
HRESULT KOVOxaAddInApplyBy(KOVOxaModelRootHandler_KOVOxaModelList& ioList,
                           KOVOxaModelDataRoot* iOwner, KOVOxaModelDataRoot* iApplier,
                           KOVOxaModelListElement* iElement, const char* iOtherTypeText = nullptr);

// Takes iApplier's application whose target has iModelID out of the apply-by list and hands its
// element back (null when there is none). Matched on the element's target, not its source: in
// an apply-by list the source is the applier whatever model the target lies in.
HRESULT KOVOxaRemoveFromApplyBy(KOVOxaModelList& ioList, KOVOxaModelDataRoot* iApplier,
                                const int& iModelID, KOVOxaModelListElement*& oElement);

namespace KOVOxaApplyParts {
struct ByTag {
  unsigned int Tag;
  int ModelID;
  unsigned int Number;
  KOVOxaPosition Position;
  KOVOxaApplyQualifier Qualifier;
};
struct ByHandle {
  const KOVOxaModelRootHandler_KOVOxaModelDataRoot* Data;
  int ModelID;
  unsigned int Number;
  KOVOxaPosition Position;
  KOVOxaApplyQualifier Qualifier;
  bool Plain;
};

bool IsPlainTarget(unsigned int iNumber, KOVOxaPosition iPosition, KOVOxaApplyQualifier iQualifier);
// The kinds' applier half once the owner's model is current: the apply-to list (made when
// missing; one held of another type is refused with iOtherTypeText, an entity's one list), the
// target, its element, the out handle.
HRESULT AppendTarget(KOVOxaModelRootHandler_KOVOxaModelList& ioList, KOVOxaModelDataRoot* iOwner,
                     const char* iListText, KOVOxaModelListElementTarget* (*iMake)(const void*),
                     const void* iArguments, const char* iTargetText,
                     KOVOxaModelRootHandler_KOVOxaModelListElement& oElement,
                     const char* iOtherTypeText = nullptr);
KOVOxaModelListElementTarget* MakeByTag(const void* iArguments);
KOVOxaModelListElementTarget* MakeByHandle(const void* iArguments);
// The text an allocation failure of the target records, as the caller's form writes it.
const char* TargetText(bool iByTag, bool iPlain, bool iLocal);
HRESULT RemoveFromApplyTo(KOVOxaModelRootHandler_KOVOxaModelList& ioList, const char* iTypeText,
                          KOVOxaModelDataRoot* iAppliedEntity, const int& iModelID,
                          KOVOxaModelListElement* iElement);
} // namespace KOVOxaApplyParts
