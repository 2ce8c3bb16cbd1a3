// Part of KOVOxaPhysicalDescriptionDirectory: completion of the rules directory: display names,
// aliases, transformed flags, parents and apply-by lists, list maxima and scalability. The
// directory is held as const by its owner; completion fills its derived data through a writable
// view.
#include "KOVOxaPhysicalDescriptionDirectory.h"

#include "KOVMsgCatalog.h"
#include "KOVOxaErrorMacros.h"
#include "rules/KOVOxaPlainName.h"
#include "KOVSysSimpleHashTable.h"

#include <new>
#include <string>

namespace {
using Base = KOVOxaPhysicalDescriptionBase;
using List = KOVOxaPhysicalDescriptionReferenceList;
using Reference = KOVOxaPhysicalDescriptionReference;

// Each row is an alternative identity followed by the identity it stands for. The second entry is
// looked up among the real descriptions, not among the aliases, so rows cannot be chained, and a
// row whose target the directory lacks is skipped. Two rows may share a target, as
// ELEMENT_CONSTRAINT_3D_BAR and ELEMENT_CONTACT_3D_NODAL do, but a first entry may appear only
// once because its insertion must return 1.
const char* const kAliases[][2] = {
    {"ELEMENT_CONSTRAINT_3D_JOIN", "ELEMENT_CONSTRAINT_3D_JOIN_SOLID_TO_SOLID"},
    {"PROPERTY_CONSTRAINT_3D_SLIDER", "PROPERTY_CONSTRAINT_3D_AXIAL"},
    {"PROPERTY_CONSTRAINT_3D_BEAM", "PROPERTY_CONSTRAINT_3D_RIGID"},
    {"PROPERTY_CONSTRAINT_3D_JOIN", "PROPERTY_CONSTRAINT_3D_MEAN"},
    {"ELEMENT_CONSTRAINT_3D_BAR", "ELEMENT_CONSTRAINT_3D_AXIAL"},
    {"ELEMENT_CONSTRAINT_3D_BEAM", "ELEMENT_CONSTRAINT_3D_RIGID"},
    {"ELEMENT_CONTACT_3D_NODAL", "ELEMENT_CONSTRAINT_3D_AXIAL"},
    {"PROPERTY_CONTACT_3D", "PROPERTY_CONSTRAINT_3D_CONTACT"},
    {"LOAD_CONTACT_CLEARANCE", "LOAD_CLEARANCE"},
    {"CONTACT_CLEARANCE", "CLEARANCE"},
    {"ORIENTATION_VECTOR_DOUBLE", "ORIENTATION_VECTOR"},
    {"COLLECTOR_POINTER", "CHARAC_COLLECTOR_POINTER"},
    {"3D_COORDINATES_DOUBLE", "3D_COORDINATES"},
    {"3DMODAL_PARTICIPATION_FACTOR_SQUARED", "MODAL_DISPLACEMENT_SQUARED"},
    {"ANGULAR_ACCELERATION_VECTOR", "ROTATIONAL_ACCELERATION"},
    {"ANGULAR_VELOCITY_VECTOR", "ROTATIONAL_VELOCITY"},
    {"PROPERTY_COMPOSITE_SHELL_3D", "PROPERTY_SHELL_3D_COMPOSITE"},
    {"ELEMENT_CURVED_BEAM_3D_BAR2", "ELEMENT_BEAM_3D_BAR2_CURVED"},
    {"PROPERTY_DAMPER_THERMAL", "PROPERTY_DAMPER_3D_THERMAL"},
    {"ELEMENT_DAMPER_THERMAL", "ELEMENT_DAMPER_3D_THERMAL"},
    {"PROPERTY_CURVED_BEAM_3D", "PROPERTY_BEAM_3D_CURVED"},
    {"ELEMENT_DRAWING_TRIA3", "ELEMENT_DRAWING_3D_TRIA3"},
    {"ELEMENT_DRAWING_QUAD4", "ELEMENT_DRAWING_3D_QUAD4"},
    {"ELEMENT_DRAWING_BAR2", "ELEMENT_DRAWING_3D_BAR2"},
    {"PROPERTY_ACOUSTIC", "PROPERTY_ACOUSTIC_3D"},
    {"PANEL_CONTRIBUTION", "PRESSURE_CONTRIBUTION"},
    {"CORRELATIONS", "COMACS"},
    {"SHEAR_MODULUS", "YIELD_STRENGTH"}};

// Identities whose descriptions receive the transformed flag. A name the directory does not define
// is passed over, so the list may hold more than a given rules file uses.
const char* const kTransformed[] = {"3D_COORDINATES",      "ORIGIN_COORDINATE",
                                    "LOCAL_XZ_COORDINATE", "LOCAL_Z_COORDINATE",
                                    "ORIENTATION_POINT",   "DEFINITION_POINT"};

// Order matters: entry k belongs to deciding[k] in InitializePhysicalTypeScalability. The size 3
// is written out there, so a further category means changing that array and its loops as well.
constexpr KOVOxaValue kCategories[] = {KOVOxaValueRestraint, KOVOxaValueLoad, KOVOxaValueMass};

// Error text given to DescriptionAt when the number comes from a loop over the descriptions.
#define KOVOXA_DESCRIPTION_TEXT                                                                    \
  "aPhysicalDescription = _ArrayOfPhysicalDescription[iPhysicalDescription]"
// Counterpart for a number read from a reference, so the message shows that a link led to the
// empty slot.
#define KOVOXA_POINTED_TEXT                                                                        \
  "aPhysicalDescriptionPointedByReference = _ArrayOfPhysicalDescription[aPointedPhysicalType]"

} // namespace

// Completes a loaded directory, once. The descriptions come with their forward links, children and
// apply-to; this derives the opposite ones, parents and apply-by, along with names, aliases, flags
// and list maxima. It must run after the descriptions have been identified, because aliases and
// flags are found through the finder. A failed run is not repeatable: _CompletionFailed stays 1
// and the next call is refused.
HRESULT
KOVOxaPhysicalDescriptionDirectory::ComputeReverseLink(unsigned char iLoadNLSCatalog) const {
  KOVOXA_GUARD;
  // The method is const because the owner holds the directory as const. Writing through this cast
  // is defined behaviour only if the directory object itself was not created const.
  auto* self = const_cast<KOVOxaPhysicalDescriptionDirectory*>(this);
  {
    KOVOXA_CHECK(_ReverseLinkAlreadyComputed, KOVOxaErrorTypeINVALID_CONDITION,
                 "_ReverseLinkAlreadyComputed");
    // A second run would count the parents again and find the aliases already made.
    KOVOXA_CHECK(_CompletionFailed, KOVOxaErrorTypeINVALID_CONDITION, "_CompletionFailed");
    // The passes start at number 1, so with a single description there would be nothing to
    // complete.
    KOVOXA_CHECK(_NbOfPhysicalDescription <= 1, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NbOfPhysicalDescription <= 1");
    self->_CompletionFailed = 1; // until it succeeds: a failure leaves it half completed
    if (iLoadNLSCatalog)
      KOVOXA_CALL(LoadNLSCatalog());
    KOVOXA_CALL(InitializePhysicalTypesAliases());
    KOVOXA_CALL(InitializeTranformedPhysicalTypes());
    // The order of the two passes is binding: FillingPass adds one parent for each increment made
    // by CountingPass, and it measures the apply-by lists that CountingPass has built.
    KOVOXA_CALL(CountingPass());
    KOVOXA_CALL(FillingPass());
    // The reverse links are final at this point, and the scalability step reads the parents.
    // Should that step fail, both flags remain 1 and a later call stops at the first check.
    self->_ReverseLinkAlreadyComputed = 1;
    KOVOXA_CALL(InitializePhysicalTypeScalability());
    self->_CompletionFailed = 0;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Gives the descriptions their display names from a message catalog named after the directory,
// using each identity as the message key. The catalog is optional: without one the method succeeds
// and the names stay as they were. An empty directory name, however, is an error.
HRESULT KOVOxaPhysicalDescriptionDirectory::LoadNLSCatalog() const {
  KOVOXA_GUARD;
  {
    KOVUnicodeString CatalogName = _PhysicalDescriptionName;
    KOVOXA_CHECK(CatalogName.GetLengthInChar() == 0, KOVOxaErrorTypeINVALID_CONDITION,
                 "CatalogName.GetLengthInChar() == 0");
    // The catalog name stops at the dot: for a directory called Rules.xml the dot is at position 5
    // and the five characters of Rules are kept.
    int dot = CatalogName.SearchSubString(".");
    if (dot >= 0)
      CatalogName = CatalogName.SubString(0, dot);
    const std::string name = CatalogName.Std();
    // The name test comes first, so LoadMsgCatalog is not called with a name that
    // KOVOxaIsPlainName rejects. Both outcomes are treated as having no catalog.
    if (!KOVOxaIsPlainName(name) || !KOVMsgCatalog::LoadMsgCatalog(name.c_str()))
      return S_OK;
    for (int k = 1; k < _NbOfPhysicalDescription; ++k) {
      KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
      KOVOXA_CALL(DescriptionAt(k, aPhysicalDescription, KOVOXA_DESCRIPTION_TEXT));
      // Without an identity there is no message key, so the slot is passed over and the others
      // still get their names.
      if (!aPhysicalDescription->GetIdentity())
        continue;
      KOVMsg message =
          KOVMsgCatalog::GetCatalogMsg(name.c_str(), aPhysicalDescription->GetIdentity());
      // An identity missing from the catalog keeps its present name instead of receiving an empty
      // one.
      if (!message.IsEmpty())
        aPhysicalDescription->SetName(message.BuildMessage());
    }
    KOVMsgCatalog::UnloadMsgCatalog(name.c_str());
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Builds the alias table that LocateIdentity falls back on. For a directory named Simulation no
// table is made, and the null pointer tells LocateIdentity to search real identities only.
HRESULT KOVOxaPhysicalDescriptionDirectory::InitializePhysicalTypesAliases() const {
  KOVOXA_GUARD;
  {
    if (_NbOfPhysicalDescription < 1 || IsPhase1() == 0)
      return S_OK;
    // Overwriting an existing table would lose it together with the alias objects only it refers
    // to.
    KOVOXA_CHECK(_PhysicalDescriptionAliases, KOVOxaErrorTypeINVALID_CONDITION,
                 "_PhysicalDescriptionAliases");
    const_cast<KOVOxaPhysicalDescriptionDirectory*>(this)->_PhysicalDescriptionAliases =
        new (std::nothrow)
            KOVSysSimpleHashTable((int)KOVOxaPhysicalDescriptionAlias::GetHashModuleFactor(),
                                  KOVOxaPhysicalDescriptionAlias::Hash,
                                  KOVOxaPhysicalDescriptionAlias::Compare);
    KOVOXA_CHECK(!_PhysicalDescriptionAliases, KOVOxaErrorTypeBAD_ALLOCATION,
                 "(*((KOVOxaPhysicalDescriptionDirectory*)this))._PhysicalDescriptionAliases = "
                 "new KOVSysSimpleHashTable(KOVOxaPhysicalDescriptionAlias::GetHashModuleFactor(), "
                 "KOVOxaPhysicalDescriptionAlias::Hash, KOVOxaPhysicalDescriptionAlias::Compare)");
    for (const auto& alias : kAliases)
      KOVOXA_CALL(DefinePhysicalTypeAlias(alias[0], alias[1]));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Adds one alias if its target exists. A missing target is a success without an alias, since a
// directory need not define each type named in kAliases.
HRESULT KOVOxaPhysicalDescriptionDirectory::DefinePhysicalTypeAlias(const char* iAliasIdentity,
                                                                    const char* iIdentity) const {
  KOVOXA_GUARD;
  // Declared outside the block so that the exit path can delete it. It is still null if a failure
  // comes before the allocation, and deleting null does nothing.
  KOVOxaPhysicalDescriptionAlias* aPhysicalDescriptionAlias = nullptr;
  {
    KOVOXA_CHECK(!iIdentity, KOVOxaErrorTypeNULL_POINTER, "iIdentity");
    KOVOXA_CHECK(!iAliasIdentity, KOVOxaErrorTypeNULL_POINTER, "iAliasIdentity");
    KOVOXA_CHECK(!_PhysicalDescriptionFinder, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionFinder");
    KOVOXA_CHECK(!_PhysicalDescriptionAliases, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionAliases");
    KOVOxaPhysicalDescriptionBase aKey;
    KOVOXA_CALL(aKey.SetPCSIdentity(iIdentity));
    // Searches the finder directly instead of calling LocateIdentity, so an alias cannot become
    // the target of another alias.
    auto* target = static_cast<Base*>(_PhysicalDescriptionFinder->Locate(&aKey));
    if (!target)
      return S_OK;
    aPhysicalDescriptionAlias = new KOVOxaPhysicalDescriptionAlias();
    KOVOXA_CHECK(!aPhysicalDescriptionAlias, KOVOxaErrorTypeBAD_ALLOCATION,
                 "aPhysicalDescriptionAlias = new KOVOxaPhysicalDescriptionAlias()");
    // The identity has to be in place before the insertion, because the table files the alias
    // under it.
    KOVOXA_CALL(aPhysicalDescriptionAlias->SetIdentity(KOVUnicodeString(iAliasIdentity)));
    KOVOXA_CALL(aPhysicalDescriptionAlias->SetPhysicalDescription(target));
    KOVOXA_ASSERT(_PhysicalDescriptionAliases->Insert(aPhysicalDescriptionAlias) == 1,
                  "_PhysicalDescriptionAliases->Insert(aPhysicalDescriptionAlias) == 1");
  }
  return S_OK;
  // Reached when a step fails before the table has taken the alias, so the object is released
  // here. Once inserted, it is deleted by Reset.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete aPhysicalDescriptionAlias;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Sets the transformed flag on the descriptions listed in kTransformed. Identities the directory
// does not define are no error, but a missing finder is.
HRESULT KOVOxaPhysicalDescriptionDirectory::InitializeTranformedPhysicalTypes() const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_PhysicalDescriptionFinder, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionFinder");
    for (const char* identity : kTransformed) {
      KOVOxaPhysicalDescriptionBase aKey;
      KOVOXA_CALL(aKey.SetIdentity(KOVUnicodeString(identity)));
      auto* found = static_cast<Base*>(_PhysicalDescriptionFinder->Locate(&aKey));
      if (found)
        KOVOXA_CALL(found->SetIsTransformed(1));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Follows entry iIndex of a list to the description it refers to, returning both the reference and
// its target. DescriptionAt checks the number held by the reference, so a link to a type outside
// the directory fails the completion instead of indexing past the array.
HRESULT KOVOxaPhysicalDescriptionDirectory::PointedAt(List* iList, int iIndex,
                                                      Reference*& oReference,
                                                      Base*& oPointed) const {
  KOVOXA_GUARD;
  {
    // Cleared first because the status of the next call is not examined; a pointer that is still
    // null afterwards is what signals a bad entry.
    oReference = nullptr;
    iList->GetReferenceToPhysicalType(iIndex, oReference);
    KOVOXA_CHECK(!oReference, KOVOxaErrorTypeNULL_POINTER, "aPhysicalDescriptionReference");
    KOVOXA_CALL(DescriptionAt(oReference->GetPhysicalType(), oPointed, KOVOXA_POINTED_TEXT));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Goes one step further than PointedAt, to the parents list of the description pointed at. Both
// passes reach the parents through here, so they touch the same lists in the same order. A target
// without a parents list is an error.
HRESULT KOVOxaPhysicalDescriptionDirectory::PointedParentsAt(List* iList, int iIndex,
                                                             Reference*& oReference,
                                                             List*& oParents) const {
  KOVOXA_GUARD;
  {
    Base* aPointed = nullptr;
    oParents = nullptr;
    KOVOXA_CALL(PointedAt(iList, iIndex, oReference, aPointed));
    aPointed->GetParentsList(oParents);
    KOVOXA_CHECK(!oParents, KOVOxaErrorTypeNULL_POINTER, "aParentList");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// First pass over the forward links. For each child reference it increments the parents list of
// the child, leaving the actual numbers to FillingPass, and for each apply-to reference it enters
// the type in the target's apply-by list at once. If types 5 and 9 both have child 12, the parents
// list of 12 is incremented twice. The maxima of the forward lists are gathered on the way.
HRESULT KOVOxaPhysicalDescriptionDirectory::CountingPass() const {
  KOVOXA_GUARD;
  auto* self = const_cast<KOVOxaPhysicalDescriptionDirectory*>(this);
  {
    for (int t = 1; t < _NbOfPhysicalDescription; ++t) {
      Base* aPhysicalDescription = nullptr;
      KOVOXA_CALL(DescriptionAt(t, aPhysicalDescription, KOVOXA_DESCRIPTION_TEXT));
      // A characteristic has no such lists (null); a description without data type fails.
      List* aChildren = nullptr;
      KOVOXA_CALL(aPhysicalDescription->GetChildrenList(aChildren));
      int count = 0;
      if (aChildren) {
        aChildren->GetNumberOfReferenceToPhysicalType(count);
        // The maximum is that of the longest single list, not a sum: lists of 3, 7 and 4 children
        // give 7.
        if (count > self->_MaxNbOfChildren)
          self->_MaxNbOfChildren = count;
        for (int i = 0; i < count; ++i) {
          Reference* aPhysicalDescriptionReference = nullptr;
          List* aParentList = nullptr;
          KOVOXA_CALL(PointedParentsAt(aChildren, i, aPhysicalDescriptionReference, aParentList));
          // Must stay matched one to one with AddReferenceToPhysicalType in FillingPass; skipping
          // a reference in only one of the passes would make the count and the contents disagree.
          KOVOXA_CALL(aParentList->IncrementReferenceToPhysicalType());
          List* aReferTo = nullptr;
          KOVOXA_CALL(aPhysicalDescriptionReference->GetExtensionList(
              KOVOxaPhysicalDescriptionReferenceTypeReferTo, aReferTo));
          // The refer-to values hang on the individual child reference, not on the description,
          // and a reference may have none.
          if (aReferTo) {
            int referTo = 0;
            aReferTo->GetNumberOfReferenceToPhysicalType(referTo);
            if (referTo > self->_MaxNbOfReferedToValues)
              self->_MaxNbOfReferedToValues = referTo;
          }
        }
      }
      List* anApplyTo = nullptr;
      KOVOXA_CALL(aPhysicalDescription->GetApplyToList(anApplyTo));
      if (anApplyTo) {
        anApplyTo->GetNumberOfReferenceToPhysicalType(count);
        if (count > self->_MaxNbOfApplyTo)
          self->_MaxNbOfApplyTo = count;
        for (int i = 0; i < count; ++i) {
          Reference* aPhysicalDescriptionReference = nullptr;
          Base* aPointed = nullptr;
          KOVOXA_CALL(PointedAt(anApplyTo, i, aPhysicalDescriptionReference, aPointed));
          List* anApplyByList = nullptr;
          KOVOXA_CALL(aPointed->GetApplyByList(anApplyByList));
          KOVOXA_CHECK(!anApplyByList, KOVOxaErrorTypeNULL_POINTER, "anApplyByList");
          // The number is stored straight away, so apply-by lists need no second pass and are
          // complete when this loop over the types ends.
          KOVOXA_CALL(anApplyByList->AppendUniqueReferenceToPhysicalType(t));
        }
      }
      List* aValues = nullptr;
      aPhysicalDescription->GetAuthorizedValuesList(aValues);
      if (aValues) {
        aValues->GetNumberOfReferenceToPhysicalType(count);
        if (count > self->_MaxNbOfAuthorizedValues)
          self->_MaxNbOfAuthorizedValues = count;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Second pass over the same child links: writes the parent numbers that CountingPass counted, then
// records the longest parents and apply-by lists. With types 5 and 9 both having child 12, the
// list of 12 is given 5 first and 9 later, since t only goes up.
HRESULT KOVOxaPhysicalDescriptionDirectory::FillingPass() const {
  KOVOXA_GUARD;
  auto* self = const_cast<KOVOxaPhysicalDescriptionDirectory*>(this);
  {
    for (int t = 1; t < _NbOfPhysicalDescription; ++t) {
      Base* aPhysicalDescription = nullptr;
      KOVOXA_CALL(DescriptionAt(t, aPhysicalDescription, KOVOXA_DESCRIPTION_TEXT));
      List* aChildren = nullptr;
      KOVOXA_CALL(aPhysicalDescription->GetChildrenList(aChildren));
      // Stays 0 for a description without a children list, so the loop below does not touch the
      // null pointer.
      int count = 0;
      if (aChildren)
        aChildren->GetNumberOfReferenceToPhysicalType(count);
      for (int i = 0; i < count; ++i) {
        Reference* aPhysicalDescriptionReference = nullptr;
        List* aParentList = nullptr;
        KOVOXA_CALL(PointedParentsAt(aChildren, i, aPhysicalDescriptionReference, aParentList));
        KOVOXA_CALL(aParentList->AddReferenceToPhysicalType(t));
        // Read after each addition. The last one made to a list sees its full length, so no
        // separate loop over the parents lists is needed.
        int parents = 0;
        aParentList->GetNumberOfReferenceToPhysicalType(parents);
        if (parents > self->_MaxNbOfParents)
          self->_MaxNbOfParents = parents;
      }
      List* anApplyBy = nullptr;
      KOVOXA_CALL(aPhysicalDescription->GetApplyByList(anApplyBy));
      if (anApplyBy) {
        // Measured here and not in CountingPass, where a later type could still have added itself
        // to the list.
        anApplyBy->GetNumberOfReferenceToPhysicalType(count);
        if (count > self->_MaxNbOfApplyBy)
          self->_MaxNbOfApplyBy = count;
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Per characteristic and per category, the ENTITY parent of that value type with the highest
// number decides, and the setter is called once with its answer: the category setters keep
// their set-once rule, so parents that disagree do not fail the completion.
HRESULT KOVOxaPhysicalDescriptionDirectory::InitializePhysicalTypeScalability() const {
  KOVOXA_GUARD;
  {
    for (int c = 1; c < _NbOfPhysicalDescription; ++c) {
      Base* aPhysicalDescription = nullptr;
      KOVOXA_CALL(DescriptionAt(c, aPhysicalDescription, KOVOXA_DESCRIPTION_TEXT));
      // Only characteristics are given scalable flags; other data types are passed over before
      // their parents are looked at.
      if (aPhysicalDescription->GetDataType() != KOVOxaDataTypeCharac)
        continue;
      List* aParentList = nullptr;
      aPhysicalDescription->GetParentsList(aParentList);
      KOVOXA_CHECK(!aParentList, KOVOxaErrorTypeNULL_POINTER, "aParentList");
      // One slot per entry of kCategories. Since DescriptionAt refuses negative numbers, -1 cannot
      // be a real parent and safely means that none was found.
      int deciding[3] = {-1, -1, -1};
      int count = 0;
      aParentList->GetNumberOfReferenceToPhysicalType(count);
      for (int i = 0; i < count; ++i) {
        Reference* aPhysicalDescriptionReference = nullptr;
        aParentList->GetReferenceToPhysicalType(i, aPhysicalDescriptionReference);
        KOVOXA_CHECK(!aPhysicalDescriptionReference, KOVOxaErrorTypeNULL_POINTER,
                     "aPhysicalDescriptionReference");
        const int p = aPhysicalDescriptionReference->GetPhysicalType();
        Base* aParent = nullptr;
        KOVOXA_CALL(DescriptionAt(p, aParent, KOVOXA_POINTED_TEXT));
        // Parents of another data type have no say, even if their value type matches a category.
        if (aParent->GetDataType() != KOVOxaDataTypeEntity)
          continue;
        // Keeping the highest number makes the result independent of the order of the parents
        // list. With restraint entities 14 and 31 and load entity 20 as parents, deciding ends as
        // 31, 20, -1.
        for (int k = 0; k < 3; ++k)
          if (aParent->GetValueType() == kCategories[k] && p > deciding[k])
            deciding[k] = p;
      }
      // A category without a deciding parent is left unset, not set to false. In the example
      // above, the setter is called for restraint with parent 31 and for load with parent 20, but
      // not for mass.
      for (int k = 0; k < 3; ++k)
        if (deciding[k] >= 0)
          KOVOXA_CALL(aPhysicalDescription->SetIsScalable(
              kCategories[k], IsPhysicalTypeCombinable(c, deciding[k])));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
