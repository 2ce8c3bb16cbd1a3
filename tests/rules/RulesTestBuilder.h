/*
 * Turns a vector of plain RulesType values into a populated directory and gives tests static entry
 * to directory, description and list operations. Build walks the vector twice because references
 * are stored by number: the first pass gives each identifier its number and counts the references,
 * the second looks identifiers up and adds them. Reverse links are left out of Build; a test that
 * needs them calls Complete afterwards. Failures come back as a bare E_FAIL, so a test learns the
 * cause from TakeRulesError, which drains the library's error record into a RulesError to compare
 * with one made by Err.
 */
#pragma once
// Test-only builder of rules directories. It makes the calls the rules reader makes, in the
// reader's order: size the directory to the identifiers + 1, name description 0 "NONE"/"None";
// per main element, in file order, the data type, the other attributes, the identifier and
// default name, and one count per child and apply-to entry; then, per main element again, each
// child and apply-to entry added by number with its flags, cardinality, refer-to and
// dimensioned-by entries, the authorised values and the DOF masks.
//
// KOVOxaPhysicalDescriptionTestAccess also opens the protected operations to the tests.
#include "KOVError.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaErrors.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionReferenceList.h"
#include "KOVTestSupport.h"

#include <string>
#include <vector>

struct RulesChild {
  // Not explicit, so a Children list may mix bare identifiers with braced entries: {"A", {"B", 1}}
  // gives an optional A and a mandatory B, both combinable and collectable.
  RulesChild(const char* iId, int iMandatory = 0, int iCombinable = 1, int iCollectable = 1)
      : Id(iId), Mandatory(iMandatory), Combinable(iCombinable), Collectable(iCollectable) {}
  std::string Id;
  int Mandatory = 0;
  int Combinable = 1;
  int Collectable = 1;
  // While this stays Unspecified, Build makes no cardinality call at all and CardinalityValues is
  // ignored.
  KOVOxaPhysicalDescriptionCardinalityType Cardinality =
      KOVOxaPhysicalDescriptionCardinalityTypeUnspecified;
  std::vector<short> CardinalityValues;
  // Identifiers, resolved in Build's second pass, so an entry may name a type that stands later in
  // the vector.
  std::vector<std::string> ReferTo;
  std::vector<std::string> DimensionedBy;
};

// Position stays an int until Build casts it to KOVOxaPosition, so a number that is no enumerator
// still reaches the library's setter.
struct RulesApplyTo {
  RulesApplyTo(const char* iId, int iPosition, int iDimension)
      : Id(iId), Position(iPosition), Dimension(iDimension) {}
  std::string Id;
  int Position = 0;
  int Dimension = 0;
};

struct RulesType {
  RulesType() = default;
  // Connectivity, math data, children, values and DOFs keep their defaults and are filled in
  // member by member afterwards.
  RulesType(const char* iId, const char* iName, KOVOxaDataType iDataType, int iValueType,
            const char* iUnit = "")
      : Id(iId), Name(iName), DataType(iDataType), ValueType(iValueType), Unit(iUnit) {}
  std::string Id;
  // May stay empty: Build then uses Id as the default name too.
  std::string Name;
  KOVOxaDataType DataType = KOVOxaDataTypeSet;
  // Passed on for each type whatever its data type, so this default reaches the library when a
  // test does not choose a value type.
  int ValueType = 22;
  std::string Unit;
  std::string Connectivity;
  // A negative value means that SetMathType is not called; 0 is a real math type and is passed on.
  int MathType = -1;
  // Read, like Repeat, only when DataType is KOVOxaDataTypeCharac; for other data types Build
  // ignores both.
  int MathDimension = 1;
  int Repeat = 1;
  std::vector<RulesChild> Children;
  std::vector<RulesApplyTo> ApplyTo;
  std::vector<std::string> Values;
  std::vector<int> Dofs;
};

// There is no base class here, so access to protected members rests on friendship granted to this
// exact name; renaming the class would stop the tests from compiling.
class KOVOxaPhysicalDescriptionTestAccess {
public:
  using Directory = KOVOxaPhysicalDescriptionDirectory;
  using List = KOVOxaPhysicalDescriptionReferenceList;

  // Builds into oDirectory (owned by the caller even on failure); stops at the first failure.
  static HRESULT Build(const char* iName, const std::vector<RulesType>& iTypes,
                       Directory*& oDirectory) {
    // Assigned before the first call that can fail, which is what lets the caller dispose of a
    // half-built directory after E_FAIL.
    oDirectory = new Directory(KOVUnicodeString(iName), 60212, 0, 0);
    Directory& d = *oDirectory;
    // Number 0 is taken by NONE, hence the extra slot: three types give a size of 4 and the
    // numbers 1 to 3. The chain stops at the first failure, so description 0 is touched only once
    // the directory has its size.
    if (FAILED(d.SetNunberOfPhysicalDescription((int)iTypes.size() + 1)) ||
        FAILED(d.InitializePhysicalDescription(0, KOVUnicodeString("NONE"))) ||
        FAILED(d.GetPhysicalDescriptionFromId(0).SetName(KOVUnicodeString("None"))))
      return E_FAIL;
    for (size_t i = 0; i < iTypes.size(); ++i) {
      const RulesType& t = iTypes[i];
      const int k = (int)i + 1;
      // The slot is reached by number before it has an identifier; InitializePhysicalDescription
      // below names this same number k.
      KOVOxaPhysicalDescriptionBase& p = d.GetPhysicalDescriptionFromId(k);
      if (FAILED(p.SetDataType(t.DataType)) || FAILED(p.SetValueType((KOVOxaValue)t.ValueType)))
        return E_FAIL;
      if (!t.Connectivity.empty() && FAILED(p.SetConnectivity(KOVUnicodeString(t.Connectivity))))
        return E_FAIL;
      if (t.DataType == KOVOxaDataTypeCharac &&
          (FAILED(p.SetMathDimension(t.MathDimension)) || FAILED(p.SetRepeat(t.Repeat))))
        return E_FAIL;
      if (t.MathType >= 0 && FAILED(p.SetMathType((KOVOxaMathType)t.MathType)))
        return E_FAIL;
      if (!t.Unit.empty() && FAILED(p.SetUnit(KOVUnicodeString(t.Unit))))
        return E_FAIL;
      // From here on the identifier can be looked up. A type with Id "X" and no Name is named "X"
      // as well.
      if (FAILED(d.InitializePhysicalDescription(k, KOVUnicodeString(t.Id))) ||
          FAILED(p.SetName(KOVUnicodeString(t.Name.empty() ? t.Id : t.Name))))
        return E_FAIL;
      List* children = nullptr;
      List* applyTo = nullptr;
      // Both lists are fetched as soon as one of them is needed. A type with neither leaves both
      // pointers null, and the two loops below then have nothing to do.
      if (!t.Children.empty() || !t.ApplyTo.empty()) {
        if (FAILED(p.GetChildrenList(children)) || FAILED(p.GetApplyToList(applyTo)))
          return E_FAIL;
      }
      // Counting only: three children give three increments here and three
      // AddReferenceToPhysicalType calls in the second pass, so both passes must walk the same
      // vectors. The null test covers a getter that succeeds without giving a list.
      for (size_t c = 0; c < t.Children.size(); ++c)
        if (!children || FAILED(children->IncrementReferenceToPhysicalType()))
          return E_FAIL;
      for (size_t a = 0; a < t.ApplyTo.size(); ++a)
        if (!applyTo || FAILED(applyTo->IncrementReferenceToPhysicalType()))
          return E_FAIL;
    }
    // A separate loop, since a child, refer-to or value entry may name a type registered last.
    // Merging it into the first loop would break forward references.
    for (size_t i = 0; i < iTypes.size(); ++i) {
      const RulesType& t = iTypes[i];
      KOVOxaPhysicalDescriptionBase& p = d.GetPhysicalDescriptionFromId((int)i + 1);
      List* children = nullptr;
      List* applyTo = nullptr;
      // The first pass has already returned E_FAIL for a type whose needed lists could not be
      // fetched.
      if (!t.Children.empty() || !t.ApplyTo.empty()) {
        p.GetChildrenList(children);
        p.GetApplyToList(applyTo);
      }
      for (const RulesChild& c : t.Children) {
        int number = 0;
        // The SetCurrent and AppendCurrent calls that follow take no index: they act on the
        // reference just added, so everything about this child must be set before the next one is
        // added.
        if (FAILED(d.GetPhysicalTypeNumber(c.Id.c_str(), number)) ||
            FAILED(children->AddReferenceToPhysicalType(number)))
          return E_FAIL;
        // The mandatory setter takes no argument and can only switch the flag on, so it is skipped
        // for 0; the two flags below carry their value and are sent either way.
        if (c.Mandatory && FAILED(children->SetCurrentIsMandatory()))
          return E_FAIL;
        if (FAILED(children->SetCurrentIsCombinable((unsigned char)c.Combinable)) ||
            FAILED(children->SetCurrentIsCollectable((unsigned char)c.Collectable)))
          return E_FAIL;
        // The type is set before the cardinality object is asked for, and a null object counts as
        // a failure because the values are appended to it.
        if (c.Cardinality != KOVOxaPhysicalDescriptionCardinalityTypeUnspecified) {
          KOVOxaPhysicalDescriptionCardinality* cardinality = nullptr;
          if (FAILED(children->SetCurrentCardinalityType(c.Cardinality)) ||
              FAILED(children->GetCurrentCardinality(cardinality)) || !cardinality)
            return E_FAIL;
          for (short v : c.CardinalityValues)
            if (FAILED(cardinality->AppendValuesInCardinality(v)))
              return E_FAIL;
        }
        // Reuses number, which is possible because the child's own number has already been handed
        // to its list.
        for (const std::string& r : c.ReferTo) {
          if (FAILED(d.GetPhysicalTypeNumber(r.c_str(), number)) ||
              FAILED(children->AppendCurrentReferToReferenceToPhysicalType(number)))
            return E_FAIL;
        }
        for (const std::string& r : c.DimensionedBy) {
          if (FAILED(d.GetPhysicalTypeNumber(r.c_str(), number)) ||
              FAILED(children->AppendCurrentDimensionedByReferenceToPhysicalType(number)))
            return E_FAIL;
        }
      }
      for (const RulesApplyTo& a : t.ApplyTo) {
        int number = 0;
        if (FAILED(d.GetPhysicalTypeNumber(a.Id.c_str(), number)) ||
            FAILED(applyTo->AddReferenceToPhysicalType(number)) ||
            FAILED(applyTo->SetCurrentApplyToPosition((KOVOxaPosition)a.Position)) ||
            FAILED(applyTo->SetCurrentApplyToDimension(a.Dimension)))
          return E_FAIL;
      }
      // Authorised values are descriptions themselves, so they must be among the directory's
      // identifiers and are stored by number.
      for (const std::string& v : t.Values) {
        int number = 0;
        if (FAILED(d.GetPhysicalTypeNumber(v.c_str(), number)) ||
            FAILED(p.AppendAuthorizedValue(number)))
          return E_FAIL;
      }
      for (int dof : t.Dofs)
        if (FAILED(p.AppendDof((KOVOxaDof)dof)))
          return E_FAIL;
    }
    return S_OK;
  }

  // Protected operations, opened for the tests.
  static HRESULT Complete(const Directory& iDirectory, unsigned char iLoadNLSCatalog) {
    // Must follow a finished Build, as the references have to be in place before they can be
    // reversed.
    return iDirectory.ComputeReverseLink(iLoadNLSCatalog);
  }
  static HRESULT SetNunber(Directory& ioDirectory, int iNumber) {
    return ioDirectory.SetNunberOfPhysicalDescription(iNumber);
  }
  static HRESULT Initialize(Directory& ioDirectory, int iId, const char* iIdentity) {
    return ioDirectory.InitializePhysicalDescription(iId, KOVUnicodeString(iIdentity));
  }
  static KOVOxaPhysicalDescriptionBase& FromId(const Directory& iDirectory, int iId) {
    return iDirectory.GetPhysicalDescriptionFromId(iId);
  }
  static unsigned char IsPhase1(const Directory& iDirectory) { return iDirectory.IsPhase1(); }
  static int MaxChildren(const Directory& d) { return d.GetMaxNbOfChildren(); }
  static int MaxParents(const Directory& d) { return d.GetMaxNbOfParents(); }
  static int MaxApplyTo(const Directory& d) { return d.GetMaxNbOfApplyTo(); }
  static int MaxApplyBy(const Directory& d) { return d.GetMaxNbOfApplyBy(); }
  static int MaxValues(const Directory& d) { return d.GetMaxNbOfAuthorizedValues(); }
  static int MaxReferedTo(const Directory& d) { return d.GetMaxNbOfReferedToValues(); }
  static HRESULT TemporaryChildren(Directory& d, int*& o) { return d.GetTemporaryChildren(o); }
  static HRESULT TemporaryApplyTo(Directory& d, int*& o, KOVOxaPosition*& p) {
    return d.GetTemporaryApplyTo(o, p);
  }

  // Goes straight to the description, whereas Build names one through the directory's
  // InitializePhysicalDescription.
  static HRESULT SetIdentity(KOVOxaPhysicalDescriptionBase& ioBase, const char* iIdentity) {
    return ioBase.SetIdentity(KOVUnicodeString(iIdentity));
  }
  static HRESULT SetPCSIdentity(KOVOxaPhysicalDescriptionBase& ioBase, const char* iIdentity) {
    return ioBase.SetPCSIdentity(iIdentity);
  }
  static HRESULT SetIndex(KOVOxaPhysicalDescriptionBase& ioBase, int iIndex) {
    return ioBase.SetPhysicalTypeIndex(iIndex);
  }
  static int GetIndex(const KOVOxaPhysicalDescriptionBase& iBase) {
    return iBase.GetPhysicalTypeIndex();
  }
  static unsigned int HashOf(KOVOxaPhysicalDescriptionBase& ioBase) { return ioBase.GetHashCode(); }
  static unsigned int Hash(void* iBase) { return KOVOxaPhysicalDescriptionBase::Hash(iBase); }

  // This and the following list calls act on whichever reference is current in the list passed in.
  static HRESULT SetCurrentIsMandatory(List& l) { return l.SetCurrentIsMandatory(); }
  static HRESULT SetCurrentIsCombinable(List& l, unsigned char c) {
    return l.SetCurrentIsCombinable(c);
  }
  static HRESULT SetCurrentApplyToPosition(List& l, int p) {
    return l.SetCurrentApplyToPosition((KOVOxaPosition)p);
  }
  static HRESULT SetCurrentApplyToDimension(List& l, int d) {
    return l.SetCurrentApplyToDimension(d);
  }
  static HRESULT AppendCurrentReferTo(List& l, int t) {
    return l.AppendCurrentReferToReferenceToPhysicalType(t);
  }
  static HRESULT CurrentReference(const List& l, KOVOxaPhysicalDescriptionReference*& o) {
    return l.GetCurrentReferenceToPhysicalType(o);
  }
};

using RulesAccess = KOVOxaPhysicalDescriptionTestAccess;

// The error the last outermost call recorded: its type, detail text and parameter. Reading it
// clears the error record for the next call.
struct RulesError {
  int Type = 0;
  std::string Text;
  int Parameter = -1;
  // The wildcard makes this equality non-transitive: parameters 7 and 8 both equal -1 but not each
  // other, so it suits expectations, not sorting or sets.
  bool operator==(const RulesError& o) const {
    // A parameter of -1 on either side is not compared (errors with a text carry none).
    return Type == o.Type && Text == o.Text &&
           (Parameter == -1 || o.Parameter == -1 || Parameter == o.Parameter);
  }
};

// Lets a failed test comparison print the three values instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const RulesError& e) {
  return os << "{" << e.Type << ", \"" << e.Text << "\", " << e.Parameter << "}";
}

// Type, text and parameter are copied out before KOVTestResetErrors empties the record; resetting
// earlier would lose them.
inline RulesError TakeRulesError() {
  RulesError e;
  e.Type = KOVOxaGetLastError(nullptr, nullptr, nullptr);
  const KOVPublishedError published = KOVReadPublishedError();
  e.Text = published.Text;
  e.Parameter = published.Parameter;
  KOVTestResetErrors();
  return e;
}

// Err(5) matches an error of type 5 with any parameter, but only if its text is empty; a text must
// be given to be accepted.
inline RulesError Err(int iType, const char* iText = "", int iParameter = -1) {
  RulesError e;
  e.Type = iType;
  e.Text = iText;
  e.Parameter = iParameter;
  return e;
}
