#pragma once
// The 4-byte header that begins every model object, and the per-class-type tables that stand in
// for virtual functions: model objects have no virtual table, their class type selects their
// internal destructor, their reference-count operations and their pool.
#include "KOVOxaModelClassType.h"
#include "KOVZynKernelExport.h"

#include <cstddef>

class KOVOxaModelRoot;
class KOVSysSimpleHashTable;

// Byte 0: bit 0 killed, bit 1 data root, bits 2-7 class type. Byte 1 and bytes 2-3 per kind:
// data roots keep their flags in byte 1 and their model tag in bytes 2-3; lists and member
// lists a 16-bit count in bytes 2-3; the other classes an 8-bit count in byte 1.
struct KOVOxaModelRootHeader {
  unsigned char _Byte0;
  unsigned char _Byte1;
  unsigned short _Word;
};
static_assert(sizeof(KOVOxaModelRootHeader) == 4, "the root header is 4 bytes");

constexpr unsigned char KOVOxaModelRootKilledMask = 0x01;
constexpr unsigned char KOVOxaModelRootDataRootMask = 0x02;
constexpr int KOVOxaModelRootClassTypeShift = 2;
// Byte 1 of a data root.
constexpr unsigned char KOVOxaModelRootLockedMask = 0x01;
constexpr unsigned char KOVOxaModelRootOrphanMask = 0x02;
constexpr unsigned char KOVOxaModelRootSuppressedMask = 0x04;
constexpr unsigned char KOVOxaModelRootHadCollectorsMask = 0x08;
constexpr unsigned char KOVOxaModelRootDataTypeMask = 0xF0;
constexpr int KOVOxaModelRootDataTypeShift = 4;
// Byte offset of a data root's 32-bit reference count (checked where the data root is defined).
constexpr size_t KOVOxaModelDataRootReferenceCountOffset = 8;

typedef void (*KOVOxaModelRootInternalDestructorFunction)(KOVOxaModelRoot*);
typedef unsigned int (*KOVOxaModelRootInternalCountFunction)(KOVOxaModelRoot*);

// One entry per class type 0 to KOVOxaModelClassTypeLast; null where the class type has none.
extern KOVZYN_EXPORT KOVOxaModelRootInternalDestructorFunction
    KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeLast + 1];
extern KOVZYN_EXPORT KOVOxaModelRootInternalCountFunction
    KOVOxaModelRootInternalAddRef[KOVOxaModelClassTypeLast + 1];
extern KOVZYN_EXPORT KOVOxaModelRootInternalCountFunction
    KOVOxaModelRootInternalRelease[KOVOxaModelClassTypeLast + 1];
extern KOVZYN_EXPORT KOVOxaModelRootInternalCountFunction
    KOVOxaModelRootInternalGetReferenceCount[KOVOxaModelClassTypeLast + 1];

template <class T, int ClassType, class DeletePolicy> class KOVOxaModelRootHandler_;

#define KOVOxaModelRootNULL nullptr

class KOVZYN_EXPORT KOVOxaModelRoot {
public:
  KOVOxaModelClassType GetClassType() const {
    return (KOVOxaModelClassType)(_RootHeader._Byte0 >> KOVOxaModelRootClassTypeShift);
  }
  void GetClassType(KOVOxaModelClassType& oClassType) const { oClassType = GetClassType(); }
  int IsA(const KOVOxaModelClassType& iClassType) const { return GetClassType() == iClassType; }
  int IsAKindOf(const KOVOxaModelClassType& iClassType) const {
    unsigned asked = (unsigned)iClassType;
    if (asked >= (unsigned)KOVOxaModelRootClassTypeMapSize)
      return 0;
    return _IsAKindOfMap[GetClassType()][asked];
  }
  int IsKilled() const { return (_RootHeader._Byte0 & KOVOxaModelRootKilledMask) != 0; }
  int IsInheritedFromDataRoot() const {
    return (_RootHeader._Byte0 & KOVOxaModelRootDataRootMask) != 0;
  }
  int IsLocked() const {
    return IsInheritedFromDataRoot() && (_RootHeader._Byte1 & KOVOxaModelRootLockedMask);
  }
  int IsOrphan() const {
    return IsInheritedFromDataRoot() && (_RootHeader._Byte1 & KOVOxaModelRootOrphanMask);
  }
  KOVOxaListElementDataType GetListElementDataType() const;

  // The current count of the object, through its class type's table.
  unsigned int GetReferenceCount() const;

  static void operator delete(void* iPointer);

  static unsigned char& ManageAutoDelete();
  // Sets the switch and returns its previous value.
  static unsigned char ManageAutoDelete(const unsigned char& iManageAutoDelete);

  static int InitInternalDestructors();
  static int InitInternalRefCountMethods();
  static int InitIsAKindOfMap();

  static unsigned char _IsAKindOfMap[KOVOxaModelRootClassTypeMapSize]
                                    [KOVOxaModelRootClassTypeMapSize];
  // While 0, a data-root handle that releases the last reference leaves the data root alive.
  static unsigned char _ManageAutoDelete;

protected:
  explicit KOVOxaModelRoot(const KOVOxaModelClassType& iClassType);
  // Model objects die through InternalDelete, never through their C++ destructor.
  ~KOVOxaModelRoot() {}

  void Lock() { SetDataRootFlag(KOVOxaModelRootLockedMask, 1); }
  void UnLock() { SetDataRootFlag(KOVOxaModelRootLockedMask, 0); }
  void SetOrphan() { SetDataRootFlag(KOVOxaModelRootOrphanMask, 1); }
  void UnSetOrphan() { SetDataRootFlag(KOVOxaModelRootOrphanMask, 0); }
  void SetDataRootFlag(unsigned char iMask, int iOn) {
    if (!IsInheritedFromDataRoot())
      return;
    if (iOn)
      _RootHeader._Byte1 |= iMask;
    else
      _RootHeader._Byte1 &= (unsigned char)~iMask;
  }

  unsigned int AddRef();
  unsigned int Release();
  // What AddRef and Release do through the tables, inline for the handles and the collection:
  // the count of the object's class type up or down by one, the new count returned. A count
  // about to wrap, and a class type without entries, go through the tables, whose bodies stop
  // the program with their own texts.
  // iHandleClassType is the class type of the handle asking: a handle of a kind that counts
  // in byte 1 tries that count first.
  template <int iHandleClassType = KOVOxaModelClassTypeRoot> unsigned int InlineAddRef() {
    if (CountsInByte1(iHandleClassType) && CountsInByte1(GetClassType()) &&
        _RootHeader._Byte1 != 0xFF)
      return ++_RootHeader._Byte1;
    const unsigned char byte0 = _RootHeader._Byte0;
    if (byte0 & KOVOxaModelRootDataRootMask) {
      unsigned int& count = DataRootReferenceCount();
      return count == 0xFFFFFFFFu ? AddRef() : ++count;
    }
    const int classType = byte0 >> KOVOxaModelRootClassTypeShift;
    if (classType == KOVOxaModelClassTypeList || classType == KOVOxaModelClassTypeListMember)
      return _RootHeader._Word == 0xFFFF ? AddRef() : ++_RootHeader._Word;
    if (CountsInByte1(classType))
      return _RootHeader._Byte1 == 0xFF ? AddRef() : ++_RootHeader._Byte1;
    return AddRef();
  }
  template <int iHandleClassType = KOVOxaModelClassTypeRoot> unsigned int InlineRelease() {
    if (CountsInByte1(iHandleClassType) && CountsInByte1(GetClassType()))
      return --_RootHeader._Byte1;
    const unsigned char byte0 = _RootHeader._Byte0;
    if (byte0 & KOVOxaModelRootDataRootMask)
      return --DataRootReferenceCount();
    const int classType = byte0 >> KOVOxaModelRootClassTypeShift;
    if (classType == KOVOxaModelClassTypeList || classType == KOVOxaModelClassTypeListMember)
      return --_RootHeader._Word;
    if (CountsInByte1(classType))
      return --_RootHeader._Byte1;
    return Release();
  }
  void InternalDelete();
  void Suppress(KOVSysSimpleHashTable* ioImpactedData);

  // The 8-bit counter bodies (byte 1).
  static unsigned int InternalAddRef(KOVOxaModelRoot* iObject);
  static unsigned int InternalRelease(KOVOxaModelRoot* iObject);
  static unsigned int InternalGetReferenceCount(KOVOxaModelRoot* iObject);
  // Every class's internal destructor ends with this: the object is dead from now on.
  static void InternalDestructor(KOVOxaModelRoot* iObject);

  KOVOxaModelRootHeader _RootHeader;

private:
  static int CheckIsAKindOf(int iObjectClassType, int iAskedClassType);
  // The class types whose count is the 8-bit one in byte 1.
  static constexpr bool CountsInByte1(int iClassType) {
    return iClassType >= KOVOxaModelClassTypeHeader &&
           iClassType <= KOVOxaModelClassTypeListElementTargetPositioned &&
           iClassType != KOVOxaModelClassTypeListMember;
  }
  unsigned int& DataRootReferenceCount() {
    return *reinterpret_cast<unsigned int*>(reinterpret_cast<char*>(this) +
                                            KOVOxaModelDataRootReferenceCountOffset);
  }

  static unsigned char _InternalDestructorsInitialized;
  static unsigned char _InternalRefCountMethodsInitialized;
  static unsigned char _IsAKindOfMapInitialized;

  template <class T, int ClassType, class DeletePolicy> friend class KOVOxaModelRootHandler_;
  friend class KOVOxaModelFieldModel;
  friend class KOVOxaModelDataRootCollection;
};
static_assert(sizeof(KOVOxaModelRoot) == 4, "a model object's header is its only overhead");
