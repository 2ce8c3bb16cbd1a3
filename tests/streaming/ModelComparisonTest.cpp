// The comparison of two field models that the round-trip tests rely on: a model equals itself
// and a second one built the same way, and each single change of what a stream carries is
// reported, while what it does not carry is not.
#include "RichModelFixture.h"

#include <functional>
#include <string>

namespace {

using ModelComparisonTest = RichModelFixture;

// Equality alone would also hold for two empty models, so the test goes on to require a count
// above zero for each kind of item and relation the comparison should have visited.
TEST_F(ModelComparisonTest, AModelEqualsItselfAndOneBuiltTheSameWay) {
  {
    RichWorld first(KOVSimulationFieldModelType_Analysis, RichWorld::Written);
    RichWorld second(KOVSimulationFieldModelType_Analysis, RichWorld::Written);
    // The argument true goes with the Analysis type, the pairing the round-trip tests use for
    // engine R000.
    first.Build(true);
    second.Build(true);
    KOVModelComparison self = KOVCompareModels(*first.Model, *first.Model, Options());
    EXPECT_TRUE(self.Equal()) << self.Report();
    KOVModelComparison other = KOVCompareModels(*first.Model, *second.Model, Options());
    EXPECT_TRUE(other.Equal()) << other.Report();
    // Every kind was met.
    for (const char* kind :
         {"sets", "entities", "characteristics", "characteristic values", "children",
          "apply-to targets", "proxies", "collectors", "expressions"})
      EXPECT_LT(0u, other.Checked[kind]) << kind << " in " << other.Summary();
  }
  // Called after the inner block so that errors published while the two worlds are destroyed count
  // as well.
  KOVExpectNoError();
}

// One row of the table: an edit made to the second of two equally built models, and the text that
// the comparison must then give.
struct SingleChange {
  const char* What;
  // The tags come from the build of the first world, while the world passed is the second; this
  // works because equal builds give equal tags.
  std::function<void(RichWorld&, const RichItems&)> Change;
  // Text of the differences reported; null when the change is not one a stream carries.
  const char* Reported;
};

// Looks the tag up in the world given, so an edit reaches that world's own item and leaves the
// other model alone.
DataH Item(RichWorld& iWorld, unsigned iTag) {
  return RichItem(*iWorld.Model, iTag);
}

TEST_F(ModelComparisonTest, EachSingleChangeIsReported) {
  // In the texts the untouched first model's value stands left of != and the edited one right:
  // user number 7 set to 8 reads "7 != 8".
  const SingleChange changes[] = {
      {"user name",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Material)->SetDataUserName("Iron"); },
       "user name Steel != Iron"},
      {"solver name",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Property)->SetDataSolverName("P"); },
       "solver name PSHELL != P"},
      {"user number",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Root)->SetDataUserNumber(8); },
       "user number 7 != 8"},
      {"feature infos",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Root)->SetFeatureInfos(5, 78); },
       "feature infos 5/77 != 5/78"},
      {"sequence number",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Node2)->SetDataSeqNumber(9); },
       "sequence number 1 != 9"},
      {"status flag",
       [](RichWorld& w, const RichItems& t) {
         Item(w, t.Node2)->AddFlagToDataStatus(KOVOxaStatusIsolated, 0);
       },
       "status 0 != 16"},
      {"mesh tag", [](RichWorld& w, const RichItems& t) { Item(w, t.Element1)->SetExternalTag(9); },
       "mesh tag 201 != 9"},
      {"combined entity's set",
       [](RichWorld& w, const RichItems& t) { Item(w, t.CombinedLoad)->SetExternalTag(1); },
       "external tag"},
      {"plain value",
       [](RichWorld& w, const RichItems& t) {
         // Flipping a bit, unlike storing a constant, is sure to change the value whatever the
         // build put there.
         static_cast<unsigned char*>(Item(w, t.Doubles)->GetDataValuesArea())[3] ^= 1;
       },
       "values"},
      {"pointed item",
       [](RichWorld& w, const RichItems& t) {
         // Both slots take Node2 of the edited model itself, so the change lies in which item is
         // pointed at, not in how many.
         KOVOxaModelDataRoot* const corners[2] = {Item(w, t.Node2).GetAccess(),
                                                  Item(w, t.Node2).GetAccess()};
         Item(w, t.Connectivity)->GetModelCharacteristic()->SetValues(corners);
       },
       "values"},
      {"collector content",
       [](RichWorld& w, const RichItems& t) {
         const void* object = nullptr;
         Item(w, t.Collector)->GetModelCharacteristic()->GetValues(object);
         // The void pointer stands for a KOVOxaModelExternalData, so it is cast to that base first
         // and only then down to the test class; a direct cast could give a wrong address if the
         // base does not sit at the start.
         static_cast<KOVTestPlugInData*>(
             static_cast<KOVOxaModelExternalData*>(const_cast<void*>(object)))
             ->Label = "mass";
       },
       "values stiffness: 16 3 -5 != mass: 16 3 -5"},
      {"expression content",
       [](RichWorld& w, const RichItems& t) {
         void* object = nullptr;
         Item(w, t.Expression1)->GetExternalPointer(object);
         // The object is edited in place, so an entity that shares it shows the change too and may
         // add a difference of its own.
         static_cast<KOVTestPlugInData*>(static_cast<KOVOxaModelExternalData*>(object))
             ->Values.push_back(4);
       },
       "expression"},
      {"a child more",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Group)->AddChild(Item(w, t.Material)); },
       "children"},
      {"an apply-to target more",
       [](RichWorld& w, const RichItems& t) {
         Item(w, t.Load1)
             ->AddApplyTo(Item(w, t.Node1), nullptr, 3, KOVOxaPositionNode,
                          KOVOxaApplyQualifierMain);
       },
       "apply-to"},
      {"proxy designation",
       [](RichWorld& w, const RichItems& t) {
         // The old link is removed before the new one is added. Model ID 1 in the new tag appears
         // as [2] in the expected text, which therefore does not print the ID itself.
         DataH proxy = Item(w, t.MaterialProxy), designated;
         KOVOxaModelExternalLinkManager::RemoveLink(proxy, designated);
         KOVOxaModelExternalLinkManager::AddLink(proxy, KOVOxaExplicitTag{4, 1});
       },
       "proxy of tag 1 of [1] != tag 4 of [2]"},
      {"item missing",
       [](RichWorld& w, const RichItems& t) {
         DataH orphan = Item(w, t.Orphan);
         w.Model->SuppressFromModel(orphan);
       },
       "missing from the second model"},
      {"item added",
       [](RichWorld& w, const RichItems&) {
         // A tag below the last data tag, which stays as it is.
         DataH extra;
         // With a last tag of 40 the new set takes 39 and the last tag stays 40. Moving it would
         // add a "last data tag" difference, which the loop below would reject for this row.
         w.Model->GetModelDataFactory().CreateSet(kRichRoot, KOVOxaValueSet, DataH(), extra,
                                                  w.Model->GetModelDataLastTag(0) - 1, 1);
       },
       "only in the second model"},
      {"last data tag",
       [](RichWorld& w, const RichItems&) {
         // Moves the counter without creating an item, so the number is all that differs.
         w.Model->SetModelDataLastTag(w.Model->GetModelDataLastTag(0) + 1);
       },
       "last data tag"},
      // Not carried by a stream, so no difference.
      {"displayed flag",
       [](RichWorld& w, const RichItems& t) {
         // Same node and same call as in the status flag row; only the flag differs, and this one
         // must be ignored.
         Item(w, t.Node2)->AddFlagToDataStatus(KOVOxaStatusDisplayed, 0);
       },
       nullptr},
      {"a characteristic's user name",
       [](RichWorld& w, const RichItems& t) { Item(w, t.Doubles)->SetDataUserName("E"); }, nullptr},
      {"a dead item's name",
       [](RichWorld& w, const RichItems&) {
         // Dead items are found by walking the collection, so the row depends on the build leaving
         // at least one there.
         for (unsigned i = 0; i < w.Model->GetNbDataInCollection(); ++i) {
           DataH d;
           w.Model->GetDataInCollection((int)i, d);
           if (d->IsDead())
             d->SetDataUserName("gone");
         }
       },
       nullptr},
  };
  for (const SingleChange& change : changes) {
    SCOPED_TRACE(change.What);
    {
      // Fresh worlds for each row keep one edit from showing up in the next row's comparison.
      RichWorld first(KOVSimulationFieldModelType_Analysis, RichWorld::Written);
      RichWorld second(KOVSimulationFieldModelType_Analysis, RichWorld::Written);
      const RichItems tags = first.Build(true);
      second.Build(true);
      change.Change(second, tags);
      KOVTestResetErrors();
      // The edited model must come second: the texts "missing from the second model" and "only in
      // the second model" depend on this order.
      KOVModelComparison c = KOVCompareModels(*first.Model, *second.Model, Options());
      if (!change.Reported) {
        EXPECT_TRUE(c.Equal()) << c.Report();
        continue;
      }
      // One difference, or one per holder of a shared object.
      EXPECT_FALSE(c.Equal());
      // Each difference must carry the expected text, so an unplanned side effect of an edit fails
      // the row. An empty list would pass this loop, hence the check before it.
      for (const std::string& difference : c.Differences)
        EXPECT_NE(std::string::npos, difference.find(change.Reported)) << c.Report();
    }
  }
}

} // namespace
