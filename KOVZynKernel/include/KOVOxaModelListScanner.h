#pragma once
// A forward scan of a Children or Parent list, from its first element to its last, without
// moving the list's cursor after Init.
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
class KOVOxaModelListElement;

class KOVZYN_EXPORT KOVOxaModelListScanner {
public:
  KOVOxaModelListScanner();
  virtual ~KOVOxaModelListScanner();
  KOVOxaModelListScanner(const KOVOxaModelListScanner&) = delete;
  KOVOxaModelListScanner& operator=(const KOVOxaModelListScanner&) = delete;

  // Binds a Children or Parent list; E_FAIL, with nothing recorded, for anything else.
  HRESULT Init(const KOVOxaModelRootHandler_KOVOxaModelList& iList);
  HRESULT First(KOVOxaModelDataRoot*& oData);
  HRESULT Next(KOVOxaModelDataRoot*& oData);

private:
  KOVOxaModelDataRoot* DataOf(const KOVOxaModelListElement* iElement) const;

  unsigned char _IsInitialized;
  unsigned int _LinkIndex;
  KOVOxaModelListElement* _First;
  KOVOxaModelListElement* _Last;
  KOVOxaModelListElement* _Current;
  KOVOxaModelRootHandler_KOVOxaModelList _List;
};
