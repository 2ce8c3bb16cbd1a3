// The list records of phase 1: a set's or entity's children and an entity's apply-to targets by
// data tag, written and read by both engines, in the layout with external flags and, for older
// R000 streams, the one without, where proxies stand for the items of linked models.
#include "StreamFrameFixtures.h"
#include "model/LinkedModelsHost.h"

#include "KOVOxaConvertEnum.h"
#include "KOVOxaExplicitVersion.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelStreamEngineR000.h"
#include "KOVOxaModelStreamEngineR001.h"
#include "KOVOxaStream.h"

#include <string>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOV_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KOV_HAS_ADDRESS_SANITIZER
#define KOV_HAS_ADDRESS_SANITIZER 0
#endif
#if defined(__SANITIZE_ADDRESS__) || KOV_HAS_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {
using Agent = KOVOxaModelStreamAgent;

// An engine whose list records the tests reach, with the linked-model section that R001 reads
// before its records.
template <class E> class ListEngine : public E {
public:
  explicit ListEngine(Agent& ioAgent) : E(ioAgent) {}
  using KOVOxaModelStreamEngine::ReadListRecord;
  using KOVOxaModelStreamEngine::WriteListRecord;
  HRESULT ReadLinkSection(KOVOxaModelFieldModel* iModel) {
    this->_RulesInfosRead = 1;
    return this->ReadSections(iModel, Rules.get(), 1);
  }
  std::unique_ptr<KOVOxaPhysicalDescriptionDirectory> Rules = MakeRules("Simulation", {"A"});
};

// A target as the tests compare it.
struct Target {
  int Tag;
  int ModelID; // -1 for an item of the applier's model
  bool Positioned;
  unsigned Number;
  KOVOxaPosition Position;
  KOVOxaApplyQualifier Qualifier;
  bool operator==(const Target& o) const {
    return Tag == o.Tag && ModelID == o.ModelID && Positioned == o.Positioned &&
           Number == o.Number && Position == o.Position && Qualifier == o.Qualifier;
  }
};
std::ostream& operator<<(std::ostream& os, const Target& t) {
  return os << "{" << t.Tag << " model " << t.ModelID << (t.Positioned ? " positioned " : " plain ")
            << t.Number << " " << t.Position << " " << t.Qualifier << "}";
}
Target Plain(int iTag, int iModelID, KOVOxaPosition iPosition) {
  return {iTag, iModelID, false, 0, iPosition, KOVOxaApplyQualifierLast};
}

std::vector<Target> TargetsOf(const DataH& iItem) {
  std::vector<Target> targets;
  ListH list;
  EXPECT_EQ(S_OK, iItem->GetApplyList(list, KOVOxaListTypeApplyTo));
  RootH data;
  for (list->First(data); !data.IsNull(); list->Next(data)) {
    const auto* t = static_cast<const KOVOxaModelListElementTarget*>(data.GetAccess());
    const bool positioned = t->IsPositioned();
    targets.push_back({t->GetTargetDataTag(), t->GetTargetFieldModelID(), positioned,
                       positioned ? t->GetPositionNumber() : 0u, t->GetPosition(),
                       positioned ? t->GetPositionQualifier() : KOVOxaApplyQualifierLast});
  }
  return targets;
}

std::vector<int> ChildrenOf(const DataH& iItem) {
  std::vector<int> tags;
  ListH list;
  EXPECT_EQ(S_OK, iItem->GetChildrenList(list));
  RootH data;
  for (list->First(data); !data.IsNull(); list->Next(data))
    tags.push_back((int)static_cast<KOVOxaModelDataRoot*>(data.GetAccess())->GetDataTag());
  return tags;
}

DataH Find(KOVOxaModelFieldModel* iModel, unsigned iTag) {
  DataH item;
  EXPECT_EQ(S_OK, KOVOxaModelFieldModel::LinkWithTag(iTag, item, iModel));
  return item;
}

void Kill(DataH iItem) {
  ASSERT_EQ(S_OK, iItem->AddFlagToDataStatus(KOVOxaStatusDead, 0));
}

// The items of the written model that a reading model holds too, under the same tags: entity 10
// with children 11 and 13, node 20, set 21, set 23, entities 24 and 25.
void MakeItems(KOVOxaModelFieldModel* iModel) {
  NewEntity(iModel, 10);
  NewEntity(iModel, 11);
  NewEntity(iModel, 13);
  NewEntity(iModel, 20, KOVOxaValueNode);
  NewSet(iModel, 21);
  NewSet(iModel, 23);
  NewEntity(iModel, 24);
  NewEntity(iModel, 25);
}

class ListRecordTest : public TwoLinkedModelsFixture {
protected:
  void SetUp() override {
    TwoLinkedModelsFixture::SetUp();
    KOVOxaConvertEnumInit(KOVOxaExplicitVersion);
    // As the data block reader has it while the records are read.
    _DuplicateChild = KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(1);
    Reader = _Assembly.Load({2});
    NewEntity(B, 30);
  }

  // The written model A: entity 10 with children 11, 12 (dead) and 13, applying to 22 (dead,
  // first, at position Node), set 21 at Element, node 20 at Node (number 5, qualifier Main) and
  // entity 30 of B at Element; set 23 with child 11; entity 24 with child 13 and no target;
  // entity 25 whose one child is dead.
  void BuildWrittenModel() {
    MakeItems(A);
    DataH e = Find(A, 10), dead = NewEntity(A, 22, KOVOxaValueNode);
    DataH c12 = NewEntity(A, 12);
    for (unsigned c : {11u, 12u, 13u})
      ASSERT_EQ(S_OK, e->AddChild(Find(A, c)));
    ASSERT_EQ(S_OK, e->AddApplyTo(dead, nullptr, KOVOxaPositionNode));
    ASSERT_EQ(S_OK, e->AddApplyTo(Find(A, 21), nullptr, KOVOxaPositionElement));
    ASSERT_EQ(S_OK, e->AddApplyTo(Find(A, 20), nullptr, 5u, KOVOxaPositionNode,
                                  KOVOxaApplyQualifierMain));
    KOVZynReferencePath* toB = nullptr;
    ASSERT_EQ(S_OK, _Assembly.Manager({})->GetRealizedReferencePath(TagSequence({1}), toB));
    ASSERT_EQ(S_OK, e->AddApplyTo(Find(B, 30), toB, KOVOxaPositionElement));
    toB->Release();
    ASSERT_EQ(S_OK, Find(A, 23)->AddChild(Find(A, 11)));
    ASSERT_EQ(S_OK, Find(A, 24)->AddChild(Find(A, 13)));
    ASSERT_EQ(S_OK, Find(A, 25)->AddChild(c12));
    Kill(dead);
    Kill(c12);
  }

  // The bytes that an engine writes for the item.
  template <class E> std::string Write(const DataH& iItem, HRESULT iExpected = S_OK) {
    KOVMemoryStream bytes;
    Agent agent(bytes, Agent::DownStream);
    ListEngine<E> engine(agent);
    EXPECT_EQ(iExpected, engine.WriteListRecord(iItem));
    return bytes.Bytes();
  }

  // Reads a record body (from the children count on) into the reading model's item iTag;
  // iLinkSection, when given, is the content of the linked-model section read before it (R001).
  template <class E>
  HRESULT Read(const std::string& iBody, unsigned iTag, int iRevision, unsigned& oCount,
               const StoredBytes* iLinkSection = nullptr, bool iBigEndian = false) {
    std::string bytes = iBody;
    if (iLinkSection)
      bytes =
          StoredBytes(iBigEndian).I32(1).Section("ExternalLinkDescriptor", *iLinkSection).Bytes() +
          bytes;
    KOVMemoryStream stream(bytes.data(), bytes.size());
    Agent agent(stream, Agent::UpStream);
    agent.GetVersion() = KOVOxaExplicitVersion;
    agent.GetRevision() = iRevision;
    // As the rules infos find it for a stream of the other byte order than the host's, or not.
    agent.GetConversion() = iBigEndian == KOVHostIsLittleEndian();
    agent.GetStream().SetConversion((unsigned char)agent.GetConversion());
    ListEngine<E> engine(agent);
    if (iLinkSection) {
      EXPECT_EQ(S_OK, engine.ReadLinkSection(Reader));
      KOVExpectNoError();
    }
    DataH item = Find(Reader, iTag);
    oCount = 1000;
    const HRESULT result = engine.ReadListRecord(item, Reader, oCount);
    // A record is read whole: nothing of it is left behind.
    unsigned long long remaining = 1;
    stream.GetRemaining(&remaining);
    if (SUCCEEDED(result)) {
      EXPECT_EQ(0u, remaining);
    }
    return result;
  }
  template <class E> HRESULT Read(const std::string& iBody, unsigned iTag, int iRevision) {
    unsigned count = 0;
    return Read<E>(iBody, iTag, iRevision, count);
  }

  // The body of a written record: what follows the data type and tag.
  static std::string Body(const std::string& iRecord) { return iRecord.substr(8); }

  void TearDown() override {
    KOVOxaModelDataRoot::RemoveDuplicateChildAtUnstream(_DuplicateChild);
    TwoLinkedModelsFixture::TearDown();
  }

  KOVOxaModelFieldModel* Reader = nullptr;
  unsigned char _DuplicateChild = 0;
};

using R000 = KOVOxaModelStreamEngineR000;
using R001 = KOVOxaModelStreamEngineR001;
const int kLayoutA = 60206;

// Reads a record body (from the children count on) from a byte stream of the test's own into
// ioItem with R001, iModel standing for the model being read.
HRESULT ReadR001(KOVStream& ioBytes, DataH& ioItem, KOVOxaModelFieldModel* iModel,
                 unsigned& oCount) {
  Agent agent(ioBytes, Agent::UpStream);
  agent.GetConversion() = 0;
  ListEngine<R001> engine(agent);
  return engine.ReadListRecord(ioItem, iModel, oCount);
}
} // namespace

TEST_F(ListRecordTest, WritesTheLayoutOfTheTableInBothEngines) {
  BuildWrittenModel();
  // Counts take the dead elements in, the tags do not; the position is the first element's,
  // dead as it is, not the first live one's.
  const std::string entity = StoredBytes()
                                 .I32(1)
                                 .I32(10)
                                 .I32(3)
                                 .I32(11)
                                 .I32(13)
                                 .I32(-1)
                                 .I32(4)
                                 .I32(KOVOxaPositionNode)
                                 .I32(0)
                                 .I32(21)
                                 .U32(0)
                                 .I32(7)
                                 .I32(0)
                                 .I32(20)
                                 .U32(5)
                                 .I32(KOVOxaApplyQualifierMain)
                                 .I32(1)
                                 .I32(30)
                                 .I32(0)
                                 .U32(0)
                                 .I32(7)
                                 .I32(-1)
                                 .Bytes();
  const std::string set = StoredBytes().I32(0).I32(23).I32(1).I32(11).I32(-1).Bytes();
  const std::string noTarget =
      StoredBytes().I32(1).I32(24).I32(1).I32(13).I32(-1).I32(0).I32(13).I32(-1).Bytes();
  EXPECT_EQ(entity, Write<R000>(Find(A, 10)));
  EXPECT_EQ(entity, Write<R001>(Find(A, 10)));
  EXPECT_EQ(set, Write<R000>(Find(A, 23)));
  EXPECT_EQ(set, Write<R001>(Find(A, 23)));
  EXPECT_EQ(noTarget, Write<R000>(Find(A, 24)));
  EXPECT_EQ(noTarget, Write<R001>(Find(A, 24)));
  // Nothing that is not dead to bind: no record.
  EXPECT_EQ("", Write<R000>(Find(A, 25)));
  EXPECT_EQ("", Write<R001>(Find(A, 22)));
  KOVExpectNoError();
}

TEST_F(ListRecordTest, RoundTripsBindChildrenAndTargetsInBothEngines) {
  BuildWrittenModel();
  // The list's one position comes back on every target.
  const std::vector<Target> targets = {
      Plain(21, -1, KOVOxaPositionNode),
      {20, -1, true, 5, KOVOxaPositionNode, KOVOxaApplyQualifierMain},
      Plain(30, 0, KOVOxaPositionNode)};
  for (bool r001 : {false, true}) {
    SCOPED_TRACE(r001 ? "R001" : "R000");
    MakeItems(Reader);
    unsigned count = 0;
    if (r001) {
      // The linked-model section lists B under its tags: the reading model learns it there.
      const StoredBytes section = StoredBytes().I32(1).I32(1).I32(1);
      ASSERT_EQ(S_OK, Read<R001>(Body(Write<R001>(Find(A, 10))), 10, 0, count, &section));
    } else {
      // R000 takes the stored model ID as one of the reading model's own.
      ASSERT_EQ(S_OK, Reader->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
      ASSERT_EQ(S_OK, Read<R000>(Body(Write<R000>(Find(A, 10))), 10, kLayoutA, count));
    }
    EXPECT_EQ(5u, count);
    EXPECT_EQ(std::vector<int>({11, 13}), ChildrenOf(Find(Reader, 10)));
    EXPECT_EQ(targets, TargetsOf(Find(Reader, 10)));
    KOVZynSequenceOfInt tags;
    ASSERT_EQ(S_OK, Reader->GetLinkManager()->GetAssemblyTagsByIndex(0, tags));
    EXPECT_EQ(Tags({1}), TagsOf(tags));

    // A set's record ends after its children; an empty target list reads back empty.
    ASSERT_EQ(S_OK, Read<R000>(Body(Write<R000>(Find(A, 23))), 23, kLayoutA, count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(std::vector<int>({11}), ChildrenOf(Find(Reader, 23)));
    ASSERT_EQ(S_OK, Read<R001>(Body(Write<R001>(Find(A, 24))), 24, 0, count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(std::vector<int>({13}), ChildrenOf(Find(Reader, 24)));
    EXPECT_TRUE(TargetsOf(Find(Reader, 24)).empty());
    KOVExpectNoError();

    // A fresh reading model for the other engine; the first one goes without leaks.
    EXPECT_EQ("", _Assembly.Unload({2}));
    Reader = _Assembly.Load({2});
  }
}

TEST_F(ListRecordTest, R001TurnsTheStoredIndexIntoTheModelsOwnID) {
  // The section lists one linked model under the tags 1, 9. The reading model already knows
  // another one, so that model gets the next ID, not the stored 0.
  auto section = [](bool iBig = false) { return StoredBytes(iBig).I32(1).I32(2).I32(1).I32(9); };
  auto freshReader = [&]() {
    EXPECT_EQ("", _Assembly.Unload({2}));
    Reader = _Assembly.Load({2});
    EXPECT_EQ(S_OK, Reader->GetLinkManager()->AppendLinkedToModel(TagSequence({7})));
    NewEntity(Reader, 10);
  };
  auto external = [](int iIndex, bool iBig = false) {
    return StoredBytes(iBig)
        .U32(0)
        .I32(-1)
        .U32(1)
        .I32(KOVOxaPositionSet)
        .I32(1)
        .I32(30)
        .I32(iIndex)
        .U32(0)
        .I32(7)
        .I32(-1)
        .Bytes();
  };
  unsigned count = 0;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    freshReader();
    const StoredBytes stored = section(big);
    ASSERT_EQ(S_OK, Read<R001>(external(0, big), 10, 0, count, &stored, big));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(std::vector<Target>({{30, 1, false, 0, KOVOxaPositionSet, KOVOxaApplyQualifierLast}}),
              TargetsOf(Find(Reader, 10)));
    KOVZynSequenceOfInt tags;
    ASSERT_EQ(S_OK, Reader->GetLinkManager()->GetAssemblyTagsByIndex(1, tags));
    EXPECT_EQ(Tags({1, 9}), TagsOf(tags));
  }

  // Only the indexes of the section's linked models are known.
  const char* outside =
      "iSectionLinkedModelID < 0 || iSectionLinkedModelID >= _SectionNbLinkedModel";
  for (int index : {1, -1}) {
    SCOPED_TRACE(index);
    freshReader();
    const StoredBytes stored = section();
    EXPECT_EQ(E_FAIL, Read<R001>(external(index), 10, 0, count, &stored));
    KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, outside);
    EXPECT_TRUE(TargetsOf(Find(Reader, 10)).empty());
  }
  // Without a section no linked model can be named: the engine's translation refuses it.
  freshReader();
  EXPECT_EQ(E_FAIL, Read<R001>(external(0), 10, 0));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeNULL_POINTER, "_SectionLinkedModelUsedMap");
  EXPECT_TRUE(TargetsOf(Find(Reader, 10)).empty());
}

TEST_F(ListRecordTest, R001RefusesAnItemOfAnotherModelThanTheOneRead) {
  // The section's indexes become IDs of the model being read: an item of another model would
  // get IDs of a table that is not its own.
  NewEntity(Reader, 10);
  NewEntity(Reader, 11);
  const std::string body = StoredBytes().U32(1).I32(11).I32(-1).U32(0).I32(13).I32(-1).Bytes();
  KOVMemoryStream stream(body.data(), body.size());
  DataH item = Find(Reader, 10);
  unsigned count = 0;
  EXPECT_EQ(E_FAIL, ReadR001(stream, item, A, count));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION,
                   "iDataRootPtr->GetFieldModel() != iFieldModel");
  EXPECT_TRUE(ChildrenOf(item).empty());
}

TEST_F(ListRecordTest, PositionAndQualifierComeInTheStreamsNumbering) {
  // A stream whose dictionaries number the position SET 4 and the qualifier MAIN 0.
  KOVOxaConvertEnum(KOVOxaPosition(4), 0, "SET");
  KOVOxaConvertEnum(KOVOxaApplyQualifier(0), 0, "MAIN");
  NewEntity(Reader, 10);
  NewSet(Reader, 21);
  const std::vector<Target> expected = {
      {21, -1, true, 2, KOVOxaPositionSet, KOVOxaApplyQualifierMain}};
  auto body = [](bool iFlags) {
    StoredBytes b;
    b.U32(0).I32(-1).U32(1).I32(4);
    if (iFlags)
      b.I32(0);
    return b.I32(21).U32(2).I32(0).I32(-1).Bytes();
  };
  ASSERT_EQ(S_OK, Read<R001>(body(true), 10, 0));
  EXPECT_EQ(expected, TargetsOf(Find(Reader, 10)));
  // The layout without flags converts them as well.
  EXPECT_EQ("", _Assembly.Unload({2}));
  Reader = _Assembly.Load({2});
  NewEntity(Reader, 10);
  NewSet(Reader, 21);
  ASSERT_EQ(S_OK, Read<R000>(body(false), 10, 5));
  EXPECT_EQ(expected, TargetsOf(Find(Reader, 10)));
  KOVOxaConvertEnumInit(KOVOxaExplicitVersion);
}

TEST_F(ListRecordTest, OlderR000StreamsNameProxiesForTheItemsTheyDesignate) {
  // In the reading model, proxy 40 designates entity 30 of B (linked model 0); 41 is local.
  ASSERT_EQ(S_OK, Reader->GetLinkManager()->AppendLinkedToModel(TagSequence({1})));
  NewEntity(Reader, 10);
  DataH proxy = NewEntity(Reader, 40, KOVOxaValueNode);
  ASSERT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{30, 0}));
  NewEntity(Reader, 41);
  const std::string body = StoredBytes()
                               .I32(0)
                               .I32(-1)
                               .I32(2)
                               .I32(KOVOxaPositionNode)
                               .I32(40)
                               .U32(0)
                               .I32(7)
                               .I32(41)
                               .U32(2)
                               .I32(KOVOxaApplyQualifierMiddle)
                               .I32(-1)
                               .Bytes();
  unsigned count = 0;
  ASSERT_EQ(S_OK, Read<R000>(body, 10, 60205, count));
  EXPECT_EQ(2u, count);
  EXPECT_EQ(
      std::vector<Target>({{30, 0, false, 0, KOVOxaPositionNode, KOVOxaApplyQualifierLast},
                           {41, -1, true, 2, KOVOxaPositionNode, KOVOxaApplyQualifierMiddle}}),
      TargetsOf(Find(Reader, 10)));
  EXPECT_FALSE(proxy->HadApplyBy());

  // A material model holds no proxies: nothing is looked up, a tag of no item is passed over.
  ReadingModel material(KOVSimulationFieldModelType_Material, 10);
  DataH applier = NewEntity(&material, 10), local = NewEntity(&material, 40);
  {
    const std::string twoLocal = StoredBytes()
                                     .I32(0)
                                     .I32(-1)
                                     .I32(2)
                                     .I32(0)
                                     .I32(40)
                                     .U32(0)
                                     .I32(7)
                                     .I32(99)
                                     .U32(0)
                                     .I32(7)
                                     .I32(-1)
                                     .Bytes();
    KOVMemoryStream stream(twoLocal.data(), twoLocal.size());
    Agent agent(stream, Agent::UpStream);
    agent.GetRevision() = 5;
    ListEngine<R000> engine(agent);
    ASSERT_EQ(S_OK, engine.ReadListRecord(applier, &material, count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(
        std::vector<Target>({{40, -1, false, 0, KOVOxaPositionNode, KOVOxaApplyQualifierLast}}),
        TargetsOf(applier));
  }
  applier.Nullify();
  local.Nullify();
}

TEST_F(ListRecordTest, RefusesWhatTheRecordCannotHold) {
  NewEntity(Reader, 10);
  NewEntity(Reader, 11);
  DataH applied = NewEntity(Reader, 12);
  DataH bylinked = NewEntity(Reader, 13);
  // Entity 14 is designated by a proxy of A: it holds a By link.
  DataH designated = NewEntity(Reader, 14), proxyInA = NewEntity(A, 50);
  ASSERT_EQ(S_OK, A->GetLinkManager()->AppendLinkedToModel(TagSequence({2})));
  ASSERT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(proxyInA, KOVOxaExplicitTag{14, 1}));
  ASSERT_EQ(S_OK, proxyInA->RealizeProxy());
  ASSERT_TRUE(designated->IsPointedByProxy());
  ASSERT_EQ(S_OK, bylinked->AddFlagToDataStatus(
                      (KOVOxaStatus)(KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer), 0));
  ASSERT_EQ(S_OK, Find(Reader, 11)->AddApplyTo(applied, nullptr, KOVOxaPositionNode));
  auto children = [](std::vector<int> iTags, unsigned iCount) {
    StoredBytes b;
    b.U32(iCount);
    for (int t : iTags)
      b.I32(t);
    return b.I32(-1);
  };
  // A target list after children [11]: layout A (with flags) or B.
  auto targets = [&](unsigned iCount, std::vector<int> iEntries) {
    StoredBytes b = children({11}, 1);
    b.U32(iCount).I32(KOVOxaPositionNode);
    for (int t : iEntries)
      b.I32(t);
    return b.I32(-1).Bytes();
  };
  struct Case {
    const char* What;
    bool R000;
    int Revision;
    unsigned Item;
    std::string Body;
    KOVOxaErrorType Type;
    const char* Text;
  };
  const char* r000Bound = "iTmpNumberOfTag >= iNumberOfTag";
  const char* r001Bound = "iTmpNumberOfListItem >= iNumberOfListItem";
  const std::vector<Case> cases = {
      {"three children for two, R000", true, kLayoutA, 10, children({11, 12, 13}, 2).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, r000Bound},
      {"three children for two, R001", false, 0, 10, children({11, 12, 13}, 2).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, r001Bound},
      {"a child for none", false, 0, 10, children({11}, 0).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, r001Bound},
      {"two targets for one, layout A, R000", true, kLayoutA, 10,
       targets(1, {0, 12, 0, 7, 0, 11, 0, 7}), KOVOxaErrorTypeINVALID_CONDITION, r000Bound},
      {"two targets for one, layout A, R001", false, 0, 10, targets(1, {0, 12, 0, 7, 0, 11, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, r001Bound},
      {"two targets for one, layout B", true, 3, 10, targets(1, {12, 0, 7, 11, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, r000Bound},
      {"layout B, a tag of no item", true, 3, 10, targets(1, {99, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, "anApplyOnProxy.IsNull()"},
      {"layout B, a linked item without link", true, 3, 10, targets(1, {13, 0, 7}),
       KOVOxaErrorTypeNULL_POINTER,
       "anExternalLink = (KOVOxaExternalLink*)anApplyOnProxy->GetDataExternal()"},
      {"layout B, an item pointed by proxies", true, 3, 10, targets(1, {14, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, "anExternalLink->GetType() != KOVOxaExternalLinkTypeTo"},
      {"layout A, R000, a model ID the model does not know", true, kLayoutA, 10,
       targets(1, {1, 30, 5, 0, 7}), KOVOxaErrorTypeINVALID_CONDITION,
       "iAppliedEntitiesModelID[iTag] < 0 || iAppliedEntitiesModelID[iTag] >= "
       "GetNbLinkedModels()"},
      {"a record cut short", false, 0, 10, StoredBytes().U32(2).I32(11).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"},
      {"a huge count and a record cut short", true, kLayoutA, 10,
       StoredBytes().U32(0xFFFFFFFFu).I32(11).I32(13).Bytes(), KOVOxaErrorTypeINVALID_CONDITION,
       "iSize != oSize"},
      {"a huge target count cut short", false, 0, 10,
       children({}, 0).U32(0xFFFFFFFFu).I32(0).I32(0).I32(11).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"},
      {"an unknown flag", false, 0, 10, targets(1, {2, 12, 0, 7}), KOVOxaErrorTypeINVALID_CONDITION,
       "iApplyTypes[iTag] != 1"},
      {"a position out of range", false, 0, 10,
       children({}, 0).U32(1).I32(40).I32(0).I32(12).U32(0).I32(7).I32(-1).Bytes(),
       KOVOxaErrorTypeINVALID_CONDITION, "iPosition < 0 || iPosition >= KOVOxaPositionLast"},
      // An entity that is applied to applies to nothing, whatever a stream says.
      {"targets of an applied entity", false, 0, 12, targets(1, {0, 10, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, "_ApplyList->GetListType() != KOVOxaListTypeApplyTo"},
      {"an applier as target", false, 0, 10, targets(1, {0, 11, 0, 7}),
       KOVOxaErrorTypeINVALID_CONDITION, "_ApplyList->GetListType() != KOVOxaListTypeApplyBy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const HRESULT read =
        c.R000 ? Read<R000>(c.Body, c.Item, c.Revision) : Read<R001>(c.Body, c.Item, c.Revision);
    EXPECT_EQ(E_FAIL, read);
    KOV_EXPECT_ERROR(c.Type, c.Text);
  }
  // A failure after the children leaves them bound (11 once: a second binding is passed over).
  EXPECT_EQ(std::vector<int>({11}), ChildrenOf(Find(Reader, 10)));
  EXPECT_TRUE(TargetsOf(Find(Reader, 10)).empty());

  // The count bounds the entries only: a huge one with a whole record reads it.
  unsigned count = 0;
  ASSERT_EQ(S_OK, Read<R000>(children({13}, 0xFFFFFFFFu).U32(0xFFFFFFFFu).I32(0).I32(-1).Bytes(),
                             10, kLayoutA, count));
  EXPECT_EQ(1u, count);
  EXPECT_EQ(std::vector<int>({11, 13}), ChildrenOf(Find(Reader, 10)));

  // What the refused records left goes with the model, without leaks.
  applied.Nullify();
  bylinked.Nullify();
  designated.Nullify();
  proxyInA.Nullify();
  EXPECT_EQ("", _Assembly.Unload({2}));
}

TEST_F(ListRecordTest, WriterRefusesTargetsAtAnotherPositionThanTheList) {
  DataH e = NewEntity(A, 10), n = NewEntity(A, 20, KOVOxaValueNode), s = NewSet(A, 21);
  ASSERT_EQ(S_OK, e->AddApplyTo(n, nullptr, 1u, KOVOxaPositionCenter, KOVOxaApplyQualifierMain));
  ASSERT_EQ(S_OK, e->AddApplyTo(s, nullptr, 2u, KOVOxaPositionFace, KOVOxaApplyQualifierMain));
  // What comes before the refused target's position is written.
  EXPECT_EQ(StoredBytes()
                .I32(1)
                .I32(10)
                .I32(0)
                .I32(-1)
                .I32(2)
                .I32(KOVOxaPositionCenter)
                .I32(0)
                .I32(20)
                .U32(1)
                .I32(KOVOxaApplyQualifierMain)
                .I32(0)
                .I32(21)
                .Bytes(),
            Write<R001>(e, E_FAIL));
  KOV_EXPECT_ERROR(KOVOxaErrorTypeINVALID_CONDITION, "ApplyPosition != anApply->GetPosition()");
}

TEST_F(ListRecordTest, RecordsLongerThanTheWriterGathersAtOnceAreWrittenWhole) {
  // A set and an entity with 150 children each, every tenth dead, the entity with a target too.
  DataH set = NewSet(A, 10), entity = NewEntity(A, 11), applied = NewSet(A, 12);
  ASSERT_EQ(S_OK, entity->AddApplyTo(applied, nullptr, KOVOxaPositionSet));
  StoredBytes children = StoredBytes().I32(150);
  std::vector<DataH> dead;
  for (unsigned t = 100; t < 250; ++t) {
    DataH child = NewEntity(A, t);
    ASSERT_EQ(S_OK, set->AddChild(child));
    ASSERT_EQ(S_OK, entity->AddChild(child));
    if (t % 10 == 0)
      dead.push_back(child);
    else
      children.I32((int)t);
  }
  for (DataH& d : dead)
    Kill(d);
  children.I32(-1);
  EXPECT_EQ(StoredBytes().I32(0).I32(10).Bytes() + children.Bytes(), Write<R000>(set));
  EXPECT_EQ(
      StoredBytes().I32(1).I32(11).Bytes() + children.Bytes() +
          StoredBytes().I32(1).I32(KOVOxaPositionSet).I32(0).I32(12).U32(0).I32(7).I32(-1).Bytes(),
      Write<R001>(entity));
  KOVExpectNoError();
}

TEST_F(ListRecordTest, ATargetThatIsAProxyStaysOnTheProxyInLayoutA) {
  // A node proxy that an entity applies to is written (it has an application) and the current
  // R000 layout binds the target to it again, as written: the proxy is not replaced by the item
  // it designates.
  DataH e = NewEntity(A, 10), proxy = NewEntity(A, 40, KOVOxaValueNode);
  ASSERT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{30, 0}));
  ASSERT_EQ(S_OK, e->AddApplyTo(proxy, nullptr, KOVOxaPositionNode));
  const std::string record = Write<R000>(e);
  EXPECT_EQ(StoredBytes()
                .I32(1)
                .I32(10)
                .I32(0)
                .I32(-1)
                .I32(1)
                .I32(0)
                .I32(0)
                .I32(40)
                .U32(0)
                .I32(7)
                .I32(-1)
                .Bytes(),
            record);

  NewEntity(Reader, 10);
  DataH copy = NewEntity(Reader, 40, KOVOxaValueNode);
  ASSERT_EQ(S_OK, KOVOxaModelExternalLinkManager::AddLink(copy, KOVOxaExplicitTag{30, 0}));
  ASSERT_EQ(S_OK, Read<R000>(Body(record), 10, kLayoutA));
  EXPECT_EQ(std::vector<Target>({{40, -1, false, 0, KOVOxaPositionNode, KOVOxaApplyQualifierLast}}),
            TargetsOf(Find(Reader, 10)));
  EXPECT_TRUE(copy->HadApplyBy());
}

TEST_F(ListRecordTest, ListsLongerThanAChunkReadFromAStreamThatCannotTellItsSize) {
  NewEntity(Reader, 10);
  StoredBytes body;
  const unsigned n = 2500;
  body.U32(n);
  std::vector<int> expected;
  for (unsigned t = 100; t < 100 + n; ++t) {
    NewEntity(Reader, t);
    body.I32((int)t);
    expected.push_back((int)t);
  }
  body.I32(-1).U32(n).I32(KOVOxaPositionNode);
  for (int t : expected)
    body.I32(0).I32(t).U32(0).I32(7);
  body.I32(-1);
  PipeStream stream(body.Bytes());
  DataH applier = Find(Reader, 10);
  unsigned count = 0;
  ASSERT_EQ(S_OK, ReadR001(stream, applier, Reader, count));
  EXPECT_EQ(2 * n, count);
  EXPECT_EQ(expected, ChildrenOf(applier));
  const std::vector<Target> targets = TargetsOf(applier);
  ASSERT_EQ(n, targets.size());
  EXPECT_EQ(expected.back(), targets.back().Tag);
}

namespace {
// Bytes in use on the heap now.
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || KOV_HAS_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A byte stream that notes the bytes in use on the heap when the reader asks for the bytes at
// given offsets.
class HeapWatchStream : public KOVStream {
public:
  HeapWatchStream(const std::string& iBytes, std::vector<size_t> iOffsets)
      : _Bytes(iBytes.data(), iBytes.size()), _Offsets(std::move(iOffsets)) {}
  HRESULT Read(char* oBuffer, unsigned long iSize, unsigned long* oRead) override {
    for (size_t offset : _Offsets)
      if (offset == _Offset)
        LiveAt.push_back(LiveHeapBytes());
    const HRESULT read = _Bytes.Read(oBuffer, iSize, oRead);
    _Offset += *oRead;
    return read;
  }
  HRESULT Write(const char*, unsigned long, unsigned long* oWritten) override {
    *oWritten = 0;
    return E_FAIL;
  }
  HRESULT SetType(unsigned long, unsigned long) override { return S_OK; }
  std::vector<size_t> LiveAt;

private:
  KOVMemoryStream _Bytes;
  std::vector<size_t> _Offsets;
  size_t _Offset = 0;
};
} // namespace

TEST_F(ListRecordTest, ChildrenTagsAreFreedOnceBound) {
  // Many children tags of no item (passed over), then the targets: the children's array is gone
  // when the targets' count is read.
  NewEntity(Reader, 10);
  const unsigned n = 100000;
  StoredBytes body;
  body.U32(n);
  for (unsigned t = 0; t < n; ++t)
    body.I32((int)(1000000 + t));
  body.I32(-1).U32(0).I32(KOVOxaPositionLast).I32(-1);
  const size_t endMark = 4 + 4 * (size_t)n;
  HeapWatchStream stream(body.Bytes(), {endMark, endMark + 4});
  DataH applier = Find(Reader, 10);
  unsigned count = 0;
  ASSERT_EQ(S_OK, ReadR001(stream, applier, Reader, count));
  ASSERT_EQ(2u, stream.LiveAt.size());
  EXPECT_GE((long long)stream.LiveAt[0] - (long long)stream.LiveAt[1],
            (long long)(n * sizeof(int) / 2));
}
