// The data block: the two phases over the field model, the counts and end marks, the dispatch
// of each record read, the R000 repairs after reading, the progress and timing traces.
#include "KOVError.h"
#include "KOVExplicitTimer.h"
#include "KOVOxaAnalysisErrors.h"
#include "KOVOxaConvertEnum.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaExternalLink.h"
#include "KOVOxaMalloc.h"
#include "KOVOxaModelDataRoot.h"
#include "KOVOxaModelDataRootCollection.h"
#include "KOVOxaModelFieldModel.h"
#include "KOVOxaModelList.h"
#include "KOVOxaModelStreamAgent.h"
#include "KOVOxaModelStreamEngine.h"
#include "KOVOxaPhysicalDescriptionDirectory.h"
#include "KOVOxaStream.h"
#include "KOVOxaStreamNew.h"
#include "KOVOxaTraces.h"
#include "KOVSysSimpleHashTable.h"
#include "streaming/KOVOxaCharacDeferrals.h"
#include "streaming/KOVOxaLiveDataWalk.h"
#include "streaming/KOVOxaStreamLinkSection.h"
#include "streaming/KOVOxaStepReader.h"

#include <algorithm>
#include <vector>

namespace {

using DataH = KOVOxaModelRootHandler_KOVOxaModelDataRoot;

const char* const kPhase0Header = "0%              - Phase 0 in progress -                 100%";
const char* const kPhase1Header = "0%              - Phase 1 in progress -                 100%";
const unsigned int kProgressWidth = 60;
const unsigned int kCollectorTagsStep = 100;
const int kEndMark = -1;
const unsigned int kPhase1EndMark = 0xFFFFFFFFu;
// Stored physical types below this are converted once per block.
const unsigned int kTypesKept = 256;
// R000 streams of this revision hold the list records of the current writer: the applications
// to node and element proxies are bound again to the proxies themselves.
const int kCurrentR000Revision = 60206;
// Below this R000 revision the orphan marks were not kept up to date.
const int kFirstRevisionWithOrphans = 3;

// One phase's progress line on the main trace: at most 60 dots, paced by a step (0: none).
class ProgressLine {
public:
  explicit ProgressLine(unsigned int iStep) : _Step(iStep), _Dots(0) {}
  static void Header(const char* iLine) { Tra_OXATraceExpli.TraPutLN(iLine); }
  unsigned int Step() const { return _Step; }
  // One dot when iCount is a multiple of the step.
  void DotAt(unsigned int iCount) {
    if (_Step && _Dots < kProgressWidth && iCount % _Step == 0)
      Put();
  }
  // Dots until iTarget of them stand.
  void DotsUpTo(unsigned int iTarget) {
    while (_Step && _Dots < kProgressWidth && _Dots < iTarget)
      Put();
  }
  // Completes the dots and ends the line, which is output whatever the step.
  void End() {
    DotsUpTo(kProgressWidth);
    Tra_OXATraceExpli.TraPutLN("");
  }

private:
  void Put() {
    Tra_OXATraceExpli.TraPut(".");
    ++_Dots;
  }
  unsigned int _Step;
  unsigned int _Dots;
};

// The phase timings of the reader, only while the main trace is active.
class PhaseTimer {
public:
  PhaseTimer() : _Active(Tra_OXATraceExpli.TraIsActive() != 0) {
    if (_Active)
      _Timer.Start();
  }
  void Lap(const char* iElapsedText, const char* iCPUText) {
    if (!_Active)
      return;
    _Timer.Stop();
    Tra_OXATraceExpli.TraPutFLN(iElapsedText, (double)_Timer.GetElapsed());
    Tra_OXATraceExpli.TraPutFLN(iCPUText, (double)_Timer.GetCPU());
    _Timer.Reset();
    _Timer.Start();
  }

private:
  bool _Active;
  KOVExplicitTimer _Timer;
};

// The collection's resize statistics, off while the reader inserts, back on every exit.
class ResizeStatisticsOff {
public:
  explicit ResizeStatisticsOff(KOVOxaModelDataRootCollection& ioCollection)
      : _Collection(ioCollection), _Previous(ioCollection.DumpResizeStasistic(0)) {}
  ~ResizeStatisticsOff() { _Collection.DumpResizeStasistic(_Previous); }
  ResizeStatisticsOff(const ResizeStatisticsOff&) = delete;
  ResizeStatisticsOff& operator=(const ResizeStatisticsOff&) = delete;

private:
  KOVOxaModelDataRootCollection& _Collection;
  unsigned char _Previous;
};

// The characteristics that wait for their values are items of the block being read: forgotten on
// every way out of it.
class DeferralsForgotten {
public:
  explicit DeferralsForgotten(KOVOxaCharacDeferrals* const& iDeferrals) : _Deferrals(iDeferrals) {}
  ~DeferralsForgotten() { KOVOxaClearCharacDeferrals(_Deferrals); }
  DeferralsForgotten(const DeferralsForgotten&) = delete;
  DeferralsForgotten& operator=(const DeferralsForgotten&) = delete;

private:
  KOVOxaCharacDeferrals* const& _Deferrals;
};

// The bytes the byte stream has given the typed stream so far.
unsigned long long BytesRead(const KOVOxaStream& iStream) {
  const KOVOxaStreamNew* typed = dynamic_cast<const KOVOxaStreamNew*>(&iStream);
  return typed ? typed->GetBytesRead() : 0;
}

// Automatic deletion of data roots on, the previous setting back on every exit.
class AutoDeleteOn {
public:
  AutoDeleteOn() : _Previous(KOVOxaModelRoot::ManageAutoDelete(1)) {}
  ~AutoDeleteOn() { KOVOxaModelRoot::ManageAutoDelete(_Previous); }
  AutoDeleteOn(const AutoDeleteOn&) = delete;
  AutoDeleteOn& operator=(const AutoDeleteOn&) = delete;

private:
  unsigned char _Previous;
};

// A block of the library's allocator, released when its owner ends.
template <class T> class ReleasedBlock {
public:
  explicit ReleasedBlock(const char* iName) : Block(nullptr), _Name(iName) {}
  ~ReleasedBlock() {
    if (Block)
      KOVOxaFree(&Block, _Name);
  }
  ReleasedBlock(const ReleasedBlock&) = delete;
  ReleasedBlock& operator=(const ReleasedBlock&) = delete;
  T* Block;

private:
  const char* _Name;
};

// Handles on the entries of a table of data roots: an entry suppressed by the work on another
// one stays valid until the pass ends.
std::vector<DataH> HeldEntries(const KOVSysSimpleHashTable& iTable) {
  std::vector<DataH> aHeld;
  aHeld.reserve((size_t)iTable.Size());
  for (int i = 0; i < iTable.Size(); ++i)
    aHeld.emplace_back(static_cast<KOVOxaModelDataRoot*>(iTable.Get(i)));
  return aHeld;
}

// The published analysis error of a proxy set that cannot be realised.
void PublishUnrealisableProxy() {
  KOVOxaAnalysisErrors* aError = new KOVOxaAnalysisErrors(
      KOVOxaErrorTypeUNREALISABLE_PROXY, 3, "ERR_KOVAnalysisBase_69", "KOVOxaAnalysisErrors");
  aError->SetInformationOnErrorType(3);
  KOVError::KOVSetLastError(aError, nullptr);
  aError->Release();
  KOVOxaPublishError();
}

// The rules' value type of each physical type, asked of the rules once per type: the walks ask
// for it per item.
class PhysicalValueTypes {
public:
  explicit PhysicalValueTypes(const KOVOxaPhysicalDescriptionDirectory& iRules) : _Rules(iRules) {}
  HRESULT Get(int iPhysicalType, KOVOxaValue& oValueType) {
    if (iPhysicalType >= 0 && (size_t)iPhysicalType < _Known.size() &&
        _Known[iPhysicalType] != kUnknown) {
      oValueType = (KOVOxaValue)_Known[iPhysicalType];
      return S_OK;
    }
    KOVOXA_GUARD;
    {
      KOVOXA_CALL(_Rules.GetPhysicalTypeValueType(iPhysicalType, oValueType));
      if (iPhysicalType >= 0 && iPhysicalType <= (int)KOVOxaModelPhysicalTypeMax) {
        if ((size_t)iPhysicalType >= _Known.size())
          _Known.resize((size_t)iPhysicalType + 1, kUnknown);
        _Known[iPhysicalType] = (signed char)oValueType;
      }
    }
    return S_OK;
    KOVOXA_RETURN_E_FAIL;
  }
  // Whether the walk holds a characteristic back: pointer-valued ones and the collectors.
  HRESULT IsHeldBack(int iPhysicalType, bool& oHeldBack) {
    KOVOXA_GUARD;
    {
      KOVOxaValue aValueType = KOVOxaValueLast;
      KOVOXA_CALL(Get(iPhysicalType, aValueType));
      oHeldBack = aValueType == KOVOxaValuePointer ||
                  iPhysicalType == KOVOxaPhysicalTypeCharacCollectorPtr ||
                  iPhysicalType == KOVOxaPhysicalTypeEntityCollectorPtr;
    }
    return S_OK;
    KOVOXA_RETURN_E_FAIL;
  }

private:
  static constexpr signed char kUnknown = -1;
  const KOVOxaPhysicalDescriptionDirectory& _Rules;
  std::vector<signed char> _Known;
};

// The tags of the characteristic collectors that the walk holds back, grown by 100 entries.
class CollectorTagList {
public:
  CollectorTagList() : _Tags("CollectorTags"), _Count(0) {}
  HRESULT Append(unsigned int iTag) {
    KOVOXA_GUARD;
    {
      if (_Count % kCollectorTagsStep == 0) {
        // The allocation's name is its error text.
        unsigned int* CollectorTags = nullptr;
        KOVOXA_MALLOC(CollectorTags, unsigned int, (int)(_Count + kCollectorTagsStep));
        std::copy(_Tags.Block, _Tags.Block + _Count, CollectorTags);
        if (_Tags.Block)
          KOVOXA_FREE(_Tags.Block);
        _Tags.Block = CollectorTags;
      }
      _Tags.Block[_Count++] = iTag;
    }
    return S_OK;
    KOVOXA_RETURN_E_FAIL;
  }
  unsigned int Count() const { return _Count; }
  unsigned int operator[](unsigned int iIndex) const { return _Tags.Block[iIndex]; }

private:
  ReleasedBlock<unsigned int> _Tags;
  unsigned int _Count;
};

// What both steps refuse first: no field model, no rules directory.
HRESULT
CheckBlockArguments(const KOVOxaModelFieldModel* iFieldModel,
                    const KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CHECK(!iFieldModel, KOVOxaErrorTypeNULL_POINTER, "iFieldModel");
    KOVOXA_CHECK(!iPhysicalDescriptionDirectory, KOVOxaErrorTypeNULL_POINTER,
                 "iPhysicalDescriptionDirectory");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

} // namespace

// The data block's steps over one engine: the walks of the writer, a characteristic's record with
// the head values taken from the item, the records of each reading phase, the proxies of mesh
// entities after them. Not part of the library's interface.
class __attribute__((visibility("hidden"))) KOVOxaModelStreamEngine::DataBlock {
public:
  explicit DataBlock(KOVOxaModelStreamEngine& ioEngine) : _Engine(ioEngine) {}
  HRESULT WriteWalk(KOVOxaModelFieldModel& iFieldModel, PhysicalValueTypes& ioValueTypes,
                    int iPhase, unsigned int iItemCount, unsigned int& ioListItemCount,
                    KOVSysSimpleHashTable* ioExpresionHTable, CollectorTagList* ioCollectorTags);
  HRESULT WriteCharacOfItem(const DataH& iCharac, int iPhase);
  HRESULT ReadPhase0(KOVOxaModelFieldModel& ioFieldModel, PhysicalValueTypes& ioValueTypes,
                     unsigned int iItemCount, void*& ioBuffer, int& ioBufferSize,
                     KOVSysSimpleHashTable* ioProxySetTable,
                     KOVSysSimpleHashTable* ioProxyMeshEntityTable, unsigned int& ioHighestTag);
  HRESULT ReadPhase1(KOVOxaModelFieldModel& ioFieldModel, unsigned int iListItemTotal,
                     void*& ioBuffer, int& ioBufferSize,
                     KOVSysSimpleHashTable* ioProxyMeshEntityTable);
  HRESULT ResolveProxyMeshEntities(KOVSysSimpleHashTable& ioProxyMeshEntityTable);

private:
  KOVOxaModelStreamEngine& _Engine;
};

HRESULT KOVOxaModelStreamEngine::DataBlock::WriteCharacOfItem(const DataH& iCharac, int iPhase) {
  const KOVOxaModelDataRoot* aCharac = iCharac.GetAccess();
  // Phase 1 takes the tag alone from the head.
  if (iPhase != 0)
    return _Engine.StreamDataRootCharac(iCharac, iPhase, aCharac->GetPhysicalType(),
                                        (int)aCharac->GetDataTag(), 0, 0, nullptr);
  const char* aSolverName = aCharac->GetDataExtension() ? aCharac->GetDataSolverName() : nullptr;
  const bool aHasParent = KOVOxaLiveDataWalk::HasLiveData(aCharac->_ParentList.GetAccess());
  return _Engine.StreamDataRootCharac(iCharac, iPhase, aCharac->GetPhysicalType(),
                                      (int)aCharac->GetDataTag(), aHasParent ? 0 : 1,
                                      (int)aCharac->GetDataStatus(), aSolverName);
}

HRESULT KOVOxaModelStreamEngine::DataBlock::WriteWalk(KOVOxaModelFieldModel& iFieldModel,
                                                      PhysicalValueTypes& ioValueTypes, int iPhase,
                                                      unsigned int iItemCount,
                                                      unsigned int& ioListItemCount,
                                                      KOVSysSimpleHashTable* ioExpresionHTable,
                                                      CollectorTagList* ioCollectorTags) {
  KOVOXA_GUARD;
  {
    const KOVOxaModelDataRootCollection& aCollection = *iFieldModel._ModelDataCollection;
    ProgressLine aProgress(iItemCount / kProgressWidth);
    if (aProgress.Step())
      ProgressLine::Header(iPhase == 0 ? kPhase0Header : kPhase1Header);
    // The items left before the next multiple of the step, at which a dot may come.
    unsigned int aUntilDot = aProgress.Step();
    for (unsigned int i = 0; i < iItemCount; ++i) {
      KOVOxaModelDataRoot* aCurrentData = aCollection[i];
      if (aCurrentData && !aCurrentData->IsDead()) {
        const DataH aCurrent(aCurrentData);
        if (iPhase == 0) {
          DataH aModelDataFromTag;
          aCollection.FindFromKey(aModelDataFromTag, &aCurrentData->GetDataTag());
          KOVOXA_CHECK_TRACED(aModelDataFromTag.GetAccess() != aCurrentData,
                              KOVOxaErrorTypeINVALID_CONDITION,
                              "ExplicitModel incorrect : Data Tag can not be streamed twice....",
                              "aModelDataFromTag != aCurrentData");
        }
        const KOVOxaDataType aDataType = aCurrentData->GetDataType();
        if (aDataType == KOVOxaDataTypeSet || aDataType == KOVOxaDataTypeEntity) {
          KOVOXA_CALL(
              _Engine.WriteDataRootRecord(aCurrent, iPhase, ioListItemCount, ioExpresionHTable));
        } else if (aDataType == KOVOxaDataTypeCharac) {
          const int aPhysicalType = aCurrentData->GetPhysicalType();
          bool aHeldBack = false;
          KOVOXA_CALL(ioValueTypes.IsHeldBack(aPhysicalType, aHeldBack));
          if (!aHeldBack)
            KOVOXA_CALL(WriteCharacOfItem(aCurrent, iPhase));
          else if (ioCollectorTags && aPhysicalType == KOVOxaPhysicalTypeCharacCollectorPtr)
            KOVOXA_CALL(ioCollectorTags->Append(aCurrentData->GetDataTag()));
        }
      }
      if (aUntilDot && --aUntilDot == 0) {
        aUntilDot = aProgress.Step();
        aProgress.DotAt(i + 1);
      }
    }
    aProgress.End();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::WriteDataBlock(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(CheckBlockArguments(iFieldModel, iPhysicalDescriptionDirectory));
    KOVOxaStream& aStream = _Agent.GetStream();
    DataBlock aBlock(*this);
    PhysicalValueTypes aValueTypes(*iPhysicalDescriptionDirectory);
    const unsigned int aItemCount = iFieldModel->GetNbDataInCollection();
    KOVOXA_CALL(aStream.Write((int)aItemCount));
    unsigned int aListItemCount = 0;
    KOVSysSimpleHashTable aExpresionHTable;
    KOVSysSimpleHashTable* aExpressions = IsR000() ? &aExpresionHTable : nullptr;
    {
      CollectorTagList aCollectorTags;
      KOVOXA_CALL(aBlock.WriteWalk(*iFieldModel, aValueTypes, 0, aItemCount, aListItemCount,
                                   aExpressions, &aCollectorTags));
      // The collectors follow every other record of phase 0.
      for (unsigned int k = 0; k < aCollectorTags.Count(); ++k) {
        DataH aCollector;
        KOVOXA_CALL(KOVOxaModelFieldModel::LinkWithTag(aCollectorTags[k], aCollector, iFieldModel));
        if (!aCollector.IsNull() && !aCollector->IsDead())
          KOVOXA_CALL(aBlock.WriteCharacOfItem(aCollector, 0));
      }
    }
    KOVOXA_CALL(aStream.Write(kEndMark));
    KOVOXA_CALL(aStream.Write((int)iFieldModel->GetModelDataLastTag(0)));
    KOVOXA_CALL(aStream.Write(aListItemCount));
    KOVOXA_CALL(aBlock.WriteWalk(*iFieldModel, aValueTypes, 1, aItemCount, aListItemCount,
                                 aExpressions, nullptr));
    KOVOXA_CALL(aStream.Write(kEndMark));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::DataBlock::ReadPhase0(
    KOVOxaModelFieldModel& ioFieldModel, PhysicalValueTypes& ioValueTypes, unsigned int iItemCount,
    void*& ioBuffer, int& ioBufferSize, KOVSysSimpleHashTable* ioProxySetTable,
    KOVSysSimpleHashTable* ioProxyMeshEntityTable, unsigned int& ioHighestTag) {
  KOVOXA_GUARD;
  {
    KOVOxaStepReader aStream(_Engine._Agent);
    const KOVOxaModelFactory& aFactory = ioFieldModel.GetModelDataFactory();
    ProgressLine aProgress(iItemCount / kProgressWidth);
    if (aProgress.Step())
      ProgressLine::Header(kPhase0Header);
    unsigned int aRecords = 0;
    // Records until the next multiple of the step, where a dot may go: no division per record.
    unsigned int aUntilDot = aProgress.Step();
    int aStoredPhysicalType = 0;
    KOVOXA_CALL(aStream.Read(aStoredPhysicalType));
    // The few physical types of a block, each converted once: the model's conversion is set
    // before the block is read. Only successful conversions are kept (never 0).
    int aConvertedTypes[kTypesKept] = {};
    while (aStoredPhysicalType != kEndMark) {
      int aPhysicalType = aStoredPhysicalType;
      const bool aKept = (unsigned int)aStoredPhysicalType < kTypesKept;
      if (aKept && aConvertedTypes[aStoredPhysicalType]) {
        aPhysicalType = aConvertedTypes[aStoredPhysicalType];
      } else {
        KOVOXA_CALL(ioFieldModel.Convert(aPhysicalType));
        if (aKept)
          aConvertedTypes[aStoredPhysicalType] = aPhysicalType;
      }
      KOVOXA_CHECK_TRACED(aPhysicalType == 0, KOVOxaErrorTypeINVALID_CONDITION,
                          "Unknown PhysicalType...", "PhysicalType == 0");
      KOVOxaDataType aDataType = KOVOxaDataTypeLast;
      KOVOXA_CALL(aStream.Read(aDataType));
      aDataType = KOVOxaConvertEnum(aDataType, 0, nullptr);
      int aDataTag = 0;
      KOVOXA_CALL(aStream.Read(aDataTag));
      const bool aIsItem = aDataType == KOVOxaDataTypeSet || aDataType == KOVOxaDataTypeEntity ||
                           aDataType == KOVOxaDataTypeCharac;
      if (aDataTag != kEndMark && aIsItem) {
        // Every item keeps the tag it was written with: the model would give tag 0 another one
        // (the factory refuses a tag that an item holds already).
        const unsigned int aTag = (unsigned int)aDataTag;
        KOVOXA_CHECK(aTag == 0, KOVOxaErrorTypeINVALID_CONDITION, "DataTag == 0");
        DataH aDataRoot;
        if (aDataType == KOVOxaDataTypeCharac) {
          KOVOXA_CALL(
              _Engine.UnstreamCharacHead(&ioFieldModel, aPhysicalType, aDataTag, aDataRoot));
        } else {
          // As unsigned, a negative tag lies in the upper half below the end mark 0xFFFFFFFF,
          // which the model's generated tags would then run into (-1 marks a bodiless record).
          KOVOXA_CHECK(aDataTag < 0, KOVOxaErrorTypeINVALID_CONDITION, "iDataTag < 0");
          int aSeqNumber = 0;
          unsigned char aOrphan = 0;
          KOVOXA_CALL(aStream.Read(aSeqNumber));
          KOVOXA_CALL(aStream.Read(aOrphan));
          KOVOxaValue aCategory = KOVOxaValueLast;
          KOVOXA_CALL(ioValueTypes.Get(aPhysicalType, aCategory));
          const DataH aNoParent;
          if (aDataType == KOVOxaDataTypeSet)
            KOVOXA_CALL(
                aFactory.CreateSet(aPhysicalType, aCategory, aNoParent, aDataRoot, aTag, aOrphan));
          else
            KOVOXA_CALL(aFactory.CreateEntity(aPhysicalType, aCategory, aNoParent, aDataRoot, aTag,
                                              aOrphan));
          aDataRoot->SetDataSeqNumber(aSeqNumber);
        }
        KOVOXA_CHECK(aDataRoot.IsNull(), KOVOxaErrorTypeNULL_POINTER, "aDataRoot");
        ioHighestTag = std::max(ioHighestTag, aTag);
        // The record readers decide on the physical type as the writer wrote it.
        int aTypes[2] = {aStoredPhysicalType, (int)aDataType};
        unsigned int aListItemCount = 0;
        KOVOXA_CALL(_Engine.ReadDataRootRecord(aDataRoot, 0, &ioFieldModel, aTypes, ioBuffer,
                                               ioBufferSize, aListItemCount,
                                               ioProxyMeshEntityTable));
        if (ioProxySetTable && aDataType == KOVOxaDataTypeSet && aDataRoot->IsProxy())
          KOVOXA_CHECK(ioProxySetTable->Insert(aDataRoot.GetAccess()) == -1,
                       KOVOxaErrorTypeINVALID_CONDITION,
                       "ProxySetTable.Insert(aDataRoot.operator KOVOxaModelDataRoot*()) == -1");
      }
      KOVOXA_CALL(aStream.Read(aStoredPhysicalType));
      ++aRecords;
      if (aUntilDot && --aUntilDot == 0) {
        aProgress.DotAt(aRecords);
        aUntilDot = aProgress.Step();
      }
    }
    aProgress.End();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::DataBlock::ReadPhase1(
    KOVOxaModelFieldModel& ioFieldModel, unsigned int iListItemTotal, void*& ioBuffer,
    int& ioBufferSize, KOVSysSimpleHashTable* ioProxyMeshEntityTable) {
  KOVOXA_GUARD;
  {
    KOVOxaStepReader aStream(_Engine._Agent);
    ProgressLine aProgress(iListItemTotal / kProgressWidth);
    if (iListItemTotal)
      ProgressLine::Header(kPhase1Header);
    unsigned int aListItemSum = 0;
    // The sum at which the dots' target next grows: no division per record.
    unsigned long long aNextTarget = aProgress.Step();
    KOVOxaDataType aDataType = KOVOxaDataTypeLast;
    KOVOXA_CALL(aStream.Read(aDataType));
    while ((unsigned int)aDataType != kPhase1EndMark) {
      aDataType = KOVOxaConvertEnum(aDataType, 0, nullptr);
      int aDataTag = 0;
      KOVOXA_CALL(aStream.Read(aDataTag));
      DataH aDataRoot;
      const unsigned int aTag = (unsigned int)aDataTag;
      ioFieldModel._ModelDataCollection->FindFromKey(aDataRoot, &aTag);
      // The body of a record whose item is missing could not be skipped: what follows it
      // would be read as the next record.
      KOVOXA_CHECK(aDataRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION, "aDataRoot.IsNull()");
      int aTypes[2] = {aDataRoot->GetPhysicalType(), (int)aDataType};
      unsigned int aListItemCount = 0;
      KOVOXA_CALL(_Engine.ReadDataRootRecord(aDataRoot, 1, &ioFieldModel, aTypes, ioBuffer,
                                             ioBufferSize, aListItemCount, ioProxyMeshEntityTable));
      KOVOXA_CALL(aStream.Read(aDataType));
      aListItemSum += aListItemCount;
      if (aProgress.Step() && aListItemSum >= aNextTarget) {
        const unsigned int aTarget = aListItemSum / aProgress.Step();
        aProgress.DotsUpTo(aTarget);
        aNextTarget = (aTarget + 1ull) * aProgress.Step();
      }
    }
    aProgress.End();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT
KOVOxaModelStreamEngine::DataBlock::ResolveProxyMeshEntities(
    KOVSysSimpleHashTable& ioProxyMeshEntityTable) {
  KOVOXA_GUARD;
  {
    const AutoDeleteOn aAutoDelete;
    // In the current layout an application to a node or element proxy was bound again to the
    // proxy itself: such a proxy stays as it was read.
    const bool aAppliedProxiesKept = _Engine._Agent.GetRevision() == kCurrentR000Revision;
    for (DataH& aDataRoot : HeldEntries(ioProxyMeshEntityTable)) {
      KOVOXA_CHECK(aDataRoot.IsNull(), KOVOxaErrorTypeINVALID_CONDITION,
                   "(aDataRoot = (KOVOxaModelDataRoot*)ProxyMeshEntityTable.Get(i)).IsNull()");
      if (aDataRoot->IsSuppressed() || aDataRoot->IsDead())
        continue;
      KOVOxaModelRootHandler_KOVOxaModelList anApplyByList;
      const HRESULT aListFound = aDataRoot->GetApplyList(anApplyByList, KOVOxaListTypeApplyBy);
      if (aAppliedProxiesKept && SUCCEEDED(aListFound) && !anApplyByList.IsNull() &&
          anApplyByList->GetListLength() != 0)
        continue;
      KOVOXA_CHECK(FAILED(aListFound) || anApplyByList.IsNull() ||
                       anApplyByList->GetListLength() != 0,
                   KOVOxaErrorTypeINVALID_CONDITION,
                   "anApplyByList.IsNull() || anApplyByList->GetListLength() != 0");
      // Only a proxy's external data is its link.
      KOVOxaExternalLink* aLink =
          aDataRoot->IsProxy() ? static_cast<KOVOxaExternalLink*>(aDataRoot->GetDataExternal())
                               : nullptr;
      KOVOXA_CHECK(!aLink, KOVOxaErrorTypeNULL_POINTER,
                   "aLink = (KOVOxaExternalLink*)aDataRoot->GetDataExternal()");
      KOVOXA_CHECK(aLink->GetType() != KOVOxaExternalLinkTypeTo, KOVOxaErrorTypeINVALID_CONDITION,
                   "aLink->GetType() != KOVOxaExternalLinkTypeTo");
      if (!aLink->_ExternalPointer) {
        KOVOxaModelFieldModel* aFieldModel = aDataRoot->GetFieldModel();
        KOVOXA_CHECK(!aFieldModel, KOVOxaErrorTypeNULL_POINTER,
                     "aFieldModel = aDataRoot->GetFieldModel()");
        KOVOXA_CALL(aFieldModel->SuppressFromModel(aDataRoot));
      } else {
        // The link hands the kept external data back to the entity.
        delete aLink;
        KOVOXA_CALL(aDataRoot->RemoveFlagToDataStatus(KOVOxaStatusExtPointer, 0));
      }
    }
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::RepairAfterReading(KOVOxaModelFieldModel& ioFieldModel,
                                                    KOVSysSimpleHashTable& ioProxySetTable,
                                                    KOVSysSimpleHashTable& ioProxyMeshEntityTable) {
  KOVOXA_GUARD;
  {
    if (_Agent.GetRevision() < kFirstRevisionWithOrphans) {
      const KOVOxaModelDataRootCollection& aCollection = *ioFieldModel._ModelDataCollection;
      for (unsigned int i = 0; i < aCollection.GetDataLength(); ++i) {
        KOVOxaModelDataRoot* aData = aCollection[i];
        if (!aData)
          continue;
        const bool aHasParents = aData->GetParentNumber() != 0;
        if (!aData->IsOrphan() && !aHasParents)
          KOVOXA_CALL(ioFieldModel.InsertOrphanModelData(aData));
        else if (aData->IsOrphan() && aHasParents)
          KOVOXA_CALL(ioFieldModel.RemoveOrphanModelData(aData));
      }
    }
    if (ioProxyMeshEntityTable.Size() != 0)
      KOVOXA_CALL(DataBlock(*this).ResolveProxyMeshEntities(ioProxyMeshEntityTable));
    // A proxy set that cannot be realised is published, and the read goes on.
    const KOVOxaDisplayErrorScope aSilent(0);
    for (DataH& aSet : HeldEntries(ioProxySetTable))
      if (FAILED(aSet->RealizeProxy()))
        PublishUnrealisableProxy();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaModelStreamEngine::ReadDataBlock(
    KOVOxaModelFieldModel* iFieldModel,
    KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) {
  KOVOXA_GUARD;
  {
    KOVOXA_CALL(CheckBlockArguments(iFieldModel, iPhysicalDescriptionDirectory));
    KOVOXA_CHECK(!iFieldModel->_ModelDataCollection, KOVOxaErrorTypeNULL_POINTER,
                 "iFieldModel->_ModelDataCollection");
    // The factory is a member of every field model: it cannot be missing.
    const ResizeStatisticsOff aResizeStatisticsOff(*iFieldModel->_ModelDataCollection);
    PhaseTimer aTimer;
    const DeferralsForgotten aDeferralsForgotten(_CharacDeferrals);
    ReleasedBlock<void> aBuffer("ioBuffer");
    int aBufferSize = 0;
    KOVSysSimpleHashTable aProxySetTable;
    KOVSysSimpleHashTable aProxyMeshEntityTable;
    const bool aR000 = IsR000() != 0;
    KOVOxaStream& aStream = _Agent.GetStream();
    const unsigned long long aBytesAtStart = BytesRead(aStream);

    int aItemCount = 0;
    KOVOXA_CALL(aStream.Read(aItemCount));
    unsigned int aHighestTag = 0;
    PhysicalValueTypes aValueTypes(*iPhysicalDescriptionDirectory);
    DataBlock aBlock(*this);
    KOVOXA_CALL(aBlock.ReadPhase0(*iFieldModel, aValueTypes, (unsigned int)std::max(aItemCount, 0),
                                  aBuffer.Block, aBufferSize, aR000 ? &aProxySetTable : nullptr,
                                  aR000 ? &aProxyMeshEntityTable : nullptr, aHighestTag));
    int aLastDataTag = 0;
    KOVOXA_CALL(aStream.Read(aLastDataTag));
    // The model goes on numbering from this tag: the next tags may neither wrap to 0 and 1 (held
    // already) nor be the end mark. Tags beyond the positive numbers are the very large models'.
    KOVOXA_CHECK(aLastDataTag < 0 && !KOVOxaModelDataRoot::AllowVeryLargeModels(),
                 KOVOxaErrorTypeINVALID_CONDITION, "aLastDataTag < 0");
    KOVOXA_CHECK(aLastDataTag == kEndMark || aLastDataTag == kEndMark - 1,
                 KOVOxaErrorTypeINVALID_CONDITION, "aLastDataTag == -1 || aLastDataTag == -2");
    // Never below a tag read or the model's own: later items would take a tag in use.
    const unsigned int aCurrentLastTag = iFieldModel->GetModelDataLastTag(0);
    KOVOXA_CALL(iFieldModel->SetModelDataLastTag(
        std::max({(unsigned int)aLastDataTag, aHighestTag, aCurrentLastTag})));
    unsigned int aListItemTotal = 0;
    KOVOXA_CALL(aStream.Read(aListItemTotal));
    aTimer.Lap("Phase 0 : Elapsed : ", "Phase 0 : CPU : ");

    KOVOXA_CALL(aBlock.ReadPhase1(*iFieldModel, aListItemTotal, aBuffer.Block, aBufferSize,
                                  aR000 ? &aProxyMeshEntityTable : nullptr));
    aTimer.Lap("Phase 1 : Elapsed : ", "Phase 1 : CPU : ");
    KOVOXA_CALL(
        KOVOxaCompleteCharacDeferrals(_CharacDeferrals, BytesRead(aStream) - aBytesAtStart));

    if (aR000)
      KOVOXA_CALL(RepairAfterReading(*iFieldModel, aProxySetTable, aProxyMeshEntityTable));
    else
      KOVOxaReleaseLinkSectionMaps(_SectionNbLinkedModel, _SectionLinkedModelIndexMap,
                                   _SectionLinkedModelUsedMap, _TempLinkManager);
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
