// The library's example program: a small finite-element model of a square plate built through
// the model factory, then walked and summarised.
//
// The plate is 2 x 2 quadrilateral elements over 3 x 3 nodes. Each node carries its coordinates,
// each element its four nodes (data-root values: pointers with their data tags), and the mesh
// set a temperature per node. A group gathers the elements by applying to each of them. The
// material lives in a second field model, a material library: its steel entity carries Young's
// modulus and Poisson's ratio, and the plate's group applies to it across the two models, through
// the reference path from the plate to the library (a weak target, realised while both models
// are loaded).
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

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using MembersH = KOVOxaModelRootHandler_KOVOxaModelListMember;

// The physical types of this little model.
enum PhysicalType {
  kMeshSet = 1,
  kNode = 2,
  kElement = 3,
  kCoordinates = 4,
  kConnectivity = 5,
  kGroup = 6,
  kMaterial = 7,
  kYoungModulus = 8,
  kPoissonRatio = 9,
  kTemperature = 10,
  kMaterialsSet = 11,
  kLastPhysicalType = 12
};

constexpr int kNodesPerSide = 3;
constexpr int kNbNodes = kNodesPerSide * kNodesPerSide;
constexpr double kSpacing = 0.5; // metres
// Where the material library sits in the assembly, as seen from the plate.
constexpr int kLibraryAssemblyTag = 7;

bool Check(HRESULT iResult, const char* iWhat) {
  if (SUCCEEDED(iResult))
    return true;
  const char* message = nullptr;
  const char* detail = nullptr;
  KOVOxaGetLastError(&message, nullptr, &detail);
  std::fprintf(stderr, "failed: %s (%s%s%s)\n", iWhat, message ? message : "no message",
               detail && *detail ? ": " : "", detail ? detail : "");
  return false;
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

// The material library: one set of materials holding steel.
int BuildLibrary(KOVOxaModelFieldModel& ioLibrary, DataH& oMaterial) {
  const KOVOxaModelFactory& factory = ioLibrary.GetModelDataFactory();
  DataH materials;
  if (!Check(factory.CreateSet(kMaterialsSet, KOVOxaValueMaterial, DataH(), materials, 0, 0),
             "materials set") ||
      !Check(factory.CreateEntity(kMaterial, KOVOxaValueMaterial, materials, oMaterial, 0, 0),
             "material"))
    return 1;
  materials->SetDataUserName("Material library");
  oMaterial->SetDataUserName("Steel");
  if (!AddScalar(factory, oMaterial, kYoungModulus, 210.0e9) ||
      !AddScalar(factory, oMaterial, kPoissonRatio, 0.3))
    return 1;
  return 0;
}

// The reference path from the plate to the library, as a host's reference-path manager makes
// it: one reference for the caller.
KOVZynReferencePath* PathToLibrary(KOVOxaModelFieldModel& ioPlate,
                                   KOVOxaModelFieldModel& ioLibrary) {
  KOVZynSequenceOfInt tags;
  tags.Append(kLibraryAssemblyTag);
  KOVOxaModelFieldModelHandler* source = ioPlate.GetModelHandler();
  KOVOxaModelFieldModelHandler* target = ioLibrary.GetModelHandler();
  KOVZynReferencePath* path = KOVZynReferencePathFactory::InstanciateReferencePath(
      source, target, tags, KOVMathTransformation());
  source->Release();
  target->Release();
  return path;
}

int Build(KOVOxaModelFieldModel& ioModel, DataH& oMesh, DataH& oGroup) {
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  if (!Check(factory.CreateSet(kMeshSet, KOVOxaValueNode, DataH(), oMesh, 0, 0), "mesh set"))
    return 1;
  oMesh->SetDataUserName("Plate mesh");

  std::vector<KOVOxaModelDataRoot*> nodes;
  for (int j = 0; j < kNodesPerSide; ++j)
    for (int i = 0; i < kNodesPerSide; ++i) {
      DataH node, coordinates;
      if (!Check(factory.CreateEntity(kNode, KOVOxaValueNode, oMesh, node, 0, 0), "node") ||
          !Check(factory.CreateCharac(kCoordinates, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                      KOVOxaValuesDistributionModeLast, node, coordinates, 0, 0),
                 "coordinates"))
        return 1;
      const double xyz[3] = {i * kSpacing, j * kSpacing, 0.0};
      if (!Check(AsCharac(coordinates)->SetValues(xyz), "coordinate values"))
        return 1;
      nodes.push_back(node.GetAccess());
    }

  // Elements take the explicit tags 1001 to 1004; the tags generated after them follow on.
  std::vector<DataH> elements;
  for (unsigned int tag = 1001; tag <= 1004; ++tag) {
    DataH element;
    if (!Check(factory.CreateEntity(kElement, KOVOxaValueElement, oMesh, element, tag, 0),
               "element"))
      return 1;
    elements.push_back(element);
  }
  // Each element's four corners, counter-clockwise.
  for (int j = 0; j < kNodesPerSide - 1; ++j)
    for (int i = 0; i < kNodesPerSide - 1; ++i) {
      DataH connectivity;
      if (!Check(factory.CreateCharac(kConnectivity, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 4,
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

  // One temperature per node, carried by the mesh set.
  DataH temperature;
  if (!Check(factory.CreateCharac(kTemperature, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1,
                                  kNbNodes, KOVOxaValuesDistributionModeDistributed, oMesh,
                                  temperature, 0, 0),
             "temperature"))
    return 1;
  double temperatures[kNbNodes];
  for (int n = 0; n < kNbNodes; ++n)
    temperatures[n] = 20.0 + 5.0 * (n % kNodesPerSide);
  if (!Check(AsCharac(temperature)->SetValues(static_cast<const double*>(temperatures)),
             "temperature values"))
    return 1;

  if (!Check(factory.CreateEntity(kGroup, KOVOxaValueGroup, oMesh, oGroup, 0, 0), "group"))
    return 1;
  oGroup->SetDataUserName("All plate elements");
  // The group applies to each element it gathers: one list element in the group's apply-to list
  // and in the element's apply-by list.
  for (const DataH& element : elements)
    if (!Check(oGroup->AddApplyTo(element, nullptr, KOVOxaPositionElement),
               "group applied to an element"))
      return 1;
  return 0;
}

// The coordinates of a node.
void CoordinatesOf(KOVOxaModelDataRoot* iNode, double oXyz[3]) {
  DataH coordinates;
  oXyz[0] = oXyz[1] = oXyz[2] = 0;
  if (SUCCEEDED(iNode->GetChildOfType(kCoordinates, coordinates)) && !coordinates.IsNull())
    AsCharac(coordinates)->GetValues(oXyz);
}

void Summarise(KOVOxaModelFieldModel& ioModel, const KOVOxaModelFieldModel& iLibrary,
               const DataH& iMesh, const DataH& iMaterial, const DataH& iGroup) {
  std::printf("Square plate of 1 m x 1 m: 2 x 2 quadrilateral elements over 3 x 3 nodes\n\n");
  std::printf("Field model %u: %u data roots, last data tag %u\n", ioModel.GetModelTag(),
              ioModel.GetNbDataInCollection(), ioModel.GetModelDataLastTag(0));
  std::printf("Mesh set \"%s\" (tag %u) holds %u children\n", iMesh->GetDataUserName(),
              iMesh->GetDataTag(), iMesh->GetChildrenNumber());

  std::printf("\nNodes (walked through the member list of their physical type):\n");
  MembersH nodes;
  ioModel.GetPhysicalTypeInstance(kNode, nodes);
  DataH node;
  for (nodes->First(node, 1); !node.IsNull(); nodes->Next(node, 1)) {
    double xyz[3];
    CoordinatesOf(node.GetAccess(), xyz);
    std::printf("  node %2u  x = %4.2f  y = %4.2f  z = %4.2f\n", node->GetDataTag(), xyz[0], xyz[1],
                xyz[2]);
  }

  std::printf("\nElements (walked through the mesh set's children):\n");
  ListH children;
  iMesh->GetChildrenList(children);
  double plateArea = 0;
  RootH child;
  for (children->First(child); !child.IsNull(); children->Next(child)) {
    DataH element(child);
    if (element->GetPhysicalType() != kElement)
      continue;
    DataH connectivity;
    element->GetChildOfType(kConnectivity, connectivity);
    KOVOxaModelDataRootCharac* corners = AsCharac(connectivity);
    KOVOxaExplicitTag tags[4];
    KOVOxaModelDataRoot* pointers[4];
    corners->GetValues(tags);
    corners->GetValues(pointers);
    // Shoelace formula over the four corners.
    double area = 0;
    for (int c = 0; c < 4; ++c) {
      double a[3], b[3];
      CoordinatesOf(pointers[c], a);
      CoordinatesOf(pointers[(c + 1) % 4], b);
      area += a[0] * b[1] - b[0] * a[1];
    }
    area = std::fabs(area) / 2;
    plateArea += area;
    std::printf("  element %u  nodes %u %u %u %u  area %.3f m2\n", element->GetDataTag(),
                tags[0]._DataTag, tags[1]._DataTag, tags[2]._DataTag, tags[3]._DataTag, area);
  }
  std::printf("  plate area %.3f m2\n", plateArea);

  DataH temperature;
  iMesh->GetChildOfType(kTemperature, temperature);
  const double* values = nullptr;
  AsCharac(temperature)->GetValues(values);
  const int count = AsCharac(temperature)->GetDataValuesRepeat(0);
  double low = values[0], high = values[0];
  for (int n = 1; n < count; ++n) {
    low = std::fmin(low, values[n]);
    high = std::fmax(high, values[n]);
  }
  std::printf("\nTemperature: %d nodal values from %.1f to %.1f degrees C\n", count, low, high);

  // The group's applications: strong targets for the plate's elements, a weak one for the
  // library's material.
  std::printf("\nGroup \"%s\" (tag %u) applies to:\n", iGroup->GetDataUserName(),
              iGroup->GetDataTag());
  ListH gathered;
  iGroup->GetApplyList(gathered, KOVOxaListTypeApplyTo);
  unsigned int elementCount = 0;
  KOVOxaModelListElement* toMaterial = nullptr;
  RootH target;
  for (gathered->First(target); !target.IsNull(); gathered->Next(target)) {
    KOVOxaModelListElement* application = gathered->CurrentListElement();
    auto* applied = static_cast<const KOVOxaModelListElementTarget*>(
        application->GetElementData(KOVOxaListTypeApplyTo));
    if (applied->GetTargetFieldModelID() == -1) {
      ++elementCount;
      continue;
    }
    toMaterial = application;
    DataH material(applied->GetTargetData());
    std::printf("  material \"%s\" (tag %u) of field model %u, linked model ID %d, weak target "
                "%s:\n    Young's modulus %.0f GPa, Poisson's ratio %.2f\n",
                material->GetDataUserName(), material->GetDataTag(), material->GetModelTag(),
                applied->GetTargetFieldModelID(),
                applied->IsRealizedTarget() ? "realised" : "not realised",
                ScalarOf(material, kYoungModulus) / 1e9, ScalarOf(material, kPoissonRatio));
  }
  std::printf("  %u elements (strong targets)\n", elementCount);

  std::printf("\nMaterial \"%s\" of the material library (field model %u, %u data roots) is "
              "applied by:\n",
              iMaterial->GetDataUserName(), iLibrary.GetModelTag(),
              iLibrary.GetNbDataInCollection());
  ListH appliers;
  iMaterial->GetApplyList(appliers, KOVOxaListTypeApplyBy);
  RootH applier;
  for (appliers->First(applier); !applier.IsNull(); appliers->Next(applier))
    std::printf("  \"%s\" (tag %u) of field model %u\n", DataH(applier)->GetDataUserName(),
                DataH(applier)->GetDataTag(), DataH(applier)->GetModelTag());

  // As when the library is unloaded and loaded again: the weak target goes back to the tag and
  // the model ID, then is realised through the plate's link manager.
  if (toMaterial) {
    auto* weak = static_cast<const KOVOxaModelListElementTarget*>(
        toMaterial->GetElementData(KOVOxaListTypeApplyTo));
    if (Check(toMaterial->UnRealizeTarget(KOVOxaListTypeApplyTo), "unrealise the material"))
      std::printf("Weak target unrealised: tag %d of linked model %d, %u appliers left\n",
                  weak->GetTargetDataTag(), weak->GetTargetFieldModelID(),
                  appliers->GetListLength());
    if (Check(toMaterial->RealizeTarget(KOVOxaListTypeApplyTo), "realise the material"))
      std::printf("Realised again: \"%s\", %u applier\n", weak->GetTargetData()->GetDataUserName(),
                  appliers->GetListLength());
  }

  for (const KOVOxaModelFieldModel* model :
       {static_cast<const KOVOxaModelFieldModel*>(&ioModel), &iLibrary}) {
    std::printf("\nData roots per physical type in field model %u:", model->GetModelTag());
    for (int type = 1; type < kLastPhysicalType; ++type)
      std::printf(" %d:%u", type, model->GetNumberOfPhysicalTypeInstance(type));
  }
  std::printf("\n");
}

} // namespace

int main() {
  auto plate = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last,
                                                               kLastPhysicalType, nullptr, nullptr);
  auto library = std::make_unique<KOVOxaModelFieldModelUnshared>(
      KOVSimulationFieldModelType_Last, kLastPhysicalType, nullptr, nullptr);
  int status = 0;
  {
    DataH mesh, material, group;
    status = BuildLibrary(*library, material);
    if (status == 0)
      status = Build(*plate, mesh, group);
    if (status == 0) {
      // Across the two models: the plate's link manager registers the path on its first use.
      KOVZynReferencePath* path = PathToLibrary(*plate, *library);
      if (!path || !Check(group->AddApplyTo(material, path, KOVOxaPositionElement),
                          "group applied to the library's steel"))
        status = 1;
      if (path)
        path->Release();
    }
    if (status == 0)
      Summarise(*plate, *library, mesh, material, group);
  }
  plate.reset();
  library.reset();
  return status;
}
