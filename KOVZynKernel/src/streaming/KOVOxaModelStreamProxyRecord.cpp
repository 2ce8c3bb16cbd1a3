// The parts of a set or entity record that link models and plug-ins: the designation a proxy
// carries, and the R000 expression object of an expression entity, written once per stream and
// named by its first entity's tag afterwards.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalDataFactory.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaStream.h"
#include "KOVSysSimpleHashTable.h"
#include "KOVZynSequenceOfInt.h"

namespace {
// The stream revision under which R000 stores model IDs as they are; the others store one
// assembly tag per linked model.
constexpr int KOVOxaRevisionWithModelIDs = 60206;
// From this version with this revision, an expression marker tells a new object (1) from one
// written before (2); earlier streams know only new objects.
constexpr int KOVOxaVersionWithSharedExpressions = 51600;
constexpr int KOVOxaRevisionWithSharedExpressions = 4;
} // namespace

// Sorts a linked set into one of two roles. For a proxy it sets oLinkTo and leaves ioStatus alone;
// for a set pointed to by proxies it lowers ioStatus and leaves oLinkTo alone, so the caller must
// set oLinkTo to null beforehand to tell the two apart.
HRESULT KOVOxaModelStreamEngine::WriteSetProxyRules(const KOVOxaModelDataRoot* iDataRootPtr,
                                                    int& ioStatus, KOVOxaExternalLink*& oLinkTo) {
  KOVOXA_GUARD;
  {
    // Without a link, neither role can be asked of the set.
    KOVOXA_CHECK(!iDataRootPtr->GetDataExternal() &&
                     (iDataRootPtr->GetDataStatus() & KOVOxaStatusExtPointer),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aLinkTo = (KOVOxaExternalLink*)(iDataRootPtr->_ExternalData)");
    KOVOXA_CHECK_TRACED(!(iDataRootPtr->IsProxy() || iDataRootPtr->IsPointedByProxy()),
                        KOVOxaErrorTypeINVALID_CONDITION, "Bad status...",
                        "!(iDataRootPtr->IsProxy() || iDataRootPtr->IsPointedByProxy())");
    if (iDataRootPtr->IsProxy()) {
      KOVOxaExternalLink* aLinkTo =
          static_cast<KOVOxaExternalLink*>(iDataRootPtr->GetDataExternal());
      // The first check lets a null link pass when the external pointer bit is clear, so it has to
      // be caught here before the type is read.
      KOVOXA_CHECK(!aLinkTo, KOVOxaErrorTypeNULL_POINTER,
                   "aLinkTo = (KOVOxaExternalLink*)(iDataRootPtr->_ExternalData)");
      KOVOXA_CHECK_TRACED(aLinkTo->GetType() != KOVOxaExternalLinkTypeTo,
                          KOVOxaErrorTypeINVALID_CONDITION, "Bad ExternalLinkType...",
                          "aLinkTo->GetType() != KOVOxaExternalLinkTypeTo");
      oLinkTo = aLinkTo;
      return S_OK;
    }
    // Pointed by proxies: written as a plain set, with the external pointer its By link keeps.
    KOVOXA_CALL(UnlinkedStatusOfPointed(iDataRootPtr, ioStatus));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Works on the caller's copy of the status; the item itself stays linked. With both bits set and a
// null pointer behind the link, both are cleared; with a pointer there, only the linked bit goes.
HRESULT KOVOxaModelStreamEngine::UnlinkedStatusOfPointed(const KOVOxaModelDataRoot* iPointed,
                                                         int& ioStatus) {
  KOVOXA_GUARD;
  {
    ioStatus &= ~(int)KOVOxaStatusExternalLinked;
    void* anExternalPointer = nullptr;
    KOVOXA_CALL(iPointed->GetExternalPointer(anExternalPointer));
    if (!anExternalPointer)
      ioStatus &= ~(int)KOVOxaStatusExtPointer;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::WriteProxyData(const KOVOxaExternalLink* iLinkTo) {
  KOVOXA_GUARD;
  {
    // The model starts at -1, so a link that gives none is refused below before a byte is written.
    // The tag and then the model ID go out in the order in which ReadProxyData takes them.
    KOVOxaExplicitTag ExplTag = {0, -1};
    KOVOXA_CALL(iLinkTo->GetTag(ExplTag));
    KOVOXA_CHECK_TRACED(ExplTag._ModelID == -1, KOVOxaErrorTypeINVALID_CONDITION,
                        "Bad Proxy Model Tag...", "ExplTag._ModelID == -1");
    KOVOxaStream& aStream = _Agent.GetStream();
    KOVOXA_CALL(aStream.Write((int)ExplTag._DataTag));
    KOVOXA_CALL(aStream.Write(ExplTag._ModelID));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadProxyData(KOVOxaModelDataRoot* ioDataRootPtr,
                                               int iStoredStatus,
                                               KOVOxaModelFieldModel* iFieldModel,
                                               KOVSysSimpleHashTable* ioProxyMeshEntityTable,
                                               unsigned char& oMeshTagFollows) {
  KOVOXA_GUARD;
  // Cleared before anything can fail, so the caller finds a defined value on every way out.
  oMeshTagFollows = 0;
  {
    const KOVOxaValue aCategory = ioDataRootPtr->GetDataCategory();
    const bool isEntity = ioDataRootPtr->GetDataType() == KOVOxaDataTypeEntity;
    // The test is on the status as stored, not on the item's current one, and the flag is taken
    // off the item before the link is made.
    if (isEntity && aCategory == KOVOxaValueNode && (iStoredStatus & KOVOxaStatusCondensedMesh)) {
      KOVOXA_CALL(ioDataRootPtr->RemoveFlagToDataStatus(KOVOxaStatusCondensedMesh, 0));
      oMeshTagFollows = 1;
    }
    KOVOxaStream& aStream = _Agent.GetStream();
    int aDataTag = 0;
    int aStoredModel = -1;
    KOVOXA_CALL(aStream.Read(aDataTag));
    KOVOXA_CALL(aStream.Read(aStoredModel));

    KOVOxaExplicitTag ExplTag = {(unsigned int)aDataTag, -1};
    // The stored number means one of three things: an index into the section's linked models, a
    // model ID to keep as it is, or a single assembly tag. Only the last case needs iFieldModel,
    // which may be null in the others.
    if (!IsR000()) {
      KOVOXA_CALL(GetSectionLinkedModelID(aStoredModel, ExplTag._ModelID));
    } else if (_Agent.GetRevision() == KOVOxaRevisionWithModelIDs) {
      ExplTag._ModelID = aStoredModel;
    } else {
      KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
      KOVZynSequenceOfInt AssemblyTags;
      KOVOXA_CALL(AssemblyTags.Append(aStoredModel));
      KOVOxaModelExternalLinkManager* aLinkManager = iFieldModel->GetLinkManager();
      // Appended only when absent, so a second proxy into the same model gets the entry, and the
      // ID, that the first one created.
      if (!aLinkManager->LocateLinkedToModelFromAssemblyTags(AssemblyTags))
        KOVOXA_CALL(aLinkManager->AppendLinkedToModel(AssemblyTags));
      KOVOXA_CALL(aLinkManager->GetModelIDFromAssemblyTags(AssemblyTags, ExplTag._ModelID));
    }
    // A designation without model is what the writer refuses: it cannot be linked.
    KOVOXA_CHECK(ExplTag._ModelID < 0, KOVOxaErrorTypeINVALID_CONDITION, "ExplTag._ModelID == -1");

    // Both bits go before AddLink, not after: ReadListRecord recognises a proxy by the two
    // together, and clearing them later would hide the new link from it.
    KOVOXA_CALL(ioDataRootPtr->RemoveFlagToDataStatus(KOVOxaStatusExtPointer, 0));
    KOVOXA_CALL(ioDataRootPtr->RemoveFlagToDataStatus(KOVOxaStatusExternalLinked, 0));
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aProxy(ioDataRootPtr);
    KOVOXA_CALL(KOVOxaModelExternalLinkManager::AddLink(aProxy, ExplTag));

    if (IsR000() && isEntity && (aCategory == KOVOxaValueNode || aCategory == KOVOxaValueElement) &&
        ioDataRootPtr->GetFieldModel()->GetModelType() != KOVSimulationFieldModelType_Material) {
      KOVOXA_CHECK(!ioProxyMeshEntityTable, KOVOxaErrorTypeNULL_POINTER, "ioProxyMeshEntityTable");
      KOVOXA_CHECK(ioProxyMeshEntityTable->Insert(ioDataRootPtr) == -1,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "ioProxyMeshEntityTable.Insert(iDataRootPtr) == -1");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Writes a marker and what it calls for: 0 alone for no streamable expression, 1 and the object at
// its first entity, 2 and that entity's tag afterwards. If entities 12 and 15 share an object, 12
// writes 1 and the object, and 15 writes 2 and 12.
HRESULT KOVOxaModelStreamEngine::WriteExpression(const KOVOxaModelDataRoot* iDataRootPtr,
                                                 KOVSysSimpleHashTable* ioExpresionHTable) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!ioExpresionHTable, KOVOxaErrorTypeNULL_POINTER, "ioExpresionHTable");
    void* anExternalPointer = nullptr;
    // GetExternalPointer is called only when the status bit says there is a pointer; otherwise the
    // null set above leads to marker 0.
    if (iDataRootPtr->GetDataStatus() & KOVOxaStatusExtPointer)
      KOVOXA_CALL(iDataRootPtr->GetExternalPointer(anExternalPointer));
    KOVOxaModelExternalData* IExpression = static_cast<KOVOxaModelExternalData*>(anExternalPointer);
    KOVOxaStream& aStream = _Agent.GetStream();
    if (!IExpression || !IExpression->IsStreamable()) {
      KOVOXA_CALL(aStream.Write((int)0));
      return S_OK;
    }
    if (!ioExpresionHTable->Locate(IExpression)) {
      *(IExpression->PublicWorkPtr) = 0;
      KOVOXA_CALL(aStream.Write((int)1));
      KOVOXA_CALL(IExpression->Stream(aStream, _Agent.GetVersion()));
      KOVOXA_ASSERT(ioExpresionHTable->Insert(IExpression) != -1,
                    "ioExpresionHTable.Insert(IExpression) != -1");
      *(IExpression->PublicWorkPtr) = (int)iDataRootPtr->GetDataTag();
      return S_OK;
    }
    KOVOXA_CALL(aStream.Write((int)2));
    // The work value is the first entity's tag, put there once the object was written. Zero is
    // refused, and so is a tag too large for an int, which the cast made negative.
    KOVOXA_CHECK(*(IExpression->PublicWorkPtr) <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "*(IExpression->PublicWorkPtr) <= 0");
    KOVOXA_CALL(aStream.Write(*(IExpression->PublicWorkPtr)));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadExpression(KOVOxaModelDataRoot* ioDataRootPtr,
                                                KOVOxaModelFieldModel* iFieldModel) {
  KOVOXA_GUARD;
  // Declared outside the inner block so that the exit code can release it. It only ever holds an
  // object created here; a shared one stays in aShared and is not released on failure.
  KOVOxaModelExternalData* anIExpression = nullptr;
  {
    KOVOxaStream& aStream = _Agent.GetStream();
    int Number = 0;
    KOVOXA_CALL(aStream.Read(Number));
    if (Number == 0)
      return S_OK;
    // A proxy's external pointer is the entity it stands for: it never holds an expression.
    KOVOXA_CHECK(ioDataRootPtr->IsProxy(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iDataRootPtr->IsProxy()");
    const int aVersion = _Agent.GetVersion();
    // Both conditions must hold. At version 51600 with revision 3, a marker of 2 is still read as
    // a new object.
    const bool knowsShared = aVersion >= KOVOxaVersionWithSharedExpressions &&
                             _Agent.GetRevision() >= KOVOxaRevisionWithSharedExpressions;
    if (!knowsShared || Number == 1) {
      KOVOXA_CALL(KOVOxaModelExternalDataFactory::CreateIExpression(anIExpression));
      KOVOXA_CHECK(!anIExpression, KOVOxaErrorTypeNULL_POINTER, "anIExpression");
      KOVOXA_CALL(anIExpression->UnStream(aStream, aVersion, iFieldModel));
      KOVOXA_CALL(ioDataRootPtr->SetExternalPointer(anIExpression));
      // The factory's reference is now the entity's.
      anIExpression->AddRef();
      anIExpression->Release();
      return S_OK;
    }
    KOVOXA_CHECK(Number != 2, KOVOxaErrorTypeINVALID_CONDITION, "!(Number == 1 || Number == 2)");
    int anOwnerTag = 0;
    KOVOXA_CALL(aStream.Read(anOwnerTag));
    KOVOxaModelRootHandler_KOVOxaModelDataRoot anExpressionFromTag;
    // The owner is looked up in the item's own model and must already hold its expression, which
    // the writer's order ensures: the object goes out with its first entity, before any reference
    // to its tag.
    KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag((unsigned int)anOwnerTag, anExpressionFromTag,
                                                   ioDataRootPtr->GetFieldModel()));
    KOVOXA_CHECK(anExpressionFromTag.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                 "anExpressionFromTag.IsNull()");
    // Only an expression entity's own pointer is an expression object: any other item's is
    // something else that must not be shared.
    const KOVOxaModelDataRoot* anOwner = anExpressionFromTag.GetAccess();
    KOVOXA_CHECK(anOwner->GetDataType() != KOVOxaDataTypeEntity ||
                     anOwner->GetDataCategory() != KOVOxaValueIExpression || anOwner->IsProxy(),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "anExpressionFromTag->GetDataCategory() != KOVOxaValueIExpression");
    void* anOwnerPointer = nullptr;
    if (anOwner->GetDataStatus() & KOVOxaStatusExtPointer)
      KOVOXA_CALL(anOwner->GetExternalPointer(anOwnerPointer));
    KOVOxaModelExternalData* aShared = static_cast<KOVOxaModelExternalData*>(anOwnerPointer);
    KOVOXA_CHECK(!aShared, KOVOxaErrorTypeNULL_POINTER, "anIExpression");
    KOVOXA_CALL(ioDataRootPtr->SetExternalPointer(aShared));
    // The owner keeps its own reference, so the second entity needs one more. It is taken only
    // after the pointer was attached, so a failed call leaves the count as it was.
    aShared->AddRef();
  }
  return S_OK;
  // Failed checks and calls end here, while the successful returns above bypass it. The pointer is
  // still null if the failure came before the factory call or on the shared path.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  // A new object that could not be read or attached belongs to no entity.
  if (anIExpression)
    anIExpression->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}
