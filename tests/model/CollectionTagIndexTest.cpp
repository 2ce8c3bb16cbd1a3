#include "ModelTestSupport.h"

#include "KOVOxaModelDataRootCollection.h"

#include <vector>

namespace {
class TagIndex : public KOVModelFixture {
protected:
  TagIndex() : KOVModelFixture(4) {}
  void SetUp() override {
    KOVModelFixture::SetUp();
    TestDataRoot::Register();
  }
  DataH Insert(unsigned iTag) {
    KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
    DataH h(new TestDataRoot(iTag, 1));
    _Model->InsertInModelDataCollection(h);
    return h;
  }
  KOVOxaModelDataRoot* Find(unsigned iTag) {
    DataH h;
    return _Model->GetModelDataCollection()->FindFromKey(h, &iTag) == 0 ? h.GetAccess() : nullptr;
  }
  void TearDown() override {
    for (DataH& h : _Items)
      _Model->RemoveFromModelDataCollection(h.GetAccess());
    _Items.clear();
    KOVModelFixture::TearDown();
  }
  std::vector<DataH> _Items;
};
} // namespace

// Dense tags, sparse tags far above them, removals moving the last item, and tags that become
// covered when the index grows: every look-up agrees with what is stored.
TEST_F(TagIndex, LookUpsAgreeWithTheStoredItems) {
  for (unsigned tag = 1; tag <= 3000; ++tag)
    _Items.push_back(Insert(tag));
  for (unsigned tag : {1000000u, 4000000000u, 20000u})
    _Items.push_back(Insert(tag));
  KOVOxaModelDataRootCollection* collection = _Model->GetModelDataCollection();
  EXPECT_GT(collection->GetTagIndexBytes(), 0u);
  for (const DataH& h : _Items)
    EXPECT_EQ(Find(h->GetDataTag()), h.GetAccess()) << h->GetDataTag();
  // Remove every third item: the removed tags are gone, the moved items are still found.
  std::vector<DataH> kept;
  for (size_t i = 0; i < _Items.size(); ++i) {
    if (i % 3 == 0) {
      unsigned tag = _Items[i]->GetDataTag();
      _Model->RemoveFromModelDataCollection(_Items[i].GetAccess());
      EXPECT_EQ(Find(tag), nullptr) << tag;
    } else {
      kept.push_back(_Items[i]);
    }
  }
  _Items = kept;
  for (const DataH& h : _Items)
    EXPECT_EQ(Find(h->GetDataTag()), h.GetAccess()) << h->GetDataTag();
  // Enough new items to grow the index over 20000, stored before it was covered.
  for (unsigned tag = 3001; tag <= 8000; ++tag)
    _Items.push_back(Insert(tag));
  for (const DataH& h : _Items)
    EXPECT_EQ(Find(h->GetDataTag()), h.GetAccess()) << h->GetDataTag();
  EXPECT_EQ(Find(1000000), nullptr); // removed above
  EXPECT_EQ(Find(4), nullptr);
  EXPECT_EQ(Find(0), nullptr);
  EXPECT_EQ(Find(123456), nullptr);
}

// Two data roots under one tag: the index steps aside and the buckets answer, newest first.
TEST_F(TagIndex, DuplicateTagFallsBackToTheBuckets) {
  _Items.push_back(Insert(7));
  _Items.push_back(Insert(8));
  _Items.push_back(Insert(7));
  EXPECT_EQ(_Model->GetModelDataCollection()->GetTagIndexBytes(), 0u);
  EXPECT_EQ(Find(7), _Items[2].GetAccess());
  EXPECT_EQ(Find(8), _Items[1].GetAccess());
}

// A data root built before the bucket count grew is still found by its tag once stored: its
// bucket is taken again when it is added. A tag far above the others is found through the
// buckets, not the tag index.
TEST_F(TagIndex, DataRootBuiltBeforeAResizeIsFoundByTag) {
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Model.get());
  DataH early(new TestDataRoot(3999999999u, 1));
  const unsigned buckets = _Model->GetModelDataCollection()->GetHasherModuleFactor();
  for (unsigned tag = 1; _Model->GetModelDataCollection()->GetHasherModuleFactor() == buckets;
       ++tag)
    _Items.push_back(Insert(tag));
  _Model->InsertInModelDataCollection(early);
  _Items.push_back(early);
  EXPECT_EQ(Find(3999999999u), early.GetAccess());
}
