// The engine base: the agent it serves and the linked-model members it owns.
#include "KOVOxaModelStreamEngine.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "streaming/KOVOxaStreamLinkSection.h"

KOVOxaModelStreamEngine::KOVOxaModelStreamEngine(KOVOxaModelStreamAgent& iAgent)
    : _Agent(iAgent), _TempLinkManager(nullptr), _SectionLinkedModelUsedMap(nullptr),
      _SectionLinkedModelIndexMap(nullptr), _SectionNbLinkedModel(0) {}

KOVOxaModelStreamEngine::~KOVOxaModelStreamEngine() {
  KOVOxaReleaseLinkSectionMaps(_SectionNbLinkedModel, _SectionLinkedModelIndexMap,
                               _SectionLinkedModelUsedMap, _TempLinkManager);
}

HRESULT KOVOxaModelStreamEngine::DataBlockMissing(const char* iStep) {
  KOVOXA_GUARD;
  { KOVOXA_FAIL(KOVOxaErrorTypeKO, iStep); }
  KOVOXA_RETURN_E_FAIL;
}
