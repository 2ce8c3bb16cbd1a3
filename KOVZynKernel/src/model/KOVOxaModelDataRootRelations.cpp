// Part of KOVOxaModelDataRoot: children and parents. A link between a parent and a child is one
// list element in two lists: the parent's children list (the element's target data is the child)
// and the child's parent list (its source data is the parent).
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataExtension.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

// Makes, breaks and queries the links between model data. Linking starts with checks on type,
// field model and duplicates, then LinkChild adds the child to the parent's list and passes the
// element obtained there to the child's own list. RemoveParent and RemoveParentPyx go the other
// way: the parent list gives up the element first, and that element then identifies the entry to
// drop from the children list. The flag exchanged here decides whether linking an existing child
// again through AddChild or AddChildren is quietly accepted or refused. AddChild, AddChildren and
// RemoveParent also keep the field model's orphan collection in step with the links.
unsigned char KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(const unsigned char& iValue) {
  const unsigned char previous = _RemoveDuplicateChildAtUnstream;
  _RemoveDuplicateChildAtUnstream = iValue;
  return previous;
}

// ---- The two lists.

KOVOxaModelList* KOVOxaModelDataRoot::GetChildrenList() const {
  // Relies on the order of the data type values: set and entity lie at or below
  // KOVOxaDataTypeEntity, while a characteristic lies above it and has no children list.
  if (GetDataType() > KOVOxaDataTypeEntity)
    return nullptr;
  // A set keeps the list in its own member; other types reach it through the data extension, which
  // may not exist yet. The result is a bare pointer that holds no reference, and null is a normal
  // answer for an item that has had no child.
  if (IsA(KOVOxaModelClassTypeDataRootSet))
    return static_cast<const KOVOxaModelDataRootSet*>(this)->_ChildrenList.GetAccess();
  return _DataExtension.IsNull() ? nullptr : _DataExtension.GetAccess()->GetChildrenList();
}

// Handle version of the look-up above. Besides holding a reference, it differs in what a childless
// item gives: the field model's empty list instead of null, so that a caller can start a walk at
// once.
HRESULT KOVOxaModelDataRoot::GetChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  oList.Nullify();
  if (GetDataType() > KOVOxaDataTypeEntity)
    return E_FAIL;
  HRESULT result = S_OK;
  if (IsA(KOVOxaModelClassTypeDataRootSet))
    oList = static_cast<const KOVOxaModelDataRootSet*>(this)->_ChildrenList;
  else if (!_DataExtension.IsNull())
    result = _DataExtension.GetAccess()->GetChildrenList(oList);
  // Reached also when the extension reported a failure, so oList can be filled although the result
  // is an error; the result has to be tested first.
  if (oList.IsNull())
    oList = KOVOxaModelFieldModel::GetCurrentFieldModel(*this)->GetEmptyList(KOVOxaListTypeChild);
  return result;
}

HRESULT
KOVOxaModelDataRoot::GetAndRemoveChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  // Detaches the whole list and hands it to the caller, although the method is const. In the set
  // branch only the handle moves: the children's parent lists are not touched here, so dealing
  // with that half of the links falls to the caller.
  oList.Nullify();
  if (GetDataType() > KOVOxaDataTypeEntity)
    return E_FAIL;
  KOVOxaModelDataRoot* self = const_cast<KOVOxaModelDataRoot*>(this);
  if (IsA(KOVOxaModelClassTypeDataRootSet)) {
    KOVOxaModelDataRootSet* set = static_cast<KOVOxaModelDataRootSet*>(self);
    // Copied before the member is emptied, so that the list has a holder throughout and is not
    // released between the two steps.
    oList = set->_ChildrenList;
    set->_ChildrenList.Nullify();
    return S_OK;
  }
  // Nothing to detach is a success with a null oList; unlike GetChildrenList, no empty list is put
  // in its place.
  if (_DataExtension.IsNull())
    return S_OK;
  return self->_DataExtension->GetAndRemoveChildrenList(oList);
}

unsigned int KOVOxaModelDataRoot::GetChildrenNumber() const {
  if (GetDataType() > KOVOxaDataTypeEntity)
    return 0;
  if (IsA(KOVOxaModelClassTypeDataRootSet))
    return static_cast<const KOVOxaModelDataRootSet*>(this)->GetChildrenNumber();
  return _DataExtension.IsNull() ? 0 : _DataExtension.GetAccess()->GetChildrenNumber();
}

// Needs no type test, since the parent list is a member of the root itself. An item without one
// gets the field model's empty list, and the result is S_OK in both cases.
HRESULT KOVOxaModelDataRoot::GetParentList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  if (!_ParentList.IsNull())
    oList = _ParentList;
  else
    oList = KOVOxaModelFieldModel::GetCurrentFieldModel(*this)->GetEmptyList(KOVOxaListTypeParent);
  return S_OK;
}

unsigned int KOVOxaModelDataRoot::GetParentNumber() const {
  return _ParentList.IsNull() ? 0 : _ParentList.GetAccess()->GetListLength();
}

// The length of the list would not answer this, because dead parents can still be linked; the list
// is asked for its first parent that is not dead.
unsigned char KOVOxaModelDataRoot::HadParentNotDead() const {
  if (_ParentList.IsNull())
    return 0;
  KOVOxaModelRootHandler_KOVOxaModelRoot parent;
  _ParentList.GetAccess()->FirstNotDead(parent);
  return parent.IsNull() ? 0 : 1;
}

// Answers from the list's own flag without counting. A yes is the mask value rather than a plain
// 1, so callers should test for non-zero.
unsigned char KOVOxaModelDataRoot::HadMoreThanOneParent() const {
  if (_ParentList.IsNull())
    return 0;
  return _ParentList.GetAccess()->IsFlagMultiple() ? KOVOxaModelListMultipleMask : 0;
}

// The flag gives a cheap early no. Otherwise the walk looks for a second parent that is not dead:
// with parents dead, alive, dead, the first call finds the middle one, the next finds nothing, and
// the answer is 0.
unsigned char KOVOxaModelDataRoot::HadMoreThanOneParentNotDead() const {
  if (_ParentList.IsNull() || !_ParentList.GetAccess()->IsFlagMultiple())
    return 0;
  KOVOxaModelRootHandler_KOVOxaModelRoot parent;
  _ParentList.GetAccess()->FirstNotDead(parent);
  if (parent.IsNull())
    return 0;
  _ParentList.GetAccess()->NextNotDead(parent);
  return parent.IsNull() ? 0 : 1;
}

unsigned char KOVOxaModelDataRoot::IsInParentList(KOVOxaModelDataRoot* iParent) const {
  if (!iParent || _ParentList.IsNull() || _ParentList.GetAccess()->GetListLength() == 0)
    return 0;
  unsigned char found = 0;
  // Find receives the address of the key, so the pointer needs a variable of its own. The
  // comparison is by identity, not by tag or content, and a failed search counts as not found.
  const KOVOxaModelDataRoot* key = iParent;
  if (FAILED(_ParentList.GetAccess()->Find(KOVOxaCompareTypePointer, 0, &key, found)))
    return 0;
  return found;
}

// Makes only the children half of a link. The element returned in oElement must go on to the
// child's AddInParentList, as LinkChild does.
HRESULT KOVOxaModelDataRoot::AddInChildrenList(KOVOxaModelDataRoot* iChild,
                                               KOVOxaModelListElement*& oElement) {
  KOVOXA_GUARD;
  {
    if (IsA(KOVOxaModelClassTypeDataRootSet)) {
      KOVOXA_CALL(static_cast<KOVOxaModelDataRootSet*>(this)->AddInChildrenList(iChild, oElement));
    } else {
      // An item that is not a set gets its extension with its first child. Before that a null
      // extension simply means no children, which the queries above rely on.
      if (_DataExtension.IsNull())
        _DataExtension = new KOVOxaModelDataExtension();
      KOVOXA_CALL(_DataExtension->AddChild(iChild, oElement));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Second half of a link: iElement is the one AddInChildrenList has just returned, so this cannot
// run first.
HRESULT KOVOxaModelDataRoot::AddInParentList(KOVOxaModelDataRoot* iParent,
                                             KOVOxaModelListElement* iElement) {
  KOVOXA_GUARD;
  {
    if (_ParentList.IsNull())
      _ParentList = new KOVOxaModelList(KOVOxaListTypeParent, 0);
    KOVOXA_CALL(_ParentList->Add(iParent, iElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Without a parent list this succeeds and leaves oElement as it was, so the caller has to set it
// to null beforehand to tell whether an element was taken out.
HRESULT KOVOxaModelDataRoot::RemoveInParentList(KOVOxaModelDataRoot* iParent,
                                                KOVOxaModelListElement*& oElement) {
  if (_ParentList.IsNull())
    return S_OK;
  return _ParentList->Remove(iParent, -1, oElement);
}

HRESULT KOVOxaModelDataRoot::RemoveInChildrenList(KOVOxaModelDataRoot* iChild,
                                                  KOVOxaModelListElement*& ioElementInList) {
  KOVOXA_GUARD;
  {
    // KOVOXA_CHECK fails when its condition is true, so each check names the bad case. The element
    // is required because the removal goes by element and does not search for the child.
    KOVOXA_CHECK(ioElementInList == NULL, KOVOxaErrorTypeINVALID_CONDITION,
                 "ioElementInList == NULL");
    // Guards against an element that belongs to another link, which would otherwise take the wrong
    // child out of the list.
    KOVOXA_CHECK(iChild != ioElementInList->GetElementData(KOVOxaListTypeChild),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "iChild != ioElementInList->GetElementData(KOVOxaListTypeChild)");
    KOVOxaModelList* aChildrenList;
    // A null list here means a type that holds no children or an item without an extension; either
    // way the element cannot belong to this parent, and the call fails.
    KOVOXA_CHECK(!(aChildrenList = GetChildrenList()), KOVOxaErrorTypeNULL_POINTER,
                 "aChildrenList = GetChildrenList()");
    KOVOXA_CALL(aChildrenList->Remove(ioElementInList));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Both halves of one link; when the second cannot be made the first is undone, so that no
// element is ever left in the children list alone.
HRESULT KOVOxaModelDataRoot::LinkChild(KOVOxaModelDataRoot* iParent, KOVOxaModelDataRoot* iChild) {
  KOVOxaModelListElement* e = nullptr;
  if (FAILED(iParent->AddInChildrenList(iChild, e)))
    return E_FAIL;
  // The element outlives its removal from the children list while the parent list takes it.
  KOVOxaModelRootHandler_KOVOxaModelListElement hold(e);
  if (FAILED(iChild->AddInParentList(iParent, e))) {
    // The undo runs with error display off until this block is left. Its own result is ignored:
    // the caller is told E_FAIL because the link was not made.
    KOVOxaDisplayErrorScope displayOff(0);
    iParent->RemoveInChildrenList(iChild, e);
    return E_FAIL;
  }
  return S_OK;
}

// ---- Linking.

HRESULT KOVOxaModelDataRoot::AddChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* thisFieldModel = GetFieldModel();
    KOVOXA_CHECK(iChild.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "iChild.IsNull()");
    KOVOxaModelDataRoot* aChild = iChild.GetAccess();
    // Linking an item to itself is a successful no-op. It is tested before the model and type
    // rules, so even a characteristic gets S_OK here.
    if (aChild == this)
      return S_OK;
    // Both ends must belong to the same field model, since one element is shared by a list of
    // each.
    KOVOXA_CHECK(thisFieldModel != iChild->GetFieldModel(), KOVOxaErrorTypeINVALID_CONDITION,
                 "thisFieldModel != iChild->GetFieldModel()");
    // Set before LinkChild, which may create an extension, a list and an element: new objects grow
    // in the pools of the current model. The value is shared by all models and stays set after the
    // return.
    KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
    const KOVOxaDataType iChildDataType = aChild->GetDataType();
    // The next three checks give the allowed pairs: a set takes sets, entities and
    // characteristics, an entity takes entities and characteristics, and types above entity take
    // nothing. An entity given a set, for instance, passes this check and fails the second.
    KOVOXA_CHECK(GetDataType() == KOVOxaDataTypeSet && !(iChildDataType == KOVOxaDataTypeSet ||
                                                         iChildDataType == KOVOxaDataTypeEntity ||
                                                         iChildDataType == KOVOxaDataTypeCharac),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataType() == KOVOxaDataTypeSet && !(iChildDataType == KOVOxaDataTypeSet || "
                 "iChildDataType == KOVOxaDataTypeEntity || iChildDataType == "
                 "KOVOxaDataTypeCharac)");
    KOVOXA_CHECK(
        GetDataType() == KOVOxaDataTypeEntity &&
            !(iChildDataType == KOVOxaDataTypeEntity || iChildDataType == KOVOxaDataTypeCharac),
        KOVOxaErrorTypeINVALID_CONDITION,
        "GetDataType() == KOVOxaDataTypeEntity && !(iChildDataType == "
        "KOVOxaDataTypeEntity || iChildDataType == KOVOxaDataTypeCharac)");
    // A characteristic holds no children list that a query could reach.
    KOVOXA_CHECK(GetDataType() > KOVOxaDataTypeEntity, KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataType() > KOVOxaDataTypeEntity");
    // Keeps a parent from appearing twice in a child's list. With the flag set, adding the same
    // child again returns S_OK and there is still one link; with it clear, the second call fails.
    if (aChild->IsInParentList(this)) {
      if (_RemoveDuplicateChildAtUnstream)
        return S_OK;
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!_RemoveDuplicateChildAtUnstream");
    }
    KOVOXA_CALL(LinkChild(this, aChild));
    // Done after the link, so that a child whose link failed remains in the orphan collection.
    if (aChild->IsOrphan())
      KOVOXA_CALL(thisFieldModel->RemoveOrphanModelData(aChild));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Turns the request round to the parent's AddChild, so that the rules are checked in one place.
// The two local handles hold both items during the call.
HRESULT KOVOxaModelDataRoot::AddParent(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent) {
  KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this), parent(iParent);
  return parent->AddChild(self);
}

// Links the items named by tag under the rules of AddChild. There is no undo for the list as a
// whole: if the third tag fails, the children linked for the first two stay linked.
HRESULT KOVOxaModelDataRoot::AddChildren(const unsigned int& iCount, const int* iChildrenTag) {
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModel* m = OwnFieldModel();
    KOVOXA_CHECK(!iChildrenTag, KOVOxaErrorTypeNULL_POINTER, "iChildrenTag");
    KOVOxaModelFieldModel::_CurrentFieldModel = m;
    KOVOXA_CHECK(GetDataType() > KOVOxaDataTypeEntity, KOVOxaErrorTypeINVALID_CONDITION,
                 "GetDataType() > KOVOxaDataTypeEntity");
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aChildHandle;
    // Asked once for the whole list; the model's collection looked up directly (without a model
    // the look-up fails as it always did).
    const bool aVeryLarge = iCount && AllowVeryLargeModels();
    const KOVOxaModelDataRootCollection* aItems = m ? m->GetModelDataCollection() : nullptr;
    for (unsigned int iTag = 0; iTag < iCount; ++iTag) {
      // With very large models, tags beyond the range of a signed int arrive as negative numbers,
      // so the sign test applies only to ordinary models.
      KOVOXA_CHECK(!aVeryLarge && iChildrenTag[iTag] <= 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "iChildrenTag[iTag] <= 0");
      // The cast restores a large tag: with 32-bit integers, -2147483648 becomes 2147483648.
      const unsigned int aTag = (unsigned int)iChildrenTag[iTag];
      if (aItems)
        aItems->FindFromKey(aChildHandle, &aTag);
      else
        KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag(aTag, aChildHandle, m));
      KOVOxaModelDataRoot* aChild = aChildHandle.GetAccess();
      // A tag that yields no item, or the parent's own tag, is passed over without failing the
      // rest of the list.
      if (!aChild || aChild == this)
        continue;
      const KOVOxaDataType aChildDataType = aChild->GetDataType();
      KOVOXA_CHECK(GetDataType() == KOVOxaDataTypeSet && !(aChildDataType == KOVOxaDataTypeSet ||
                                                           aChildDataType == KOVOxaDataTypeEntity ||
                                                           aChildDataType == KOVOxaDataTypeCharac),
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "GetDataType() == KOVOxaDataTypeSet && !(aChildDataType == KOVOxaDataTypeSet "
                   "|| aChildDataType == KOVOxaDataTypeEntity || aChildDataType == "
                   "KOVOxaDataTypeCharac)");
      KOVOXA_CHECK(
          GetDataType() == KOVOxaDataTypeEntity &&
              !(aChildDataType == KOVOxaDataTypeEntity || aChildDataType == KOVOxaDataTypeCharac),
          KOVOxaErrorTypeINVALID_CONDITION,
          "GetDataType() == KOVOxaDataTypeEntity && !(aChildDataType == "
          "KOVOxaDataTypeEntity || aChildDataType == KOVOxaDataTypeCharac)");
      // A child without parents cannot be a duplicate, so the search is spared for it. A tag given
      // twice is caught as well, because the first one is already linked by then: for 5, 5, 9 with
      // the flag set, the second 5 is skipped.
      if (aChild->GetParentNumber() != 0 && aChild->IsInParentList(this)) {
        if (_RemoveDuplicateChildAtUnstream)
          continue;
        KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION, "!_RemoveDuplicateChildAtUnstream");
      }
      KOVOXA_CALL(LinkChild(this, aChild));
      if (aChild->IsOrphan())
        KOVOXA_CALL(m->RemoveOrphanModelData(aChild));
      // Notes on the parent that it has a characteristic pointing to a collector. Once the flag is
      // up, the physical types of later children are no longer examined.
      if (!HadCollectors() && aChildDataType == KOVOxaDataTypeCharac &&
          (aChild->GetPhysicalType() == KOVOxaPhysicalTypeCharacCollectorPtr ||
           aChild->GetPhysicalType() == KOVOxaPhysicalTypeEntityCollectorPtr))
        SetHadCollectors(1);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Finds or makes the link to iParentPtr, then counts an outside reference on its element. iCount
// is a yes or no, not an amount: 3 adds one reference, just as 1 does. Two calls with 1 give a
// single link with two references, which RemoveParentPyx gives back one at a time.
HRESULT KOVOxaModelDataRoot::AddParentPyx(KOVOxaModelDataRoot* iParentPtr, unsigned char iCount) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iParentPtr, KOVOxaErrorTypeNULL_POINTER, "iParentPtr");
    if (iParentPtr == this)
      return S_OK;
    KOVOxaModelListElement* aElementInListPtr = nullptr;
    KOVOxaModelList* aParentListPtr = _ParentList.GetAccess();
    if (aParentListPtr && aParentListPtr->GetListLength() != 0) {
      KOVOxaModelRootHandler_KOVOxaModelRoot aParent;
      // Walked by hand rather than through IsInParentList because the element itself is needed.
      // The list keeps the position of the walk, so CurrentListElement must be read before
      // anything else moves it.
      for (aParentListPtr->First(aParent); !aParent.IsNull(); aParentListPtr->Next(aParent))
        if (aParent.GetAccess() == iParentPtr) {
          KOVOXA_CHECK(!(aElementInListPtr = aParentListPtr->CurrentListElement()),
                       KOVOxaErrorTypeNULL_POINTER,
                       "aElementInListPtr = aParentListPtr->CurrentListElement()");
          break;
        }
    }
    // The model and type rules are checked only when a link has to be made; an existing one has
    // its reference counted straight away.
    if (!aElementInListPtr) {
      KOVOxaModelFieldModel* thisFieldModel = GetFieldModel();
      KOVOXA_CHECK(thisFieldModel != iParentPtr->GetFieldModel(), KOVOxaErrorTypeINVALID_CONDITION,
                   "thisFieldModel != iParentPtr->GetFieldModel()");
      // A characteristic holds no children list that a query could reach.
      KOVOXA_CHECK(iParentPtr->GetDataType() > KOVOxaDataTypeEntity,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iParentPtr->GetDataType() > KOVOxaDataTypeEntity");
      KOVOxaModelFieldModel::_CurrentFieldModel = thisFieldModel;
      KOVOXA_CALL(LinkChild(iParentPtr, this));
      aParentListPtr = _ParentList.GetAccess();
      KOVOxaModelRootHandler_KOVOxaModelRoot aParent;
      // LinkChild does not hand back the element, so the list is walked again to find the new one.
      for (aParentListPtr->First(aParent); !aParent.IsNull(); aParentListPtr->Next(aParent))
        if (aParent.GetAccess() == iParentPtr) {
          aElementInListPtr = aParentListPtr->CurrentListElement();
          break;
        }
    }
    // With zero only the link was wanted, and the external counter is left alone.
    if (iCount == 0)
      return S_OK;
    KOVOXA_CHECK(!aElementInListPtr, KOVOxaErrorTypeNULL_POINTER, "aElementInListPtr");
    unsigned int aCounter = 0;
    KOVOXA_CALL(aElementInListPtr->AddRefExternalCounter(aCounter));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- Unlinking.

HRESULT KOVOxaModelDataRoot::RemoveChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild) {
  // The link is undone from the child's side, since RemoveParent gets the shared element from the
  // parent list. The handles hold both items while their lists let go of each other.
  KOVOxaModelRootHandler_KOVOxaModelDataRoot self(this), child(iChild);
  return child->RemoveParent(self);
}

HRESULT
KOVOxaModelDataRoot::RemoveParent(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iParent) {
  KOVOXA_GUARD;
  {
    // An empty handle is refused here rather than stopping the program on its dereference.
    KOVOXA_CHECK(iParent.IsNull(), KOVOxaErrorTypeNULL_POINTER, "aDataRootPtr");
    KOVOxaModelDataRoot* aParent = iParent.GetAccess();
    if (aParent == this)
      return S_OK;
    KOVOxaModelListElement* e = nullptr;
    // The parent list goes first because it supplies the element that RemoveInChildrenList needs.
    // Without a parent list e stays null, and the call below refuses it, so unlinking an item that
    // has no parents fails.
    if (!_ParentList.IsNull())
      KOVOXA_CALL(_ParentList->Remove(aParent, -1, e));
    // The element unchained from the parent list lives on in the children list until removed.
    KOVOxaModelRootHandler_KOVOxaModelListElement hold(e);
    KOVOXA_CALL(aParent->RemoveInChildrenList(this, e));
    // Only the loss of the last parent makes an orphan. A child with two parents returns here
    // after the first removal, with one left, and reaches the insertion after the second.
    if (IsOrphan() || GetParentNumber() != 0)
      return S_OK;
    KOVOXA_CALL(GetFieldModel()->InsertOrphanModelData(this));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Counterpart of AddParentPyx. With iCount zero the link goes whatever its external counter says;
// otherwise one reference is given back, and the link goes only when none is left and the child
// has another parent. oPrevious then names a neighbouring parent from which the caller can carry
// on.
HRESULT KOVOxaModelDataRoot::RemoveParentPyx(KOVOxaModelDataRoot* iParentPtr, unsigned char iCount,
                                             KOVOxaModelDataRoot*& oPrevious) {
  KOVOXA_GUARD;
  {
    oPrevious = nullptr;
    KOVOXA_CHECK(!iParentPtr, KOVOxaErrorTypeNULL_POINTER, "iParentPtr");
    if (iParentPtr == this)
      return S_OK;
    KOVOxaModelListElement* e = nullptr;
    if (iCount == 0) {
      if (!_ParentList.IsNull())
        KOVOXA_CALL(_ParentList->Remove(iParentPtr, -1, e));
      KOVOxaModelRootHandler_KOVOxaModelListElement hold(e);
      KOVOXA_CALL(iParentPtr->RemoveInChildrenList(this, e));
      return S_OK;
    }
    KOVOxaModelList* aParentListPtr = _ParentList.GetAccess();
    KOVOXA_CHECK(!aParentListPtr, KOVOxaErrorTypeNULL_POINTER, "aParentListPtr");
    KOVOxaModelRootHandler_KOVOxaModelRoot aParent;
    for (aParentListPtr->First(aParent); !aParent.IsNull(); aParentListPtr->Next(aParent)) {
      // Remembers the parent passed last, so that on a match oPrevious is the one just before
      // iParentPtr in the list.
      if (aParent.GetAccess() != iParentPtr) {
        oPrevious = static_cast<KOVOxaModelDataRoot*>(aParent.GetAccess());
        continue;
      }
      KOVOxaModelListElement* aElementInListPtr;
      KOVOXA_CHECK(!(aElementInListPtr = aParentListPtr->CurrentListElement()),
                   KOVOxaErrorTypeNULL_POINTER,
                   "aElementInListPtr = aParentListPtr->CurrentListElement()");
      unsigned int n = 0;
      KOVOXA_CALL(aElementInListPtr->ReleaseExternalCounter(n));
      // Others still hold the link, so it stays, and the null oPrevious tells the caller that
      // nothing was unlinked.
      if (n != 0) {
        oPrevious = nullptr;
        return S_OK;
      }
      // A match at the head has no predecessor, so the next parent is reported. With parents A, B,
      // C, removing B reports A and removing A reports B. A sole parent reports itself and its
      // link is kept, even though its counter has reached zero.
      if (!oPrevious) {
        aParentListPtr->Next(aParent);
        if (aParent.IsNull()) {
          oPrevious = iParentPtr;
          return S_OK;
        }
        oPrevious = static_cast<KOVOxaModelDataRoot*>(aParent.GetAccess());
      }
      // Keeps the element through its removal from the parent list, since the children list is
      // still to be searched with it.
      KOVOxaModelRootHandler_KOVOxaModelListElement hold(aElementInListPtr);
      e = aElementInListPtr;
      KOVOXA_CALL(aParentListPtr->Remove(e));
      // Loaded again so that the second removal does not depend on what the first left in e.
      e = aElementInListPtr;
      KOVOXA_CALL(iParentPtr->RemoveInChildrenList(this, e));
      return S_OK;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// ---- Queries.

HRESULT
KOVOxaModelDataRoot::GetChildOfType(const int& iPhysicalType,
                                    KOVOxaModelRootHandler_KOVOxaModelDataRoot& oChild) const {
  KOVOXA_GUARD;
  {
    // Finding no match is a success with a null oChild, so callers must test the handle as well as
    // the result. With several matches the first in list order is returned.
    oChild.Nullify();
    KOVOXA_CHECK(!(GetDataType() == KOVOxaDataTypeEntity || GetDataType() == KOVOxaDataTypeSet),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(GetDataType() == KOVOxaDataTypeEntity || GetDataType() == KOVOxaDataTypeSet)");
    KOVOxaModelRootHandler_KOVOxaModelList aChildrenList;
    KOVOXA_CALL(GetChildrenList(aChildrenList));
    if (aChildrenList.IsNull())
      return S_OK;
    // Dead children are skipped only in undo mode; outside it the state of a child is not looked
    // at, and a match is returned even if dead.
    const unsigned char u = GetFieldModel()->GetUndoMode();
    KOVOxaModelRootHandler_KOVOxaModelRoot aChildRoot;
    for (aChildrenList->First(aChildRoot); !aChildRoot.IsNull(); aChildrenList->Next(aChildRoot)) {
      const KOVOxaModelDataRoot* aChild = static_cast<KOVOxaModelDataRoot*>(aChildRoot.GetAccess());
      if (u && aChild->IsDead())
        continue;
      if (aChild->GetPhysicalType() == iPhysicalType) {
        oChild = aChild;
        break;
      }
    }
  }
  return S_OK;
  // On failure the output is emptied again, so that no half-finished answer leaves with E_FAIL.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  oChild.Nullify();
  KOVOXA_EXIT_END
  return E_FAIL;
}
