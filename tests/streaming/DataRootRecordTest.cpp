// The phase 0 record of a set or an entity in both engines: its stored bytes, what reading it
// gives the item the data block reader created, the list items it counts, the refusals of both
// sides, and the start of a characteristic record.
#include "DataRootRecordSupport.h"
#include "model/MeshTestSupport.h"

#include "KOVOxaModelFieldModelUnshared.h"
#include "KOVTrace.h"

#include <vector>

namespace {

// Runs each test once per engine on two separate models: items are built in Written, their record
// is taken as bytes, and the bytes are read into items created in Read. Expected bytes are spelled
// out by hand with StoredBytes, so a layout change made alike in writer and reader still fails; a
// round trip alone would miss it. Record and RoundTrip make a new writer or reader for each call,
// so no stream position or list item count carries over between them.
class DataRootRecord : public KOVErrorFixture, public testing::WithParamInterface<RecordEngine> {
protected:
  void SetUp() override {
    KOVErrorFixture::SetUp();
    Written = NewModel();
    Read = NewModel();
  }
  void TearDown() override {
    // Both models go before the base fixture is torn down, and before WrittenMesh, whose address
    // Written may hold, is destroyed.
    Written.reset();
    Read.reset();
    KOVErrorFixture::TearDown();
  }
  static std::unique_ptr<KOVOxaModelFieldModelUnshared> NewModel() {
    return std::make_unique<KOVOxaModelFieldModelUnshared>(KOVSimulationFieldModelType_Analysis, 20,
                                                           nullptr, nullptr);
  }
  static DataH Set(KOVOxaModelFieldModel& iModel, unsigned iTag, const DataH& iParent = DataH()) {
    DataH set;
    // Physical type 3 is what the expected set heads store. The last argument is the orphan flag:
    // 1 without a parent and 0 with one, the same value that ends up in the fifth field of the
    // head.
    EXPECT_EQ(S_OK, iModel.GetModelDataFactory().CreateSet(3, KOVOxaValueSet, iParent, set, iTag,
                                                           iParent.IsNull() ? 1 : 0));
    return set;
  }
  static DataH Entity(KOVOxaModelFieldModel& iModel, unsigned iTag, KOVOxaValue iCategory,
                      int iPhysicalType = 4, const DataH& iParent = DataH()) {
    DataH entity;
    // Physical type 4 is the plain entity of these tests, and 10 is the combined one, whose record
    // ends differently. The parent decides the orphan flag as it does for sets.
    EXPECT_EQ(S_OK, iModel.GetModelDataFactory().CreateEntity(
                        iPhysicalType, iCategory, iParent, entity, iTag, iParent.IsNull() ? 1 : 0));
    return entity;
  }
  // The item the data block reader would create for a written one: same kind, tag and type.
  DataH Twin(const DataH& iWritten) {
    // The category is not among the stored head fields, so it has to come from the written entity;
    // the reader needs it to know which tail follows. Parent and sequence number are not copied: a
    // twin is an orphan even when the written item was a child.
    if (iWritten->GetDataType() == KOVOxaDataTypeSet)
      return Set(*Read, iWritten->GetDataTag());
    return Entity(*Read, iWritten->GetDataTag(), iWritten->GetDataCategory(),
                  iWritten->GetPhysicalType());
  }
  // The record of iItem, written alone.
  std::string Record(const DataH& iItem) {
    RecordWriter w(GetParam());
    EXPECT_EQ(S_OK, w.Write(iItem));
    return w.Bytes();
  }
  // Writes iItem, reads what follows the head into its twin, and checks that the reader took
  // every byte.
  DataH RoundTrip(const DataH& iItem) {
    const std::string bytes = Record(iItem);
    // The head is 17 bytes, four ints and the orphan byte, and the reader starts right behind it.
    // A record shorter than that, as after a failed write, makes substr throw instead of yielding
    // an empty body.
    RecordReader r(GetParam(), bytes.substr(kRecordHeadSize));
    DataH twin = Twin(iItem);
    EXPECT_EQ(S_OK, r.Read(twin, Read.get()));
    // A reader that skips an optional part can still return S_OK; the bytes left over are what
    // gives it away.
    EXPECT_EQ(0u, r.Remaining());
    return twin;
  }
  // The mesh is handed to Written by address in the tests that need one. Read never gets a mesh
  // provider, so reading a node's or element's tag has to work without it.
  InMemoryMesh WrittenMesh;
  std::unique_ptr<KOVOxaModelFieldModelUnshared> Written, Read;
};

StoredBytes& Short(StoredBytes& ioBytes, short iValue) {
  // Low byte first, so 4 becomes 04 00 and -1 becomes ff ff. It fits little-endian records only;
  // the big-endian test writes its two bytes itself.
  return ioBytes.U8(iValue & 0xff).U8((iValue >> 8) & 0xff);
}

TEST_P(DataRootRecord, SetRecordLayoutAndRoundTrip) {
  DataH named = Set(*Written, 5);
  ASSERT_EQ(S_OK, named->SetDataSeqNumber(2));
  ASSERT_EQ(S_OK, named->SetDataSolverName("Solver"));
  ASSERT_EQ(S_OK, named->SetDataUserName("User"));
  ASSERT_EQ(S_OK, named->SetDataUserNumber(-7));
  ASSERT_EQ(S_OK, named->SetFeatureInfos(4, 9));
  // The status is taken from the item, not written as a constant, because the factory chooses the
  // creation status. The same value then serves for the stored bytes and for the item read back.
  const int status = (int)named->GetDataStatus();
  StoredBytes expected = RecordHead(3, 0, 5, 2, 1);
  expected.Str("Solver").I32(status).U8(1);
  // The byte 1 before this announces a feature, and it is followed by the 2-byte feature 4 and the
  // 4-byte info 9. Without a feature a single 0 stands in place of these 7 bytes.
  Short(expected, 4).U32(9).Str("User").I32(-7);
  EXPECT_EQ(RecordHex(expected.Bytes()), RecordHex(Record(named)));

  DataH back = RoundTrip(named);
  EXPECT_STREQ("Solver", back->GetDataSolverName());
  EXPECT_STREQ("User", back->GetDataUserName());
  EXPECT_EQ(-7, back->GetDataUserNumber());
  short feature = 0;
  unsigned int info = 0;
  ASSERT_EQ(S_OK, back->GetFeatureInfos(feature, info));
  EXPECT_EQ(4, feature);
  EXPECT_EQ(9u, info);
  EXPECT_EQ(status, (int)back->GetDataStatus());

  // Names longer than the writer gathers at once come whole, in their places.
  const std::string solver(200, 's'), user(300, 'u');
  // No feature and no user number are set here, so the expected record has a 0 byte between status
  // and user name and ends with the int 0. The long strings are then the only unusual parts.
  DataH longNamed = Set(*Written, 7);
  ASSERT_EQ(S_OK, longNamed->SetDataSolverName(solver.c_str()));
  ASSERT_EQ(S_OK, longNamed->SetDataUserName(user.c_str()));
  StoredBytes expectedLong = RecordHead(3, 0, 7, 0, 1);
  expectedLong.Str(solver.c_str()).I32((int)longNamed->GetDataStatus()).U8(0);
  expectedLong.Str(user.c_str()).I32(0);
  EXPECT_EQ(RecordHex(expectedLong.Bytes()), RecordHex(Record(longNamed)));
  EXPECT_STREQ(user.c_str(), RoundTrip(longNamed)->GetDataUserName());

  // A child that is not dead makes a parent: the child's orphan byte is 0.
  DataH child = Set(*Written, 6, named);
  // Only the first 17 bytes are compared, since the parent link shows in the head alone. The
  // sequence number comes from the child because this test does not set it.
  EXPECT_EQ(RecordHex(RecordHead(3, 0, 6, child->GetDataSeqNumber(), 0).Bytes()),
            RecordHex(Record(child).substr(0, kRecordHeadSize)));
}

TEST_P(DataRootRecord, AbsentPartsAreSingleBytesAndStayAbsent) {
  // No solver name and an empty one, a feature with one half 0, a user number 0.
  DataH bare = Set(*Written, 5);
  DataH empty = Set(*Written, 6);
  ASSERT_EQ(S_OK, empty->SetDataSolverName(""));
  // A feature counts as present only when both halves are nonzero, so (4, 0) is stored as the
  // single byte 0 and the 4 is lost: the twin reads back (0, 0).
  ASSERT_EQ(S_OK, empty->SetFeatureInfos(4, 0));
  for (const DataH* item : {&bare, &empty}) {
    const std::string bytes = Record(*item);
    StoredBytes expected = RecordHead(3, 0, (int)(*item)->GetDataTag(), 0, 1);
    // The body comes to 11 bytes: 1 for the solver name, 4 for the status, 1 for the feature, 1
    // for the user name and 4 for the user number, which is stored even when it is 0.
    expected.U8(0).I32((int)(*item)->GetDataStatus()).U8(0).U8(0).I32(0);
    EXPECT_EQ(RecordHex(expected.Bytes()), RecordHex(bytes));
    DataH back = RoundTrip(*item);
    EXPECT_EQ(nullptr, back->GetDataSolverName());
    EXPECT_EQ(nullptr, back->GetDataUserName());
    EXPECT_EQ(0, back->GetDataUserNumber());
    // Both start at 1 so that a getter that leaves its arguments untouched cannot pass for one
    // that reports 0.
    short feature = 1;
    unsigned int info = 1;
    ASSERT_EQ(S_OK, back->GetFeatureInfos(feature, info));
    EXPECT_EQ(0, feature);
    EXPECT_EQ(0u, info);
  }
}

TEST_P(DataRootRecord, EntityTailsByCategory) {
  // The provider is set before any record is written because the writer asks for it even for a
  // node without a datum, whose stored tag is just -1.
  ASSERT_EQ(S_OK, Written->SetFieldModelMeshProvider(&WrittenMesh));
  WrittenMesh.AddNode(77);
  WrittenMesh.AddElement(3);
  // The tail depends on physical type and category together. A plain node or element stores one
  // int, its mesh tag or -1. A combined material entity stores its external tag closed by -1, so
  // 42 becomes 42, -1. A combined node stores nothing, not even the -1 of a plain node, and a
  // plain material entity has no tail either.
  struct Case {
    const char* What;
    KOVOxaValue Category;
    int PhysicalType;
    int ExternalTag;       // set on the written entity (-1: none)
    std::vector<int> Tail; // ints after the user number
  } cases[] = {
      {"material entity", KOVOxaValueMaterial, 4, -1, {}},
      {"node without datum", KOVOxaValueNode, 4, -1, {-1}},
      {"node of the mesh", KOVOxaValueNode, 4, 77, {77}},
      {"element of the mesh", KOVOxaValueElement, 4, 3, {3}},
      {"combined entity", KOVOxaValueMaterial, 10, 42, {42, -1}},
      {"combined node", KOVOxaValueNode, 10, -1, {}},
  };
  unsigned tag = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    DataH entity = Entity(*Written, ++tag, c.Category, c.PhysicalType);
    if (c.ExternalTag != -1) {
      ASSERT_EQ(S_OK, entity->SetExternalTag(c.ExternalTag));
    }
    StoredBytes expected = RecordHead(c.PhysicalType, 1, (int)tag, 0, 1);
    expected.U8(0).I32((int)entity->GetDataStatus()).U8(0).U8(0).I32(0);
    for (int v : c.Tail)
      expected.I32(v);
    EXPECT_EQ(RecordHex(expected.Bytes()), RecordHex(Record(entity)));
    DataH back = RoundTrip(entity);
    int externalTag = 0;
    ASSERT_EQ(S_OK, back->GetExternalTag(externalTag));
    // For the cases without a tail this checks that the twin keeps -1, the value that stands for
    // no external tag.
    EXPECT_EQ(c.ExternalTag, externalTag);
  }
}

TEST_P(DataRootRecord, StatusAsReadBack) {
  // Tag 99 stays clear of the tags 1 to 4 used by the loop in the same model.
  const int creation = (int)Set(*Read, 99)->GetDataStatus();
  // A stored 0 leaves the status the item was created with, while any other value replaces it. The
  // displayed flag is dropped on the way: displayed plus isolated comes back as isolated alone.
  // The external pointer flag survives, but the pointer itself must be null afterwards.
  struct Case {
    int Stored;
    int Expected; // -1: the creation status
  } cases[] = {
      {0, -1},
      {KOVOxaStatusDisplayed | KOVOxaStatusIsolated, KOVOxaStatusIsolated},
      {KOVOxaStatusDesactivated | KOVOxaStatusCheck, KOVOxaStatusDesactivated | KOVOxaStatusCheck},
      {KOVOxaStatusExtPointer, KOVOxaStatusExtPointer},
  };
  unsigned tag = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    StoredBytes body;
    body.U8(0).I32(c.Stored).U8(0).U8(0).I32(0);
    RecordReader r(GetParam(), body.Bytes());
    DataH item = Set(*Read, ++tag);
    // The address of tag is just a handy non-null value, there to show that the reader clears the
    // pointer.
    if (c.Stored & KOVOxaStatusExtPointer)
      item->SetDataExternal(&tag); // what a pointer stored by the writer would leave
    ASSERT_EQ(S_OK, r.Read(item, Read.get()));
    EXPECT_EQ(c.Expected == -1 ? creation : c.Expected, (int)item->GetDataStatus());
    if (c.Stored & KOVOxaStatusExtPointer) {
      EXPECT_EQ(nullptr, item->GetDataExternal());
    }
  }
  // An item left with an external pointer flag and no pointer is no proxy to the model's
  // proxy services.
  EXPECT_EQ(S_OK, Read->CleanProxyFromModel(1));
}

TEST_P(DataRootRecord, ListItemsCountedFromListsWithALiveElement) {
  DataH parent = Set(*Written, 1);
  DataH a = Set(*Written, 2, parent), dead = Set(*Written, 3, parent), b = Set(*Written, 4, parent);
  ASSERT_EQ(S_OK, dead->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  DataH deadOnly = Set(*Written, 5);
  DataH deadChild = Set(*Written, 6, deadOnly);
  ASSERT_EQ(S_OK, deadChild->AddFlagToDataStatus(KOVOxaStatusDead, 0));
  DataH entity = Entity(*Written, 7, KOVOxaValueMaterial);
  Entity(*Written, 8, KOVOxaValueMaterial, 4, entity);
  Entity(*Written, 9, KOVOxaValueMaterial, 4, entity);

  RecordWriter w(GetParam());
  // Starting at 100 shows that the writer adds to the caller's count and does not reset it. The
  // three writes share one writer, so the total runs on from record to record.
  w.ListItems = 100;
  ASSERT_EQ(S_OK, w.Write(parent));
  // One live child is enough for the whole list to count, so two live and one dead child add 3.
  // The next parent has a dead child only and adds 0, and the entity with two live children brings
  // the total to 105.
  EXPECT_EQ(103u, w.ListItems); // the dead child counts
  ASSERT_EQ(S_OK, w.Write(deadOnly));
  EXPECT_EQ(103u, w.ListItems);
  ASSERT_EQ(S_OK, w.Write(entity));
  EXPECT_EQ(105u, w.ListItems);
}

TEST_P(DataRootRecord, FeatureByteByRevision) {
  // R000 streams below revision 2 have none: the user name follows the status. R001 streams
  // (revision 0) always have it.
  const bool isR000 = GetParam() == RecordEngine::R000;
  // Revisions 1 and 2 sit on either side of the limit. For revision 1 the bytes of "U" come
  // straight after the status; a reader expecting a feature byte there would take the start of the
  // name for it.
  const std::vector<int> revisions = isR000 ? std::vector<int>{1, 2} : std::vector<int>{0};
  for (int revision : revisions) {
    SCOPED_TRACE(revision);
    StoredBytes body;
    body.U8(0).I32(KOVOxaStatusIsolated);
    if (!isR000 || revision >= 2)
      body.U8(0);
    body.Str("U").I32(3);
    RecordReader r(GetParam(), body.Bytes(), revision);
    DataH item = Set(*Read, (unsigned)revision + 1);
    ASSERT_EQ(S_OK, r.Read(item, Read.get()));
    EXPECT_STREQ("U", item->GetDataUserName());
    EXPECT_EQ(3, item->GetDataUserNumber());
    EXPECT_EQ(0u, r.Remaining());
  }
}

TEST_P(DataRootRecord, ShapeFollowsTheStoredPhysicalType) {
  // A combined entity stored under one numbering, read as a type that is not combined under the
  // current one: the tail is still the combined one.
  StoredBytes body;
  body.U8(0).I32(0).U8(0).U8(0).I32(0).I32(42).I32(-1);
  RecordReader r(GetParam(), body.Bytes());
  DataH item = Entity(*Read, 1, KOVOxaValueMaterial, 4);
  // The last argument says the stream stored type 10 although the item has type 4. Going by the
  // item's own type, the reader would expect no tail and leave the 8 bytes of 42 and -1 unread.
  ASSERT_EQ(S_OK, r.Read(item, Read.get(), 0, 10));
  EXPECT_EQ(0u, r.Remaining());
  int externalTag = 0;
  ASSERT_EQ(S_OK, item->GetExternalTag(externalTag));
  EXPECT_EQ(42, externalTag);
}

TEST_P(DataRootRecord, WriterRefusals) {
  RecordWriter w(GetParam());
  EXPECT_EQ(E_FAIL, w.Write(DataH()));
  KOV_EXPECT_ERROR(3, "iDataRootPtr = iDataRoot.operator KOVOxaModelDataRoot*()");

  // ExternalLinked without a link: neither proxy nor pointed by proxies; nothing is written.
  DataH linked = Entity(*Written, 1, KOVOxaValueMaterial);
  ASSERT_EQ(S_OK, linked->SetDataStatus(
                      (KOVOxaStatus)(linked->GetDataStatus() | KOVOxaStatusExternalLinked)));
  EXPECT_EQ(E_FAIL, w.Write(linked));
  KOV_EXPECT_ERROR(6, "!(isProxy || isPointedByProxy)");
  EXPECT_EQ("", w.Bytes());

  // A node needs its model's mesh provider for its mesh tag; the fields before it are written.
  DataH node = Entity(*Written, 2, KOVOxaValueNode);
  // A writer of its own keeps this partial record apart. A failed write does not take back what it
  // has already put out: 28 bytes remain here, the 17 of the head and 11 of the body, so E_FAIL
  // does not mean an untouched stream.
  RecordWriter noMesh(GetParam());
  EXPECT_EQ(E_FAIL, noMesh.Write(node));
  KOV_EXPECT_ERROR(3, "aModelMeshProvider = myFieldModel->_ModelMeshProvider");
  StoredBytes beforeTag = RecordHead(4, 1, 2, 0, 1);
  beforeTag.U8(0).I32((int)node->GetDataStatus()).U8(0).U8(0).I32(0);
  EXPECT_EQ(RecordHex(beforeTag.Bytes()), RecordHex(noMesh.Bytes()));

  // A node or element that the mesh deleted, traced while failures are.
  ASSERT_EQ(S_OK, Written->SetFieldModelMeshProvider(&WrittenMesh));
  // The deletion marks are set before the entities get their tags, and SetExternalTag still
  // succeeds. The refusal comes only when the record is written.
  InMemoryMesh::Of(WrittenMesh.AddNode(5)).Deleted = 1;
  InMemoryMesh::Of(WrittenMesh.AddElement(6)).Deleted = 1;
  ASSERT_EQ(S_OK, node->SetExternalTag(5));
  DataH element = Entity(*Written, 3, KOVOxaValueElement);
  ASSERT_EQ(S_OK, element->SetExternalTag(6));
  // The trace text is produced only while this flag is on, so it is raised around the loop and
  // lowered again afterwards to keep it out of later checks.
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  for (const auto& [deleted, trace] :
       {std::make_pair(node, "The PyxNode has been deleted.It doesn't exist anymore..."),
        std::make_pair(element, "The PyxElement has been deleted.It doesn't exist anymore...")}) {
    KOVTraceCapture capture;
    EXPECT_EQ(E_FAIL, RecordWriter(GetParam()).Write(deleted));
    KOV_EXPECT_ERROR(6, "IsDeleted");
    EXPECT_NE(std::string::npos, capture.Text().find(trace)) << capture.Text();
  }
  KOVTraControle("OXATraceExpli").TraPutFlg(0);

  DataH expression = Entity(*Written, 4, KOVOxaValueIExpression);
  // R001 refuses expression entities in a record, while R000 accepts one, even here where no
  // expression object is attached.
  if (GetParam() == RecordEngine::R001) {
    EXPECT_EQ(E_FAIL, RecordWriter(GetParam()).Write(expression));
    KOV_EXPECT_ERROR(6, "Category == KOVOxaValueIExpression");
  } else {
    EXPECT_EQ(S_OK, RecordWriter(GetParam()).Write(expression));
  }
}

TEST_P(DataRootRecord, ReaderRefusals) {
  const std::string plain = StoredBytes().U8(0).I32(0).U8(0).U8(0).I32(0).Bytes();
  DataH none;
  // R001 also checks the field model, so it is given a valid item with a null model first and then
  // a null item with a valid model. For R000 only the null item is tried.
  if (GetParam() == RecordEngine::R000) {
    EXPECT_EQ(E_FAIL, RecordReader(GetParam(), plain).Read(none, Read.get()));
    KOV_EXPECT_ERROR(3, "iDataRootPtr");
  } else {
    DataH item = Set(*Read, 1);
    EXPECT_EQ(E_FAIL, RecordReader(GetParam(), plain).Read(item, nullptr));
    KOV_EXPECT_ERROR(3, "iFieldModel");
    EXPECT_EQ(E_FAIL, RecordReader(GetParam(), plain).Read(none, Read.get()));
    KOV_EXPECT_ERROR(3, "iDataRootPtr");
  }

  // A combined entity's external tag ends with -1.
  DataH combined = Entity(*Read, 11, KOVOxaValueMaterial, 10);
  // The tag 42 is read, but the next int is 0 where the closing -1 belongs, and the reader reports
  // this as an error instead of taking it for a further tag.
  EXPECT_EQ(E_FAIL, RecordReader(GetParam(), StoredBytes().Raw(plain).I32(42).I32(0).Bytes())
                        .Read(combined, Read.get()));
  KOV_EXPECT_ERROR(6, "Tag != -1");
  if (GetParam() == RecordEngine::R001) {
    DataH expression = Entity(*Read, 20, KOVOxaValueIExpression);
    EXPECT_EQ(E_FAIL, RecordReader(GetParam(), plain + StoredBytes().I32(0).Bytes())
                          .Read(expression, Read.get()));
    KOV_EXPECT_ERROR(6, "Category == KOVOxaValueIExpression");
  }
}

TEST_P(DataRootRecord, TruncatedRecordsFailCleanly) {
  ASSERT_EQ(S_OK, Written->SetFieldModelMeshProvider(&WrittenMesh));
  // Names and feature are filled in so that the cuts below also fall inside the optional parts,
  // and the node adds its mesh tag at the end.
  DataH node = Entity(*Written, 5, KOVOxaValueNode);
  ASSERT_EQ(S_OK, node->SetDataSolverName("Solver"));
  ASSERT_EQ(S_OK, node->SetDataUserName("User"));
  ASSERT_EQ(S_OK, node->SetFeatureInfos(1, 2));
  const std::string body = Record(node).substr(kRecordHeadSize);
  // The loop stops one byte short of the full body, which would read successfully. Each length
  // needs an item of its own, hence the tags from 100 upwards.
  for (size_t size = 0; size < body.size(); ++size) {
    SCOPED_TRACE(size);
    RecordReader r(GetParam(), body.substr(0, size));
    DataH item = Entity(*Read, (unsigned)(100 + size), KOVOxaValueNode);
    EXPECT_EQ(E_FAIL, r.Read(item, Read.get()));
    // Returning E_FAIL is not enough: a read that runs out of bytes must also publish an error.
    EXPECT_NE(0, KOVTakePublishedError().Type);
  }
}

TEST_P(DataRootRecord, BigEndianRecordReads) {
  StoredBytes body(true);
  // The feature 4 is written as the bytes 0 and 4, high byte first, because Short has the opposite
  // order. The closing 42 and -1 are the tail of the combined type 10.
  body.Str("S").I32(KOVOxaStatusIsolated).U8(1).U8(0).U8(4).U32(9).Str("U").I32(7).I32(42).I32(-1);
  RecordReader r(GetParam(), body.Bytes(), -1, 60212, true);
  DataH item = Entity(*Read, 1, KOVOxaValueMaterial, 10);
  ASSERT_EQ(S_OK, r.Read(item, Read.get()));
  short feature = 0;
  unsigned int info = 0;
  ASSERT_EQ(S_OK, item->GetFeatureInfos(feature, info));
  EXPECT_EQ(4, feature);
  EXPECT_EQ(9u, info);
  EXPECT_EQ(7, item->GetDataUserNumber());
  int externalTag = 0;
  ASSERT_EQ(S_OK, item->GetExternalTag(externalTag));
  EXPECT_EQ(42, externalTag);
}

TEST_P(DataRootRecord, PhaseOneHandsOverToTheListRecord) {
  DataH parent = Set(*Written, 1);
  Set(*Written, 2, parent);
  Set(*Written, 3, parent);
  RecordWriter w(GetParam());
  ASSERT_EQ(S_OK, w.Write(parent, 1));
  const std::string bytes = w.Bytes();
  // The list record holds the data type 0, the tag 1, the count 2, the child tags 2 and 3, and a
  // closing -1.
  EXPECT_EQ(RecordHex(StoredBytes().I32(0).I32(1).U32(2).I32(2).I32(3).I32(-1).Bytes()),
            RecordHex(bytes));
  // The data block reader takes the data type and the tag.
  DataH twin = Set(*Read, 1);
  // The children exist in the reading model beforehand, as orphans. The stored tags 2 and 3 are
  // what ties them to the twin.
  Set(*Read, 2);
  Set(*Read, 3);
  // Skips the 8 bytes of data type and tag, so the reader starts at the count. Phase 1 has no
  // 17-byte head.
  RecordReader r(GetParam(), bytes.substr(8));
  ASSERT_EQ(S_OK, r.Read(twin, Read.get(), 1));
  EXPECT_EQ(2u, twin->GetChildrenNumber());
  EXPECT_EQ(2u, r.ListItems);

  // The start checks come first: an entity whose streamability test fails writes nothing.
  DataH linked = Entity(*Written, 4, KOVOxaValueMaterial);
  ASSERT_EQ(S_OK, linked->SetDataStatus(
                      (KOVOxaStatus)(linked->GetDataStatus() | KOVOxaStatusExternalLinked)));
  RecordWriter refused(GetParam());
  EXPECT_EQ(E_FAIL, refused.Write(linked, 1));
  KOV_EXPECT_ERROR(6, "!(isProxy || isPointedByProxy)");
  EXPECT_EQ("", refused.Bytes());
  DataH none;
  EXPECT_EQ(E_FAIL, RecordReader(GetParam(), bytes.substr(8)).Read(none, Read.get(), 1));
  KOV_EXPECT_ERROR(3, "iDataRootPtr");
}

// The stored bytes of one double value.
std::string StoredDouble(double iValue) {
  // The bytes are in the order of the machine running the test, so they suit only readers that do
  // no byte conversion.
  return std::string(reinterpret_cast<const char*>(&iValue), sizeof iValue);
}

TEST_P(DataRootRecord, CharacteristicNameAndStatusAsStored) {
  // A characteristic's record is shorter than a set's: name, status, then the values, with no
  // feature, user name or user number. A stored status of 0 is also taken as it is, where a set
  // would keep its creation status. The last two rows store one type and read into another, to
  // show which of the two decides the collector mark.
  struct Case {
    int PhysicalType;
    int StoredType; // the number the stream stores, converted to PhysicalType
    int Stored;
    int Expected;
  } cases[] = {
      {5, 5, 0, 0},
      {5, 5, KOVOxaStatusDisplayed | KOVOxaStatusIsolated, KOVOxaStatusIsolated},
      {5, 5, KOVOxaStatusExtPointer, KOVOxaStatusExtPointer},
      {16, 16, 0, 0},
      {17, 17, KOVOxaStatusIsolated, KOVOxaStatusIsolated},
      {16, 5, 0, 0},
      {5, 17, 0, 0},
  };
  unsigned tag = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    DataH charac;
    ASSERT_EQ(S_OK, Read->GetModelDataFactory().CreateCharac(
                        c.PhysicalType, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModePositive, DataH(), charac, ++tag, 1));
    if (c.Stored & KOVOxaStatusExtPointer)
      charac->SetDataExternal(&tag);
    // The characteristic reader takes the values.
    RecordReader r(GetParam(),
                   StoredBytes().Str("Load").I32(c.Stored).Raw(StoredDouble(2.5)).Bytes());
    ASSERT_EQ(S_OK, r.Read(charac, Read.get(), 0, c.StoredType));
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_STREQ("Load", charac->GetDataSolverName());
    EXPECT_EQ(c.Expected, (int)charac->GetDataStatus());
    if (c.Stored & KOVOxaStatusExtPointer) {
      EXPECT_EQ(nullptr, charac->GetDataExternal());
    }
    EXPECT_EQ(2.5, *static_cast<double*>(charac->GetDataValuesArea()));
    // Characteristics of the collector types mark themselves, after either phase, by the type
    // they have in the reading model.
    const bool collectorType = c.PhysicalType == 16 || c.PhysicalType == 17;
    // With stored type 5 and item type 16 the mark is set; with stored type 17 and item type 5 it
    // is not.
    EXPECT_EQ(collectorType, charac->HadCollectors() != 0);
    // Cleared so that the phase 1 read has to set the mark again; otherwise the one left by phase
    // 0 would satisfy the second check.
    charac->SetHadCollectors(0);
    ASSERT_EQ(S_OK, RecordReader(GetParam(), "").Read(charac, Read.get(), 1, c.StoredType));
    EXPECT_EQ(collectorType, charac->HadCollectors() != 0);
  }
  DataH charac;
  ASSERT_EQ(S_OK, Read->GetModelDataFactory().CreateCharac(
                      5, KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1,
                      KOVOxaValuesDistributionModePositive, DataH(), charac, 50, 1));
  // The stream ends right after the status, so the range check on 1024 has to refuse before any
  // value is read.
  EXPECT_EQ(
      E_FAIL,
      RecordReader(GetParam(), StoredBytes().Str("").I32(1024).Bytes()).Read(charac, Read.get()));
  KOV_EXPECT_ERROR(6, "S > KOVOxaStatusAll");
  // No characteristic is linked: a stored link flag would leave one claiming a link it does
  // not hold.
  EXPECT_EQ(E_FAIL,
            RecordReader(GetParam(), StoredBytes()
                                         .Str("")
                                         .I32(KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer)
                                         .Raw(StoredDouble(2.5))
                                         .Bytes())
                .Read(charac, Read.get()));
  KOV_EXPECT_ERROR(6, "S & KOVOxaStatusExternalLinked");
  // The refusal must also leave the item without the link flag, so that the proxy cleanup below
  // finds nothing claiming a link.
  EXPECT_FALSE(charac->GetDataStatus() & KOVOxaStatusExternalLinked);
  EXPECT_EQ(S_OK, Read->CleanProxyFromModel(1));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, DataRootRecord,
                         testing::Values(RecordEngine::R000, RecordEngine::R001),
                         [](const testing::TestParamInfo<RecordEngine>& iInfo) {
                           // The engine name becomes the last part of the test name. GoogleTest
                           // allows only letters, digits and underscores there, and the names must
                           // differ, which R000 and R001 satisfy.
                           return std::string(EngineName(iInfo.param));
                         });

} // namespace
