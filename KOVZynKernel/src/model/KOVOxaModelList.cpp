#include "KOVOxaModelList.h"

#include "KOVFatal.h"

KOVOxaModelList::KOVOxaModelList(int iListType, unsigned char iMustBeEmpty)
    : KOVOxaModelRoot(KOVOxaModelClassTypeList) {
  _RootHeader._Byte1 = (unsigned char)(iListType & KOVOxaModelListTypeMask);
  if (iMustBeEmpty)
    _RootHeader._Byte1 |= KOVOxaModelListMustBeEmptyMask;
}

unsigned int KOVOxaModelList::InternalAddRef(KOVOxaModelRoot* iObject) {
  KOVOxaModelList* list = static_cast<KOVOxaModelList*>(iObject);
  // A 16-bit count that wrapped would let a later release delete a live list.
  if (list->_RootHeader._Word == 0xFFFF)
    KOVFatalError("AssertionFailed:ReferenceCount < 65535", __FILE__, __LINE__);
  return ++list->_RootHeader._Word;
}

unsigned int KOVOxaModelList::InternalRelease(KOVOxaModelRoot* iObject) {
  return --static_cast<KOVOxaModelList*>(iObject)->_RootHeader._Word;
}

unsigned int KOVOxaModelList::InternalGetReferenceCount(KOVOxaModelRoot* iObject) {
  return static_cast<KOVOxaModelList*>(iObject)->_RootHeader._Word;
}

void KOVOxaModelList::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelRoot::InternalDestructor(iObject);
}
