// The sections block of both engines: the physical type dictionary, 22 enumeration
// dictionaries and the linked models, each in a named section.
//
// The reader builds its physical type conversion and its linked-model maps aside and gives them
// to the field model and to the engine only once the whole block has been read: a block that
// fails leaves the field model and the engine as they were, so that another read can follow. A
// field model that already took the conversion of a stream is refused before anything is read.
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitVersion.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelPhysicalTypeConvertor.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaStreamOld.h"
#include "KOVOxaTraces.h"
#include "streaming/KOVOxaStreamLinkSection.h"
#include "streaming/KOVOxaStreamSection.h"

#include <cstring>

namespace {

const int kNbSections = 24;
const char* const kPhysicalTypeSection = "PhysicalType";
const char* const kLinkSection = "ExternalLinkDescriptor";

template <class T> HRESULT WriteDictionary(KOVOxaStream& ioContent) {
  KOVOXA_GUARD;
  {
    // One entry per position of the value list, then one for the invalid value.
    T value;
    int positions = 0;
    while (SUCCEEDED(KOVOxaIndexEnum(positions, value)))
      ++positions;
    KOVOXA_CALL(ioContent.Write(positions + 1));
    for (int p = 0; p <= positions; ++p) {
      KOVOxaIndexEnum(p, value);
      KOVOXA_CALL(ioContent.Write(static_cast<int>(value)));
      KOVOXA_CALL(ioContent.Write(KOVOxaEnumIdentity(value), 0));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

template <class T> HRESULT ReadDictionary(KOVOxaStream& ioContent) {
  KOVOXA_GUARD;
  {
    int entries = 0;
    KOVOXA_CALL(KOVOxaReadSectionContent(ioContent, entries));
    for (int p = 0; p < entries; ++p) {
      int value = 0;
      const char* identity = nullptr;
      KOVOXA_CALL(KOVOxaReadSectionContent(ioContent, value));
      KOVOXA_CALL(KOVOxaReadSectionContent(ioContent, identity));
      // An entry never fails the block: a keyword that names no single flag teaches nothing,
      // and leaves no error behind.
      const KOVOxaDisplayErrorScope silent(0);
      KOVOxaConvertEnum(static_cast<T>(value), 0, identity);
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

struct Dictionary {
  const char* Identity;
  HRESULT (*Write)(KOVOxaStream&);
  HRESULT (*Read)(KOVOxaStream&);
};

#define KOVOXA_DICTIONARY(T)                                                                       \
  { #T, WriteDictionary < T>, ReadDictionary < T> }
// Sections 1 to 22, in the order they are written and compared.
const Dictionary kDictionaries[] = {
    KOVOXA_DICTIONARY(KOVOxaValue),           KOVOXA_DICTIONARY(KOVOxaMathType),
    KOVOXA_DICTIONARY(KOVOxaListType),        KOVOXA_DICTIONARY(KOVOxaPosition),
    KOVOXA_DICTIONARY(KOVOxaDataType),        KOVOXA_DICTIONARY(KOVOxaDof),
    KOVOXA_DICTIONARY(KOVOxaStatus),          KOVOXA_DICTIONARY(KOVOxaCompareType),
    KOVOXA_DICTIONARY(KOVOxaCheckType),       KOVOXA_DICTIONARY(KOVOxaRefFrame),
    KOVOXA_DICTIONARY(KOVOxaRefFrameType),    KOVOXA_DICTIONARY(KOVOxaSpace1DType),
    KOVOXA_DICTIONARY(KOVOxaSpace2DType),     KOVOXA_DICTIONARY(KOVOxaSpace3DType),
    KOVOXA_DICTIONARY(KOVOxaSpaceVectorType), KOVOXA_DICTIONARY(KOVOxaAggregationMode),
    KOVOXA_DICTIONARY(KOVOxaApplyQualifier),  KOVOXA_DICTIONARY(KOVOxaSubType),
    KOVOXA_DICTIONARY(KOVOxaComponent),       KOVOXA_DICTIONARY(KOVOxaBendingType),
    KOVOXA_DICTIONARY(KOVOxaWallType),        KOVOXA_DICTIONARY(KOVOxaValuesDistributionMode)};
#undef KOVOXA_DICTIONARY
const int kNbDictionaries = sizeof(kDictionaries) / sizeof(kDictionaries[0]);
static_assert(kNbDictionaries + 2 == kNbSections, "physical types, dictionaries, links");

// The identity as traced: bytes that would break the trace's lines are shown as '?'.
void TraceSection(const char* iIdentity, bool iDecoded) {
  if (!Tra_OXATraceExpli.TraIsActive())
    return;
  char shown[128];
  size_t n = 0;
  for (; iIdentity[n] && n + 1 < sizeof(shown); ++n) {
    const unsigned char c = static_cast<unsigned char>(iIdentity[n]);
    shown[n] = (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  shown[n] = 0;
  Tra_OXATraceExpli.TraPut("   Section : ");
  Tra_OXATraceExpli.TraPut(shown);
  Tra_OXATraceExpli.TraPutLN(iDecoded ? " is decoded !" : " is skipped !");
}

} // namespace

HRESULT KOVOxaModelStreamEngine::WriteSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  KOVOxaStreamOld buffer;
  KOVOxaStreamSection section;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    KOVOxaConvertEnumInit(KOVOxaExplicitVersion);
    KOVOxaStream& stream = _Agent.GetStream();
    KOVOXA_CALL(stream.Write(kNbSections));

    // Streaming a section hands the buffer's storage out: each section clears it first.
    KOVOXA_CALL(buffer.Clear());
    const int lastPhysicalType = static_cast<int>(iFieldModel->GetLastPhysicalType());
    KOVOXA_CALL(buffer.Write(lastPhysicalType));
    for (int t = 1; t < lastPhysicalType; ++t) {
      const char* identity = nullptr;
      KOVOXA_CALL(iPhysicalDescriptionDirectory->GetPhysicalTypeIdentity(t, identity));
      KOVOXA_CALL(buffer.Write(t));
      KOVOXA_CALL(buffer.Write(identity, 0));
    }
    KOVOXA_CALL(buffer.Write(-1));
    KOVOXA_CALL(section.SetIdentity(kPhysicalTypeSection));
    KOVOXA_CALL(section.Stream(stream, KOVOxaExplicitVersion, buffer));

    for (const Dictionary& dictionary : kDictionaries) {
      KOVOXA_CALL(section.SetIdentity(dictionary.Identity));
      KOVOXA_CALL(buffer.Clear());
      KOVOXA_CALL(dictionary.Write(buffer));
      KOVOXA_CALL(section.Stream(stream, KOVOxaExplicitVersion, buffer));
    }

    KOVOXA_CALL(section.SetIdentity(kLinkSection));
    KOVOXA_CALL(KOVOxaStreamLinkSection(iFieldModel, &buffer));
    KOVOXA_CALL(section.Stream(stream, KOVOxaExplicitVersion, buffer));
    KOVOXA_CALL(buffer.Clear());
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  buffer.Clear();
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadSections(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory, unsigned char iDecodeLinks) {
  KOVOXA_GUARD;
  KOVOxaStreamOld buffer;
  KOVOxaStreamSection section;
  KOVOxaModelPhysicalTypeConvertor conversion;
  KOVOxaLinkSectionMaps links;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    // Without the version and byte order of the rules infos, no section would be read and the
    // stored count would bound nothing.
    KOVOXA_CHECK(!_RulesInfosRead, KOVOxaErrorTypeINVALID_CONDITION, "rules infos not read");
    // A field model takes the conversion of one stream only; it is refused before any byte.
    KOVOXA_CALL(iFieldModel->_PhysicalTypeConvertor.CheckUninitialized());
    const int lastPhysicalType = static_cast<int>(iFieldModel->GetLastPhysicalType());
    KOVOXA_CALL(conversion.Initialize(lastPhysicalType));
    buffer.SetConversion(static_cast<unsigned char>(_Agent.GetConversion()));
    KOVOxaStream& stream = _Agent.GetStream();
    int count = 0;
    KOVOXA_CALL(stream.Read(count));
    Tra_OXATraceExpli.TraPutLN("Number of Sections detected :: ", count);

    for (int s = 0; s < count; ++s) {
      KOVOXA_CALL(buffer.Clear());
      KOVOXA_CALL(section.Unstream(stream, _Agent.GetVersion(), buffer));
      bool decoded = true;
      if (section.IsIdentity(kPhysicalTypeSection)) {
        int stored = 0;
        KOVOXA_CALL(KOVOxaReadSectionContent(buffer, stored));
        // A writer's last physical type never exceeds what a data root can hold; a larger one
        // would only size a table from a corrupt count.
        KOVOXA_CHECK(stored > static_cast<int>(KOVOxaModelPhysicalTypeMax),
                     KOVOxaErrorTypeINVALID_CONDITION, "N > KOVOxaModelPhysicalTypeMax");
        KOVOXA_CALL(conversion.ValidInitialization(stored));
        int number = 0;
        KOVOXA_CALL(KOVOxaReadSectionContent(buffer, number));
        while (number != -1) {
          const char* identity = nullptr;
          KOVOXA_CALL(KOVOxaReadSectionContent(buffer, identity));
          const int current =
              iPhysicalDescriptionDirectory->GetPhysicalTypeNumberFromIdentity(identity);
          KOVOXA_CALL(conversion.StoreConversion(current, number));
          // The table may have grown past the field model: a current number it cannot hold
          // would reach its per-type arrays.
          KOVOXA_CHECK_P(current > lastPhysicalType, KOVOxaErrorTypeBAD_P_TYPE,
                         "iNewPhysicalType > GetLastPhysicalType()", current);
          KOVOXA_CALL(KOVOxaReadSectionContent(buffer, number));
        }
      } else if (section.IsIdentity(kLinkSection)) {
        if (iDecodeLinks)
          KOVOXA_CALL(KOVOxaUnstreamLinkSection(iFieldModel, &buffer, links));
      } else {
        decoded = false;
        for (const Dictionary& dictionary : kDictionaries)
          if (section.IsIdentity(dictionary.Identity)) {
            KOVOXA_CALL(dictionary.Read(buffer));
            decoded = true;
            break;
          }
      }
      TraceSection(section.GetIdentity(), decoded);
    }
    KOVOXA_CALL(buffer.Clear());

    // The whole block is read: the field model and the engine take what it taught.
    iFieldModel->AdoptConversion(conversion);
    if (iDecodeLinks)
      links.MoveTo(_SectionNbLinkedModel, _SectionLinkedModelIndexMap, _SectionLinkedModelUsedMap,
                   _TempLinkManager);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
