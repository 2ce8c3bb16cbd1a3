// The characteristic record: its head, values, collector object and pointed items.
//
// Model-item values (value types NODE and above) travel as data tags: in phase 0 a
// characteristic of that kind carries none (older R000 streams and the expression pointer
// carry them there too), in phase 1 its record lists the tags, which are bound to the items
// once every item of the block exists. Until then a tag read in phase 0 waits in the tags part
// of the values area, beside a null pointer.
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExplicitDuoPtrTag.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRootCharac.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelExternalData.h"
#include "KOVOxaModelExternalDataFactory.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaStream.h"
#include "KOVOxaValueSize.h"
#include "streaming/KOVOxaCharacDeferrals.h"
#include "streaming/KOVOxaRecordFields.h"
#include "streaming/KOVOxaStepReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// R000 streams before this version have no distribution mode and keep model-item values in
// phase 0.
constexpr int kFirstVersionWithMode = 51500;
bool HoldsOldForms(unsigned char iR000, int iVersion) {
  return iR000 && iVersion < kFirstVersionWithMode;
}

// What a record takes at the least between its head and its values: an empty solver name and
// the status.
constexpr unsigned long long kNameAndStatusBytes = 5;

// What a characteristic's record carries, by value type and physical type.
enum class CharacKind {
  Plain,         // numbers and characters: the values area
  Collector,     // a plug-in object that streams its own content
  ExpressionPtr, // the data tag of one expression entity
  ModelItems,    // data tags of items, in phase 1
  NoStreamForm   // other pointers
};

CharacKind KindOf(int iValueType, int iPhysicalType) {
  if (iValueType >= KOVOxaValueCharacter && iValueType <= KOVOxaValueComplexDouble)
    return CharacKind::Plain;
  if (iValueType == KOVOxaValuePointer)
    return iPhysicalType == KOVOxaPhysicalTypeCharacCollectorPtr ? CharacKind::Collector
                                                                 : CharacKind::NoStreamForm;
  if (iValueType == KOVOxaValueIExpression && iPhysicalType == KOVOxaPhysicalTypeExpressionPtr)
    return CharacKind::ExpressionPtr;
  if (iValueType >= KOVOxaValueNode && iValueType < KOVOxaValueLast)
    return CharacKind::ModelItems;
  return CharacKind::NoStreamForm;
}

bool HasTags(CharacKind iKind) {
  return iKind == CharacKind::ModelItems || iKind == CharacKind::ExpressionPtr;
}

// The plain values as whole arrays of their element type, by value type 0 to 6.
template <class T>
HRESULT WriteArray(KOVOxaRecordFields& ioFields, const void* iValues, unsigned iN) {
  return ioFields.AddArray(static_cast<const T*>(iValues), iN);
}
template <class T> HRESULT ReadArray(KOVOxaStream& ioStream, void* oValues, unsigned iN) {
  return ioStream.Read(static_cast<T*>(oValues), iN);
}
struct PlainArray {
  HRESULT (*Write)(KOVOxaRecordFields&, const void*, unsigned);
  HRESULT (*Read)(KOVOxaStream&, void*, unsigned);
};
#define KOVOXA_PLAIN_ARRAY(T)                                                                      \
  { WriteArray<T>, ReadArray<T> }
const PlainArray kPlainArrays[KOVOxaValueComplexDouble + 1] = {
    KOVOXA_PLAIN_ARRAY(char),          KOVOXA_PLAIN_ARRAY(short),
    KOVOXA_PLAIN_ARRAY(int),           KOVOXA_PLAIN_ARRAY(float),
    KOVOXA_PLAIN_ARRAY(double),        KOVOXA_PLAIN_ARRAY(KOVMathComplexf),
    KOVOXA_PLAIN_ARRAY(KOVMathComplex)};
#undef KOVOXA_PLAIN_ARRAY

// Plain values whose bytes lie in place, taken straight into a values area that holds exactly
// them; false, with nothing read, otherwise.
template <class T>
bool TakeArrayInPlace(KOVOxaStepReader& ioStream, void* oArea, size_t iAreaSize, unsigned iN) {
  return iAreaSize == (size_t)iN * sizeof(T) && ioStream.TakeInPlace(static_cast<T*>(oArea), iN);
}
using PlainTake = bool (*)(KOVOxaStepReader&, void*, size_t, unsigned);
const PlainTake kPlainTakes[KOVOxaValueComplexDouble + 1] = {
    TakeArrayInPlace<char>,          TakeArrayInPlace<short>,  TakeArrayInPlace<int>,
    TakeArrayInPlace<float>,         TakeArrayInPlace<double>, TakeArrayInPlace<KOVMathComplexf>,
    TakeArrayInPlace<KOVMathComplex>};

// The tags part of a model-item values area: n pointers, then their n data tags.
int* TagsOf(const KOVOxaModelDataRootCharac* iCharac) {
  const size_t n = (size_t)iCharac->GetDataValuesRepeat(0);
  return reinterpret_cast<int*>(static_cast<char*>(iCharac->GetDataValuesArea()) +
                                sizeof(KOVOxaModelDataRoot*) * n);
}

// Tags read before their items can be bound: kept beside null pointers.
void KeepTags(const KOVOxaModelDataRootCharac* iCharac, const int* iTags) {
  const size_t n = (size_t)iCharac->GetDataValuesRepeat(0);
  std::memset(iCharac->GetDataValuesArea(), 0, sizeof(KOVOxaModelDataRoot*) * n);
  std::memcpy(TagsOf(iCharac), iTags, sizeof(int) * n);
}

// Binds the tags read for a model-item characteristic to the items of iModel straight in its
// values area, as setting a pair of pointers and tags built from them would (a tag that names no
// item gives a null pointer), without building the pair. False, with nothing done, where the
// pair's own way must decide (and fail as it does).
bool BindTagsInPlace(KOVOxaModelDataRootCharac* ioCharac, const KOVOxaModelFieldModel* iModel,
                     const int* iTags, int iN) {
  const size_t n = (size_t)ioCharac->GetDataValuesRepeat(0);
  auto** pointers = static_cast<KOVOxaModelDataRoot**>(ioCharac->GetDataValuesArea());
  const KOVOxaModelDataRootCollection* items = iModel ? iModel->GetModelDataCollection() : nullptr;
  const KOVOxaValue valueType = ioCharac->GetDataValueType();
  if (!items || !pointers || iN < 1 || n > (size_t)iN || valueType < KOVOxaValueNode ||
      valueType >= KOVOxaValueLast)
    return false;
  KOVOxaModelRootHandler_KOVOxaModelDataRoot found;
  for (size_t i = 0; i < n; ++i) {
    items->FindFromKey(found, &iTags[i]);
    pointers[i] = found.GetAccess();
  }
  std::memcpy(TagsOf(ioCharac), iTags, sizeof(int) * n);
  return true;
}

// The collector a collector characteristic holds as its first pointer.
HRESULT CollectorOf(const KOVOxaModelDataRootCharac* iCharac,
                    KOVOxaModelExternalData*& oCollector) {
  KOVOXA_GUARD;
  {
    void* const* values = static_cast<void* const*>(iCharac->GetDataValuesArea());
    oCollector = values ? static_cast<KOVOxaModelExternalData*>(values[0]) : nullptr;
    KOVOXA_CHECK(!oCollector, KOVOxaErrorTypeNULL_POINTER,
                 "CharacCollector = (KOVOxaModelExternalData*) Values");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// The entity an expression pointer designates. Its expression object does not shape the record:
// one that cannot be streamed and none at all (what an entity whose object could not be
// streamed reads back with) are written as a streamable one is.
HRESULT PointedExpression(const KOVOxaModelDataRootCharac* iCharac,
                          const KOVOxaModelDataRoot*& oPointed) {
  KOVOXA_GUARD;
  {
    KOVOxaModelDataRoot* const* NewPtrValues =
        static_cast<KOVOxaModelDataRoot* const*>(iCharac->GetDataValuesArea());
    KOVOXA_CHECK(!NewPtrValues, KOVOxaErrorTypeNULL_POINTER, "NewPtrValues");
    oPointed = NewPtrValues[0];
    KOVOXA_CHECK(!oPointed, KOVOxaErrorTypeNULL_POINTER, "NewPtr = NewPtrValues[0]");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT CheckOneValue(int iNumberOfValues) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK_TRACED(iNumberOfValues != 1, KOVOxaErrorTypeINVALID_CONDITION,
                        "Bad number of values...", "NumberOfValues != 1");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Grows the reader's buffer to at least iSize bytes, keeping its first iKept bytes; it is never
// shrunk.
HRESULT GrowBuffer(void*& ioBuffer, int& ioBufferSize, size_t iSize, size_t iKept = 0) {
  KOVOXA_GUARD;
  void* kept = nullptr;
  {
    if (ioBufferSize >= 0 && (size_t)ioBufferSize >= iSize)
      return S_OK;
    if (iKept)
      kept = ioBuffer;
    else if (ioBuffer)
      KOVOXA_FREE(ioBuffer);
    ioBuffer = nullptr;
    ioBufferSize = 0;
    KOVOXA_MALLOC(ioBuffer, char, (int)iSize);
    ioBufferSize = (int)iSize;
    if (kept) {
      std::memcpy(ioBuffer, kept, iKept);
      KOVOXA_FREE(kept);
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (kept)
    KOVOxaFree(&kept, "kept");
  KOVOXA_EXIT_END
  return E_FAIL;
}

// Above this values area, a head read from a byte stream that cannot tell its size makes its
// characteristic with one value, which takes its stored count once its values have come; most
// characteristics are smaller and made at once.
constexpr size_t kDeferredAreaBytes = 256;
// The values that wait are read in pieces of this size.
constexpr size_t kPieceBytes = size_t(1) << 20;

// Reads iCount elements of iElementSize bytes into ioBuffer a piece at a time; the buffer grows
// (at least doubling) only when a piece that has come does not fit, so it stays within twice the
// bytes read and one piece.
HRESULT ReadInPieces(KOVOxaStream& ioStream, HRESULT (*iRead)(KOVOxaStream&, void*, unsigned),
                     size_t iElementSize, size_t iCount, void*& ioBuffer, int& ioBufferSize) {
  KOVOXA_GUARD;
  {
    const size_t piece = std::max<size_t>(1, kPieceBytes / iElementSize);
    for (size_t done = 0; done < iCount;) {
      const size_t step = std::min(piece, iCount - done);
      const size_t need = (done + step) * iElementSize;
      const size_t have = (size_t)std::max(ioBufferSize, 0);
      if (need > have)
        KOVOXA_CALL(GrowBuffer(ioBuffer, ioBufferSize,
                               std::min(std::max(need, 2 * have), iCount * iElementSize),
                               done * iElementSize));
      KOVOXA_CALL(
          iRead(ioStream, static_cast<char*>(ioBuffer) + done * iElementSize, (unsigned)step));
      done += step;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Reads iCount elements of iElementSize bytes into ioBuffer: at once, into a buffer grown to hold
// them, or, for a characteristic that waits for its values (iDeferred), in pieces, after which
// ioCharac takes its stored count.
HRESULT ReadValues(KOVOxaStream& ioStream, HRESULT (*iRead)(KOVOxaStream&, void*, unsigned),
                   size_t iElementSize, size_t iCount, bool iDeferred,
                   KOVOxaCharacDeferrals* ioDeferrals, KOVOxaModelDataRootCharac* ioCharac,
                   void*& ioBuffer, int& ioBufferSize) {
  KOVOXA_GUARD;
  {
    if (iDeferred) {
      KOVOXA_CALL(ReadInPieces(ioStream, iRead, iElementSize, iCount, ioBuffer, ioBufferSize));
      KOVOXA_CALL(KOVOxaTakeDeferredCharacCount(ioDeferrals, ioCharac));
    } else {
      KOVOXA_CALL(GrowBuffer(ioBuffer, ioBufferSize, iElementSize * iCount));
      KOVOXA_CALL(iRead(ioStream, ioBuffer, (unsigned)iCount));
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// A distribution mode a characteristic can be built with (the invalid value asks for the mode
// that the count's sign gives).
bool IsBuildableMode(int iMode) {
  return (iMode >= KOVOxaValuesDistributionModePositive &&
          iMode <= KOVOxaValuesDistributionModeDistributedOnVertexOfElements) ||
         iMode == KOVOxaValuesDistributionModeRepeatedOnUserDefinePositions ||
         iMode == KOVOxaValuesDistributionModeDistributedOnUserDefinePositions ||
         iMode == KOVOxaValuesDistributionModeLast;
}

// Refuses, before anything is built, a head that the factory would refuse or that could not
// be built, and values beyond what the stream still holds once the bytes promised by earlier
// heads (ioPromised) are set aside: the values of plain data follow the head, the tags of model
// items and of the expression pointer follow in phase 1 (older R000 streams: at once), and a
// pointer takes at least a byte. What a head promises for later is added to ioPromised. On a
// stream that cannot tell its size, oDefer tells that the values area is too large to be made
// before its values have come.
HRESULT CheckHead(KOVOxaStepReader& ioStream, int iDataTag, KOVOxaValue iValueType,
                  KOVOxaMathType iMathType, int iDimension, int iRepeat, int iMode,
                  int iPhysicalType, unsigned char iOldForms, unsigned long long& ioPromised,
                  bool& oDefer) {
  KOVOXA_GUARD;
  {
    oDefer = false;
    KOVOXA_CHECK(iDataTag == 0, KOVOxaErrorTypeINVALID_CONDITION, "iDataTag == 0");
    // Read as unsigned, a negative tag lies at or next below the end mark 4294967295 (-1), past
    // which the model's generated tags would run; -1 itself marks a record without body.
    KOVOXA_CHECK(iDataTag < 0, KOVOxaErrorTypeINVALID_CONDITION, "iDataTag < 0");
    KOVOXA_CHECK((unsigned)iValueType >= (unsigned)KOVOxaValueLast,
                 KOVOxaErrorTypeINVALID_CONDITION, "aValueType");
    KOVOXA_CHECK((unsigned)iMathType >= (unsigned)KOVOxaMathTypeLast,
                 KOVOxaErrorTypeINVALID_CONDITION, "aMathType");
    KOVOXA_CHECK(iDimension < 1 || iDimension > KOVOxaModelCharacMaxDimension,
                 KOVOxaErrorTypeINVALID_CONDITION, "aDimension");
    KOVOXA_CHECK(iRepeat == INT_MIN, KOVOxaErrorTypeINVALID_CONDITION, "aRepeat");
    KOVOXA_CHECK(!IsBuildableMode(iMode), KOVOxaErrorTypeINVALID_CONDITION, "aDistributionMode");
    if (iRepeat == 0)
      return S_OK; // the factory refuses it with its own error
    const unsigned int repeat = iRepeat < 0 ? 0u - (unsigned)iRepeat : (unsigned)iRepeat;
    size_t area = 0;
    int components = 0;
    {
      const KOVOxaDisplayErrorScope silent(0);
      area = KOVOxaModelDataRootCharacTable::ComputeValuesAreaSize(iMathType, iValueType,
                                                                   iDimension, repeat);
      if (area)
        KOVOxaMathTypeSize(iMathType, iDimension, components);
    }
    KOVOXA_CHECK(!area || components < 1, KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize");
    const uint64_t n = uint64_t(components) * repeat;
    const CharacKind kind = KindOf(iValueType, iPhysicalType);
    uint64_t now = 0, later = 0;
    if (kind == CharacKind::Plain) {
      now = area;
    } else if (HasTags(kind)) {
      // n tags in phase 1, whichever shape the stored physical type gives an IEXPRESSION value;
      // older R000 streams keep them in phase 0, where phase 1 takes them from.
      const uint64_t tagBytes = n * sizeof(int);
      (iOldForms ? now : later) = tagBytes;
    } else {
      // Pointers: a collector's are given back once its record is read, as far as its bytes
      // cover them; other pointers fail once the record is read.
      later = n;
    }
    unsigned long long remaining = 0;
    if (ioStream.GetRemaining(remaining) != S_OK) {
      oDefer = area > kDeferredAreaBytes;
      return S_OK;
    }
    KOVOXA_CHECK(remaining < ioPromised || remaining - ioPromised < now + later,
                 KOVOxaErrorTypeINVALID_CONDITION, "aValuesAreaSize > remaining");
    ioPromised += later;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

} // namespace

HRESULT KOVOxaModelStreamEngine::StreamDataRootCharac(
    const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase, int iPhysicalType,
    int iDataTag, unsigned char iOrphan, int iStatus, const char* iSolverName) {
  KOVOXA_GUARD;
  {
    const KOVOxaModelDataRootCharac* charac =
        iDataRoot.IsNull() ? nullptr : iDataRoot->GetModelCharacteristic();
    KOVOXA_CHECK(!charac, KOVOxaErrorTypeNULL_POINTER,
                 "iDataRootCharacPtr = (KOVOxaModelDataRootCharac*)iDataRoot.operator "
                 "KOVOxaModelDataRoot*()");
    KOVOxaStream& stream = _Agent.GetStream();
    const KOVOxaValue valueType = charac->GetDataValueType();
    const CharacKind kind = KindOf(valueType, iPhysicalType);
    const unsigned int repeat = (unsigned)charac->GetDataValuesRepeat(0);
    // The fields go out in runs, each handed over before a step that can fail.
    KOVOxaRecordFields fields(stream);

    // Every phase but 0 is phase 1, as for the other records.
    if (iPhase != 0) {
      if (!HasTags(kind))
        return S_OK;
      KOVOXA_CALL(fields.Add(KOVOxaDataTypeCharac));
      KOVOXA_CALL(fields.Add(iDataTag));
      // The data tags kept beside the pointers, as they lie in the area.
      KOVOXA_CALL(fields.AddArray(static_cast<const int*>(TagsOf(charac)), repeat));
      KOVOXA_CALL(fields.Flush());
      return S_OK;
    }

    // A proxy's designation has no place in a characteristic's record: refused before anything is
    // written, rather than written as a plain characteristic that lost its link.
    KOVOXA_CHECK(charac->IsProxy(), KOVOxaErrorTypeINVALID_CONDITION,
                 "iDataRootCharacPtr->IsProxy()");
    KOVOxaModelExternalData* collector = nullptr;
    const KOVOxaModelDataRoot* pointed = nullptr;
    if (kind == CharacKind::Collector)
      KOVOXA_CALL(CollectorOf(charac, collector));
    else if (kind == CharacKind::ExpressionPtr)
      KOVOXA_CALL(PointedExpression(charac, pointed));
    if (valueType == KOVOxaValuePointer && !(collector && collector->IsStreamable())) {
      KOVOXA_CALL(fields.Add(iPhysicalType));
      KOVOXA_CALL(fields.Add(KOVOxaDataTypeCharac));
      KOVOXA_CALL(fields.Add(-1));
      KOVOXA_CALL(fields.Flush());
      return S_OK;
    }

    KOVOXA_CALL(fields.Add(iPhysicalType));
    KOVOXA_CALL(fields.Add(KOVOxaDataTypeCharac));
    KOVOXA_CALL(fields.Add(iDataTag));
    KOVOXA_CALL(fields.Add(iOrphan));
    KOVOXA_CALL(fields.Add((unsigned int)charac->GetDataMathematicalType()));
    KOVOXA_CALL(fields.Add((unsigned int)valueType));
    KOVOXA_CALL(fields.Add(charac->GetDataMathematicalDimension()));
    KOVOXA_CALL(fields.Add(repeat));
    KOVOXA_CALL(fields.Add((unsigned int)charac->GetDataValuesDistributionMode()));
    // The record carries no link: a characteristic that proxies of another model designate is
    // written as the plain one it reads back as.
    int status = iStatus;
    if ((status & KOVOxaStatusExternalLinked) && charac->IsPointedByProxy()) {
      KOVOXA_CALL(fields.Flush());
      KOVOXA_CALL(UnlinkedStatusOfPointed(charac, status));
    }
    KOVOXA_CALL(fields.AddString(iSolverName ? iSolverName : ""));
    KOVOXA_CALL(fields.Add(KOVOxaStatus(status)));

    const int n = charac->GetDataValuesNumber();
    if (kind == CharacKind::Plain)
      KOVOXA_CALL(kPlainArrays[valueType].Write(fields, charac->GetDataValuesArea(), (unsigned)n));
    KOVOXA_CALL(fields.Flush());
    switch (kind) {
    case CharacKind::Collector:
      KOVOXA_CALL(CollectorOf(charac, collector));
      KOVOXA_CALL(collector->Stream(stream, _Agent.GetVersion()));
      break;
    case CharacKind::ExpressionPtr:
      // Written whatever the expression object: the reader always reads it.
      KOVOXA_CALL(CheckOneValue(n));
      KOVOXA_CALL(PointedExpression(charac, pointed));
      KOVOXA_CALL(stream.Write((int)pointed->GetDataTag()));
      break;
    default:
      break;
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::UnstreamDataRootCharac(
    KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
    const KOVOxaModelFieldModel* iFieldModel, int iPhysicalType, void*& ioBuffer,
    int& ioBufferSize) {
  KOVOXA_GUARD;
  KOVOxaModelExternalData* aCharacCollector = nullptr;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOxaModelDataRootCharac* iDataRootCharacPtr =
        iDataRoot.IsNull() ? nullptr : iDataRoot->GetModelCharacteristic();
    KOVOXA_CHECK(!iDataRootCharacPtr, KOVOxaErrorTypeNULL_POINTER, "iDataRootCharacPtr");
    KOVOxaModelDataRootCharac* charac = iDataRootCharacPtr;
    KOVOxaStream& stream = _Agent.GetStream();
    const KOVOxaValue valueType = charac->GetDataValueType();
    const CharacKind kind = KindOf(valueType, iPhysicalType);
    const bool oldR000 = HoldsOldForms(IsR000(), _Agent.GetVersion());
    // A characteristic that waits for its values has one; n is the stored number.
    const unsigned int deferred = KOVOxaDeferredCharacCount(_CharacDeferrals, charac);
    const int n = deferred ? charac->GetDataValuesNumberOfComponents() * (int)deferred
                           : charac->GetDataValuesNumber();

    if (iPhase != 0) {
      if (!HasTags(kind))
        return S_OK;
      if (kind == CharacKind::ExpressionPtr)
        KOVOXA_CALL(CheckOneValue(n));
      if (oldR000) {
        // Read in phase 0, where a characteristic that waited took its count.
        KOVOXA_CALL(GrowBuffer(ioBuffer, ioBufferSize, sizeof(int) * (size_t)n));
        std::memcpy(ioBuffer, TagsOf(charac), sizeof(int) * (size_t)n);
      } else {
        KOVOXA_CALL(ReadValues(stream, ReadArray<int>, sizeof(int), (size_t)n, deferred != 0,
                               _CharacDeferrals, charac, ioBuffer, ioBufferSize));
      }
      int* tags = static_cast<int*>(ioBuffer);
      // Bound in the characteristic's own model.
      KOVOxaModelFieldModel* own = static_cast<KOVOxaModelDataRoot*>(charac)->MakeOwnModelCurrent();
      if (BindTagsInPlace(charac, own, tags, n))
        return S_OK;
      KOVOxaExplicitDuoPtrTag pair(tags, n);
      KOVOXA_CALL(pair._ExplicitDataRootTab && pair._ExplicitDataTagTab ? S_OK : E_FAIL);
      KOVOXA_CALL(charac->SetValues(pair));
      return S_OK;
    }

    // Plain values whose bytes lie in place go straight into the area: what the buffer and the
    // copy into the area would give.
    if (!deferred && kind == CharacKind::Plain && n > 0 && charac->GetDataValuesArea()) {
      KOVOxaStepReader inPlace(_Agent);
      if (kPlainTakes[valueType](inPlace, charac->GetDataValuesArea(),
                                 charac->ComputeCurrentValuesAreaSize(), (unsigned)n))
        return S_OK;
    }
    // Only what phase 0 reads goes through the buffer; values that a characteristic waits for
    // are read in pieces.
    if (!deferred && (kind == CharacKind::Plain || kind == CharacKind::ExpressionPtr ||
                      (kind == CharacKind::ModelItems && oldR000)))
      KOVOXA_CALL(GrowBuffer(ioBuffer, ioBufferSize, charac->ComputeCurrentValuesAreaSize()));
    switch (kind) {
    case CharacKind::Collector: {
      // The shape follows the stored number; the characteristic gives the collector back when it
      // goes only as a collector characteristic of its own.
      KOVOXA_CHECK(charac->GetPhysicalType() != KOVOxaPhysicalTypeCharacCollectorPtr,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "iDataRootCharacPtr->GetPhysicalType() != KOVOxaPhysicalTypeCharacCollectorPtr");
      void** values = static_cast<void**>(charac->GetDataValuesArea());
      values[0] = nullptr;
      unsigned long long before = 0, after = 0;
      const bool sized = stream.GetRemaining(before) == S_OK;
      KOVOXA_CALL(KOVOxaModelExternalDataFactory::CreateCharacCollector(aCharacCollector));
      KOVOXA_CHECK(!aCharacCollector, KOVOxaErrorTypeNULL_POINTER, "aCharacCollector");
      KOVOXA_CALL(aCharacCollector->UnStream(stream, _Agent.GetVersion(), iFieldModel));
      // The characteristic takes over the reference the factory handed out.
      values[0] = aCharacCollector;
      aCharacCollector = nullptr;
      // Its other pointers have no bytes of their own: a characteristic that waits takes its count
      // once the block is read.
      KOVOxaDeferCollectorCount(_CharacDeferrals, charac);
      // The head's promise, kept only for the pointers that the record's own bytes did not cover.
      if (sized && stream.GetRemaining(after) == S_OK)
        _CharacPromisedBytes -= std::min<unsigned long long>(
            {(unsigned long long)n, before - after + kNameAndStatusBytes, _CharacPromisedBytes});
      break;
    }
    case CharacKind::ExpressionPtr:
      KOVOXA_CALL(CheckOneValue(n));
      KOVOXA_CALL(stream.Read(*static_cast<int*>(ioBuffer)));
      KeepTags(charac, static_cast<const int*>(ioBuffer));
      break;
    case CharacKind::Plain:
      KOVOXA_CALL(ReadValues(stream, kPlainArrays[valueType].Read,
                             charac->ComputeUnitaryCurrentValuesAreaSize(), (size_t)n,
                             deferred != 0, _CharacDeferrals, charac, ioBuffer, ioBufferSize));
      KOVOXA_CALL(charac->SetDataValuesArea(ioBuffer, 0));
      break;
    case CharacKind::ModelItems:
      if (oldR000) {
        KOVOXA_CALL(ReadValues(stream, ReadArray<int>, sizeof(int), (size_t)n, deferred != 0,
                               _CharacDeferrals, charac, ioBuffer, ioBufferSize));
        KeepTags(charac, static_cast<const int*>(ioBuffer));
      }
      break;
    case CharacKind::NoStreamForm:
      KOVOXA_FAIL_P(KOVOxaErrorTypeBAD_V_TYPE, "", (int)valueType);
    }
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  if (aCharacCollector) {
    // No characteristic holds it: the plug-in's disposal, and its reference given back.
    aCharacCollector->SetObsolete(1);
    aCharacCollector->Release();
  }
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT
KOVOxaModelStreamEngine::UnstreamCharacHead(KOVOxaModelFieldModel* iFieldModel, int iPhysicalType,
                                            int iDataTag,
                                            KOVOxaModelRootHandler_KOVOxaModelDataRoot& oCharac) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOxaStepReader stream(_Agent);
    unsigned char orphan = 0;
    KOVOxaMathType mathType = KOVOxaMathTypeLast;
    KOVOxaValue valueType = KOVOxaValueLast;
    int dimension = 0, repeat = 0;
    KOVOXA_CALL(stream.Read(orphan));
    KOVOXA_CALL(stream.Read(mathType));
    KOVOXA_CALL(stream.Read(valueType));
    KOVOXA_CALL(stream.Read(dimension));
    KOVOXA_CALL(stream.Read(repeat));
    mathType = KOVOxaConvertEnum(mathType, 0, nullptr);
    valueType = KOVOxaConvertEnum(valueType, 0, nullptr);
    KOVOxaValuesDistributionMode mode = KOVOxaValuesDistributionModePositive;
    const unsigned char oldForms = HoldsOldForms(IsR000(), _Agent.GetVersion());
    if (oldForms)
      mode =
          repeat < 0 ? KOVOxaValuesDistributionModeNegative : KOVOxaValuesDistributionModePositive;
    else
      KOVOXA_CALL(stream.Read(mode));
    bool defer = false;
    KOVOXA_CALL(CheckHead(stream, iDataTag, valueType, mathType, dimension, repeat, mode,
                          iPhysicalType, oldForms, _CharacPromisedBytes, defer));
    const int count = repeat < 0 ? -repeat : repeat;
    KOVOXA_CALL(iFieldModel->GetModelDataFactory().CreateCharac(
        iPhysicalType, valueType, mathType, (unsigned int)dimension, defer ? 1 : count, mode,
        KOVOxaModelRootHandler_KOVOxaModelDataRoot(), oCharac, (unsigned int)iDataTag, orphan));
    if (defer && !oCharac.IsNull())
      KOVOXA_CALL(KOVOxaDeferCharacCount(_CharacDeferrals, oCharac->GetModelCharacteristic(),
                                         (unsigned)count));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
