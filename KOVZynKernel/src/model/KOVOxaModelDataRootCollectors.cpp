// Part of KOVOxaModelDataRoot: the plug-in collectors held by collector characteristics, checked
// after a renumbering, deleted, and unlinked from an item that is being suppressed.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"

namespace {
enum CollectorKind { NotACollector = 0, CharacCollector = 1, EntityCollector = 2 };

CollectorKind KindOf(const KOVOxaModelDataRoot* iItem) {
  if (!iItem || !iItem->GetModelCharacteristic())
    return NotACollector;
  switch (iItem->GetPhysicalType()) {
  case KOVOxaPhysicalTypeCharacCollectorPtr:
    return CharacCollector;
  case KOVOxaPhysicalTypeEntityCollectorPtr:
    return EntityCollector;
  default:
    return NotACollector;
  }
}

// The collector a collector characteristic holds as the first pointer of its values area, or
// null: a characteristic of another value type, or without a pointer, holds none.
KOVOxaModelExternalData* CollectorOf(const KOVOxaModelDataRoot* iCharac) {
  if (KindOf(iCharac) == NotACollector || iCharac->GetDataValueType() != KOVOxaValuePointer ||
      iCharac->GetValuesAreaSize() < sizeof(void*))
    return nullptr;
  void* const* aValues = static_cast<void* const*>(iCharac->GetDataValuesArea());
  return aValues ? static_cast<KOVOxaModelExternalData*>(aValues[0]) : nullptr;
}

// The child under the list's cursor as a data root, or null at the end of the walk.
KOVOxaModelDataRoot* AsDataRoot(const KOVOxaModelRootHandler_KOVOxaModelRoot& iData) {
  return iData.IsNull() ? nullptr : static_cast<KOVOxaModelDataRoot*>(iData.GetAccess());
}

// The treatment of one collector once it is detached from the model (iDeleting 1) or only
// unlinked (0), the attachment call left to the caller.
HRESULT Drop(KOVOxaModelExternalData* iCollector, CollectorKind iKind) {
  KOVOXA_GUARD;
  {
    if (iKind == CharacCollector)
      KOVOXA_CALL(iCollector->SetStreamable(0));
    iCollector->SetObsolete(1);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// One collector of an item being suppressed: held for the time of the treatment.
HRESULT Unlink(KOVOxaModelDataRoot* iCharac) {
  KOVOxaModelExternalData* aCollector = CollectorOf(iCharac);
  if (!aCollector)
    return S_OK;
  aCollector->AddRef();
  HRESULT hr =
      aCollector->IsAttachedToModel() ? aCollector->SetAttachedToModel(0, iCharac, 0) : S_OK;
  if (SUCCEEDED(hr))
    hr = Drop(aCollector, KindOf(iCharac));
  aCollector->Release();
  return SUCCEEDED(hr) ? S_OK : E_FAIL;
}
} // namespace

HRESULT KOVOxaModelDataRoot::CheckNumberingDependantCollector(unsigned char& oHasNumberingDependant,
                                                              unsigned char& oHasNotUpToDate) {
  oHasNumberingDependant = 0;
  oHasNotUpToDate = 0;
  if (!HadCollectors())
    return S_OK;
  KOVOXA_GUARD;
  {
    KOVOxaModelRootHandler_KOVOxaModelList aChildren;
    KOVOXA_CALL(GetChildrenList(aChildren));
    if (aChildren.IsNull())
      return S_OK;
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    for (aChildren->First(aData); !aData.IsNull(); aChildren->Next(aData)) {
      KOVOxaModelDataRoot* aChild = AsDataRoot(aData);
      if (KindOf(aChild) != CharacCollector)
        continue;
      KOVOxaModelExternalData* aCollector = CollectorOf(aChild);
      if (!aCollector || !aCollector->IsNumberingDependant())
        continue;
      oHasNumberingDependant = 1;
      if (!aCollector->IsUpToDate()) {
        oHasNotUpToDate = 1;
        aCollector->SetStreamable(0);
        aCollector->SetObsolete(1);
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelDataRoot::DeleteAllCollectors(unsigned char iSuppressCharacCollector,
                                                 unsigned char iSuppressEntityCollector) {
  KOVOXA_GUARD;
  KOVOxaModelExternalData* aHeld = nullptr;
  {
    KOVOXA_CHECK(!(iSuppressCharacCollector || iSuppressEntityCollector),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iSuppressCharacCollector || iSuppressEntityCollector)");
    KOVOxaModelRootHandler_KOVOxaModelList aChildren;
    KOVOXA_CALL(GetChildrenList(aChildren));
    if (aChildren.IsNull())
      return S_OK;
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    aChildren->First(aData);
    while (!aData.IsNull()) {
      KOVOxaModelDataRoot* aChild = AsDataRoot(aData);
      const CollectorKind aKind = KindOf(aChild);
      const bool treated = (aKind == CharacCollector && iSuppressCharacCollector) ||
                           (aKind == EntityCollector && iSuppressEntityCollector);
      KOVOxaModelExternalData* aCollector = treated ? CollectorOf(aChild) : nullptr;
      if (!aCollector) {
        aChildren->Next(aData);
        continue;
      }
      aHeld = aCollector;
      aHeld->AddRef();
      bool advanced = false;
      if (aCollector->IsAttachedToModel()) {
        // The collector may take its characteristic out of the list: the walk resumes at the
        // child that followed it.
        KOVOxaModelRootHandler_KOVOxaModelDataRoot aChildHold(aChild);
        aChildren->Next(aData);
        KOVOxaModelRootHandler_KOVOxaModelListElement aFollowing(aChildren->CurrentListElement());
        KOVOXA_CALL(aCollector->SetAttachedToModel(0, aChild, 1));
        if (aFollowing.IsNull()) {
          aData.Nullify();
        } else {
          aChildren->SetCurrentListElement(aFollowing);
          aChildren->Current(aData);
        }
        advanced = true;
      }
      KOVOXA_CALL(Drop(aCollector, aKind));
      aHeld = nullptr;
      aCollector->Release();
      if (!advanced)
        aChildren->Next(aData);
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aHeld)
    aHeld->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelDataRoot::UnlinkAllCollectorsFromCharac() {
  KOVOXA_GUARD;
  {
    if (GetDataType() == KOVOxaDataTypeCharac) {
      KOVOXA_CALL(Unlink(this));
      return S_OK;
    }
    KOVOxaModelRootHandler_KOVOxaModelList aChildren;
    KOVOXA_CALL(GetChildrenList(aChildren));
    if (aChildren.IsNull())
      return S_OK;
    KOVOxaModelRootHandler_KOVOxaModelRoot aData;
    for (aChildren->First(aData); !aData.IsNull(); aChildren->Next(aData))
      KOVOXA_CALL(Unlink(AsDataRoot(aData)));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

void KOVOxaModelDataRoot::ReleaseOwnCollector() {
  KOVOxaModelExternalData* aCollector = CollectorOf(this);
  if (!aCollector)
    return;
  static_cast<void**>(GetDataValuesArea())[0] = nullptr;
  aCollector->Release();
}
