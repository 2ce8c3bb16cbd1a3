#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

// What suppression needs of the relations so far: the item leaves both sides of every
// parent-child link (a link is a reference cycle between the two items, which would otherwise
// outlive them both) and its model's collection. Children left without a parent stay in the
// collection. Applications, external links and collectors are cleaned by their own parts.
void KOVOxaModelDataRoot::Suppress(KOVSysSimpleHashTable*) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this);
  KOVOxaModelRootHandler_KOVOxaModelRoot anOther;
  if (KOVOxaModelList* aParentList = _ParentList.GetAccess()) {
    for (aParentList->First(anOther); !anOther.IsNull(); aParentList->First(anOther)) {
      KOVOxaModelRootHandler_KOVOxaModelListElement e(aParentList->CurrentListElement());
      KOVOxaModelListElement* anElement = e.GetAccess();
      if (!anElement || FAILED(aParentList->Remove(anElement)))
        break;
      static_cast<KOVOxaModelDataRoot*>(anOther.GetAccess())->RemoveInChildrenList(this, anElement);
    }
  }
  if (KOVOxaModelList* aChildrenList = GetChildrenList()) {
    KOVOxaModelRootHandler_KOVOxaModelList hold(aChildrenList);
    for (aChildrenList->First(anOther); !anOther.IsNull(); aChildrenList->First(anOther)) {
      KOVOxaModelRootHandler_KOVOxaModelListElement e(aChildrenList->CurrentListElement());
      KOVOxaModelListElement* anElement = e.GetAccess();
      KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(anOther.GetAccess());
      if (!anElement)
        break;
      if (!aChild->_ParentList.IsNull())
        aChild->_ParentList->Remove(anElement);
      anElement = e.GetAccess();
      if (FAILED(aChildrenList->Remove(anElement)))
        break;
    }
  }
  if (IsLocked())
    GetFieldModel()->RemoveFromModelDataCollection(this);
}
