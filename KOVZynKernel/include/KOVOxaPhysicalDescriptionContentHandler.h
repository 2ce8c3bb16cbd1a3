#pragma once
// SAX content handler that builds a rules directory from the XML rules file in three passes
// over the same document:
//   Count        reads the root's Version, counts the sim:Identifier and the main elements;
//   Instanciate  makes the directory at its final size, gives each physical type its identity,
//                name, data type and type attributes, and counts every children and apply-to
//                list;
//   Link         resolves the identities the sub-elements name and fills the lists.
// Calling order: construct; parse; SetActiveStep(Instanciate); parse; SetActiveStep(Link);
// parse; GetPhysicalDescriptionDirectory; release. KOVOxaPhysicalDescriptionReader does this.
//
// Elements are recognised by their qualified name: every element carries the prefix "sim".
// Physical type numbers are 1, 2, ... in document order; 0 is the reserved "NONE".
//
// Beyond the letter of the file format the reader refuses what a directory cannot hold: a
// version below 51600 or 65535 identifiers and more, a main element without an identity of its
// own, nesting deeper than 255 sub-elements, and cardinality values outside 0..32767 or more
// than 1024 of them. The "ID" of a child or apply-to entry is applied before its other
// attributes, whatever their order.
#include "KOVOxaPhysicalDescriptionActiveStep.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVSAXDefaultHandler.h"
#include "KOVZynKernelExport.h"

class KOVSysSimpleHashTable;

class KOVZYN_EXPORT KOVOxaPhysicalDescriptionContentHandler : public KOVSAXDefaultHandler {
public:
  // Entry of the main-element table: a name it borrows and the name's cached hash.
  class KOVZYN_EXPORT HashMainElement {
  public:
    explicit HashMainElement(const KOVUnicodeString* iName) : _Name(iName) {}
    virtual ~HashMainElement() = default;
    // The sum of the name's 8-bit characters read as signed values, AND 127; cached.
    static unsigned int Hash(void* iHashMainElement);
    // 1 when the two names are equal, else 0.
    static int Compare(void* iHashMainElement1, void* iHashMainElement2);

  private:
    unsigned int _HashCode = 0xFFFFFFFF;
    const KOVUnicodeString* _Name;
  };

  KOVOxaPhysicalDescriptionContentHandler(const KOVUnicodeString& iXmlName,
                                          unsigned char isCertified,
                                          unsigned char isMandoryCertifiedSource);
  ~KOVOxaPhysicalDescriptionContentHandler() override;
  KOVOxaPhysicalDescriptionContentHandler(const KOVOxaPhysicalDescriptionContentHandler&) = delete;
  KOVOxaPhysicalDescriptionContentHandler&
  operator=(const KOVOxaPhysicalDescriptionContentHandler&) = delete;

  HRESULT SetDocumentLocator(const KOVISAXLocator_var& iLocator) override;
  HRESULT EndDocument() override;
  HRESULT StartElement(const KOVUnicodeString& iNamespaceURI, const KOVUnicodeString& iLocalName,
                       const KOVUnicodeString& iQualifiedName,
                       const KOVISAXAttributes_var& iAttributes) override;
  HRESULT EndElement(const KOVUnicodeString& iNamespaceURI, const KOVUnicodeString& iLocalName,
                     const KOVUnicodeString& iQualifiedName) override;
  HRESULT Characters(const KOVUnicodeString& iCharacters) override;
  HRESULT IgnorableWhitespace(const KOVUnicodeString& iCharacters) override;
  HRESULT ProcessingInstruction(const KOVUnicodeString& iTarget,
                                const KOVUnicodeString& iData) override;
  HRESULT StartPrefixMapping(const KOVUnicodeString& iPrefix,
                             const KOVUnicodeString& iURI) override;
  HRESULT EndPrefixMapping(const KOVUnicodeString& iPrefix) override;
  HRESULT SkippedEntity(const KOVUnicodeString& iName) override;

  // From a done state to the next pass: CountDone -> Instanciate -> ... -> LinkDone -> Count.
  HRESULT SetActiveStep(KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  KOVOxaPhysicalDescriptionActiveStep GetActiveStep() const { return _ActiveStep; }
  // After the Link pass: hands the directory over (oPhysicalDescriptionDirectory null on entry);
  // the caller owns it. Every failure destroys the directory the handler holds.
  HRESULT
  GetPhysicalDescriptionDirectory(
      const KOVOxaPhysicalDescriptionDirectory*& oPhysicalDescriptionDirectory);

  const KOVMetaClass* GetMetaObject() const override;
  static const KOVMetaClass* MetaObject();

  // Load-time constants: the tags of the rules file and the main-element names between the two
  // "Ended" sentinels.
  static const KOVUnicodeString _ApplyToTag;
  static const KOVUnicodeString _AuthorizedValuesTag;
  static const KOVUnicodeString _ChildTag;
  static const KOVUnicodeString _DimensionedByTag;
  static const KOVUnicodeString _DofTag;
  static const KOVUnicodeString _IdentifierTag;
  static const KOVUnicodeString _ReferToTag;
  static const KOVUnicodeString _PhysicalDescriptionDirectoryTag;
  static const KOVUnicodeString _MainElement[15];

protected:
  unsigned char IsMainElement(const KOVUnicodeString& iQualifiedName) const;
  HRESULT CreatePhysicalDescriptionDirectory();

  // Processors of the attributes and sub-elements; each works on the description of the open
  // main element. iActiveStep is Count (count list entries) or Instanciate (resolve and add).
  HRESULT ProcessVersion(const KOVUnicodeString& iQualifiedName,
                         const KOVISAXAttributes_var& iAttributes);
  HRESULT ProcessDataType(KOVOxaPhysicalDescriptionBase& ioDescription,
                          const KOVISAXAttributes_var& iAttributes, int iAttributeIndex);
  HRESULT ProcessValueType(KOVOxaPhysicalDescriptionBase& ioDescription,
                           const KOVISAXAttributes_var& iAttributes, int iAttributeIndex);
  HRESULT ProcessDimension(KOVOxaPhysicalDescriptionBase& ioDescription,
                           const KOVISAXAttributes_var& iAttributes, int iAttributeIndex);
  HRESULT ProcessMathType(KOVOxaPhysicalDescriptionBase& ioDescription,
                          const KOVISAXAttributes_var& iAttributes, int iAttributeIndex);
  HRESULT ProcessIdentifier(KOVOxaPhysicalDescriptionBase& ioDescription,
                            const KOVISAXAttributes_var& iAttributes);
  HRESULT ProcessSubElement(KOVOxaPhysicalDescriptionBase& ioDescription,
                            const KOVUnicodeString& iQualifiedName,
                            const KOVISAXAttributes_var& iAttributes,
                            KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessChild(KOVOxaPhysicalDescriptionBase& ioDescription,
                       const KOVISAXAttributes_var& iAttributes,
                       KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessApplyTo(KOVOxaPhysicalDescriptionBase& ioDescription,
                         const KOVISAXAttributes_var& iAttributes,
                         KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessAuthorizedValues(KOVOxaPhysicalDescriptionBase& ioDescription,
                                  const KOVISAXAttributes_var& iAttributes,
                                  KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessDimensionedBy(KOVOxaPhysicalDescriptionBase& ioDescription,
                               const KOVISAXAttributes_var& iAttributes,
                               KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessReferTo(KOVOxaPhysicalDescriptionBase& ioDescription,
                         const KOVISAXAttributes_var& iAttributes,
                         KOVOxaPhysicalDescriptionActiveStep iActiveStep);
  HRESULT ProcessDof(KOVOxaPhysicalDescriptionBase& ioDescription,
                     const KOVISAXAttributes_var& iAttributes,
                     KOVOxaPhysicalDescriptionActiveStep iActiveStep);

private:
  // The description of the open main element (number _NumberOfMainElement + 1).
  HRESULT CurrentDescription(KOVOxaPhysicalDescriptionBase*& oDescription) const;
  HRESULT ApplyMainElementAttributes(const KOVISAXAttributes_var& iAttributes);
  // The start of a sim:Child (iChildren) or sim:ApplyTo: its list, and the entry of its "ID",
  // counted in step Count, resolved and added in step Instanciate.
  HRESULT AddReferenceOfID(KOVOxaPhysicalDescriptionBase& ioDescription,
                           const KOVISAXAttributes_var& iAttributes,
                           KOVOxaPhysicalDescriptionActiveStep iActiveStep, bool iChildren,
                           KOVOxaPhysicalDescriptionReferenceList*& oList, int& oIDIndex);
  // A "Cardinality" on the current child; the two flags belong to the sim:Child being read.
  HRESULT ProcessCardinality(KOVOxaPhysicalDescriptionReferenceList& ioChildren,
                             const KOVUnicodeString& iValue, bool iDeclaredMandatory,
                             bool& ioOptionalByCardinality);
  HRESULT ProcessReferenceOfCurrentChild(KOVOxaPhysicalDescriptionBase& ioDescription,
                                         const KOVISAXAttributes_var& iAttributes,
                                         KOVOxaPhysicalDescriptionActiveStep iActiveStep,
                                         bool iDimensionedBy);
  void DestroyDirectory();

  int _NumberOfIdentifier;
  int _NumberOfMainElement;
  int _PhysicalDescriptionVersion;
  unsigned char _IsCertifiedInputSourceFiles;
  unsigned char _IsMandatoryCertifiedSource;
  // Wider than the 8 bits the format needs, so that nesting deeper than 255 is refused, not
  // wrapped.
  int _NumberOfSubElementOpened;
  bool _IsMainElementOpened;
  KOVISAXLocator_var _Locator;
  KOVSysSimpleHashTable* _MainElementHTable;
  KOVOxaPhysicalDescriptionDirectory* _PhysicalDescriptionDirectory;
  KOVOxaPhysicalDescriptionActiveStep _ActiveStep;
  KOVUnicodeString _XmlName;
};
