// Mesh services: the binding of a field model's node and element entities to the mesh
// provider, the mesh datum of one entity, and the check (and repair) of orphan MESH sets.
#include "KOVError.h"
#include "KOVIZynMeshProvider.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaTraces.h"
#include "KOVSysSimpleHashTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

void TraceWhenTracingErrors(const char* iLine) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iLine);
}

// The mesh number of a linked node or element, from the external data its link keeps.
int KeptNumber(const KOVOxaExternalLink* iLink) {
  // The field holds a number only until the binding replaces it with the datum's address. The low
  // 32 bits are read as signed: 5 gives 5, and 0xFFFFFFFF gives -1, which the binding loop takes
  // as no number.
  return (int)(uint32_t)iLink->_ExternalPointer;
}

} // namespace

// Walks the collection once, finds the mesh numbers of the entities asked for, exchanges them for
// the provider's data and binds both sides. Entities for which no datum is found are suppressed at
// the end. After a success, later calls return at once, whatever kinds they ask for.
HRESULT KOVOxaModelFieldModel::LinkToMeshManager(unsigned char iLinkNodes,
                                                 unsigned char iLinkElements) {
  if (_LinkToMesh)
    return S_OK;
  KOVOXA_GUARD;
  // Declared outside the inner block because the failure exit has to empty and remove it.
  ListH aUnbound;
  {
    KOVOXA_CALL(GetModelDataFactory().CreateUserList(aUnbound));
    KOVIZynMeshProvider* aProvider = nullptr;
    KOVOXA_CALL(ChooseMeshProvider(0, aProvider));
    KOVOXA_ASSERT(_ModelDataCollection, "_ModelDataCollection");
    const unsigned int aCount = _ModelDataCollection->GetDataLength();
    for (unsigned int i = 0; i < aCount; ++i) {
      KOVOxaModelDataRoot* aModelData = (*_ModelDataCollection)[i];
      if (!aModelData || aModelData->IsDead() || aModelData->GetDataType() != KOVOxaDataTypeEntity)
        continue;
      const KOVOxaValue aCategory = aModelData->GetDataCategory();
      const bool aIsNode = aCategory == KOVOxaValueNode;
      if (!aIsNode && aCategory != KOVOxaValueElement)
        continue;
      // Only the kinds asked for are bound, and only they are cleaned of what cannot be.
      if (!(aIsNode ? iLinkNodes : iLinkElements))
        continue;
      const unsigned int aStatus = aModelData->GetDataStatus();
      const bool aLinked = (aStatus & KOVOxaStatusExternalLinked) != 0;
      int aNumber = -1;
      // Without a link the entity either holds a pointer already, and is skipped, or has its mesh
      // number as external tag.
      if (!aLinked) {
        if (aStatus & KOVOxaStatusExtPointer)
          continue;
        aNumber = aModelData->GetDataExternalTag();
      } else {
        const unsigned char IsProxy = aModelData->IsProxy();
        const unsigned char IsPointedByProxy = aModelData->IsPointedByProxy();
        if (!IsProxy && !IsPointedByProxy)
          TraceWhenTracingErrors("Bad Proxy status...");
        KOVOXA_CHECK(!(IsProxy || IsPointedByProxy), KOVOxaErrorTypeINVALID_CONDITION,
                     "!(IsProxy || IsPointedByProxy)");
        const KOVOxaExternalLink* aLink =
            static_cast<const KOVOxaExternalLink*>(aModelData->GetDataExternal());
        // An entity that is only a proxy keeps the number in its link. Elements of this kind are
        // left alone, and a node whose link holds 0 is skipped without being suppressed.
        if (IsProxy && !IsPointedByProxy) {
          if (!aIsNode)
            continue;
          if (!(aLink && aLink->GetType() == KOVOxaExternalLinkTypeTo))
            TraceWhenTracingErrors("Bad ExternalLinkType...");
          KOVOXA_CHECK(!(aLink && aLink->GetType() == KOVOxaExternalLinkTypeTo),
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "!(aLink && aLink->GetType() == KOVOxaExternalLinkTypeTo)");
          if (!aLink->_ExternalPointer)
            continue;
          aNumber = KeptNumber(aLink);
        } else {
          KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                       "aLink = (KOVOxaExternalLink*)aModelData->GetDataExternal()");
          aNumber = KeptNumber(aLink);
        }
      }
      // A failing look-up fails the call: no datum is bound that the provider did not give.
      void* aDatum = nullptr;
      // -1 stands for no number: the provider is not asked, the datum stays null and the entity
      // joins the unbound ones.
      if (aNumber != -1)
        KOVOXA_CALL(aIsNode ? aProvider->GetNodeDatum(aNumber, aDatum)
                            : aProvider->GetElementDatum(aNumber, aDatum));
      if (!aDatum) {
        // Only collected here: suppressing inside the loop could change the collection being
        // indexed.
        KOVOXA_CALL(aUnbound->Insert(DataH(aModelData), 1));
        continue;
      }
      if (aLinked) {
        KOVOxaExternalLink* aLink = static_cast<KOVOxaExternalLink*>(aModelData->GetDataExternal());
        if (aIsNode)
          KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                       "aLink = (KOVOxaExternalLink*)aModelData->GetDataExternal()");
        else
          KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER, "aLink");
        // The datum goes into the link, because the entity's external data is the link itself and
        // overwriting it would lose the link.
        aLink->_ExternalPointer = (uint64_t)(uintptr_t)aDatum;
      } else {
        aModelData->SetDataExternal(aDatum);
        // The flag tells GetMSHDatum that the external data is now a pointer, so that it no longer
        // looks the datum up by tag.
        KOVOXA_CALL(aModelData->AddFlagToDataStatus(KOVOxaStatusExtPointer, 0));
      }
      KOVOXA_CALL(aIsNode ? aProvider->BindNode(aDatum, aModelData)
                          : aProvider->BindElement(aDatum, aModelData));
    }
    KOVOXA_CALL(SuppressFromModel(aUnbound));
    KOVOXA_CALL(RemoveListUser(aUnbound));
    aUnbound.Nullify();
    _LinkToMesh = 1;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (!aUnbound.IsNull()) {
    // The list is emptied before its removal; the entities gathered so far are not suppressed when
    // the call fails.
    aUnbound->RemoveAll();
    RemoveListUser(aUnbound);
  }
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Takes the datum from one of three places: a look-up by external tag while no pointer is held,
// the link of a proxy, or the external pointer itself. An entity whose tag is -1 gives S_OK with a
// null datum.
HRESULT KOVOxaModelDataRoot::GetMSHDatum(void*& oMSHDatum) const {
  KOVOXA_GUARD;
  oMSHDatum = nullptr;
  {
    if (!(GetDataStatus() & KOVOxaStatusExtPointer)) {
      int aTag = -1;
      KOVOXA_CALL(GetExternalTag(aTag));
      if (aTag == -1)
        return S_OK;
      KOVOxaModelFieldModel* myFieldModel =
          KOVOxaModelFieldModelManager::GetFieldModelManager().FindFieldModelFromTag(GetModelTag());
      KOVOXA_CHECK(!myFieldModel, KOVOxaErrorTypeNULL_POINTER, "myFieldModel");
      // The provider must have been chosen before, as none is chosen here. The datum found is not
      // stored in the entity.
      KOVIZynMeshProvider* aModelMeshProvider = myFieldModel->_MeshProvider;
      KOVOXA_CHECK(!aModelMeshProvider, KOVOxaErrorTypeNULL_POINTER,
                   "aModelMeshProvider = myFieldModel->_ModelMeshProvider");
      KOVOXA_CALL(GetDataCategory() == KOVOxaValueNode
                      ? aModelMeshProvider->GetNodeDatum(aTag, oMSHDatum)
                      : aModelMeshProvider->GetElementDatum(aTag, oMSHDatum));
      return S_OK;
    }
    if (IsProxy()) {
      const KOVOxaExternalLink* aLink = static_cast<const KOVOxaExternalLink*>(GetDataExternal());
      oMSHDatum = (void*)(uintptr_t)aLink->_ExternalPointer;
      // With a null in the link, the datum is asked of the data root the proxy points to, by a
      // recursive call. A null from there is a failure, unlike a missing tag above.
      if (oMSHDatum)
        return S_OK;
      void* pExtPointer = nullptr;
      KOVOXA_CALL(GetExternalPointer(pExtPointer));
      const KOVOxaModelDataRoot* pExplicitExtPointer =
          static_cast<const KOVOxaModelDataRoot*>(pExtPointer);
      KOVOXA_CHECK(!pExplicitExtPointer, KOVOxaErrorTypeNULL_POINTER,
                   "pExplicitExtPointer = (KOVOxaExplicitPtr)pExtPointer");
      KOVOXA_CALL(pExplicitExtPointer->GetMSHDatum(oMSHDatum));
      if (!oMSHDatum)
        TraceWhenTracingErrors("MSHDatum Pointed By Proxy is Null...");
      KOVOXA_CHECK(!oMSHDatum, KOVOxaErrorTypeINVALID_CONDITION, "!oMSHDatum");
      return S_OK;
    }
    KOVOXA_CALL(GetExternalPointer(oMSHDatum));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Without iRepair, a single orphan MESH set fails the call. With it the provider repairs first,
// and the sets it leaves in the table are reported and suppressed, which still ends in S_OK.
// Descriptions other than the two named below return S_OK at once.
HRESULT KOVOxaModelFieldModel::CheckExistancyOfOrphanMeshSet(
    const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
    unsigned char iRepair) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    const char* aRulesName = iPhysicalDescriptionDirectory->GetPhysicalDescriptionName();
    if (!aRulesName ||
        (std::strcmp(aRulesName, "Mechanical") != 0 && std::strcmp(aRulesName, "Simulation") != 0))
      return S_OK;
    KOVIZynMeshProvider* aProvider = nullptr;
    KOVOXA_CALL(ChooseMeshProvider(0, aProvider));
    if (!_ModelOrphanDataHashTable || _ModelOrphanDataHashTable->Size() == 0)
      return S_OK;
    KOVSysSimpleHashTable OrphanMeshSet(10, KOVSimpleHashIt, KOVSimpleHashCompare);
    int aMesh = 0;
    KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("MESH", aMesh));
    // The provider's repair and the suppressions below may release the sets: they are held
    // here for the length of the call, and only what is held is acted on.
    std::vector<DataH> aHeld;
    // Collecting before acting keeps the indices valid, since nothing is suppressed while the
    // orphan table is walked.
    const int aNbOrphans = _ModelOrphanDataHashTable->Size();
    for (int iOrphan = 0; iOrphan < aNbOrphans; ++iOrphan) {
      KOVOxaModelDataRoot* aDataRootPtr;
      KOVOXA_CHECK(!(aDataRootPtr = (KOVOxaModelDataRoot*)_ModelOrphanDataHashTable->Get(iOrphan)),
                   KOVOxaErrorTypeNULL_POINTER,
                   "aDataRootPtr = (KOVOxaModelDataRoot*)_ModelOrphanDataHashTable->Get(iOrphan)");
      if (aDataRootPtr->GetPhysicalType() != aMesh)
        continue;
      aHeld.emplace_back(aDataRootPtr);
      KOVOXA_CHECK((OrphanMeshSet.Insert(aDataRootPtr) == -1), KOVOxaErrorTypeINVALID_CONDITION,
                   "(OrphanMeshSet.Insert(aDataRootPtr) == -1)");
    }
    if (!iRepair) {
      KOVOXA_CHECK(OrphanMeshSet.Size() != 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "OrphanMeshSet.Size() != 0");
      return S_OK;
    }
    // The provider receives the local table, not the model's own; what is still in it afterwards
    // counts as unrepaired.
    KOVOXA_CALL(aProvider->RepairOrphanMeshSets(&OrphanMeshSet));
    if (OrphanMeshSet.Size() == 0)
      return S_OK;
    KOVOxaAnalysisErrors* aError =
        new KOVOxaAnalysisErrors(KOVOxaErrorTypeFIELDTOMESH_INCONSISTENCY, 3,
                                 "ERR_KOVAnalysisBase_70", "KOVOxaAnalysisErrors");
    aError->SetInformationOnErrorType(3);
    KOVError::KOVSetLastError(aError, nullptr);
    aError->Release();
    KOVOxaPublishError();
    while (OrphanMeshSet.Size() > 0) {
      void* aEntry = OrphanMeshSet.Get(0);
      // Removed before anything else, so that the table shrinks on each turn and the loop also
      // ends for entries that are not suppressed.
      OrphanMeshSet.Remove(aEntry);
      // An entry without a handler in aHeld may no longer exist, so it is compared by address
      // only.
      auto aHeldSet = std::find_if(aHeld.begin(), aHeld.end(),
                                   [&](const DataH& iSet) { return iSet.GetAccess() == aEntry; });
      // The orphan state is asked again, because the repair or an earlier suppression may have
      // changed it.
      if (aHeldSet != aHeld.end() && (*aHeldSet)->IsOrphan())
        KOVOXA_CALL(SuppressFromModel(*aHeldSet));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
