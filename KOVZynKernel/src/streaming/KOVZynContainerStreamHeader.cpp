// The container stream header: written and read in mode 2, absent in mode 1.
#include "KOVZynContainerStreamHeader.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitVersion.h"

// Carries a small header on the stream in mode 2: a byte-order marker, eight ints and the name of
// the field model type. An object serves a single transfer in that mode, because Stream and
// ReadHeader both demand the Ready status set by the constructor and then move it on. Unstream
// wraps ReadHeader, so that the stream's conversion setting is put back whether the read succeeds
// or fails. In other modes nothing is written or read.
KOVZynContainerStreamHeader::KOVZynContainerStreamHeader(KOVOxaStream& ioStream, int iMode)
    : _ioStream(&ioStream), _Conversion(1), _StreamEngine(KOVZynContainerStreamHeaderEngine_R000),
      _HeaderData{KOVOxaExplicitVersion, 0, -1, -1, -1, -1, -1, -1}, _Mode(iMode),
      _HeaderStatus(KOVZynContainerStreamHeaderStatus_Ready) {}

KOVZynContainerStreamHeader::~KOVZynContainerStreamHeader() {
  _Conversion = -1;
  _StreamEngine = static_cast<KOVZynContainerStreamHeaderEngine>(-1);
  for (int& element : _HeaderData)
    element = -1;
}

HRESULT KOVZynContainerStreamHeader::Stream(int, KOVSimulationFieldModelType iFieldModelType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_HeaderStatus != KOVZynContainerStreamHeaderStatus_Ready,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_HeaderStatus != KOVZynContainerStreamHeaderStatus_Ready");
    // Set before the mode test, so a call in mode 1 uses the object up too, and a failed write
    // cannot be retried on it.
    _HeaderStatus = KOVZynContainerStreamHeaderStatus_Streamed;
    if (_Mode != 2)
      return S_OK;
    _StreamEngine = KOVZynContainerStreamHeaderEngine_R001;
    _HeaderData[1] = KOVZynContainerStreamHeaderEngine_R001;
    KOVUnicodeString aFieldModelTypeString;
    // Converted before the first Write: a type without a name fails here with no header byte on
    // the stream.
    KOVOXA_CHECK(FAILED(KOVZynFieldModelTypeToString(iFieldModelType, aFieldModelTypeString)),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "KOVZynFieldModelTypeToString(iFieldModelType, aFieldModelTypeString)");
    const char* aFieldModelTypeChar = aFieldModelTypeString.CastToCharPtr();
    KOVOXA_CHECK(!aFieldModelTypeChar, KOVOxaErrorTypeNULL_POINTER,
                 "aFieldModelTypeChar = aFieldModelTypeString.CastToCharPtr()");
    KOVOXA_CALL(_ioStream->Write(_Conversion));
    KOVOXA_CALL(_ioStream->Write(_HeaderData, 8));
    KOVOXA_CALL(_ioStream->Write(aFieldModelTypeChar, 0));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVZynContainerStreamHeader::Unstream(int& oVersion,
                                              KOVSimulationFieldModelType& oFieldModelType) {
  if (_Mode != 2) {
    oFieldModelType = KOVSimulationFieldModelType_Analysis;
    return S_OK;
  }
  // ReadHeader switches the conversion to suit the header alone; the caller's setting must survive
  // it.
  const unsigned char saved = _ioStream->GetConversion();
  const HRESULT result = ReadHeader(oVersion, oFieldModelType);
  _ioStream->SetConversion(saved);
  // ReadHeader may have stored a version before it refuses the name, so both outputs are reset
  // together.
  if (FAILED(result)) {
    oVersion = -1;
    oFieldModelType = KOVSimulationFieldModelType_Last;
  }
  return result;
}

HRESULT KOVZynContainerStreamHeader::ReadHeader(int& oVersion,
                                                KOVSimulationFieldModelType& oFieldModelType) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(_HeaderStatus != KOVZynContainerStreamHeaderStatus_Ready,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "_HeaderStatus != KOVZynContainerStreamHeaderStatus_Ready");
    _HeaderStatus = KOVZynContainerStreamHeaderStatus_Unstreamed;
    KOVOXA_CALL(_ioStream->Read(_Conversion));
    // The marker is written as 1, so any other value means the bytes arrived in the opposite order
    // and the ints that follow must be reversed.
    _ioStream->SetConversion(_Conversion != 1 ? 1 : 0);
    KOVOXA_CALL(_ioStream->Read(_HeaderData, 8));
    // A header from a newer version is refused; an equal or older one passes.
    KOVOXA_CHECK(_HeaderData[0] > KOVOxaExplicitVersion, KOVOxaErrorTypeINVALID_CONDITION,
                 "_HeaderData[0] > KOVOxaExplicitVersion");
    oVersion = _HeaderData[0];
    // With -1 in this slot the engine stays as the constructor set it.
    if (_HeaderData[1] != -1)
      _StreamEngine = static_cast<KOVZynContainerStreamHeaderEngine>(_HeaderData[1]);
    const char* aFieldModelTypeChar = nullptr;
    KOVOXA_CALL(_ioStream->Read(aFieldModelTypeChar));
    KOVOXA_CHECK(!aFieldModelTypeChar, KOVOxaErrorTypeNULL_POINTER, "aFieldModelTypeChar");
    KOVUnicodeString aFieldModelTypeString;
    KOVOXA_CHECK(FAILED(KOVZynStringToFieldModelType((aFieldModelTypeString = aFieldModelTypeChar),
                                                     oFieldModelType)),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "KOVZynStringToFieldModelType((aFieldModelTypeString = aFieldModelTypeChar), "
                 "oFieldModelType)");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
