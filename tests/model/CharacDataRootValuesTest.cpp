// Data-root values of characteristics (pointers with their data tags), and the pointer and tag
// pairs that carry them.
#include "CharacTestSupport.h"

#include "KOVOxaExplicitDuoPtrTag.h"
#include "KOVOxaTraces.h"
#include "KOVSysPool.h"

#include <cstring>

namespace {

// The full condition text that a refused value type publishes. The tests compare it as a whole
// string, so it must match the checked expression character for character, spaces and brackets
// included.
const char* kValueTypeText =
    "!((_dataValueType >= KOVOxaValueNode) && (_dataValueType < KOVOxaValueLast))";

// Gives the tests three integer characteristics, under tags 5, 7 and 9, to serve as the data roots
// that other characteristics point to.
class CharacDataRootValues : public CharacFixture {
protected:
  void SetUp() override {
    CharacFixture::SetUp();
    for (int i = 0; i < 3; i++)
      _Targets[i] = Charac(KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1, _TargetHandles[i],
                           unsigned(5 + 2 * i)); // tags 5, 7, 9
  }
  // The handles let go of the targets before the base class tears down what it set up.
  void TearDown() override {
    for (DataH& target : _TargetHandles)
      target.Nullify();
    CharacFixture::TearDown();
  }
  // Finds the stored tags by layout: 8-byte pointers come first, then 4-byte tags. With a repeat
  // of 3 the tags start at byte 24. The offset depends on the current repeat, so take the address
  // again after a resize.
  static const int* Tags(const KOVOxaModelDataRootCharac* iCharac) {
    return reinterpret_cast<const int*>(static_cast<const char*>(iCharac->GetDataValuesArea()) +
                                        8 * iCharac->GetDataValuesRepeat(0));
  }
  DataH _TargetHandles[3];
  // Plain addresses of the items held by _TargetHandles, valid as long as those handles keep them.
  KOVOxaModelDataRoot* _Targets[3] = {};
};

TEST_F(CharacDataRootValues, PairsFromTagsAndFromPointers) {
  // No item has tag 999. Its pointer comes out null while the tag stays in the tag array, so the
  // index still lines up with the input.
  const int tags[3] = {5, 999, 7};
  KOVOxaExplicitDuoPtrTag fromTags(tags, 3);
  ASSERT_TRUE(fromTags._ExplicitDataRootTab);
  EXPECT_EQ(_Targets[0], fromTags._ExplicitDataRootTab[0]);
  EXPECT_EQ(nullptr, fromTags._ExplicitDataRootTab[1]);
  EXPECT_EQ(_Targets[1], fromTags._ExplicitDataRootTab[2]);
  EXPECT_EQ(0, std::memcmp(tags, fromTags._ExplicitDataTagTab, sizeof tags));

  // The unsigned argument picks the constructor for a single tag. An unknown tag still yields
  // allocated arrays of one entry, with a null pointer beside 998.
  KOVOxaExplicitDuoPtrTag missing(998u);
  ASSERT_TRUE(missing._ExplicitDataRootTab);
  EXPECT_EQ(nullptr, missing._ExplicitDataRootTab[0]);
  EXPECT_EQ(998, missing._ExplicitDataTagTab[0]);

  KOVOxaExplicitDuoPtrTag fromPointers(_Targets, 3);
  EXPECT_EQ(9, fromPointers._ExplicitDataTagTab[2]);
  KOVOxaExplicitDuoPtrTag one(_Targets[1]);
  EXPECT_EQ(7, one._ExplicitDataTagTab[0]);
  // Covers the four constructions above: tags that name no item are not an error.
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeOK);
}

TEST_F(CharacDataRootValues, PairRefusalsLeaveItEmpty) {
  // One null among valid pointers refuses the whole pair: both arrays stay null, and no partly
  // filled pair is left.
  KOVOxaModelDataRoot* withNull[3] = {_Targets[0], nullptr, _Targets[2]};
  {
    // The inner block destroys the pair before the error is read a second time. Taking an error
    // also clears it, so the later check sees just what the destructor did.
    KOVOxaExplicitDuoPtrTag refused(withNull, 3);
    EXPECT_EQ(nullptr, refused._ExplicitDataRootTab);
    EXPECT_EQ(nullptr, refused._ExplicitDataTagTab);
    EXPECT_EQ(KOVTakePublishedError(),
              (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "pExplicitPtr", -1}));
  }
  // Destroying it recorded nothing.
  EXPECT_EQ(KOVTakePublishedError().Type, KOVOxaErrorTypeOK);
  const int tags[1] = {5};
  // The tag array itself is valid, so the refusal comes from the zero count.
  KOVOxaExplicitDuoPtrTag none(tags, 0);
  EXPECT_EQ(nullptr, none._ExplicitDataRootTab);
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeBAD_ALLOCATION_LENGTH, "_ExplicitDataRootTab", -1}));
  // The casts on null choose between the overloads for one pointer and for a table. A death test
  // runs its statement in a child process, so this process goes on to the next check.
  EXPECT_DEATH(KOVOxaExplicitDuoPtrTag(static_cast<KOVOxaModelDataRoot*>(nullptr)),
               "AssertionFailed:iExpPtr");
  EXPECT_DEATH(KOVOxaExplicitDuoPtrTag(static_cast<KOVOxaModelDataRoot* const*>(nullptr), 2),
               "AssertionFailed:iExpPtrTab");
  // This changes the test process itself, so it stays last: anything after it would run without a
  // current model. The two checks above still have one and therefore stop on their pointer
  // argument.
  KOVOxaModelFieldModel::_CurrentFieldModel = nullptr;
  EXPECT_DEATH(KOVOxaExplicitDuoPtrTag(5u),
               "AssertionFailed:KOVOxaModelFieldModel::_CurrentFieldModel");
}

TEST_F(CharacDataRootValues, PointersFollowedByTheirTags) {
  DataH h;
  KOVOxaModelDataRootCharac* nodes = Charac(KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 3, h);
  // Three pointers of 8 bytes make 24. The 12 bytes of tags behind them are not counted in this
  // size.
  EXPECT_EQ(24u, nodes->ComputeCurrentValuesAreaSize());
  ASSERT_EQ(S_OK, nodes->SetValues(static_cast<KOVOxaModelDataRoot* const*>(_Targets)));
  EXPECT_EQ(0, std::memcmp(nodes->GetDataValuesArea(), _Targets, 24));
  const int expected[3] = {5, 7, 9};
  EXPECT_EQ(0, std::memcmp(Tags(nodes), expected, 12));

  KOVOxaExplicitTag read[3] = {};
  ASSERT_EQ(S_OK, nodes->GetValues(read));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(unsigned(expected[i]), read[i]._DataTag);
    EXPECT_EQ(0, read[i]._ModelID);
  }
  KOVOxaModelDataRoot* pointers[3] = {};
  ASSERT_EQ(S_OK, nodes->GetValues(pointers));
  EXPECT_EQ(_Targets[2], pointers[2]);
  // The overload taking a reference to a single pointer returns the first value, even though the
  // characteristic holds three.
  KOVOxaModelDataRoot* first = nullptr;
  ASSERT_EQ(S_OK, nodes->GetValues(first));
  EXPECT_EQ(_Targets[0], first);

  // A default pair starts with null arrays, which is what GetValues requires before it fills them.
  KOVOxaExplicitDuoPtrTag pair;
  ASSERT_EQ(S_OK, nodes->GetValues(pair));
  EXPECT_EQ(_Targets[1], pair._ExplicitDataRootTab[1]);
  EXPECT_EQ(9, pair._ExplicitDataTagTab[2]);
  // A pair whose arrays are already set is refused and left as it was.
  EXPECT_EQ(E_FAIL, nodes->GetValues(pair));
  EXPECT_EQ(KOVTakePublishedError(), (KOVPublishedError{KOVOxaErrorTypePOINTER_NOT_NULL,
                                                        "oValue._ExplicitDataRootTab", -1}));
  EXPECT_EQ(_Targets[1], pair._ExplicitDataRootTab[1]);

  // By explicit tags: one names no data root; its pointer is null, its tag kept.
  const KOVOxaExplicitTag byTags[3] = {{9, 3}, {404, 0}, {5, -1}};
  ASSERT_EQ(S_OK, nodes->SetValues(byTags));
  ASSERT_EQ(S_OK, nodes->GetValues(pointers));
  EXPECT_EQ(_Targets[2], pointers[0]);
  EXPECT_EQ(nullptr, pointers[1]);
  EXPECT_EQ(_Targets[0], pointers[2]);
  EXPECT_EQ(404, Tags(nodes)[1]);
}

TEST_F(CharacDataRootValues, TagsStayBesideTheirPointersAcrossResizes) {
  DataH h;
  KOVOxaModelDataRootCharac* nodes = Charac(KOVOxaValueElement, KOVOxaMathTypeScalar, 1, 3, h);
  // Before any pointer is written the tags read as 0.
  KOVOxaExplicitTag read[5] = {};
  ASSERT_EQ(S_OK, nodes->GetValues(read));
  EXPECT_EQ(0u, read[2]._DataTag);
  ASSERT_EQ(S_OK, nodes->SetValues(static_cast<KOVOxaModelDataRoot* const*>(_Targets)));
  // Growing from 3 to 5 values moves the start of the tags from byte 24 to byte 40. Copying the
  // old area as one block would leave the tags where new pointers belong, so both parts have to be
  // moved separately.
  ASSERT_EQ(S_OK, nodes->SetDataValuesRepeat(5));
  ASSERT_EQ(S_OK, nodes->GetValues(read));
  EXPECT_EQ(9u, read[2]._DataTag);
  EXPECT_EQ(0u, read[3]._DataTag);
  KOVOxaModelDataRoot* pointers[5] = {};
  ASSERT_EQ(S_OK, nodes->GetValues(pointers));
  EXPECT_EQ(_Targets[2], pointers[2]);
  EXPECT_EQ(nullptr, pointers[3]);
  // Shrinking moves the tags the other way, from byte 40 to byte 16. Tag 7 at index 1 shows that
  // they followed the pointers.
  ASSERT_EQ(S_OK, nodes->SetDataValuesRepeat(2));
  ASSERT_EQ(S_OK, nodes->GetValues(read));
  EXPECT_EQ(7u, read[1]._DataTag);
}

TEST_F(CharacDataRootValues, AreasAndTagLookUpsUseTheItemsOwnModel) {
  DataH nodesHandle, oneHandle, doublesHandle;
  KOVOxaModelDataRootCharac* nodes =
      Charac(KOVOxaValueElement, KOVOxaMathTypeScalar, 1, 2, nodesHandle);
  KOVOxaModelDataRootCharac* one =
      Charac(KOVOxaValueElement, KOVOxaMathTypeScalar, 1, 1, oneHandle);
  KOVOxaModelDataRootCharac* doubles =
      Charac(KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 2, doublesHandle);
  // The pool for value areas of the fixture's own model, compared below with the pools the new
  // areas come from.
  void* ownPool = _Model->GetPool(KOVOxaModelClassTypeValuesArea);
  {
    // Another model, current, with an item under one of the same tags.
    KOVOxaModelFieldModelUnshared other(KOVSimulationFieldModelType_Last, 40, nullptr, nullptr);
    DataH stranger;
    ASSERT_EQ(S_OK, other.GetModelDataFactory().CreateCharac(
                        20, KOVOxaValueInteger, KOVOxaMathTypeScalar, 1, 1,
                        KOVOxaValuesDistributionModeLast, DataH(), stranger, 7, 0));
    // Tag 7 exists in both models, so finding _Targets[1] rather than the stranger tells which
    // model was searched.
    const KOVOxaExplicitTag tags[2] = {{7, 0}, {5, 0}};
    ASSERT_EQ(S_OK, nodes->SetValues(tags));
    // The other model is made current again before several of the calls, so that a check does not
    // depend on what the previous call left as current.
    KOVOxaModelFieldModel::SetCurrentFieldModel(&other);
    ASSERT_EQ(S_OK, one->SetValues(KOVOxaExplicitTag{9, 0}));
    KOVOxaModelDataRoot* pointers[2] = {};
    ASSERT_EQ(S_OK, nodes->GetValues(pointers));
    EXPECT_EQ(_Targets[1], pointers[0]);
    EXPECT_EQ(_Targets[0], pointers[1]);
    KOVOxaModelDataRoot* single = nullptr;
    ASSERT_EQ(S_OK, one->GetValues(single));
    EXPECT_EQ(_Targets[2], single);

    KOVOxaModelFieldModel::SetCurrentFieldModel(&other);
    // Growing from 2 to 4 values needs a larger area, which must still come from the item's own
    // model.
    ASSERT_EQ(S_OK, nodes->SetDataValuesRepeat(4));
    KOVOxaModelFieldModel::SetCurrentFieldModel(&other);
    const double collected[4] = {1.5, 2.5, 0, 0};
    ASSERT_EQ(S_OK, doubles->SetDataValuesArea(collected, 1));
    EXPECT_EQ(ownPool, KOVSysPoolOfBlock(nodes->GetDataValuesArea()));
    EXPECT_EQ(ownPool, KOVSysPoolOfBlock(doubles->GetDataValuesArea()));
    // Releases the item before its model is destroyed at the end of the block.
    stranger.Nullify();
  }
  // The other model is gone with its pools; the areas still hold their values.
  KOVOxaModelDataRoot* pointers[4] = {};
  ASSERT_EQ(S_OK, nodes->GetValues(pointers));
  EXPECT_EQ(_Targets[0], pointers[1]);
  EXPECT_EQ(nullptr, pointers[3]);
  const double* values = nullptr;
  ASSERT_EQ(S_OK, doubles->GetValues(values));
  EXPECT_EQ(2.5, values[1]);
}

TEST_F(CharacDataRootValues, CollectedAreaOfDataRootValues) {
  DataH h;
  KOVOxaModelDataRootCharac* sets = Charac(KOVOxaValueSet, KOVOxaMathTypeScalar, 1, 2, h);
  // Mirrors the stored layout for two values: 16 bytes of pointers, then 8 bytes of tags. The last
  // two integers bring the block to 32 bytes.
  struct {
    KOVOxaModelDataRoot* Pointers[2];
    int Tags[2];
    int Rest[2];
  } collected = {{_Targets[2], _Targets[0]}, {9, 5}, {0, 0}};
  ASSERT_EQ(S_OK, sets->SetDataValuesArea(&collected, 1));
  EXPECT_EQ(16u, sets->ComputeCurrentValuesAreaSize());
  KOVOxaExplicitTag read[2] = {};
  ASSERT_EQ(S_OK, sets->GetValues(read));
  EXPECT_EQ(9u, read[0]._DataTag);
  EXPECT_EQ(5u, read[1]._DataTag);
  KOVOxaModelDataRoot* first = nullptr;
  ASSERT_EQ(S_OK, sets->GetValues(first));
  EXPECT_EQ(_Targets[2], first);
  // A user's pair that holds nothing is refused.
  KOVOxaExplicitDuoPtrTag empty;
  EXPECT_EQ(E_FAIL, sets->SetValues(empty));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeNULL_POINTER, "ioValue._ExplicitDataRootTab", -1}));
}

TEST_F(CharacDataRootValues, OneDataRootAndRawPointers) {
  DataH h;
  KOVOxaModelDataRootCharac* material = Charac(KOVOxaValueMaterial, KOVOxaMathTypeScalar, 1, 1, h);
  ASSERT_EQ(S_OK, material->SetValues(_Targets[1]));
  KOVOxaExplicitTag read{};
  ASSERT_EQ(S_OK, material->GetValues(&read));
  EXPECT_EQ(7u, read._DataTag);
  ASSERT_EQ(S_OK, material->SetValues(KOVOxaExplicitTag{9, 0}));
  const void* raw = nullptr;
  ASSERT_EQ(S_OK, material->GetValues(raw));
  EXPECT_EQ(_Targets[2], raw);
  // The cast selects the raw pointer overload. Reading tag 5 afterwards, where 9 was stored, shows
  // that the tag is taken anew from the item pointed to.
  ASSERT_EQ(S_OK, material->SetValues(static_cast<const void*>(_Targets[0])));
  ASSERT_EQ(S_OK, material->GetValues(&read));
  EXPECT_EQ(5u, read._DataTag);

  // One data root cannot fill several values.
  DataH m;
  KOVOxaModelDataRootCharac* many = Charac(KOVOxaValueMaterial, KOVOxaMathTypeScalar, 1, 2, m);
  EXPECT_EQ(E_FAIL, many->SetValues(_Targets[0]));
  EXPECT_EQ(KOVTakePublishedError().Text, "Realsize != size");

  // A characteristic of doubles takes no data roots, but one raw pointer when it is 8 bytes.
  DataH d;
  KOVOxaModelDataRootCharac* doubles = Charac(KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1, d);
  EXPECT_EQ(E_FAIL, doubles->SetValues(_Targets[0]));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, kValueTypeText, -1}));
  EXPECT_EQ(E_FAIL, doubles->GetValues(&read));
  EXPECT_EQ(KOVTakePublishedError().Text, kValueTypeText);
  // The 8 bytes of the double receive the address itself, unconverted, which the next check reads
  // back as a pointer.
  ASSERT_EQ(S_OK, doubles->SetValues(static_cast<const void*>(_Targets[0])));
  EXPECT_EQ(_Targets[0], *static_cast<void* const*>(doubles->GetDataValuesArea()));
  // The value type is checked before the number of values.
  DataH d2;
  // Two doubles break both rules, the value type and the count, so the published text reveals
  // which one is tested first.
  KOVOxaModelDataRootCharac* twoDoubles = Charac(KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 2, d2);
  EXPECT_EQ(E_FAIL, twoDoubles->SetValues(_Targets[0]));
  EXPECT_EQ(KOVTakePublishedError().Text, kValueTypeText);
  EXPECT_EQ(E_FAIL, twoDoubles->SetValues(KOVOxaExplicitTag{5, 0}));
  EXPECT_EQ(KOVTakePublishedError().Text, kValueTypeText);
}

TEST_F(CharacDataRootValues, NullOutputsAndTheirTraces) {
  DataH h;
  KOVOxaModelDataRootCharac* nodes = Charac(KOVOxaValueNode, KOVOxaMathTypeScalar, 1, 2, h);
  // The trace is switched on before the calls whose messages the capture is searched for.
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  EXPECT_EQ(E_FAIL, nodes->GetValues(static_cast<KOVOxaModelDataRoot**>(nullptr)));
  EXPECT_EQ(KOVTakePublishedError(),
            (KOVPublishedError{KOVOxaErrorTypeINVALID_CONDITION, "oValues == NULL", -1}));
  EXPECT_EQ(E_FAIL, nodes->GetValues(static_cast<KOVOxaExplicitTag*>(nullptr)));
  EXPECT_EQ(KOVTakePublishedError().Text, "oValues == NULL");
  EXPECT_NE(std::string::npos, capture.Text().find("Null pointer ..."));
  DataH d;
  Charac(KOVOxaValueDouble, KOVOxaMathTypeScalar, 1, 1, d);
  // The argument is a valid data root, since a characteristic can itself be pointed to. The
  // refusal therefore comes from the receiver holding doubles.
  EXPECT_EQ(E_FAIL, static_cast<KOVOxaModelDataRootCharac*>(d.GetAccess())->SetValues(nodes));
  EXPECT_NE(std::string::npos, capture.Text().find("Bad ValueType ..."));
}

} // namespace
