// The model root: the per-class-type tables (destructors, reference counts, kinds) every model
// object is dispatched through.
#include "KOVOxaModelRoot.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelHeader.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListMember.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVSysPool.h"

#include <initializer_list>

// Replaces virtual calls by tables indexed with the class type kept in each object's header:
// AddRef, Release, GetReferenceCount and InternalDelete look up their function there and call it.
// The tables start out null, so InitInternalDestructors and InitInternalRefCountMethods must run
// before objects are counted or deleted. InitIsAKindOfMap works out the class relations once, pair
// by pair, with CheckIsAKindOf. The constructor writes the header that all of this depends on.
KOVOxaModelRootInternalDestructorFunction
    KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeLast + 1] = {};
KOVOxaModelRootInternalCountFunction KOVOxaModelRootInternalAddRef[KOVOxaModelClassTypeLast + 1] =
    {};
KOVOxaModelRootInternalCountFunction KOVOxaModelRootInternalRelease[KOVOxaModelClassTypeLast + 1] =
    {};
KOVOxaModelRootInternalCountFunction
    KOVOxaModelRootInternalGetReferenceCount[KOVOxaModelClassTypeLast + 1] = {};

// The first index is the object's class type, the second the type asked about; the relation is not
// symmetric, so the order matters.
unsigned char KOVOxaModelRoot::_IsAKindOfMap[KOVOxaModelRootClassTypeMapSize]
                                            [KOVOxaModelRootClassTypeMapSize] = {};
// One setting for all model objects, not one for each.
unsigned char KOVOxaModelRoot::_ManageAutoDelete = 1;

// Packs the class type into the upper bits of byte 0, above the flag bits. A type outside the two
// ranges below cannot be built, so a new class type has to be numbered inside one of them.
KOVOxaModelRoot::KOVOxaModelRoot(const KOVOxaModelClassType& iClassType) {
  const int classType = (int)iClassType;
  KOVOXA_ASSERT(classType >= 0 && classType <= KOVOxaModelRootClassTypeMax,
                "iClassType >= 0 && iClassType <= KOVOxaModelRootClassTypeMax");
  if (classType >= KOVOxaModelClassTypeDataRootSet &&
      classType <= KOVOxaModelClassTypeDataRootCharac) {
    // The extra mask marks the object as a data root in the header itself.
    _RootHeader._Byte0 =
        (unsigned char)((classType << KOVOxaModelRootClassTypeShift) | KOVOxaModelRootDataRootMask);
    _RootHeader._Word = 0xFFFF; // no field model yet; the data root writes byte 1 and its tag
  } else if (classType >= KOVOxaModelClassTypeList &&
             classType <= KOVOxaModelClassTypeListElementTargetPositioned) {
    _RootHeader._Byte0 = (unsigned char)(classType << KOVOxaModelRootClassTypeShift);
    // For the types counted by InternalAddRef, byte 1 is the reference count, so such an object
    // starts with no references.
    _RootHeader._Byte1 = 0;
    _RootHeader._Word = 0;
  } else {
    KOVOXA_UNREACHABLE();
  }
}

KOVOxaListElementDataType KOVOxaModelRoot::GetListElementDataType() const {
  if (IsInheritedFromDataRoot())
    return KOVOxaListElementDataTypeDataRoot;
  if (IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return KOVOxaListElementDataTypeTarget;
  return KOVOxaListElementDataTypeOther;
}

// The assertion catches a class type that was not registered, before a null function would be
// called.
unsigned int KOVOxaModelRoot::AddRef() {
  KOVOxaModelRootInternalCountFunction entry = KOVOxaModelRootInternalAddRef[GetClassType()];
  KOVOXA_ASSERT(entry, "KOVOxaModelRootInternalAddRef[_RootHeader._ClassType]");
  return entry(this);
}

unsigned int KOVOxaModelRoot::Release() {
  KOVOxaModelRootInternalCountFunction entry = KOVOxaModelRootInternalRelease[GetClassType()];
  KOVOXA_ASSERT(entry, "KOVOxaModelRootInternalRelease[_RootHeader._ClassType]");
  return entry(this);
}

unsigned int KOVOxaModelRoot::GetReferenceCount() const {
  KOVOxaModelRootInternalCountFunction entry =
      KOVOxaModelRootInternalGetReferenceCount[GetClassType()];
  KOVOXA_ASSERT(entry, "KOVOxaModelRootInternalGetReferenceCount[_RootHeader._ClassType]");
  return entry(const_cast<KOVOxaModelRoot*>(this));
}

// Destroys the object and gives its memory back, so the object must not be used afterwards.
void KOVOxaModelRoot::InternalDelete() {
  // The class type is read from the header before the destructor runs, while the object is still
  // whole.
  KOVOxaModelRootInternalDestructorFunction destructor =
      KOVOxaModelRootInternalDestructor[GetClassType()];
  KOVOXA_ASSERT(destructor, "KOVOxaModelRootInternalDestructor[_RootHeader._ClassType]");
  destructor(this);
  KOVSpecializedDelete(this, nullptr, (unsigned int)KOVOxaModelMemoryServices::_PoolOption);
}

void KOVOxaModelRoot::Suppress(KOVSysSimpleHashTable* ioImpactedData) {
  // The flag set below lives in byte 1, which is the reference count for other class types;
  // setting it there would corrupt the count.
  KOVOXA_ASSERT(IsInheritedFromDataRoot(), "IsInheritedFromDataRoot()");
  // Set before the call, so the data root's own Suppress already runs on an object marked as
  // suppressed.
  _RootHeader._Byte1 |= KOVOxaModelRootSuppressedMask;
  static_cast<KOVOxaModelDataRoot*>(this)->Suppress(ioImpactedData);
}

// Gives back memory only, with the same option as InternalDelete; a null pointer is ignored.
void KOVOxaModelRoot::operator delete(void* iPointer) {
  if (iPointer)
    KOVSpecializedDelete(iPointer, nullptr, (unsigned int)KOVOxaModelMemoryServices::_PoolOption);
}

unsigned char& KOVOxaModelRoot::ManageAutoDelete() {
  return _ManageAutoDelete;
}

// Returns the former setting, so that a caller can change it for a while and then put it back.
unsigned char KOVOxaModelRoot::ManageAutoDelete(const unsigned char& iManageAutoDelete) {
  unsigned char previous = _ManageAutoDelete;
  _ManageAutoDelete = iManageAutoDelete;
  return previous;
}

unsigned int KOVOxaModelRoot::InternalAddRef(KOVOxaModelRoot* iObject) {
  // An 8-bit count that wrapped would let a later release delete a live object.
  KOVOXA_ASSERT(iObject->_RootHeader._Byte1 != 0xFF, "ReferenceCount < 255");
  // 255 is the highest count: a reference added at 254 is accepted, and the next one hits the
  // assertion.
  return ++iObject->_RootHeader._Byte1;
}

// Only counts down: nothing is deleted at 0, so the caller has to act on the returned value. Each
// call must match an earlier InternalAddRef.
unsigned int KOVOxaModelRoot::InternalRelease(KOVOxaModelRoot* iObject) {
  return --iObject->_RootHeader._Byte1;
}

unsigned int KOVOxaModelRoot::InternalGetReferenceCount(KOVOxaModelRoot* iObject) {
  return iObject->_RootHeader._Byte1;
}

// Marks the object as killed and frees nothing; the memory goes back separately in InternalDelete.
void KOVOxaModelRoot::InternalDestructor(KOVOxaModelRoot* iObject) {
  iObject->_RootHeader._Byte0 |= KOVOxaModelRootKilledMask;
}

// Tells whether an object of the first type may be treated as the second. A type is a kind of
// itself and of the root; the switch adds the remaining parents, and a type with no case there is
// matched by itself alone.
int KOVOxaModelRoot::CheckIsAKindOf(int iObjectClassType, int iAskedClassType) {
  if (iObjectClassType == iAskedClassType)
    return 1;
  if (iAskedClassType == KOVOxaModelClassTypeRoot)
    return 1;
  switch (iAskedClassType) {
  case KOVOxaModelClassTypeDataRoot:
    // A range test, so it holds only while the data root types keep consecutive numbers between
    // these two.
    return iObjectClassType >= KOVOxaModelClassTypeDataRootSet &&
           iObjectClassType <= KOVOxaModelClassTypeDataRootCharac;
  case KOVOxaModelClassTypeDataExtension:
    return iObjectClassType >= KOVOxaModelClassTypeDataExtensionHeader &&
           iObjectClassType <= KOVOxaModelClassTypeDataExtensionHeaderFeature;
  case KOVOxaModelClassTypeHeader:
    // Works one way: an extended header is a header, but asking whether a header is an extended
    // one ends in the default and gives 0.
    return iObjectClassType == KOVOxaModelClassTypeHeaderExtended;
  case KOVOxaModelClassTypeListElementTarget:
    return iObjectClassType == KOVOxaModelClassTypeListElementTargetPositioned;
  default:
    return 0;
  }
}

// A class type left out here keeps a null entry, and deleting such an object fails the assertion
// in InternalDelete. A new class type therefore needs a line of its own.
int KOVOxaModelRoot::InitInternalDestructors() {
  // Sets, groups and entities share one destructor; it switches on the class type.
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootSet] =
      KOVOxaModelDataRootSet::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootGroup] =
      KOVOxaModelDataRootSet::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootEntity] =
      KOVOxaModelDataRootSet::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataExtension] =
      KOVOxaModelDataExtension::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataExtensionHeader] =
      KOVOxaModelDataExtensionHeader::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataExtensionFeature] =
      KOVOxaModelDataExtensionFeature::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataExtensionHeaderFeature] =
      KOVOxaModelDataExtensionHeaderFeature::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeHeader] =
      KOVOxaModelHeader::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeHeaderExtended] =
      KOVOxaModelHeaderExtended::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeList] = KOVOxaModelList::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootCharac] =
      KOVOxaModelDataRootCharac::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeListMember] =
      KOVOxaModelListMember::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeListChained] =
      KOVOxaModelListChained::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeListElement] =
      KOVOxaModelListElement::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeListElementTarget] =
      KOVOxaModelListElementTarget::InternalDestructor;
  KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeListElementTargetPositioned] =
      KOVOxaModelListElementTargetPositioned::InternalDestructor;
  return 1;
}

// Registers three ways of counting: data roots use their own methods, lists and list members those
// of KOVOxaModelList, and the remaining types the count in byte 1.
int KOVOxaModelRoot::InitInternalRefCountMethods() {
  for (int t = KOVOxaModelClassTypeDataRootSet; t <= KOVOxaModelClassTypeDataRootCharac; ++t) {
    KOVOxaModelRootInternalAddRef[t] = KOVOxaModelDataRoot::InternalAddRef;
    KOVOxaModelRootInternalRelease[t] = KOVOxaModelDataRoot::InternalRelease;
    KOVOxaModelRootInternalGetReferenceCount[t] = KOVOxaModelDataRoot::InternalGetReferenceCount;
  }
  for (int t : {KOVOxaModelClassTypeList, KOVOxaModelClassTypeListMember}) {
    KOVOxaModelRootInternalAddRef[t] = KOVOxaModelList::InternalAddRef;
    KOVOxaModelRootInternalRelease[t] = KOVOxaModelList::InternalRelease;
    KOVOxaModelRootInternalGetReferenceCount[t] = KOVOxaModelList::InternalGetReferenceCount;
  }
  for (int t = KOVOxaModelClassTypeHeader; t <= KOVOxaModelClassTypeListElementTargetPositioned;
       ++t) {
    // List members already have the list methods from the loop above; without this test they would
    // be overwritten with the plain ones.
    if (t == KOVOxaModelClassTypeListMember)
      continue;
    KOVOxaModelRootInternalAddRef[t] = KOVOxaModelRoot::InternalAddRef;
    KOVOxaModelRootInternalRelease[t] = KOVOxaModelRoot::InternalRelease;
    KOVOxaModelRootInternalGetReferenceCount[t] = KOVOxaModelRoot::InternalGetReferenceCount;
  }
  return 1;
}

int KOVOxaModelRoot::InitIsAKindOfMap() {
  // Fills every cell, even for numbers that belong to no class type, so a lookup inside the map's
  // bounds always finds a computed answer.
  for (int t = 0; t < KOVOxaModelRootClassTypeMapSize; ++t)
    for (int k = 0; k < KOVOxaModelRootClassTypeMapSize; ++k)
      _IsAKindOfMap[t][k] = (unsigned char)CheckIsAKindOf(t, k);
  return 1;
}
