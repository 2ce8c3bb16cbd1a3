// The data extension of a data root: header data, feature data, copy on upgrade and the extension
// list.
#include "KOVOxaModelDataExtension.h"

#include "KOVFatal.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFieldModel.h"
#include "model/KOVOxaModelDataRootApplyParts.h"

// Holds the optional data of a data root: names and user number, feature values, and one list of
// either children or apply-by elements. The class type tells which parts exist; HeaderPart and
// FeaturePart turn it into a pointer to the part or null, and the accessors go through them. An
// item gains a part when a richer extension is built from its old one through CopyFrom. Child and
// apply-by methods share the same list field, and checks on the list type keep the two uses apart.
KOVOxaModelDataExtension::KOVOxaModelDataExtension()
    : KOVOxaModelRoot(KOVOxaModelClassTypeDataExtension) {}

// Derived classes pass their own class type through here. It must match the real class, because
// HeaderPart and FeaturePart choose their casts by it.
KOVOxaModelDataExtension::KOVOxaModelDataExtension(const KOVOxaModelClassType& iClassType)
    : KOVOxaModelRoot(iClassType) {}

// Selects the part by the stored class type instead of a virtual call. The two classes that have a
// header each declare their own _Header, so each case must cast to its own class. The const_cast
// lets const getters and setters share this one lookup. Null means that this extension has no
// header part.
KOVOxaModelDataExtensionHeaderPart* KOVOxaModelDataExtension::HeaderPart() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataExtensionHeader:
    return &static_cast<KOVOxaModelDataExtensionHeader*>(
                const_cast<KOVOxaModelDataExtension*>(this))
                ->_Header;
  case KOVOxaModelClassTypeDataExtensionHeaderFeature:
    return &static_cast<KOVOxaModelDataExtensionHeaderFeature*>(
                const_cast<KOVOxaModelDataExtension*>(this))
                ->_Header;
  default:
    return nullptr;
  }
}

// Counterpart of HeaderPart for the feature data: a plain or header-only extension yields null.
// The combined class appears in both switches, and a new class carrying either part needs a case
// in the matching one.
KOVOxaModelDataExtensionFeaturePart* KOVOxaModelDataExtension::FeaturePart() const {
  switch (GetClassType()) {
  case KOVOxaModelClassTypeDataExtensionFeature:
    return &static_cast<KOVOxaModelDataExtensionFeature*>(
                const_cast<KOVOxaModelDataExtension*>(this))
                ->_Feature;
  case KOVOxaModelClassTypeDataExtensionHeaderFeature:
    return &static_cast<KOVOxaModelDataExtensionHeaderFeature*>(
                const_cast<KOVOxaModelDataExtension*>(this))
                ->_Feature;
  default:
    return nullptr;
  }
}

// ---- Header data.

const char* KOVOxaModelDataExtension::GetDataSolverName() const {
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  // Null covers two cases, an extension without header part and a header part that has not yet
  // received a header object.
  if (!header || header->_ModelHeader.IsNull())
    return nullptr;
  return header->_ModelHeader->GetDataSolverName();
}

const char* KOVOxaModelDataExtension::GetDataUserName() const {
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  if (!header || header->_ModelHeader.IsNull())
    return nullptr;
  return header->_ModelHeader->GetDataUserName();
}

int KOVOxaModelDataExtension::GetDataUserNumber() const {
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  // A result of 0 may mean either no header part or a stored number of 0.
  return header ? header->_DataUserNumber : 0;
}

// A non-zero iSolver sets the solver name, zero the user name. Without a header part the call
// fails and changes nothing, so the extension must be upgraded before it can be named.
HRESULT KOVOxaModelDataExtension::SetName(int iSolver, const char* iName,
                                          KOVOxaModelFieldModel* iFieldModel) {
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  if (!header)
    return E_FAIL;
  // The name is copied into the pool of the item's own model, whichever model is current.
  if (iFieldModel)
    KOVOxaModelFieldModel::_CurrentFieldModel = iFieldModel;
  // Names are written to an extended header only. A missing or plain header is replaced by an
  // extended one built from the current handle, which may be null on the first naming; the old
  // header stays held until the assignment. An already extended header is written in place, so
  // setting the second name reuses the object that holds the first.
  if (header->_ModelHeader.IsNull() ||
      !header->_ModelHeader->IsA(KOVOxaModelClassTypeHeaderExtended))
    header->_ModelHeader = new KOVOxaModelHeaderExtended(header->_ModelHeader);
  // If setting the name fails, the error is returned but the extended header installed above stays
  // in place.
  return iSolver ? header->_ModelHeader->SetDataSolverName(iName)
                 : header->_ModelHeader->SetDataUserName(iName);
}

HRESULT KOVOxaModelDataExtension::SetDataSolverName(const char* iName,
                                                    KOVOxaModelFieldModel* iFieldModel) {
  return SetName(1, iName, iFieldModel);
}

HRESULT KOVOxaModelDataExtension::SetDataUserName(const char* iName,
                                                  KOVOxaModelFieldModel* iFieldModel) {
  return SetName(0, iName, iFieldModel);
}

// The number sits in the header part itself, so unlike a name it needs no header object and no
// field model.
HRESULT KOVOxaModelDataExtension::SetDataUserNumber(const int& iNumber) {
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  if (!header)
    return E_FAIL;
  header->_DataUserNumber = iNumber;
  return S_OK;
}

// ---- Feature data: the short lives in the root header's 16-bit field.

HRESULT KOVOxaModelDataExtension::GetFeatureInfos(short& oShort, unsigned int& oInt) const {
  KOVOxaModelDataExtensionFeaturePart* feature = FeaturePart();
  // Reading without a feature part succeeds with zeros, whereas SetFeatureInfos fails in that
  // case. Zeros therefore do not prove that the part exists.
  if (!feature) {
    oShort = 0;
    oInt = 0;
    return S_OK;
  }
  oShort = (short)_RootHeader._Word;
  oInt = feature->_FeatureInt;
  return S_OK;
}

HRESULT KOVOxaModelDataExtension::SetFeatureInfos(short iShort, unsigned int iInt) {
  KOVOxaModelDataExtensionFeaturePart* feature = FeaturePart();
  if (!feature)
    return E_FAIL;
  // The field is unsigned: a short of -1 is stored as 65535, and the cast in GetFeatureInfos turns
  // it back into -1.
  _RootHeader._Word = (unsigned short)iShort;
  feature->_FeatureInt = iInt;
  return S_OK;
}

HRESULT KOVOxaModelDataExtension::GetFeaturePointer(void*& oPointer) const {
  KOVOxaModelDataExtensionFeaturePart* feature = FeaturePart();
  // Null means either no feature part or a pointer that is not set, and the call succeeds in both
  // cases.
  oPointer = feature ? feature->_FeaturePointer : nullptr;
  return S_OK;
}

HRESULT KOVOxaModelDataExtension::SetFeaturePointer(void* iPointer) {
  KOVOxaModelDataExtensionFeaturePart* feature = FeaturePart();
  if (!feature)
    return E_FAIL;
  // Only the address is kept; nothing in this code frees what it points to.
  feature->_FeaturePointer = iPointer;
  return S_OK;
}

// ---- Construction by copy: the new object shares the source's list, then the source goes.

void KOVOxaModelDataExtension::CopyFrom(
    const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData) {
  KOVOXA_ASSERT(!iData.IsNull(), "!iData.IsNull()");
  const KOVOxaModelDataExtension* source = iData.GetAccess();
  // The handle is copied, not the list, so source and copy refer to the same list until the source
  // is released.
  _ExtensionList = source->_ExtensionList;
  KOVOxaModelDataExtensionHeaderPart* header = HeaderPart();
  // A part is copied only when both sides have it. Going from a header extension to a
  // header-feature one copies the names and number and leaves the feature part as constructed.
  if (header && source->HeaderPart())
    *header = *source->HeaderPart();
  KOVOxaModelDataExtensionFeaturePart* feature = FeaturePart();
  if (feature && source->FeaturePart()) {
    *feature = *source->FeaturePart();
    // The short lives outside the feature part, so copying the part alone would lose it.
    _RootHeader._Word = source->_RootHeader._Word;
  }
}

KOVOxaModelDataExtensionHeader::KOVOxaModelDataExtensionHeader()
    : KOVOxaModelDataExtension(KOVOxaModelClassTypeDataExtensionHeader) {}

// The base constructor sets the class type before CopyFrom runs, which CopyFrom needs to find the
// parts of the new object. Building this class from an extension with feature data drops that
// data; keeping both kinds takes the header-feature class.
KOVOxaModelDataExtensionHeader::KOVOxaModelDataExtensionHeader(
    const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData)
    : KOVOxaModelDataExtension(KOVOxaModelClassTypeDataExtensionHeader) {
  CopyFrom(iData);
}

KOVOxaModelDataExtensionFeature::KOVOxaModelDataExtensionFeature()
    : KOVOxaModelDataExtension(KOVOxaModelClassTypeDataExtensionFeature) {}

// Mirror of the header copy: the list and any feature data are taken over, while names and user
// number of the source are not.
KOVOxaModelDataExtensionFeature::KOVOxaModelDataExtensionFeature(
    const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData)
    : KOVOxaModelDataExtension(KOVOxaModelClassTypeDataExtensionFeature) {
  CopyFrom(iData);
}

// The only one of the three copies that has room for both parts, so it is the target when a header
// extension gains features or a feature extension gains a header.
KOVOxaModelDataExtensionHeaderFeature::KOVOxaModelDataExtensionHeaderFeature(
    const KOVOxaModelRootHandler_KOVOxaModelDataExtension& iData)
    : KOVOxaModelDataExtension(KOVOxaModelClassTypeDataExtensionHeaderFeature) {
  CopyFrom(iData);
}

// ---- Internal destructors, through the class-type table.

void KOVOxaModelDataExtension::InternalDestructor(KOVOxaModelRoot* iObject) {
  // Drops this extension's hold on the list. A list handed out earlier through a handle stays with
  // that holder.
  static_cast<KOVOxaModelDataExtension*>(iObject)->_ExtensionList.Nullify();
  KOVOxaModelRoot::InternalDestructor(iObject);
}

void KOVOxaModelDataExtensionHeader::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataExtensionHeader* extension = static_cast<KOVOxaModelDataExtensionHeader*>(iObject);
  // Own fields are cleared first and the base is called last, as in an ordinary destructor chain,
  // because that chain ends in the root's destructor.
  extension->_Header._ModelHeader.Nullify();
  extension->_Header._DataUserNumber = 0;
  KOVOxaModelDataExtension::InternalDestructor(iObject);
}

void KOVOxaModelDataExtensionFeature::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataExtensionFeature* extension =
      static_cast<KOVOxaModelDataExtensionFeature*>(iObject);
  // The feature short is kept in the root header, so resetting the feature part does not cover it.
  extension->_RootHeader._Word = 0;
  extension->_Feature = KOVOxaModelDataExtensionFeaturePart();
  KOVOxaModelDataExtension::InternalDestructor(iObject);
}

void KOVOxaModelDataExtensionHeaderFeature::InternalDestructor(KOVOxaModelRoot* iObject) {
  KOVOxaModelDataExtensionHeaderFeature* extension =
      static_cast<KOVOxaModelDataExtensionHeaderFeature*>(iObject);
  // Clears both parts itself and then calls the common base. The header and feature versions
  // cannot be reused, since each casts to a class that this object is not.
  extension->_Header._ModelHeader.Nullify();
  extension->_Header._DataUserNumber = 0;
  extension->_RootHeader._Word = 0;
  extension->_Feature = KOVOxaModelDataExtensionFeaturePart();
  KOVOxaModelDataExtension::InternalDestructor(iObject);
}

// ---- The extension list: children of a group or entity, apply-by of a set.

HRESULT KOVOxaModelDataExtension::AddChild(KOVOxaModelDataRoot* iChild,
                                           KOVOxaModelListElement*& oElement) {
  KOVOXA_GUARD;
  {
    // The list is created with the first child, so an extension without children carries none.
    if (_ExtensionList.IsNull()) {
      KOVOxaModelList* aExtensionListPtr = new KOVOxaModelList(KOVOxaListTypeChild, 0);
      KOVOXA_CHECK(!aExtensionListPtr, KOVOxaErrorTypeBAD_ALLOCATION,
                   "aExtensionListPtr = new KOVOxaModelList(KOVOxaListTypeChild)");
      KOVOXA_CHECK((_ExtensionList = aExtensionListPtr).IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                   "(_ExtensionList = aExtensionListPtr).IsNull()");
    }
    // The same field holds the apply-by list of a set, and adding a child there would mix the two
    // kinds of entry.
    KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeChild,
                  "aExtensionListPtr->GetListType() == KOVOxaListTypeChild");
    KOVOXA_CALL(_ExtensionList->Add(iChild));
    // Relies on Add leaving the list's cursor on the new element, so no other list call may come
    // between the two. When Add fails, oElement is not written.
    oElement = _ExtensionList->CurrentListElement();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelDataExtension::RemoveChild(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iChild) {
  KOVOXA_GUARD;
  {
    // Without a list there is nothing to remove, which counts as success.
    if (_ExtensionList.IsNull())
      return S_OK;
    KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeChild,
                  "_ExtensionList->GetListType() == KOVOxaListTypeChild");
    KOVOXA_CALL(_ExtensionList->Remove(iChild, -1));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelDataExtension::GetChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  if (_ExtensionList.IsNull()) {
    oList.Nullify();
    return S_OK;
  }
  KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeChild,
                "_ExtensionList->GetListType() == KOVOxaListTypeChild");
  // The caller receives the live list, not a copy, so changes made through it are seen by this
  // extension.
  oList = _ExtensionList;
  return S_OK;
}

// Returns the bare pointer without a handle, so the caller must not keep it beyond the life of the
// list. Null means that no child was ever added or that the list was taken away.
KOVOxaModelList* KOVOxaModelDataExtension::GetChildrenList() const {
  if (_ExtensionList.IsNull())
    return nullptr;
  KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeChild,
                "_ExtensionList->GetListType() == KOVOxaListTypeChild");
  return _ExtensionList.GetAccess();
}

HRESULT
KOVOxaModelDataExtension::GetAndRemoveChildrenList(KOVOxaModelRootHandler_KOVOxaModelList& oList) {
  // The caller's handle takes the list before this one lets go; in the reverse order the list
  // could be lost. The result needs no test, since GetChildrenList returns nothing but S_OK. A
  // later AddChild starts a new list.
  GetChildrenList(oList);
  _ExtensionList.Nullify();
  return S_OK;
}

unsigned int KOVOxaModelDataExtension::GetChildrenNumber() const {
  // An apply-by list counts as no children instead of tripping an assertion, so the number may
  // also be asked of a set's extension.
  if (_ExtensionList.IsNull() || _ExtensionList.GetAccess()->GetListType() != KOVOxaListTypeChild)
    return 0;
  return _ExtensionList.GetAccess()->GetListLength();
}

HRESULT KOVOxaModelDataExtension::AddInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                   KOVOxaModelListElement* iElement,
                                                   KOVOxaModelDataRoot* iListOwnerPtr) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iListOwnerPtr, KOVOxaErrorTypeNULL_POINTER, "iListOwnerPtr");
    // The owner allocates the list on first use, which is why it must be passed even though an
    // existing list does not need it.
    if (_ExtensionList.IsNull())
      _ExtensionList = iListOwnerPtr->AllocateApplyList(KOVOxaListTypeApplyBy);
    KOVOXA_CHECK(_ExtensionList.IsNull(), KOVOxaErrorTypeBAD_ALLOCATION,
                 "_ExtensionList = AllocateApplyList(KOVOxaListTypeApplyBy)");
    KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                  "_ExtensionList->GetListType() == KOVOxaListTypeApplyBy");
    // With an applier, the list receives both the applier and the element; a null applier means
    // that the element is added on its own.
    if (iApplier)
      KOVOXA_CALL(_ExtensionList->Add(iApplier, iElement));
    else
      KOVOXA_CALL(_ExtensionList->Add(iElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataExtension::AddInApplyByList(KOVOxaModelListElement* iElement,
                                                   KOVOxaModelDataRoot* iListOwnerPtr) {
  // The null applier selects the element-only branch of the other overload, so both share the list
  // creation and checks.
  return AddInApplyByList(nullptr, iElement, iListOwnerPtr);
}

HRESULT KOVOxaModelDataExtension::RemoveInApplyByList(KOVOxaModelDataRoot* iApplier,
                                                      const int& iModelID,
                                                      KOVOxaModelListElement*& oElement) {
  KOVOXA_GUARD;
  {
    // Returns success without writing oElement, so the caller must set it beforehand to tell
    // whether an element came back.
    if (_ExtensionList.IsNull())
      return S_OK;
    KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                  "_ExtensionList->GetListType() == KOVOxaListTypeApplyBy");
    KOVOXA_CALL(KOVOxaRemoveFromApplyBy(*_ExtensionList, iApplier, iModelID, oElement));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataExtension::UnchainInApplyByList(
    const KOVOxaModelRootHandler_KOVOxaModelListElement& iElement) {
  KOVOXA_GUARD;
  {
    if (_ExtensionList.IsNull())
      return S_OK;
    KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                  "_ExtensionList->GetListType() == KOVOxaListTypeApplyBy");
    // Takes out exactly the given element, with no lookup by applier or model ID as in
    // RemoveInApplyByList.
    KOVOXA_CALL(_ExtensionList->UnChainListElement(iElement.GetAccess()));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataExtension::UpdateApplyByList() {
  // A list that its applications have all left has nothing to clean.
  if (_ExtensionList.IsNull() || _ExtensionList->GetListLength() == 0)
    return S_OK;
  // Comes after the length test, so an empty list of any type passes through and only one with
  // entries must be an apply-by list.
  KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                "_ExtensionList->GetListType() == KOVOxaListTypeApplyBy");
  return _ExtensionList->RemoveDeletedEntries();
}

HRESULT
KOVOxaModelDataExtension::GetApplyByList(KOVOxaModelRootHandler_KOVOxaModelList& oList) const {
  // No list gives a null handle and S_OK, so callers test the handle and not the result.
  if (_ExtensionList.IsNull()) {
    oList.Nullify();
    return S_OK;
  }
  KOVOXA_ASSERT(_ExtensionList.GetAccess()->GetListType() == KOVOxaListTypeApplyBy,
                "_ExtensionList->GetListType() == KOVOxaListTypeApplyBy");
  oList = _ExtensionList;
  return S_OK;
}

HRESULT
KOVOxaModelDataExtension::GetAndRemoveApplyByList(KOVOxaModelRootHandler_KOVOxaModelList& oList) {
  // Same order as for the children: the caller's handle holds the list before the extension gives
  // it up, and the next AddInApplyByList allocates a fresh one.
  GetApplyByList(oList);
  _ExtensionList.Nullify();
  return S_OK;
}
