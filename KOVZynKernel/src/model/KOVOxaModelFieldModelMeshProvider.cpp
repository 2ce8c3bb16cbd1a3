// The choice of the mesh provider that serves a field model.
#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVZynReferencePath.h"
#include "KOVZynSequenceOfInt.h"

// Picks the mesh provider for this model: its own when it has one, otherwise that of the first
// linked FEM model that owns one, taken in link order. The flag only selects how a linked model is
// reached, directly by index or through the reference path found from its assembly tags. Finding
// no provider is an error, so a caller that gets S_OK holds a non-null pointer.
HRESULT KOVOxaModelFieldModel::ChooseMeshProvider(unsigned char iByPaths,
                                                  KOVIZynMeshProvider*& oProvider) const {
  KOVOXA_GUARD;
  oProvider = _MeshProvider;
  {
    const KOVOxaModelExternalLinkManager* aLinkManager = GetLinkManager();
    const int aNbLinked = aLinkManager->GetNbLinkedModels();
    for (int i = 0; !oProvider && i < aNbLinked; ++i) {
      KOVOxaModelFieldModel* aTarget = nullptr;
      if (!iByPaths) {
        KOVOXA_CALL(aLinkManager->GetLinkedModelByIndex(i, aTarget));
      } else {
        KOVZynSequenceOfInt AssemblyTags;
        KOVOXA_CALL(aLinkManager->GetAssemblyTagsByIndex(i, AssemblyTags));
        KOVZynReferencePath* aReferencePath;
        KOVOXA_CHECK(
            !(aReferencePath = aLinkManager->LocateLinkedToModelFromAssemblyTags(AssemblyTags)),
            KOVOxaErrorTypeNULL_POINTER,
            "aReferencePath = "
            "aLinkManager->LocateLinkedToModelFromAssemblyTags(AssemblyTags)");
        aTarget = aReferencePath->GetTargetModel();
        KOVOXA_CALL(AssemblyTags.Empty());
      }
      // A FEM target without a provider leaves oProvider null, and the search moves on to the next
      // link.
      if (aTarget && aTarget->_ModelType == KOVSimulationFieldModelType_FEM)
        oProvider = aTarget->_MeshProvider;
    }
    KOVOXA_CHECK(!oProvider, KOVOxaErrorTypeNULL_POINTER, "aMeshProvider");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
