#pragma once
// Data roots made through the factory, in user lists, for the searcher and sorter tests; the
// expected criterion of each compare type read through the data roots' own accessors.
#include "CharacTestSupport.h"

#include "KOVOxaModelList.h"
#include "KOVOxaModelListSearcher.h"
#include "KOVOxaModelListSorter.h"

#include <cstdint>
#include <vector>

class ListSearchFixture : public CharacFixture {
protected:
  // A new, empty field model: the items of the last one must have been released.
  void Fresh() { FreshModel(40); }
  DataH Entity(unsigned iTag, KOVOxaValue iCategory = KOVOxaValueMaterial, int iPhysical = 4) {
    DataH entity;
    EXPECT_EQ(S_OK, Factory().CreateEntity(iPhysical, iCategory, DataH(), entity, iTag, 0));
    return entity;
  }
  DataH Set(unsigned iTag, int iPhysical = 3) {
    DataH set;
    EXPECT_EQ(S_OK, Factory().CreateSet(iPhysical, KOVOxaValueNode, DataH(), set, iTag, 0));
    return set;
  }
  ListH UserList(const std::vector<DataH>& iItems) {
    ListH list;
    EXPECT_EQ(S_OK, Factory().CreateUserList(list));
    for (const DataH& item : iItems)
      EXPECT_EQ(S_OK, list->Add(item.GetAccess()));
    return list;
  }
  // Entities tagged by iTags, in that order.
  std::vector<DataH> Tagged(const std::vector<unsigned>& iTags) {
    std::vector<DataH> items;
    for (unsigned tag : iTags)
      items.push_back(Entity(tag));
    return items;
  }
  static std::vector<KOVOxaModelDataRoot*> Walk(const ListH& iList) {
    std::vector<KOVOxaModelDataRoot*> items;
    RootH data;
    for (iList.GetAccess()->First(data); !data.IsNull(); iList.GetAccess()->Next(data))
      items.push_back(static_cast<KOVOxaModelDataRoot*>(data.GetAccess()));
    return items;
  }
  static std::vector<unsigned> Tags(const ListH& iList) {
    std::vector<unsigned> tags;
    for (KOVOxaModelDataRoot* item : Walk(iList))
      tags.push_back(item->GetDataTag());
    return tags;
  }
  static int64_t Expected(const DataH& iItem, KOVOxaCompareType iType) {
    KOVOxaModelDataRoot* d = iItem.GetAccess();
    switch (iType) {
    case KOVOxaCompareTypePointer:
      return (int64_t)(intptr_t)d;
    case KOVOxaCompareTypeTag:
      return (int64_t)d->GetDataTag();
    case KOVOxaCompareTypeCategory:
      return d->GetDataCategory();
    case KOVOxaCompareTypeUserNumber:
      return d->GetDataUserNumber();
    case KOVOxaCompareTypePhysicalType:
      return d->GetPhysicalType();
    case KOVOxaCompareTypeExternalPointer:
      return (int64_t)(intptr_t)d->GetDataExternal();
    case KOVOxaCompareTypeSequentialNumber:
      return d->GetDataSeqNumber();
    case KOVOxaCompareTypeDataType:
      return d->GetDataType();
    case KOVOxaCompareTypeExternalTag:
      return d->GetDataExternalTag();
    default:
      ADD_FAILURE() << "not a number type";
      return 0;
    }
  }
  // A searched value laid out with the width of the compare type's criterion.
  struct Value {
    const void* Pointer;
    uint32_t Unsigned;
    int32_t Signed;
    const void* For(KOVOxaCompareType iType) const {
      switch (iType) {
      case KOVOxaCompareTypePointer:
      case KOVOxaCompareTypeExternalPointer:
        return &Pointer;
      case KOVOxaCompareTypeTag:
      case KOVOxaCompareTypePhysicalType:
      case KOVOxaCompareTypeDataType:
        return &Unsigned;
      default:
        return &Signed;
      }
    }
  };
  static Value ValueOf(int64_t iNumber) {
    return Value{(const void*)(intptr_t)iNumber, (uint32_t)iNumber, (int32_t)iNumber};
  }
};
