#pragma once
// Compares two field models item by item (matched by data tag) and relation by relation, the
// way a model stream is expected to carry them, and lists every difference in words. Header
// only, so that the tests and the example program share it.
//
//   KOVModelComparison c = KOVCompareModels(written, read, options);
//   EXPECT_TRUE(c.Equal()) << c.Report();
//   std::printf("%s\n", c.Summary().c_str());   // what was checked, counted per kind
//
// What is compared: the last data tag; per item the data type, physical type, category, status
// flags, sequence number, solver and user names, user number, feature infos, orphan mark, a
// node's or element's mesh number (through the model's mesh provider) and a combined entity's
// set; per characteristic its head (value type, mathematical type, dimension, count,
// distribution mode) and its values (every value type: the bytes of plain values, the tags of
// pointed items, a collector through the plug-in's content); the children in order; the
// apply-to targets with their position numbers and qualifiers, linked models by the assembly
// tags that lead to them; a proxy's designated tag and linked model; an expression entity's
// object through the plug-in's content, and which entities share it.
//
// What the stored format does not carry, and is therefore not compared:
//  - a characteristic's user name, user number and feature infos (its record has none);
//  - the position of each apply-to target: a list stores one position, that of its first
//    element, so only the list's position is compared;
//  - feature infos with a zero part (written as none), and the feature pointer;
//  - an expression object that says it cannot be streamed (written as no expression);
//  - the displayed flag (a read item is never displayed);
//  - whether a proxy is realised (the reading host realises it), and an item's role as
//    designated by proxies of other models: it is written as a plain item, and its
//    ExternalLinked and ExtPointer flags are not compared;
//  - apply-by lists: rebuilt from the apply-to lists read, and those of appliers in other
//    models stay with those models;
//  - the orphan registry as such (the writer marks every item without a live parent an
//    orphan, whether or not its creator registered it): the per-item orphan mark is compared;
//  - the external tag of a combined entity of category node or element (its set, or its mesh
//    datum once the mesh is bound): its record holds neither;
//  - the collectors mark, which the reader sets on every collector characteristic it reads;
//  - group contents and user lists, which live outside the stored items.
// What the writer never writes, and is skipped in the written model:
//  - dead items, dead children and dead apply-to targets;
//  - pointer characteristics other than streamable collectors (physical type 16), every
//    characteristic of physical type 17 and, given the rules, every characteristic whose
//    physical type the rules make a pointer (all held back and not written);
//  - node and element proxies that nothing live applies to, but for a node proxy whose link
//    keeps mesh data (written condensed).
#include "KOVIZynMeshProvider.h"
#include "KOVOxaErrors.h"
#include "KOVOxaExplicitTag.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalLinkManager.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelListElementTarget.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaValueSize.h"
#include "KOVZynSequenceOfInt.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct KOVModelComparisonOptions {
  // The rules the written model was streamed with: characteristics whose physical type they
  // make a pointer are not written. Null: only the built-in types are known.
  const KOVOxaPhysicalDescriptionDirectory* Rules = nullptr;
  // The content of a plug-in object (collector or expression) as text; null compares only
  // whether there is one.
  std::function<std::string(KOVOxaModelExternalData*)> PlugInContent;
  // The second model was read by engine R000, which makes a node proxy written condensed (its
  // link keeping mesh data) a plain node of its own mesh: the link goes, the mesh number stays.
  bool CondensedProxiesLocal = false;
};

struct KOVModelComparison {
  std::vector<std::string> Differences;
  // Counts per kind of what was compared ("sets", "children", ...), in name order.
  std::map<std::string, unsigned> Checked;

  bool Equal() const { return Differences.empty(); }
  std::string Report() const {
    std::string text;
    for (const std::string& d : Differences)
      text += d + "\n";
    return text;
  }
  std::string Summary() const {
    std::string text;
    for (const auto& kind : Checked)
      text += (text.empty() ? "" : ", ") + std::to_string(kind.second) + " " + kind.first;
    return text;
  }
};

namespace KOVModelComparisonDetail {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;
using RootH = KOVOxaModelRootHandler_KOVOxaModelRoot;
using ListH = KOVOxaModelRootHandler_KOVOxaModelList;

// Switches error recording off for a look-up that may fail; the comparison records nothing.
struct Quiet {
  Quiet() : _Previous(KOVOxaDisplayError(0)) {}
  ~Quiet() { KOVOxaDisplayError(_Previous); }
  int _Previous;
};

inline std::string Text(const char* iText) {
  return iText ? iText : "";
}

// The assembly tags of a linked model ID, as "[1 2]"; "[?id]" when the manager has none.
inline std::string LinkedModel(const KOVOxaModelFieldModel& iModel, int iModelID) {
  KOVZynSequenceOfInt tags;
  Quiet quiet;
  if (FAILED(iModel.GetLinkManager()->GetAssemblyTagsByIndex(iModelID, tags)))
    return "[?" + std::to_string(iModelID) + "]";
  std::string text = "[";
  for (int i = 0; i < tags.Size(); ++i)
    text += (i ? " " : "") + std::to_string(tags[(unsigned)i]);
  return text + "]";
}

inline bool IsPointerHeldBack(const KOVModelComparisonOptions& iOptions, int iPhysicalType) {
  if (!iOptions.Rules)
    return false;
  KOVOxaValue valueType = KOVOxaValueLast;
  Quiet quiet;
  return SUCCEEDED(iOptions.Rules->GetPhysicalTypeValueType(iPhysicalType, valueType)) &&
         valueType == KOVOxaValuePointer;
}

inline KOVOxaModelExternalData* Collector(const KOVOxaModelDataRootCharac& iCharac) {
  const void* first = nullptr;
  Quiet quiet;
  if (FAILED(iCharac.GetValues(first)))
    return nullptr;
  return static_cast<KOVOxaModelExternalData*>(const_cast<void*>(first));
}

inline bool HasLiveElement(ListH iList) {
  if (iList.IsNull())
    return false;
  RootH first;
  iList->FirstNotDead(first);
  return !first.IsNull();
}

// A node proxy whose link keeps mesh data of its own (a datum, or a number before the mesh is
// bound): written with the condensed-mesh flag.
inline bool IsCondensed(const KOVOxaModelDataRoot& iItem) {
  if (!iItem.IsProxy() || iItem.GetDataCategory() != KOVOxaValueNode)
    return false;
  int kept = -1;
  Quiet quiet;
  return SUCCEEDED(iItem.GetExternalTag(kept)) && kept != -1 && kept != 0;
}

// Whether the writer writes the item at all.
inline bool IsWritten(const KOVOxaModelDataRoot& iItem, const KOVModelComparisonOptions& iOptions) {
  if (iItem.IsDead())
    return false;
  const KOVOxaDataType dataType = iItem.GetDataType();
  if (dataType == KOVOxaDataTypeEntity && iItem.IsProxy()) {
    const KOVOxaValue category = iItem.GetDataCategory();
    if (category != KOVOxaValueNode && category != KOVOxaValueElement)
      return true;
    if (IsCondensed(iItem))
      return true;
    ListH by;
    Quiet quiet;
    return SUCCEEDED(iItem.GetApplyList(by, KOVOxaListTypeApplyBy)) && HasLiveElement(by);
  }
  if (dataType != KOVOxaDataTypeCharac)
    return dataType == KOVOxaDataTypeSet || dataType == KOVOxaDataTypeEntity;
  const int physicalType = iItem.GetPhysicalType();
  if (physicalType == KOVOxaPhysicalTypeEntityCollectorPtr ||
      (IsPointerHeldBack(iOptions, physicalType) &&
       physicalType != KOVOxaPhysicalTypeCharacCollectorPtr))
    return false;
  const KOVOxaModelDataRootCharac* charac = iItem.GetModelCharacteristic();
  if (charac->GetDataValueType() != KOVOxaValuePointer)
    return true;
  if (physicalType != KOVOxaPhysicalTypeCharacCollectorPtr)
    return false;
  const KOVOxaModelExternalData* collector = Collector(*charac);
  return collector && collector->IsStreamable();
}

class Walker {
public:
  Walker(const KOVOxaModelFieldModel& iExpected, const KOVOxaModelFieldModel& iActual,
         const KOVModelComparisonOptions& iOptions, KOVModelComparison& ioResult)
      : _Expected(iExpected), _Actual(iActual), _Options(iOptions), _Result(ioResult) {}

  void Run() {
    std::map<unsigned, KOVOxaModelDataRoot*> expected = Written(_Expected, true);
    std::map<unsigned, KOVOxaModelDataRoot*> actual = Written(_Actual, false);
    // An item of both models that is not written (two models built alike) is no difference.
    const std::map<unsigned, KOVOxaModelDataRoot*> expectedLive = Written(_Expected, false);
    for (const auto& item : expectedLive)
      if (!expected.count(item.first) && actual.count(item.first) &&
          !IsWritten(*actual[item.first], _Options))
        actual.erase(item.first);
    for (const auto& item : expected) {
      auto found = actual.find(item.first);
      if (found == actual.end()) {
        Differ(item.first, "missing from the second model");
        continue;
      }
      CompareItem(*item.second, *found->second);
    }
    for (const auto& item : actual)
      if (!expected.count(item.first))
        Differ(item.first, "only in the second model");
    // Asked without increment, the last data tag is only read.
    KOVOxaModelFieldModel& expectedModel = const_cast<KOVOxaModelFieldModel&>(_Expected);
    KOVOxaModelFieldModel& actualModel = const_cast<KOVOxaModelFieldModel&>(_Actual);
    const unsigned lastExpected = expectedModel.GetModelDataLastTag(0);
    const unsigned lastActual = actualModel.GetModelDataLastTag(0);
    if (lastExpected != lastActual)
      _Result.Differences.push_back("last data tag: " + std::to_string(lastExpected) +
                                    " != " + std::to_string(lastActual));
  }

private:
  // The items of a model by tag: those the writer writes (iWrittenOnly), or every live one.
  std::map<unsigned, KOVOxaModelDataRoot*> Written(const KOVOxaModelFieldModel& iModel,
                                                   bool iWrittenOnly) {
    std::map<unsigned, KOVOxaModelDataRoot*> items;
    for (unsigned i = 0; i < iModel.GetNbDataInCollection(); ++i) {
      DataH item;
      Quiet quiet;
      if (FAILED(iModel.GetDataInCollection((int)i, item)) || item.IsNull())
        continue;
      if (iWrittenOnly ? !IsWritten(*item, _Options) : item->IsDead())
        continue;
      items[item->GetDataTag()] = item.GetAccess();
    }
    return items;
  }

  void Differ(unsigned iTag, const std::string& iWhat) {
    _Result.Differences.push_back("item " + std::to_string(iTag) + ": " + iWhat);
  }
  template <class T>
  void Field(unsigned iTag, const char* iName, const T& iExpected, const T& iActual) {
    if (iExpected == iActual)
      return;
    std::ostringstream text;
    text << iName << " " << iExpected << " != " << iActual;
    Differ(iTag, text.str());
  }
  void Count(const char* iKind, unsigned iNumber = 1) { _Result.Checked[iKind] += iNumber; }

  // The status bits that a stream carries for the item; iUnlinked also leaves out the link flags
  // (of an item pointed by proxies: what it keeps in its link, a mesh datum for instance, is
  // the link's).
  static unsigned StoredStatus(const KOVOxaModelDataRoot& iItem, bool iUnlinked) {
    unsigned status = (unsigned)iItem.GetDataStatus() & KOVOxaModelDataRootStatusMask;
    status &= ~(unsigned)KOVOxaStatusDisplayed;
    if (iUnlinked)
      status &= ~(unsigned)(KOVOxaStatusExternalLinked | KOVOxaStatusExtPointer);
    return status;
  }

  void CompareItem(const KOVOxaModelDataRoot& iExpected, const KOVOxaModelDataRoot& iActual) {
    const unsigned tag = iExpected.GetDataTag();
    const KOVOxaDataType dataType = iExpected.GetDataType();
    Count(dataType == KOVOxaDataTypeSet      ? "sets"
          : dataType == KOVOxaDataTypeEntity ? "entities"
                                             : "characteristics");
    Field(tag, "data type", (int)dataType, (int)iActual.GetDataType());
    if (dataType != iActual.GetDataType())
      return;
    Field(tag, "physical type", iExpected.GetPhysicalType(), iActual.GetPhysicalType());
    const bool localised = _Options.CondensedProxiesLocal && IsCondensed(iExpected);
    const unsigned unlinked = localised ? ~(unsigned)KOVOxaStatusExternalLinked : ~0u;
    const bool pointed = !iExpected.IsProxy() && iExpected.IsPointedByProxy();
    Field(tag, "status", StoredStatus(iExpected, pointed) & unlinked,
          StoredStatus(iActual, pointed));
    Field(tag, "sequence number", iExpected.GetDataSeqNumber(), iActual.GetDataSeqNumber());
    Field(tag, "solver name", Text(iExpected.GetDataSolverName()),
          Text(iActual.GetDataSolverName()));
    Field(tag, "orphan mark", (int)iExpected.HadParentNotDead(), (int)iActual.HadParentNotDead());
    if (dataType == KOVOxaDataTypeCharac) {
      CompareCharac(tag, *iExpected.GetModelCharacteristic(), *iActual.GetModelCharacteristic());
      return;
    }
    Field(tag, "category", (int)iExpected.GetDataCategory(), (int)iActual.GetDataCategory());
    Field(tag, "user name", Text(iExpected.GetDataUserName()), Text(iActual.GetDataUserName()));
    Field(tag, "user number", iExpected.GetDataUserNumber(), iActual.GetDataUserNumber());
    Field(tag, "feature infos", Feature(iExpected), Feature(iActual));
    const KOVOxaValue category = iExpected.GetDataCategory();
    if (dataType == KOVOxaDataTypeEntity &&
        (category == KOVOxaValueNode || category == KOVOxaValueElement)) {
      if (!iExpected.IsACombinedEntity())
        Field(tag, "mesh tag", MeshTag(_Expected, iExpected), MeshTag(_Actual, iActual));
    } else
      Field(tag, "external tag", ExternalTag(iExpected), ExternalTag(iActual));
    Field(tag, "proxy of", localised ? std::string("nothing") : Designated(_Expected, iExpected),
          Designated(_Actual, iActual));
    if (iExpected.IsProxy())
      Count(IsCondensed(iExpected) ? "condensed node proxies" : "proxies");
    if (dataType == KOVOxaDataTypeEntity && iExpected.GetDataCategory() == KOVOxaValueIExpression) {
      Field(tag, "expression", Expression(iExpected, _ExpectedOwners),
            Expression(iActual, _ActualOwners));
      Count("expressions");
    }
    CompareChildren(tag, iExpected, iActual);
    if (dataType == KOVOxaDataTypeEntity)
      CompareApplyTo(tag, iExpected, iActual);
  }

  static std::string Feature(const KOVOxaModelDataRoot& iItem) {
    short feature = 0;
    unsigned info = 0;
    Quiet quiet;
    if (FAILED(iItem.GetFeatureInfos(feature, info)) || !feature || !info)
      return "none";
    return std::to_string(feature) + "/" + std::to_string(info);
  }

  // The tag an item keeps in its external data: a mesh tag, a combined entity's set. Items that
  // hold a pointer there instead (proxies, expressions) have none to compare.
  static int ExternalTag(const KOVOxaModelDataRoot& iItem) {
    if (iItem.GetDataStatus() & KOVOxaStatusExtPointer)
      return -1;
    int tag = -1;
    Quiet quiet;
    iItem.GetExternalTag(tag);
    return tag;
  }

  // A node's or element's number in the mesh, as the model's mesh provider gives it from the
  // item's datum (the writer's mesh tag), whether the mesh is bound (the item keeps the datum)
  // or not (it keeps the number). A proxy has one only when its link keeps a datum or number.
  static std::string MeshTag(const KOVOxaModelFieldModel& iModel,
                             const KOVOxaModelDataRoot& iItem) {
    Quiet quiet;
    if (iItem.IsProxy() && !IsCondensed(iItem))
      return "none";
    void* datum = nullptr;
    if (FAILED(iItem.GetMSHDatum(datum)))
      return "no datum to be had";
    if (!datum)
      return "none";
    KOVIZynMeshProvider* provider = nullptr;
    if (FAILED(iModel.GetFieldModelMeshProvider(provider)) || !provider)
      return "no mesh provider";
    int number = -1;
    unsigned char deleted = 0;
    const HRESULT found = iItem.GetDataCategory() == KOVOxaValueNode
                              ? provider->GetNodeTagFromDatum(datum, number, deleted)
                              : provider->GetElementTagFromDatum(datum, number, deleted);
    if (FAILED(found))
      return "a datum the mesh does not know";
    return std::to_string(number) + (deleted ? " (deleted)" : "");
  }

  static std::string Designated(const KOVOxaModelFieldModel& iModel,
                                const KOVOxaModelDataRoot& iItem) {
    if (!iItem.IsProxy())
      return "nothing";
    auto* link = static_cast<const KOVOxaExternalLink*>(iItem.GetDataExternal());
    KOVOxaExplicitTag designated{0, -1};
    Quiet quiet;
    if (!link || FAILED(link->GetTag(designated)))
      return "a link without tag";
    return "tag " + std::to_string(designated._DataTag) + " of " +
           LinkedModel(iModel, designated._ModelID);
  }

  std::string PlugIn(KOVOxaModelExternalData* iObject) const {
    if (!iObject)
      return "none";
    return _Options.PlugInContent ? _Options.PlugInContent(iObject) : "an object";
  }

  // An expression's content, and the first entity (by tag order) that holds the same object.
  std::string Expression(const KOVOxaModelDataRoot& iItem,
                         std::map<const void*, unsigned>& ioOwners) const {
    void* object = nullptr;
    Quiet quiet;
    if (FAILED(iItem.GetExternalPointer(object)) || !object ||
        !static_cast<KOVOxaModelExternalData*>(object)->IsStreamable())
      return "none";
    const unsigned owner = ioOwners.emplace(object, iItem.GetDataTag()).first->second;
    return PlugIn(static_cast<KOVOxaModelExternalData*>(object)) + ", first held by " +
           std::to_string(owner);
  }

  // The children the writer writes, in order.
  std::vector<std::string> Children(const KOVOxaModelDataRoot& iItem) const {
    std::vector<std::string> tags;
    ListH list;
    Quiet quiet;
    if (FAILED(iItem.GetChildrenList(list)) || list.IsNull())
      return tags;
    RootH child;
    for (list->FirstNotDead(child); !child.IsNull(); list->NextNotDead(child)) {
      const auto* item = static_cast<KOVOxaModelDataRoot*>(child.GetAccess());
      if (IsWritten(*item, _Options))
        tags.push_back(std::to_string(item->GetDataTag()));
    }
    return tags;
  }

  void CompareChildren(unsigned iTag, const KOVOxaModelDataRoot& iExpected,
                       const KOVOxaModelDataRoot& iActual) {
    const std::vector<std::string> expected = Children(iExpected), actual = Children(iActual);
    Count("children", (unsigned)expected.size());
    Field(iTag, "children", Join(expected), Join(actual));
  }

  static std::string Join(const std::vector<std::string>& iParts) {
    std::string text = "(";
    for (size_t i = 0; i < iParts.size(); ++i)
      text += (i ? " " : "") + iParts[i];
    return text + ")";
  }

  // The live targets of the apply-to list, each as "tag[@linked model] #number qualifier",
  // after the list's position.
  std::vector<std::string> Targets(const KOVOxaModelFieldModel& iModel,
                                   const KOVOxaModelDataRoot& iItem) const {
    std::vector<std::string> targets;
    ListH list;
    Quiet quiet;
    if (FAILED(iItem.GetApplyList(list, KOVOxaListTypeApplyTo)) || list.IsNull())
      return targets;
    RootH element;
    list->First(element);
    if (element.IsNull())
      return targets;
    targets.push_back(
        "position " +
        std::to_string(
            static_cast<KOVOxaModelListElementTarget*>(element.GetAccess())->GetPosition()));
    for (list->FirstNotDead(element); !element.IsNull(); list->NextNotDead(element)) {
      auto* target = static_cast<KOVOxaModelListElementTarget*>(element.GetAccess());
      std::string text;
      if (target->GetTargetType() != 0)
        text = std::to_string(target->GetTargetDataTag()) + "@" +
               LinkedModel(iModel, target->GetTargetFieldModelID());
      else
        text = std::to_string(target->GetTargetData() ? target->GetTargetData()->GetDataTag()
                                                      : (unsigned)target->GetTargetDataTag());
      const bool positioned = target->IsPositioned();
      text += " #" + std::to_string(positioned ? target->GetPositionNumber() : 0u) + " q" +
              std::to_string(positioned ? (int)target->GetPositionQualifier()
                                        : (int)KOVOxaApplyQualifierLast);
      targets.push_back(text);
    }
    return targets;
  }

  void CompareApplyTo(unsigned iTag, const KOVOxaModelDataRoot& iExpected,
                      const KOVOxaModelDataRoot& iActual) {
    const std::vector<std::string> expected = Targets(_Expected, iExpected);
    const std::vector<std::string> actual = Targets(_Actual, iActual);
    if (!expected.empty())
      Count("apply-to targets", (unsigned)expected.size() - 1);
    Field(iTag, "apply-to", Join(expected), Join(actual));
  }

  // A characteristic's values as text: plain values byte for byte, pointed items by tag, a
  // collector through the plug-in.
  std::string Values(const KOVOxaModelDataRootCharac& iCharac) const {
    const KOVOxaValue valueType = iCharac.GetDataValueType();
    const int number = iCharac.GetDataValuesNumber();
    std::ostringstream text;
    if (valueType == KOVOxaValuePointer)
      return PlugIn(Collector(iCharac));
    if (valueType >= KOVOxaValueNode && valueType < KOVOxaValueLast) {
      KOVOxaModelDataRoot* const* pointers = nullptr;
      Quiet quiet;
      if (FAILED(iCharac.GetValues(pointers)) || !pointers)
        return "no values";
      for (int i = 0; i < number; ++i)
        text << (i ? " " : "") << (pointers[i] ? std::to_string(pointers[i]->GetDataTag()) : "-");
      return text.str();
    }
    int size = 0;
    if (FAILED(KOVOxaValueSize(valueType, size)) || !iCharac.GetDataValuesArea())
      return "no values";
    const unsigned char* bytes = static_cast<const unsigned char*>(iCharac.GetDataValuesArea());
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < (size_t)number * (size_t)size; ++i) {
      hex += digits[bytes[i] >> 4];
      hex += digits[bytes[i] & 15];
    }
    return hex;
  }

  void CompareCharac(unsigned iTag, const KOVOxaModelDataRootCharac& iExpected,
                     const KOVOxaModelDataRootCharac& iActual) {
    Field(iTag, "value type", (int)iExpected.GetDataValueType(), (int)iActual.GetDataValueType());
    Field(iTag, "math type", (int)iExpected.GetDataMathematicalType(),
          (int)iActual.GetDataMathematicalType());
    Field(iTag, "dimension", iExpected.GetDataMathematicalDimension(),
          iActual.GetDataMathematicalDimension());
    Field(iTag, "count", iExpected.GetDataValuesRepeat(0), iActual.GetDataValuesRepeat(0));
    Field(iTag, "distribution mode", (int)iExpected.GetDataValuesDistributionMode(),
          (int)iActual.GetDataValuesDistributionMode());
    if (iExpected.GetDataValueType() != iActual.GetDataValueType() ||
        iExpected.GetDataValuesNumber() != iActual.GetDataValuesNumber())
      return;
    Field(iTag, "values", Values(iExpected), Values(iActual));
    Count(iExpected.GetDataValueType() == KOVOxaValuePointer ? "collectors"
                                                             : "characteristic values");
  }

  const KOVOxaModelFieldModel& _Expected;
  const KOVOxaModelFieldModel& _Actual;
  const KOVModelComparisonOptions& _Options;
  KOVModelComparison& _Result;
  std::map<const void*, unsigned> _ExpectedOwners, _ActualOwners;
};

} // namespace KOVModelComparisonDetail

// iExpected is the model that was written, iActual the one read back (or any two models).
inline KOVModelComparison KOVCompareModels(const KOVOxaModelFieldModel& iExpected,
                                           const KOVOxaModelFieldModel& iActual,
                                           const KOVModelComparisonOptions& iOptions = {}) {
  KOVModelComparison result;
  KOVModelComparisonDetail::Walker(iExpected, iActual, iOptions, result).Run();
  return result;
}
