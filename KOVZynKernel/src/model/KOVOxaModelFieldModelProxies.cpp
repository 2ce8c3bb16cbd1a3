// Part of KOVOxaModelFieldModel: the operations on all the proxies and cross-model links of a
// model, and the reference path of a mesh assembly path.
#include "KOVIZynReferencePathManager.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVZynReferencePath.h"

namespace {
// Visits the items of the model from the last position to the first, passing over emptied
// positions: a visit may take items out (the count is read again at every step).
template <class Visit> HRESULT VisitFromLast(const KOVOxaModelFieldModel* iModel, Visit&& iVisit) {
  if (!iModel->GetModelDataCollection())
    return S_OK;
  // The test comes before the decrement, so three items are visited at positions 2, 1, 0 and the
  // unsigned index is never used after wrapping below zero.
  for (unsigned int i = iModel->GetNbDataInCollection(); i-- > 0;) {
    // One visit may remove several items: if the visit at position 4 of five leaves two items,
    // positions 3 and 2 are passed over and the walk resumes at 1.
    if (i >= iModel->GetNbDataInCollection())
      continue;
    KOVOxaModelRootHandler_KOVOxaModelDataRoot aData;
    iModel->GetDataInCollection((int)i, aData);
    if (aData.IsNull())
      continue;
    const HRESULT aResult = iVisit(aData.GetAccess());
    if (FAILED(aResult))
      return aResult;
  }
  return S_OK;
}
} // namespace

HRESULT KOVOxaModelFieldModel::CleanProxyFromModel(const unsigned char&) {
  KOVOXA_GUARD;
  {
    // The first failing CleanProxyLink ends the walk, and items at lower positions keep their
    // proxy links.
    KOVOXA_CALL(VisitFromLast(this, [](KOVOxaModelDataRoot* iItem) {
      return iItem->IsPointedByProxy() ? iItem->CleanProxyLink() : S_OK;
    }));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Tries every unrealized proxy even after one has failed. The caller learns of failures only when
// iRaiseError is set; otherwise the result is S_OK.
HRESULT KOVOxaModelFieldModel::ParseAndRealizeProxy(unsigned char iRaiseError) {
  KOVOXA_GUARD;
  {
    // The display setting is borrowed for the duration of the walk and put back before the check
    // below can leave the method.
    const unsigned char aDisplayError = _DisplayError;
    _DisplayError = iRaiseError;
    HRESULT RealizeHR = S_OK;
    VisitFromLast(this, [&RealizeHR](KOVOxaModelDataRoot* iItem) {
      if (iItem->IsProxy() && !iItem->IsProxyRealized()) {
        const HRESULT aResult = iItem->RealizeProxy();
        // Keeps the latest failure while the visit itself still reports S_OK, because a failing
        // visit would stop VisitFromLast.
        if (FAILED(aResult))
          RealizeHR = aResult;
      }
      return S_OK;
    });
    _DisplayError = aDisplayError;
    KOVOXA_CHECK(iRaiseError && !SUCCEEDED(RealizeHR), KOVOxaErrorTypeINVALID_CONDITION,
                 "iRaiseError && !SUCCEEDED(RealizeHR)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Walks the apply-to list of each remaining item and undoes the element targets that are currently
// realized.
HRESULT KOVOxaModelFieldModel::UnrealizeExternalLinks() {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(VisitFromLast(this, [](KOVOxaModelDataRoot* iItem) {
      if (iItem->GetDataType() == KOVOxaDataTypeCharac)
        return S_OK;
      const KOVOxaValue aCategory = iItem->GetDataCategory();
      // These categories are left out before the list is asked for, since for any other item a
      // missing apply-to list is a failure.
      if (aCategory == KOVOxaValueNode || aCategory == KOVOxaValueElement ||
          aCategory == KOVOxaValueLast)
        return S_OK;
      KOVOxaModelRootHandler_KOVOxaModelList aList;
      if (FAILED(iItem->GetApplyList(aList, KOVOxaListTypeApplyTo)) || aList.IsNull())
        return E_FAIL;
      KOVOxaModelRootHandler_KOVOxaModelRoot aCurrent;
      // The list carries its own current position: First and Next move it, and the two calls on
      // the current element target act on that position, not on aCurrent.
      for (aList->First(aCurrent); !aCurrent.IsNull(); aList->Next(aCurrent)) {
        if (!aCurrent->IsAKindOf(KOVOxaModelClassTypeListElementTarget) ||
            !aList->IsRealizedCurrentElementTarget())
          continue;
        if (FAILED(aList->UnRealizeCurrentElementTarget()))
          return E_FAIL;
      }
      return S_OK;
    }));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Turns a mesh assembly path into the reference path registered with the link manager. A null
// input path is accepted and gives a null result with S_OK.
HRESULT KOVOxaModelFieldModel::GetAssemblyPath(KOVPyxPath* iPath,
                                               KOVZynReferencePath*& oReferencePath) const {
  oReferencePath = nullptr;
  if (!iPath)
    return S_OK;
  KOVOXA_GUARD;
  KOVZynReferencePath* aReferencePathTmp = nullptr;
  {
    KOVOxaModelExternalLinkManager* aLinkManager = GetLinkManager();
    KOVIZynReferencePathManager* aPathManager;
    KOVOXA_CHECK(!(aPathManager = aLinkManager->GetReferencePathManager()),
                 KOVOxaErrorTypeNULL_POINTER,
                 "aPathManager = aLinkManager->GetReferencePathManager()");
    KOVOXA_CALL(aPathManager->GetReferencePath(iPath, aReferencePathTmp));
    KOVOXA_CHECK(!aReferencePathTmp, KOVOxaErrorTypeNULL_POINTER, "aReferencePathTmp");
    // The path must start from this model, otherwise it would be registered among the links of the
    // wrong one.
    KOVOXA_CHECK(aReferencePathTmp->GetSourceModel() != this, KOVOxaErrorTypeINVALID_CONDITION,
                 "aReferencePathTmp->GetSourceModel() != this");
    // An equivalent path already known is reused. Otherwise the temporary is appended and looked
    // up again, so that the caller receives what the link manager holds in both cases.
    if (!(oReferencePath = aLinkManager->LocateReferencePath(aReferencePathTmp))) {
      KOVOXA_CALL(aLinkManager->AppendLinkedToModel(aReferencePathTmp));
      oReferencePath = aLinkManager->LocateReferencePath(aReferencePathTmp);
    }
    KOVOXA_CHECK(!oReferencePath, KOVOxaErrorTypeNULL_POINTER,
                 "oReferencePath = aLinkManager->LocateReferencePath(aReferencePathTmp)");
    // The temporary is released here on success and in the exit section on failure, so each way
    // out gives up the reference once.
    aReferencePathTmp->Release();
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aReferencePathTmp)
    aReferencePathTmp->Release();
  KOVOXA_EXIT_END
  return E_FAIL;
}
