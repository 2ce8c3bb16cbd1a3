/*
 * Builds, tears down and queries the three kinds of data root: set, group and entity. Each
 * constructor gives its class type to the base, and the later switches read it back to choose the
 * static_cast that reaches the lists of the kind, so it must match the real object. A group has
 * separate apply-to and apply-by lists, while an entity has one list whose type tells which of the
 * two it is. A new kind with lists needs its own case in these switches.
 */
#include "KOVFatal.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelList.h"

KOVOxaModelDataRootSet::KOVOxaModelDataRootSet(const unsigned int& iTag, const int& iPhysicalType,
                                               const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootSet, iTag, KOVOxaDataTypeSet, iPhysicalType,
                          iCategory) {}

KOVOxaModelDataRootGroup::KOVOxaModelDataRootGroup(const unsigned int& iTag,
                                                   const int& iPhysicalType,
                                                   const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootGroup, iTag, KOVOxaDataTypeEntity,
                          iPhysicalType, iCategory) {
  if (!(GetDataCategory() == KOVOxaValueGroup))
    KOVFatalError("AssertionFailed:GetDataCategory() == KOVOxaValueGroup", __FILE__, __LINE__);
}

// Has the same data type as a group, so only the class type tells the two apart.
KOVOxaModelDataRootEntity::KOVOxaModelDataRootEntity(const unsigned int& iTag,
                                                     const int& iPhysicalType,
                                                     const KOVOxaValue& iCategory)
    : KOVOxaModelDataRoot(KOVOxaModelClassTypeDataRootEntity, iTag, KOVOxaDataTypeEntity,
                          iPhysicalType, iCategory) {}

// Serves all three kinds although it belongs to the set. It releases the lists of the kind first
// and then hands the object to the base, which must come last because the lists are reached
// through the object.
void KOVOxaModelDataRootSet::InternalDestructor(KOVOxaModelRoot* iObject) {
  switch (static_cast<KOVOxaModelDataRoot*>(iObject)->GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    static_cast<KOVOxaModelDataRootSet*>(iObject)->_ChildrenList.Nullify();
    break;
  case KOVOxaModelClassTypeDataRootGroup: {
    KOVOxaModelDataRootGroup* group = static_cast<KOVOxaModelDataRootGroup*>(iObject);
    group->_ApplyToList.Nullify();
    group->_ApplyByList.Nullify();
    break;
  }
  case KOVOxaModelClassTypeDataRootEntity:
    static_cast<KOVOxaModelDataRootEntity*>(iObject)->_ApplyList.Nullify();
    break;
  // Any other class type has no list to release here and goes straight to the base.
  default:
    break;
  }
  KOVOxaModelDataRoot::InternalDestructor(iObject);
}

unsigned char KOVOxaModelDataRootSet::HadApplyBy() const {
  // A set keeps no apply-by list in its own members: the answer comes from the data extension, and
  // without one it is 0.
  return !_DataExtension.IsNull() && _DataExtension.GetAccess()->HadApplyBy();
}

unsigned char KOVOxaModelDataRootEntity::HadApplyTo() const {
  // The list only has to exist with this type; its length is not looked at, so an empty list still
  // answers 1. As there is one list, HadApplyTo and HadApplyBy cannot both be 1.
  return !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == KOVOxaListTypeApplyTo;
}

unsigned char KOVOxaModelDataRootEntity::HadApplyBy() const {
  return !_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy;
}

HRESULT KOVOxaModelDataRootEntity::GetApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                                int iListType) const {
  // Asking for the type that the entity does not hold gives a null handle with S_OK, so callers
  // must test the handle.
  if (!_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == iListType)
    oList = _ApplyList;
  else
    oList.Nullify();
  return S_OK;
}

HRESULT
KOVOxaModelDataRootEntity::GetAndRemoveApplyList(KOVOxaModelRootHandler_KOVOxaModelList& oList,
                                                 int iListType) {
  if (!_ApplyList.IsNull() && _ApplyList.GetAccess()->GetListType() == iListType) {
    // The handle is copied out before the member is cleared, so the list always has a holder. A
    // list of the other type stays in place.
    oList = _ApplyList;
    _ApplyList.Nullify();
  } else {
    oList.Nullify();
  }
  return S_OK;
}

unsigned char KOVOxaModelDataRoot::HadApplyTo() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<const KOVOxaModelDataRootGroup*>(this)->HadApplyTo();
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<const KOVOxaModelDataRootEntity*>(this)->HadApplyTo();
  // A set ends here and answers 0, as it has no case of its own, whereas HadApplyBy has one for
  // it.
  default:
    return 0;
  }
}

unsigned char KOVOxaModelDataRoot::HadApplyBy() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataRootSet:
    return static_cast<const KOVOxaModelDataRootSet*>(this)->HadApplyBy();
  case KOVOxaModelClassTypeDataRootGroup:
    return static_cast<const KOVOxaModelDataRootGroup*>(this)->HadApplyBy();
  case KOVOxaModelClassTypeDataRootEntity:
    return static_cast<const KOVOxaModelDataRootEntity*>(this)->HadApplyBy();
  default:
    return 0;
  }
}
