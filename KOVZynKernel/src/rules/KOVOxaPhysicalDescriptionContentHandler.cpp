// The rules reader's content handler: its passes, steps, directory and hand-over.
#include "KOVOxaPhysicalDescriptionContentHandler.h"

#include "KOVOxaErrorMacros.h"
#include "KOVSysSimpleHashTable.h"

#include <new>

namespace {
// The bucket count goes with the mask in HashMainElement::Hash: a sum masked with 127 lies between
// 0 and 127, one value per bucket. Change the two together.
constexpr int kMainElementBuckets = 128; // __MainElementNumber__
// The deepest nesting of sub-elements inside one main element that the format provides for.
constexpr int kMaxSubElementDepth = 255;
// Physical type numbers are stored on 16 bits.
constexpr int kMaxNumberOfIdentifier = 65535;
// CreatePhysicalDescriptionDirectory refuses a lower version. On a new handler the version starts
// at 0, so a counting pass that met no directory tag, and hence read no Version, is refused there
// too.
constexpr int kMinPhysicalDescriptionVersion = 51600;
} // namespace

// Adds the characters of the name as signed values, keeps the low seven bits and caches the result
// in the entry. For "AB" the sum is 65 + 66 = 131 and the code is 3. "BA" gives the same code, so
// a code alone does not prove a match and Compare has to decide. The name must not change once its
// entry is hashed, or the cached code no longer fits it.
unsigned int KOVOxaPhysicalDescriptionContentHandler::HashMainElement::Hash(void* iEntry) {
  KOVOXA_ASSERT(iEntry, "iHashMainElement");
  auto* entry = static_cast<HashMainElement*>(iEntry);
  KOVOXA_ASSERT(entry->_Name, "_Name");
  // 0xFFFFFFFF marks a code that is not computed yet. It cannot clash with a real code, which is
  // at most 127.
  if (entry->_HashCode == 0xFFFFFFFF) {
    const char* text = entry->_Name->ConvertToChar();
    const int length = entry->_Name->GetLengthInChar();
    int sum = 0;
    for (int i = 0; i < length; ++i)
      sum += (signed char)text[i];
    // The sum becomes unsigned before the mask applies, so a negative sum, possible with non-ASCII
    // bytes, still lands in range: -1 gives 127.
    entry->_HashCode = (unsigned int)sum & 127;
  }
  return entry->_HashCode;
}

// Returns 1 for equal names and 0 for different ones, unlike strcmp, where 0 means equal. The
// texts are compared, not the pointers, so the temporary key made by IsMainElement can match a
// stored entry.
int KOVOxaPhysicalDescriptionContentHandler::HashMainElement::Compare(void* iEntry1,
                                                                      void* iEntry2) {
  KOVOXA_ASSERT(iEntry1 && iEntry2, "iHashMainElement1 && iHashMainElement2");
  auto* entry1 = static_cast<HashMainElement*>(iEntry1);
  auto* entry2 = static_cast<HashMainElement*>(iEntry2);
  KOVOXA_ASSERT(entry1->_Name && entry2->_Name, "_Name");
  return *entry1->_Name == *entry2->_Name ? 1 : 0;
}

// A new handler is already in the counting step, so the first pass runs without a call to
// SetActiveStep, which refuses to leave a step whose document has not ended. The directory stays
// null until the counting pass is over, because its size is not known before.
KOVOxaPhysicalDescriptionContentHandler::KOVOxaPhysicalDescriptionContentHandler(
    const KOVUnicodeString& iXmlName, unsigned char isCertified,
    unsigned char isMandoryCertifiedSource)
    : _NumberOfIdentifier(0), _NumberOfMainElement(0), _PhysicalDescriptionVersion(0),
      _IsCertifiedInputSourceFiles(isCertified),
      _IsMandatoryCertifiedSource(isMandoryCertifiedSource), _NumberOfSubElementOpened(0),
      _IsMainElementOpened(false), _MainElementHTable(nullptr),
      _PhysicalDescriptionDirectory(nullptr),
      _ActiveStep(KOVOxaPhysicalDescriptionActiveStep_Count), _XmlName(iXmlName) {
  _MainElementHTable = new (std::nothrow)
      KOVSysSimpleHashTable(kMainElementBuckets, HashMainElement::Hash, HashMainElement::Compare);
  KOVOXA_ASSERT(_MainElementHTable, "_MainElementHTable");
  // Element 0 is not inserted; it serves as the stop mark. The loop ends at the first later
  // element equal to it, or after index 14 when none is.
  for (int i = 1; i < 15 && !(_MainElement[i] == _MainElement[0]); ++i) {
    auto* entry = new (std::nothrow) HashMainElement(&_MainElement[i]);
    KOVOXA_ASSERT(entry, "aHashMainElement");
    KOVOXA_ASSERT(_MainElementHTable->Insert(entry) == 1,
                  "_MainElementHTable->Insert(aHashMainElement) == 1");
  }
}

// The entries are deleted through the table first, since they can no longer be reached once the
// table is gone. A directory that was handed over is not touched, because the hand-over cleared
// the member.
KOVOxaPhysicalDescriptionContentHandler::~KOVOxaPhysicalDescriptionContentHandler() {
  if (_MainElementHTable) {
    for (int i = 0; i < _MainElementHTable->Size(); ++i)
      delete static_cast<HashMainElement*>(_MainElementHTable->Get(i));
    delete _MainElementHTable;
  }
  DestroyDirectory();
}

// Clearing the pointer is needed because this also runs between two documents and after a failed
// hand-over, with the destructor still to come. Deleting a null pointer does nothing, so no check
// is needed.
void KOVOxaPhysicalDescriptionContentHandler::DestroyDirectory() {
  delete _PhysicalDescriptionDirectory;
  _PhysicalDescriptionDirectory = nullptr;
}

const KOVMetaClass* KOVOxaPhysicalDescriptionContentHandler::MetaObject() {
  static const KOVMetaClass* meta = KOVMetaClass::Retrieve(
      "KOVOxaPhysicalDescriptionContentHandler", 1, KOVSAXDefaultHandler::MetaObject(), "KOVNull",
      "KOVZynKernel", sizeof(KOVOxaPhysicalDescriptionContentHandler));
  return meta;
}
const KOVMetaClass* KOVOxaPhysicalDescriptionContentHandler::GetMetaObject() const {
  return MetaObject();
}

// Looks the name up with a key on the stack that lives just for this call. The key carries the
// same kind of entry as the table, so Hash and Compare work on both.
unsigned char
KOVOxaPhysicalDescriptionContentHandler::IsMainElement(const KOVUnicodeString& iName) const {
  KOVOXA_ASSERT(_MainElementHTable && _MainElementHTable->Size() > 0, "_MainElementHTable");
  HashMainElement key(&iName);
  return _MainElementHTable->Locate(&key) ? 1 : 0;
}

// Finds the description by position, not by name: _NumberOfMainElement counts the main elements
// already closed in this pass, so the open one has that number plus one. This works only if the
// passes read the same document in the same order. The result points into the directory and stays
// owned by it.
HRESULT KOVOxaPhysicalDescriptionContentHandler::CurrentDescription(
    KOVOxaPhysicalDescriptionBase*& oDescription) const {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!_PhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionDirectory");
    // Never past the last number: the reserved description 0 is not the reader's to write.
    const int number = _NumberOfMainElement + 1;
    // With 3 identifiers counted the directory holds 4 descriptions, 0 to 3. The third main
    // element gets number 3; a fourth would get 4 and is refused.
    KOVOXA_CHECK_P(number >= _PhysicalDescriptionDirectory->GetNumberOfPhysicalDescription(),
                   KOVOxaErrorTypeBAD_P_TYPE, "", number);
    oDescription = &_PhysicalDescriptionDirectory->GetPhysicalDescriptionFromId(number);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A null locator is refused and leaves the previous one in place.
HRESULT
KOVOxaPhysicalDescriptionContentHandler::SetDocumentLocator(const KOVISAXLocator_var& iLocator) {
  if (iLocator.IsNull())
    return E_FAIL;
  _Locator = iLocator;
  return S_OK;
}

// Handles an element according to the current pass. The counting pass tallies identifiers and main
// elements, the second fills the descriptions and counts their references, and the third resolves
// those references. The third pass is separate because an ID may name a physical type declared
// further down, which is not registered until the second pass has read it.
HRESULT KOVOxaPhysicalDescriptionContentHandler::StartElement(
    const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString& iQualifiedName,
    const KOVISAXAttributes_var& iAttributes) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count ||
                   _ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate ||
                   _ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Link),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count || _ActiveStep == "
                 "KOVOxaPhysicalDescriptionActiveStep_Instanciate || _ActiveStep == "
                 "KOVOxaPhysicalDescriptionActiveStep_Link)");
    if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count) {
      // Called for each start tag of this pass; it returns at once unless the tag is the directory
      // tag.
      KOVOXA_CALL(ProcessVersion(iQualifiedName, iAttributes));
      if (iQualifiedName == _IdentifierTag)
        ++_NumberOfIdentifier;
      else if (IsMainElement(iQualifiedName))
        ++_NumberOfMainElement;
    } else if (_IsMainElementOpened) {
      // The check comes before the increment, so 255 nested sub-elements are accepted and the
      // 256th is refused.
      KOVOXA_CHECK(_NumberOfSubElementOpened >= kMaxSubElementDepth,
                   KOVOxaErrorTypeINVALID_CONDITION, "_NumberOfSubElementOpened >= 255");
      // Counted whatever the tag is, identifiers included, so that EndElement can match each end
      // tag without looking at its name.
      ++_NumberOfSubElementOpened;
      KOVOxaPhysicalDescriptionBase* aDescription = nullptr;
      // The step handed to ProcessSubElement is one behind the step of the handler: the
      // Instanciate pass asks for Count, and the Link pass below asks for Instanciate. Identifiers
      // were registered in the Instanciate pass, so the Link pass skips them.
      if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate) {
        KOVOXA_CALL(CurrentDescription(aDescription));
        if (iQualifiedName == _IdentifierTag)
          KOVOXA_CALL(ProcessIdentifier(*aDescription, iAttributes));
        else
          KOVOXA_CALL(ProcessSubElement(*aDescription, iQualifiedName, iAttributes,
                                        KOVOxaPhysicalDescriptionActiveStep_Count));
      } else if (!(iQualifiedName == _IdentifierTag)) {
        KOVOXA_CALL(CurrentDescription(aDescription));
        KOVOXA_CALL(ProcessSubElement(*aDescription, iQualifiedName, iAttributes,
                                      KOVOxaPhysicalDescriptionActiveStep_Instanciate));
      }
    } else {
      // Between main elements the depth must be back to 0; anything else means start and end tags
      // got out of balance.
      KOVOXA_CHECK(_NumberOfSubElementOpened != 0, KOVOxaErrorTypeINVALID_CONDITION,
                   "_NumberOfSubElementOpened != 0");
      // Other elements at this level, such as the root, are passed over without being counted.
      if (IsMainElement(iQualifiedName)) {
        _IsMainElementOpened = true;
        // The Link pass opens the element without reading its attributes again, as they were
        // applied in the Instanciate pass.
        if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate)
          KOVOXA_CALL(ApplyMainElementAttributes(iAttributes));
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Closes sub-elements by depth and, at depth 0, the main element itself. End tags of the counting
// pass and those outside a main element have no effect.
HRESULT KOVOxaPhysicalDescriptionContentHandler::EndElement(
    const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString& iQualifiedName) {
  KOVOXA_GUARD;
  {
    if (!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate ||
          _ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Link) ||
        !_IsMainElementOpened)
      return S_OK;
    if (_NumberOfSubElementOpened > 0) {
      --_NumberOfSubElementOpened;
      return S_OK;
    }
    // At depth 0 the end tag has to be that of a main element.
    KOVOXA_CHECK(!IsMainElement(iQualifiedName), KOVOxaErrorTypeINVALID_CONDITION,
                 "_IsMainElementOpened");
    if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate) {
      // Every physical type carries an identity of its own, whatever the totals say.
      KOVOxaPhysicalDescriptionBase* aPhysicalDescription = nullptr;
      // This must come before _NumberOfMainElement is incremented, or it would fetch the next
      // description. Totals alone miss the case of one main element with two identifiers and
      // another with none.
      KOVOXA_CALL(CurrentDescription(aPhysicalDescription));
      KOVOXA_CHECK(!aPhysicalDescription->GetIdentity(), KOVOxaErrorTypeINVALID_CONDITION,
                   "!aPhysicalDescription->GetIdentity()");
    }
    _IsMainElementOpened = false;
    // From here on CurrentDescription yields the number of the next main element.
    ++_NumberOfMainElement;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Moves the running step to its Done state, the only states SetActiveStep accepts as a starting
// point. A document that ends with an element still open is refused first.
HRESULT KOVOxaPhysicalDescriptionContentHandler::EndDocument() {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_IsMainElementOpened || _NumberOfSubElementOpened != 0,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_IsMainElementOpened || _NumberOfSubElementOpened != 0");
    if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count)
      _ActiveStep = KOVOxaPhysicalDescriptionActiveStep_CountDone;
    else if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate)
      _ActiveStep = KOVOxaPhysicalDescriptionActiveStep_InstanciateDone;
    else if (_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Link)
      _ActiveStep = KOVOxaPhysicalDescriptionActiveStep_LinkDone;
    else
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate || "
                  "_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count || _ActiveStep == "
                  "KOVOxaPhysicalDescriptionActiveStep_Link)");
    // In the counting pass both totals come from the same reading. In the two later passes the
    // main elements are counted afresh and compared with the identifiers of the counting pass, so
    // a document with a different number of main elements is noticed.
    KOVOXA_CHECK(_NumberOfMainElement != _NumberOfIdentifier, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NumberOfMainElement != _NumberOfIdentifier");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Character data, white space, processing instructions, prefix mappings and skipped entities
// carry no rules information.
HRESULT KOVOxaPhysicalDescriptionContentHandler::Characters(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionContentHandler::IgnorableWhitespace(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionContentHandler::ProcessingInstruction(const KOVUnicodeString&,
                                                                       const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionContentHandler::StartPrefixMapping(const KOVUnicodeString&,
                                                                    const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionContentHandler::EndPrefixMapping(const KOVUnicodeString&) {
  return S_OK;
}
HRESULT KOVOxaPhysicalDescriptionContentHandler::SkippedEntity(const KOVUnicodeString&) {
  return S_OK;
}

// Starts the next pass. The allowed moves form a ring: CountDone to Instanciate, InstanciateDone
// to Link, LinkDone to Count for a new document. A pass that has not reached EndDocument falls
// into the default case and is refused.
HRESULT
KOVOxaPhysicalDescriptionContentHandler::SetActiveStep(
    KOVOxaPhysicalDescriptionActiveStep iActiveStep) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!(iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate ||
                   iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Count ||
                   iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Link),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iActiveStep == KOVOxaPhysicalDescriptionActiveStep_Instanciate || iActiveStep "
                 "== KOVOxaPhysicalDescriptionActiveStep_Count || iActiveStep == "
                 "KOVOxaPhysicalDescriptionActiveStep_Link)");
    switch (_ActiveStep) {
    case KOVOxaPhysicalDescriptionActiveStep_InstanciateDone:
      KOVOXA_CHECK(iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Link,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Link");
      _ActiveStep = iActiveStep;
      // Numbering restarts so that the first main element is description 1 again.
      // _NumberOfIdentifier is kept, because EndDocument still compares with it.
      _NumberOfMainElement = 0;
      break;
    case KOVOxaPhysicalDescriptionActiveStep_CountDone:
      KOVOXA_CHECK(iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Instanciate,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Instanciate");
      // The step has to change before the directory is created, as
      // CreatePhysicalDescriptionDirectory refuses to run in another step.
      _ActiveStep = iActiveStep;
      _NumberOfMainElement = 0;
      KOVOXA_CALL(CreatePhysicalDescriptionDirectory());
      break;
    case KOVOxaPhysicalDescriptionActiveStep_LinkDone:
      KOVOXA_CHECK(iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Count,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iActiveStep != KOVOxaPhysicalDescriptionActiveStep_Count");
      _ActiveStep = iActiveStep;
      // A new document starts from zero in both totals, and a directory that nobody collected is
      // dropped.
      _NumberOfIdentifier = 0;
      _NumberOfMainElement = 0;
      DestroyDirectory();
      break;
    default:
      KOVOXA_FAIL(KOVOxaErrorTypeINVALID_CONDITION,
                  "!(_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_InstanciateDone || "
                  "_ActiveStep == KOVOxaPhysicalDescriptionActiveStep_CountDone || _ActiveStep == "
                  "KOVOxaPhysicalDescriptionActiveStep_LinkDone)");
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Builds the directory in a local pointer and stores it in the member once it is complete, so a
// failure halfway leaves the member as it was.
HRESULT KOVOxaPhysicalDescriptionContentHandler::CreatePhysicalDescriptionDirectory() {
  KOVOXA_GUARD;
  KOVOxaPhysicalDescriptionDirectory* aDirectory = nullptr;
  {
    KOVOXA_CHECK(_ActiveStep != KOVOxaPhysicalDescriptionActiveStep_Instanciate,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_ActiveStep != KOVOxaPhysicalDescriptionActiveStep_Instanciate");
    // What a directory cannot hold is refused before one is made.
    KOVOXA_CHECK(_PhysicalDescriptionVersion < kMinPhysicalDescriptionVersion,
                 KOVOxaErrorTypeBAD_VERSION, "_PhysicalDescriptionVersion < 51600");
    // At most 65534 identifiers pass, which with the reserved description 0 makes 65535 entries.
    KOVOXA_CHECK(_NumberOfIdentifier >= kMaxNumberOfIdentifier, KOVOxaErrorTypeINVALID_CONDITION,
                 "_NumberOfIdentifier >= 65535");
    aDirectory = new (std::nothrow) KOVOxaPhysicalDescriptionDirectory(
        _XmlName, _PhysicalDescriptionVersion, _IsCertifiedInputSourceFiles,
        _IsMandatoryCertifiedSource);
    KOVOXA_CHECK(!aDirectory, KOVOxaErrorTypeBAD_ALLOCATION,
                 "_PhysicalDescriptionDirectory = new "
                 "KOVOxaPhysicalDescriptionDirectory(_XmlName, _PhysicalDescriptionVersion, "
                 "_IsCertifiedInputSourceFiles, _IsMandatoryCertifiedSource)");
    // One more than the identifiers, for the reserved description 0: 3 identifiers give 4 entries.
    KOVOXA_CALL(aDirectory->SetNunberOfPhysicalDescription(_NumberOfIdentifier + 1));
    KOVOXA_CALL(aDirectory->InitializePhysicalDescription(0, KOVUnicodeString("NONE")));
    KOVOXA_CALL(aDirectory->GetPhysicalDescriptionFromId(0).SetName(KOVUnicodeString("None")));
    // No call that can be refused follows, so the exit code below cannot delete a directory that
    // is already stored.
    DestroyDirectory();
    _PhysicalDescriptionDirectory = aDirectory;
  }
  return S_OK;
  // The local pointer is declared outside the block to be reachable here. It is still null if a
  // check failed before the allocation.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  delete aDirectory;
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Hands the finished directory to the caller, who then owns it. This works once per document,
// after the Link pass has ended; a second call finds a null member and fails.
HRESULT KOVOxaPhysicalDescriptionContentHandler::GetPhysicalDescriptionDirectory(
    const KOVOxaPhysicalDescriptionDirectory*& oPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    // The caller must pass a null pointer, so that a directory it already holds is not
    // overwritten.
    KOVOXA_CHECK(oPhysicalDescriptionDirectory, KOVOxaErrorTypeINVALID_CONDITION,
                 "oPhysicalDescriptionDirectory");
    KOVOXA_CHECK(_ActiveStep != KOVOxaPhysicalDescriptionActiveStep_LinkDone,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_ActiveStep != KOVOxaPhysicalDescriptionActiveStep_LinkDone");
    KOVOXA_CHECK(!_PhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "_PhysicalDescriptionDirectory");
    oPhysicalDescriptionDirectory = _PhysicalDescriptionDirectory;
    _PhysicalDescriptionDirectory = nullptr;
  }
  return S_OK;
  // A refused call also destroys the directory, even if it merely came too early, so it cannot be
  // repeated later with success for the same document.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  DestroyDirectory();
  KOVOXA_EXIT_END
  return E_FAIL;
}
