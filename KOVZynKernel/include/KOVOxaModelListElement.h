#pragma once
// The node of the model's lists. One element stands for one relation and sits in the two lists
// of that relation: the parent's Children list and the child's Parent list, or the applier's
// ApplyTo list and the target's ApplyBy list. Lists of link index 0 see its target data and walk
// its own links; lists of link index 1 see its source data and walk its element link, a small
// part made when the element first enters such a list.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelListElement;

// The ring links of an element in its list of link index 1. Owned by its element.
class KOVZYN_EXPORT KOVOxaModelListElementLink {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListElementLink)
  static void operator delete(void* iPointer) { KOVOxaModelRoot::operator delete(iPointer); }

  KOVOxaModelListElementLink() {}
  // Releases the next, then the previous element.
  ~KOVOxaModelListElementLink();

  KOVOxaModelRootHandler_KOVOxaModelListElement _Next;
  KOVOxaModelRootHandler_KOVOxaModelListElement _Previous;
};

class KOVZYN_EXPORT KOVOxaModelListElement : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListElement)

  // A new element alone in its index-0 ring: target data aRoot, previous and next itself.
  explicit KOVOxaModelListElement(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot);
  // A new element between two index-0 neighbours.
  KOVOxaModelListElement(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot,
                         const KOVOxaModelRootHandler_KOVOxaModelListElement& iPrevious,
                         const KOVOxaModelRootHandler_KOVOxaModelListElement& iNext);
  // The same from the neighbours themselves: no handle is made to pass them.
  KOVOxaModelListElement(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot,
                         KOVOxaModelListElement* iPrevious, KOVOxaModelListElement* iNext)
      : KOVOxaModelRoot(KOVOxaModelClassTypeListElement), _TargetData(aRoot), _Previous(iPrevious),
        _Next(iNext), _ElementLink(nullptr) {}

  // The link index of each list type: 0, 1, 0, 1, 0, 0.
  static int _Indices[KOVOxaListTypeLast];

  KOVOxaModelRoot* GetElementData(int iIndex) const {
    return iIndex ? _SourceData.GetAccess() : _TargetData.GetAccess();
  }
  KOVOxaModelRoot* GetElementData(KOVOxaListType iListType) const {
    return GetElementData(GetDataIndex(iListType));
  }
  KOVOxaModelRootHandler_KOVOxaModelRoot& SetElementData(KOVOxaListType iListType) {
    return GetDataIndex(iListType) ? _SourceData : _TargetData;
  }
  KOVOxaModelRootHandler_KOVOxaModelRoot& SetElementData(int iIndex) {
    return iIndex ? _SourceData : _TargetData;
  }

  KOVOxaModelListElement* GetNext(int iIndex) const {
    if (!iIndex)
      return _Next.GetAccess();
    return _ElementLink ? _ElementLink->_Next.GetAccess() : nullptr;
  }
  KOVOxaModelListElement* GetPrevious(int iIndex) const {
    if (!iIndex)
      return _Previous.GetAccess();
    return _ElementLink ? _ElementLink->_Previous.GetAccess() : nullptr;
  }
  KOVOxaModelListElement* GetNext(KOVOxaListType iListType) const {
    return GetNext(GetDataIndex(iListType));
  }
  KOVOxaModelListElement* GetPrevious(KOVOxaListType iListType) const {
    return GetPrevious(GetDataIndex(iListType));
  }
  // The slots of the ring links; for index 1 the element link is made first when missing.
  KOVOxaModelRootHandler_KOVOxaModelListElement& SetNext(int iIndex) {
    return iIndex ? MakeLink()->_Next : _Next;
  }
  KOVOxaModelRootHandler_KOVOxaModelListElement& SetPrevious(int iIndex) {
    return iIndex ? MakeLink()->_Previous : _Previous;
  }
  KOVOxaModelRootHandler_KOVOxaModelListElement& SetNext(KOVOxaListType iListType) {
    return SetNext(GetDataIndex(iListType));
  }
  KOVOxaModelRootHandler_KOVOxaModelListElement& SetPrevious(KOVOxaListType iListType) {
    return SetPrevious(GetDataIndex(iListType));
  }

  // Releases the links of that index; the data stay.
  void UnChain(int iIndex);
  void UnChain(KOVOxaListType iListType) { UnChain(GetDataIndex(iListType)); }
  // Releases the links and the data of that index.
  void CleanMembers(int iIndex);
  void CleanMembers(KOVOxaListType iListType) { CleanMembers(GetDataIndex(iListType)); }
  // Index 1: frees the element link. Index 0: nothing.
  void CleanLink(int iIndex);
  void CleanLink(KOVOxaListType iListType) { CleanLink(GetDataIndex(iListType)); }

  unsigned int GetExternalCounter() const { return _RootHeader._Word; }
  HRESULT AddRefExternalCounter(unsigned int& oCounter);
  HRESULT ReleaseExternalCounter(unsigned int& oCounter);

  // 0 only for an element whose target is weak and not realised.
  int IsRealizedTarget() const;
  // 1 when the relation crosses two field models (or its weak target is not realised).
  int IsWeakLink() const;
  HRESULT RealizeTarget(KOVOxaListType iListType);
  HRESULT UnRealizeTarget(KOVOxaListType iListType);

  static void InternalDestructor(KOVOxaModelRoot* iObject);

  int HasElementLink() const { return _ElementLink != nullptr; }

protected:
  static const int& GetDataIndex(KOVOxaListType iListType) { return _Indices[iListType]; }

private:
  ~KOVOxaModelListElement() {}
  KOVOxaModelListElementLink* MakeLink();
  void FreeLink();
  void CheckBothData() const;

  KOVOxaModelRootHandler_KOVOxaModelRoot _SourceData;
  KOVOxaModelRootHandler_KOVOxaModelRoot _TargetData;
  KOVOxaModelRootHandler_KOVOxaModelListElement _Previous;
  KOVOxaModelRootHandler_KOVOxaModelListElement _Next;
  KOVOxaModelListElementLink* _ElementLink;
};
