#pragma once
// The host's side of linked field models, as the tests play it: an assembly that owns several
// field models, each loaded under the assembly tags that lead to it, and gives each one a
// reference-path manager that realizes paths by those tags, read from the asking model's own
// place in the assembly. A model that was unloaded answers
// with the path it had while loaded, whose target handler then yields no model: not loaded.
#include "KOVIZynReferencePathManager.h"
#include "KOVMathTransformation.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelFactory.h"
#include "KOVOxaModelFieldModelHandler.h"
#include "KOVOxaModelFieldModelUnshared.h"
#include "ModelTestSupport.h"
#include "KOVZynReferencePath.h"
#include "KOVZynReferencePathFactory.h"
#include "KOVZynSequenceOfInt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Tags = std::vector<int>;

// A sequence of int holding the tags (the sequence cannot be copied).
struct TagSequence {
  explicit TagSequence(const Tags& iTags) {
    for (int t : iTags)
      Sequence.Append(t);
  }
  operator const KOVZynSequenceOfInt&() const { return Sequence; }
  KOVZynSequenceOfInt Sequence;
};

inline Tags TagsOf(const KOVZynSequenceOfInt& iSequence) {
  Tags tags;
  for (int i = 0; i < iSequence.Size(); ++i)
    tags.push_back(iSequence[(unsigned)i]);
  return tags;
}

inline KOVMathTransformation Translation(double iX) {
  const double c[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, iX, 0, 0};
  return KOVMathTransformation(c);
}

class TestAssembly;

class TestAssemblyPathManager : public KOVIZynReferencePathManager {
public:
  explicit TestAssemblyPathManager(TestAssembly& iAssembly) : _Assembly(iAssembly) {}
  HRESULT GetFieldModel(KOVOxaModelFieldModel*& oFieldModel) override {
    oFieldModel = ServedModel;
    return S_OK;
  }
  // A mesh assembly path, as the tests hand one over, stands for the Tags it points at.
  HRESULT GetReferencePath(KOVPyxPath* iPath, KOVZynReferencePath*& oPath) override;
  HRESULT GetRealizedReferencePath(const KOVZynSequenceOfInt& iAssemblyTags,
                                   KOVZynReferencePath*& oPath) override;

  KOVOxaModelFieldModel* ServedModel = nullptr;
  int Realizations = 0;

private:
  TestAssembly& _Assembly;
};

class TestAssembly {
public:
  TestAssembly() = default;
  TestAssembly(const TestAssembly&) = delete;
  TestAssembly& operator=(const TestAssembly&) = delete;
  ~TestAssembly() {
    while (!_Members.empty())
      Unload(_Members.back().AssemblyTags);
    for (auto& cached : _Paths)
      cached.second->Release();
  }

  // A new model under iTags, placed by iPlacement. Every model has a host pointer: an entity
  // that proxies designate needs one in its model.
  KOVOxaModelFieldModel* Load(const Tags& iTags,
                              const KOVMathTransformation& iPlacement = KOVMathTransformation()) {
    Member m;
    m.AssemblyTags = iTags;
    m.Placement = iPlacement;
    m.Manager = new TestAssemblyPathManager(*this);
    m.Model = std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Last, 10,
                                                              m.Manager, this);
    m.Manager->ServedModel = m.Model.get();
    KOVOxaModelFieldModel* model = m.Model.get();
    _Members.push_back(std::move(m));
    return model;
  }

  // Destroys the model and returns what its pools reported on the way ("" when nothing leaked).
  std::string Unload(const Tags& iTags) {
    for (auto it = _Members.begin(); it != _Members.end(); ++it) {
      if (it->AssemblyTags != iTags)
        continue;
      Member m = std::move(*it);
      _Members.erase(it);
      testing::internal::CaptureStdout();
      KOVOxaModelFieldModel* gone = m.Model.get();
      m.Model.reset();
      std::string report = testing::internal::GetCapturedStdout();
      m.Manager->Release();
      // Paths from the model that went are of no use to anyone.
      for (auto c = _Paths.begin(); c != _Paths.end();) {
        if (c->first.first == gone) {
          c->second->Release();
          c = _Paths.erase(c);
        } else {
          ++c;
        }
      }
      return report;
    }
    ADD_FAILURE() << "no model under those tags";
    return "";
  }

  KOVOxaModelFieldModel* Model(const Tags& iTags) const {
    for (const Member& m : _Members)
      if (m.AssemblyTags == iTags)
        return m.Model.get();
    return nullptr;
  }
  // The host loses track of a model: its tags no longer resolve, and the paths handed out so
  // far are forgotten.
  void Hide(const Tags& iTags) {
    for (Member& m : _Members)
      if (m.AssemblyTags == iTags)
        m.Hidden = true;
    for (auto& cached : _Paths)
      cached.second->Release();
    _Paths.clear();
  }
  TestAssemblyPathManager* Manager(const Tags& iTags) const {
    for (const Member& m : _Members)
      if (m.AssemblyTags == iTags)
        return m.Manager;
    return nullptr;
  }

  // The host's realization: the model loaded under those tags, or the path it had.
  HRESULT Resolve(KOVOxaModelFieldModel* iSource, const KOVZynSequenceOfInt& iAssemblyTags,
                  KOVZynReferencePath*& oPath) {
    oPath = nullptr;
    const Tags tags = TagsOf(iAssemblyTags);
    const auto key = std::make_pair(iSource, tags);
    // Tags lead from the source's own place in the assembly.
    Tags place;
    for (const Member& m : _Members)
      if (m.Model.get() == iSource)
        place = m.AssemblyTags;
    place.insert(place.end(), tags.begin(), tags.end());
    for (const Member& m : _Members) {
      if (m.AssemblyTags != place || m.Hidden)
        continue;
      KOVOxaModelFieldModelHandler* source = iSource->GetModelHandler();
      KOVOxaModelFieldModelHandler* target = m.Model->GetModelHandler();
      oPath = KOVZynReferencePathFactory::InstanciateReferencePath(source, target, iAssemblyTags,
                                                                   m.Placement);
      source->Release();
      target->Release();
      if (!oPath)
        return E_FAIL;
      auto cached = _Paths.find(key);
      if (cached != _Paths.end())
        cached->second->Release();
      oPath->AddRef();
      _Paths[key] = oPath;
      return S_OK;
    }
    auto cached = _Paths.find(key);
    if (cached == _Paths.end())
      return E_FAIL; // an assembly this host does not know
    oPath = cached->second;
    oPath->AddRef();
    return S_OK;
  }

private:
  struct Member {
    Tags AssemblyTags;
    KOVMathTransformation Placement;
    TestAssemblyPathManager* Manager = nullptr;
    std::unique_ptr<KOVOxaModelFieldModelUnshared> Model;
    bool Hidden = false;
  };
  std::vector<Member> _Members;
  std::map<std::pair<KOVOxaModelFieldModel*, Tags>, KOVZynReferencePath*> _Paths;
};

inline HRESULT
TestAssemblyPathManager::GetRealizedReferencePath(const KOVZynSequenceOfInt& iAssemblyTags,
                                                  KOVZynReferencePath*& oPath) {
  ++Realizations;
  return _Assembly.Resolve(ServedModel, iAssemblyTags, oPath);
}

inline HRESULT TestAssemblyPathManager::GetReferencePath(KOVPyxPath* iPath,
                                                         KOVZynReferencePath*& oPath) {
  oPath = nullptr;
  if (!iPath)
    return E_FAIL;
  TagSequence tags(*reinterpret_cast<const Tags*>(iPath));
  return _Assembly.Resolve(ServedModel, tags, oPath);
}
inline KOVPyxPath* AsMeshPath(const Tags& iTags) {
  return reinterpret_cast<KOVPyxPath*>(const_cast<Tags*>(&iTags));
}

// Items made through a model's factory: sets and entities without parent are kept as orphans.
inline DataH NewEntity(KOVOxaModelFieldModel* iModel, unsigned iTag = 0,
                       KOVOxaValue iCategory = KOVOxaValueMaterial) {
  DataH entity;
  EXPECT_EQ(S_OK,
            iModel->GetModelDataFactory().CreateEntity(4, iCategory, DataH(), entity, iTag, 1));
  return entity;
}
inline DataH NewSet(KOVOxaModelFieldModel* iModel, unsigned iTag = 0) {
  DataH set;
  EXPECT_EQ(S_OK,
            iModel->GetModelDataFactory().CreateSet(3, KOVOxaValueNode, DataH(), set, iTag, 1));
  return set;
}

// Two models of an assembly: A at the top, B under tag 1, which A knows as linked model 0.
class TwoLinkedModelsFixture : public KOVErrorFixture {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    A = _Assembly.Load({});
    B = _Assembly.Load({1});
    ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  }
  TestAssembly _Assembly;
  KOVOxaModelFieldModel* A = nullptr;
  KOVOxaModelFieldModel* B = nullptr;
};
