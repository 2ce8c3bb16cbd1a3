#pragma once
// A data item of the model: set, group, entity or characteristic. This first form holds what
// the collection, the field model and the handles rely on: the 32-bit count, the data tag, the
// bucket and physical type word, the model tag and the hash rule. The kinds, relations and
// status come with the data-root kinds.
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;
class KOVSysSimpleHashTable;

// The bucket of a data root in its model's collection lives in the 18 low bits of its hash and
// physical type word; the physical type in the 14 high bits.
constexpr unsigned int KOVOxaModelDataRootHashMask = 0x3FFFF;
constexpr int KOVOxaModelDataRootPhysicalTypeShift = 18;

class KOVZYN_EXPORT KOVOxaModelDataRoot : public KOVOxaModelRoot {
public:
  unsigned int GetDataTag() const { return _DataTag; }
  int GetPhysicalType() const {
    return (int)(_HashAndPhysicalType >> KOVOxaModelDataRootPhysicalTypeShift);
  }
  unsigned int GetModelTag() const { return _RootHeader._Word; }
  int GetDataType() const {
    return (_RootHeader._Byte1 & KOVOxaModelRootDataTypeMask) >> KOVOxaModelRootDataTypeShift;
  }
  int IsSuppressed() const { return (_RootHeader._Byte1 & KOVOxaModelRootSuppressedMask) != 0; }
  // The registered field model of the item's model tag.
  KOVOxaModelFieldModel* GetFieldModel() const;

  unsigned int GetHashBucket() const { return _HashAndPhysicalType & KOVOxaModelDataRootHashMask; }
  // Stores data tag modulo iBucketCount as the kept bucket and returns it.
  unsigned int ComputeHash(const unsigned int& iBucketCount);

  // The collection's callbacks.
  static unsigned int Hash(const void* iDataRoot, const void* iBucketCount);
  static unsigned int HashFromKey(const void* iKey, const void* iBucketCount);
  static int Compare(const void* iStoredDataRoot, const void* iDataRoot);
  static int CompareFromKey(const void* iKey, const void* iDataRoot);
  static unsigned int HashTag(const unsigned int& iTag, const unsigned int& iBucketCount);

  // The data-root handle's Nullify applied to the handle at that address.
  static void CleanHandler(const void* iHandler);

  // Cleans the item's relations and takes it out of its model's collection.
  void Suppress(KOVSysSimpleHashTable* ioImpactedData);

  static unsigned int InternalAddRef(KOVOxaModelRoot* iObject);
  static unsigned int InternalRelease(KOVOxaModelRoot* iObject);
  static unsigned int InternalGetReferenceCount(KOVOxaModelRoot* iObject);

protected:
  // Built in the current field model: takes its model tag and its collection's bucket count.
  KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType, unsigned int iDataTag,
                      int iPhysicalType, int iDataType);
  ~KOVOxaModelDataRoot() {}

  unsigned int _ReferenceCount;
  unsigned int _DataTag;
  unsigned int _HashAndPhysicalType;

  friend class KOVOxaModelFieldModel;
};
