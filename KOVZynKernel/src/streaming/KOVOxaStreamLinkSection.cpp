// The linked-model section and its maps.
#include "streaming/KOVOxaStreamLinkSection.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaStream.h"
#include "KOVZynSequenceOfInt.h"
#include "streaming/KOVOxaStreamSection.h"

#include <new>

#include <utility>

// Stores the assembly tags of the linked models and, on reading, turns each stored position into a
// model ID with the help of a temporary link manager. The reader builds its results in a
// KOVOxaLinkSectionMaps, which owns them until MoveTo hands them to the engine; if the block fails
// before that, its destructor frees them. Every release goes through one function that resets the
// pointers it deletes, so releasing twice is harmless.
void KOVOxaReleaseLinkSectionMaps(int& ioNbLinkedModel, int*& ioLinkIndexMap, int*& ioLinkUsedMap,
                                  KOVOxaModelExternalLinkManager*& ioTempLinkManager) {
  ioNbLinkedModel = 0;
  delete[] ioLinkUsedMap;
  ioLinkUsedMap = nullptr;
  delete[] ioLinkIndexMap;
  ioLinkIndexMap = nullptr;
  delete ioTempLinkManager;
  ioTempLinkManager = nullptr;
}

void KOVOxaLinkSectionMaps::Release() {
  KOVOxaReleaseLinkSectionMaps(NbLinkedModel, LinkIndexMap, LinkUsedMap, TempLinkManager);
}

void KOVOxaLinkSectionMaps::MoveTo(int& ioNbLinkedModel, int*& ioLinkIndexMap, int*& ioLinkUsedMap,
                                   KOVOxaModelExternalLinkManager*& ioTempLinkManager) {
  // The destination is emptied before the swaps, so this object ends up with a zero count and null
  // pointers, and its destructor does not free what the engine now owns.
  KOVOxaReleaseLinkSectionMaps(ioNbLinkedModel, ioLinkIndexMap, ioLinkUsedMap, ioTempLinkManager);
  std::swap(ioNbLinkedModel, NbLinkedModel);
  std::swap(ioLinkIndexMap, LinkIndexMap);
  std::swap(ioLinkUsedMap, LinkUsedMap);
  std::swap(ioTempLinkManager, TempLinkManager);
}

HRESULT KOVOxaStreamLinkSection(KOVOxaModelFieldModel* iFieldModel, KOVOxaStream* ioStreamPtr) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!ioStreamPtr, KOVOxaErrorTypeNULL_POINTER, "ioStreamPtr");
    // WriteSections clears the buffer itself before the other sections but not before this call,
    // so without this line the previous section's content could stay in front of the count.
    KOVOXA_CALL(ioStreamPtr->Clear());
    const KOVOxaModelExternalLinkManager* aLinkManager = iFieldModel->GetLinkManager();
    // The loop below writes one sequence per index with no ID beside it: the position in the
    // section is the stored model ID, so the order must not change.
    KOVOXA_CALL(ioStreamPtr->Write(aLinkManager->GetNbLinkedModels()));
    KOVZynSequenceOfInt aAssemblyTags;
    for (int i = 0; i < aLinkManager->GetNbLinkedModels(); ++i) {
      KOVOXA_CALL(aLinkManager->GetAssemblyTagsByIndex(i, aAssemblyTags));
      KOVOXA_CALL(aAssemblyTags.Stream(*ioStreamPtr));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaUnstreamLinkSection(KOVOxaModelFieldModel* iFieldModel, KOVOxaStream* ioStreamPtr,
                                  KOVOxaLinkSectionMaps& ioMaps) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!ioStreamPtr, KOVOxaErrorTypeNULL_POINTER, "ioStreamPtr");
    ioMaps.Release();
    int NbLinkedModel = 0;
    KOVOXA_CALL(KOVOxaReadSectionContent(*ioStreamPtr, NbLinkedModel));
    // Each stored linked model takes at least its count: a larger number cannot be in the
    // section, and no map is sized from it.
    unsigned long long remaining = 0;
    ioStreamPtr->GetRemaining(remaining);
    // Tested before the cast below, which would turn a negative count into a huge one and report
    // it as an invalid condition instead.
    KOVOXA_CHECK(NbLinkedModel < 0, KOVOxaErrorTypeBAD_ALLOCATION,
                 "oLinkUsedMap = new int[NbLinkedModel]");
    // With 4-byte integers and 40 bytes remaining, 10 linked models are accepted and 11 are
    // refused. The bound is inclusive because a model with no tags still takes its count.
    KOVOXA_CHECK(static_cast<unsigned long long>(NbLinkedModel) > remaining / sizeof(int),
                 KOVOxaErrorTypeINVALID_CONDITION, "NbLinkedModel > entries in the section");
    ioMaps.NbLinkedModel = NbLinkedModel;
    // An empty section leaves both maps null, yet the temporary manager is still made below and
    // filled with the own table.
    if (NbLinkedModel) {
      // Each array is stored in ioMaps as soon as it is allocated, so that a later failure in this
      // function leaves it to its owner. The nothrow form gives null on failure, which is what the
      // check tests.
      KOVOXA_CHECK(!(ioMaps.LinkUsedMap = new (std::nothrow) int[NbLinkedModel]()),
                   KOVOxaErrorTypeBAD_ALLOCATION, "oLinkUsedMap = new int[NbLinkedModel]");
      KOVOXA_CHECK(!(ioMaps.LinkIndexMap = new (std::nothrow) int[NbLinkedModel]()),
                   KOVOxaErrorTypeBAD_ALLOCATION, "oLinkIndexMap = new int[NbLinkedModel]");
    }
    KOVOxaModelExternalLinkManager* aLinkManager = iFieldModel->GetLinkManager();
    KOVIZynReferencePathManager* aPathManager = nullptr;
    {
      // A field model without a reference-path manager reads its section all the same, and
      // the step that succeeds leaves no error behind.
      const KOVOxaDisplayErrorScope silent(0);
      aPathManager = aLinkManager->GetReferencePathManager();
    }
    KOVOXA_CHECK(
        !(ioMaps.TempLinkManager = new (std::nothrow) KOVOxaModelExternalLinkManager(aPathManager)),
        KOVOxaErrorTypeBAD_ALLOCATION,
        "oTempLinkManager = new "
        "KOVOxaModelExternalLinkManager(aLinkManager->GetReferencePathManager())");
    KOVOxaModelExternalLinkManager* aTempLinkManager = ioMaps.TempLinkManager;
    KOVOXA_CALL(aTempLinkManager->SetOwnerModel(iFieldModel));
    // The own table first, so that the copied entries keep their model IDs.
    KOVZynSequenceOfInt aAssemblyTags;
    for (int i = 0; i < aLinkManager->GetNbLinkedModels(); ++i) {
      KOVOXA_CALL(aLinkManager->GetAssemblyTagsByIndex(i, aAssemblyTags));
      KOVOXA_CALL(aTempLinkManager->AppendLinkedToModel(aAssemblyTags));
    }
    for (int k = 0; k < NbLinkedModel; ++k) {
      // The sequence bounds its values by the content, not its own count.
      KOVOXA_CALL(KOVOxaCheckSectionContent(*ioStreamPtr, sizeof(int)));
      KOVOXA_CALL(aAssemblyTags.Unstream(*ioStreamPtr));
      if (!aTempLinkManager->LocateLinkedToModelFromAssemblyTags(aAssemblyTags)) {
        KOVOXA_CALL(aTempLinkManager->AppendLinkedToModel(aAssemblyTags));
        // A new entry goes to the end of the temporary table. If the own table holds 3 models,
        // their copies have IDs 0 to 2, the first missing model gets 3 and the next one 4.
        ioMaps.LinkIndexMap[k] = aTempLinkManager->GetNbLinkedModels() - 1;
        ioMaps.LinkUsedMap[k] = 0;
      } else {
        int aModelID = -1;
        KOVOXA_CALL(aTempLinkManager->GetModelID(
            aLinkManager->LocateLinkedToModelFromAssemblyTags(aAssemblyTags), aModelID));
        ioMaps.LinkIndexMap[k] = aModelID;
        ioMaps.LinkUsedMap[k] = 1;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
