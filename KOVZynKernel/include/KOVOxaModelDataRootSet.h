#pragma once
// A set: a data root (class type 1, data type Set) with its own children list. Its apply-by
// list lives in its data extension.
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelMemoryServices.h"

class KOVZYN_EXPORT KOVOxaModelDataRootSet : public KOVOxaModelDataRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeDataRootSet)
  KOVOxaModelDataRootSet(const unsigned int& iTag, const int& iPhysicalType,
                         const KOVOxaValue& iCategory);

  HRESULT AddInChildrenList(KOVOxaModelDataRoot* iChild, KOVOxaModelListElement*& oElement);
  unsigned int GetChildrenNumber() const;

  HRESULT AddInApplyByList(KOVOxaModelDataRoot* iApplier, KOVOxaModelListElement* iElement);
  HRESULT AddInApplyByList(KOVOxaModelListElement* iElement);
  HRESULT RemoveInApplyByList(KOVOxaModelDataRoot* iApplier, const int& iModelID,
                              KOVOxaModelListElement*& oElement);
  HRESULT UnchainInApplyByList(const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement);
  HRESULT UpdateApplyList();
  unsigned char HadApplyBy() const;

  // The shared destructor of sets, groups and entities: the kind's lists, then the common part.
  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  ~KOVOxaModelDataRootSet() {}

private:
  // The extension that holds the apply-by list, made when missing.
  HRESULT EnsureDataExtension();

  KOVOxaModelRootHandler_KOVOxaModelList _ChildrenList;

  friend class KOVOxaModelDataRoot;
};
static_assert(sizeof(KOVOxaModelDataRootSet) == sizeof(KOVOxaModelDataRoot) + sizeof(void*),
              "a set adds one list handle");
