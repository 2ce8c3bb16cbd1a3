// The group content: a shared explicit pointer list and the reference path to the model of the
// items it points to.
#include "KOVZynGroupContent.h"

#include "KOVOxaErrorMacros.h"
#include "KOVZynReferencePath.h"

#include <new>

// Holds one counted reference to an explicit pointer list and, optionally, one to a reference
// path. SetDefinition creates the list, so it has to succeed before SetGroupContent will accept
// pointers; CopyGroupContent is the other way to obtain a list and shares the one of another
// content. Reset gives both references back and returns the object to the empty state set here.
// The count starts at 1, so whoever creates the content already owns a reference.
KOVZynGroupContent::KOVZynGroupContent()
    : _RefCount(1), _ExplicitPtrList(nullptr), _ReferencePath(nullptr) {}

KOVZynGroupContent::~KOVZynGroupContent() {
  Reset();
}

// The count is kept in a local because the object no longer exists after the delete. The
// destructor calls Reset again, which then finds both members null.
int KOVZynGroupContent::Release() const {
  const int count = --_RefCount;
  if (count <= 0) {
    KOVZynGroupContent* self = const_cast<KOVZynGroupContent*>(this);
    self->Reset();
    delete self;
  }
  return count;
}

// The new path is referenced before the old one is released. If the path already held is passed
// again with a count of 1, the count goes 1, 2, 1; the other order would bring it to 0 first. Null
// just drops the held path.
void KOVZynGroupContent::HoldPath(const KOVZynReferencePath* iPath) {
  KOVZynReferencePath* previous = _ReferencePath;
  _ReferencePath = const_cast<KOVZynReferencePath*>(iPath);
  if (_ReferencePath)
    _ReferencePath->AddRef();
  if (previous)
    previous->Release();
}

HRESULT KOVZynGroupContent::Reset() {
  if (_ExplicitPtrList)
    _ExplicitPtrList->Release();
  _ExplicitPtrList = nullptr;
  HoldPath(nullptr);
  return S_OK;
}

// Only nodes and elements are accepted as category. A list that already exists is redefined in
// place, so contents sharing it through CopyGroupContent see the new definition too.
HRESULT KOVZynGroupContent::SetDefinition(KOVOxaValue iCategory, KOVString& iName) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(!(iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement),
                        KOVOxaErrorTypeINVALID_CONDITION, "bad parameters",
                        "!(iCategory == KOVOxaValueNode || iCategory == KOVOxaValueElement)");
    if (!_ExplicitPtrList)
      KOVOXA_CHECK(!(_ExplicitPtrList = new (std::nothrow) KOVZynExplicitPtrList),
                   KOVOxaErrorTypeBAD_ALLOCATION, "_ExplicitPtrList = new KOVZynExplicitPtrList");
    KOVOXA_CALL(_ExplicitPtrList->SetDefinition(iCategory, iName));
  }
  return S_OK;
  // Failure empties the whole content: the path goes as well as the list.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  Reset();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVZynGroupContent::GetDefinition(KOVOxaValue& oCategory, KOVString& oName) const {
  // Without a list the outputs are left as the caller set them.
  if (!_ExplicitPtrList)
    return E_FAIL;
  return _ExplicitPtrList->GetDefinition(oCategory, oName);
}

unsigned char KOVZynGroupContent::CompareDefinition(const KOVOxaValue& iCategory,
                                                    const KOVString& iName) const {
  return _ExplicitPtrList ? _ExplicitPtrList->CompareDefinition(iCategory, iName) : 0;
}

HRESULT KOVZynGroupContent::SetGroupContent(int iNbEntitiesPointers,
                                            KOVOxaExplicitPtr* iEntitiesPointers,
                                            int* iPositionNumbers,
                                            const KOVZynReferencePath* iReferencePath) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(!_ExplicitPtrList, KOVOxaErrorTypeINVALID_CONDITION,
                        "DomainDescription not yet initialized", "!_ExplicitPtrList");
    // Array and count must agree: null with 0 passes, while an array with 0, null with 3, or a
    // negative count is refused. The position numbers are handed on unchecked.
    KOVOXA_CHECK_TRACED((iEntitiesPointers && !iNbEntitiesPointers) ||
                            (!iEntitiesPointers && iNbEntitiesPointers) || iNbEntitiesPointers < 0,
                        KOVOxaErrorTypeINVALID_CONDITION, "bad parameters",
                        "(iEntitiesPointers && !iNbEntitiesPointers) || (!iEntitiesPointers && "
                        "iNbEntitiesPointers) || iNbEntitiesPointers < 0");
    // The list takes the pointers first, so when it refuses them the former path stays held.
    KOVOXA_CALL(_ExplicitPtrList->SetExplicitPointers(iNbEntitiesPointers, iEntitiesPointers,
                                                      iPositionNumbers));
    // The path held before is given back, not lost.
    HoldPath(iReferencePath);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynGroupContent::GetGroupContent(int& oNbEntitiesPointers,
                                            KOVOxaExplicitPtr*& oEntitiesPointers,
                                            int*& oPositionNumbers,
                                            const KOVZynReferencePath*& oReferencePath) const {
  KOVOXA_GUARD;
  {
    // Both array outputs must arrive null, which also means they are still null when there is no
    // list to fill them.
    KOVOXA_CHECK_TRACED(oPositionNumbers, KOVOxaErrorTypeINVALID_CONDITION,
                        "oPositionNumbers is not Null", "oPositionNumbers");
    KOVOXA_CHECK_TRACED(oEntitiesPointers, KOVOxaErrorTypeINVALID_CONDITION,
                        "oExplicitPointers is not Null", "oEntitiesPointers");
    if (!_ExplicitPtrList) {
      oNbEntitiesPointers = 0;
    } else {
      KOVOXA_CALL(_ExplicitPtrList->GetExplicitPointers(oNbEntitiesPointers, oEntitiesPointers,
                                                        oPositionNumbers));
    }
    // No reference is added for the caller: the path stays owned by this content and is null if
    // none was set.
    oReferencePath = _ReferencePath;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynGroupContent::CopyGroupContent(const KOVZynGroupContent* iGroupContent) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(!iGroupContent, KOVOxaErrorTypeINVALID_CONDITION,
                        "Input group content is null", "!iGroupContent");
    // Only a content without a list can receive a copy; call Reset first to reuse one.
    KOVOXA_CHECK_TRACED(_ExplicitPtrList, KOVOxaErrorTypeINVALID_CONDITION,
                        "The pointers list already exists", "_ExplicitPtrList");
    KOVOXA_CHECK_TRACED(!iGroupContent->_ExplicitPtrList, KOVOxaErrorTypeINVALID_CONDITION,
                        "There is nothing to be copied", "!_ExplicitPtrList");
    // The list is shared, not duplicated, hence the AddRef that balances the Release in Reset. A
    // later SetGroupContent on either content writes to this same list, whereas each content holds
    // its path separately.
    _ExplicitPtrList = iGroupContent->_ExplicitPtrList;
    _ExplicitPtrList->AddRef();
    HoldPath(iGroupContent->_ReferencePath);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
