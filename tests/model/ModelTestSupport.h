#pragma once
// What the model tests share: the handle aliases, an unshared field model per case, a pooled data
// root of class type 1 with its own internal destructor, a mesh provider that counts its calls,
// and a reference-path manager.
#include "KOVIZynMeshProvider.h"
#include "KOVIZynReferencePathManager.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootSet.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListChained.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelListMember.h"
#include "KOVOxaModelMemoryServices.h"
#include "KOVTestSupport.h"

#include <memory>

using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;
using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using ChainedH = KOVOxaModelRootHandler_KOVOxaModelListChained;
using ElemH = KOVOxaModelRootHandler_KOVOxaModelListElement;
using TargetH = KOVOxaModelRootHandler_KOVOxaModelListElementTarget;
using MembersH = KOVOxaModelRootHandler_KOVOxaModelListMember;

// A fresh unshared field model whose physical types run up to iLastPhysicalType; its
// construction makes it the current model.
inline std::unique_ptr<KOVOxaModelFieldModelUnshared>
KOVNewUnsharedModel(unsigned iLastPhysicalType) {
  return std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                         iLastPhysicalType, nullptr, nullptr);
}

// Each case with an unshared field model of its own, released before the error record is reset.
class KOVModelFixture : public KOVErrorFixture {
protected:
  explicit KOVModelFixture(unsigned iLastPhysicalType = 40)
      : _LastPhysicalType(iLastPhysicalType) {}
  void SetUp() override {
    KOVErrorFixture::SetUp();
    _Model = KOVNewUnsharedModel(_LastPhysicalType);
  }
  void TearDown() override {
    _Model.reset();
    KOVErrorFixture::TearDown();
  }
  // A new, empty model in place of the case's own.
  void FreshModel(unsigned iLastPhysicalType) {
    _Model.reset();
    _Model = KOVNewUnsharedModel(iLastPhysicalType);
  }
  const unsigned _LastPhysicalType;
  std::unique_ptr<KOVOxaModelFieldModelUnshared> _Model;
};

class TestDataRoot : public KOVOxaModelDataRootSet {
public:
  TestDataRoot(unsigned int iTag, int iPhysicalType)
      : KOVOxaModelDataRootSet(iTag, iPhysicalType, KOVOxaValueSet) {}
  static void Destroy(KOVOxaModelRoot* iObject) {
    ++s_Destroyed;
    KOVOxaModelDataRootSet::InternalDestructor(iObject);
  }
  // The data-root kinds bring their own destructors; the tests register this one.
  static void Register() {
    KOVOxaModelRootInternalDestructor[KOVOxaModelClassTypeDataRootSet] = Destroy;
  }
  static inline int s_Destroyed = 0;
};

class TestMeshProvider : public KOVIZynMeshProvider {
public:
  HRESULT NotifyReset() override {
    ++Resets;
    return S_OK;
  }
  HRESULT UnbindNode(void*, int) override { return S_OK; }
  HRESULT UnbindElement(void*, int) override { return S_OK; }
  HRESULT BindNode(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT BindElement(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT GetNodeDatum(int, void*& oDatum) override {
    oDatum = nullptr;
    return S_OK;
  }
  HRESULT GetElementDatum(int, void*& oDatum) override {
    oDatum = nullptr;
    return S_OK;
  }
  HRESULT GetNodeTagFromDatum(void*, int& oTag, unsigned char& oDeleted) override {
    oTag = -1;
    oDeleted = 0;
    return S_OK;
  }
  HRESULT GetElementTagFromDatum(void*, int& oTag, unsigned char& oDeleted) override {
    oTag = -1;
    oDeleted = 0;
    return S_OK;
  }
  HRESULT Reserved3() override { return S_OK; }
  HRESULT GetMeshTotals(int& oNodes, int& oElements) override {
    oNodes = oElements = 0;
    return S_OK;
  }
  HRESULT GetNodeIndex(void*, int& oIndex, unsigned char& oDeleted, unsigned char& oSkip) override {
    oIndex = 0;
    oDeleted = oSkip = 0;
    return S_OK;
  }
  HRESULT GetElementIndex(void*, int& oIndex, unsigned char& oDeleted) override {
    oIndex = 0;
    oDeleted = 0;
    return S_OK;
  }
  HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable*) override { return S_OK; }
  int Resets = 0;
};

class TestPathManager : public KOVIZynReferencePathManager {
public:
  HRESULT GetFieldModel(KOVOxaModelFieldModel*& oFieldModel) override {
    oFieldModel = Model;
    return S_OK;
  }
  HRESULT GetReferencePath(KOVPyxPath*, KOVZynReferencePath*& oPath) override {
    oPath = nullptr;
    return E_FAIL;
  }
  HRESULT GetRealizedReferencePath(const KOVZynSequenceOfInt&,
                                   KOVZynReferencePath*& oPath) override {
    oPath = nullptr;
    return E_FAIL;
  }
  KOVOxaModelFieldModel* Model = nullptr;
};
