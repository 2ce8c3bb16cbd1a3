#pragma once
// A list of one list type. This first form holds the header the field model relies on: the
// list type, the must-be-empty flag and the 16-bit count; the elements come with the lists.
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVZynKernelExport.h"

constexpr int KOVOxaListTypeUserValue = 5;
constexpr unsigned char KOVOxaModelListTypeMask = 0x0F;
constexpr unsigned char KOVOxaModelListEditableMask = 0x10;
constexpr unsigned char KOVOxaModelListMultipleMask = 0x20;
constexpr unsigned char KOVOxaModelListMustBeEmptyMask = 0x40;
constexpr unsigned char KOVOxaModelListCurrentMask = 0x80;

class KOVZYN_EXPORT KOVOxaModelList : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeList)

  KOVOxaModelList(int iListType, unsigned char iMustBeEmpty);

  int GetListType() const { return _RootHeader._Byte1 & KOVOxaModelListTypeMask; }
  int IsMustBeEmpty() const { return (_RootHeader._Byte1 & KOVOxaModelListMustBeEmptyMask) != 0; }

  // The 16-bit counter bodies (bytes 2-3), shared with the member list.
  static unsigned int InternalAddRef(KOVOxaModelRoot* iObject);
  static unsigned int InternalRelease(KOVOxaModelRoot* iObject);
  static unsigned int InternalGetReferenceCount(KOVOxaModelRoot* iObject);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  ~KOVOxaModelList() {}
};
