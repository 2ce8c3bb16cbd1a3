// Part of KOVOxaModelDataRoot: construction, reference counts, common fields, the collection hash
// rule, names and the very-large-models switch (the other parts are listed in its header).
#include "KOVOxaModelDataRoot.h"

#include "KOVEnv.h"
#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVString.h"

// Keeps an item's common state packed into a few words and gives the model's collection its hash
// rule. Bucket and physical type share one word, status and category another, and the data type
// sits in a header byte, so each setter masks its own part and keeps the rest. The constructor
// takes the model from the current field model, which must therefore be set beforehand; afterwards
// the item finds its model through the tag in its header. Names, user number and feature data live
// in a separate extension that is made or upgraded when one of them is first set.
unsigned char KOVOxaModelDataRoot::_RemoveDuplicateChildAtUnstream = 0;
// 0xFF means the environment has not been read yet; AllowVeryLargeModels replaces it with 0 or 1.
unsigned char KOVOxaModelDataRoot::_AllowVeryLargeModels = 0xFF;

// The count starts at 0, so a new item belongs to nobody until a reference is taken. Construction
// does not put the item into the collection; it only computes the bucket the item would have
// there.
KOVOxaModelDataRoot::KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType,
                                         const unsigned int& iTag, const KOVOxaDataType& iDataType,
                                         const int& iPhysicalType, const KOVOxaValue& iCategory)
    : KOVOxaModelRoot(iClassType), _DataTag(iTag), _ReferenceCount(0), _DataSeqNumber(0),
      _ExternalData(0), _StatusWord((unsigned int)iCategory << KOVOxaModelDataRootCategoryShift),
      _HashAndPhysicalType((unsigned int)iPhysicalType << KOVOxaModelDataRootPhysicalTypeShift) {
  _RootHeader._Byte1 = (unsigned char)(((unsigned)iDataType << KOVOxaModelRootDataTypeShift) &
                                       KOVOxaModelRootDataTypeMask);
  KOVOxaModelFieldModel* model = KOVOxaModelFieldModel::_CurrentFieldModel;
  KOVOXA_ASSERT_AT(model, "KOVOxaModelFieldModel::_CurrentFieldModel",
                   "KOVZynKernel/PrivateInterfaces/KOVOxaModelFieldModel");
  // This tag is the item's only link to its model: GetFieldModel looks the model up by it.
  _RootHeader._Word = (unsigned short)model->GetModelTag();
  KOVOXA_ASSERT_AT(model->GetModelDataCollection(), "_ModelDataCollection",
                   "KOVZynKernel/PrivateInterfaces/KOVOxaModelFieldModel");
  // The packed fields would keep truncated values that the model's per-type counts and
  // statistics then index out of range: the factory and the stream reader check first.
  KOVOXA_ASSERT((unsigned)iPhysicalType <= model->GetLastPhysicalType() &&
                    (unsigned)iPhysicalType <= KOVOxaModelPhysicalTypeMax,
                "iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType");
  // The unsigned comparison also catches a negative category, which becomes a very large number.
  KOVOXA_ASSERT((unsigned)iCategory <= KOVOxaModelDataRootCategoryMax,
                "iCategory <= KOVOxaModelDataRootCategoryMax");
  // Needs the model checked above, because the bucket depends on the present bucket count of that
  // model's collection.
  ComputeHash(model->GetCurrentHasherFactorInCollection());
}

// Short form for items without a category: it stores 0 there and takes the data type as a plain
// int.
KOVOxaModelDataRoot::KOVOxaModelDataRoot(const KOVOxaModelClassType& iClassType,
                                         unsigned int iDataTag, int iPhysicalType, int iDataType)
    : KOVOxaModelDataRoot(iClassType, iDataTag, (KOVOxaDataType)iDataType, iPhysicalType,
                          (KOVOxaValue)0) {}

KOVOxaModelDataRoot::~KOVOxaModelDataRoot() {
  _DataExtension.Nullify();
  _ParentList.Nullify();
}

// Takes the item apart while its own model is current. A locked item leaves the collection first,
// while its tag and physical type still hold their real values; only then are the fields
// overwritten with values that mark it dead. The base class part comes last.
void KOVOxaModelDataRoot::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataRoot* data = static_cast<KOVOxaModelDataRoot*>(iObject);
  KOVOxaModelFieldModel* model = data->MakeOwnModelCurrent();
  if (data->IsLocked()) {
    // The collection gives back the reference it holds without deleting; the one taken here
    // keeps the count from wrapping.
    data->_ReferenceCount++;
    model->RemoveFromModelDataCollection(data);
    // Drops both the reference taken above and whatever the removal left, so the count ends at 0
    // in every case.
    data->_ReferenceCount = 0;
    // The item dies now all the same: what it holds is released below, so nothing leaks.
  }
  // Clears the physical type to 0 but keeps the bucket.
  data->_HashAndPhysicalType &= KOVOxaModelDataRootHashMask;
  data->_RootHeader._Byte1 =
      (unsigned char)((data->_RootHeader._Byte1 & ~KOVOxaModelRootDataTypeMask) |
                      (KOVOxaDataTypeLast << KOVOxaModelRootDataTypeShift));
  data->_DataTag = 0xFFFFFFFFu;
  data->_ExternalData = 0;
  // Replaces the whole status by Displayed and Dead; the category bits above it survive.
  data->_StatusWord = (data->_StatusWord & ~KOVOxaModelDataRootStatusMask) |
                      (unsigned)(KOVOxaStatusDisplayed | KOVOxaStatusDead);
  data->_DataSeqNumber = 0;
  data->_DataExtension.Nullify();
  data->_ParentList.Nullify();
  KOVOxaModelRoot::InternalDestructor(iObject);
}

unsigned int KOVOxaModelDataRoot::InternalAddRef(KOVOxaModelRoot* iObject) {
  // The handles' inline count reaches the field at this offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(KOVOxaModelDataRoot, _ReferenceCount) ==
                    KOVOxaModelDataRootReferenceCountOffset,
                "the inline count and the data root agree on the count's place");
#pragma GCC diagnostic pop
  KOVOxaModelDataRoot* data = static_cast<KOVOxaModelDataRoot*>(iObject);
  // One more increment from 4294967295 would wrap the count to 0 and make a held item look
  // unreferenced.
  KOVOXA_ASSERT(data->_ReferenceCount != 0xFFFFFFFFu, "ReferenceCount < 4294967295");
  return ++data->_ReferenceCount;
}

// Returns the count that is left and deletes nothing itself; acting on 0 is up to the caller. The
// caller must hold a reference, since a decrement from 0 would wrap to 4294967295.
unsigned int KOVOxaModelDataRoot::InternalRelease(KOVOxaModelRoot* iObject) {
  return --static_cast<KOVOxaModelDataRoot*>(iObject)->_ReferenceCount;
}

unsigned int KOVOxaModelDataRoot::InternalGetReferenceCount(KOVOxaModelRoot* iObject) {
  return static_cast<KOVOxaModelDataRoot*>(iObject)->_ReferenceCount;
}

KOVOxaModelFieldModel* KOVOxaModelDataRoot::GetFieldModel() const {
  return KOVOxaModelFieldModelManager::GetFieldModelManager().GetFieldModelFromTag(GetModelTag());
}

KOVOxaModelFieldModel* KOVOxaModelDataRoot::OwnFieldModel() const {
  // Most calls find their own model current already: a model tag names one registered model.
  KOVOxaModelFieldModel* current = KOVOxaModelFieldModel::_CurrentFieldModel;
  // Comparing tags avoids the manager's lookup; with no current model, or another one, the lookup
  // is done.
  if (current && current->GetModelTag() == GetModelTag())
    return current;
  return GetFieldModel();
}

// The former current model is not restored, so a caller that still needs it must save it first.
KOVOxaModelFieldModel* KOVOxaModelDataRoot::MakeOwnModelCurrent() const {
  KOVOxaModelFieldModel* model = OwnFieldModel();
  KOVOxaModelFieldModel::_CurrentFieldModel = model;
  return model;
}

// ---- Common fields.

HRESULT KOVOxaModelDataRoot::SetModelTag(unsigned short iModelTag) {
  KOVOXA_GUARD;
  {
    // After the model tags wrap, a registered model may hold a tag at or above the last tag.
    KOVOXA_ASSERT(
        iModelTag < KOVOxaModelFieldModel::GetModelLastTag() ||
            KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(iModelTag),
        "iModelTag >= 0 && iModelTag < KOVOxaModelFieldModel::GetModelLastTag()");
    // A check refuses when its condition is true, the reverse of an assert. A locked item sits in
    // the collection of the model its tag names, so changing the tag there would make it look for
    // itself in another model.
    KOVOXA_CHECK(IsLocked(), KOVOxaErrorTypeINVALID_CONDITION, "IsLocked()");
    _RootHeader._Word = iModelTag;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Keeps only the low four bits of the type, without a check: 0x13 would be stored as 3. The other
// bits of the header byte are left alone.
HRESULT KOVOxaModelDataRoot::SetDataType(const KOVOxaDataType& iDataType) {
  _RootHeader._Byte1 =
      (unsigned char)((_RootHeader._Byte1 & ~KOVOxaModelRootDataTypeMask) |
                      (((unsigned)iDataType & 0x0F) << KOVOxaModelRootDataTypeShift));
  return S_OK;
}

KOVOxaValue KOVOxaModelDataRoot::GetDataCategory() const {
  KOVOXA_ASSERT(!IsA(KOVOxaModelClassTypeDataRootCharac),
                "!IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))");
  // The category fills the top of the word, so the shift alone drops the status bits.
  return (KOVOxaValue)(_StatusWord >> KOVOxaModelDataRootCategoryShift);
}

HRESULT KOVOxaModelDataRoot::SetDataCategory(const KOVOxaValue& iCategory) {
  KOVOXA_GUARD;
  {
    KOVOXA_ASSERT(!IsA(KOVOxaModelClassTypeDataRootCharac),
                  "!IsA(KOVOxaModelClassType(KOVOxaModelDataRootCharac))");
    // A category beyond the 6-bit field would be stored truncated.
    KOVOXA_CHECK((unsigned)iCategory > KOVOxaModelDataRootCategoryMax,
                 KOVOxaErrorTypeINVALID_CONDITION, "iCategory > KOVOxaModelDataRootCategoryMax");
    _StatusWord = (_StatusWord & KOVOxaModelDataRootStatusMask) |
                  ((unsigned)iCategory << KOVOxaModelDataRootCategoryShift);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The reference returned is to one static shared by all items, and the next call on any item
// overwrites it; copy the value before calling again.
const int& KOVOxaModelDataRoot::GetDataExternalTag() const {
  static int aDataExternalTag = 0;
  aDataExternalTag = (int)(uint32_t)(_ExternalData & 0xFFFFFFFFu);
  return aDataExternalTag;
}

// Replaces all status bits at once, whereas Check and UnCheck change a single one. The category in
// the same word is kept.
HRESULT KOVOxaModelDataRoot::SetDataStatus(const KOVOxaStatus& iDataStatus) {
  KOVOXA_ASSERT_AT((unsigned)iDataStatus <= (unsigned)KOVOxaStatusAll,
                   "iDataStatus <= KOVOxaStatusAll",
                   "KOVZynKernel/ProtectedInterfaces/KOVOxaModelDataRoot");
  _StatusWord = (_StatusWord & ~KOVOxaModelDataRootStatusMask) | ((unsigned)iDataStatus & 0xFFFF);
  return S_OK;
}

HRESULT KOVOxaModelDataRoot::Check() {
  SetStatusBits(KOVOxaStatusCheck);
  return S_OK;
}

HRESULT KOVOxaModelDataRoot::UnCheck() {
  ClearStatusBits(KOVOxaStatusCheck);
  return S_OK;
}

// Changes the type and, for a locked item, moves it from one type to the other in the model's
// per-type statistics. All refusals come before the first change, so a refused call leaves both
// item and model as they were.
HRESULT KOVOxaModelDataRoot::SetPhysicalType(const int& iPhysicalType) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* m = GetFieldModel();
    const unsigned int LastPhysicalType = m->GetLastPhysicalType();
    KOVOXA_CHECK(!(iPhysicalType >= 0 && (unsigned)iPhysicalType <= LastPhysicalType),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iPhysicalType >= 0 && iPhysicalType <= LastPhysicalType)");
    // The field keeps 14 bits: a larger number would be stored truncated while the counts move
    // to the untruncated type.
    KOVOXA_CHECK((unsigned)iPhysicalType > KOVOxaModelPhysicalTypeMax, KOVOxaErrorTypeBAD_P_TYPE,
                 "iPhysicalType > KOVOxaModelPhysicalTypeMax");
    const unsigned int oldType = (unsigned)GetPhysicalType();
    const unsigned int newType = (unsigned)iPhysicalType;
    // Only items in the collection are counted by type. Setting the same type again must not touch
    // the counts either.
    if (IsLocked() && oldType != newType) {
      KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this);
      const unsigned int i = (unsigned)m->FindInModelDataCollection(self);
      // Row 0 holds the number of items of each type, row 1 the lowest collection index at which
      // the type occurs.
      unsigned int* count = m->_ModelPhysicalTypeInstance[0];
      unsigned int* first = m->_ModelPhysicalTypeInstance[1];
      if (oldType <= LastPhysicalType && count[oldType] > 0) {
        --count[oldType];
        m->UpdateMemberList(oldType, 1);
      }
      ++count[newType];
      // With a count of 1 the stored index is left over from earlier members and is overwritten
      // whatever it says. Otherwise the lower one wins: if the first index is 40 and this item is
      // at 12, it becomes 12.
      if (count[newType] == 1 || first[newType] > i)
        first[newType] = i;
      m->UpdateMemberList(newType, 0);
    }
    // The field is written last, so the item still shows its old type while the member lists are
    // updated.
    _HashAndPhysicalType = (_HashAndPhysicalType & KOVOxaModelDataRootHashMask) |
                           (newType << KOVOxaModelDataRootPhysicalTypeShift);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

KOVOxaModelDataRootCharac* KOVOxaModelDataRoot::GetModelCharacteristic() const {
  // Both tests are needed: SetDataType can change the stored type without changing the class, and
  // the cast holds only for the class.
  if (GetDataType() == KOVOxaDataTypeCharac && IsA(KOVOxaModelClassTypeDataRootCharac))
    return (KOVOxaModelDataRootCharac*)this;
  return nullptr;
}

// ---- Collection hash rule.

unsigned int KOVOxaModelDataRoot::ComputeHash(const unsigned int& iBucketCount) {
  // With tag 1007 and 100 buckets the bucket is 7. The count must not be 0, and the bucket must
  // fit under the hash mask or it would spill into the physical type.
  const unsigned int bucket = _DataTag % iBucketCount;
  _HashAndPhysicalType = (_HashAndPhysicalType & ~KOVOxaModelDataRootHashMask) | bucket;
  return bucket;
}

// Returns the bucket stored by ComputeHash and ignores the bucket count. When the collection's
// bucket count changes, its items must go through ComputeHash again, or lookups by key will search
// other buckets than those the items are in.
unsigned int KOVOxaModelDataRoot::Hash(const void* iDataRoot, const void*) {
  return iDataRoot ? static_cast<const KOVOxaModelDataRoot*>(iDataRoot)->GetHashBucket() : 0;
}

// Computes the bucket afresh from a tag. It must remain the same modulo as in ComputeHash and
// HashTag, or an item stored by one would not be found by the other.
unsigned int KOVOxaModelDataRoot::HashFromKey(const void* iKey, const void* iBucketCount) {
  if (!iKey)
    return 0;
  return *static_cast<const unsigned int*>(iKey) % *static_cast<const unsigned int*>(iBucketCount);
}

// Compares identity, not tags: two items with equal tags still differ. As in CompareFromKey, 0
// means a match.
int KOVOxaModelDataRoot::Compare(const void* iStoredDataRoot, const void* iDataRoot) {
  return iStoredDataRoot == iDataRoot ? 0 : 1;
}

int KOVOxaModelDataRoot::CompareFromKey(const void* iKey, const void* iDataRoot) {
  const KOVOxaModelDataRoot* iKOVOxaModelDataRootPtr =
      static_cast<const KOVOxaModelDataRoot*>(iDataRoot);
  KOVOXA_ASSERT(iKOVOxaModelDataRootPtr, "iKOVOxaModelDataRootPtr");
  return *static_cast<const unsigned int*>(iKey) == iKOVOxaModelDataRootPtr->_DataTag ? 0 : 1;
}

unsigned int KOVOxaModelDataRoot::HashTag(const unsigned int& iTag,
                                          const unsigned int& iBucketCount) {
  return iTag % iBucketCount;
}

// Empties a handle the caller knows only as an untyped pointer, which gives up the reference it
// holds; a null pointer is ignored.
void KOVOxaModelDataRoot::CleanHandler(const void* iHandler) {
  if (iHandler)
    const_cast<KOVOxaModelRootHandler_KOVOxaModelDataRoot*>(
        static_cast<const KOVOxaModelRootHandler_KOVOxaModelDataRoot*>(iHandler))
        ->Nullify();
}

// ---- Names, user number and feature data.

const char* KOVOxaModelDataRoot::GetDataSolverName() const {
  return _DataExtension.IsNull() ? nullptr : _DataExtension.GetAccess()->GetDataSolverName();
}

const char* KOVOxaModelDataRoot::GetDataUserName() const {
  return _DataExtension.IsNull() ? nullptr : _DataExtension.GetAccess()->GetDataUserName();
}

// Without an extension the answer is 0, the same as for a user number set to 0. None of the
// getters here makes an extension.
int KOVOxaModelDataRoot::GetDataUserNumber() const {
  return _DataExtension.IsNull() ? 0 : _DataExtension.GetAccess()->GetDataUserNumber();
}

HRESULT KOVOxaModelDataRoot::GetFeatureInfos(short& oFeature, unsigned int& oInfo) const {
  if (_DataExtension.IsNull()) {
    oFeature = 0;
    oInfo = 0;
    return S_OK;
  }
  return _DataExtension.GetAccess()->GetFeatureInfos(oFeature, oInfo);
}

HRESULT KOVOxaModelDataRoot::GetFeaturePointer(void*& oPointer) const {
  if (_DataExtension.IsNull()) {
    oPointer = nullptr;
    return S_OK;
  }
  return _DataExtension.GetAccess()->GetFeaturePointer(oPointer);
}

// Makes sure the extension can hold header data (names and user number) when iHeader is non-zero,
// or feature data when it is 0. An extension that already can is kept.
HRESULT KOVOxaModelDataRoot::UpgradeDataExtension(int iHeader) {
  KOVOxaModelDataExtension* held = _DataExtension.GetAccess();
  if (held && (iHeader ? held->HasHeaderData() : held->HasFeatureData()))
    return S_OK;
  // The new extension comes from the item's own model's pools.
  MakeOwnModelCurrent();
  KOVOxaModelDataExtension* upgraded;
  // With nothing held, the new extension holds just the kind asked for. A plain one is replaced by
  // that kind. Otherwise the held one has only the other kind, so both are needed: an item with a
  // user name that now gets feature infos ends with a HeaderFeature extension.
  if (!held)
    upgraded = iHeader ? (KOVOxaModelDataExtension*)new KOVOxaModelDataExtensionHeader()
                       : (KOVOxaModelDataExtension*)new KOVOxaModelDataExtensionFeature();
  else if (held->IsA(KOVOxaModelClassTypeDataExtension))
    upgraded = iHeader
                   ? (KOVOxaModelDataExtension*)new KOVOxaModelDataExtensionHeader(_DataExtension)
                   : (KOVOxaModelDataExtension*)new KOVOxaModelDataExtensionFeature(_DataExtension);
  else
    upgraded = new KOVOxaModelDataExtensionHeaderFeature(_DataExtension);
  // Assigned only once the new extension has been built from the old one, which this handle keeps
  // alive until here.
  _DataExtension = upgraded;
  return S_OK;
}

HRESULT KOVOxaModelDataRoot::SetDataSolverName(const char* iName) {
  // Must come first: it guarantees a non-null extension for the access below.
  UpgradeDataExtension(1);
  return _DataExtension.GetAccess()->SetDataSolverName(iName, GetFieldModel());
}

HRESULT KOVOxaModelDataRoot::SetDataUserName(const char* iName) {
  UpgradeDataExtension(1);
  return _DataExtension.GetAccess()->SetDataUserName(iName, GetFieldModel());
}

HRESULT KOVOxaModelDataRoot::SetDataUserNumber(const int& iNumber) {
  UpgradeDataExtension(1);
  return _DataExtension.GetAccess()->SetDataUserNumber(iNumber);
}

HRESULT KOVOxaModelDataRoot::SetFeatureInfos(short iFeature, unsigned int iInfo) {
  UpgradeDataExtension(0);
  return _DataExtension.GetAccess()->SetFeatureInfos(iFeature, iInfo);
}

HRESULT KOVOxaModelDataRoot::SetFeaturePointer(void* iPointer) {
  UpgradeDataExtension(0);
  return _DataExtension.GetAccess()->SetFeaturePointer(iPointer);
}

// ---- The very-large-models switch.

unsigned char KOVOxaModelDataRoot::AllowVeryLargeModels() {
  // The environment is read once per process, so later changes to it have no effect. AddApplyTo
  // asks for each tag in its array, and then gets the kept answer.
  if (_AllowVeryLargeModels != 0xFF)
    return _AllowVeryLargeModels;
  // Settled as 0 before anything is read, so every early return leaves a decided value.
  _AllowVeryLargeModels = 0;
  const char* value = KOVGetEnv("KOVOxaAllowVeryLargeModels");
  if (!value)
    return 0;
  int n = 0;
  KOVUnicodeString text(value);
  const int r = text.ConvertToNum(&n, "%d");
  // The switch goes on for a value that converts to 0, and stays off for 1 or any other number. As
  // n starts at 0, the result of the conversion is tested too, to tell a real 0 from text that
  // gave no number.
  if (r != 0 && n == 0)
    _AllowVeryLargeModels = 1;
  return _AllowVeryLargeModels;
}
