#pragma once
// The list of the explicit model: list elements of one list type in one of three forms, empty,
// one element held directly (single form), or a chained body of two or more in a ring. Every
// structural operation requires the Editable flag, which a bound list iterator clears.
#include "KOVOxaEnumerations.h"
#include "KOVOxaErrorType.h"
#include "KOVOxaModelListChained.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;

constexpr int KOVOxaListTypeUserValue = 5;
constexpr unsigned char KOVOxaModelListTypeMask = 0x0F;
constexpr unsigned char KOVOxaModelListEditableMask = 0x10;
constexpr unsigned char KOVOxaModelListMultipleMask = 0x20;
constexpr unsigned char KOVOxaModelListMustBeEmptyMask = 0x40;
constexpr unsigned char KOVOxaModelListCurrentMask = 0x80;

class KOVZYN_EXPORT KOVOxaModelList : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeList)

  // The list type is kept in four bits; above 127 the program stops.
  KOVOxaModelList(int iListType, unsigned char iMustBeEmpty);

  KOVOxaListType GetListType() const {
    return (KOVOxaListType)(_RootHeader._Byte1 & KOVOxaModelListTypeMask);
  }
  int IsEditable() const { return (_RootHeader._Byte1 & KOVOxaModelListEditableMask) != 0; }
  int IsFlagMultiple() const { return (_RootHeader._Byte1 & KOVOxaModelListMultipleMask) != 0; }
  int IsMustBeEmpty() const { return (_RootHeader._Byte1 & KOVOxaModelListMustBeEmptyMask) != 0; }
  // The byte of list type and flags, as the header holds it.
  unsigned char GetListFlags() const { return _RootHeader._Byte1; }

  // The length, in one process-wide variable that the next call overwrites.
  const unsigned int& GetListLength() const;
  int IsAnEmptyModelList() const;
  int IsSorted(const KOVOxaCompareType& iCompareType) const;

  // Adding and inserting.
  HRESULT Add(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot);
  HRESULT Add(KOVOxaModelDataRoot* iData);
  HRESULT Add(KOVOxaModelDataRoot* iData, KOVOxaModelListElement* iListElementPtr);
  HRESULT Add(KOVOxaModelListElement* aListElement);
  HRESULT Insert(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot, const unsigned char& iAfter);
  HRESULT Insert(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                 const unsigned char& iAfter);

  // Cursor: each gives the data of the element it lands on, or null.
  void First(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Last(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Next(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Previous(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Current(KOVOxaModelRootHandler_KOVOxaModelRoot& oData) const;
  void FirstNotDead(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void NextNotDead(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);

  // Compare, search, sort.
  int Compare(const KOVOxaCompareType& iCompareType, const void* iCompareValue) const;
  int Compare(const KOVOxaCompareType& iCompareType, const void* iCompareValue,
              const KOVOxaModelRootHandler_KOVOxaModelRoot& iData) const;
  HRESULT Find(const KOVOxaCompareType& iCompareType, const unsigned char& iSortFirst,
               const void* iCompareValue, unsigned char& oFound);
  HRESULT Find(const KOVOxaCompareType& iCompareType, const unsigned char& iSortFirst,
               const void* iCompareValue, unsigned char& oFound,
               const KOVOxaModelRootHandler_KOVOxaModelListElement& iStart);
  HRESULT Sort(const KOVOxaCompareType& iCompareType, const unsigned char& iApply);
  HRESULT Sort(const KOVOxaCompareType& iCompareType, const KOVOxaCompareType& iSecondCompareType,
               const unsigned char& iApply);

  // Removing.
  HRESULT Remove(KOVOxaModelListElement*& ioListElement);
  HRESULT Remove(const KOVOxaModelRootHandler_KOVOxaModelListElement& aListElement);
  HRESULT Remove(const KOVOxaModelRootHandler_KOVOxaModelRoot& aRoot);
  HRESULT Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& aDataRoot,
                 const int& iFieldModelID);
  HRESULT Remove(KOVOxaModelDataRoot* aDataRootPtr, const int& iFieldModelID,
                 KOVOxaModelListElement*& oListElement);
  HRESULT RemoveAll();
  HRESULT RemoveCurrent();

  // The external counter of the element under the cursor.
  unsigned int GetExternalCounter();
  HRESULT AddRefExternalCounter(unsigned int& oCounter);
  HRESULT ReleaseExternalCounter(unsigned int& oCounter);

  // The weak target of the element under the cursor.
  int IsRealizedCurrentElementTarget();
  HRESULT RealizeCurrentElementTarget();
  HRESULT UnRealizeCurrentElementTarget();

  // The 16-bit counter bodies (bytes 2-3), shared with the member list.
  static unsigned int InternalAddRef(KOVOxaModelRoot* iObject);
  static unsigned int InternalRelease(KOVOxaModelRoot* iObject);
  static unsigned int InternalGetReferenceCount(KOVOxaModelRoot* iObject);
  static void InternalDestructor(KOVOxaModelRoot* iObject);

  // The last length computed by GetListLength.
  static unsigned int _ListLength;

  // Public for the model's own relations, iterators, searcher and sorter; not meant for hosts.
  int IsFlagCurrent() const { return (_RootHeader._Byte1 & KOVOxaModelListCurrentMask) != 0; }
  int IsFirstListElement(const KOVOxaModelListElement* iListElement) const;
  int IsElementDataDead(KOVOxaModelRootHandler_KOVOxaModelRoot& iListElementData) const;
  KOVOxaModelDataRoot* RetrieveElementData(KOVOxaModelListElement* iListElement) const;
  KOVOxaModelListElement* CurrentListElement() const;
  void SetCurrentListElement(KOVOxaModelRootHandler_KOVOxaModelListElement& iListElement);
  HRESULT RemoveDeletedEntries();
  // After the searcher or the sorter rewrote the elements' data in the order of a compare type:
  // the chained body records that order (the single and empty forms have none to record).
  void SetSortedCompareType(const KOVOxaCompareType& iCompareType) {
    if (IsFlagMultiple() && Chained())
      Chained()->SetSortedCompareType(iCompareType);
  }
  HRESULT UnChainListElement(KOVOxaModelListElement* iListElementPtr);
  // For the model's own walks that change no list while they run: the first element (null for
  // an empty list), from which element->GetNext(LinkIndex()) steps along GetListLength elements,
  // without moving the cursor or taking references.
  KOVOxaModelListElement* FirstElement() const {
    if (!IsFlagMultiple())
      return Single();
    return Chained() ? Chained()->GetFirst() : nullptr;
  }
  int LinkIndex() const { return Index(); }
  void FlagCurrent() { _RootHeader._Byte1 |= KOVOxaModelListCurrentMask; }
  void FlagEditable() { _RootHeader._Byte1 |= KOVOxaModelListEditableMask; }
  void FlagMultiple() { _RootHeader._Byte1 |= KOVOxaModelListMultipleMask; }
  void UnFlagCurrent() { _RootHeader._Byte1 &= (unsigned char)~KOVOxaModelListCurrentMask; }
  void UnFlagEditable() { _RootHeader._Byte1 &= (unsigned char)~KOVOxaModelListEditableMask; }
  void UnFlagMultiple() { _RootHeader._Byte1 &= (unsigned char)~KOVOxaModelListMultipleMask; }

protected:
  ~KOVOxaModelList() {}

private:
  int Index() const { return KOVOxaModelListElement::_Indices[GetListType()]; }
  KOVOxaModelListChained* Chained() const {
    return static_cast<KOVOxaModelListChained*>(_listElement.GetAccess());
  }
  KOVOxaModelListElement* Single() const {
    return static_cast<KOVOxaModelListElement*>(_listElement.GetAccess());
  }
  void CheckAddable() const;
  void CheckEditable() const;
  // Builds the chained body from the single element; 0 or the allocation failure.
  HRESULT PassToChained(const char* iAllocationText);
  // A chained body left with one element gives the list back its single form; with none the
  // list is empty.
  HRESULT AfterChainedRemoval();
  HRESULT Collapse();
  void EmptySingle();
  // The first entry of an empty list becomes its single form.
  HRESULT StartSingle(KOVOxaModelListElement* iElement, const char* iText);
  HRESULT StartSingle(const KOVOxaModelRootHandler_KOVOxaModelRoot& iRoot);
  // Runs one add or insert on the chained body, passing to chained form first when the list is
  // in single form (defined and used in the list's own source only).
  template <class Adding>
  HRESULT AddChained(const char* iAllocationText, KOVOxaErrorType iNoBodyType, Adding iAdd);
  // Runs one call on the chained body, which a multiple list must have.
  template <class Call> HRESULT OnChained(Call iCall);
  // Runs one removal on the chained body, then gives the list the form its new length asks.
  template <class Removal> HRESULT RemoveInChained(Removal iRemove);

  KOVOxaModelRootHandler_KOVOxaModelRoot _listElement;
};
