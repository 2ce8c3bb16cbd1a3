// The renumbering of sets: the sequence numbers of the entities under a set, and of the nodes
// and elements of a MESH set, checked against the mesh provider.
#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "model/KOVOxaModelListDataWalk.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaTraces.h"

#include <cstring>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

// Calls iVisit(data root) for each element of iList, front to back, until it fails.
template <class Visit> HRESULT ForEachInList(const ListH& iList, Visit&& iVisit) {
  for (KOVOxaModelListDataWalk aWalk(iList.GetAccess()); !aWalk.AtEnd();) {
    KOVOxaModelDataRoot* aData = static_cast<KOVOxaModelDataRoot*>(aWalk.Next());
    // Empty positions are passed over, and any failure code from the visit is reported as plain
    // E_FAIL.
    if (aData && FAILED(iVisit(aData)))
      return E_FAIL;
  }
  return S_OK;
}

// Empties a user list made for one renumbering and unregisters it; a null handle is left alone.
HRESULT ReleaseUserList(KOVOxaModelFieldModel* iModel, ListH& ioList) {
  KOVOXA_GUARD;
  {
    // Makes a repeated call harmless: the handle is nullified after a release, so the exit section
    // of RenumberSet can call this for lists already released.
    if (ioList.IsNull())
      return S_OK;
    KOVOXA_CALL(ioList->RemoveAll());
    KOVOXA_CALL(iModel->RemoveListUser(ioList));
    ioList.Nullify();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Numbers the virtual entities of a list from 0; one listed twice keeps its first place.
void NumberVirtualList(const ListH& iList) {
  // The value -2 marks an entity as not numbered yet. For the list A, B, A the first pass marks
  // both, then A gets 0, B gets 1, and the second A is passed over because it no longer holds -2.
  ForEachInList(iList, [](KOVOxaModelDataRoot* iData) { return iData->SetDataSeqNumber(-2); });
  int aCounter = 0;
  ForEachInList(iList, [&](KOVOxaModelDataRoot* iData) {
    if (iData->GetDataSeqNumber() == -2)
      iData->SetDataSeqNumber(aCounter++);
    return S_OK;
  });
}

void TraceWhenTracingErrors(const char* iLine) {
  if (KOVOxaIsTracingErrors())
    Tra_OXATraceExpli.TraPutLN(iLine);
}

// What a mesh set's physical type makes of the entities directly under it.
enum class MeshTreatment { Mesh, Virtual, Stray };

} // namespace

// Renumbers one set in one of two ways. A MESH set goes to RenumberMeshSet, which numbers nodes
// and elements separately against the mesh provider; any other set gives its children consecutive
// ranges from 0 and renumbers nested sets by recursion. A dead set is left alone with S_OK.
HRESULT
KOVOxaModelFieldModel::RenumberSet(
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iSetToRenumber) {
  KOVOXA_GUARD;
  // The arrays and lists are declared outside the inner block because the exit section has to
  // release them after a failure.
  char* aNodesFlags = nullptr;
  char* aElementsFlags = nullptr;
  ListH aVirtualNodes, aVirtualElements, aProxies, aPlains;
  {
    KOVOXA_CHECK(iSetToRenumber.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iSetToRenumber.IsNull()");
    if (iSetToRenumber->IsDead())
      return S_OK;
    KOVOXA_CHECK(iSetToRenumber->GetModelTag() != GetModelTag(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iSetToRenumber->GetFieldModel() != this");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    int aMesh = 0;
    KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("MESH", aMesh));
    const KOVOxaModelFactory& aFactory = GetModelDataFactory();

    if (iSetToRenumber->GetPhysicalType() == aMesh) {
      KOVIZynMeshProvider* aProvider = nullptr;
      // Linked models are searched through their assembly paths here, and RenumberMeshSet makes
      // the same choice, so both work with the same totals.
      KOVOXA_CALL(ChooseMeshProvider(1, aProvider));
      int aNbNodes = 0, aNbElements = 0;
      KOVOXA_CALL(aProvider->GetMeshTotals(aNbNodes, aNbElements));
      // A total of zero leaves the flag array null, which RenumberMeshSet takes as a reason to
      // pass over entities that carry a mesh datum.
      if (aNbNodes) {
        KOVOXA_MALLOC(aNodesFlags, char, aNbNodes);
        // Zero means that no entity has claimed this mesh index yet.
        std::memset(aNodesFlags, 0, (size_t)aNbNodes);
      }
      if (aNbElements) {
        KOVOXA_MALLOC(aElementsFlags, char, aNbElements);
        std::memset(aElementsFlags, 0, (size_t)aNbElements);
      }
      // Both lists must exist before the call, because RenumberMeshSet asserts them when it meets
      // a virtual entity.
      KOVOXA_CALL(aFactory.CreateUserList(aVirtualNodes));
      KOVOXA_CALL(aFactory.CreateUserList(aVirtualElements));
      int aNodesCount = 0, aElementsCount = 0;
      KOVOXA_CALL(RenumberMeshSet(iPhysicalDescriptionDirectory, iSetToRenumber, aNodesCount,
                                  aNodesFlags, aVirtualNodes, aElementsCount, aElementsFlags,
                                  aVirtualElements));
      if (aNodesFlags)
        KOVOXA_FREE(aNodesFlags);
      if (aElementsFlags)
        KOVOXA_FREE(aElementsFlags);
      // Virtual entities are numbered after the whole tree has been walked, nodes and elements
      // each from 0 and apart from the counts of real ones.
      NumberVirtualList(aVirtualNodes);
      KOVOXA_CALL(ReleaseUserList(this, aVirtualNodes));
      NumberVirtualList(aVirtualElements);
      KOVOXA_CALL(ReleaseUserList(this, aVirtualElements));
      // Entities without a mesh datum are counted too, so the count can exceed the provider's
      // total: 103 numbered nodes against 100 give -3. This is only traced, and the numbers stay
      // as assigned.
      if (aNbNodes - aNodesCount < 0 || aNbElements - aElementsCount < 0)
        Tra_OXATraceExpli.TraPutLN(!aNbNodes || !aNbElements
                                       ? "\nWarning: Topology is not updated\n"
                                       : "\nError: Topology is not correct\n");
      return S_OK;
    }

    // Any other set: from a running number, first the combined entities, then the proxies,
    // then the plain entities, each group in the order of the children list.
    int r = 0;
    ListH aChildren;
    KOVOXA_CALL(iSetToRenumber->GetChildrenList(aChildren));
    // Sorts one child: combined entities are numbered at once, while proxies and plain entities
    // are put aside in lists. That is how combined entities come first wherever they stand among
    // the children.
    const auto aDistribute = [&](KOVOxaModelDataRoot* iChild) -> HRESULT {
      KOVOXA_GUARD;
      {
        if (iChild->IsDead())
          return S_OK;
        if (iChild->GetDataType() == KOVOxaDataTypeSet) {
          // A nested set starts its own numbering at 0 and does not advance the running number of
          // this one.
          KOVOXA_CALL(RenumberSet(iPhysicalDescriptionDirectory, DataH(iChild)));
          return S_OK;
        }
        if (iChild->GetDataType() != KOVOxaDataTypeEntity || !iChild->IsActive())
          return S_OK;
        if (iChild->IsACombinedEntity()) {
          DataH aSet;
          KOVOXA_CALL(iChild->GetPointedSetByCombinedEntity(aSet));
          iChild->SetDataSeqNumber(r);
          // The entity takes the first number of a range as long as the set it points to. With r
          // at 0 and four entities in that set, it gets 0 and the next one starts at 4.
          r += aSet.IsNull() ? 1 : (int)aSet->GetEntitiesNumberInChildren(1);
          return S_OK;
        }
        ListH& aGroup = iChild->IsProxy() ? aProxies : aPlains;
        // The lists are made at first need, so a set without proxies or without plain entities
        // registers no list for them.
        if (aGroup.IsNull())
          KOVOXA_CALL(aFactory.CreateUserList(aGroup));
        KOVOXA_CALL(aGroup->Insert(DataH(iChild), 1));
      }
      return S_OK;
      KOVOXA_RETURN_E_FAIL;
    };
    KOVOXA_CALL(ForEachInList(aChildren, aDistribute));
    // Gives a proxy the first number of a range as long as the set it designates. Following a
    // combined entity of 4, a proxy on a set of 10 gets 4, and the plain entities start at 14.
    const auto aNumberProxy = [&](KOVOxaModelDataRoot* iProxy) -> HRESULT {
      KOVOXA_GUARD;
      {
        DataH aPointedObject;
        KOVOXA_CALL(iProxy->GetObjectPointedByProxy(aPointedObject));
        KOVOxaDataType aDataType = KOVOxaDataTypeLast;
        // A proxy whose linked model is not loaded stands for one entity.
        int aReserved = 1;
        if (!aPointedObject.IsNull()) {
          // The type is assigned inside the condition; a proxy that designates anything but a set
          // is refused.
          KOVOXA_CHECK((((aDataType = aPointedObject->GetDataType()) != KOVOxaDataTypeSet)),
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "(((aDataType = aPointedObject->GetDataType()) != KOVOxaDataTypeSet))");
          // The designated set is numbered by its own model, the one whose lists and mesh
          // provider serve it.
          KOVOXA_CALL(aPointedObject->GetFieldModel()->RenumberSet(iPhysicalDescriptionDirectory,
                                                                   aPointedObject));
          // Counted after the designated set has been renumbered.
          aReserved = (int)aPointedObject->GetEntitiesNumberInChildren(1);
        }
        iProxy->SetDataSeqNumber(r);
        r += aReserved;
      }
      return S_OK;
      KOVOXA_RETURN_E_FAIL;
    };
    // Runs after all children have been sorted, when r already lies past the ranges of the
    // combined entities.
    KOVOXA_CALL(ForEachInList(aProxies, aNumberProxy));
    KOVOXA_CALL(ReleaseUserList(this, aProxies));
    KOVOXA_CALL(ForEachInList(
        aPlains, [&](KOVOxaModelDataRoot* iEntity) { return iEntity->SetDataSeqNumber(r++); }));
    KOVOXA_CALL(ReleaseUserList(this, aPlains));
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  KOVOxaDisplayErrorScope aDisplayOn(1);
  // On failure only what is still held is given back, hence the tests on the pointers.
  if (aNodesFlags)
    KOVOxaFree(&aNodesFlags, "aNodesFlags");
  if (aElementsFlags)
    KOVOxaFree(&aElementsFlags, "aElementsFlags");
  // The results are ignored so that one failed release does not keep the other lists from being
  // released.
  ReleaseUserList(this, aVirtualNodes);
  ReleaseUserList(this, aVirtualElements);
  ReleaseUserList(this, aProxies);
  ReleaseUserList(this, aPlains);
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Numbers the entities of one set in a MESH tree and calls itself for nested sets. The counts,
// flag arrays and virtual lists are passed by reference through the recursion, so real nodes and
// elements are numbered continuously over the whole tree, whichever subset holds them.
HRESULT KOVOxaModelFieldModel::RenumberMeshSet(
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iMeshSetToRenumber, int& ioNodesCount,
    char*& ioNodesFlags, KOVOxaModelRootHandler_KOVOxaModelList& ioVirtualNodesList,
    int& ioElementsCount, char*& ioElementsFlags,
    KOVOxaModelRootHandler_KOVOxaModelList& ioVirtualElementsList) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(iMeshSetToRenumber.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iMeshSetToRenumber.IsNull()");
    KOVOXA_CHECK(iMeshSetToRenumber->GetModelTag() != GetModelTag(),
                 KOVOxaErrorTypeINVALID_CONDITION, "iMeshSetToRenumber->GetFieldModel() != this");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    int aMesh = 0, aNodes = 0, aElements = 0, aVirtualNodes = 0, aVirtualElements = 0;
    KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("MESH", aMesh));
    KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("NODES", aNodes));
    KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("ELEMENTS", aElements));
    KOVOXA_CALL(
        iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("VIRTUAL_NODES", aVirtualNodes));
    KOVOXA_CALL(
        iPhysicalDescriptionDirectory->GetPhysicalTypeNumber("VIRTUAL_ELEMENTS", aVirtualElements));
    const int aType = iMeshSetToRenumber->GetPhysicalType();
    // Decided by the physical type of this set, not of its parent. The MESH set itself matches
    // none of the four types, so entities directly under it are strays.
    const MeshTreatment aTreatment = (aType == aNodes || aType == aElements) ? MeshTreatment::Mesh
                                     : (aType == aVirtualNodes || aType == aVirtualElements)
                                         ? MeshTreatment::Virtual
                                         : MeshTreatment::Stray;
    KOVIZynMeshProvider* aProvider = nullptr;
    // Asked for whatever the treatment, so renumbering fails without a provider even when the set
    // holds only virtual entities.
    KOVOXA_CALL(ChooseMeshProvider(1, aProvider));
    // The flag arrays hold one byte per node and element of the provider: an index it gives
    // outside them is refused, never written.
    int aNbNodes = 0, aNbElements = 0;
    if (aTreatment == MeshTreatment::Mesh)
      KOVOXA_CALL(aProvider->GetMeshTotals(aNbNodes, aNbElements));
    // Local to this call, so stray entities start again from 0 in each set.
    int aStrayCounter = 0;
    ListH aChildren;
    KOVOXA_CALL(iMeshSetToRenumber->GetChildrenList(aChildren));
    for (KOVOxaModelListDataWalk aWalk(aChildren.GetAccess()); !aWalk.AtEnd();) {
      KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(aWalk.Next());
      if (!aChild || aChild->IsDead())
        continue;
      // Nested sets are handled before the activity test, which therefore applies to entities
      // only.
      if (aChild->GetDataType() == KOVOxaDataTypeSet) {
        KOVOXA_CALL(RenumberMeshSet(iPhysicalDescriptionDirectory, DataH(aChild), ioNodesCount,
                                    ioNodesFlags, ioVirtualNodesList, ioElementsCount,
                                    ioElementsFlags, ioVirtualElementsList));
        continue;
      }
      if (aChild->GetDataType() != KOVOxaDataTypeEntity)
        continue;
      // Proxies are refused outright here, while RenumberSet gives them ranges in other sets.
      KOVOXA_CHECK(aChild->IsProxy(), KOVOxaErrorTypeINVALID_CONDITION, "aChild->IsProxy()");
      if (!aChild->IsActive())
        continue;
      const KOVOxaValue aCategory = aChild->GetDataCategory();
      if (aTreatment == MeshTreatment::Mesh) {
        const bool aIsNode = aCategory == KOVOxaValueNode;
        if (!aIsNode && aCategory != KOVOxaValueElement)
          continue;
        // A reference to the running count of the matching kind, so the increment below reaches
        // the caller's counter.
        int& aCount = aIsNode ? ioNodesCount : ioElementsCount;
        void* aDatum = nullptr;
        // The external datum is read only under this status flag. Without it the entity has no
        // mesh index and is numbered with no test for duplicates.
        if (aChild->GetDataStatus() & KOVOxaStatusExtPointer) {
          if (!aIsNode && aChild->IsPointedByProxy())
            TraceWhenTracingErrors("Element shouldn't be pointed by Proxy...");
          KOVOXA_CHECK(aChild->IsPointedByProxy(), KOVOxaErrorTypeINVALID_CONDITION,
                       "aChild->IsPointedByProxy()");
          aDatum = aChild->GetDataExternal();
        }
        if (aDatum) {
          int aIndex = -1;
          unsigned char IsMeshEntityDeleted = 0, aSkip = 0;
          // Only the node query can set aSkip; for an element it stays 0.
          if (aIsNode)
            KOVOXA_CALL(aProvider->GetNodeIndex(aDatum, aIndex, IsMeshEntityDeleted, aSkip));
          else
            KOVOXA_CALL(aProvider->GetElementIndex(aDatum, aIndex, IsMeshEntityDeleted));
          if (IsMeshEntityDeleted)
            TraceWhenTracingErrors(
                aIsNode ? "The PyxNode has been deleted.It doesn't exist anymore..."
                        : "The PyxElement has been deleted.It doesn't exist anymore...");
          KOVOXA_CHECK(IsMeshEntityDeleted, KOVOxaErrorTypeINVALID_CONDITION,
                       "IsMeshEntityDeleted");
          char* aFlags = aIsNode ? ioNodesFlags : ioElementsFlags;
          // The entity keeps its former number and the count does not move, both when a node is to
          // be skipped and when the provider has no entity of this kind.
          if (aSkip || !aFlags)
            continue;
          // With a total of 50, indices 0 to 49 are accepted and 50 is refused.
          KOVOXA_CHECK(aIndex < 0 || aIndex >= (aIsNode ? aNbNodes : aNbElements),
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "aIndex < 0 || aIndex >= the provider's total");
          // Two entities may share one mesh index: the first takes the next number and the second
          // is passed over, so the count grows by one for that index.
          if (aFlags[aIndex])
            continue;
          aFlags[aIndex] = 1;
        }
        // Numbers follow the order of the walk, not the provider's index: if the first node met
        // has index 7, it still gets 0.
        aChild->SetDataSeqNumber(aCount++);
      } else if (aTreatment == MeshTreatment::Virtual) {
        if (aCategory != KOVOxaValueVirtualNode && aCategory != KOVOxaValueVirtualElement)
          continue;
        // The category of the entity chooses the list, not the type of the set, so a virtual node
        // found under VIRTUAL_ELEMENTS still joins the nodes.
        ListH& aList =
            aCategory == KOVOxaValueVirtualNode ? ioVirtualNodesList : ioVirtualElementsList;
        KOVOXA_ASSERT(!aList.IsNull(), "!ioVirtualList.IsNull()");
        // Collected only; the number comes from NumberVirtualList once the walk is over.
        KOVOXA_CALL(aList->Insert(DataH(aChild), 1));
      } else {
        // The type name is looked up only for the trace, while the stray entity is numbered
        // whether tracing is on or not.
        if (Tra_OXATraceExpDbg.TraIsActive()) {
          const char* aIdentity = nullptr;
          KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeIdentity(
              aChild->GetPhysicalType(), aIdentity));
          Tra_OXATraceExpDbg.TraPut("\nWarning: An entity ");
          Tra_OXATraceExpDbg.TraPut(aIdentity);
          Tra_OXATraceExpDbg.TraPutLN(" has been found directly under the set MESH\n");
        }
        aChild->SetDataSeqNumber(aStrayCounter++);
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
