#pragma once
// An iterator bound to one list at a time. While it is bound to a non-empty list it clears the
// list's Editable flag, which freezes the list; it walks the elements' ring without moving the
// list's cursor and returns each element's data on the list's side, without a reference.
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
class KOVOxaModelListElement;

class KOVZYN_EXPORT KOVOxaModelListPyxIterator {
public:
  KOVOxaModelListPyxIterator();
  ~KOVOxaModelListPyxIterator();
  KOVOxaModelListPyxIterator(const KOVOxaModelListPyxIterator&) = delete;
  KOVOxaModelListPyxIterator& operator=(const KOVOxaModelListPyxIterator&) = delete;

  // Binds a list (an empty handle unbinds); the list's cursor is left on its last element.
  HRESULT SetList(const KOVOxaModelRootHandler_KOVOxaModelList& iList);
  KOVOxaModelDataRoot* First();
  KOVOxaModelDataRoot* Next();

private:
  void Unbind();
  KOVOxaModelDataRoot* DataOf(const KOVOxaModelListElement* iElement) const;

  KOVOxaModelListElement* _IteratorLast;
  KOVOxaModelListElement* _IteratorFirst;
  KOVOxaModelListElement* _IteratorCurrent;
  KOVOxaModelRootHandler_KOVOxaModelList _ListHandler;
  int _LinkIndex;
};
