// The field model's statistics: the record of what it holds, and its text report on the main
// trace.
#include "KOVOxaEnumServices.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelFieldModelInfos.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaTraces.h"

#include <cstring>
#include <sstream>
#include <string>

// Counts what a field model holds in one pass over its data collection, then prints the counts on
// the explicit trace. One DumpStatistic fills a KOVOxaModelFieldModelInfos supplied by the caller;
// the other makes a local record, has the first fill it and formats it line by line. The record
// owns one heap table, the sets per physical type, which Reset frees. The constructor must
// therefore null that pointer before it calls Reset.
KOVOxaModelFieldModelInfos::KOVOxaModelFieldModelInfos() : NumberOfSetPerPhysicalTypes(nullptr) {
  Reset();
}

KOVOxaModelFieldModelInfos::~KOVOxaModelFieldModelInfos() {
  Reset();
}

// Serves construction, destruction and the start of each dump, so one record can be filled
// repeatedly without leaking its table.
void KOVOxaModelFieldModelInfos::Reset() {
  NumberOfSets = NumberOfEntities = NumberOfCharacteristics = NumberOfObjects = 0;
  NumberOfFamilyLinks = NumberOfApplyLinks = NumberOfCharacteristicLinks = 0;
  NumberOfOrphans = NumberOfDetectedOrphans = 0;
  NumberOfSetPhysicalTypes = NumberOfEntityPhysicalTypes = 0;
  NumberOfCharacteristicPhysicalTypes = NumberOfPhysicalTypes = NumberOfDeclaredPhysicalTypes = 0;
  std::memset(NumberOfEntitiesPerCategory, 0, sizeof(NumberOfEntitiesPerCategory));
  std::memset(NumberOfCharacteristicsPerValueType, 0, sizeof(NumberOfCharacteristicsPerValueType));
  std::memset(NumberOfApplyLinksPerPosition, 0, sizeof(NumberOfApplyLinksPerPosition));
  AverageChildrenLinks = AverageParentLinks = AverageApplyToLinks = AverageApplyByLinks = 0.f;
  // The table was sized for the model that was last dumped, so it is given up here rather than
  // zeroed for reuse.
  if (NumberOfSetPerPhysicalTypes) {
    KOVOxaDisplayErrorScope aDisplayOn(1);
    KOVOxaFree(&NumberOfSetPerPhysicalTypes, "NumberOfSetPerPhysicalTypes");
  }
}

namespace {

using ListH = KOVOxaModelRootHandler_KOVOxaModelList;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;

// The apply position an apply-to element counts under: a target's own, a set's SET, a data
// root's by its category; KOVOxaPositionLast for none.
KOVOxaPosition ApplyPositionOf(const KOVOxaModelRoot* iData) {
  // Targets must be recognised first: whatever passes this test is cast to a data root without a
  // further check.
  if (iData->IsAKindOf(KOVOxaModelClassTypeListElementTarget))
    return static_cast<const KOVOxaModelListElementTarget*>(iData)->GetPosition();
  const KOVOxaModelDataRoot* aData = static_cast<const KOVOxaModelDataRoot*>(iData);
  if (aData->GetDataType() == KOVOxaDataTypeSet)
    return KOVOxaPositionSet;
  switch (aData->GetDataCategory()) {
  case KOVOxaValueNode:
    return KOVOxaPositionNode;
  case KOVOxaValueElement:
    return KOVOxaPositionElement;
  case KOVOxaValueGroup:
    return KOVOxaPositionGroup;
  case KOVOxaValueVirtualNode:
    return KOVOxaPositionVirtualNode;
  case KOVOxaValueVirtualElement:
    return KOVOxaPositionVirtualElement;
  // Any other category has no apply position. DumpStatistic takes this result as an error and
  // stops.
  default:
    return KOVOxaPositionLast;
  }
}

} // namespace

// Link totals are gathered from one side only, children lists and apply-to lists, so a link is not
// counted twice. The averages are derived from these totals after the loop. On failure the record
// may be partly filled, and its averages are then still 0.
HRESULT KOVOxaModelFieldModel::DumpStatistic(KOVOxaModelFieldModelInfos& ioModelInfos) const {
  KOVOXA_GUARD;
  char* PhysicalTypeFlag = nullptr;
  {
    KOVOXA_ASSERT(_ModelDataCollection, "_ModelDataCollection");
    const unsigned int n = _ModelDataCollection->GetDataLength();
    // Must precede the allocation below, which overwrites the table pointer; Reset frees the
    // earlier table first.
    ioModelInfos.Reset();
    SetCurrentFieldModel(const_cast<KOVOxaModelFieldModel*>(this));
    const unsigned int L = GetLastPhysicalType();
    ioModelInfos.NumberOfDeclaredPhysicalTypes = L;
    // Both tables are indexed directly by physical type, hence the extra slot: with L = 3 the
    // valid indexes are 0 to 3.
    KOVOXA_MALLOC(PhysicalTypeFlag, char, (int)(L + 1));
    KOVOXA_MALLOC(ioModelInfos.NumberOfSetPerPhysicalTypes, KOVUINT32, (int)(L + 1));
    std::memset(PhysicalTypeFlag, 0, L + 1);
    std::memset(ioModelInfos.NumberOfSetPerPhysicalTypes, 0, (L + 1) * sizeof(KOVUINT32));
    // This count comes from the orphan registry, while NumberOfDetectedOrphans comes from asking
    // each item. The report warns when the two differ.
    if (_ModelOrphanDataHashTable)
      ioModelInfos.NumberOfOrphans = (KOVUINT32)GetNbOrphanModelData();

    // Divisors of the four averages: items with children, items that are not orphans, entities
    // that apply to something and entities something applies to.
    KOVUINT32 aWithChildren = 0, aNotOrphans = 0, aAppliers = 0, aAppliedTo = 0;
    ListH aList;
    RootH aElement;
    for (unsigned int i = 0; i < n; ++i) {
      KOVOxaModelDataRoot* aModelData = (*_ModelDataCollection)[i];
      KOVOXA_ASSERT(aModelData, "!aModelData.IsNull()");
      ++ioModelInfos.NumberOfObjects;
      if (aModelData->IsOrphan())
        ++ioModelInfos.NumberOfDetectedOrphans;
      else
        ++aNotOrphans;
      const int P = aModelData->GetPhysicalType();
      const KOVOxaDataType aType = aModelData->GetDataType();
      // Counts a physical type once, under the data type of the first item met. Three entities of
      // type 5 raise NumberOfEntities by 3 but NumberOfEntityPhysicalTypes by 1.
      if (!PhysicalTypeFlag[P]) {
        PhysicalTypeFlag[P] = 1;
        ++ioModelInfos.NumberOfPhysicalTypes;
        if (aType == KOVOxaDataTypeSet)
          ++ioModelInfos.NumberOfSetPhysicalTypes;
        else if (aType == KOVOxaDataTypeEntity)
          ++ioModelInfos.NumberOfEntityPhysicalTypes;
        else if (aType == KOVOxaDataTypeCharac)
          ++ioModelInfos.NumberOfCharacteristicPhysicalTypes;
      }
      if (aType == KOVOxaDataTypeSet || aType == KOVOxaDataTypeEntity) {
        if (aType == KOVOxaDataTypeSet) {
          ++ioModelInfos.NumberOfSets;
          ++ioModelInfos.NumberOfSetPerPhysicalTypes[P];
        } else {
          ++ioModelInfos.NumberOfEntities;
          // A category beyond the enumeration (the data root keeps 6 bits) has no count.
          const unsigned int aCategory = (unsigned int)aModelData->GetDataCategory();
          if (aCategory < 23)
            ++ioModelInfos.NumberOfEntitiesPerCategory[aCategory];
        }
        // The list may come back null, which counts as no children.
        KOVOXA_CALL(aModelData->GetChildrenList(aList));
        const unsigned int aChildren = aList.IsNull() ? 0 : aList->GetListLength();
        ioModelInfos.NumberOfFamilyLinks += aChildren;
        if (aChildren)
          ++aWithChildren;
      }
      if (aType == KOVOxaDataTypeEntity) {
        // The apply-by list only tells whether the entity is applied to. Its length is not added
        // to the link total, since the same links are counted from the apply-to side.
        KOVOXA_CALL(aModelData->GetApplyList(aList, KOVOxaListTypeApplyBy));
        if (!aList.IsNull() && aList->GetListLength())
          ++aAppliedTo;
        KOVOXA_CALL(aModelData->GetApplyList(aList, KOVOxaListTypeApplyTo));
        const unsigned int aApplied = aList.IsNull() ? 0 : aList->GetListLength();
        ioModelInfos.NumberOfApplyLinks += aApplied;
        if (aApplied)
          ++aAppliers;
        for (unsigned int e = 0; e < aApplied; ++e) {
          // The list keeps its own cursor: First places it for element 0 and Next moves it on, so
          // the elements must be taken in order.
          e ? aList->Next(aElement) : aList->First(aElement);
          const KOVOxaPosition ApplyPosition =
              aElement.IsNull() ? KOVOxaPositionLast : ApplyPositionOf(aElement.GetAccess());
          // A null element or one without a position fails the whole dump, which also keeps
          // KOVOxaPositionLast from being used as an index below.
          KOVOXA_CHECK(ApplyPosition == KOVOxaPositionLast, KOVOxaErrorTypeINVALID_CONDITION,
                       "ApplyPosition == KOVOxaPositionLast");
          ++ioModelInfos.NumberOfApplyLinksPerPosition[ApplyPosition];
        }
      } else if (aType == KOVOxaDataTypeCharac) {
        ++ioModelInfos.NumberOfCharacteristics;
        const KOVOxaValue aValueType = aModelData->GetDataValueType();
        // The unsigned cast turns a negative value into a large one, so a single comparison guards
        // both ends of the table.
        if ((unsigned int)aValueType < 23)
          ++ioModelInfos.NumberOfCharacteristicsPerValueType[aValueType];
        // The range test relies on the order of the KOVOxaValue enumerators: one inserted between
        // these two would be counted as a link.
        if (aValueType >= KOVOxaValueNode && aValueType <= KOVOxaValueBoundaryCondition)
          ++ioModelInfos.NumberOfCharacteristicLinks;
      }
    }
    // Averages cover only the items that have such links. Two sets with 4 and 2 children give 6 /
    // 2 = 3, however many childless items exist. A zero divisor leaves the 0 set by Reset.
    if (aWithChildren)
      ioModelInfos.AverageChildrenLinks = (float)ioModelInfos.NumberOfFamilyLinks / aWithChildren;
    // Uses the same link total seen from the children: 6 links shared by 5 items that are not
    // orphans give 1.2 parents each.
    if (aNotOrphans)
      ioModelInfos.AverageParentLinks = (float)ioModelInfos.NumberOfFamilyLinks / aNotOrphans;
    if (aAppliers)
      ioModelInfos.AverageApplyToLinks = (float)ioModelInfos.NumberOfApplyLinks / aAppliers;
    if (aAppliedTo)
      ioModelInfos.AverageApplyByLinks = (float)ioModelInfos.NumberOfApplyLinks / aAppliedTo;
    // Only the working flags are freed here; the table of sets stays with the record.
    KOVOXA_FREE(PhysicalTypeFlag);
  }
  return S_OK;
  // A failure in the loop arrives with the flags still allocated. The pointer is declared outside
  // the block and starts null, so it can be tested here.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (PhysicalTypeFlag) {
    KOVOxaDisplayErrorScope aDisplayOn(1);
    KOVOxaFree(&PhysicalTypeFlag, "PhysicalTypeFlag");
  }
  KOVOXA_EXIT_END
  return E_FAIL;
}

namespace {

// The "    - text : count" lines of the non-zero counts of one table.
template <class T>
void WriteCounts(std::ostringstream& ioReport, const char* iHeading, const KOVUINT32* iCounts,
                 int iCount) {
  // The heading is written even when every count is zero and no line follows it.
  ioReport << "\n" << iHeading << "\n";
  for (int i = 0; i < iCount; ++i)
    if (iCounts[i])
      ioReport << "    - " << KOVOxaEnumString((T)i) << " : " << iCounts[i] << "\n";
}

} // namespace

HRESULT KOVOxaModelFieldModel::DumpStatistic() const {
  // With the trace off the collection is not walked at all, and the call still succeeds.
  if (!Tra_OXATraceExpli.TraIsActive())
    return S_OK;
  KOVOXA_GUARD;
  {
    KOVOxaModelFieldModelInfos infos;
    KOVOXA_CALL(DumpStatistic(infos));
    std::ostringstream report;
    report << "******************** Model statistics ********************\n"
           << "==========================================================\n"
           << " * Total number of sets            : " << infos.NumberOfSets << "\n"
           << " * Total number of entities        : " << infos.NumberOfEntities << "\n"
           << " * Total number of characteristics : " << infos.NumberOfCharacteristics << "\n"
           << " * Total number of objects         : " << infos.NumberOfObjects << "\n"
           << " * Total number of orphan objects  : " << infos.NumberOfOrphans << "\n";
    if (infos.NumberOfOrphans != infos.NumberOfDetectedOrphans)
      report << " ***************** WARNING ***************** \n"
             << " * Total number of detected orphan objects : " << infos.NumberOfDetectedOrphans
             << "\n";
    report << "\n"
           << " * Total number of family links         : " << infos.NumberOfFamilyLinks << "\n"
           << " * Total number of apply links          : " << infos.NumberOfApplyLinks << "\n"
           << " * Total number of characteristic links : " << infos.NumberOfCharacteristicLinks
           << "\n\n"
           << " * Number of different set physical types            : "
           << infos.NumberOfSetPhysicalTypes << "\n"
           << " * Number of different entity physical types         : "
           << infos.NumberOfEntityPhysicalTypes << "\n"
           << " * Number of different characteristic physical types : "
           << infos.NumberOfCharacteristicPhysicalTypes << "\n"
           << " * Total number of different physical types          : "
           << infos.NumberOfPhysicalTypes << "\n"
           << " * Total number of declared physical types           : "
           << infos.NumberOfDeclaredPhysicalTypes << "\n";
    WriteCounts<KOVOxaValue>(
        report, " * Number of entities per category :", infos.NumberOfEntitiesPerCategory, 22);
    WriteCounts<KOVOxaValue>(report, " * Number of characteristics per value type :",
                             infos.NumberOfCharacteristicsPerValueType, 22);
    WriteCounts<KOVOxaPosition>(
        report, " * Number of apply links per position :", infos.NumberOfApplyLinksPerPosition, 13);
    report << "\n * Average number of links per list type :\n";
    const struct {
      KOVOxaListType Type;
      float Value;
    } averages[] = {{KOVOxaListTypeParent, infos.AverageParentLinks},
                    {KOVOxaListTypeChild, infos.AverageChildrenLinks},
                    {KOVOxaListTypeApplyBy, infos.AverageApplyByLinks},
                    {KOVOxaListTypeApplyTo, infos.AverageApplyToLinks}};
    // An average of 0 means that no such link was found, so its line is left out.
    for (const auto& average : averages)
      if (average.Value != 0.f)
        report << "    - " << KOVOxaEnumString(average.Type) << " : " << average.Value << "\n";
    report << "\n";
    // The trace takes one line per call, so the finished text is split again; blank lines come out
    // as empty trace lines.
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);)
      Tra_OXATraceExpli.TraPutLN(line.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The collection must exist: it is used here without a test.
void KOVOxaModelFieldModel::DumpModelDataCollectionStatistics() {
  _ModelDataCollection->DumpStatistics();
}
