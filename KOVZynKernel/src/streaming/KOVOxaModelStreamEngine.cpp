// The engine base: the agent it serves and the linked-model members it owns.
#include "KOVOxaModelStreamEngine.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVZynSequenceOfInt.h"
#include "streaming/KOVOxaCharacDeferrals.h"
#include "streaming/KOVOxaListRecordArrays.h"
#include "streaming/KOVOxaStreamLinkSection.h"

KOVOxaModelStreamEngine::KOVOxaModelStreamEngine(KOVOxaModelStreamAgent& iAgent)
    : _Agent(iAgent), _TempLinkManager(nullptr), _SectionLinkedModelUsedMap(nullptr),
      _SectionLinkedModelIndexMap(nullptr), _SectionNbLinkedModel(0), _RulesInfosRead(0),
      _ListRecordArrays(nullptr), _CharacDeferrals(nullptr) {}

KOVOxaModelStreamEngine::~KOVOxaModelStreamEngine() {
  KOVOxaReleaseLinkSectionMaps(_SectionNbLinkedModel, _SectionLinkedModelIndexMap,
                               _SectionLinkedModelUsedMap, _TempLinkManager);
  KOVOxaReleaseListRecordArrays(_ListRecordArrays);
  KOVOxaReleaseCharacDeferrals(_CharacDeferrals);
}

HRESULT KOVOxaModelStreamEngine::GetSectionLinkedModelID(int iSectionLinkedModelID, int& oModelID) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_SectionLinkedModelUsedMap, KOVOxaErrorTypeNULL_POINTER,
                 "_SectionLinkedModelUsedMap");
    // The model IDs come from the records of the stream: only the section's own are known.
    KOVOXA_CHECK(iSectionLinkedModelID < 0 || iSectionLinkedModelID >= _SectionNbLinkedModel,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iSectionLinkedModelID < 0 || iSectionLinkedModelID >= _SectionNbLinkedModel");
    if (!_SectionLinkedModelUsedMap[iSectionLinkedModelID]) {
      KOVOXA_CHECK(!_TempLinkManager, KOVOxaErrorTypeNULL_POINTER, "_TempLinkManager");
      KOVOXA_CHECK(!_SectionLinkedModelIndexMap, KOVOxaErrorTypeNULL_POINTER,
                   "_SectionLinkedModelIndexMap");
      KOVOxaModelFieldModel* aFieldModel = _TempLinkManager->GetOwnerModel();
      KOVOXA_CHECK(!aFieldModel, KOVOxaErrorTypeNULL_POINTER, "_TempLinkManager->GetOwnerModel()");
      KOVZynSequenceOfInt aAssemblyTags;
      KOVOXA_CALL(_TempLinkManager->GetAssemblyTagsByIndex(
          _SectionLinkedModelIndexMap[iSectionLinkedModelID], aAssemblyTags));
      KOVOxaModelExternalLinkManager* aLinkManager = aFieldModel->GetLinkManager();
      // Tags that entered the own table since the section was read keep their entry: appending
      // equal tags would replace it, and drop its transformation.
      if (!aLinkManager->LocateLinkedToModelFromAssemblyTags(aAssemblyTags))
        KOVOXA_CALL(aLinkManager->AppendLinkedToModel(aAssemblyTags));
      // The ID the own table gives those tags: the new last one, or the one they already had.
      int aModelID = -1;
      KOVOXA_CALL(aLinkManager->GetModelIDFromAssemblyTags(aAssemblyTags, aModelID));
      _SectionLinkedModelIndexMap[iSectionLinkedModelID] = aModelID;
      _SectionLinkedModelUsedMap[iSectionLinkedModelID] = 1;
    }
    oModelID = _SectionLinkedModelIndexMap[iSectionLinkedModelID];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
