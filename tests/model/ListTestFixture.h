#pragma once
// A small model for the list tests: an unshared field model with a few data roots whose status
// and names the tests set through the data root's own setters.
#include "ModelTestSupport.h"

#include "KOVSysPool.h"

#include <string>
#include <vector>

// A data root the tests can mark suppressed.
class ListTestData : public TestDataRoot {
public:
  ListTestData(unsigned int iTag, int iPhysicalType) : TestDataRoot(iTag, iPhysicalType) {}
  void MarkSuppressed() { _RootHeader._Byte1 |= KOVOxaModelRootSuppressedMask; }
};

class ListFixture : public KOVModelFixture {
protected:
  ListFixture() : KOVModelFixture(10) {}
  void SetUp() override {
    KOVModelFixture::SetUp();
    TestDataRoot::Register();
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    for (unsigned i = 0; i < 6; ++i)
      _Data.push_back(DataH(New(10 * (i + 1))));
    _BaseBlocks = LiveBlocks();
  }
  void TearDown() override {
    _Data.clear();
    KOVModelFixture::TearDown();
  }

public:
  ListTestData* New(unsigned iTag, int iPhysicalType = 2) {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    return new ListTestData(iTag, iPhysicalType);
  }
  ListTestData* D(int i) const { return static_cast<ListTestData*>(_Data[i].GetAccess()); }
  static ListH NewList(int iListType) { return ListH(new KOVOxaModelList(iListType, 0)); }
  // Live blocks of the small-parts pool (lists, elements, bodies, targets, links).
  size_t LiveBlocks() const {
    KOVPoolInfo info{};
    KOVSysGetPoolInfo(static_cast<KOVPool*>(_Model->GetPool(KOVOxaModelClassTypeList)), nullptr,
                      &info, 1);
    return info.LiveBlocks;
  }
  static unsigned TagOf(const RootH& iData) {
    if (iData.IsNull())
      return 0;
    const KOVOxaModelRoot* root = iData.GetAccess();
    if (root->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
      return (unsigned)static_cast<const KOVOxaModelListElementTarget*>(root)->GetTargetDataTag();
    return static_cast<const KOVOxaModelDataRoot*>(root)->GetDataTag();
  }
  // The tags of a list from First to the end, then the cursor is off.
  static std::vector<unsigned> Walk(const ListH& iList) {
    std::vector<unsigned> tags;
    RootH data;
    KOVOxaModelList* list = iList.GetAccess();
    for (list->First(data); !data.IsNull(); list->Next(data))
      tags.push_back(TagOf(data));
    return tags;
  }
  static std::vector<unsigned> WalkBack(const ListH& iList) {
    std::vector<unsigned> tags;
    RootH data;
    KOVOxaModelList* list = iList.GetAccess();
    for (list->Last(data); !data.IsNull(); list->Previous(data))
      tags.push_back(TagOf(data));
    return tags;
  }
  static unsigned CurrentTag(const ListH& iList) {
    RootH data;
    iList->Current(data);
    return TagOf(data);
  }
  // Binds parent and child through one element in the parent's Children list and the child's
  // Parent list, as the relations do.
  static void Bind(ListH& ioChildren, KOVOxaModelDataRoot* iParent, ListH& ioParents,
                   KOVOxaModelDataRoot* iChild) {
    ASSERT_EQ(S_OK, ioChildren->Add(iChild));
    KOVOxaModelListElement* element = ioChildren->CurrentListElement();
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(S_OK, ioParents->Add(iParent, element));
  }

  std::vector<DataH> _Data;
  size_t _BaseBlocks = 0;
};
