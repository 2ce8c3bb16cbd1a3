#pragma once
// Whole model streams for the data block tests: the stream of a model that writes whole, the
// bytes of a data block as a writer lays them down, the rules and models of the sample model.
#include "StreamFrameFixtures.h"

#include "../../fuzz/ModelStreamSample.h"

#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"

#include <string>

// The stream of a model that writes whole.
inline std::string WrittenModelStream(KOVOxaModelFieldModel& iModel,
                                      KOVOxaPhysicalDescriptionDirectory& iRules) {
  KOVMemoryStream bytes;
  EXPECT_EQ(WriteModelStream(iModel, iRules, bytes), S_OK) << KOVReadPublishedError();
  return bytes.Bytes();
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
