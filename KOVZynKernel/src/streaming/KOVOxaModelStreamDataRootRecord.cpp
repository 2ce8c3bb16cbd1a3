// The set and entity record of phase 0 in both engines, the start of a characteristic record
// (solver name and status), and the hand-over of phase 1 to the list and characteristic records.
#include "KOVIZynMeshProvider.h"
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaStream.h"
#include "streaming/KOVOxaLiveDataWalk.h"
#include "streaming/KOVOxaRecordFields.h"
#include "streaming/KOVOxaStepReader.h"

namespace {
// The built-in combined physical types (load, mass, restraint): their entities designate a set
// by their external tag.
bool IsCombinedType(int iPhysicalType) {
  return iPhysicalType >= KOVOxaPhysicalTypeCombinedLoad &&
         iPhysicalType <= KOVOxaPhysicalTypeCombinedRestraint;
}

bool IsMeshCategory(KOVOxaValue iCategory) {
  return iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement;
}

// The solver name, given to the item when it is not empty, then the stored status.
HRESULT ReadSolverNameAndStatus(KOVOxaStepReader& ioStream, KOVOxaModelDataRoot* ioDataRootPtr,
                                int& oStatus) {
  KOVOXA_GUARD;
  {
    const char* aName = nullptr;
    KOVOXA_CALL(ioStream.ReadName(aName));
    if (aName)
      KOVOXA_CALL(ioDataRootPtr->SetDataSolverName(aName));
    KOVOXA_CALL(ioStream.Read(oStatus));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The 26 status bits of the item; the model refuses (and would stop on) a status beyond its
// flags.
HRESULT SetReadStatus(KOVOxaModelDataRoot* ioDataRootPtr, int iStatus) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK((unsigned int)iStatus > (unsigned int)KOVOxaStatusAll,
                 KOVOxaErrorTypeINVALID_CONDITION, "S > KOVOxaStatusAll");
    KOVOXA_CALL(ioDataRootPtr->SetDataStatus((KOVOxaStatus)iStatus));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Adds the length of the list, dead elements included, when it holds one that is not dead (a
// null list is the empty one).
void CountListItems(const KOVOxaModelList* iList, unsigned int& ioListItemCount) {
  if (KOVOxaLiveDataWalk::HasLiveData(iList))
    ioListItemCount += KOVOxaLiveDataWalk::Length(iList);
}

// A feature or header-feature extension carries the feature infos.
bool HasFeatureExtension(const KOVOxaModelDataRoot* iDataRootPtr) {
  const KOVOxaModelDataExtension* anExtension = iDataRootPtr->GetDataExtension();
  if (!anExtension)
    return false;
  const KOVOxaModelClassType aType = anExtension->GetClassType();
  return aType == KOVOxaModelClassTypeDataExtensionFeature ||
         aType == KOVOxaModelClassTypeDataExtensionHeaderFeature;
}
} // namespace

HRESULT
KOVOxaModelStreamEngine::WriteDataRootRecord(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    unsigned int& ioListItemCount, KOVSysSimpleHashTable* ioExpresionHTable) {
  KOVOXA_GUARD;
  {
    const KOVOxaModelDataRoot* iDataRootPtr = iDataRoot.GetAccess();
    KOVOXA_CHECK(!iDataRootPtr, KOVOxaErrorTypeNULL_POINTER,
                 "iDataRootPtr = iDataRoot.operator KOVOxaModelDataRoot*()");
    int aStatus = (int)iDataRootPtr->GetDataStatus();
    const KOVOxaDataType aDataType = iDataRootPtr->GetDataType();
    if (aDataType != KOVOxaDataTypeSet && aDataType != KOVOxaDataTypeEntity)
      return S_OK;
    const bool isEntity = aDataType == KOVOxaDataTypeEntity;
    unsigned char aMeshTagFollows = 0;
    KOVOxaExternalLink* aLinkTo = nullptr;
    if (isEntity) {
      HRESULT aFailure = S_OK;
      const unsigned char isStreamable =
          iDataRootPtr->IsStreamable(aMeshTagFollows, aLinkTo, aStatus, &aFailure);
      KOVOXA_CALL(aFailure);
      if (!isStreamable)
        return S_OK;
      // The reader takes no mesh tag from a combined entity that is not a proxy: one pointed by
      // proxies is written as the plain combined entity it reads back as.
      if (!aLinkTo && iDataRootPtr->IsACombinedEntity())
        aMeshTagFollows = 0;
      // On the stream a node proxy's condensed flag says that its mesh tag follows: only the
      // test that found its mesh datum may leave it there.
      if (aLinkTo && !aMeshTagFollows && iDataRootPtr->GetDataCategory() == KOVOxaValueNode)
        aStatus &= ~(int)KOVOxaStatusCondensedMesh;
    }
    if (iPhase != 0) {
      KOVOXA_CALL(WriteListRecord(iDataRoot));
      return S_OK;
    }

    // The fields go out in runs, each handed over before a step that can fail.
    KOVOxaRecordFields aFields(_Agent.GetStream());
    KOVOXA_CALL(aFields.Add((unsigned int)iDataRootPtr->GetPhysicalType()));
    KOVOXA_CALL(aFields.Add(aDataType));
    KOVOXA_CALL(aFields.Add((int)iDataRootPtr->GetDataTag()));
    KOVOXA_CALL(aFields.Add((int)iDataRootPtr->GetDataSeqNumber()));
    KOVOXA_CALL(aFields.Add(
        (unsigned char)(KOVOxaLiveDataWalk::HasLiveData(iDataRootPtr->_ParentList.GetAccess())
                            ? 0
                            : 1)));
    KOVOXA_CALL(aFields.AddName(iDataRootPtr->GetDataSolverName()));
    if (!isEntity && (aStatus & KOVOxaStatusExternalLinked)) {
      KOVOXA_CALL(aFields.Flush());
      KOVOXA_CALL(WriteSetProxyRules(iDataRootPtr, aStatus, aLinkTo));
    }
    KOVOXA_CALL(aFields.Add(aStatus));

    short aFeature = 0;
    unsigned int aFeatureInfo = 0;
    if (HasFeatureExtension(iDataRootPtr)) {
      KOVOXA_CALL(aFields.Flush());
      KOVOXA_CALL(iDataRootPtr->GetFeatureInfos(aFeature, aFeatureInfo));
    }
    if (aFeature && aFeatureInfo) {
      KOVOXA_CALL(aFields.Add((unsigned char)1));
      KOVOXA_CALL(aFields.Add(aFeature));
      KOVOXA_CALL(aFields.Add(aFeatureInfo));
    } else {
      KOVOXA_CALL(aFields.Add((unsigned char)0));
    }

    KOVOXA_CALL(aFields.AddName(iDataRootPtr->GetDataUserName()));
    KOVOXA_CALL(aFields.Add(iDataRootPtr->GetDataUserNumber()));
    KOVOXA_CALL(aFields.Flush());
    if (aLinkTo)
      KOVOXA_CALL(WriteProxyData(aLinkTo));

    CountListItems(iDataRootPtr->GetChildrenList(), ioListItemCount);
    if (!isEntity)
      return S_OK;

    const KOVOxaValue aCategory = iDataRootPtr->GetDataCategory();
    if (IsMeshCategory(aCategory)) {
      if (aMeshTagFollows)
        KOVOXA_CALL(WriteMeshTag(iDataRootPtr));
    } else if (IsR000() && aCategory == KOVOxaValueIExpression) {
      // A proxy's external pointer is the entity it stands for, never an expression.
      if (aLinkTo)
        KOVOXA_CALL(aFields.Add((int)0));
      else
        KOVOXA_CALL(WriteExpression(iDataRootPtr, ioExpresionHTable));
    } else if (iDataRootPtr->IsACombinedEntity()) {
      int anExternalTag = -1;
      KOVOXA_CALL(iDataRootPtr->GetExternalTag(anExternalTag));
      KOVOXA_CALL(aFields.Add(anExternalTag));
      KOVOXA_CALL(aFields.Add((int)-1));
    } else {
      KOVOXA_CHECK(aCategory == KOVOxaValueIExpression, KOVOxaErrorTypeINVALID_CONDITION,
                   "Category == KOVOxaValueIExpression");
    }
    KOVOXA_CALL(aFields.Flush());

    // Without an apply-to list of its own the item has the shared empty one.
    if (iDataRootPtr->HadApplyTo()) {
      KOVOxaModelRootHandler_KOVOxaModelList aList;
      KOVOXA_CALL(iDataRootPtr->GetApplyList(aList, KOVOxaListTypeApplyTo));
      CountListItems(aList.GetAccess(), ioListItemCount);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::WriteMeshTag(const KOVOxaModelDataRoot* iDataRootPtr) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* myFieldModel =
        KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(
            iDataRootPtr->GetModelTag());
    KOVOXA_CHECK(!myFieldModel, KOVOxaErrorTypeNULL_POINTER, "myFieldModel");
    KOVIZynMeshProvider* aModelMeshProvider = nullptr;
    KOVOXA_CALL(myFieldModel->GetFieldModelMeshProvider(aModelMeshProvider));
    KOVOXA_CHECK(!aModelMeshProvider, KOVOxaErrorTypeNULL_POINTER,
                 "aModelMeshProvider = myFieldModel->_ModelMeshProvider");
    void* aDatum = nullptr;
    KOVOXA_CALL(iDataRootPtr->GetMSHDatum(aDatum));
    int aMeshTag = -1;
    if (aDatum) {
      unsigned char IsDeleted = 0;
      const bool isNode = iDataRootPtr->GetDataCategory() == KOVOxaValueNode;
      KOVOXA_CALL(isNode ? aModelMeshProvider->GetNodeTagFromDatum(aDatum, aMeshTag, IsDeleted)
                         : aModelMeshProvider->GetElementTagFromDatum(aDatum, aMeshTag, IsDeleted));
      KOVOXA_CHECK_TRACED(IsDeleted, KOVOxaErrorTypeINVALID_CONDITION,
                          isNode ? "The PyxNode has been deleted.It doesn't exist anymore..."
                                 : "The PyxElement has been deleted.It doesn't exist anymore...",
                          "IsDeleted");
    }
    KOVOXA_CALL(_Agent.GetStream().Write(aMeshTag));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadDataRootRecord(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    KOVOxaModelFieldModel* iFieldModel, int* iTypes, void*& ioBuffer, int& ioBufferSize,
    unsigned int& ioListItemCount, KOVSysSimpleHashTable* ioProxyMeshEntityTable) {
  KOVOXA_GUARD;
  {
    KOVOxaModelDataRoot* iDataRootPtr = iDataRoot.GetAccess();
    if (IsR000()) {
      KOVOXA_CHECK(!iDataRootPtr, KOVOxaErrorTypeNULL_POINTER, "iDataRootPtr");
      KOVOXA_CHECK(!KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(
                       iDataRootPtr->GetModelTag()),
                   KOVOxaErrorTypeNULL_POINTER, "myFieldModel = iDataRootPtr->GetFieldModel()");
    } else {
      KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
      KOVOXA_CHECK(!iDataRootPtr, KOVOxaErrorTypeNULL_POINTER, "iDataRootPtr");
    }
    KOVOXA_CHECK(!iTypes, KOVOxaErrorTypeNULL_POINTER, "iTypes");

    const KOVOxaDataType aDataType = iDataRootPtr->GetDataType();
    if (aDataType >= KOVOxaDataTypeCharac) {
      if (iPhase == 0)
        KOVOXA_CALL(ReadCharacRecordStart(iDataRootPtr));
      KOVOXA_CALL(UnstreamDataRootCharac(iDataRoot, iPhase, iFieldModel, iTypes[0], ioBuffer,
                                         ioBufferSize));
      // The mark follows what the item is now; the values' shape followed the stored number.
      const int aPhysicalType = iDataRootPtr->GetPhysicalType();
      if (aPhysicalType == KOVOxaPhysicalTypeCharacCollectorPtr ||
          aPhysicalType == KOVOxaPhysicalTypeEntityCollectorPtr)
        iDataRootPtr->SetHadCollectors(1);
      return S_OK;
    }
    if (iPhase != 0) {
      KOVOXA_CALL(ReadListRecord(iDataRoot, iFieldModel, ioListItemCount));
      return S_OK;
    }
    // iTypes[0] is the physical type number as stored: the record's shape follows the number
    // the writer decided on.
    KOVOXA_CALL(ReadItemRecord(iDataRootPtr, iFieldModel, iTypes[0], ioProxyMeshEntityTable));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadCharacRecordStart(KOVOxaModelDataRoot* ioDataRootPtr) {
  KOVOXA_GUARD;
  {
    int S = 0;
    KOVOxaStepReader aStream(_Agent);
    KOVOXA_CALL(ReadSolverNameAndStatus(aStream, ioDataRootPtr, S));
    // A characteristic is never linked and its record carries no link: the flag would leave it
    // claiming a link it does not hold.
    KOVOXA_CHECK(S & KOVOxaStatusExternalLinked, KOVOxaErrorTypeINVALID_CONDITION,
                 "S & KOVOxaStatusExternalLinked");
    KOVOXA_CALL(SetReadStatus(ioDataRootPtr, S));
    if (S & KOVOxaStatusDisplayed)
      KOVOXA_CALL(ioDataRootPtr->RemoveFlagToDataStatus(KOVOxaStatusDisplayed, 0));
    if (S & KOVOxaStatusExtPointer) {
      KOVOXA_CALL(ioDataRootPtr->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0));
      ioDataRootPtr->SetDataExternal(nullptr);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadItemRecord(KOVOxaModelDataRoot* ioDataRootPtr,
                                                KOVOxaModelFieldModel* iFieldModel,
                                                int iStoredPhysicalType,
                                                KOVSysSimpleHashTable* ioProxyMeshEntityTable) {
  KOVOXA_GUARD;
  {
    KOVOxaStepReader aStream(_Agent);
    int S = 0;
    KOVOXA_CALL(ReadSolverNameAndStatus(aStream, ioDataRootPtr, S));
    int aStatus = 0;
    if (S != 0) {
      aStatus = (int)KOVOxaConvertEnum((KOVOxaStatus)S, 0, nullptr);
      // A proxy's flags come with its link, once the proxy data is read: until then the item
      // holds no link and must not claim one.
      int aOwnFlags = aStatus;
      if (aStatus & KOVOxaStatusExternalLinked)
        aOwnFlags &= ~(int)(KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer);
      KOVOXA_CALL(SetReadStatus(ioDataRootPtr, aOwnFlags));
    }
    if (S & KOVOxaStatusDisplayed)
      KOVOXA_CALL(ioDataRootPtr->RemoveFlagToDataStatus(KOVOxaStatusDisplayed, 0));
    // A pointer of the writing process means nothing here.
    if (S & KOVOxaStatusExtPointer)
      ioDataRootPtr->SetDataExternal(nullptr);

    if (!IsR000() || _Agent.GetRevision() >= 2) {
      unsigned char aFeatureFlag = 0;
      KOVOXA_CALL(aStream.Read(aFeatureFlag));
      if (aFeatureFlag) {
        short aFeature = 0;
        unsigned int aFeatureInfo = 0;
        KOVOXA_CALL(aStream.Read(aFeature));
        KOVOXA_CALL(aStream.Read(aFeatureInfo));
        KOVOXA_CALL(ioDataRootPtr->SetFeatureInfos(aFeature, aFeatureInfo));
      }
    }
    const char* aName = nullptr;
    KOVOXA_CALL(aStream.ReadName(aName));
    if (aName)
      KOVOXA_CALL(ioDataRootPtr->SetDataUserName(aName));
    int aUserNumber = 0;
    KOVOXA_CALL(aStream.Read(aUserNumber));
    if (aUserNumber)
      KOVOXA_CALL(ioDataRootPtr->SetDataUserNumber(aUserNumber));

    const bool isLinked = (aStatus & KOVOxaStatusExternalLinked) != 0;
    unsigned char aMeshTagFollows = 0;
    if (isLinked)
      KOVOXA_CALL(
          ReadProxyData(ioDataRootPtr, S, iFieldModel, ioProxyMeshEntityTable, aMeshTagFollows));
    if (ioDataRootPtr->GetDataType() != KOVOxaDataTypeEntity)
      return S_OK;

    const bool isCombined = IsCombinedType(iStoredPhysicalType);
    if (!isLinked)
      aMeshTagFollows = isCombined ? 0 : 1;
    const KOVOxaValue aCategory = ioDataRootPtr->GetDataCategory();
    if (IsMeshCategory(aCategory)) {
      if (aMeshTagFollows) {
        int aMeshTag = -1;
        KOVOXA_CALL(aStream.Read(aMeshTag));
        KOVOXA_CALL(ioDataRootPtr->SetExternalTag(aMeshTag));
      }
    } else if (IsR000() && aCategory == KOVOxaValueIExpression) {
      KOVOXA_CALL(ReadExpression(ioDataRootPtr, iFieldModel));
    } else if (isCombined) {
      int aTag = -1;
      KOVOXA_CALL(aStream.Read(aTag));
      KOVOXA_CALL(ioDataRootPtr->SetExternalTag(aTag));
      int Tag = 0;
      KOVOXA_CALL(aStream.Read(Tag));
      KOVOXA_CHECK(Tag != -1, KOVOxaErrorTypeINVALID_CONDITION, "Tag != -1");
    } else {
      KOVOXA_CHECK(aCategory == KOVOxaValueIExpression, KOVOxaErrorTypeINVALID_CONDITION,
                   "Category == KOVOxaValueIExpression");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
