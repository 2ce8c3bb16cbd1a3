// The linked-model section and its maps.
#include "streaming/KOVOxaStreamLinkSection.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaStream.h"

void KOVOxaLinkSectionMaps::Release() {
  NbLinkedModel = 0;
  delete[] LinkIndexMap;
  LinkIndexMap = nullptr;
  delete[] LinkUsedMap;
  LinkUsedMap = nullptr;
  delete TempLinkManager;
  TempLinkManager = nullptr;
}

void KOVOxaLinkSectionMaps::MoveTo(int& ioNbLinkedModel, int*& ioLinkIndexMap, int*& ioLinkUsedMap,
                                   KOVOxaModelExternalLinkManager*& ioTempLinkManager) {
  delete[] ioLinkIndexMap;
  delete[] ioLinkUsedMap;
  delete ioTempLinkManager;
  ioNbLinkedModel = NbLinkedModel;
  ioLinkIndexMap = LinkIndexMap;
  ioLinkUsedMap = LinkUsedMap;
  ioTempLinkManager = TempLinkManager;
  NbLinkedModel = 0;
  LinkIndexMap = nullptr;
  LinkUsedMap = nullptr;
  TempLinkManager = nullptr;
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
