/*
 * Checks the directory that numbers the types of a rules set and answers questions about them. A
 * set is first built from plain records, which gives the types their numbers and forward lists,
 * and then completed, which fills the parents, the apply-by lists, the aliases and the maxima that
 * the list queries depend on. Most tests share one small set and compare query results with its
 * numbers; others build faulty or partial sets to pin the refusals. List queries hand over new
 * arrays that the caller deletes, and they demand null output pointers, so the tests clear those
 * between calls.
 */
#include "RulesTestBuilder.h"

#include "KOVMsgCatalog.h"
#include "KOVRawCollint.h"
#include "KOVTrace.h"

#include <cstring>
#include <memory>

namespace {
using Directory = KOVOxaPhysicalDescriptionDirectory;
constexpr KOVOxaDataType kSet = KOVOxaDataTypeSet;
constexpr KOVOxaDataType kEntity = KOVOxaDataTypeEntity;
constexpr KOVOxaDataType kCharac = KOVOxaDataTypeCharac;

// These are the numbers the directory gives the types of the small set, in the order of the vector
// built below. Number 0 is the NONE entry that building adds, so N counts 13 descriptions for 12
// records, and a type's record sits at its number minus 1. A new type has to be added at the same
// place in both.
enum : int {
  ROOT = 1,
  MESH,
  NODES,
  ELEMENTS,
  PRESSURE_LOAD,
  GRAVITY_LOAD,
  COORDINATES,
  THICKNESS,
  PRESSURE,
  FORCE,
  COLLECTOR,
  UNIT_SYSTEM,
  N = 13
};

// A small rules set: a root set holding a mesh and two loads; the mesh's nodes and elements
// with cardinalities; characteristics with units, refer-to and dimensioned-by entries; loads
// applying to the mesh types. Two LOAD entities disagree on whether PRESSURE is combinable.
std::vector<RulesType> SmallRules() {
  // The second field of a child makes it mandatory and the third, 1 unless given, makes it
  // combinable. Both belong to the link between parent and child, not to the child type itself.
  RulesChild nodes{"NODES", 1};
  nodes.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeInterval;
  nodes.CardinalityValues = {1, 3};
  RulesChild elements{"ELEMENTS"};
  elements.Cardinality = KOVOxaPhysicalDescriptionCardinalityTypeSequence;
  elements.CardinalityValues = {0, 2};
  RulesChild coordinates{"3D_COORDINATES", 1};
  coordinates.ReferTo = {"UNIT_SYSTEM"};
  coordinates.DimensionedBy = {"THICKNESS"};
  RulesChild thickness{"THICKNESS", 0, 0};
  RulesChild pressureNotCombinable{"PRESSURE", 0, 0};

  std::vector<RulesType> t(N - 1);
  t[ROOT - 1] = {"ROOT", "Root", kSet, 16};
  t[ROOT - 1].Children = {{"MESH"}, {"PRESSURE_LOAD"}, {"GRAVITY_LOAD"}};
  t[MESH - 1] = {"MESH", "Mesh", kSet, 16};
  t[MESH - 1].Children = {nodes, elements};
  t[NODES - 1] = {"NODES", "Nodes", kEntity, 8};
  // Children are named by identity, and the name may belong to a record further down the vector:
  // 3D_COORDINATES is type 7 while NODES is type 3.
  t[NODES - 1].Children = {coordinates};
  t[NODES - 1].Connectivity = "NONE";
  t[ELEMENTS - 1] = {"ELEMENTS", "Elements", kEntity, 9};
  t[ELEMENTS - 1].Children = {thickness};
  t[PRESSURE_LOAD - 1] = {"PRESSURE_LOAD", "Pressure load", kEntity, 14};
  t[PRESSURE_LOAD - 1].Children = {{"PRESSURE"}, {"FORCE"}};
  // Each entry holds a type, a position and a dimension. NODES appears twice with positions 0 and
  // 4, so the forward list has three entries although only two types are involved.
  t[PRESSURE_LOAD - 1].ApplyTo = {{"NODES", 0, 3}, {"ELEMENTS", 6, 2}, {"NODES", 4, 1}};
  t[GRAVITY_LOAD - 1] = {"GRAVITY_LOAD", "Gravity load", kEntity, 14};
  t[GRAVITY_LOAD - 1].Children = {pressureNotCombinable};
  t[GRAVITY_LOAD - 1].ApplyTo = {{"MESH", 12, 0}};
  t[COORDINATES - 1] = {"3D_COORDINATES", "Coordinates", kCharac, 4, "m"};
  t[COORDINATES - 1].MathType = 1;
  t[COORDINATES - 1].MathDimension = 3;
  t[COORDINATES - 1].Dofs = {7};
  t[THICKNESS - 1] = {"THICKNESS", "Thickness", kCharac, 3, "NONE"};
  t[PRESSURE - 1] = {"PRESSURE", "Pressure", kCharac, 3, "Pa"};
  t[PRESSURE - 1].Values = {"THICKNESS", "3D_COORDINATES"};
  t[FORCE - 1] = {"FORCE", "Force", kCharac, 3};
  t[COLLECTOR - 1] = {"CHARAC_COLLECTOR_POINTER", "Collector", kCharac, 7};
  t[UNIT_SYSTEM - 1] = {"UNIT_SYSTEM", "Unit system", kSet, 16};
  return t;
}

class DirectoryTest : public KOVErrorFixture {
protected:
  // Builds the small rules set under the given name, completed unless asked otherwise.
  Directory& Make(const char* iName = "Mechanical", bool iComplete = true) {
    Directory* d = nullptr;
    // The fixture takes ownership before the result is checked, so a directory from a failed build
    // is released too. Taking it destroys the one from an earlier call: a reference returned by
    // Make is valid only until the next Make in the same test.
    HRESULT hr = RulesAccess::Build(iName, SmallRules(), d);
    _Directory.reset(d);
    EXPECT_EQ(hr, S_OK) << TakeRulesError();
    if (iComplete) {
      EXPECT_EQ(RulesAccess::Complete(*d, 0), S_OK) << TakeRulesError();
    }
    return *d;
  }
  std::unique_ptr<Directory> _Directory;
};

// Copies an array returned by a query and frees it, since the caller owns it. Setting the pointer
// to null matters as much as the delete, because the next query refuses a pointer that is not
// null. An empty answer, a count of 0 with a null array, passes through harmlessly.
std::vector<int> Take(int iCount, int*& ioArray) {
  std::vector<int> values(ioArray, ioArray + iCount);
  delete[] ioArray;
  ioArray = nullptr;
  return values;
}
} // namespace

TEST_F(DirectoryTest, IdentityAndNumberLookUp) {
  const Directory& d = Make();
  EXPECT_EQ(d.GetNumberOfPhysicalDescription(), N);
  EXPECT_STREQ(d.GetPhysicalDescriptionName(), "Mechanical");
  EXPECT_EQ(d.GetPhysicalDescriptionVersion(), 60212);
  for (int k = 0; k < N; ++k) {
    const char* identity = nullptr;
    ASSERT_EQ(d.GetPhysicalTypeIdentity(k, identity), S_OK);
    // The start value -5 is no type number, so a lookup that succeeds without writing its output
    // would be noticed.
    int number = -5;
    EXPECT_EQ(d.GetPhysicalTypeNumber(identity, number), S_OK);
    EXPECT_EQ(number, k) << identity;
    EXPECT_EQ(d.GetPhysicalTypeNumberFromIdentity(identity), k);
  }
  int number = -5;
  EXPECT_EQ(d.GetPhysicalTypeNumber("NONE", number), S_OK);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(RulesAccess::FromId(d, 0).GetName(), "None");
  // Both outputs start with values other than the expected ones. The NONE entry has neither a data
  // type nor a value type, and the calls still succeed on it.
  KOVOxaDataType dataType = kSet;
  KOVOxaValue valueType = KOVOxaValueNode;
  EXPECT_EQ(d.GetPhysicalTypeDataType(0, dataType), S_OK);
  EXPECT_EQ(dataType, KOVOxaDataTypeLast);
  EXPECT_EQ(d.GetPhysicalTypeValueType(0, valueType), S_OK);
  EXPECT_EQ(valueType, KOVOxaValueLast);
  EXPECT_EQ(d.GetPhysicalTypeDataType(NODES, dataType), S_OK);
  EXPECT_EQ(dataType, kEntity);
  EXPECT_EQ(d.GetPhysicalTypeValueType(NODES, valueType), S_OK);
  EXPECT_EQ(valueType, KOVOxaValueNode);
  const KOVOxaPhysicalDescriptionBase* p = nullptr;
  ASSERT_EQ(d.GetPhysicalDescription(COORDINATES, p), S_OK);
  EXPECT_STREQ(p->GetUnit(), "m");
  EXPECT_EQ(RulesAccess::GetIndex(*p), COORDINATES);
  EXPECT_EQ(TakeRulesError().Type, 0);
}

TEST_F(DirectoryTest, UnknownIdentitiesAndBadNumbers) {
  const Directory& d = Make();
  int number = -5;
  // Three lookups treat an unknown identity differently. This one fails with error 50 and a number
  // of 0, the next returns 0 without an error, and the third succeeds with -1. As 0 is also the
  // number of NONE, only the first and the third tell an unknown name from NONE.
  EXPECT_EQ(d.GetPhysicalTypeNumber("NO_SUCH_TYPE", number), E_FAIL);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(TakeRulesError(), Err(50, "NO_SUCH_TYPE"));
  EXPECT_EQ(d.GetPhysicalTypeNumberFromIdentity("NO_SUCH_TYPE"), 0);
  EXPECT_EQ(d.GetPhysicalTypeNumberFromIdentity(nullptr), 0);
  EXPECT_EQ(TakeRulesError().Type, 0);
  EXPECT_EQ(d.IsDefinePhysicalTypeNumber("NO_SUCH_TYPE", number), S_OK);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(TakeRulesError().Type, 0);
  number = -5;
  // A null identity is refused before the output is touched, so the number keeps its old value
  // instead of becoming 0.
  EXPECT_EQ(d.GetPhysicalTypeNumber(nullptr, number), E_FAIL);
  EXPECT_EQ(number, -5);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Identity = (char*)iIdentity"));

  // The error object carries no negative parameter: -7 is compared by type and text only.
  for (int bad : {(int)N, -7, 100000}) {
    const RulesError expected = Err(26, "", bad < 0 ? -1 : bad);
    const char* identity = "x";
    KOVOxaDataType dataType = kSet;
    KOVOxaValue valueType = KOVOxaValueNode;
    EXPECT_EQ(d.GetPhysicalTypeIdentity(bad, identity), E_FAIL);
    // A bad number also resets the output, so the earlier text cannot be mistaken for an identity.
    EXPECT_EQ(identity, nullptr);
    EXPECT_EQ(TakeRulesError(), expected);
    EXPECT_EQ(d.GetPhysicalTypeDataType(bad, dataType), E_FAIL);
    EXPECT_EQ(dataType, KOVOxaDataTypeLast);
    EXPECT_EQ(d.GetPhysicalTypeValueType(bad, valueType), E_FAIL);
    EXPECT_EQ(valueType, KOVOxaValueLast);
    EXPECT_EQ(TakeRulesError(), expected);
  }
  // An out-of-range number leaves error 26 and gives the NONE entry, so the caller gets a valid
  // reference and has to look at the error to notice.
  EXPECT_EQ(&RulesAccess::FromId(d, N), &RulesAccess::FromId(d, 0));
  EXPECT_EQ(TakeRulesError(), Err(26, "", N));
}

TEST_F(DirectoryTest, BuildingRefusals) {
  Directory d(KOVUnicodeString("Mechanical"), 60212, 1, 0);
  EXPECT_EQ(d.IsCertifiedInputSourceFiles(), 1);
  EXPECT_EQ(d.IsMandatoryCertifiedSource(), 0);
  int number = -5;
  // Until the directory has been sized there is no lookup table: the error is 3, not 50, and the
  // number stays as it was.
  EXPECT_EQ(d.GetPhysicalTypeNumber("MESH", number), E_FAIL);
  EXPECT_EQ(number, -5);
  EXPECT_EQ(TakeRulesError(), Err(3, "_PhysicalDescriptionFinder"));
  const char* identity = nullptr;
  EXPECT_EQ(d.GetPhysicalTypeIdentity(0, identity), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(26, "", 0));
  // The order of building is fixed: the number of descriptions first, then an identity for each
  // one.
  EXPECT_EQ(RulesAccess::Initialize(d, 0, "NONE"), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_ArrayOfPhysicalDescription"));
  EXPECT_EQ(RulesAccess::SetNunber(d, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "iNunberOfPhysicalDescription <= 0"));
  // The size is positive and set once. The refused second call leaves 3 descriptions, so the
  // numbers 0 to 2 are valid and 3 is refused next.
  EXPECT_EQ(RulesAccess::SetNunber(d, 3), S_OK);
  EXPECT_EQ(RulesAccess::SetNunber(d, 4), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_ArrayOfPhysicalDescription"));
  EXPECT_EQ(d.GetNumberOfPhysicalDescription(), 3);
  EXPECT_EQ(RulesAccess::Initialize(d, 3, "MESH"), E_FAIL);
  EXPECT_EQ(
      TakeRulesError(),
      Err(6, "iPhysicalDescriptionId < 0 || iPhysicalDescriptionId >= _NbOfPhysicalDescription"));
  EXPECT_EQ(RulesAccess::Initialize(d, 1, "MESH"), S_OK);
  EXPECT_EQ(RulesAccess::Initialize(d, 1, "NODES"), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "aPhysicalDescription->GetIdentity()"));
  // One identity cannot name two types.
  EXPECT_EQ(RulesAccess::Initialize(d, 2, "MESH"), E_FAIL);
  EXPECT_EQ(TakeRulesError(),
            Err(6, "_PhysicalDescriptionFinder->Insert(aPhysicalDescription) != 1"));
  // The refused duplicate did not disturb the table: MESH still leads to type 1.
  EXPECT_EQ(d.GetPhysicalTypeNumber("MESH", number), S_OK);
  EXPECT_EQ(number, 1);
  EXPECT_GT(d.GetAllocatedSize(), sizeof(Directory) + 3 * sizeof(KOVOxaPhysicalDescriptionBase));

  Directory unsized(KOVUnicodeString("Mechanical"), 60212, 0, 0);
  // Before sizing there is not even a NONE entry to fall back on, so this access aborts instead of
  // leaving an error.
  EXPECT_DEATH(RulesAccess::FromId(unsized, 0), "AssertionFailed:_ArrayOfPhysicalDescription");
  // The last two arguments are whether the sources are certified and whether that is mandatory.
  // Asking for certified sources while passing uncertified ones stops the constructor.
  EXPECT_DEATH(Directory(KOVUnicodeString("Mechanical"), 60212, 0, 1),
               "AssertionFailed:_IsCertifiedInputSourceFiles");
}

TEST_F(DirectoryTest, RulesSetKinds) {
  struct Case {
    // The name decides the kind of set, and only the exact text Simulation answers 0. A suffix or
    // a lower-case first letter is enough to make it an ordinary set.
    const char* Name;
    unsigned char Phase1;
  } cases[] = {{"Simulation", 0}, {"Analysis", 1}, {"Simulation.xml", 1}, {"simulation", 1}};
  for (const Case& c : cases) {
    Directory d(KOVUnicodeString(c.Name), 60212, 0, 0);
    EXPECT_EQ(RulesAccess::IsPhase1(d), c.Phase1) << c.Name;
  }
}

TEST_F(DirectoryTest, ListQueriesBeforeCompletionAreRefused) {
  const Directory& d = Make("Mechanical", false);
  int count = 5;
  int* children = nullptr;
  // MESH has two children, but the maximum is still 0 before completion, and a list longer than
  // the maximum is refused. The outputs are reset all the same.
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedChildren(MESH, count, children), E_FAIL);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(children, nullptr);
  EXPECT_EQ(TakeRulesError(), Err(6, "oNumberOfChildren > GetMaxNbOfChildren()"));
  // Reachability needs only the children lists.
  EXPECT_EQ(d.IsPhysicalTypeReachable(COORDINATES, ROOT), 1);
  EXPECT_EQ(RulesAccess::MaxChildren(d), 0);
}

TEST_F(DirectoryTest, CompletionFillsParentsApplyByAndMaxima) {
  const Directory& d = Make();
  // Each maximum is the length of the longest list of its kind: ROOT has three children, PRESSURE
  // two parents, and PRESSURE_LOAD three apply-to entries.
  EXPECT_EQ(RulesAccess::MaxChildren(d), 3);
  EXPECT_EQ(RulesAccess::MaxParents(d), 2);
  EXPECT_EQ(RulesAccess::MaxApplyTo(d), 3);
  EXPECT_EQ(RulesAccess::MaxApplyBy(d), 1);
  EXPECT_EQ(RulesAccess::MaxValues(d), 2);
  EXPECT_EQ(RulesAccess::MaxReferedTo(d), 1);

  const struct {
    int Type;
    std::vector<int> Parents;
  } parents[] = {{ROOT, {}},
                 {MESH, {ROOT}},
                 {NODES, {MESH}},
                 {ELEMENTS, {MESH}},
                 {COORDINATES, {NODES}},
                 {PRESSURE, {PRESSURE_LOAD, GRAVITY_LOAD}},
                 {FORCE, {PRESSURE_LOAD}},
                 {UNIT_SYSTEM, {}}};
  for (const auto& c : parents) {
    int count = -1;
    int* values = nullptr;
    ASSERT_EQ(d.GetPhysicalTypeAuthorizedParents(c.Type, count, values), S_OK) << c.Type;
    EXPECT_EQ(Take(count, values), c.Parents) << c.Type;
  }
  const struct {
    int Type;
    // PRESSURE_LOAD applies to NODES at two positions and is still entered only once, so the
    // apply-by list is not a plain mirror of the apply-to list.
    std::vector<int> ApplyBy;
  } applyBy[] = {{NODES, {PRESSURE_LOAD}},
                 {ELEMENTS, {PRESSURE_LOAD}},
                 {MESH, {GRAVITY_LOAD}},
                 {ROOT, {}},
                 {PRESSURE, {}}};
  for (const auto& c : applyBy) {
    int count = -1;
    int* values = nullptr;
    ASSERT_EQ(d.GetPhysicalTypeAuthorizedApplyBy(c.Type, count, values), S_OK) << c.Type;
    EXPECT_EQ(Take(count, values), c.ApplyBy) << c.Type;
  }
  // Completion works once per directory; the second call is refused, so the reverse lists are not
  // computed again on top of the existing ones.
  EXPECT_EQ(RulesAccess::Complete(d, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_ReverseLinkAlreadyComputed"));
}

TEST_F(DirectoryTest, ChildrenValuesAndReferTo) {
  const Directory& d = Make();
  int count = -1;
  int* values = nullptr;
  ASSERT_EQ(d.GetPhysicalTypeAuthorizedChildren(ROOT, count, values), S_OK);
  EXPECT_EQ(Take(count, values), (std::vector<int>{MESH, PRESSURE_LOAD, GRAVITY_LOAD}));
  ASSERT_EQ(d.GetPhysicalTypeAuthorizedValues(PRESSURE, count, values), S_OK);
  EXPECT_EQ(Take(count, values), (std::vector<int>{THICKNESS, COORDINATES}));
  // A characteristic without authorized values gives success, a count of 0 and a null array, so
  // the same pointer can go straight into the next query.
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedValues(FORCE, count, values), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(values, nullptr);
  ASSERT_EQ(d.GetPhysicalTypeReferedToPhysicalType(COORDINATES, NODES, count, values), S_OK);
  EXPECT_EQ(Take(count, values), (std::vector<int>{UNIT_SYSTEM}));
  // THICKNESS is not a child of NODES. That counts as an empty answer, not as an error.
  EXPECT_EQ(d.GetPhysicalTypeReferedToPhysicalType(THICKNESS, NODES, count, values), S_OK);
  EXPECT_EQ(count, 0);

  // Error 27 reports a type of the wrong kind, and its parameter follows the data type of the type
  // asked about: 2 for a characteristic, 0 for a set, 1 for an entity and 6 for the untyped NONE.
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedChildren(COORDINATES, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 2));
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedValues(ROOT, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 0));
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedValues(0, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 6));
  // NONE has no extension and so no children list to read, which gives error 3 where a
  // characteristic gives error 27.
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedChildren(0, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Extension"));
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedChildren(N, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(26, "", N));
  EXPECT_EQ(d.GetPhysicalTypeReferedToPhysicalType(MESH, ROOT, count, values), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 0));

  // An output that is not null is refused and comes back null, not freed.
  int held[1];
  // The array is on the stack, so a query that tried to free what it was handed would go wrong
  // here. The caller loses its pointer in the refusal and must keep another one to memory it owns.
  values = held;
  count = 4;
  EXPECT_EQ(d.GetPhysicalTypeAuthorizedChildren(ROOT, count, values), E_FAIL);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(TakeRulesError(), Err(6, "oAuthorizedChildren"));
}

TEST_F(DirectoryTest, ApplyToDimensionsOnlyInSimulation) {
  for (const char* name : {"Mechanical", "Simulation"}) {
    const Directory& d = Make(name);
    int count = 0;
    int* types = nullptr;
    KOVOxaPosition* positions = nullptr;
    int untouched[1];
    // Unlike the other outputs, this pointer may come in non-null. A Simulation set replaces it
    // with a new array, while any other name leaves it alone, so callers must not delete it
    // without knowing the kind of set.
    int* dimensions = untouched;
    ASSERT_EQ(
        d.GetPhysicalTypeAuthorizedApplyTo(PRESSURE_LOAD, count, types, positions, dimensions),
        S_OK)
        << name;
    EXPECT_EQ(Take(count, types), (std::vector<int>{NODES, ELEMENTS, NODES}));
    // The arrays run in parallel: entry i of each belongs to the same apply-to record, and the
    // second NODES keeps its own position 4.
    EXPECT_EQ(std::vector<int>(positions, positions + count), (std::vector<int>{0, 6, 4}));
    delete[] positions;
    if (std::strcmp(name, "Simulation") == 0) {
      ASSERT_NE(dimensions, untouched);
      EXPECT_EQ(Take(count, dimensions), (std::vector<int>{3, 2, 1}));
    } else {
      EXPECT_EQ(dimensions, untouched);
    }
    positions = nullptr;
    // A type without apply-to entries is a success with a count of 0, whatever its data type.
    EXPECT_EQ(d.GetPhysicalTypeAuthorizedApplyTo(COORDINATES, count, types, positions, dimensions),
              S_OK);
    EXPECT_EQ(count, 0);
    KOVOxaPosition held[1];
    positions = held;
    EXPECT_EQ(
        d.GetPhysicalTypeAuthorizedApplyTo(PRESSURE_LOAD, count, types, positions, dimensions),
        E_FAIL);
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(TakeRulesError(), Err(6, "oAuthorizedApplyToPositions"));
  }
}

TEST_F(DirectoryTest, ChildFlagQueries) {
  const Directory& d = Make();
  // PRESSURE appears under both loads and is combinable under only one of them, which shows that
  // the flags are read from the link. The last two rows ask about pairs that are not parent and
  // child: the answers are 0 and no error is left.
  const struct {
    int Charac, Parent;
    unsigned char Mandatory, Combinable, Collectable;
  } cases[] = {{COORDINATES, NODES, 1, 1, 1},     {THICKNESS, ELEMENTS, 0, 0, 1},
               {PRESSURE, GRAVITY_LOAD, 0, 0, 1}, {PRESSURE, PRESSURE_LOAD, 0, 1, 1},
               {THICKNESS, NODES, 0, 0, 0},       {THICKNESS, COORDINATES, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.IsPhysicalTypeMandatory(c.Charac, c.Parent), c.Mandatory);
    EXPECT_EQ(d.IsPhysicalTypeCombinable(c.Charac, c.Parent), c.Combinable);
    EXPECT_EQ(d.IsPhysicalTypeCollectable(c.Charac, c.Parent), c.Collectable);
    EXPECT_EQ(TakeRulesError().Type, 0) << c.Charac << " " << c.Parent;
  }
  // Here the first argument has to be a characteristic. A set in its place gives 0 as well, but
  // with an error, so 0 alone does not mean that the pair was acceptable.
  EXPECT_EQ(d.IsPhysicalTypeMandatory(MESH, ROOT), 0);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 0));
  EXPECT_EQ(d.IsPhysicalTypeCombinable(PRESSURE, N), 0);
  EXPECT_EQ(TakeRulesError(), Err(26, "", N));

  EXPECT_EQ(d.IsPhysicalTypeDimensionedBy(COORDINATES, NODES, THICKNESS), 1);
  EXPECT_EQ(d.IsPhysicalTypeDimensionedBy(COORDINATES, NODES, PRESSURE), 0);
  // This query is more lenient than the flag queries: a set as first argument or as dimension
  // simply gives 0 without an error.
  EXPECT_EQ(d.IsPhysicalTypeDimensionedBy(MESH, NODES, THICKNESS), 0);
  EXPECT_EQ(d.IsPhysicalTypeDimensionedBy(COORDINATES, NODES, MESH), 0);
  EXPECT_EQ(TakeRulesError().Type, 0);

  EXPECT_EQ(d.IsPhysicalTypeNeedToBeTransformed(COORDINATES), 1);
  EXPECT_EQ(d.IsPhysicalTypeNeedToBeTransformed(THICKNESS), 0);
  // NODES is an entity, so its 0 comes with error 27, while the 0 for THICKNESS above is a real
  // answer.
  EXPECT_EQ(d.IsPhysicalTypeNeedToBeTransformed(NODES), 0);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 1));
}

TEST_F(DirectoryTest, ScalabilityFollowsTheHighestNumberedParent) {
  // PRESSURE is combinable under PRESSURE_LOAD (5) and not under GRAVITY_LOAD (6), both LOAD
  // entities: the completion succeeds and the higher number decides.
  const Directory& d = Make();
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(PRESSURE, KOVOxaValueLoad), 0);
  // FORCE has one parent, a load entity under which it is combinable, so it is scalable for loads
  // and for no other category tried here.
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(FORCE, KOVOxaValueLoad), 1);
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(FORCE, KOVOxaValueRestraint), 0);
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(FORCE, KOVOxaValuePointer), 0);
  // NODES, the only parent of the coordinates, is not a load entity, so being combinable there
  // does not count for this category.
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(COORDINATES, KOVOxaValueLoad), 0);
  EXPECT_EQ(TakeRulesError().Type, 0);
  EXPECT_EQ(d.IsPhysicalTypeScalableForCategory(MESH, KOVOxaValueLoad), 0);
  EXPECT_EQ(TakeRulesError(), Err(27, "", 0));
}

TEST_F(DirectoryTest, CardinalitiesOfAuthorizedChildren) {
  const Directory& d = Make();
  const KOVOxaPhysicalDescriptionBase* mesh = nullptr;
  d.GetPhysicalDescription(MESH, mesh);
  KOVOxaPhysicalDescriptionReferenceList* children = nullptr;
  ASSERT_EQ(mesh->GetChildrenList(children), S_OK);
  KOVOxaPhysicalDescriptionReference* nodes = nullptr;
  KOVOxaPhysicalDescriptionReference* elements = nullptr;
  // Positions in a reference list start at 0 and follow the order in which the children were
  // given: NODES first, then ELEMENTS.
  children->GetReferenceToPhysicalType(0, nodes);
  children->GetReferenceToPhysicalType(1, elements);
  KOVOxaPhysicalDescriptionCardinality* cardinality = nullptr;
  ASSERT_EQ(nodes->GetCardinality(cardinality), S_OK);
  ASSERT_NE(cardinality, nullptr);
  EXPECT_EQ(cardinality->GetCardinalityType(), KOVOxaPhysicalDescriptionCardinalityTypeInterval);
  EXPECT_EQ(cardinality->IsNumberOfInstanceMatching(3), 1);
  EXPECT_EQ(cardinality->IsNumberOfInstanceMatching(0), 0);
  EXPECT_EQ(nodes->IsMandatory(), 1);
  // The pointer still holds the previous cardinality, and the call simply replaces it. It refers
  // to an object of the reference, so the test does not delete it.
  ASSERT_EQ(elements->GetCardinality(cardinality), S_OK);
  EXPECT_EQ(cardinality->IsNumberOfInstanceMatching(2), 1);
  // ELEMENTS accepts exactly 0 or 2 instances, so 1 is refused, whereas the interval of NODES
  // takes 1, 2 and 3.
  EXPECT_EQ(cardinality->IsNumberOfInstanceMatching(1), 0);
  const KOVOxaPhysicalDescriptionBase* root = nullptr;
  d.GetPhysicalDescription(ROOT, root);
  root->GetChildrenList(children);
  KOVOxaPhysicalDescriptionReference* plain = nullptr;
  children->GetReferenceToPhysicalType(0, plain);
  // A child given by name alone has no cardinality kind, so this has to be tested before asking
  // for a match, which would fail without one.
  EXPECT_EQ(plain->GetCardinalityType(), KOVOxaPhysicalDescriptionCardinalityTypeUnspecified);
  EXPECT_EQ(plain->IsRoot(), 1);
}

TEST_F(DirectoryTest, AliasesOnlyOutsideSimulation) {
  const Directory& mechanical = Make("Mechanical");
  int number = 0;
  // COLLECTOR_POINTER is no type of the set; it leads to the number of CHARAC_COLLECTOR_POINTER.
  EXPECT_EQ(mechanical.GetPhysicalTypeNumber("COLLECTOR_POINTER", number), S_OK);
  EXPECT_EQ(number, COLLECTOR);
  EXPECT_EQ(mechanical.GetPhysicalTypeNumberFromIdentity("COLLECTOR_POINTER"), COLLECTOR);
  // An alias whose target is absent is not defined.
  EXPECT_EQ(mechanical.GetPhysicalTypeNumber("ELEMENT_CONSTRAINT_3D_BAR", number), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(50, "ELEMENT_CONSTRAINT_3D_BAR"));
  // This call destroys the first directory, so the reference to it must not be used from here on.
  const Directory& simulation = Make("Simulation");
  EXPECT_EQ(simulation.GetPhysicalTypeNumber("COLLECTOR_POINTER", number), E_FAIL);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(TakeRulesError(), Err(50, "COLLECTOR_POINTER"));
  // Aliases come into being during completion, so before it the same name is unknown even in a set
  // that will have them.
  const Directory& uncompleted = Make("Mechanical", false);
  EXPECT_EQ(uncompleted.GetPhysicalTypeNumber("COLLECTOR_POINTER", number), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(50, "COLLECTOR_POINTER"));
  // The empty identity is unknown whether the set has aliases or not.
  for (const char* name : {"Mechanical", "Simulation"}) {
    SCOPED_TRACE(name);
    const Directory& d = Make(name);
    number = -5;
    EXPECT_EQ(d.GetPhysicalTypeNumber("", number), E_FAIL);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(TakeRulesError(), Err(50, ""));
    EXPECT_EQ(d.IsDefinePhysicalTypeNumber("", number), S_OK);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(TakeRulesError().Type, 0);
  }
}

TEST_F(DirectoryTest, SharedAliasTargets) {
  Directory* d = nullptr;
  std::vector<RulesType> types = {{"ELEMENT_CONSTRAINT_3D_AXIAL", "", kEntity, 9},
                                  {"ELEMENT_CONSTRAINT_3D_BAR", "", kEntity, 9}};
  ASSERT_EQ(RulesAccess::Build("Analysis", types, d), S_OK);
  std::unique_ptr<Directory> owner(d);
  ASSERT_EQ(RulesAccess::Complete(*d, 0), S_OK);
  // This alias leads to type 1, ELEMENT_CONSTRAINT_3D_AXIAL, although its name resembles neither
  // type of the set.
  EXPECT_EQ(d->GetPhysicalTypeNumberFromIdentity("ELEMENT_CONTACT_3D_NODAL"), 1);
  // The identity table is searched before the aliases.
  EXPECT_EQ(d->GetPhysicalTypeNumberFromIdentity("ELEMENT_CONSTRAINT_3D_BAR"), 2);
}

TEST_F(DirectoryTest, CompletionFailures) {
  std::unique_ptr<Directory> owner;
  Directory* d = nullptr;
  // A set without records still holds the NONE entry, so its count is 1, and completion demands at
  // least one real type.
  ASSERT_EQ(RulesAccess::Build("Mechanical", {}, d), S_OK);
  owner.reset(d);
  EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "_NbOfPhysicalDescription <= 1"));

  // A completion that follows a failed one is refused and leaves the directory as it was (with
  // aliases or without, and whether parents were counted before the failure or not).
  std::vector<RulesType> applyToCharac = {{"LOADING", "", kEntity, 14}, {"VALUE", "", kCharac, 3}};
  applyToCharac[0].ApplyTo = {{"VALUE", 0, 0}};
  std::vector<RulesType> countedFirst = {
      {"HOLDER", "", kSet, 16}, {"PART", "", kEntity, 9}, {"VALUE", "", kCharac, 3}};
  countedFirst[0].Children = {{"PART"}};
  countedFirst[0].ApplyTo = {{"VALUE", 0, 0}};
  for (const char* name : {"Mechanical", "Simulation"})
    for (const auto* types : {&applyToCharac, &countedFirst}) {
      SCOPED_TRACE(std::string(name) + " " + (*types)[0].Id);
      ASSERT_EQ(RulesAccess::Build(name, *types, d), S_OK);
      owner.reset(d);
      EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
      EXPECT_EQ(TakeRulesError(), Err(3, "anApplyByList"));
      const int applyTo = RulesAccess::MaxApplyTo(*d), children = RulesAccess::MaxChildren(*d);
      KOVOxaPhysicalDescriptionReferenceList* parents = nullptr;
      // Number 2 is VALUE in the first set and PART in the second. The list can be null, in which
      // case both counts keep their start value -1 and compare equal.
      RulesAccess::FromId(*d, 2).GetParentsList(parents);
      int parentCount = -1;
      if (parents)
        parents->GetNumberOfReferenceToPhysicalType(parentCount);
      // The retry meets its own error instead of failing at the same place again. The maxima and
      // the parent count taken before it must not move, which would happen if completion started
      // over.
      EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
      EXPECT_EQ(TakeRulesError(), Err(6, "_CompletionFailed"));
      EXPECT_EQ(RulesAccess::MaxApplyTo(*d), applyTo);
      EXPECT_EQ(RulesAccess::MaxChildren(*d), children);
      int parentCountAfter = -1;
      if (parents)
        parents->GetNumberOfReferenceToPhysicalType(parentCountAfter);
      EXPECT_EQ(parentCountAfter, parentCount);
    }

  std::vector<RulesType> transformedSet = {{"ORIGIN_COORDINATE", "", kSet, 16}};
  ASSERT_EQ(RulesAccess::Build("Simulation", transformedSet, d), S_OK);
  owner.reset(d);
  EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
  // Error 1 is also what a description gives when a setting of characteristics is tried on another
  // data type; here the type involved is a set.
  EXPECT_EQ(TakeRulesError(), Err(1));

  // A reference to a number the directory does not hold is refused, not followed.
  std::vector<RulesType> outOfRange = {{"A", "", kSet, 16}};
  ASSERT_EQ(RulesAccess::Build("Mechanical", outOfRange, d), S_OK);
  owner.reset(d);
  KOVOxaPhysicalDescriptionReferenceList* children = nullptr;
  RulesAccess::FromId(*d, 1).GetChildrenList(children);
  // Building resolves names and could not produce this number, so the reference is appended
  // directly. Only 0 and 1 exist in this set, and the parameter of error 26 names the bad 9.
  children->AppendReferenceToPhysicalType(9);
  EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(26, "", 9));

  // A description left without data type has no lists to read: the counting pass fails on it.
  d = new Directory(KOVUnicodeString("Mechanical"), 60212, 0, 0);
  owner.reset(d);
  ASSERT_EQ(RulesAccess::SetNunber(*d, 3), S_OK);
  ASSERT_EQ(RulesAccess::Initialize(*d, 0, "NONE"), S_OK);
  ASSERT_EQ(RulesAccess::Initialize(*d, 1, "VALUE"), S_OK);
  ASSERT_EQ(RulesAccess::FromId(*d, 1).SetDataType(kCharac), S_OK);
  ASSERT_EQ(RulesAccess::Initialize(*d, 2, "UNTYPED"), S_OK);
  EXPECT_EQ(RulesAccess::Complete(*d, 0), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(3, "_Extension"));
}

TEST_F(DirectoryTest, DisplayNamesFromTheCatalog) {
  const char text[] = "MESH = \"Maillage\";\n"
                      "NODES = \"Noeuds\"; // translated\n"
                      "NONE = \"Rien\";\n";
  // The length leaves out the terminating null, and the result is the number of entries loaded,
  // here 3.
  ASSERT_EQ(KOVMsgCatalog::LoadMsgCatalogFromText("Mechanical", text, sizeof text - 1), 3);
  Directory* d = nullptr;
  // The catalog is called Mechanical and the set Mechanical.xml: the suffix is dropped when the
  // catalog is looked up, though not when the kind of set is decided.
  ASSERT_EQ(RulesAccess::Build("Mechanical.xml", SmallRules(), d), S_OK);
  std::unique_ptr<Directory> owner(d);
  ASSERT_EQ(RulesAccess::Complete(*d, 1), S_OK);
  EXPECT_EQ(RulesAccess::FromId(*d, MESH).GetName(), "Maillage");
  EXPECT_EQ(RulesAccess::FromId(*d, NODES).GetName(), "Noeuds");
  // ROOT has no entry in the catalog and keeps its built-in name. NONE does have one, Rien, and
  // keeps its name as well: entry 0 is not translated.
  EXPECT_EQ(RulesAccess::FromId(*d, ROOT).GetName(), "Root");
  EXPECT_EQ(RulesAccess::FromId(*d, 0).GetName(), "None");

  // Without the switch, or without a catalog, the default names stay.
  const Directory& plain = Make("Mechanical");
  EXPECT_EQ(RulesAccess::FromId(plain, MESH).GetName(), "Mesh");
  Directory* e = nullptr;
  ASSERT_EQ(RulesAccess::Build("NoCatalog", SmallRules(), e), S_OK);
  std::unique_ptr<Directory> owner2(e);
  // A missing catalog is not a failure; completion succeeds and leaves the names as they were.
  ASSERT_EQ(RulesAccess::Complete(*e, 1), S_OK);
  EXPECT_EQ(RulesAccess::FromId(*e, MESH).GetName(), "Mesh");
}

TEST_F(DirectoryTest, Reachability) {
  const Directory& d = Make();
  KOVRawCollint path(0);
  EXPECT_EQ(d.IsPhysicalTypeReachable(COORDINATES, ROOT, path), 1);
  // The path is recorded from the target back towards the start and leaves the start out: ROOT
  // leads to MESH, NODES and COORDINATES, which gives 7, 3, 2. This collection counts from 1,
  // unlike the reference lists.
  ASSERT_EQ(path.Size(), 3);
  EXPECT_EQ(path[1], COORDINATES);
  EXPECT_EQ(path[2], NODES);
  EXPECT_EQ(path[3], MESH);
  EXPECT_EQ(d.IsPhysicalTypeReachable(ROOT, COORDINATES), 0);
  // UNIT_SYSTEM is only referred to by the coordinates. Such a link is not followed, so the type
  // cannot be reached from the root.
  EXPECT_EQ(d.IsPhysicalTypeReachable(UNIT_SYSTEM, ROOT), 0);
  // A type is reachable from itself with an empty path, even NONE, which has no children list to
  // search.
  for (int x : {0, (int)ROOT, (int)COORDINATES}) {
    KOVRawCollint empty(0);
    EXPECT_EQ(d.IsPhysicalTypeReachable(x, x, empty), 1);
    EXPECT_EQ(empty.Size(), 0);
  }
  EXPECT_EQ(TakeRulesError().Type, 0);
  // A number without description is not reachable.
  EXPECT_EQ(d.IsPhysicalTypeReachable(ROOT, N), 0);
  EXPECT_EQ(TakeRulesError(), Err(26, "", N));
  EXPECT_EQ(d.IsPhysicalTypeReachable(ROOT, -1), 0);
  EXPECT_EQ(TakeRulesError().Type, 26);

  // A visited type is skipped.
  KOVRawCollint visitedPath(0), visited(0);
  // The only way from MESH to the coordinates goes through NODES. Marking it beforehand closes
  // that way, and the failed search adds nothing to the path.
  visited.Append(NODES);
  EXPECT_EQ(d.IsPhysicalTypeReachable(COORDINATES, MESH, visitedPath, visited), 0);
  EXPECT_EQ(visitedPath.Size(), 0);
}

TEST_F(DirectoryTest, ReachabilityEndsOnCycles) {
  std::vector<RulesType> types = {{"A", "", kSet, 16}, {"B", "", kSet, 16}, {"T", "", kSet, 16}};
  // A and B are each other's child and T hangs from nothing. Without the visited list the search
  // for T would run around the loop forever.
  types[0].Children = {{"B"}};
  types[1].Children = {{"A"}};
  Directory* d = nullptr;
  ASSERT_EQ(RulesAccess::Build("Mechanical", types, d), S_OK);
  std::unique_ptr<Directory> owner(d);
  KOVRawCollint path(0), visited(0);
  EXPECT_EQ(d->IsPhysicalTypeReachable(3, 1, path, visited), 0);
  EXPECT_EQ(path.Size(), 0);
  // Each type of the loop is entered once, in the order of the visit: A as 1, then B as 2. The
  // list stays filled after a failed search, so a new search needs a fresh one.
  ASSERT_EQ(visited.Size(), 2);
  EXPECT_EQ(visited[1], 1);
  EXPECT_EQ(visited[2], 2);
}

TEST_F(DirectoryTest, ScratchArrays) {
  Directory& d = Make();
  int* first = nullptr;
  int* second = nullptr;
  EXPECT_EQ(RulesAccess::TemporaryChildren(d, first), S_OK);
  EXPECT_EQ(RulesAccess::TemporaryChildren(d, second), S_OK);
  ASSERT_NE(first, nullptr);
  // Both calls give the same array, which belongs to the directory. Callers must not delete it,
  // and whoever fills it overwrites what an earlier caller put there.
  EXPECT_EQ(first, second);
  EXPECT_EQ(RulesAccess::TemporaryChildren(d, second), E_FAIL);
  EXPECT_EQ(TakeRulesError(), Err(6, "oTemporaryChildren"));
  int* types = nullptr;
  KOVOxaPosition* positions = nullptr;
  EXPECT_EQ(RulesAccess::TemporaryApplyTo(d, types, positions), S_OK);
  EXPECT_TRUE(types && positions);

  // The completed directory is gone after this call, and the scratch pointers taken from it with
  // it. The new one has maxima of 0, so there is nothing to allocate and the answer is null with
  // success.
  Directory& bare = Make("Mechanical", false);
  int* none = nullptr;
  EXPECT_EQ(RulesAccess::TemporaryChildren(bare, none), S_OK);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DirectoryTest, BadNumberTrace) {
  const Directory& d = Make();
  KOVTraControle("OXATraceExpli").TraPutFlg(1);
  // The flag is on before the capture begins. The captured text is cleared between the steps, so
  // each check sees the trace of its own call.
  KOVTraceCapture capture;
  const char* identity = nullptr;
  EXPECT_EQ(d.GetPhysicalTypeIdentity(N, identity), E_FAIL);
  EXPECT_NE(capture.Text().find("ERROR : BAD_P_TYPE\nMESSAGE : Bad physical type ->13\n"),
            std::string::npos)
      << capture.Text();
  capture.Clear();
  int number = 0;
  EXPECT_EQ(d.GetPhysicalTypeNumber("VIRTUAL_NODES", number), E_FAIL);
  EXPECT_NE(capture.Text().find("MESSAGE : Bad physical type identifier (VIRTUAL_NODES)"),
            std::string::npos)
      << capture.Text();
  capture.Clear();
  // This lookup is meant for names that may be missing: it answers 0 and stays silent even with
  // the trace on, whereas the call before it reported the same name.
  EXPECT_EQ(d.GetPhysicalTypeNumberFromIdentity("VIRTUAL_NODES"), 0);
  EXPECT_TRUE(capture.Text().empty()) << capture.Text();
}
