// Applications as the data root makes and removes them: in one field model with strong targets,
// into a linked model with weak ones, by tags as the model stream reader gives them, and the
// refusals, each of which leaves both items as they were.
#include "LinkedModelsHost.h"

#include "KOVError.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElement.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVSysPool.h"

#include <vector>

namespace {
using ElemH = KOVOxaModelRootHandler_KOVOxaModelListElement;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

class ApplyToTest : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    _Plate = _Assembly.Load({});
  }
  static DataH Group(KOVOxaModelFieldModel* iModel) {
    return NewEntity(iModel, 0, KOVOxaValueGroup);
  }
  static DataH Charac(KOVOxaModelFieldModel* iModel) {
    DataH charac;
    EXPECT_EQ(S_OK, iModel->GetModelDataFactory().CreateCharac(
                        5, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), charac, 0, 1));
    return charac;
  }
  // The elements of an item's list of that type, in order.
  static std::vector<KOVOxaModelListElement*> Elements(const DataH& iItem, KOVOxaListType iType) {
    std::vector<KOVOxaModelListElement*> elements;
    ListH list;
    if (FAILED(iItem->GetApplyList(list, iType))) {
      KOVTestResetErrors();
      return elements;
    }
    RootH data;
    for (list->First(data); !data.IsNull(); list->Next(data))
      elements.push_back(list->CurrentListElement());
    return elements;
  }
  static const KOVOxaModelListElementTarget* TargetOf(const KOVOxaModelListElement* iElement) {
    return static_cast<const KOVOxaModelListElementTarget*>(
        iElement->GetElementData(KOVOxaListTypeApplyTo));
  }
  // Every apply list of the items: what a refused call must leave as it was.
  static std::vector<std::vector<KOVOxaModelListElement*>>
  Snapshot(const std::vector<DataH*>& iItems) {
    std::vector<std::vector<KOVOxaModelListElement*>> lists;
    for (const DataH* item : iItems) {
      lists.push_back(Elements(*item, KOVOxaListTypeApplyTo));
      lists.push_back(Elements(*item, KOVOxaListTypeApplyBy));
    }
    return lists;
  }
  // A realized path from the plate to the model under iTags, with one reference.
  KOVZynReferencePath* PathTo(const Tags& iTags, const Tags& iFrom = {}) {
    KOVZynReferencePath* path = nullptr;
    EXPECT_EQ(S_OK, _Assembly.Manager(iFrom)->GetRealizedReferencePath(TagSequence(iTags), path));
    return path;
  }
  TestAssembly _Assembly;
  KOVOxaModelFieldModel* _Plate = nullptr;
};
} // namespace

TEST_F(ApplyToTest, InOneModel) {
  DataH group = Group(_Plate), node = NewEntity(_Plate), set = NewSet(_Plate);
  ASSERT_EQ(S_OK,
            group->AddApplyTo(node, nullptr, 3u, KOVOxaPositionCenter, KOVOxaApplyQualifierMain));
  // Twice to the same item is two applications; to itself, none.
  ASSERT_EQ(S_OK, group->AddApplyTo(set, nullptr, KOVOxaPositionSet));
  ASSERT_EQ(S_OK, group->AddApplyTo(set, nullptr, KOVOxaPositionSet));
  ASSERT_EQ(S_OK, group->AddApplyTo(group, nullptr, KOVOxaPositionGroup));
  const auto applied = Elements(group, KOVOxaListTypeApplyTo);
  ASSERT_EQ(3u, applied.size());
  EXPECT_FALSE(group->HadApplyBy());
  const KOVOxaModelListElementTarget* positioned = TargetOf(applied[0]);
  EXPECT_EQ(KOVOxaModelListTargetTypeStrong, positioned->GetTargetType());
  EXPECT_EQ(node.GetAccess(), positioned->GetTargetData());
  EXPECT_EQ(-1, positioned->GetTargetFieldModelID());
  EXPECT_EQ(3u, positioned->GetPositionNumber());
  EXPECT_EQ(KOVOxaPositionCenter, positioned->GetPosition());
  EXPECT_EQ(KOVOxaApplyQualifierMain, positioned->GetPositionQualifier());
  EXPECT_FALSE(TargetOf(applied[1])->IsPositioned());
  // One element in both lists.
  EXPECT_EQ(std::vector<KOVOxaModelListElement*>{applied[0]},
            Elements(node, KOVOxaListTypeApplyBy));
  EXPECT_EQ(group.GetAccess(), applied[0]->GetElementData(KOVOxaListTypeApplyBy));
  EXPECT_EQ(2u, Elements(set, KOVOxaListTypeApplyBy).size());
  EXPECT_TRUE(node->HadApplyBy());

  // An entity that applies holds an apply-to list.
  DataH material = NewEntity(_Plate);
  ASSERT_EQ(S_OK, material->AddApplyTo(group, nullptr, KOVOxaPositionGroup));
  EXPECT_TRUE(material->HadApplyTo());
  EXPECT_TRUE(group->HadApplyBy());

  ASSERT_EQ(S_OK, group->RemoveApplyTo(set, nullptr));
  EXPECT_EQ(1u, Elements(set, KOVOxaListTypeApplyBy).size());
  ASSERT_EQ(S_OK, group->RemoveApplyTo(node, nullptr));
  EXPECT_TRUE(Elements(node, KOVOxaListTypeApplyBy).empty());
  EXPECT_EQ(1u, Elements(group, KOVOxaListTypeApplyTo).size());
  // Removing what is not there changes nothing; toward an entity that applies (and so is
  // applied by none) it is no stop of the program either.
  EXPECT_EQ(S_OK, group->RemoveApplyTo(node, nullptr));
  EXPECT_EQ(S_OK, group->RemoveApplyTo(material, nullptr));
  EXPECT_EQ(1u, Elements(group, KOVOxaListTypeApplyTo).size());
}

TEST_F(ApplyToTest, RefusedApplicationsChangeNeitherItem) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  DataH entity = NewEntity(_Plate), group = Group(_Plate), set = NewSet(_Plate),
        charac = Charac(_Plate), applying = NewEntity(_Plate), applied = NewEntity(_Plate),
        far = NewEntity(library), none;
  ASSERT_EQ(S_OK, applying->AddApplyTo(set, nullptr, KOVOxaPositionSet));
  ASSERT_EQ(S_OK, group->AddApplyTo(applied, nullptr, KOVOxaPositionNode));
  DataH retyped = NewSet(_Plate);
  retyped->SetDataType(KOVOxaDataTypeEntity);
  const std::vector<DataH*> items = {&entity, &group, &set, &applying, &applied, &far, &retyped};
  const auto before = Snapshot(items);
  const char* types = "!((iAppliedEntityDataType == KOVOxaDataTypeSet || iAppliedEntityDataType "
                      "== KOVOxaDataTypeEntity) && GetDataType() == KOVOxaDataTypeEntity)";
  struct Case {
    DataH* applier;
    DataH* target;
    int position;
    int qualifier;
    const char* text;
  } cases[] = {
      {&entity, &none, KOVOxaPositionNode, 6, "iAppliedEntity.IsNull()"},
      {&set, &entity, KOVOxaPositionNode, 6, types},
      {&entity, &charac, KOVOxaPositionNode, 6, types},
      {&entity, &far, KOVOxaPositionNode, 6, "thisFieldModel != iAppliedEntity->GetFieldModel()"},
      {&entity, &set, KOVOxaPositionLast, 6, "iPosition < 0 || iPosition >= KOVOxaPositionLast"},
      {&entity, &set, -1, 6, "iPosition < 0 || iPosition >= KOVOxaPositionLast"},
      {&entity, &set, KOVOxaPositionSet, 8,
       "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      {&entity, &set, KOVOxaPositionSet, -1,
       "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      // An entity either applies or is applied to.
      {&applied, &set, KOVOxaPositionSet, 6, "_ApplyList->GetListType() != KOVOxaListTypeApplyTo"},
      // A set whose data type was changed keeps no apply-to list.
      {&retyped, &entity, KOVOxaPositionNode, 6,
       "!(IsA(KOVOxaModelClassTypeDataRootGroup) || IsA(KOVOxaModelClassTypeDataRootEntity))"},
      {&group, &applying, KOVOxaPositionNode, 6,
       "_ApplyList->GetListType() != KOVOxaListTypeApplyBy"},
      // Applied to itself nothing is made, but the position and qualifier are checked.
      {&entity, &entity, KOVOxaPositionLast, 6, "iPosition < 0 || iPosition >= KOVOxaPositionLast"},
      {&group, &group, KOVOxaPositionNode, 8,
       "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      // The checks of the models come first.
      {&entity, &far, KOVOxaPositionLast, 8, "thisFieldModel != iAppliedEntity->GetFieldModel()"},
      {&applied, &far, KOVOxaPositionNode, 6, "thisFieldModel != iAppliedEntity->GetFieldModel()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(E_FAIL, (*c.applier)
                          ->AddApplyTo(*c.target, nullptr, 1u, (KOVOxaPosition)c.position,
                                       (KOVOxaApplyQualifier)c.qualifier))
        << c.text;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.text);
    EXPECT_EQ(before, Snapshot(items)) << c.text;
  }
  // So with a context, whose path is not registered for a refused application.
  KOVZynReferencePath* path = PathTo({1});
  KOVOxaModelExternalLinkManager* links = _Plate->GetLinkManager();
  const int linked = links->GetNbLinkedModels();
  EXPECT_EQ(E_FAIL,
            entity->AddApplyTo(group, path, 1u, KOVOxaPositionLast, KOVOxaApplyQualifierLast));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "thisFieldModel == iAppliedEntity->GetFieldModel()");
  EXPECT_EQ(E_FAIL,
            applied->AddApplyTo(far, path, 1u, KOVOxaPositionNode, KOVOxaApplyQualifierLast));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "_ApplyList->GetListType() != KOVOxaListTypeApplyTo");
  EXPECT_EQ(linked, links->GetNbLinkedModels());
  EXPECT_EQ(before, Snapshot(items));
  path->Release();
  // The empty handle of a removal is refused too, not a stop of the program.
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(none, nullptr));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iAppliedEntity.IsNull()");
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(far, nullptr));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                 "thisFieldModel != iApplyByEntity->GetFieldModel()");
  EXPECT_EQ(before, Snapshot(items));
}

TEST_F(ApplyToTest, ByTagsAsTheStreamReaderGivesThem) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  ASSERT_EQ(S_OK, _Plate->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  DataH applier = NewEntity(_Plate, 10), set = NewSet(_Plate, 20), node = NewEntity(_Plate, 21),
        far = NewEntity(library, 5);
  // Its own tag and a tag of no item are passed over; a null array of position numbers is read
  // as zeros.
  int types[] = {0, 0, 0, 1, 0};
  int tags[] = {20, 10, 999, 5, 21};
  int ids[] = {-1, -1, -1, 0, -1};
  const KOVOxaApplyQualifier qualifiers[] = {KOVOxaApplyQualifierMain, KOVOxaApplyQualifierLast,
                                             KOVOxaApplyQualifierLast, KOVOxaApplyQualifierNone,
                                             KOVOxaApplyQualifierLast};
  ASSERT_EQ(S_OK,
            applier->AddApplyTo(5u, types, tags, ids, nullptr, KOVOxaPositionNode, qualifiers));
  const auto applied = Elements(applier, KOVOxaListTypeApplyTo);
  ASSERT_EQ(3u, applied.size());
  EXPECT_EQ(set.GetAccess(), TargetOf(applied[0])->GetTargetData());
  EXPECT_EQ(0u, TargetOf(applied[0])->GetPositionNumber());
  EXPECT_EQ(KOVOxaApplyQualifierMain, TargetOf(applied[0])->GetPositionQualifier());
  EXPECT_EQ(std::vector<KOVOxaModelListElement*>{applied[0]}, Elements(set, KOVOxaListTypeApplyBy));
  EXPECT_FALSE(TargetOf(applied[2])->IsPositioned());
  EXPECT_EQ(1u, Elements(node, KOVOxaListTypeApplyBy).size());
  // Into the linked model: not realised, in the apply-to list only, the applier as source.
  const KOVOxaModelListElementTarget* weak = TargetOf(applied[1]);
  EXPECT_EQ(KOVOxaModelListTargetTypeWeakUnRealized, weak->GetTargetType());
  EXPECT_EQ(5, weak->GetTargetDataTag());
  EXPECT_EQ(0, weak->GetTargetFieldModelID());
  EXPECT_EQ(applier.GetAccess(), applied[1]->GetElementData(KOVOxaListTypeApplyBy));
  EXPECT_TRUE(Elements(far, KOVOxaListTypeApplyBy).empty());
  ASSERT_EQ(S_OK, applied[1]->RealizeTarget(KOVOxaListTypeApplyTo));
  EXPECT_EQ(far.GetAccess(), weak->GetTargetData());
  EXPECT_EQ(std::vector<KOVOxaModelListElement*>{applied[1]}, Elements(far, KOVOxaListTypeApplyBy));
  // Realised, it comes off as any application into the linked model.
  KOVZynReferencePath* path = PathTo({1});
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Plate);
  ASSERT_EQ(S_OK, applier->RemoveApplyTo(far, path));
  EXPECT_TRUE(Elements(far, KOVOxaListTypeApplyBy).empty());
  EXPECT_EQ(2u, Elements(applier, KOVOxaListTypeApplyTo).size());
  path->Release();
}

TEST_F(ApplyToTest, ByTagsRefused) {
  ASSERT_EQ(S_OK, _Plate->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  DataH applier = NewEntity(_Plate, 10), set = NewSet(_Plate, 20), applying = NewEntity(_Plate, 21);
  DataH charac = Charac(_Plate);
  ASSERT_EQ(S_OK, applying->AddApplyTo(set, nullptr, KOVOxaPositionSet));
  const int characTag = (int)charac->GetDataTag();
  const KOVOxaApplyQualifier q[] = {KOVOxaApplyQualifierLast};
  int id[] = {-1}, tag[] = {20}, type[] = {0};
  const std::vector<DataH*> items = {&applier, &set, &applying};
  const auto before = Snapshot(items);
  struct Case {
    DataH* applier;
    int type, tag, id, qualifier;
    const char* text;
  } cases[] = {
      {&set, 0, 20, -1, 7, "GetDataType() != KOVOxaDataTypeEntity"},
      {&applier, 0, 0, -1, 7, "iAppliedEntitiesTag[iTag] <= 0"},
      {&applier, 2, 20, -1, 7, "iApplyTypes[iTag] != 1"},
      {&applier, 0, characTag, -1, 7,
       "!((aAppliedEntityDataType = aAppliedEntity->GetDataType()) == KOVOxaDataTypeSet || "
       "aAppliedEntityDataType == KOVOxaDataTypeEntity)"},
      {&applier, 0, 21, -1, 7, "_ApplyList->GetListType() != KOVOxaListTypeApplyBy"},
      {&applier, 0, 20, -1, 9, "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      // Entries passed over (no item with the tag, the applier itself) are checked as well.
      {&applier, 0, 999, -1, 9, "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      {&applier, 0, 10, -1, -1, "iQualifier < 0 || iQualifier > KOVOxaApplyQualifierLast"},
      // A model ID its link manager never gave.
      {&applier, 1, 5, 1, 7,
       "iAppliedEntitiesModelID[iTag] < 0 || iAppliedEntitiesModelID[iTag] >= "
       "GetNbLinkedModels()"},
      {&applier, 1, 5, -1, 7,
       "iAppliedEntitiesModelID[iTag] < 0 || iAppliedEntitiesModelID[iTag] >= "
       "GetNbLinkedModels()"},
  };
  for (const Case& c : cases) {
    int types[] = {c.type}, tags[] = {c.tag}, ids[] = {c.id};
    const KOVOxaApplyQualifier qualifiers[] = {(KOVOxaApplyQualifier)c.qualifier};
    EXPECT_EQ(
        E_FAIL,
        (*c.applier)->AddApplyTo(1u, types, tags, ids, nullptr, KOVOxaPositionNode, qualifiers))
        << c.text;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.text);
    EXPECT_EQ(before, Snapshot(items)) << c.text;
  }
  for (int t : {20, 999, 10}) {
    int oneTag[] = {t};
    EXPECT_EQ(E_FAIL, applier->AddApplyTo(1u, type, oneTag, id, nullptr, KOVOxaPositionLast, q));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION,
                   "iPosition < 0 || iPosition >= KOVOxaPositionLast");
  }
  // Null arguments, in the order they are checked.
  EXPECT_EQ(E_FAIL, applier->AddApplyTo(1u, nullptr, nullptr, nullptr, nullptr, KOVOxaPositionNode,
                                        nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iApplyTypes");
  EXPECT_EQ(E_FAIL,
            applier->AddApplyTo(1u, type, nullptr, nullptr, nullptr, KOVOxaPositionNode, nullptr));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iApplyToQualifier");
  EXPECT_EQ(E_FAIL,
            applier->AddApplyTo(1u, type, nullptr, nullptr, nullptr, KOVOxaPositionNode, q));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iAppliedEntitiesTag");
  EXPECT_EQ(E_FAIL, applier->AddApplyTo(1u, type, tag, nullptr, nullptr, KOVOxaPositionNode, q));
  KOVExpectError(KOVOxaErrorTypeNULL_POINTER, "iAppliedEntitiesModelID");
  EXPECT_EQ(before, Snapshot(items));
}

TEST_F(ApplyToTest, IntoALinkedModel) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  KOVOxaModelFieldModel* third = _Assembly.Load({1, 2});
  DataH group = Group(_Plate), other = Group(_Plate), local = NewEntity(_Plate),
        material = NewEntity(library), remote = NewEntity(third);
  KOVZynReferencePath* toLibrary = PathTo({1});
  KOVZynReferencePath* toThird = PathTo({1, 2});
  KOVZynReferencePath* fromLibrary = PathTo({2}, {1});
  KOVOxaModelExternalLinkManager* links = _Plate->GetLinkManager();

  ASSERT_EQ(S_OK, group->AddApplyTo(material, toLibrary, 2u, KOVOxaPositionElement,
                                    KOVOxaApplyQualifierUpper));
  EXPECT_EQ(1, links->GetNbLinkedModels()); // the path is registered by its first use
  const auto applied = Elements(group, KOVOxaListTypeApplyTo);
  ASSERT_EQ(1u, applied.size());
  const KOVOxaModelListElementTarget* weak = TargetOf(applied[0]);
  EXPECT_EQ(KOVOxaModelListTargetTypeWeakRealized, weak->GetTargetType());
  EXPECT_EQ(0, weak->GetTargetFieldModelID());
  EXPECT_EQ(material.GetAccess(), weak->GetTargetData());
  EXPECT_EQ(2u, weak->GetPositionNumber());
  EXPECT_EQ(std::vector<KOVOxaModelListElement*>{applied[0]},
            Elements(material, KOVOxaListTypeApplyBy));

  // A second applier, under the same model ID.
  ASSERT_EQ(S_OK, other->AddApplyTo(material, toLibrary, KOVOxaPositionGroup));
  EXPECT_EQ(1, links->GetNbLinkedModels());
  EXPECT_EQ(2u, Elements(material, KOVOxaListTypeApplyBy).size());

  const std::vector<DataH*> items = {&group, &other, &local, &material, &remote};
  const auto before = Snapshot(items);
  struct Case {
    DataH* target;
    KOVZynReferencePath* context;
    const char* text;
  } cases[] = {
      {&material, nullptr, "thisFieldModel != iAppliedEntity->GetFieldModel()"},
      {&remote, fromLibrary, "thisFieldModel != iContext->GetSourceModel()"},
      {&local, toLibrary, "thisFieldModel == iAppliedEntity->GetFieldModel()"},
      {&material, toThird, "iAppliedEntity->GetFieldModel() != iContext->GetTargetModel()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(E_FAIL, group->AddApplyTo(*c.target, c.context, KOVOxaPositionNode)) << c.text;
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.text);
    EXPECT_EQ(before, Snapshot(items)) << c.text;
  }
  // A path the plate never registered has no model ID to remove under.
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(remote, toThird));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "anApplyToModelID == -1");
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(local, toLibrary));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "thisFieldModel == ApplyByEntityFieldModel");
  // The context of a removal leads from the applier's model, as it did when it was made.
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(material, fromLibrary));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "thisFieldModel != iContext->GetSourceModel()");
  EXPECT_EQ(before, Snapshot(items));
  EXPECT_EQ(1, links->GetNbLinkedModels());

  // Each comes off with the path it was made with, also while the applied item has others.
  ASSERT_EQ(S_OK, group->RemoveApplyTo(material, toLibrary));
  EXPECT_TRUE(Elements(group, KOVOxaListTypeApplyTo).empty());
  EXPECT_EQ(1u, Elements(material, KOVOxaListTypeApplyBy).size());
  EXPECT_EQ(E_FAIL, group->RemoveApplyTo(material, toLibrary));
  KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, "iApplyToModelID != -1");
  ASSERT_EQ(S_OK, other->RemoveApplyTo(material, toLibrary));
  EXPECT_TRUE(Elements(material, KOVOxaListTypeApplyBy).empty());
  for (KOVZynReferencePath* p : {toLibrary, toThird, fromLibrary})
    p->Release();
}

TEST_F(ApplyToTest, ApplicationUndoneWhenTheAppliedItemCannotTakeIt) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  DataH group = Group(_Plate), entity = NewEntity(_Plate), material = NewEntity(library);
  KOVZynReferencePath* path = PathTo({1});
  // The applied item's list comes from its own model, whose pool now fails. A first application
  // refused so leaves the applier without the apply-to list it started.
  KOVPool* lists = static_cast<KOVPool*>(library->GetPool(KOVOxaModelClassTypeList));
  for (DataH* applier : {&group, &entity}) {
    KOVSysPoolFailAfter(lists, 0);
    bool thrown = false;
    try {
      (*applier)->AddApplyTo(material, path, KOVOxaPositionNode);
    } catch (KOVError::ThrowSmartPtr&) {
      thrown = true;
    }
    KOVSysPoolFailAfter(lists, -1);
    KOVTestResetErrors();
    EXPECT_TRUE(thrown);
    EXPECT_FALSE((*applier)->HadApplyTo());
    EXPECT_FALSE(material->HadApplyBy());
  }
  // So the entity can still be applied to.
  KOVOxaModelFieldModel::SetCurrentFieldModel(_Plate);
  DataH other = NewEntity(_Plate);
  EXPECT_EQ(S_OK, other->AddApplyTo(entity, nullptr, KOVOxaPositionNode));
  // And the application can be made once the pool serves again.
  ASSERT_EQ(S_OK, group->AddApplyTo(material, path, KOVOxaPositionNode));
  EXPECT_TRUE(material->HadApplyBy());
  path->Release();
}

TEST_F(ApplyToTest, ApplierModelDestroyedFirst) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  DataH material = NewEntity(library), before = Group(library), after = Group(library);
  KOVZynReferencePath* path = PathTo({1});
  ASSERT_EQ(S_OK, before->AddApplyTo(material, nullptr, KOVOxaPositionNode));
  {
    // The applied item's list grows in its own model's pools, never in the applier's, whether
    // the application is made across the models or realised later: it outlives the plate with
    // the applications of its own model.
    DataH first = Group(_Plate), second = Group(_Plate);
    ASSERT_EQ(S_OK, first->AddApplyTo(material, path, KOVOxaPositionNode));
    int type[] = {1}, tag[] = {(int)material->GetDataTag()}, id[] = {0};
    const KOVOxaApplyQualifier q[] = {KOVOxaApplyQualifierLast};
    ASSERT_EQ(S_OK, second->AddApplyTo(1u, type, tag, id, nullptr, KOVOxaPositionNode, q));
    ASSERT_EQ(S_OK,
              Elements(second, KOVOxaListTypeApplyTo)[0]->RealizeTarget(KOVOxaListTypeApplyTo));
    ASSERT_EQ(3u, Elements(material, KOVOxaListTypeApplyBy).size());
  }
  ASSERT_EQ(S_OK, after->AddApplyTo(material, nullptr, KOVOxaPositionNode));
  path->Release();
  EXPECT_EQ("", _Assembly.Unload({}));
  // The applied item no longer lists appliers of a model that is gone.
  KOVOxaModelFieldModel::SetCurrentFieldModel(library);
  const auto appliers = Elements(material, KOVOxaListTypeApplyBy);
  ASSERT_EQ(2u, appliers.size());
  EXPECT_EQ(before.GetAccess(), appliers[0]->GetElementData(KOVOxaListTypeApplyBy));
  EXPECT_EQ(after.GetAccess(), appliers[1]->GetElementData(KOVOxaListTypeApplyBy));
  ASSERT_EQ(S_OK, after->RemoveApplyTo(material, nullptr));
}

TEST_F(ApplyToTest, RemoveInApplyToListChecksTheElement) {
  KOVOxaModelFieldModel* library = _Assembly.Load({1});
  ASSERT_EQ(S_OK, _Plate->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  DataH applier = NewEntity(_Plate), set = NewSet(_Plate), node = NewEntity(_Plate),
        far = NewEntity(library, 5);
  ASSERT_EQ(S_OK, applier->AddApplyTo(set, nullptr, KOVOxaPositionSet));
  int type[] = {1}, tag[] = {5}, id[] = {0};
  const KOVOxaApplyQualifier q[] = {KOVOxaApplyQualifierLast};
  ASSERT_EQ(S_OK, applier->AddApplyTo(1u, type, tag, id, nullptr, KOVOxaPositionNode, q));
  const auto applied = Elements(applier, KOVOxaListTypeApplyTo);
  ASSERT_EQ(2u, applied.size());
  const std::vector<DataH*> items = {&applier, &set, &node, &far};
  const auto before = Snapshot(items);
  struct Case {
    DataH* target;
    int id;
    KOVOxaModelListElement* element;
    const char* text;
  } cases[] = {
      {&node, -1, applied[0], "iAppliedEntity != (KOVOxaModelDataRoot*)anElementDataRoot"},
      {&set, 0, applied[0], "anApplyTo->GetTargetFieldModelID() != iApplyToModelID"},
      {&far, 0, applied[1],
       "anApplyTo->GetTargetType() == KOVOxaModelListTargetTypeWeakUnRealized"},
      {&set, 0, nullptr, "iApplyToModelID != -1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(E_FAIL, applier->RemoveInApplyToList(c.target->GetAccess(), c.id, c.element));
    KOVExpectError(KOVOxaErrorTypeINVALID_CONDITION, c.text);
    EXPECT_EQ(before, Snapshot(items)) << c.text;
  }
  // A set keeps no apply-to list: nothing to take out.
  EXPECT_EQ(S_OK, set->RemoveInApplyToList(node.GetAccess(), -1, nullptr));
  // Without an element the entry of the applied item goes; its apply-by half is the caller's.
  ASSERT_EQ(S_OK, applier->RemoveInApplyToList(set.GetAccess(), -1, nullptr));
  EXPECT_EQ(std::vector<KOVOxaModelListElement*>{applied[1]},
            Elements(applier, KOVOxaListTypeApplyTo));
}
