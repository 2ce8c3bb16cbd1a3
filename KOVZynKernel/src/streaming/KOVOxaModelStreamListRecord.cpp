// The list records of phase 1: children and apply-to targets by data tag.
#include "KOVOxaModelStreamEngine.h"

#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaStream.h"
#include "streaming/KOVOxaListRecordArrays.h"
#include "streaming/KOVOxaLiveDataWalk.h"
#include "streaming/KOVOxaRecordFields.h"
#include "streaming/KOVOxaStepReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {
using DataHandle = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListHandle = KOVOxaModelRootHandler_KOVOxaModelList;

const int kEndMark = -1;
// The revision of R000 streams whose targets are stored in the layout of R001.
const int kRevisionOfLayoutA = 60206;
// Bytes of the smallest entry of each list as stored: a child tag; a local target in the
// layout with flags (flag, tag, number, qualifier); one in the layout without.
const unsigned int kChildBytes = 4;
const unsigned int kLayoutATargetBytes = 16;
const unsigned int kLayoutBTargetBytes = 12;
// Entries allocated at first at the most; longer lists grow as they are read.
const unsigned int kFirstChunk = 1024;

const char kNotATargetText[] =
    "!aCurrentRoot->IsAKindOf(KOVOxaModelClassType(KOVOxaModelListElementTarget))";

// A stored count only bounds what a record holds (dead elements are counted, not written): the
// arrays start at what the bytes left can hold, and at one chunk at the most, and grow with
// what is read, so a corrupt count allocates nothing large.
unsigned int FirstCapacity(KOVOxaStepReader& iStream, unsigned int iCount,
                           unsigned int iEntryBytes) {
  unsigned long long remaining = 0;
  unsigned long long bound = kFirstChunk;
  // Divided only when the bytes left are fewer than a chunk's: most records are far from the end.
  if (iStream.GetRemaining(remaining) == S_OK && remaining < bound * iEntryBytes)
    bound = remaining / iEntryBytes;
  return (unsigned int)std::min<unsigned long long>(iCount, bound);
}

// The next capacity of arrays that hold iCapacity entries, bounded by the stored count.
unsigned int GrownCapacity(unsigned int iCapacity, unsigned int iCount) {
  return (unsigned int)std::min<unsigned long long>(iCount, 2ull * iCapacity + kFirstChunk);
}

// Room for iCapacity + 1 entries in ioArray, whose first iHeld entries are kept; an allocation
// that fails records its error type with the array's name as text.
template <class T>
HRESULT ReserveEntries(T*& ioArray, unsigned int iHeld, unsigned int iCapacity, const char* iName,
                       const char* iTypeName) {
  KOVOXA_GUARD;
  T* aNew = nullptr;
  {
    const unsigned long long count = (unsigned long long)iCapacity + 1;
    const KOVOxaErrorType allocated = count > (unsigned long long)INT_MAX
                                          ? KOVOxaErrorTypeBAD_ALLOCATION_LENGTH
                                          : KOVOxaMalloc(&aNew, (unsigned int)sizeof(T), (int)count,
                                                         10, iName, __FILE__, __LINE__, iTypeName);
    KOVOXA_CHECK(allocated != KOVOxaErrorTypeOK, allocated, iName);
    if (iHeld)
      std::memcpy(aNew, ioArray, iHeld * sizeof(T));
    if (ioArray)
      KOVOxaFree(&ioArray, iName);
    ioArray = aNew;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class T> void ReleaseEntries(T*& ioArray, const char* iName) {
  if (ioArray)
    KOVOxaFree(&ioArray, iName);
}

// The children's tags of the records, room for Capacity + 1 (none while Capacity is -1). A
// record that fits in what an earlier one left allocates nothing; an array of more than a first
// chunk is freed once its tags are bound, and on every way out of the record.
struct ChildTags {
  ~ChildTags() { Release(); }
  void Release() {
    ReleaseEntries(Tags, "Tags");
    Capacity = -1;
  }
  void Trim() {
    if (Capacity > (long long)kFirstChunk)
      Release();
  }
  HRESULT Reserve(unsigned int iHeld, unsigned int iCapacity) {
    if ((long long)iCapacity <= Capacity)
      return S_OK;
    if (FAILED(ReserveEntries(Tags, iHeld, iCapacity, "Tags", "KOVINT32")))
      return E_FAIL;
    Capacity = iCapacity;
    return S_OK;
  }
  int* Tags = nullptr;
  long long Capacity = -1;
};

// The apply-to targets of the records in the five arrays that AddApplyTo takes, kept and freed
// as the children's tags are.
struct Targets {
  ~Targets() { Release(); }
  void Release() {
    ReleaseEntries(Tags, "Tags");
    ReleaseEntries(ApplyTypes, "ApplyTypes");
    ReleaseEntries(ApplyNumbers, "ApplyNumbers");
    ReleaseEntries(ApplyModelIDs, "ApplyModelIDs");
    ReleaseEntries(ApplyQualifiers, "ApplyQualifiers");
    Capacity = -1;
  }
  void Trim() {
    if (Capacity > (long long)kFirstChunk)
      Release();
  }
  HRESULT Reserve(unsigned int iHeld, unsigned int iCapacity) {
    if ((long long)iCapacity <= Capacity)
      return S_OK;
    // Arrays that a failure leaves short are all grown again by the next record.
    Capacity = -1;
    if (FAILED(ReserveEntries(Tags, iHeld, iCapacity, "Tags", "KOVINT32")) ||
        FAILED(ReserveEntries(ApplyTypes, iHeld, iCapacity, "ApplyTypes", "KOVINT32")) ||
        FAILED(ReserveEntries(ApplyNumbers, iHeld, iCapacity, "ApplyNumbers", "KOVUINT32")) ||
        FAILED(ReserveEntries(ApplyModelIDs, iHeld, iCapacity, "ApplyModelIDs", "KOVINT32")) ||
        FAILED(ReserveEntries(ApplyQualifiers, iHeld, iCapacity, "ApplyQualifiers",
                              "KOVOxaApplyQualifier")))
      return E_FAIL;
    Capacity = iCapacity;
    return S_OK;
  }
  int* Tags = nullptr;
  int* ApplyTypes = nullptr;
  unsigned int* ApplyNumbers = nullptr;
  int* ApplyModelIDs = nullptr;
  KOVOxaApplyQualifier* ApplyQualifiers = nullptr;
  long long Capacity = -1;
};

// The element data of an apply-to list as a target, or null when it is none.
const KOVOxaModelListElementTarget* AsTarget(const KOVOxaModelRoot* iData) {
  if (!iData->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return nullptr;
  return static_cast<const KOVOxaModelListElementTarget*>(iData);
}
} // namespace

// The arrays of the list records read by one engine, kept from one record to the next.
struct KOVOxaListRecordArrays {
  ChildTags Children;
  Targets ApplyTargets;
};

namespace {
// Frees the large arrays of a record on every way out of it.
struct TrimOnExit {
  ~TrimOnExit() {
    Arrays.Children.Trim();
    Arrays.ApplyTargets.Trim();
  }
  KOVOxaListRecordArrays& Arrays;
};
} // namespace

void KOVOxaReleaseListRecordArrays(KOVOxaListRecordArrays*& ioArrays) {
  delete ioArrays;
  ioArrays = nullptr;
}

HRESULT
KOVOxaModelStreamEngine::WriteListRecord(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iDataRoot.IsNull(), KOVOxaErrorTypeNULL_POINTER,
                 "iDataRootPtr = iDataRoot.operator KOVOxaModelDataRoot*()");
    const KOVOxaModelDataRoot* iDataRootPtr = iDataRoot.GetAccess();
    const KOVOxaDataType aDataType = iDataRootPtr->GetDataType();
    // Only sets and entities have the two lists; the model refuses the others without a
    // recorded error. A null list is the shared empty one, which an item without a list of its
    // own is handed.
    KOVOXA_CALL(aDataType > KOVOxaDataTypeEntity ? E_FAIL : S_OK);
    const KOVOxaModelList* aChildrenList = iDataRootPtr->GetChildrenList();
    ListHandle anApplyHandle;
    if (iDataRootPtr->HadApplyTo()) {
      KOVOXA_CALL(iDataRootPtr->GetApplyList(anApplyHandle, KOVOxaListTypeApplyTo));
      KOVOXA_CHECK(anApplyHandle.IsNull(), KOVOxaErrorTypeNULL_POINTER, "anApplyList");
    }
    const KOVOxaModelList* anApplyList = anApplyHandle.GetAccess();
    if (!KOVOxaLiveDataWalk::HasLiveData(aChildrenList) &&
        !KOVOxaLiveDataWalk::HasLiveData(anApplyList))
      return S_OK;

    // The fields go out in runs, each handed over before a check that can fail.
    KOVOxaRecordFields aFields(_Agent.GetStream());
    KOVOXA_CALL(aFields.Add(aDataType));
    KOVOXA_CALL(aFields.Add((int)iDataRootPtr->GetDataTag()));
    // The count takes the dead children in; their tags are not written.
    KOVOXA_CALL(aFields.Add((int)KOVOxaLiveDataWalk::Length(aChildrenList)));
    KOVOxaLiveDataWalk aChildren(aChildrenList);
    for (const KOVOxaModelRoot* aChild = aChildren.Next(); aChild; aChild = aChildren.Next())
      KOVOXA_CALL(aFields.Add((int)static_cast<const KOVOxaModelDataRoot*>(aChild)->GetDataTag()));
    KOVOXA_CALL(aFields.Add(kEndMark));
    if (aDataType != KOVOxaDataTypeEntity) {
      KOVOXA_CALL(aFields.Flush());
      return S_OK;
    }

    KOVOXA_CALL(aFields.Add((int)KOVOxaLiveDataWalk::Length(anApplyList)));
    KOVOXA_CALL(aFields.Flush());
    // One position for the whole list, from its first element, dead or not.
    KOVOxaPosition ApplyPosition = KOVOxaPositionLast;
    const KOVOxaModelListElement* aFirst = anApplyList ? anApplyList->FirstElement() : nullptr;
    if (const KOVOxaModelRoot* aFirstData =
            aFirst ? aFirst->GetElementData(anApplyList->GetListType()) : nullptr) {
      const KOVOxaModelListElementTarget* anApply = AsTarget(aFirstData);
      KOVOXA_CHECK(!anApply, KOVOxaErrorTypeINVALID_CONDITION, kNotATargetText);
      KOVOXA_CHECK((ApplyPosition = anApply->GetPosition()) == KOVOxaPositionLast,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "(ApplyPosition = (anApply = aCurrentRoot)->GetPosition()) == "
                   "KOVOxaPositionLast");
    }
    KOVOXA_CALL(aFields.Add(ApplyPosition));
    KOVOxaLiveDataWalk anApplies(anApplyList);
    for (const KOVOxaModelRoot* aCurrentRoot = anApplies.Next(); aCurrentRoot;
         aCurrentRoot = anApplies.Next()) {
      KOVOXA_CALL(aFields.Flush());
      const KOVOxaModelListElementTarget* anApply = AsTarget(aCurrentRoot);
      KOVOXA_CHECK(!anApply, KOVOxaErrorTypeINVALID_CONDITION, kNotATargetText);
      const int anExternal = anApply->GetTargetType() != KOVOxaModelListTargetTypeStrong ? 1 : 0;
      KOVOXA_CALL(aFields.Add(anExternal));
      KOVOXA_CALL(aFields.Flush());
      int ApplyDataTag;
      KOVOXA_CHECK((ApplyDataTag = anApply->GetTargetDataTag()) == -1,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "(ApplyDataTag = anApply->GetTargetDataTag()) == -1");
      KOVOXA_CALL(aFields.Add(ApplyDataTag));
      if (anExternal) {
        KOVOXA_CALL(aFields.Flush());
        int ApplyDataModelID;
        KOVOXA_CHECK((ApplyDataModelID = anApply->GetTargetFieldModelID()) == -1,
                     KOVOxaErrorTypeINVALID_CONDITION,
                     "(ApplyDataModelID = anApply->GetTargetFieldModelID()) == -1");
        KOVOXA_CALL(aFields.Add(ApplyDataModelID));
      }
      unsigned int aNumber = 0;
      KOVOxaApplyQualifier aQualifier = KOVOxaApplyQualifierLast;
      if (anApply->IsPositioned()) {
        KOVOXA_CALL(aFields.Flush());
        KOVOXA_CHECK(ApplyPosition != anApply->GetPosition(), KOVOxaErrorTypeINVALID_CONDITION,
                     "ApplyPosition != anApply->GetPosition()");
        aNumber = anApply->GetPositionNumber();
        aQualifier = anApply->GetPositionQualifier();
      }
      KOVOXA_CALL(aFields.Add(aNumber));
      KOVOXA_CALL(aFields.Add(aQualifier));
    }
    KOVOXA_CALL(aFields.Add(kEndMark));
    KOVOXA_CALL(aFields.Flush());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelStreamEngine::ReadListRecord(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                                        KOVOxaModelFieldModel* iFieldModel,
                                        unsigned int& ioListItemCount) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iDataRoot.IsNull(), KOVOxaErrorTypeNULL_POINTER, "iDataRootPtr");
    if (!_ListRecordArrays)
      KOVOXA_CHECK(!(_ListRecordArrays = new (std::nothrow) KOVOxaListRecordArrays),
                   KOVOxaErrorTypeBAD_ALLOCATION, "_ListRecordArrays");
    const TrimOnExit aTrim{*_ListRecordArrays};
    ChildTags& aChildren = _ListRecordArrays->Children;
    Targets& aTargets = _ListRecordArrays->ApplyTargets;
    KOVOxaModelDataRoot* iDataRootPtr = iDataRoot.GetAccess();
    KOVOxaStepReader aStream(_Agent);
    const unsigned char anR000 = IsR000();
    // R001 turns stored linked-model indexes into IDs of the table of the model being read,
    // which the item's own table must be: the targets are bound in the item's model.
    KOVOxaModelFieldModel* myFieldModel = iDataRootPtr->OwnFieldModel();
    KOVOXA_CHECK(!anR000 && myFieldModel != iFieldModel, KOVOxaErrorTypeINVALID_CONDITION,
                 "iDataRootPtr->GetFieldModel() != iFieldModel");
    const char* aBoundText =
        anR000 ? "iTmpNumberOfTag >= iNumberOfTag" : "iTmpNumberOfListItem >= iNumberOfListItem";

    unsigned int iNumberOfTag = 0;
    KOVOXA_CALL(aStream.Read(iNumberOfTag));
    unsigned int aCapacity = FirstCapacity(aStream, iNumberOfTag, kChildBytes);
    KOVOXA_CALL(aChildren.Reserve(0, aCapacity));
    unsigned int iTmpNumberOfTag = 0;
    int aTag = 0;
    KOVOXA_CALL(aStream.Read(aTag));
    while (aTag != kEndMark) {
      KOVOXA_CHECK(iTmpNumberOfTag >= iNumberOfTag, KOVOxaErrorTypeINVALID_CONDITION, aBoundText);
      if (iTmpNumberOfTag == aCapacity)
        KOVOXA_CALL(
            aChildren.Reserve(iTmpNumberOfTag, aCapacity = GrownCapacity(aCapacity, iNumberOfTag)));
      aChildren.Tags[iTmpNumberOfTag++] = aTag;
      KOVOXA_CALL(aStream.Read(aTag));
    }
    KOVOXA_CALL(iDataRootPtr->AddChildren(iTmpNumberOfTag, aChildren.Tags));
    aChildren.Trim();
    ioListItemCount = iTmpNumberOfTag;
    if (iDataRootPtr->GetDataType() != KOVOxaDataTypeEntity)
      return S_OK;

    unsigned int iNumberOfListItem = 0;
    KOVOXA_CALL(aStream.Read(iNumberOfListItem));
    KOVOxaPosition aPosition = KOVOxaPositionLast;
    KOVOXA_CALL(aStream.Read(aPosition));
    aPosition = KOVOxaConvertEnum(aPosition, 0, nullptr);
    const unsigned char aLayoutA = !anR000 || _Agent.GetRevision() == kRevisionOfLayoutA;
    aCapacity = FirstCapacity(aStream, iNumberOfListItem,
                              aLayoutA ? kLayoutATargetBytes : kLayoutBTargetBytes);
    KOVOXA_CALL(aTargets.Reserve(0, aCapacity));
    // Material models hold no proxies: their targets are all local.
    const unsigned char aFindProxies =
        !aLayoutA && myFieldModel->GetModelType() != KOVSimulationFieldModelType_Material;
    unsigned int iTmpNumberOfListItem = 0;
    int aFirst = 0; // the flag in layout A, the tag in layout B; -1 ends the list
    KOVOXA_CALL(aStream.Read(aFirst));
    while (aFirst != kEndMark) {
      KOVOXA_CHECK(iTmpNumberOfListItem >= iNumberOfListItem, KOVOxaErrorTypeINVALID_CONDITION,
                   aBoundText);
      if (iTmpNumberOfListItem == aCapacity)
        KOVOXA_CALL(aTargets.Reserve(iTmpNumberOfListItem,
                                     aCapacity = GrownCapacity(aCapacity, iNumberOfListItem)));
      int anApplyType = 0;
      int anApplyTag = aFirst;
      int aModelID = -1;
      if (aLayoutA) {
        anApplyType = aFirst;
        KOVOXA_CALL(aStream.Read(anApplyTag));
        if (anApplyType == 1) {
          int aStoredModel = -1;
          KOVOXA_CALL(aStream.Read(aStoredModel));
          if (anR000) {
            aModelID = aStoredModel;
          } else {
            KOVOXA_CALL(GetSectionLinkedModelID(aStoredModel, aModelID));
          }
        }
      }
      unsigned int aNumber = 0;
      KOVOxaApplyQualifier aQualifier = KOVOxaApplyQualifierLast;
      KOVOXA_CALL(aStream.Read(aNumber));
      KOVOXA_CALL(aStream.Read(aQualifier));
      aQualifier = KOVOxaConvertEnum(aQualifier, 0, nullptr);
      if (aFindProxies) {
        // Older streams name a proxy where the target is the item of a linked model that it
        // designates.
        DataHandle anApplyOnProxy;
        KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)anApplyTag, anApplyOnProxy,
                                                       myFieldModel));
        KOVOXA_CHECK(anApplyOnProxy.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                     "anApplyOnProxy.IsNull()");
        const unsigned int aLinked = KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer;
        if ((anApplyOnProxy->GetDataStatus() & aLinked) == aLinked) {
          const KOVOxaExternalLink* anExternalLink;
          KOVOXA_CHECK(!(anExternalLink = static_cast<const KOVOxaExternalLink*>(
                             anApplyOnProxy->GetDataExternal())),
                       KOVOxaErrorTypeNULL_POINTER,
                       "anExternalLink = "
                       "(KOVOxaExternalLink*)anApplyOnProxy->GetDataExternal()");
          KOVOXA_CHECK(anExternalLink->GetType() != KOVOxaExternalLinkTypeTo,
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "anExternalLink->GetType() != KOVOxaExternalLinkTypeTo");
          KOVOxaExplicitTag aDesignated;
          KOVOXA_CALL(anExternalLink->GetTag(aDesignated));
          anApplyType = 1;
          anApplyTag = (int)aDesignated._DataTag;
          aModelID = aDesignated._ModelID;
        }
      }
      aTargets.ApplyTypes[iTmpNumberOfListItem] = anApplyType;
      aTargets.Tags[iTmpNumberOfListItem] = anApplyTag;
      aTargets.ApplyModelIDs[iTmpNumberOfListItem] = aModelID;
      aTargets.ApplyNumbers[iTmpNumberOfListItem] = aNumber;
      aTargets.ApplyQualifiers[iTmpNumberOfListItem] = aQualifier;
      ++iTmpNumberOfListItem;
      KOVOXA_CALL(aStream.Read(aFirst));
    }
    // No targets: all the call would do is make the item's model current, which it is already
    // when the children were bound.
    if (iTmpNumberOfListItem || KOVOxaModelFieldModel::_CurrentFieldModel != myFieldModel)
      KOVOXA_CALL(iDataRootPtr->AddApplyTo(iTmpNumberOfListItem, aTargets.ApplyTypes, aTargets.Tags,
                                           aTargets.ApplyModelIDs, aTargets.ApplyNumbers, aPosition,
                                           aTargets.ApplyQualifiers));
    ioListItemCount += iTmpNumberOfListItem;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
