#include "KOVOxaModelDataRoot.h"

#include "KOVFatal.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"

KOVOxaModelDataRoot::KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType,
                                         unsigned int iDataTag, int iPhysicalType, int iDataType)
    : KOVOxaModelRoot(iClassType), _ReferenceCount(0), _DataTag(iDataTag), _HashAndPhysicalType(0) {
  if (!((unsigned)iPhysicalType <= KOVOxaModelPhysicalTypeMax))
    KOVFatalError("AssertionFailed:iPhysicalType <= KOVOxaModelPhysicalTypeMax", __FILE__,
                  __LINE__);
  KOVOxaModelFieldModel* model = KOVOxaModelFieldModel::GetCurrentFieldModel();
  _RootHeader._Byte1 =
      (unsigned char)((iDataType << KOVOxaModelRootDataTypeShift) & KOVOxaModelRootDataTypeMask);
  _RootHeader._Word = (unsigned short)model->GetModelTag();
  _HashAndPhysicalType = (unsigned int)iPhysicalType << KOVOxaModelDataRootPhysicalTypeShift;
  ComputeHash(model->GetCurrentHasherFactorInCollection());
}

KOVOxaModelFieldModel* KOVOxaModelDataRoot::GetFieldModel() const {
  return KOVOxaModelFieldModelManager::GetFieldModelManager().GetFieldModelFromTag(GetModelTag());
}

unsigned int KOVOxaModelDataRoot::ComputeHash(const unsigned int& iBucketCount) {
  const unsigned int bucket = _DataTag % iBucketCount;
  _HashAndPhysicalType = (_HashAndPhysicalType & ~KOVOxaModelDataRootHashMask) | bucket;
  return bucket;
}

unsigned int KOVOxaModelDataRoot::Hash(const void* iDataRoot, const void*) {
  return iDataRoot ? static_cast<const KOVOxaModelDataRoot*>(iDataRoot)->GetHashBucket() : 0;
}

unsigned int KOVOxaModelDataRoot::HashFromKey(const void* iKey, const void* iBucketCount) {
  if (!iKey)
    return 0;
  return *static_cast<const unsigned int*>(iKey) % *static_cast<const unsigned int*>(iBucketCount);
}

int KOVOxaModelDataRoot::Compare(const void* iStoredDataRoot, const void* iDataRoot) {
  return iStoredDataRoot == iDataRoot ? 0 : 1;
}

int KOVOxaModelDataRoot::CompareFromKey(const void* iKey, const void* iDataRoot) {
  const KOVOxaModelDataRoot* iKOVOxaModelDataRootPtr =
      static_cast<const KOVOxaModelDataRoot*>(iDataRoot);
  if (!iKOVOxaModelDataRootPtr)
    KOVFatalError("AssertionFailed:iKOVOxaModelDataRootPtr", __FILE__, __LINE__);
  return *static_cast<const unsigned int*>(iKey) == iKOVOxaModelDataRootPtr->_DataTag ? 0 : 1;
}

unsigned int KOVOxaModelDataRoot::HashTag(const unsigned int& iTag,
                                          const unsigned int& iBucketCount) {
  return iTag % iBucketCount;
}

void KOVOxaModelDataRoot::CleanHandler(const void* iHandler) {
  if (iHandler)
    const_cast<KOVOxaModelRootHandler_KOVOxaModelDataRoot*>(
        static_cast<const KOVOxaModelRootHandler_KOVOxaModelDataRoot*>(iHandler))
        ->Nullify();
}

unsigned int KOVOxaModelDataRoot::InternalAddRef(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataRoot* data = static_cast<KOVOxaModelDataRoot*>(iObject);
  if (data->_ReferenceCount == 0xFFFFFFFFu)
    KOVFatalError("AssertionFailed:ReferenceCount < 4294967295", __FILE__, __LINE__);
  return ++data->_ReferenceCount;
}

unsigned int KOVOxaModelDataRoot::InternalRelease(KOVOxaModelRoot* iObject) {
  return --static_cast<KOVOxaModelDataRoot*>(iObject)->_ReferenceCount;
}

unsigned int KOVOxaModelDataRoot::InternalGetReferenceCount(KOVOxaModelRoot* iObject) {
  return static_cast<KOVOxaModelDataRoot*>(iObject)->_ReferenceCount;
}
