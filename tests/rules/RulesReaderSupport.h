/*
 * Wraps a rules body in a document, passes it to the reader with a chosen schema, and flattens the
 * resulting directory into a string that tests compare or search. RulesText makes the document,
 * ReadRules turns it into an owned directory, and DumpRules prints that, using rules_dump::List
 * for the reference lists. The choice of schema decides how much is refused before the reader's
 * own checks get their turn. The schema texts are built on first use and shared by the tests of
 * one process.
 */
#pragma once
// Helpers of the rules reader tests: the shipped schema, reading a rules text through the
// reader, and a text dump of a directory that tells two directories apart field by field.
#include "KOVOxaPhysicalDescriptionCardinality.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaPhysicalDescriptionReader.h"
#include "KOVOxaPhysicalDescriptionReference.h"

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string and
// no error, so a wrong KOV_RULES_DIR shows up later as refused reads.
inline std::string ReadWholeFile(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline const std::string& SimulationSchema() {
  static const std::string schema =
      ReadWholeFile(std::string(KOV_RULES_DIR) + "/SIM/60212/Simulation.xsd");
  return schema;
}

// A rules file of the given body under the usual root.
inline std::string RulesText(const std::string& iBody, const char* iVersion = "60212") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<sim:PhysicalDescriptionDirectory xmlns:sim=\"urn:com:velmora:Simulation\" "
                     "Version=\"") +
         iVersion + "\">\n" + iBody + "</sim:PhysicalDescriptionDirectory>\n";
}

using DirectoryPtr = std::unique_ptr<const KOVOxaPhysicalDescriptionDirectory>;

// oDirectory takes ownership of the result and frees what it held before. The local pointer starts
// as null, so a read that hands out nothing leaves oDirectory empty.
inline HRESULT ReadRules(const std::string& iText, DirectoryPtr& oDirectory,
                         const std::string& iSchema = SimulationSchema()) {
  const KOVOxaPhysicalDescriptionDirectory* directory = nullptr;
  HRESULT status =
      KOVOxaPhysicalDescriptionReader::ReadText(KOVUnicodeString(iSchema), KOVUnicodeString(iText),
                                                KOVUnicodeString("Simulation"), 0, directory);
  oDirectory.reset(directory);
  return status;
}

namespace rules_dump {
// Null, unreadable and empty lists print nothing, so they look the same in a dump. An optional
// child of type 2 with the interval 0 to 5 prints as "children[ 2{m0 c1 k1 card1:0,5} ]".
inline void List(std::ostringstream& out, const char* iLabel,
                 KOVOxaPhysicalDescriptionReferenceList* iList) {
  int count = 0;
  if (!iList || FAILED(iList->GetNumberOfReferenceToPhysicalType(count)) || count == 0)
    return;
  out << " " << iLabel << "[";
  for (int i = 0; i < count; ++i) {
    KOVOxaPhysicalDescriptionReference* r = nullptr;
    iList->GetReferenceToPhysicalType(i, r);
    if (!r) {
      out << " ?";
      continue;
    }
    out << " " << r->GetPhysicalType();
    // The kind is tested before any flag is read, because the getters of one kind assert when
    // called on another.
    const auto kind = r->GetReferenceType();
    if (kind == KOVOxaPhysicalDescriptionReferenceTypeChildren) {
      out << "{m" << int(r->IsMandatory()) << " c" << int(r->IsCombinable()) << " k"
          << int(r->IsCollectable());
      KOVOxaPhysicalDescriptionCardinality* c = nullptr;
      // A child without cardinality gives S_OK and a null pointer, so the status alone is not
      // enough.
      if (SUCCEEDED(r->GetCardinality(c)) && c && c->IsDefined()) {
        out << " card" << int(c->GetCardinalityType()) << ":";
        for (unsigned short v = 0; v < c->GetNbValuesInCardinality(); ++v) {
          short value = 0;
          if (c->GetCardinalityType() == KOVOxaPhysicalDescriptionCardinalityTypeSingle)
            c->GetSingleValueInCardinality(value);
          else if (c->GetCardinalityType() == KOVOxaPhysicalDescriptionCardinalityTypeInterval) {
            // The interval is fetched whole on both rounds: round 0 prints the low end, round 1
            // the high end.
            short low = 0, high = 0;
            c->GetValuesInCardinalityInterval(low, high);
            value = v == 0 ? low : high;
          } else
            c->GetValuesInCardinalitySequence(v, value);
          out << (v ? "," : "") << value;
        }
      }
      // Entries of the sub-lists are neither children nor apply-to entries and print as bare
      // numbers, so the recursion goes one level deep.
      KOVOxaPhysicalDescriptionReferenceList* sub = nullptr;
      if (r->IsReferedTo() &&
          SUCCEEDED(r->GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeReferTo, sub)))
        List(out, "refer", sub);
      sub = nullptr;
      if (r->IsDimensionedBy() &&
          SUCCEEDED(r->GetExtensionList(KOVOxaPhysicalDescriptionReferenceTypeDimensionedBy, sub)))
        List(out, "dimby", sub);
      out << "}";
    } else if (kind == KOVOxaPhysicalDescriptionReferenceTypeApplyTo) {
      out << "{p" << int(r->GetApplyToPosition()) << " d" << r->GetApplyToDimension() << "}";
    }
  }
  out << " ]";
}
} // namespace rules_dump

// One line per physical type: identity, name, data and value types, type attributes, lists.
inline std::string DumpRules(const KOVOxaPhysicalDescriptionDirectory& iDirectory) {
  std::ostringstream out;
  out << iDirectory.GetPhysicalDescriptionName() << " v"
      << iDirectory.GetPhysicalDescriptionVersion() << " n"
      << iDirectory.GetNumberOfPhysicalDescription() << "\n";
  for (int k = 0; k < iDirectory.GetNumberOfPhysicalDescription(); ++k) {
    const KOVOxaPhysicalDescriptionBase* d = nullptr;
    if (FAILED(iDirectory.GetPhysicalDescription(k, d)) || !d) {
      out << k << " missing\n";
      continue;
    }
    // The non-const pointer serves GetMathType alone; the other getters go through d.
    auto* p = const_cast<KOVOxaPhysicalDescriptionBase*>(d);
    out << k << " " << (d->GetIdentity() ? d->GetIdentity() : "(null)") << " '"
        << d->GetName().ConvertToChar() << "' dt" << int(d->GetDataType()) << " vt"
        << int(d->GetValueType());
    // Entry 0 is the built-in NONE type, so it gets no unit, connectivity, children or apply-to
    // part. A null unit or connectivity prints like an empty one.
    if (k > 0 && d->GetDataType() == KOVOxaDataTypeCharac) {
      out << " unit'" << (d->GetUnit() ? d->GetUnit() : "") << "' mt" << int(p->GetMathType())
          << " dim" << d->GetMathDimension() << "x" << d->GetRepeat();
    } else if (k > 0) {
      out << " conn'" << (d->GetConnectivity() ? d->GetConnectivity() : "") << "'";
      KOVOxaPhysicalDescriptionReferenceList* l = nullptr;
      d->GetChildrenList(l);
      rules_dump::List(out, "children", l);
      l = nullptr;
      d->GetApplyToList(l);
      rules_dump::List(out, "applyto", l);
    }
    KOVOxaPhysicalDescriptionReferenceList* values = nullptr;
    d->GetAuthorizedValuesList(values);
    rules_dump::List(out, "values", values);
    KOVOxaPhysicalDescriptionSequenceOfInt* dofs = nullptr;
    if (SUCCEEDED(d->GetDofSequence(dofs)) && dofs) {
      out << " dofs[";
      for (int i = 0; i < dofs->GetNumberOfIntInSequence(); ++i) {
        int v = 0;
        dofs->GetIntInSequence(i, v);
        out << " " << v;
      }
      out << " ]";
    }
    out << "\n";
  }
  return out.str();
}

// A schema that lets every element and attribute of the namespace through to the reader, so
// that the reader's own refusals can be seen.
inline const std::string& PermissiveSchema() {
  // "skip" asks for well-formed content and nothing more, so below the root neither declarations
  // nor keys are checked.
  static const std::string schema =
      "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "targetNamespace=\"urn:com:velmora:Simulation\" elementFormDefault=\"qualified\">\n"
      " <xsd:element name=\"PhysicalDescriptionDirectory\"><xsd:complexType>\n"
      "  <xsd:sequence><xsd:any namespace=\"##any\" processContents=\"skip\" minOccurs=\"0\" "
      "maxOccurs=\"unbounded\"/></xsd:sequence>\n"
      "  <xsd:anyAttribute namespace=\"##any\" processContents=\"skip\"/>\n"
      " </xsd:complexType></xsd:element>\n"
      "</xsd:schema>\n";
  return schema;
}

// The shipped schema without its key and keyref blocks, as a certified rules file is read.
inline const std::string& StrippedSchema() {
  // The lazy match stops at the nearest closing tag. A greedy one would also remove everything
  // between the first and the last block.
  static const std::string schema = std::regex_replace(
      SimulationSchema(), std::regex("<xsd:key(ref)? [\\s\\S]*?</xsd:key(ref)?>"), "");
  return schema;
}
