// The rules infos block of both engines: byte-order mark, version, revision, numbering flag,
// rules name and certified flag.
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitVersion.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaStream.h"
#include "KOVOxaTraces.h"

// Writes and reads the header block in one fixed field order, which both functions must keep in
// step. Version, revision and numbering flag are also kept in the agent, from which ReadSections
// later takes the version and the byte order. The reader raises _RulesInfosRead only once the
// whole block has succeeded, and ReadSections refuses to run without it.
HRESULT KOVOxaModelStreamEngine::WriteRulesInfos(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory, int iRevision) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
    KOVOxaStream& stream = _Agent.GetStream();
    KOVOXA_CALL(stream.Write(1));
    KOVOXA_CALL(stream.Write(KOVOxaExplicitVersion));
    _Agent.GetVersion() = KOVOxaExplicitVersion;
    KOVOXA_CALL(stream.Write(iRevision));
    _Agent.GetRevision() = iRevision;
    KOVOXA_CALL(stream.Write(_Agent.GetNumberingOK()));
    KOVOXA_CALL(stream.Write(iPhysicalDescriptionDirectory->GetPhysicalDescriptionName(), 0));
    KOVOXA_CALL(stream.Write(iPhysicalDescriptionDirectory->IsCertifiedInputSourceFiles()));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadRulesInfos(const char*& oRulesFileName,
                                                unsigned char& oCertified,
                                                const RulesInfosRules& iRules) {
  KOVOXA_GUARD;
  {
    // The caller must pass a null name: one already set is refused before any byte is read.
    KOVOXA_CHECK(oRulesFileName, KOVOxaErrorTypeINVALID_CONDITION, "oRulesFileName");
    // Lowered first, so that a failed second read does not leave ReadSections working on the state
    // of an earlier one.
    _RulesInfosRead = 0;
    KOVOxaStream& stream = _Agent.GetStream();
    int mark = 0;
    KOVOXA_CALL(stream.Read(mark));
    // Any mark but 1 was written in the other byte order: every later integer is reversed.
    const unsigned char conversion = mark != 1 ? 1 : 0;
    // Must precede the version read. With 4-byte integers, a 1 from the other byte order arrives
    // as 16777216.
    stream.SetConversion(conversion);
    _Agent.GetConversion() = conversion;
    int version = 0;
    KOVOXA_CALL(stream.Read(version));
    KOVOXA_CHECK(version < iRules.FirstVersion || version > KOVOxaExplicitVersion,
                 KOVOxaErrorTypeBAD_VERSION, "");
    Tra_OXATraceExpli.TraPutLN("Stream Version :: ", version);
    _Agent.GetVersion() = version;
    int revision = 0;
    KOVOXA_CALL(stream.Read(revision));
    if (iRules.RevisionIs0)
      KOVOXA_CHECK(revision != 0, KOVOxaErrorTypeINVALID_CONDITION, "StreamRev != 0");
    else
      KOVOXA_CHECK(revision == 0, KOVOxaErrorTypeINVALID_CONDITION, "StreamRev == 0");
    _Agent.GetRevision() = revision;
    // Streams of R000 with a negative revision have no numbering flag.
    unsigned char numbering = 0;
    // A zero revision passes only through RevisionIs0, so testing revision >= 1 alone would leave
    // its flag unread and shift the name.
    if (iRules.RevisionIs0 || revision >= 1)
      KOVOXA_CALL(stream.Read(numbering));
    _Agent.GetNumberingOK() = numbering;
    // ReadSections does not do this itself, so the conversion must be set to the stream's version
    // here, before its dictionaries are read.
    KOVOxaConvertEnumInit(version);
    const char* name = nullptr;
    KOVOXA_CALL(stream.Read(name));
    KOVOXA_CHECK(!name, KOVOxaErrorTypeNULL_POINTER, "RulesFileName");
    unsigned char certified = 0;
    KOVOXA_CALL(stream.Read(certified));
    // Both outputs are set after the last read, so a failure leaves the caller's values untouched.
    oCertified = certified;
    oRulesFileName = name;
    _RulesInfosRead = 1;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
