#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"

// The suppression of a data root's relations (children, parents, apply links, external links)
// comes with those relations; what holds now is leaving the model's collection.
void KOVOxaModelDataRoot::Suppress(KOVSysSimpleHashTable*) {
  if (!IsLocked())
    return;
  KOVOxaModelFieldModel* model = GetFieldModel();
  model->RemoveFromModelDataCollection(this);
}
