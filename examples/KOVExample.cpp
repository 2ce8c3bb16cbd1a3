// The library's example program: the shipped "Simulation" rules loaded through the rules
// factory, a small finite-element model of a square plate built with the physical types they
// define, its material in a second field model, a material library, both models checked against
// the rules, then walked and summarised.
//
// The plate is 2 x 2 quadrilateral shell elements over 3 x 3 nodes. Each node carries its
// coordinates, each element its four nodes (data-root values: pointers with their data tags), the
// mesh a temperature per node; a group gathers the elements, and a shell property (thickness)
// applies to the group. The steel material (Young's modulus, Poisson's ratio) lives in the
// material library and applies to the plate's group across the two models, through the reference
// path from the library to the plate: a weak target, realised while both models are loaded.
//
// Then the plate is streamed: written with the rules to a file of the build tree through the
// platform's file byte stream, read back into a new field model, and compared with the one it
// was written from, item by item and relation by relation.
//
// The rules are found along "KOVReffilesPath"; when it is not set, the build tree's rules set is
// used. Last, the rules set is checked as its maintainers do: its catalogs and HTML pages (and,
// for a set to certify, its certification file) are written under the build tree's
// "rules-check" directory, and the summaries and the commands that compare those files with the
// official ones are printed.
#include "KOVEnv.h"
#include "KOVFileStream.h"
#include "KOVHostErrorText.h"
#include "KOVIZynMeshProvider.h"
#include "KOVModelComparison.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaErrors.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootEntity.h"
#include "KOVOxaModelDataRootGroup.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaModelListMember.h"
#include "KOVMathTransformation.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVZynReferencePath.h"
#include "KOVZynReferencePathFactory.h"
#include "KOVZynSequenceOfInt.h"
#include "KOVOxaPhysicalDescriptionBase.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionFactory.h"
#include "KOVTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using MembersH = KOVOxaModelRootHandler_KOVOxaModelListMember;
using Rules = KOVOxaPhysicalDescriptionDirectory;

// The physical types of the plate, by their identities in the rules.
struct PhysicalTypes {
  int Mesh, Nodes, Elements, Node, Quad4, Coordinates, Connectivity, Temperature;
  int Groups, ElementGroup, Materials, Isotropic, YoungModulus, PoissonRatio;
  int Properties, Shell, Thickness;
};

constexpr int kNodesPerSide = 3;
// Where the plate sits in the assembly, as seen from the material library.
constexpr int kPlateAssemblyTag = 7;
constexpr int kNbNodes = kNodesPerSide * kNodesPerSide;
constexpr double kSpacing = 0.5; // metres

bool Check(HRESULT iResult, const char* iWhat) {
  if (SUCCEEDED(iResult))
    return true;
  std::fprintf(stderr, "failed: %s (%s)\n", iWhat, KOVHostErrorText("no message").c_str());
  return false;
}

bool LookUp(const Rules& iRules, PhysicalTypes& oTypes) {
  const struct {
    const char* Identity;
    int* Number;
  } wanted[] = {{"MESH", &oTypes.Mesh},
                {"NODES", &oTypes.Nodes},
                {"ELEMENTS", &oTypes.Elements},
                {"NODE", &oTypes.Node},
                {"ELEMENT_SHELL_3D_QUAD4", &oTypes.Quad4},
                {"3D_COORDINATES", &oTypes.Coordinates},
                {"NODE_CONNECTIVITY", &oTypes.Connectivity},
                {"NODAL_TEMPERATURE", &oTypes.Temperature},
                {"GROUPS", &oTypes.Groups},
                {"GROUP_ELEMENTS", &oTypes.ElementGroup},
                {"MATERIALS", &oTypes.Materials},
                {"MATERIAL_ISOTROPIC", &oTypes.Isotropic},
                {"YOUNG_MODULUS", &oTypes.YoungModulus},
                {"POISSON_RATIO", &oTypes.PoissonRatio},
                {"PROPERTIES", &oTypes.Properties},
                {"PROPERTY_SHELL_3D", &oTypes.Shell},
                {"THICKNESS", &oTypes.Thickness}};
  for (const auto& w : wanted)
    if (!Check(iRules.GetPhysicalTypeNumber(w.Identity, *w.Number), w.Identity))
      return false;
  return true;
}

KOVOxaModelDataRootCharac* AsCharac(const DataH& iData) {
  return iData->GetModelCharacteristic();
}

// A characteristic under iParent holding one double.
bool AddScalar(const KOVOxaModelFactory& iFactory, const DataH& iParent, int iType, double iValue) {
  DataH charac;
  return Check(iFactory.CreateCharac(iType, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                                     KOVOxaValuesDistributionModeLast, iParent, charac, 0, 0),
               "scalar characteristic") &&
         Check(AsCharac(charac)->SetValues(iValue), "scalar value");
}

double ScalarOf(const DataH& iParent, int iType) {
  DataH charac;
  double value = 0;
  if (SUCCEEDED(iParent->GetChildOfType(iType, charac)) && !charac.IsNull())
    AsCharac(charac)->GetValues(value);
  return value;
}

// iApplier (an entity or a group) applies to iTarget of its own model: one list element in the
// applier's apply-to list and in the target's apply-by list.
bool Apply(const DataH& iApplier, const DataH& iTarget, KOVOxaPosition iPosition,
           const char* iWhat) {
  return Check(iApplier.GetAccess()->AddApplyTo(iTarget, nullptr, iPosition), iWhat);
}

struct Plate {
  DataH Mesh, Group, Property;
  std::vector<DataH> Roots;
};

// The host's mesh behind the plate's nodes and elements: their numbers in the mesh, which the
// entities keep as external tags. A datum is the address of a number in the mesh's table; the
// model stream writes the number it stands for.
class PlateMesh : public KOVIZynMeshProvider {
public:
  PlateMesh() {
    for (int n = 1; n <= kNbNodes; ++n)
      _Nodes.push_back(n);
    for (int e = 1001; e <= 1004; ++e)
      _Elements.push_back(e);
  }
  int NodeNumber(int iIndex) const { return _Nodes[(size_t)iIndex]; }
  int ElementNumber(int iIndex) const { return _Elements[(size_t)iIndex]; }

  HRESULT GetNodeDatum(int iNumber, void*& oDatum) override {
    return Find(_Nodes, iNumber, oDatum);
  }
  HRESULT GetElementDatum(int iNumber, void*& oDatum) override {
    return Find(_Elements, iNumber, oDatum);
  }
  HRESULT GetNodeTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    return NumberOf(_Nodes, iDatum, oTag, oDeleted);
  }
  HRESULT GetElementTagFromDatum(void* iDatum, int& oTag, unsigned char& oDeleted) override {
    return NumberOf(_Elements, iDatum, oTag, oDeleted);
  }
  HRESULT GetMeshTotals(int& oNbNodes, int& oNbElements) override {
    oNbNodes = (int)_Nodes.size();
    oNbElements = (int)_Elements.size();
    return S_OK;
  }
  HRESULT GetNodeIndex(void* iDatum, int& oIndex, unsigned char& oDeleted,
                       unsigned char& oSkip) override {
    oSkip = 0;
    return IndexOf(_Nodes, iDatum, oIndex, oDeleted);
  }
  HRESULT GetElementIndex(void* iDatum, int& oIndex, unsigned char& oDeleted) override {
    return IndexOf(_Elements, iDatum, oIndex, oDeleted);
  }
  // The plate's mesh is fixed: nothing to bind, reset or repair.
  HRESULT NotifyReset() override { return S_OK; }
  HRESULT UnbindNode(void*, int) override { return S_OK; }
  HRESULT UnbindElement(void*, int) override { return S_OK; }
  HRESULT BindNode(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT BindElement(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT Reserved3() override { return S_OK; }
  HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable*) override { return S_OK; }

private:
  static HRESULT Find(std::vector<int>& iTable, int iNumber, void*& oDatum) {
    auto found = std::find(iTable.begin(), iTable.end(), iNumber);
    oDatum = found == iTable.end() ? nullptr : &*found;
    return S_OK;
  }
  static HRESULT IndexOf(const std::vector<int>& iTable, void* iDatum, int& oIndex,
                         unsigned char& oDeleted) {
    oDeleted = 0;
    oIndex = (int)(static_cast<const int*>(iDatum) - iTable.data());
    return oIndex >= 0 && oIndex < (int)iTable.size() ? S_OK : E_FAIL;
  }
  static HRESULT NumberOf(const std::vector<int>& iTable, void* iDatum, int& oNumber,
                          unsigned char& oDeleted) {
    int index = 0;
    if (FAILED(IndexOf(iTable, iDatum, index, oDeleted)))
      return E_FAIL;
    oNumber = iTable[(size_t)index];
    return S_OK;
  }
  std::vector<int> _Nodes, _Elements;
};

// The material library: a set of materials holding steel.
struct Library {
  DataH Materials, Steel;
};

int BuildLibrary(KOVOxaModelFieldModel& ioModel, const PhysicalTypes& t, Library& oLibrary) {
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  if (!Check(factory.CreateSet(t.Materials, KOVOxaValueMaterial, DataH(), oLibrary.Materials, 0, 0),
             "materials") ||
      !Check(factory.CreateEntity(t.Isotropic, KOVOxaValueMaterial, oLibrary.Materials,
                                  oLibrary.Steel, 0, 0),
             "material"))
    return 1;
  oLibrary.Materials->SetDataUserName("Material library");
  oLibrary.Steel->SetDataUserName("Steel");
  if (!AddScalar(factory, oLibrary.Steel, t.YoungModulus, 210.0e9) ||
      !AddScalar(factory, oLibrary.Steel, t.PoissonRatio, 0.3))
    return 1;
  return 0;
}

// The reference path from the library to the plate, as a host's reference-path manager makes
// it: one reference for the caller.
KOVZynReferencePath* PathToPlate(KOVOxaModelFieldModel& ioLibrary, KOVOxaModelFieldModel& ioPlate) {
  KOVZynSequenceOfInt tags;
  tags.Append(kPlateAssemblyTag);
  KOVOxaModelFieldModelHandler* source = ioLibrary.GetModelHandler();
  KOVOxaModelFieldModelHandler* target = ioPlate.GetModelHandler();
  KOVZynReferencePath* path = KOVZynReferencePathFactory::InstanciateReferencePath(
      source, target, tags, KOVMathTransformation());
  source->Release();
  target->Release();
  return path;
}

int Build(KOVOxaModelFieldModel& ioModel, const PhysicalTypes& iTypes, const PlateMesh& iMesh,
          Plate& oPlate) {
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  const PhysicalTypes& t = iTypes;
  DataH nodesSet, elementsSet;
  if (!Check(factory.CreateSet(t.Mesh, KOVOxaValueSet, DataH(), oPlate.Mesh, 0, 0), "mesh") ||
      !Check(factory.CreateSet(t.Nodes, KOVOxaValueNode, oPlate.Mesh, nodesSet, 0, 0), "nodes") ||
      !Check(factory.CreateSet(t.Elements, KOVOxaValueElement, oPlate.Mesh, elementsSet, 0, 0),
             "elements"))
    return 1;
  oPlate.Mesh->SetDataUserName("Plate mesh");

  std::vector<KOVOxaModelDataRoot*> nodes;
  for (int j = 0; j < kNodesPerSide; ++j)
    for (int i = 0; i < kNodesPerSide; ++i) {
      DataH node, coordinates;
      if (!Check(factory.CreateEntity(t.Node, KOVOxaValueNode, nodesSet, node, 0, 0), "node") ||
          !Check(factory.CreateCharac(t.Coordinates, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                      KOVOxaValuesDistributionModeLast, node, coordinates, 0, 0),
                 "coordinates"))
        return 1;
      const double xyz[3] = {i * kSpacing, j * kSpacing, 0.0};
      if (!Check(AsCharac(coordinates)->SetValues(xyz), "coordinate values") ||
          !Check(node->SetExternalTag(iMesh.NodeNumber(j * kNodesPerSide + i)), "node number"))
        return 1;
      nodes.push_back(node.GetAccess());
    }

  // Elements take the explicit tags 1001 to 1004; the tags generated after them follow on.
  std::vector<DataH> elements;
  for (unsigned int tag = 1001; tag <= 1004; ++tag) {
    DataH element;
    if (!Check(factory.CreateEntity(t.Quad4, KOVOxaValueElement, elementsSet, element, tag, 0),
               "element") ||
        !Check(element->SetExternalTag(iMesh.ElementNumber((int)elements.size())),
               "element number"))
      return 1;
    elements.push_back(element);
  }
  // Each element's four corners, counter-clockwise.
  for (int j = 0; j < kNodesPerSide - 1; ++j)
    for (int i = 0; i < kNodesPerSide - 1; ++i) {
      DataH connectivity;
      if (!Check(factory.CreateCharac(t.Connectivity, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 4,
                                      KOVOxaValuesDistributionModeLast,
                                      elements[j * (kNodesPerSide - 1) + i], connectivity, 0, 0),
                 "connectivity"))
        return 1;
      const int first = j * kNodesPerSide + i;
      KOVOxaModelDataRoot* const corners[4] = {nodes[first], nodes[first + 1],
                                               nodes[first + 1 + kNodesPerSide],
                                               nodes[first + kNodesPerSide]};
      if (!Check(AsCharac(connectivity)->SetValues(corners), "connectivity values"))
        return 1;
    }

  // One temperature per node, carried by the mesh.
  DataH temperature;
  if (!Check(factory.CreateCharac(t.Temperature, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1,
                                  kNbNodes, KOVOxaValuesDistributionModeDistributed, oPlate.Mesh,
                                  temperature, 0, 0),
             "temperature"))
    return 1;
  double temperatures[kNbNodes];
  for (int n = 0; n < kNbNodes; ++n)
    temperatures[n] = 20.0 + 5.0 * (n % kNodesPerSide);
  if (!Check(AsCharac(temperature)->SetValues(static_cast<const double*>(temperatures)),
             "temperature values"))
    return 1;

  // The group of all elements.
  DataH groups;
  if (!Check(factory.CreateSet(t.Groups, KOVOxaValueGroup, DataH(), groups, 0, 0), "groups") ||
      !Check(factory.CreateEntity(t.ElementGroup, KOVOxaValueGroup, groups, oPlate.Group, 0, 0),
             "group"))
    return 1;
  oPlate.Group->SetDataUserName("All plate elements");
  for (const DataH& element : elements)
    if (!Apply(oPlate.Group, element, KOVOxaPositionElement, "group applied to an element"))
      return 1;

  // The shell property, applied to the group.
  DataH properties;
  if (!Check(factory.CreateSet(t.Properties, KOVOxaValueProperty, DataH(), properties, 0, 0),
             "properties") ||
      !Check(factory.CreateEntity(t.Shell, KOVOxaValueProperty, properties, oPlate.Property, 0, 0),
             "shell property") ||
      !AddScalar(factory, oPlate.Property, t.Thickness, 0.01) ||
      !Apply(oPlate.Property, oPlate.Group, KOVOxaPositionElement, "property applied to the group"))
    return 1;
  oPlate.Property->SetDataUserName("Plate shell, 10 mm");
  oPlate.Roots = {oPlate.Mesh, groups, properties};
  return 0;
}

// The outcome of checking a model against its rules.
struct RulesCheck {
  unsigned int Items = 0, Children = 0, ApplyTo = 0;
  std::vector<std::string> Faults;
};

bool Holds(const int* iTypes, int iCount, int iType) {
  return std::find(iTypes, iTypes + iCount, iType) != iTypes + iCount;
}

// Checks an item and, once each, everything below it: its physical type is one the rules define
// with the item's data type, each child is one the rules authorise under it, and each target it
// applies to is one the rules authorise it to apply to, at that position.
void CheckAgainstRules(const Rules& iRules, KOVOxaModelDataRoot* iItem,
                       std::set<const KOVOxaModelDataRoot*>& ioSeen, RulesCheck& ioCheck) {
  if (!ioSeen.insert(iItem).second)
    return;
  ++ioCheck.Items;
  const int type = iItem->GetPhysicalType();
  char where[64];
  std::snprintf(where, sizeof where, "item %u (type %d)", iItem->GetDataTag(), type);
  const KOVOxaPhysicalDescriptionBase* description = nullptr;
  if (FAILED(iRules.GetPhysicalDescription(type, description)) || !description) {
    ioCheck.Faults.push_back(std::string(where) + ": physical type unknown to the rules");
    KOVOxaResetErrorContent();
    return;
  }
  if (description->GetDataType() != iItem->GetDataType())
    ioCheck.Faults.push_back(std::string(where) + ": data type differs from the rules");
  if (iItem->GetDataType() == KOVOxaDataTypeCharac)
    return;

  int count = 0;
  int* authorised = nullptr;
  iRules.GetPhysicalTypeAuthorizedChildren(type, count, authorised);
  ListH children;
  iItem->GetChildrenList(children);
  RootH child;
  if (!children.IsNull())
    for (children->First(child); !child.IsNull(); children->Next(child)) {
      DataH data(child);
      ++ioCheck.Children;
      if (!Holds(authorised, count, data->GetPhysicalType()))
        ioCheck.Faults.push_back(std::string(where) + ": child " + description->GetIdentity() +
                                 " > type " + std::to_string(data->GetPhysicalType()) +
                                 " not authorised");
      CheckAgainstRules(iRules, data.GetAccess(), ioSeen, ioCheck);
    }
  delete[] authorised;

  int applyCount = 0;
  int* applyTo = nullptr;
  KOVOxaPosition* positions = nullptr;
  int* dimensions = nullptr;
  iRules.GetPhysicalTypeAuthorizedApplyTo(type, applyCount, applyTo, positions, dimensions);
  ListH targets;
  if (SUCCEEDED(iItem->GetApplyList(targets, KOVOxaListTypeApplyTo)) && !targets.IsNull()) {
    RootH element;
    for (targets->First(element); !element.IsNull(); targets->Next(element)) {
      // An apply-to list holds where each application sits and what it applies to.
      const auto* target = static_cast<const KOVOxaModelListElementTarget*>(element.GetAccess());
      KOVOxaModelDataRoot* data = target->GetTargetData();
      ++ioCheck.ApplyTo;
      bool authorised = false;
      for (int a = 0; a < applyCount; ++a)
        authorised |=
            applyTo[a] == data->GetPhysicalType() && positions[a] == target->GetPosition();
      if (!authorised)
        ioCheck.Faults.push_back(std::string(where) + ": apply-to type " +
                                 std::to_string(data->GetPhysicalType()) + " at position " +
                                 std::to_string(target->GetPosition()) + " not authorised");
      CheckAgainstRules(iRules, data, ioSeen, ioCheck);
    }
  }
  delete[] applyTo;
  delete[] positions;
  delete[] dimensions;
  KOVOxaResetErrorContent();
}

// The coordinates of a node.
void CoordinatesOf(KOVOxaModelDataRoot* iNode, int iCoordinates, double oXyz[3]) {
  DataH coordinates;
  oXyz[0] = oXyz[1] = oXyz[2] = 0;
  if (SUCCEEDED(iNode->GetChildOfType(iCoordinates, coordinates)) && !coordinates.IsNull())
    AsCharac(coordinates)->GetValues(oXyz);
}

const char* NameOf(const Rules& iRules, int iType) {
  const KOVOxaPhysicalDescriptionBase* description = nullptr;
  return SUCCEEDED(iRules.GetPhysicalDescription(iType, description)) && description
             ? description->GetName().CastToCharPtr()
             : "?";
}

void Summarise(KOVOxaModelFieldModel& ioModel, const Rules& iRules, const PhysicalTypes& iTypes,
               const Plate& iPlate) {
  const PhysicalTypes& t = iTypes;
  std::printf("Square plate of 1 m x 1 m: 2 x 2 quadrilateral elements over 3 x 3 nodes\n\n");
  std::printf("Field model %u: %u data roots, last data tag %u\n", ioModel.GetModelTag(),
              ioModel.GetNbDataInCollection(), ioModel.GetModelDataLastTag(0));
  std::printf("%s \"%s\" (tag %u) holds %u children\n", NameOf(iRules, t.Mesh),
              iPlate.Mesh->GetDataUserName(), iPlate.Mesh->GetDataTag(),
              iPlate.Mesh->GetChildrenNumber());

  std::printf("\nNodes (walked through the member list of their physical type):\n");
  MembersH nodes;
  ioModel.GetPhysicalTypeInstance(t.Node, nodes);
  DataH node;
  for (nodes->First(node, 1); !node.IsNull(); nodes->Next(node, 1)) {
    double xyz[3];
    CoordinatesOf(node.GetAccess(), t.Coordinates, xyz);
    std::printf("  node %2u  x = %4.2f  y = %4.2f  z = %4.2f\n", node->GetDataTag(), xyz[0], xyz[1],
                xyz[2]);
  }

  std::printf("\nElements (walked through the member list of their physical type):\n");
  MembersH elements;
  ioModel.GetPhysicalTypeInstance(t.Quad4, elements);
  double plateArea = 0;
  DataH element;
  for (elements->First(element, 1); !element.IsNull(); elements->Next(element, 1)) {
    DataH connectivity;
    element->GetChildOfType(t.Connectivity, connectivity);
    KOVOxaModelDataRootCharac* corners = AsCharac(connectivity);
    KOVOxaExplicitTag tags[4];
    KOVOxaModelDataRoot* pointers[4];
    corners->GetValues(tags);
    corners->GetValues(pointers);
    // Shoelace formula over the four corners.
    double area = 0;
    for (int c = 0; c < 4; ++c) {
      double a[3], b[3];
      CoordinatesOf(pointers[c], t.Coordinates, a);
      CoordinatesOf(pointers[(c + 1) % 4], t.Coordinates, b);
      area += a[0] * b[1] - b[0] * a[1];
    }
    area = std::fabs(area) / 2;
    plateArea += area;
    std::printf("  element %u  nodes %u %u %u %u  area %.3f m2\n", element->GetDataTag(),
                tags[0]._DataTag, tags[1]._DataTag, tags[2]._DataTag, tags[3]._DataTag, area);
  }
  std::printf("  plate area %.3f m2\n", plateArea);

  DataH temperature;
  iPlate.Mesh->GetChildOfType(t.Temperature, temperature);
  const double* values = nullptr;
  AsCharac(temperature)->GetValues(values);
  const int count = AsCharac(temperature)->GetDataValuesRepeat(0);
  double low = values[0], high = values[0];
  for (int n = 1; n < count; ++n) {
    low = std::fmin(low, values[n]);
    high = std::fmax(high, values[n]);
  }
  std::printf("\nTemperature: %d nodal values from %.1f to %.1f degrees C\n", count, low, high);

  std::printf("\nProperty \"%s\": thickness %.3f m\n", iPlate.Property->GetDataUserName(),
              ScalarOf(iPlate.Property, t.Thickness));
  ListH gathered;
  iPlate.Group->GetApplyList(gathered, KOVOxaListTypeApplyTo);
  std::printf("Group \"%s\" (tag %u) applies to %u elements\n", iPlate.Group->GetDataUserName(),
              iPlate.Group->GetDataTag(), gathered->GetListLength());
  ListH appliers;
  iPlate.Group->GetApplyList(appliers, KOVOxaListTypeApplyBy);
  RootH applier;
  for (appliers->First(applier); !applier.IsNull(); appliers->Next(applier))
    std::printf("  applied by \"%s\" (tag %u) of field model %u\n",
                DataH(applier)->GetDataUserName(), DataH(applier)->GetDataTag(),
                DataH(applier)->GetModelTag());
}

// The library's side: the material and its application across the two models.
void SummariseLibrary(const KOVOxaModelFieldModel& iModel, const PhysicalTypes& t,
                      const Library& iLibrary) {
  std::printf("\n%s: field model %u, %u data roots\n", iLibrary.Materials->GetDataUserName(),
              iModel.GetModelTag(), iModel.GetNbDataInCollection());
  std::printf("Material \"%s\": Young's modulus %.0f GPa, Poisson's ratio %.2f\n",
              iLibrary.Steel->GetDataUserName(), ScalarOf(iLibrary.Steel, t.YoungModulus) / 1e9,
              ScalarOf(iLibrary.Steel, t.PoissonRatio));
  ListH applied;
  iLibrary.Steel->GetApplyList(applied, KOVOxaListTypeApplyTo);
  RootH target;
  applied->First(target);
  KOVOxaModelListElement* application = applied->CurrentListElement();
  if (!application)
    return;
  auto* weak = static_cast<const KOVOxaModelListElementTarget*>(
      application->GetElementData(KOVOxaListTypeApplyTo));
  DataH group(weak->GetTargetData());
  std::printf("  applies to \"%s\" (tag %u) of field model %u, linked model ID %d: weak target "
              "%s\n",
              group->GetDataUserName(), group->GetDataTag(), group->GetModelTag(),
              weak->GetTargetFieldModelID(),
              weak->IsRealizedTarget() ? "realised" : "not realised");

  // As when the plate is unloaded and loaded again: the weak target goes back to the tag and the
  // model ID, then is realised through the library's link manager.
  ListH appliers;
  group->GetApplyList(appliers, KOVOxaListTypeApplyBy);
  const unsigned int before = appliers->GetListLength();
  if (Check(application->UnRealizeTarget(KOVOxaListTypeApplyTo), "unrealise the application"))
    std::printf("Weak target unrealised: tag %d of linked model %d; the group has %u of %u "
                "appliers left\n",
                weak->GetTargetDataTag(), weak->GetTargetFieldModelID(), appliers->GetListLength(),
                before);
  if (Check(application->RealizeTarget(KOVOxaListTypeApplyTo), "realise the application"))
    std::printf("Realised again: \"%s\", applied by %u\n", weak->GetTargetData()->GetDataUserName(),
                appliers->GetListLength());
}

// Writes the plate with its rules to iPath, reads the file back into a new field model and
// compares the two; prints what was checked.
bool StreamPlate(KOVOxaModelFieldModel& ioPlate, const Rules& iRules, PlateMesh& ioMesh,
                 const std::string& iPath) {
  // The agent's steps take the rules as they were handed out; it only reads them.
  auto* rules = const_cast<Rules*>(&iRules);
  using Agent = KOVOxaModelStreamAgent;
  {
    KOVFileStream file;
    if (!Check(file.Open(iPath.c_str(), KOVFileStream::WriteTruncate), "open the stream file"))
      return false;
    Agent agent(file, Agent::DownStream);
    if (!Check(agent.StreamModelHeader(&ioPlate), "stream header") ||
        !Check(agent.StreamModelRulesInfos(&ioPlate, rules), "stream rules infos") ||
        !Check(agent.StreamModelSections(&ioPlate, rules), "stream sections") ||
        !Check(agent.StreamModelData(&ioPlate, rules), "stream data") ||
        !Check(file.Close(), "close the stream file"))
      return false;
  }
  KOVFileStream file;
  unsigned long long size = 0;
  if (!Check(file.Open(iPath.c_str(), KOVFileStream::ReadOnly), "open the stream file") ||
      !Check(file.GetRemaining(&size), "size of the stream file"))
    return false;
  Agent agent(file, Agent::UpStream);
  KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
  const char* rulesName = nullptr;
  unsigned char certified = 0;
  if (!Check(agent.UnstreamModelHeader(0, type), "read header") ||
      !Check(agent.UnstreamModelRulesInfos(rulesName, certified), "read rules infos"))
    return false;
  // The host picks the rules the stream names; this one knows a single set.
  if (std::string(rulesName) != iRules.GetPhysicalDescriptionName()) {
    std::fprintf(stderr, "failed: the stream names the rules \"%s\"\n", rulesName);
    return false;
  }
  auto read = std::make_unique<KOVOxaModelFieldModelUnshared>(
      type, iRules.GetNumberOfPhysicalDescription(), nullptr, nullptr);
  if (!Check(read->SetFieldModelMeshProvider(&ioMesh), "mesh of the read model") ||
      !Check(agent.UnstreamModelSections(read.get(), rules), "read sections") ||
      !Check(agent.UnstreamModelData(read.get(), rules), "read data"))
    return false;
  KOVModelComparisonOptions options;
  options.Rules = &iRules;
  const KOVModelComparison comparison = KOVCompareModels(ioPlate, *read, options);
  std::printf("\nStreamed to %s: %llu bytes\n", iPath.c_str(), size);
  std::printf("Read back into field model %u: %u data roots, %s\n", read->GetModelTag(),
              read->GetNbDataInCollection(),
              comparison.Equal() ? "equal to the plate" : "DIFFERENT from the plate");
  std::printf("  compared %s\n", comparison.Summary().c_str());
  for (const std::string& difference : comparison.Differences)
    std::printf("  %s\n", difference.c_str());
  return comparison.Equal();
}

// The two checks of the rules set, on the main trace: as an official set (refused unless
// certified), then as a set whose certification file is to be written.
bool CheckRulesSet(const std::string& iOutputDirectory) {
  using Factory = KOVOxaPhysicalDescriptionFactory;
  std::fflush(stdout);
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  const bool checked =
      Check(Factory::InstanciatePhysicalDescriptionForCertifiedCheck(
                60212, KOVUnicodeString(iOutputDirectory + "/certified"), "Simulation"),
            "certified check of the rules") &&
      Check(Factory::InstanciatePhysicalDescriptionForCheck(
                "", KOVUnicodeString(iOutputDirectory + "/candidate"), "Simulation"),
            "check of the rules");
  KOVTraControle("OXATraceExpli").TraPutFlg(0);
  return checked;
}

} // namespace

int main() {
  if (!KOVGetOfficialVariable("KOVReffilesPath"))
    KOVSetEnv("KOVReffilesPath", KOV_EXAMPLE_REFFILES);
  const Rules* loaded = nullptr;
  if (!Check(KOVOxaPhysicalDescriptionFactory::InstanciatePhysicalDescription(60212, "Simulation",
                                                                              loaded),
             "rules"))
    return 1;
  std::unique_ptr<const Rules> rules(loaded);
  std::printf("Rules \"%s\" version %d: %d physical types, %s\n",
              rules->GetPhysicalDescriptionName(), rules->GetPhysicalDescriptionVersion(),
              rules->GetNumberOfPhysicalDescription() - 1,
              rules->IsCertifiedInputSourceFiles() ? "certified" : "NOT certified");
  PhysicalTypes types;
  if (!LookUp(*rules, types))
    return 1;

  // The rules define types 1..N-1: a model's highest physical type is N.
  // The mesh outlives the models that use it.
  PlateMesh mesh;
  // The plate is a finite-element model: its stream has a container header and engine R001.
  auto model = std::make_unique<KOVOxaModelFieldModelUnshared>(
      KOVSimulationFieldModelType_FEM, rules->GetNumberOfPhysicalDescription(), nullptr, nullptr);
  auto library = std::make_unique<KOVOxaModelFieldModelUnshared>(
      KOVSimulationFieldModelType_Last, rules->GetNumberOfPhysicalDescription(), nullptr, nullptr);
  int status = 0;
  {
    Plate plate;
    Library materials;
    status = Build(*model, types, mesh, plate);
    if (status == 0 && !Check(model->SetFieldModelMeshProvider(&mesh), "mesh of the plate"))
      status = 1;
    if (status == 0)
      status = BuildLibrary(*library, types, materials);
    if (status == 0) {
      // Across the two models: the library's link manager registers the path on its first use.
      KOVZynReferencePath* path = PathToPlate(*library, *model);
      if (!path || !Check(materials.Steel->AddApplyTo(plate.Group, path, KOVOxaPositionElement),
                          "material applied to the plate's group"))
        status = 1;
      if (path)
        path->Release();
    }
    if (status == 0) {
      RulesCheck check;
      std::set<const KOVOxaModelDataRoot*> seen;
      for (const DataH& root : plate.Roots)
        CheckAgainstRules(*rules, root.GetAccess(), seen, check);
      CheckAgainstRules(*rules, materials.Materials.GetAccess(), seen, check);
      std::printf("Rules check: %u data roots of known types, %u children and %u apply-to links "
                  "checked, %zu faults\n",
                  check.Items, check.Children, check.ApplyTo, check.Faults.size());
      for (const std::string& fault : check.Faults)
        std::printf("  %s\n", fault.c_str());
      if (!check.Faults.empty())
        status = 1;
      std::printf("\n");
      Summarise(*model, *rules, types, plate);
      SummariseLibrary(*library, types, materials);
      if (KOVCreateDirectory(KOV_EXAMPLE_STREAMS) != 0 ||
          !StreamPlate(*model, *rules, mesh, KOVJoinPath(KOV_EXAMPLE_STREAMS, "plate.kovm")))
        status = 1;
    }
  }
  model.reset();
  library.reset();
  if (status == 0) {
    std::printf("\n");
    if (!CheckRulesSet(KOV_EXAMPLE_OUTPUT))
      status = 1;
  }
  return status;
}
