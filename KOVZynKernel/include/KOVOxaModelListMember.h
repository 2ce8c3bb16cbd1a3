#pragma once
// The read-only list of the data roots of one physical type in one field model. It stores no
// element: a walk scans the model's collection from a lower bound and yields the items of its
// type, counted against the number the model keeps for that type. The field model builds one
// per physical type on first request (GetPhysicalTypeInstance) and re-initialises it whenever
// an item of that type enters or leaves the collection; a walk in progress then restarts from
// First.
//
// With iSkipDead set, items marked Dead are passed over (the member index still counts them).
#include "KOVOxaModelMemoryServices.h"
#include "KOVOxaModelRoot.h"
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelDataRoot;
class KOVOxaModelFieldModel;

constexpr unsigned int KOVOxaModelListMemberBeforeFirst = 0xFFFFFFFFu;
constexpr int KOVOxaListTypePhysicalValue = 4;

class KOVZYN_EXPORT KOVOxaModelListMember : public KOVOxaModelRoot {
public:
  KOVOXA_MODEL_OBJECT_NEW(KOVOxaModelClassTypeListMember)

  int GetListType() const { return _RootHeader._Byte1; }
  unsigned int GetLength() const { return _listLength; }
  unsigned int GetPhysicalType() const { return _PhysicalType; }
  // Index of the current member among the members: length past the end,
  // KOVOxaModelListMemberBeforeFirst before the first.
  unsigned int GetCurrentIndex() const { return _listCurrent; }

  void First(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData, const unsigned char& iSkipDead);
  void Next(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData, const unsigned char& iSkipDead);
  void Previous(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData, const unsigned char& iSkipDead);
  void Last(KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData, const unsigned char& iSkipDead);
  void First(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Next(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Previous(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Last(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);
  void Current(KOVOxaModelRootHandler_KOVOxaModelRoot& oData);

  // The walk restarts; the model's counts are untouched.
  HRESULT RemoveAll();
  // A member list is read-only: each of these stops the program.
  HRESULT Add(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iData);
  HRESULT Add(const KOVOxaModelRootHandler_KOVOxaModelRoot& iData);
  HRESULT Insert(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iData);
  HRESULT Insert(const KOVOxaModelRootHandler_KOVOxaModelRoot& iData);
  HRESULT Remove(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iData);
  HRESULT Remove(const KOVOxaModelRootHandler_KOVOxaModelRoot& iData);
  HRESULT RemoveCurrent();

  static void InternalDestructor(KOVOxaModelRoot* iObject);

protected:
  KOVOxaModelListMember(const unsigned int& iModelTag, const int& iPhysicalType, const int& iFirst,
                        const int& iLength);
  ~KOVOxaModelListMember() {}

  void Init(const unsigned int& iFirst, const unsigned int& iLength);
  KOVOxaModelFieldModel* GetFieldModel() const;
  // Positions the walk on iElement, looked for first at position first - iBack + iAhead.
  HRESULT SetCurrent(KOVOxaModelRootHandler_KOVOxaModelRoot& iElement, int iAhead, int iBack);

private:
  // The item at collection position iPosition when it is of the list's type.
  KOVOxaModelDataRoot* MemberAt(unsigned int iPosition) const;
  // The collection length of the owning model; stops the program when the model is gone.
  unsigned int CollectionLength() const;
  // Walks upward from iFrom: the first member, or the first live member with iSkipDead.
  void WalkUp(unsigned int iFrom, KOVOxaModelRootHandler_KOVOxaModelDataRoot& oData,
              unsigned char iSkipDead);

  unsigned int _listFirst;
  unsigned int _listLength;
  unsigned int _listCurrent;
  unsigned int _listIterator;
  unsigned short _ModelTag;
  unsigned short _PhysicalType;

  friend class KOVOxaModelFieldModel;
  friend class KOVOxaModelRoot;
  friend class KOVOxaModelClassTypeSize; // builds one of each class for its report
};
