#pragma once
// What the whole-stream tests, the model stream fuzz target and the streaming benchmark share:
// the writer and the reader of a whole model stream through the agent; the small model whose
// streams the tests corrupt and the fuzz target starts from (the physical types of its rules,
// numbered from 1 in table order, and a model with sets, entities, characteristics of values
// and of pointed items, children, applications and a node proxy that an application names);
// the mesh that the writers of nodes and elements ask for mesh tags, a mesh without data.
#include "KOVIZynMeshProvider.h"
#include "KOVOxaEnumerations.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVStream.h"
#include "KOVZynSequenceOfInt.h"

#include <vector>

// Engine R000 writes and reads analysis models (no container header), R001 every other type.
inline HRESULT WriteModelStream(KOVOxaModelFieldModel& iModel,
                                KOVOxaPhysicalDescriptionDirectory& iRules, KOVStream& ioBytes) {
  KOVOxaModelStreamAgent agent(ioBytes, KOVOxaModelStreamAgent::DownStream);
  if (FAILED(agent.StreamModelHeader(&iModel)) ||
      FAILED(agent.StreamModelRulesInfos(&iModel, &iRules)) ||
      FAILED(agent.StreamModelSections(&iModel, &iRules)))
    return E_FAIL;
  return agent.StreamModelData(&iModel, &iRules);
}

// A reader of a whole stream into a model, in two steps: the frame (header, rules infos and
// sections), then the data block.
class ModelStreamReader {
public:
  ModelStreamReader(KOVStream& ioBytes, KOVOxaModelFieldModel& ioModel,
                    KOVOxaPhysicalDescriptionDirectory& iRules)
      : _Agent(ioBytes, KOVOxaModelStreamAgent::UpStream), _Model(ioModel), _Rules(iRules) {}
  HRESULT Frame() {
    const unsigned char firstPhase =
        _Model.GetModelType() == KOVSimulationFieldModelType_Analysis ? 1 : 0;
    KOVSimulationFieldModelType type = KOVSimulationFieldModelType_Last;
    const char* name = nullptr;
    unsigned char certified = 0;
    if (FAILED(_Agent.UnstreamModelHeader(firstPhase, type)) ||
        FAILED(_Agent.UnstreamModelRulesInfos(name, certified)))
      return E_FAIL;
    return _Agent.UnstreamModelSections(&_Model, &_Rules);
  }
  HRESULT Data() { return _Agent.UnstreamModelData(&_Model, &_Rules); }
  KOVOxaModelStreamAgent& Agent() { return _Agent; }

private:
  KOVOxaModelStreamAgent _Agent;
  KOVOxaModelFieldModel& _Model;
  KOVOxaPhysicalDescriptionDirectory& _Rules;
};

// Reads a whole stream into ioModel; the first step that fails gives the result.
inline HRESULT ReadModelStream(KOVStream& ioBytes, KOVOxaModelFieldModel& ioModel,
                               KOVOxaPhysicalDescriptionDirectory& iRules) {
  ModelStreamReader reader(ioBytes, ioModel, iRules);
  if (FAILED(reader.Frame()))
    return E_FAIL;
  return reader.Data();
}

struct ModelStreamSampleType {
  const char* Identity;
  KOVOxaDataType DataType;
  KOVOxaValue ValueType;
};

// Physical types 1 to 19; 10 to 12 are the combined entities, 16 and 17 the collectors and 18
// the expression pointer of every rules set.
inline const ModelStreamSampleType kModelStreamSampleTypes[] = {
    {"MESH", KOVOxaDataTypeSet, KOVOxaValueSet},
    {"NODE", KOVOxaDataTypeEntity, KOVOxaValueNode},
    {"ELEMENT", KOVOxaDataTypeEntity, KOVOxaValueElement},
    {"COORDINATES", KOVOxaDataTypeCharac, KOVOxaValueDouble},
    {"LOAD_SET", KOVOxaDataTypeSet, KOVOxaValueSet},
    {"LOAD", KOVOxaDataTypeEntity, KOVOxaValueLoad},
    {"ELEMENT_NODES", KOVOxaDataTypeCharac, KOVOxaValueNode},
    {"LABEL", KOVOxaDataTypeCharac, KOVOxaValueCharacter},
    {"PROPERTY", KOVOxaDataTypeEntity, KOVOxaValueProperty},
    {"COMBINED_LOAD", KOVOxaDataTypeEntity, KOVOxaValueLoad},
    {"COMBINED_MASS", KOVOxaDataTypeEntity, KOVOxaValueMass},
    {"COMBINED_RESTRAINT", KOVOxaDataTypeEntity, KOVOxaValueRestraint},
    {"COUNT", KOVOxaDataTypeCharac, KOVOxaValueInteger},
    {"AMPLITUDE", KOVOxaDataTypeCharac, KOVOxaValueComplexDouble},
    {"POINTER", KOVOxaDataTypeCharac, KOVOxaValuePointer},
    {"CHARAC_COLLECTOR", KOVOxaDataTypeCharac, KOVOxaValuePointer},
    {"ENTITY_COLLECTOR", KOVOxaDataTypeCharac, KOVOxaValuePointer},
    {"EXPRESSION", KOVOxaDataTypeCharac, KOVOxaValueIExpression},
    {"VIRTUAL_NODE", KOVOxaDataTypeEntity, KOVOxaValueVirtualNode},
};
inline const int kModelStreamSampleNbTypes =
    (int)(sizeof(kModelStreamSampleTypes) / sizeof(kModelStreamSampleTypes[0])) + 1;

// The assembly tag of the linked model that the sample's proxy designates.
const int kModelStreamSampleLinkedTag = 7;

// A mesh that holds no node or element: every datum is null, so every mesh tag is -1.
class ModelStreamSampleMesh : public KOVIZynMeshProvider {
public:
  HRESULT NotifyReset() override { return S_OK; }
  HRESULT UnbindNode(void*, int) override { return S_OK; }
  HRESULT UnbindElement(void*, int) override { return S_OK; }
  HRESULT BindNode(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT BindElement(void*, KOVOxaModelDataRoot*) override { return S_OK; }
  HRESULT GetNodeDatum(int, void*& oDatum) override { return NoDatum(oDatum); }
  HRESULT GetElementDatum(int, void*& oDatum) override { return NoDatum(oDatum); }
  HRESULT GetNodeTagFromDatum(void*, int& oTag, unsigned char& oDeleted) override {
    return NoTag(oTag, oDeleted);
  }
  HRESULT GetElementTagFromDatum(void*, int& oTag, unsigned char& oDeleted) override {
    return NoTag(oTag, oDeleted);
  }
  HRESULT Reserved3() override { return S_OK; }
  HRESULT GetMeshTotals(int& oNodes, int& oElements) override {
    oNodes = oElements = 0;
    return S_OK;
  }
  HRESULT GetNodeIndex(void*, int& oIndex, unsigned char& oDeleted, unsigned char& oSkip) override {
    oSkip = 0;
    return NoTag(oIndex, oDeleted);
  }
  HRESULT GetElementIndex(void*, int& oIndex, unsigned char& oDeleted) override {
    return NoTag(oIndex, oDeleted);
  }
  HRESULT RepairOrphanMeshSets(KOVSysSimpleHashTable*) override { return S_OK; }

private:
  static HRESULT NoDatum(void*& oDatum) {
    oDatum = nullptr;
    return S_OK;
  }
  static HRESULT NoTag(int& oTag, unsigned char& oDeleted) {
    oTag = -1;
    oDeleted = 0;
    return S_OK;
  }
};

// Builds the sample in ioModel, whose physical types must reach kModelStreamSampleNbTypes - 1;
// oHeld keeps the items as a host would. Fails at the first refused step.
inline HRESULT
BuildModelStreamSample(KOVOxaModelFieldModel& ioModel,
                       std::vector<KOVOxaModelRootHandler_KOVOxaModelDataRoot>& oHeld) {
  using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
  enum { kMesh = 1, kNode, kElement, kCoordinates, kLoadSet, kLoad, kElementNodes, kLabel };
  KOVOxaModelFieldModel::SetCurrentFieldModel(&ioModel);
  const KOVOxaModelFactory& factory = ioModel.GetModelDataFactory();
  const auto keep = [&oHeld](const DataH& iItem) {
    oHeld.push_back(iItem);
    return iItem.GetAccess();
  };
  const KOVOxaValuesDistributionMode mode = KOVOxaValuesDistributionModeLast;
  DataH mesh, element, nodesOfElement, label, loads, load, proxy;
  if (FAILED(factory.CreateSet(kMesh, KOVOxaValueSet, DataH(), mesh, 0, 1)))
    return E_FAIL;
  keep(mesh);
  KOVOxaModelDataRoot* nodes[4] = {};
  for (int k = 0; k < 4; ++k) {
    DataH node, coordinates;
    if (FAILED(factory.CreateEntity(kNode, KOVOxaValueNode, mesh, node, 0, 0)) ||
        FAILED(factory.CreateCharac(kCoordinates, KOVOxaValueDouble, KOVOxaMathTypeVector, 3, 1,
                                    mode, node, coordinates, 0, 0)))
      return E_FAIL;
    const double xyz[3] = {1.0 * k, 0.5, -2.25 * k};
    if (FAILED(coordinates->GetModelCharacteristic()->SetValues(xyz)))
      return E_FAIL;
    nodes[k] = keep(node);
    keep(coordinates);
  }
  if (FAILED(factory.CreateEntity(kElement, KOVOxaValueElement, mesh, element, 0, 0)) ||
      FAILED(factory.CreateCharac(kElementNodes, KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 4, mode,
                                  element, nodesOfElement, 0, 0)) ||
      FAILED(nodesOfElement->GetModelCharacteristic()->SetValues(nodes)) ||
      FAILED(factory.CreateCharac(kLabel, KOVOxaValueCharacter, KOVOxaMathTypeScalar, 1, 3, mode,
                                  mesh, label, 0, 0)) ||
      FAILED(label->GetModelCharacteristic()->SetValues("abc")))
    return E_FAIL;
  keep(element);
  keep(nodesOfElement);
  keep(label);
  // A load applied to a node of the mesh and to a proxy of a node of a linked model.
  KOVZynSequenceOfInt linked;
  linked.Append(kModelStreamSampleLinkedTag);
  if (FAILED(factory.CreateSet(kLoadSet, KOVOxaValueSet, DataH(), loads, 0, 1)) ||
      FAILED(factory.CreateEntity(kLoad, KOVOxaValueLoad, loads, load, 0, 0)) ||
      FAILED(ioModel.GetLinkManager()->AppendLinkedToModel(linked)) ||
      FAILED(factory.CreateEntity(kNode, KOVOxaValueNode, mesh, proxy, 0, 0)) ||
      FAILED(KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{20, 0})) ||
      FAILED(load->AddApplyTo(DataH(nodes[0]), nullptr, KOVOxaPositionNode)) ||
      FAILED(load->AddApplyTo(proxy, nullptr, KOVOxaPositionNode)))
    return E_FAIL;
  keep(loads);
  keep(load);
  keep(proxy);
  return S_OK;
}
