#pragma once
// Whole model streams for the data block tests: a writer of the header, rules infos, sections
// and data block through the agent, a reader of them into a model, and the bytes of a data
// block as a writer of either byte order lays them down.
#include "StreamFrameFixtures.h"

#include "../../fuzz/ModelStreamSample.h"

#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"

#include <string>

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

// The stream of a model that writes whole.
inline std::string WrittenModelStream(KOVOxaModelFieldModel& iModel,
                                      KOVOxaPhysicalDescriptionDirectory& iRules) {
  KOVMemoryStream bytes;
  EXPECT_EQ(WriteModelStream(iModel, iRules, bytes), S_OK) << KOVReadPublishedError();
  return bytes.Bytes();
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

inline HRESULT ReadModelStream(const std::string& iBytes, KOVOxaModelFieldModel& ioModel,
                               KOVOxaPhysicalDescriptionDirectory& iRules) {
  KOVMemoryStream bytes(iBytes.data(), iBytes.size());
  return ReadModelStream(bytes, ioModel, iRules);
}

// The data block of an empty model: 20 bytes.
inline std::string StoredEmptyDataBlock(bool iBig, int iLastDataTag) {
  return StoredBytes(iBig).I32(0).I32(-1).I32(iLastDataTag).U32(0).I32(-1).Bytes();
}

// The frame of a stream (everything before its data block), taken from the stream of an empty
// model written with its last data tag 0.
inline std::string FrameOfEmptyModelStream(const std::string& iStream) {
  return iStream.substr(0, iStream.size() - 20);
}

// The number of items in a model's collection.
inline unsigned int ItemsIn(const KOVOxaModelFieldModel& iModel) {
  return iModel.GetModelDataCollection()->GetDataLength();
}

// The rules of the sample model.
inline std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> SampleRules() {
  std::vector<RulesType> types;
  for (const ModelStreamSampleType& t : kModelStreamSampleTypes)
    types.emplace_back(t.Identity, t.Identity, t.DataType, (int)t.ValueType);
  KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  EXPECT_EQ(KOVOxaPhysicalDescriptionTestAccess::Build("Simulation", types, directory), S_OK);
  return std::unique_ptr<KOVOxaPhysicalDescriptionDirectory>(directory);
}

// A model for the sample, with the mesh its nodes and elements are written against and the
// linked model its proxy designates (an R000 stream names it by its ID in the host's table).
inline std::unique_ptr<ReadingModel> NewSampleModel(KOVSimulationFieldModelType iType) {
  static ModelStreamSampleMesh s_Mesh;
  auto model = std::make_unique<ReadingModel>(iType, kModelStreamSampleNbTypes);
  EXPECT_EQ(model->SetFieldModelMeshProvider(&s_Mesh), S_OK);
  KOVZynSequenceOfInt linked;
  linked.Append(kModelStreamSampleLinkedTag);
  EXPECT_EQ(model->GetLinkManager()->AppendLinkedToModel(linked), S_OK);
  return model;
}
