// The linked-model section and its maps.
#include "streaming/KOVOxaStreamLinkSection.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaStream.h"

#include <utility>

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
    KOVOXA_CALL(ioStreamPtr->Clear());
    KOVOXA_CALL(ioStreamPtr->Write(0));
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
    int count = 0;
    KOVOXA_CALL(ioStreamPtr->Read(count));
    ioMaps.NbLinkedModel = count;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
