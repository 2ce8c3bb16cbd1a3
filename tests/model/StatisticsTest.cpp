// Model statistics, their report on the main trace, and the class-size report, checked against a
// model whose contents the test knows.
#include "DataRootTestSupport.h"

#include "KOVOxaEnumServices.h"
#include "KOVOxaModelClassTypeSize.h"
#include "KOVOxaModelFieldModelInfos.h"
#include "KOVTrace.h"

#include <sstream>
#include <string>

namespace {

// A small model is built through the model's own factory, then DumpStatistic is called either to
// fill a structure or to write a report. The Make helpers create and attach items, Apply links
// them, and BuildKnownModel combines both, so it has to run before statistics are taken. The
// written reports go to a trace that tests switch on with the OXATraceExpli flag and read through
// a KOVTraceCapture, which must be alive when the report is written. That flag is state outside
// the fixture, so TearDown switches it off after each test.
class StatisticsFixture : public DataRootFixture {
protected:
  void TearDown() override {
    KOVTraControle("OXATraceExpli").TraPutFlg(0);
    DataRootFixture::TearDown();
  }
  const KOVOxaModelFactory& Factory() { return _Model->GetModelDataFactory(); }
  // The last argument is 1 only for a set without a parent, so S1 is created with it and S2 and S3
  // are not. The check is EXPECT_EQ because the ASSERT macros need a function returning void;
  // after a failure the test carries on with whatever handle came back.
  DataH MakeSet(int iType, const DataH& iParent) {
    DataH out;
    EXPECT_EQ(S_OK, Factory().CreateSet(iType, KOVOxaValueSet, iParent, out, 0, iParent.IsNull()));
    return out;
  }
  DataH MakeEntity(int iType, KOVOxaValue iCategory, const DataH& iParent) {
    DataH out;
    EXPECT_EQ(S_OK, Factory().CreateEntity(iType, iCategory, iParent, out, 0, 0));
    return out;
  }
  // Every characteristic gets physical type 8, so two of them still count as one characteristic
  // physical type.
  DataH MakeCharac(KOVOxaValue iValueType, const DataH& iParent) {
    DataH out;
    EXPECT_EQ(S_OK, Factory().CreateCharac(8, iValueType, KOVOxaMathTypeScalar, 1, 1,
                                           KOVOxaValuesDistributionModeLast, iParent, out, 0, 0));
    return out;
  }
  // Records one application on both sides: the applier creates the element, then the applied item
  // enters that same element in its own list.
  static void Apply(const DataH& iApplier, DataH iApplied, KOVOxaPosition iPosition) {
    ElemH element;
    // The category picks the class to cast to. static_cast verifies nothing at run time, so the
    // applier must be a group or another entity, never a set.
    HRESULT result = iApplier->GetDataCategory() == KOVOxaValueGroup
                         ? static_cast<KOVOxaModelDataRootGroup*>(iApplier.GetAccess())
                               ->AddApplyTo(iApplied, -1, iPosition, element)
                         : static_cast<KOVOxaModelDataRootEntity*>(iApplier.GetAccess())
                               ->AddApplyTo(iApplied, -1, iPosition, element);
    ASSERT_EQ(S_OK, result);
    ASSERT_EQ(S_OK, iApplied->AddInApplyByList(iApplier.GetAccess(), element.GetAccess()));
  }
  // S1 (orphan, type 5) holds S2 (5), S3 (30, the last type) and group G (7); S2 holds node E1
  // (9) and element E2 (6); E1 holds a double, E2 a node characteristic. G applies to E1 and
  // S2, E2 to E1.
  void BuildKnownModel() {
    // Parents come before children, since each call attaches the new item to a handle that must
    // already be filled.
    DataH s1 = MakeSet(5, DataH()), s2 = MakeSet(5, s1);
    MakeSet(30, s1);
    DataH g = MakeEntity(7, KOVOxaValueGroup, s1);
    DataH e1 = MakeEntity(9, KOVOxaValueNode, s2), e2 = MakeEntity(6, KOVOxaValueElement, s2);
    MakeCharac(KOVOxaValueDouble, e1);
    MakeCharac(KOVOxaValueNode, e2);
    Apply(g, e1, KOVOxaPositionNode);
    Apply(g, s2, KOVOxaPositionSet);
    Apply(e2, e1, KOVOxaPositionNode);
  }
};

TEST_F(StatisticsFixture, CountsOfAKnownModel) {
  BuildKnownModel();
  KOVOxaModelFieldModelInfos infos;
  ASSERT_EQ(S_OK, _Model->DumpStatistic(infos));
  EXPECT_EQ(3u, infos.NumberOfSets);
  EXPECT_EQ(3u, infos.NumberOfEntities);
  EXPECT_EQ(2u, infos.NumberOfCharacteristics);
  // 3 sets, 3 entities and 2 characteristics.
  EXPECT_EQ(8u, infos.NumberOfObjects);
  // S1 holds three items, S2 two, and E1 and E2 one characteristic each: 3 + 2 + 1 + 1.
  EXPECT_EQ(7u, infos.NumberOfFamilyLinks);
  EXPECT_EQ(3u, infos.NumberOfApplyLinks);
  EXPECT_EQ(1u, infos.NumberOfCharacteristicLinks);
  EXPECT_EQ(1u, infos.NumberOfOrphans);
  EXPECT_EQ(1u, infos.NumberOfDetectedOrphans);
  EXPECT_EQ(2u, infos.NumberOfSetPhysicalTypes);
  EXPECT_EQ(3u, infos.NumberOfEntityPhysicalTypes);
  EXPECT_EQ(1u, infos.NumberOfCharacteristicPhysicalTypes);
  // Sets use types 5 and 30, entities 6, 7 and 9, characteristics 8. No type is shared between
  // kinds, so the total is the plain sum 2 + 3 + 1.
  EXPECT_EQ(6u, infos.NumberOfPhysicalTypes);
  EXPECT_EQ(30u, infos.NumberOfDeclaredPhysicalTypes);
  // The per-type table is reached through a pointer, so the test stops here if it is null instead
  // of reading through it below.
  ASSERT_NE(nullptr, infos.NumberOfSetPerPhysicalTypes);
  EXPECT_EQ(2u, infos.NumberOfSetPerPhysicalTypes[5]);
  // The table is indexed by the physical type itself, so with 30 declared types it needs a slot
  // 30, one more than a zero-based table of 30.
  EXPECT_EQ(1u, infos.NumberOfSetPerPhysicalTypes[30]);
  EXPECT_EQ(1u, infos.NumberOfEntitiesPerCategory[KOVOxaValueNode]);
  EXPECT_EQ(1u, infos.NumberOfEntitiesPerCategory[KOVOxaValueElement]);
  EXPECT_EQ(1u, infos.NumberOfEntitiesPerCategory[KOVOxaValueGroup]);
  EXPECT_EQ(1u, infos.NumberOfCharacteristicsPerValueType[KOVOxaValueDouble]);
  EXPECT_EQ(1u, infos.NumberOfCharacteristicsPerValueType[KOVOxaValueNode]);
  EXPECT_EQ(2u, infos.NumberOfApplyLinksPerPosition[KOVOxaPositionNode]);
  EXPECT_EQ(1u, infos.NumberOfApplyLinksPerPosition[KOVOxaPositionSet]);
  // The divisor is the number of items that have children (S1, S2, E1 and E2), not all 8 objects.
  EXPECT_FLOAT_EQ(7.f / 4, infos.AverageChildrenLinks);
  EXPECT_FLOAT_EQ(1.f, infos.AverageParentLinks);
  // Three applications shared by two appliers: G has two and E2 has one.
  EXPECT_FLOAT_EQ(1.5f, infos.AverageApplyToLinks);
  EXPECT_FLOAT_EQ(3.f, infos.AverageApplyByLinks);
  // A second fill starts from zero.
  ASSERT_EQ(S_OK, _Model->DumpStatistic(infos));
  // Adding to the first fill would give 16.
  EXPECT_EQ(8u, infos.NumberOfObjects);
  infos.Reset();
  EXPECT_EQ(nullptr, infos.NumberOfSetPerPhysicalTypes);
  EXPECT_EQ(0u, infos.NumberOfObjects);
}

TEST_F(StatisticsFixture, ReportOfAKnownModel) {
  BuildKnownModel();
  // The overload without an argument writes only while this flag is set.
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  ASSERT_EQ(S_OK, _Model->DumpStatistic());
  // The whole text is compared, so spacing and row order matter as much as the numbers.
  // Categories, value types and positions with a zero count get no row, and averages print without
  // trailing zeros, as in 1 and 1.75. Labels come from KOVOxaEnumString, so the test does not fix
  // their wording.
  std::ostringstream expected;
  expected << "******************** Model statistics ********************\n"
           << "==========================================================\n"
           << " * Total number of sets            : 3\n"
           << " * Total number of entities        : 3\n"
           << " * Total number of characteristics : 2\n"
           << " * Total number of objects         : 8\n"
           << " * Total number of orphan objects  : 1\n"
           << "\n"
           << " * Total number of family links         : 7\n"
           << " * Total number of apply links          : 3\n"
           << " * Total number of characteristic links : 1\n"
           << "\n"
           << " * Number of different set physical types            : 2\n"
           << " * Number of different entity physical types         : 3\n"
           << " * Number of different characteristic physical types : 1\n"
           << " * Total number of different physical types          : 6\n"
           << " * Total number of declared physical types           : 30\n"
           << "\n * Number of entities per category :\n"
           << "    - " << KOVOxaEnumString(KOVOxaValueNode) << " : 1\n"
           << "    - " << KOVOxaEnumString(KOVOxaValueElement) << " : 1\n"
           << "    - " << KOVOxaEnumString(KOVOxaValueGroup) << " : 1\n"
           << "\n * Number of characteristics per value type :\n"
           << "    - " << KOVOxaEnumString(KOVOxaValueDouble) << " : 1\n"
           << "    - " << KOVOxaEnumString(KOVOxaValueNode) << " : 1\n"
           << "\n * Number of apply links per position :\n"
           << "    - " << KOVOxaEnumString(KOVOxaPositionNode) << " : 2\n"
           << "    - " << KOVOxaEnumString(KOVOxaPositionSet) << " : 1\n"
           << "\n * Average number of links per list type :\n"
           << "    - " << KOVOxaEnumString(KOVOxaListTypeParent) << " : 1\n"
           << "    - " << KOVOxaEnumString(KOVOxaListTypeChild) << " : 1.75\n"
           << "    - " << KOVOxaEnumString(KOVOxaListTypeApplyBy) << " : 3\n"
           << "    - " << KOVOxaEnumString(KOVOxaListTypeApplyTo) << " : 1.5\n"
           << "\n";
  EXPECT_EQ(expected.str(), capture.Text());
}

TEST_F(StatisticsFixture, EmptyModelAndSilentTrace) {
  KOVOxaModelFieldModelInfos infos;
  ASSERT_EQ(S_OK, _Model->DumpStatistic(infos));
  EXPECT_EQ(0u, infos.NumberOfObjects);
  EXPECT_EQ(0u, infos.NumberOfOrphans);
  // With no links the average is a plain 0, not the NaN that 0 / 0 would give in floating point.
  EXPECT_EQ(0.f, infos.AverageParentLinks);
  // This figure comes from the model's declared range of types, so it stays 30 with no items.
  EXPECT_EQ(30u, infos.NumberOfDeclaredPhysicalTypes);
  {
    // The inner block ends this capture before the second one starts.
    KOVTraceCapture capture;
    // A silent trace is not an error: the call still succeeds and writes nothing.
    EXPECT_EQ(S_OK, _Model->DumpStatistic());
    EXPECT_EQ("", capture.Text());
  }
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  ASSERT_EQ(S_OK, _Model->DumpStatistic());
  // Every heading stands with nothing under it.
  const std::string text = capture.Text();
  // The blank line straight after the heading shows that no row was written between the two
  // sections.
  EXPECT_NE(std::string::npos,
            text.find(" * Number of entities per category :\n\n * Number of characteristics"));
  EXPECT_NE(std::string::npos,
            text.find(" * Number of apply links per position :\n\n * Average number of links "
                      "per list type :\n\n"));
  EXPECT_EQ(std::string::npos, text.find("    - "));
}

TEST_F(StatisticsFixture, ClassSizeReport) {
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  KOVTraceCapture capture;
  KOVOxaModelClassTypeSize::KOVOxaModelClassTypeDumpSizeStat();
  const std::string text = capture.Text();
  const std::string stars(73, '*');
  // Position 0 means the report starts with this text. The literal 48 pins the size of
  // KOVOxaModelDataRoot, so a change to its layout that alters the size has to be reflected here.
  EXPECT_EQ(0u, text.find(stars + "\n****************** KOVOxaModelClassTypeSize Statistic "
                                  "*******************\n- KOVOxaModelDataRoot\n    Class/Instance "
                                  "Size(48 /48 )\n- KOVOxaModelDataRootSet\n"));
  int classes = 0;
  std::istringstream lines(text);
  // rfind with position 0 can match only at the start of the line, so this is a prefix test, and
  // each match adds 1.
  for (std::string line; std::getline(lines, line);)
    classes += line.rfind("- KOVOxa", 0) == 0;
  EXPECT_EQ(21, classes);
  EXPECT_NE(std::string::npos, text.find("- KOVOxaModelListWeakTargetUnRealized\n"));
  // The closing line of 73 stars and its two newlines take 75 characters, so the last match must
  // start exactly 75 before the end.
  EXPECT_EQ(text.size() - stars.size() - 2, text.rfind(stars + "\n\n"));
  // The scratch model is gone; the case's own model is untouched.
  EXPECT_EQ(0u, _Model->GetNbDataInCollection());
}

} // namespace

namespace {

// 40 fits in 6 bits, whose highest value is 63, but lies past the last table index, 22. The entity
// must therefore appear in the total and in no per-category slot.
TEST_F(StatisticsFixture, ACategoryBeyondTheEnumerationHasNoCount) {
  // The data root keeps 6 bits of category; the table counts the enumeration's 23.
  MakeEntity(2, (KOVOxaValue)40, DataH());
  KOVOxaModelFieldModelInfos infos;
  ASSERT_EQ(S_OK, _Model->DumpStatistic(infos));
  EXPECT_EQ(1u, infos.NumberOfEntities);
  // The other table is checked too, so a count that strayed into it would also show.
  for (KOVUINT32 count : infos.NumberOfCharacteristicsPerValueType)
    EXPECT_EQ(0u, count);
  for (KOVUINT32 count : infos.NumberOfEntitiesPerCategory)
    EXPECT_EQ(0u, count);
}

} // namespace
