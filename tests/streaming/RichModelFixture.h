#pragma once
// A field model with every kind of item a model stream carries, and the host around it: rules
// whose physical types give each item its category (numbered so that the built-in types 10-12,
// 16, 17 and 18 fall where the library expects them), a mesh provider, linked models in an
// assembly, and the test plug-in's collectors and expressions.
//
// The assembly: the model at {1}, its linked models B at {1,1} (model ID 0) and C at {1,2}
// (model ID 1), and, for a written model, a model at {} whose proxy designates one of its
// items. A reading host builds the same assembly with B and C and an empty model at {1}.
#include "KOVModelComparison.h"
#include "KOVTestPlugIn.h"
#include "model/LinkedModelsHost.h"
#include "rules/RulesTestBuilder.h"

#include "KOVMathComplex.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The physical types of the rich rules.
enum RichType : int {
  kRichRoot = 1,
  kRichNodes,
  kRichElements,
  kRichNode,
  kRichElement,
  kRichMaterial,
  kRichLoad,
  kRichGroup,
  kRichProperty,
  kRichCombinedLoad, // 10
  kRichCombinedNodes,
  kRichCombinedRestraint,
  kRichValues,
  kRichText,
  kRichAxis,
  kRichCollector, // 16
  kRichEntityCollector,
  kRichExpressionPointer, // 18
  kRichExpression,
  kRichReferences,
  kRichHeldPointer,
  kRichBoundaryCondition,
  kRichVirtualNode,
  kRichVirtualElement,
  kRichRestraint,
  kRichMass,
  kRichProxies,
  kRichTypeEnd
};
// A model's highest physical type: the rules define 1 to this minus 1.
constexpr unsigned kRichLastPhysicalType = kRichTypeEnd;

inline std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> MakeRichRules() {
  const KOVOxaDataType S = KOVOxaDataTypeSet, E = KOVOxaDataTypeEntity, C = KOVOxaDataTypeCharac;
  const std::vector<RulesType> types = {
      {"ROOT", "Root", S, KOVOxaValueSet},
      {"NODES", "Nodes", S, KOVOxaValueNode},
      {"ELEMENTS", "Elements", S, KOVOxaValueElement},
      {"NODE", "Node", E, KOVOxaValueNode},
      {"ELEMENT", "Element", E, KOVOxaValueElement},
      {"MATERIAL", "Material", E, KOVOxaValueMaterial},
      {"LOAD", "Load", E, KOVOxaValueLoad},
      {"GROUP", "Group", E, KOVOxaValueGroup},
      {"PROPERTY", "Property", E, KOVOxaValueProperty},
      {"COMBINED_LOAD", "Combined load", E, KOVOxaValueLoad},
      {"COMBINED_NODES", "Combined nodes", E, KOVOxaValueNode},
      {"COMBINED_RESTRAINT", "Combined restraint", E, KOVOxaValueRestraint},
      {"VALUES", "Values", C, KOVOxaValueDouble},
      {"TEXT", "Text", C, KOVOxaValueCharacter},
      {"AXIS", "Axis", E, KOVOxaValueAxis},
      {"CHARAC_COLLECTOR", "Characteristic collector", C, KOVOxaValuePointer},
      {"ENTITY_COLLECTOR", "Entity collector", C, KOVOxaValuePointer},
      {"EXPRESSION_POINTER", "Expression pointer", C, KOVOxaValueIExpression},
      {"EXPRESSION", "Expression", E, KOVOxaValueIExpression},
      {"REFERENCES", "References", C, KOVOxaValueNode},
      {"HELD_POINTER", "Held pointer", C, KOVOxaValuePointer},
      {"BOUNDARY_CONDITION", "Boundary condition", E, KOVOxaValueBoundaryCondition},
      {"VIRTUAL_NODE", "Virtual node", E, KOVOxaValueVirtualNode},
      {"VIRTUAL_ELEMENT", "Virtual element", E, KOVOxaValueVirtualElement},
      {"RESTRAINT", "Restraint", E, KOVOxaValueRestraint},
      {"MASS", "Mass", E, KOVOxaValueMass},
      {"PROXIES", "Proxies", S, KOVOxaValueSet},
  };
  KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  EXPECT_EQ(S_OK, KOVOxaPhysicalDescriptionTestAccess::Build("Rich", types, directory));
  return std::unique_ptr<KOVOxaPhysicalDescriptionDirectory>(directory);
}

// Mesh data of nodes and elements: a datum stands for its mesh tag.
class RichMeshProvider : public TestMeshProvider {
public:
  static void* Datum(int iTag) { return reinterpret_cast<void*>((uintptr_t)(0x10000 + iTag)); }
  static int TagOf(void* iDatum) { return (int)((uintptr_t)iDatum - 0x10000); }
  HRESULT GetNodeDatum(int iTag, void*& oDatum) override {
    oDatum = Datum(iTag);
    return S_OK;
  }
  HRESULT GetElementDatum(int iTag, void*& oDatum) override {
    oDatum = Datum(iTag);
    return S_OK;
  }
  HRESULT GetNodeTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    oTag = TagOf(iDatum);
    oDeleted = 0;
    return S_OK;
  }
  HRESULT GetElementTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    oTag = TagOf(iDatum);
    oDeleted = 0;
    return S_OK;
  }
};

// The tags of the items that the tests change or look at.
struct RichItems {
  unsigned Root = 0, Nodes = 0, Node1 = 0, Node2 = 0, Element1 = 0, Material = 0, MaterialProxy = 0,
           ProxySet = 0, NodeProxy = 0, Load1 = 0, Load3 = 0, Group = 0, Property = 0,
           CombinedLoad = 0, Connectivity = 0, Doubles = 0, Collector = 0, Expression1 = 0,
           Expression2 = 0, UnstreamableExpression = 0, Pointed = 0, Orphan = 0;
  // The items a read does not give back: the dead one, and the characteristics that the writer
  // leaves out or writes without body (pointer values, collectors of an entity or that cannot
  // be streamed).
  std::vector<unsigned> DroppedByARead;
};

class RichWorld {
public:
  enum Role { Written, Reading };
  // iType: the model's field model type (0 for a stream of engine R000). iLinkOrder: how a
  // reading host registers the linked models before reading: 0 not at all, 1 as the written
  // model (R000 stores model IDs), 2 in the other order, so that the IDs differ from the
  // written ones. A written model registers B then C.
  RichWorld(KOVSimulationFieldModelType iType, Role iRole, int iLinkOrder = 1) {
    if (iRole == Written)
      Designator = _Assembly.Load({});
    Model = _Assembly.Load({1});
    B = _Assembly.Load({1, 1});
    C = _Assembly.Load({1, 2});
    EXPECT_EQ(S_OK, Model->SetModelType(iType));
    EXPECT_EQ(S_OK, Model->SetLastPhysicalType(kRichLastPhysicalType));
    EXPECT_EQ(S_OK, Model->SetFieldModelMeshProvider(&_Mesh));
    BuildLinked();
    const std::vector<Tags> order =
        iLinkOrder == 2 ? std::vector<Tags>{{2}, {1}} : std::vector<Tags>{{1}, {2}};
    if (iRole == Written || iLinkOrder) {
      for (const Tags& tags : order) {
        EXPECT_EQ(S_OK, Model->GetLinkManager()->AppendLinkedToModel(TagSequence(tags)));
      }
    }
    if (Designator) {
      EXPECT_EQ(S_OK, Designator->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
    }
  }
  ~RichWorld() { UserList.Nullify(); }
  RichWorld(const RichWorld&) = delete;
  RichWorld& operator=(const RichWorld&) = delete;

  // Builds the model's items; expression entities and what points at them only when
  // iExpressions (engine R001 refuses them). iBindMesh: the nodes and elements are then bound
  // to the mesh (they keep their datums instead of their numbers, the node without number is
  // suppressed by the binding) and a node proxy keeps a datum of the mesh (written condensed).
  RichItems Build(bool iExpressions, bool iBindMesh = false);

  KOVOxaModelFieldModel* Model = nullptr;
  KOVOxaModelFieldModel* B = nullptr;
  KOVOxaModelFieldModel* C = nullptr;
  KOVOxaModelFieldModel* Designator = nullptr;
  ListH UserList;

private:
  // B holds a material (tag 1), a set (tag 2) and a node (tag 3); C a load (tag 4).
  void BuildLinked() {
    DataH h;
    EXPECT_EQ(S_OK,
              B->GetModelDataFactory().CreateEntity(6, KOVOxaValueMaterial, DataH(), h, 1, 1));
    EXPECT_EQ(S_OK, B->GetModelDataFactory().CreateSet(1, KOVOxaValueSet, DataH(), h, 2, 1));
    EXPECT_EQ(S_OK, B->GetModelDataFactory().CreateEntity(4, KOVOxaValueNode, DataH(), h, 3, 1));
    EXPECT_EQ(S_OK, C->GetModelDataFactory().CreateEntity(7, KOVOxaValueLoad, DataH(), h, 4, 1));
  }

  RichMeshProvider _Mesh;
  TestAssembly _Assembly;
};

namespace RichBuild {

inline bool Ok(HRESULT iResult, const char* iWhat) {
  if (SUCCEEDED(iResult))
    return true;
  ADD_FAILURE() << "building the rich model: " << iWhat;
  KOVTestResetErrors();
  return false;
}

// Fills the values area of a plain characteristic with bytes that differ per characteristic.
inline void FillBytes(const DataH& iCharac, int iSeed) {
  KOVOxaModelDataRootCharac* charac = iCharac->GetModelCharacteristic();
  auto* bytes = static_cast<unsigned char*>(charac->GetDataValuesArea());
  int size = 0;
  KOVOxaValueSize(charac->GetDataValueType(), size);
  const size_t length = (size_t)charac->GetDataValuesNumber() * (size_t)size;
  for (size_t i = 0; i < length; ++i)
    bytes[i] = (unsigned char)(i * 37 + (size_t)iSeed * 11 + 1);
}

} // namespace RichBuild

inline RichItems RichWorld::Build(bool iExpressions, bool iBindMesh) {
  using RichBuild::Ok;
  const KOVOxaModelFactory& f = Model->GetModelDataFactory();
  RichItems tags;
  auto set = [&](int iType, KOVOxaValue iCategory, const DataH& iParent,
                 unsigned char iOrphan = 0) {
    DataH h;
    Ok(f.CreateSet(iType, iCategory, iParent, h, 0, iOrphan), "set");
    return h;
  };
  auto entity = [&](int iType, KOVOxaValue iCategory, const DataH& iParent,
                    unsigned char iOrphan = 0) {
    DataH h;
    Ok(f.CreateEntity(iType, iCategory, iParent, h, 0, iOrphan), "entity");
    return h;
  };
  auto charac = [&](int iType, KOVOxaValue iValue, KOVOxaMathType iMath, unsigned iDimension,
                    int iCount, KOVOxaValuesDistributionMode iMode, const DataH& iParent) {
    DataH h;
    Ok(f.CreateCharac(iType, iValue, iMath, iDimension, iCount, iMode, iParent, h, 0,
                      iParent.IsNull() ? 1 : 0),
       "characteristic");
    return h;
  };
  auto proxyOf = [&](DataH& ioProxy, unsigned iTag, int iModelID, bool iRealize) {
    Ok(KOVOxaModelExternalLinkManager::AddLink(ioProxy, KOVOxaExplicitTag{iTag, iModelID}), "link");
    if (iRealize)
      Ok(ioProxy->RealizeProxy(), "realise");
  };
  const KOVOxaValuesDistributionMode last = KOVOxaValuesDistributionModeLast;

  // Sets: names, numbers, features and sequence numbers on the root; a set without parent that
  // its creator did not register as an orphan; a proxy set.
  DataH root = set(kRichRoot, KOVOxaValueSet, DataH(), 1);
  root->SetDataUserName("Root");
  root->SetDataSolverName("ROOT_S");
  root->SetDataUserNumber(7);
  root->SetDataSeqNumber(3);
  Ok(root->SetFeatureInfos(5, 77), "feature");
  DataH nodes = set(kRichNodes, KOVOxaValueNode, root);
  DataH elements = set(kRichElements, KOVOxaValueElement, root);
  DataH loose = set(kRichRoot, KOVOxaValueSet, DataH(), 0);
  loose->SetDataUserName("Unregistered");
  DataH proxySet = set(kRichProxies, KOVOxaValueSet, root);
  proxyOf(proxySet, 2, 0, true);

  // Mesh: nodes and elements with mesh tags, one node without.
  std::vector<DataH> node;
  for (int i = 0; i < 5; ++i) {
    node.push_back(entity(kRichNode, KOVOxaValueNode, nodes));
    if (i < 4)
      Ok(node.back()->SetExternalTag(101 + i), "mesh tag");
    node.back()->SetDataSeqNumber(i);
  }
  Ok(node[0]->AddFlagToDataStatus(KOVOxaStatusDisplayed, 0), "displayed");
  std::vector<DataH> element;
  for (int i = 0; i < 2; ++i) {
    element.push_back(entity(kRichElement, KOVOxaValueElement, elements));
    Ok(element.back()->SetExternalTag(201 + i), "mesh tag");
  }
  DataH connectivity =
      charac(kRichReferences, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 2, last, element[0]);
  KOVOxaModelDataRoot* const corners[2] = {node[0].GetAccess(), node[1].GetAccess()};
  Ok(connectivity->GetModelCharacteristic()->SetValues(corners), "connectivity");

  // Entities: a material with names; proxies of B's material and node; the item the
  // designating model's proxy stands for; an orphan; a dead child.
  DataH material = entity(kRichMaterial, KOVOxaValueMaterial, root);
  material->SetDataUserName("Steel");
  material->SetDataUserNumber(42);
  Ok(material->SetFeatureInfos(2, 9), "feature");
  Ok(material->AddFlagToDataStatus(KOVOxaStatusIsolated, 0), "isolated");
  DataH materialProxy = entity(kRichMaterial, KOVOxaValueMaterial, root);
  proxyOf(materialProxy, 1, 0, true);
  DataH nodeProxy = entity(kRichNode, KOVOxaValueNode, nodes);
  proxyOf(nodeProxy, 3, 0, false);
  DataH pointed = entity(kRichMaterial, KOVOxaValueMaterial, root);
  pointed->SetDataUserName("Designated");
  DataH orphan = entity(kRichMaterial, KOVOxaValueMaterial, DataH(), 1);
  DataH dead = entity(kRichLoad, KOVOxaValueLoad, root);
  Ok(dead->AddFlagToDataStatus(KOVOxaStatusDead, 0), "dead");
  tags.DroppedByARead.push_back(dead->GetDataTag());

  // Applications: positioned targets with numbers and qualifiers, plain ones, one into C, a node
  // proxy applied to, a group applying and applied to.
  DataH load1 = entity(kRichLoad, KOVOxaValueLoad, root);
  Ok(load1->AddApplyTo(node[0], nullptr, 1, KOVOxaPositionNode, KOVOxaApplyQualifierUpper),
     "apply");
  Ok(load1->AddApplyTo(node[1], nullptr, 2, KOVOxaPositionNode, KOVOxaApplyQualifierLower),
     "apply");
  DataH load2 = entity(kRichLoad, KOVOxaValueLoad, root);
  Ok(load2->AddApplyTo(nodeProxy, nullptr, KOVOxaPositionNode), "apply to a proxy");
  Ok(load2->AddApplyTo(node[2], nullptr, KOVOxaPositionNode), "apply");
  Ok(load2->AddFlagToDataStatus(KOVOxaStatusDesactivated, 0), "deactivated");
  DataH load3 = entity(kRichLoad, KOVOxaValueLoad, root);
  Ok(load3->AddApplyTo(nodes, nullptr, 4, KOVOxaPositionSet, KOVOxaApplyQualifierSecondary),
     "apply to a set");
  {
    int types[1] = {1}, applied[1] = {4}, models[1] = {1};
    const unsigned numbers[1] = {3};
    const KOVOxaApplyQualifier qualifiers[1] = {KOVOxaApplyQualifierMain};
    Ok(load3->AddApplyTo(1, types, applied, models, numbers, KOVOxaPositionSet, qualifiers),
       "apply into C");
  }
  DataH group = entity(kRichGroup, KOVOxaValueGroup, root);
  for (const DataH& e : element)
    Ok(group->AddApplyTo(e, nullptr, KOVOxaPositionElement), "group");
  DataH property = entity(kRichProperty, KOVOxaValueProperty, root);
  Ok(property->AddApplyTo(group, nullptr, 5, KOVOxaPositionGroup, KOVOxaApplyQualifierNone),
     "property");
  property->SetDataSolverName("PSHELL");
  property->SetDataUserNumber(-3);

  // Combined entities designate sets by their tags.
  DataH combinedLoad = entity(kRichCombinedLoad, KOVOxaValueLoad, root);
  Ok(combinedLoad->SetExternalTag((int)nodes->GetDataTag()), "combined");
  // Of category node, its set travels only as the mesh tag of an item pointed by proxies.
  DataH combinedNodes = entity(kRichCombinedNodes, KOVOxaValueNode, root);
  Ok(combinedNodes->SetExternalTag((int)nodes->GetDataTag()), "combined");
  DataH pointedCombinedNodes = entity(kRichCombinedNodes, KOVOxaValueNode, root);
  Ok(pointedCombinedNodes->SetExternalTag(106), "combined");
  DataH combinedRestraint = entity(kRichCombinedRestraint, KOVOxaValueRestraint, root);
  Ok(combinedRestraint->SetExternalTag((int)root->GetDataTag()), "combined");

  // Entities of the other categories, pointed by the characteristics below.
  DataH axis = entity(kRichAxis, KOVOxaValueAxis, root);
  Ok(axis->AddFlagToDataStatus(KOVOxaStatusDeleted, 0), "deleted");
  DataH condition = entity(kRichBoundaryCondition, KOVOxaValueBoundaryCondition, root);
  DataH virtualNode = entity(kRichVirtualNode, KOVOxaValueVirtualNode, root);
  DataH virtualElement = entity(kRichVirtualElement, KOVOxaValueVirtualElement, root);
  DataH restraint = entity(kRichRestraint, KOVOxaValueRestraint, root);
  DataH mass = entity(kRichMass, KOVOxaValueMass, root);

  // Plain values of every value type, with every mathematical type it accepts.
  struct Plain {
    KOVOxaValue Value;
    KOVOxaMathType Math;
    unsigned Dimension;
    int Count;
    KOVOxaValuesDistributionMode Mode;
  };
  const Plain plain[] = {
      {KOVOxaValueCharacter, KOVOxaMathTypeScalar, 1, 6, last},
      {KOVOxaValueCharacter, KOVOxaMathTypeBitArray, 1, 2, last},
      {KOVOxaValueShort, KOVOxaMathTypeScalar, 1, 3, KOVOxaValuesDistributionModeDistributed},
      {KOVOxaValueShort, KOVOxaMathTypeBitArray, 1, 1, last},
      {KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 2, KOVOxaValuesDistributionModeNegative},
      {KOVOxaValueInteger, KOVOxaMathTypeBitArray, 1, 2, last},
      {KOVOxaValueReal, KOVOxaMathTypeScalar, 1, 1, KOVOxaValuesDistributionModePositive},
      {KOVOxaValueReal, KOVOxaMathTypeVector, 3, 2, last},
      {KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 4, KOVOxaValuesDistributionModeRepeated},
      {KOVOxaValueDouble, KOVOxaMathTypeSymmetricalTensor, 3, 1, last},
      {KOVOxaValueDouble, KOVOxaMathTypeTensor, 3, 1,
       KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions},
      {KOVOxaValueComplex, KOVOxaMathTypeScalar, 1, 2, last},
      {KOVOxaValueComplex, KOVOxaMathTypeEigenValues, 3, 1, last},
      {KOVOxaValueComplexDouble, KOVOxaMathTypeScalar, 1, 1, last},
      {KOVOxaValueComplexDouble, KOVOxaMathTypeVector, 2, 2,
       KOVOxaValuesDistributionModeDistributedOnVertexOfElements},
  };
  // A large one among them: the reader's values buffer grows past it and serves the small ones
  // after it.
  const Plain large = {KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 400, last};
  int seed = 0;
  DataH doubles;
  std::vector<Plain> all(std::begin(plain), std::end(plain));
  all.insert(all.begin() + 5, large);
  for (const Plain& p : all) {
    DataH c = charac(p.Value == KOVOxaValueCharacter ? kRichText : kRichValues, p.Value, p.Math,
                     p.Dimension, p.Count, p.Mode, material);
    if (c.IsNull())
      continue;
    RichBuild::FillBytes(c, ++seed);
    if (p.Value == KOVOxaValueDouble && doubles.IsNull())
      doubles = c;
  }
  // Characters travel as they are, zero bytes included.
  DataH text = charac(kRichText, KOVOxaValueCharacter, KOVOxaMathTypeScalar, 1, 6, last, material);
  std::memcpy(text->GetDataValuesArea(), "ab\0cd\0", 6);
  doubles->SetDataSolverName("E_DOUBLE");
  Ok(doubles->AddFlagToDataStatus(KOVOxaStatusIsolated, 0), "isolated");
  DataH loneValues =
      charac(kRichValues, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1, last, DataH());
  RichBuild::FillBytes(loneValues, 99);

  // Values that point at items, one characteristic per model-item value type.
  const struct {
    KOVOxaValue Value;
    std::vector<const DataH*> Items;
  } pointing[] = {
      {KOVOxaValueNode, {&node[2], &node[3], &node[4]}},
      {KOVOxaValueElement, {&element[1]}},
      {KOVOxaValueMaterial, {&material, &materialProxy}},
      {KOVOxaValueAxis, {&axis}},
      {KOVOxaValueProperty, {&property}},
      {KOVOxaValueRestraint, {&restraint}},
      {KOVOxaValueLoad, {&load1}},
      {KOVOxaValueMass, {&mass}},
      {KOVOxaValueSet, {&nodes, &proxySet}},
      {KOVOxaValueGroup, {&group}},
      {KOVOxaValueVirtualNode, {&virtualNode}},
      {KOVOxaValueVirtualElement, {&virtualElement}},
      {KOVOxaValueBoundaryCondition, {&condition}},
  };
  for (const auto& p : pointing) {
    DataH c = charac(kRichReferences, p.Value, KOVOxaMathTypeScalar, 1, (int)p.Items.size(), last,
                     property);
    if (c.IsNull())
      continue;
    std::vector<KOVOxaModelDataRoot*> items;
    for (const DataH* h : p.Items)
      items.push_back(h->GetAccess());
    Ok(c->GetModelCharacteristic()->SetValues(items.data()), "pointed values");
  }

  // Collectors: one streamed, one the plug-in says it cannot stream, one of an entity (never
  // written); a characteristic the rules make a pointer and a plain pointer one (not written).
  auto collector = [&](int iType, const DataH& iParent, const char* iLabel,
                       unsigned char iStreamable) {
    DataH c = charac(iType, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, last, iParent);
    auto* data = new KOVTestPlugInData(iLabel, {iType, 3, -5});
    data->Streamable = iStreamable;
    if (c.IsNull() || !Ok(c->GetModelCharacteristic()->SetValues(static_cast<const void*>(
                              static_cast<KOVOxaModelExternalData*>(data))),
                          "collector")) {
      data->Release();
      return c;
    }
    return c;
  };
  DataH streamedCollector = collector(kRichCollector, material, "stiffness", 1);
  DataH scratch = collector(kRichCollector, material, "scratch", 0);
  DataH entityCollector = collector(kRichEntityCollector, load1, "entity", 1);
  DataH held = charac(kRichHeldPointer, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1, last, load1);
  RichBuild::FillBytes(held, 7);
  DataH pointers = charac(kRichValues, KOVOxaValuePointer, KOVOxaMathTypeScalar, 1, 1, last, load1);
  for (const DataH* left : {&scratch, &entityCollector, &held, &pointers})
    if (!left->IsNull())
      tags.DroppedByARead.push_back((*left)->GetDataTag());

  // Expressions: two entities sharing one object, one whose object cannot be streamed, one
  // without object, and a characteristic pointing at the first.
  if (iExpressions) {
    auto* shared = new KOVTestPlugInData("x*2+1", {2, 1});
    auto* unstreamable = new KOVTestPlugInData("volatile", {});
    unstreamable->Streamable = 0;
    DataH first = entity(kRichExpression, KOVOxaValueIExpression, root);
    DataH second = entity(kRichExpression, KOVOxaValueIExpression, root);
    DataH third = entity(kRichExpression, KOVOxaValueIExpression, root);
    entity(kRichExpression, KOVOxaValueIExpression, root);
    Ok(first->SetExternalPointer(static_cast<KOVOxaModelExternalData*>(shared)), "expression");
    shared->AddRef();
    Ok(second->SetExternalPointer(static_cast<KOVOxaModelExternalData*>(shared)), "expression");
    Ok(third->SetExternalPointer(static_cast<KOVOxaModelExternalData*>(unstreamable)),
       "expression");
    DataH pointer = charac(kRichExpressionPointer, KOVOxaValueIExpression, KOVOxaMathTypeScalar, 1,
                           1, last, load1);
    KOVOxaModelDataRoot* const target[1] = {first.GetAccess()};
    Ok(pointer->GetModelCharacteristic()->SetValues(target), "expression pointer");
    tags.Expression1 = first->GetDataTag();
    tags.Expression2 = second->GetDataTag();
    tags.UnstreamableExpression = third->GetDataTag();
  }

  if (iBindMesh) {
    DataH condensed = entity(kRichNode, KOVOxaValueNode, nodes);
    proxyOf(condensed, 3, 0, false);
    Ok(condensed->SetExternalTag(105), "number of a condensed node");
    Ok(Model->LinkToMeshManager(1, 1), "mesh binding");
  }

  // A child of two parents; a name longer than a string read's first buffer, in UTF-8; an
  // explicit tag far above the others; an item suppressed, whose place in the collection the
  // last item takes.
  Ok(root->AddChild(node[0]), "second parent");
  node[1]->SetDataUserName((std::string(1500, 'n') + "\xc3\xa9" + std::string(1500, 'd')).c_str());
  {
    DataH far;
    Ok(f.CreateEntity(kRichMaterial, KOVOxaValueMaterial, root, far, 100000, 0), "explicit tag");
    DataH gone = entity(kRichLoad, KOVOxaValueLoad, root);
    Ok(Model->SuppressFromModel(gone), "suppression");
  }

  // A user list, and a last data tag beyond the items.
  Ok(f.CreateUserList(UserList), "user list");
  Ok(UserList->Add(node[0].GetAccess()), "user list");
  Ok(Model->SetModelDataLastTag(Model->GetModelDataLastTag(0) + 50), "last tag");

  // The designating model's proxy of `pointed`.
  if (Designator) {
    DataH proxy;
    Ok(Designator->GetModelDataFactory().CreateEntity(6, KOVOxaValueMaterial, DataH(), proxy, 0, 1),
       "designating proxy");
    proxyOf(proxy, pointed->GetDataTag(), 0, true);
    DataH second;
    Ok(Designator->GetModelDataFactory().CreateEntity(6, KOVOxaValueMaterial, DataH(), second, 0,
                                                      1),
       "designating proxy");
    proxyOf(second, pointedCombinedNodes->GetDataTag(), 0, true);
    DataH third;
    Ok(Designator->GetModelDataFactory().CreateEntity(6, KOVOxaValueMaterial, DataH(), third, 0, 1),
       "designating proxy");
    proxyOf(third, node[3]->GetDataTag(), 0, true);
  }

  tags.Root = root->GetDataTag();
  tags.Nodes = nodes->GetDataTag();
  tags.Node1 = node[0]->GetDataTag();
  tags.Node2 = node[1]->GetDataTag();
  tags.Element1 = element[0]->GetDataTag();
  tags.Material = material->GetDataTag();
  tags.MaterialProxy = materialProxy->GetDataTag();
  tags.ProxySet = proxySet->GetDataTag();
  tags.NodeProxy = nodeProxy->GetDataTag();
  tags.Load1 = load1->GetDataTag();
  tags.Load3 = load3->GetDataTag();
  tags.Group = group->GetDataTag();
  tags.Property = property->GetDataTag();
  tags.CombinedLoad = combinedLoad->GetDataTag();
  tags.Connectivity = connectivity->GetDataTag();
  tags.Doubles = doubles->GetDataTag();
  tags.Collector = streamedCollector->GetDataTag();
  tags.Pointed = pointed->GetDataTag();
  tags.Orphan = orphan->GetDataTag();
  return tags;
}

// The item of a model with that tag; a null handle when none.
inline DataH RichItem(const KOVOxaModelFieldModel& iModel, unsigned iTag) {
  for (unsigned i = 0; i < iModel.GetNbDataInCollection(); ++i) {
    DataH item;
    if (SUCCEEDED(iModel.GetDataInCollection((int)i, item)) && !item.IsNull() &&
        item->GetDataTag() == iTag)
      return item;
  }
  return DataH();
}

// Each case with the rich rules and the plug-in loaded; every plug-in object must be given back
// by the end.
class RichModelFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    _Rules = MakeRichRules();
  }
  void TearDown() override {
    EXPECT_EQ(0, KOVTestPlugInData::s_Live) << "plug-in objects left";
    KOVErrorFixture::TearDown();
  }
  // A comparison that knows the rules and looks into the plug-in's objects.
  KOVModelComparisonOptions Options() const {
    KOVModelComparisonOptions options;
    options.Rules = _Rules.get();
    options.PlugInContent = KOVTestPlugInData::Content;
    return options;
  }
  KOVTestPlugIn _PlugIn;
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> _Rules;
};
