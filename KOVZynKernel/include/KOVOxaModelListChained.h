#pragma once
// The body of a list that holds two or more elements: a ring through the links of the list's
// link index, its length, its first element, a cursor and the compare type by which the ring is
// known to be sorted (11 for none). Removals return the remaining length, from which the list
// decides to go back to single form.
#include "KOVOxaEnumerations.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVOxaModelDataRoot;

class KOVZYN_EXPORT KOVOxaModelListChained : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListChained)

  // The body started from a list's single element.
  KOVOxaModelListChained(const KOVOxaListType& iListType,
                         const KOVOxaModelRootHandler_KOVOxaModelListElement& iListElement);
  // A body with one new element holding aModelRoot (class-size statistics).
  KOVOxaModelListChained(const KOVOxaListType& iListType,
                         const KOVOxaModelRootHandler_KOVOxaModelRoot& aModelRoot);

  KOVOxaListType GetListType() const { return (KOVOxaListType)(_RootHeader._Word & 0x0Fu); }
  KOVOxaCompareType GetSortedCompareType() const {
    return (KOVOxaCompareType)((_RootHeader._Word >> 4) & 0x0Fu);
  }
  // Set by a sort or a rewrite that applied its order to the ring.
  void SetSortedCompareType(KOVOxaCompareType iCompareType) {
    _RootHeader._Word =
        (unsigned short)((_RootHeader._Word & ~0xF0u) | (((unsigned)iCompareType & 0x0Fu) << 4));
  }
  const unsigned int& GetListLength() const { return _listLength; }
  KOVOxaModelListElement* GetFirst() const { return _listFirst.GetAccess(); }
  KOVOxaModelListElement* CurrentListElement() const { return _listCurrent.GetAccess(); }

  HRESULT Add(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot);
  HRESULT Add(KOVOxaModelDataRoot* aDataRootPtr, KOVOxaModelListElement* iListElementPtr);
  HRESULT Add(KOVOxaModelListElement* aListElement);
  HRESULT Insert(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot, const unsigned char& iAfter);

  // The comparison of a value with the key of a list's data: negative when the value lies
  // before the data in ascending order, 0 on a match.
  static int Compare(const KOVOxaCompareType& iCompareType, const void* iCompareValue,
                     const KOVOxaModelRootHandler_KOVOxaModelRoot& iListElement);
  // The key of a data root: a number (the full 64-bit criterion) or a name (never null).
  static void ReadKey(const KOVOxaModelDataRoot* iData, const KOVOxaCompareType& iCompareType,
                      int64_t& oNumber, const char*& oName);
  static int IsNameType(const KOVOxaCompareType& iCompareType) {
    return iCompareType == KOVOxaCompareTypeSolvName || iCompareType == KOVOxaCompareTypeUserName;
  }
  // The one ordering rule: names by unsigned bytes, numbers three-way on their full width.
  static int CompareNames(const char* iFirst, const char* iSecond);
  static int CompareNumbers(int64_t iFirst, int64_t iSecond) {
    return iFirst < iSecond ? -1 : (iFirst > iSecond ? 1 : 0);
  }

  void Current(KOVOxaModelRootHandler_KOVOxaModelRoot& oData) const;
  void First(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Last(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Next(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  // Next's work, inline inside the library for the list that holds this body.
  inline void StepNext(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Previous(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void SetCurrent(const KOVOxaModelRootHandler_KOVOxaModelListElement& iListElement);

  HRESULT Find(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
               const KOVOxaCompareType& iCompareType, const unsigned char& iSortFirst,
               const void* iCompareValue, unsigned char& oFound);
  HRESULT Sort(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
               const KOVOxaCompareType& iCompareType, const unsigned char& iApply);
  HRESULT Sort(const KOVOxaModelRootHandler_KOVOxaModelList& iList,
               const KOVOxaCompareType& iCompareType, const KOVOxaCompareType& iSecondCompareType,
               const unsigned char& iApply);

  unsigned int& Remove(KOVOxaModelListElement* iListElement);
  unsigned int& Remove(const KOVOxaModelRootHandler_KOVOxaModelListElement& iListElement);
  unsigned int& Remove(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot);
  unsigned int& Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                       const int& iFieldModelID);
  unsigned int& Remove(KOVOxaModelDataRoot* aDataRootPtr, const int& iFieldModelID,
                       KOVOxaModelListElement*& oListElement);
  unsigned int& RemoveAll();
  unsigned int& RemoveCurrent();
  unsigned int& RemoveDeletedEntries();
  unsigned int& UnChain(KOVOxaModelListElement* iListElement);

  static void InternalDestructor(KOVOxaModelRoot* iObject);

  // The process-wide keys of the last comparison.
  static int64_t _CompareNumberKey;
  static const char* _CompareNameKey;

private:
  ~KOVOxaModelListChained() {}
  int Index() const { return KOVOxaModelListElement::_Indices[GetListType()]; }
  KOVOxaModelRoot* DataOf(const KOVOxaModelListElement* iElement) const {
    return iElement ? iElement->GetElementData(Index()) : nullptr;
  }
  void Append(KOVOxaModelListElement* iElement);
  // Takes E out of the ring; the cursor goes to E's previous, or to the new first when E was
  // first and iCursorToNextWhenFirst is set.
  void Unlink(KOVOxaModelListElement* iElement, int iCursorToNextWhenFirst);
  KOVOxaModelListElement* FindByData(const KOVOxaModelDataRoot* aDataRoot, int iFieldModelID) const;

  unsigned int _listLength;
  KOVOxaModelRootHandler_KOVOxaModelListElement _listFirst;
  KOVOxaModelRootHandler_KOVOxaModelListElement _listCurrent;
};
