/*
 * Checks the texts KOVOxaEnumString and GetComponentStringNLS give for the library's enumerations,
 * first with no message catalog, then with a German one loaded from a string. Catalog messages are
 * taken up when the texts are filled, so a catalog has to be loaded before the first translated
 * text is asked for. Values without a message, or with an empty one, stay English. The helpers
 * convert plain integers to the enumeration, which lets the tests pass out-of-range values and
 * flag sums as well.
 */
#include "KOVTestSupport.h"

#include "KOVEnv.h"
#include "KOVMsgCatalog.h"
#include "KOVOxaComponentServices.h"
#include "KOVOxaEnumServices.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

const char* const kCatalog = "KOVOxaEnumTypes";

// ASSERT only leaves this helper, so after a failed load the calling test goes on with English
// texts and fails at its first translated one.
void LoadCatalog(const char* iText) {
  ASSERT_GE(KOVMsgCatalog::LoadMsgCatalogFromText(kCatalog, iText, std::strlen(iText)), 0);
}

// The text starts as "stale" so that a call which leaves its output untouched, or appends to it,
// gives a wrong result instead of passing.
template <class T> std::string Translated(int iValue) {
  KOVUnicodeString text("stale");
  KOVOxaEnumString(T(iValue), text);
  return text.CastToCharPtr();
}

// EXPECT is needed here: the fatal ASSERT macros only compile in functions returning void.
std::string ComponentNLS(int iNumber) {
  KOVUnicodeString text;
  EXPECT_EQ(KOVOxaComponentServices::GetComponentStringNLS(KOVOxaComponent(iNumber), text), S_OK);
  return text.CastToCharPtr();
}

// Every translated text equals the English one, flag joins included, when no catalog exists
// (for texts shorter than the 80 characters that cut the English ones).
template <class T> void ExpectEnglish(int iFrom, int iTo) {
  // Both ends are included, and the ranges below start or end on values without a text of their
  // own as well, so the invalid texts are compared too.
  for (int v = iFrom; v <= iTo; ++v)
    EXPECT_EQ(Translated<T>(v), KOVOxaEnumString(T(v))) << v;
}

TEST(EnumTranslatedText, WithoutCatalogTheEnglishTexts) {
  // The path leads nowhere, so no catalog file can be found. It has to be set before the first
  // text is asked for.
  KOVSetEnv("KOVReffilesPath", "/nonexistent");
  ExpectEnglish<KOVOxaValue>(-1, 23);
  ExpectEnglish<KOVOxaSpace1DType>(0, 3);
  ExpectEnglish<KOVOxaSpace2DType>(0, 4);
  ExpectEnglish<KOVOxaSpace3DType>(0, 3);
  ExpectEnglish<KOVOxaSpaceVectorType>(0, 5);
  ExpectEnglish<KOVOxaMathType>(0, 6);
  ExpectEnglish<KOVOxaListType>(0, 6);
  ExpectEnglish<KOVOxaPosition>(0, 13);
  ExpectEnglish<KOVOxaDataType>(0, 6);
  ExpectEnglish<KOVOxaCompareType>(0, 11);
  ExpectEnglish<KOVOxaRefFrame>(0, 3);
  ExpectEnglish<KOVOxaRefFrameType>(0, 5);
  ExpectEnglish<KOVOxaAggregationMode>(0, 5);
  ExpectEnglish<KOVOxaApplyQualifier>(0, 7);
  ExpectEnglish<KOVOxaSubType>(0, 6);
  ExpectEnglish<KOVOxaBendingType>(0, 4);
  ExpectEnglish<KOVOxaWallType>(0, 4);
  ExpectEnglish<KOVOxaValuesDistributionMode>(0, 14);
  ExpectEnglish<KOVOxaStatus>(0, 12);
  ExpectEnglish<KOVOxaStatus>(512, 513);
  ExpectEnglish<KOVOxaCheckType>(0, 33);
  ExpectEnglish<KOVOxaMeshType>(0, 4);
  ExpectEnglish<KOVOxaComponent>(0, 20);
  ExpectEnglish<KOVOxaComponent>(511, 512);
  // Sums of flags, single flags and a negative value. 59 is 1 + 2 + 8 + 16 + 32, for example,
  // while 7 has one text of its own, as the catalog test shows.
  for (int v : {0, 1, 3, 7, 15, 56, 59, 31488, 32768, -32767})
    EXPECT_EQ(Translated<KOVOxaDof>(v), KOVOxaEnumString(KOVOxaDof(v))) << v;
  EXPECT_EQ(ComponentNLS(12), "C1");
  EXPECT_EQ(ComponentNLS(13), "C2");
  EXPECT_EQ(ComponentNLS(14), "C3");
  EXPECT_EQ(ComponentNLS(11), "All");
}

TEST(EnumTranslatedText, FlagTextsAreNotCut) {
  // Nine flag texts joined by " & " make 130 characters, well past the 80 at which the English
  // form is cut. That is why ExpectEnglish cannot be used for this value.
  EXPECT_EQ(Translated<KOVOxaStatus>(KOVOxaStatusAll),
            "Displayed & External pointer & Deleted & Dead & Isolated & Check & Desactivated & "
            "Linked on an other model & Condensed Mesh Entity");
}

TEST(EnumTranslatedText, CatalogMessagesReplaceTheirSlots) {
  // Only some keys are given, so that neighbouring values show the English text staying in place:
  // 8 becomes "Knoten" while 9 remains "Element".
  LoadCatalog("Component_C2 = \"Komponente 2\";\n"
              "Status_NONE = \"Kein\";\n"
              "Status_DISPLAYED = \"Angezeigt\";\n"
              "Status_EXT_POINTER = \"Externer Zeiger\";\n"
              "Status_INVALID_STATUS = \"Ungueltig\";\n"
              "Dof_BALL_JOIN = \"Kugelgelenk\";\n"
              "Dof_INVALID_DOF = \"Kein FG\";\n"
              "Component_ALL = \"Alle\";\n"
              "Component_C22 = \"K22\";\n"
              "PositionData_POSITIVE = \"Positiv\";\n"
              "ValuesDistributionMode_NEGATIVE = \"Negativ\";\n"
              "CheckType_INVALID_CHECK_TYPE = \"Keine Pruefung\";\n"
              "Value_NODE = \"Knoten\";\n"
              "Value_INVALID_VALUE = \"\";\n");
  EXPECT_EQ(Translated<KOVOxaValue>(8), "Knoten");
  EXPECT_EQ(Translated<KOVOxaValue>(9), "Element");
  // An empty message keeps the English text.
  EXPECT_EQ(Translated<KOVOxaValue>(-3), "Invalid type of value");
  EXPECT_EQ(Translated<KOVOxaStatus>(0), "Kein");
  // 3 is 1 + 2, and each flag is translated before the join.
  EXPECT_EQ(Translated<KOVOxaStatus>(3), "Angezeigt & Externer Zeiger");
  EXPECT_EQ(Translated<KOVOxaStatus>(512), "Ungueltig");
  EXPECT_EQ(Translated<KOVOxaDof>(7), "Kugelgelenk");
  EXPECT_EQ(Translated<KOVOxaDof>(32768), "Kein FG");
  EXPECT_EQ(Translated<KOVOxaComponent>(511), "Alle");
  // 17 is 1 + 16. Only the second part has a message, so an English and a translated text stand in
  // one join.
  EXPECT_EQ(Translated<KOVOxaComponent>(17), "C11 & K22");
  EXPECT_EQ(Translated<KOVOxaCheckType>(0), "Keine Pruefung");
  // Value 0 takes its text from the key PositionData_POSITIVE. Value 1 stays English although the
  // catalog holds ValuesDistributionMode_NEGATIVE, so key prefixes cannot be derived from the type
  // name.
  EXPECT_EQ(Translated<KOVOxaValuesDistributionMode>(0), "Positiv");
  EXPECT_EQ(Translated<KOVOxaValuesDistributionMode>(1), "Negative");
  // Each vector-name key fills its own slot.
  EXPECT_EQ(ComponentNLS(12), "C1");
  EXPECT_EQ(ComponentNLS(13), "Komponente 2");
  EXPECT_EQ(ComponentNLS(14), "C3");
  EXPECT_EQ(ComponentNLS(5), "K22");
  // The catalog is unloaded once the texts are filled, and is not read again.
  EXPECT_TRUE(KOVMsgCatalog::GetCatalogMsg(kCatalog, "Value_NODE").IsEmpty());
  // A second load succeeds, but the text filled earlier stays.
  LoadCatalog("Value_NODE = \"Noeud\";\n");
  EXPECT_EQ(Translated<KOVOxaValue>(8), "Knoten");
}

TEST(EnumTranslatedText, ComponentNLSRange) {
  KOVTestResetErrors();
  KOVUnicodeString text("stale");
  // 15 lies just past C3 (14) and has no vector name. The call fails, empties the stale text and
  // records INVALID_CONDITION.
  EXPECT_EQ(KOVOxaComponentServices::GetComponentStringNLS(KOVOxaComponent(15), text), E_FAIL);
  EXPECT_TRUE(text.IsNull());
  const char* message = nullptr;
  int type = 0;
  const char* second = nullptr;
  EXPECT_EQ(KOVOxaGetLastError(&message, &type, &second), KOVOxaErrorTypeINVALID_CONDITION);
  EXPECT_EQ(KOVOxaComponentServices::GetComponentStringNLS(KOVOxaComponent(-1), text), E_FAIL);
  // The second failure would otherwise stay recorded after this test.
  KOVTestResetErrors();
}

} // namespace
