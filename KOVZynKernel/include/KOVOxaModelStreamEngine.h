#pragma once
// The abstract stream engine: writes and reads the rules infos, sections and data blocks of a
// model stream for its agent, through which it reaches the typed stream, the version, the
// revision, the byte-order conversion and the numbering flag. It also keeps what engine R001
// reads from the linked-model section: a temporary link manager and two maps from the stored
// model IDs to the reading field model's own ones.
#include "KOVOxaModelRootHandler.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaExternalLink;
struct KOVOxaCharacDeferrals;
struct KOVOxaListRecordArrays;
class KOVOxaModelDataRoot;
class KOVOxaModelExternalLinkManager;
class KOVOxaModelFieldModel;
class KOVOxaModelStreamAgent;
class KOVOxaPhysicalDescriptionDirectory;
class KOVSysSimpleHashTable;

// The six steps of an engine, declared pure in the base (iEnd "= 0") and as overrides in each
// engine (iEnd "override").
#define KOVOXA_STREAM_ENGINE_STEPS(iEnd)                                                           \
  virtual HRESULT StreamModelRulesInfos(                                                           \
      KOVOxaModelFieldModel* iFieldModel,                                                          \
      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) iEnd;                     \
  virtual HRESULT StreamModelSections(                                                             \
      KOVOxaModelFieldModel* iFieldModel,                                                          \
      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) iEnd;                     \
  virtual HRESULT StreamModelData(                                                                 \
      KOVOxaModelFieldModel* iFieldModel,                                                          \
      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) iEnd;                     \
  virtual HRESULT UnstreamModelRulesInfos(const char*& oRulesFileName, unsigned char& oCertified)  \
      iEnd;                                                                                        \
  virtual HRESULT UnstreamModelSections(                                                           \
      KOVOxaModelFieldModel* iFieldModel,                                                          \
      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) iEnd;                     \
  virtual HRESULT UnstreamModelData(                                                               \
      KOVOxaModelFieldModel* iFieldModel,                                                          \
      KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory) iEnd;

class KOVZYN_EXPORT KOVOxaModelStreamEngine {
public:
  explicit KOVOxaModelStreamEngine(KOVOxaModelStreamAgent& iAgent);
  virtual ~KOVOxaModelStreamEngine();
  KOVOxaModelStreamEngine(const KOVOxaModelStreamEngine&) = delete;
  KOVOxaModelStreamEngine& operator=(const KOVOxaModelStreamEngine&) = delete;

  KOVOXA_STREAM_ENGINE_STEPS(= 0)

  // The model ID in the reading field model's own table of a model ID stored in the records,
  // adding the linked model to that table on its first use.
  HRESULT GetSectionLinkedModelID(int iSectionLinkedModelID, int& oModelID);
  int GetSectionNbLinkedModel() const { return _SectionNbLinkedModel; }

  // The characteristic record, the same in both engines. The writer takes the head values from
  // the data block writer; the reader continues a record whose head, solver name and status are
  // read, growing ioBuffer (ioBufferSize bytes) to the largest values area met. Every phase other
  // than 0 is phase 1. On reading, iPhysicalType is the number as stored (not converted) in
  // phase 0, and the characteristic's own physical type in phase 1: the record's shape follows
  // the number the writer decided on.
  HRESULT StreamDataRootCharac(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                               int iPhase, int iPhysicalType, int iDataTag, unsigned char iOrphan,
                               int iStatus, const char* iSolverName);
  HRESULT UnstreamDataRootCharac(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                                 const KOVOxaModelFieldModel* iFieldModel, int iPhysicalType,
                                 void*& ioBuffer, int& ioBufferSize);

protected:
  // 1 for engine R000, 0 for R001: what the records and the data block differ in.
  virtual unsigned char IsR000() const = 0;

  // The data block, one procedure for both engines.
  HRESULT WriteDataBlock(KOVOxaModelFieldModel* iFieldModel,
                         KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT ReadDataBlock(KOVOxaModelFieldModel* iFieldModel,
                        KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  // The R000 repairs after the data block is read: the orphan marks of old revisions, the node
  // and element proxies (ioProxyMeshEntityTable) and the proxy sets (ioProxySetTable) the
  // records collected.
  HRESULT RepairAfterReading(KOVOxaModelFieldModel& ioFieldModel,
                             KOVSysSimpleHashTable& ioProxySetTable,
                             KOVSysSimpleHashTable& ioProxyMeshEntityTable);
  // The data block's own steps, defined with it.
  class DataBlock;

  // The head of a characteristic's phase 0 record after its data tag (orphan flag, mathematical
  // type, value type, dimension, count, distribution mode): read, and the characteristic created
  // with the stored tag.
  HRESULT UnstreamCharacHead(KOVOxaModelFieldModel* iFieldModel, int iPhysicalType, int iDataTag,
                             KOVOxaModelRootHandler_KOVOxaModelDataRoot& oCharac);

  // The set and entity record of both phases, and the part of a characteristic record that
  // precedes its values, for both engines; each engine's StreamDataRoot and UnstreamDataRoot
  // hand over to them. ioExpresionHTable and ioProxyMeshEntityTable are R000's (null in R001).
  HRESULT WriteDataRootRecord(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                              int iPhase, unsigned int& ioListItemCount,
                              KOVSysSimpleHashTable* ioExpresionHTable);
  HRESULT ReadDataRootRecord(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot, int iPhase,
                             KOVOxaModelFieldModel* iFieldModel, int* iTypes, void*& ioBuffer,
                             int& ioBufferSize, unsigned int& ioListItemCount,
                             KOVSysSimpleHashTable* ioProxyMeshEntityTable);

  // The steps of the set and entity record, and its proxy data and R000 expression objects.
  // ioStatus is the status to write; oLinkTo receives a proxy set's To link.
  HRESULT WriteSetProxyRules(const KOVOxaModelDataRoot* iDataRootPtr, int& ioStatus,
                             KOVOxaExternalLink*& oLinkTo);
  // The status of an item pointed by proxies written as the plain item it reads back as (its
  // record carries no link): ioStatus loses ExternalLinked, and ExtPointer too unless its By
  // link keeps an external pointer of the item's own.
  static HRESULT UnlinkedStatusOfPointed(const KOVOxaModelDataRoot* iPointed, int& ioStatus);
  HRESULT WriteProxyData(const KOVOxaExternalLink* iLinkTo);
  HRESULT WriteMeshTag(const KOVOxaModelDataRoot* iDataRootPtr);
  HRESULT WriteExpression(const KOVOxaModelDataRoot* iDataRootPtr,
                          KOVSysSimpleHashTable* ioExpresionHTable);
  // The status read: iStoredStatus as stored, ioDataRootPtr's own flags converted; oMeshTagFollows
  // tells whether a condensed node proxy's mesh tag comes after the proxy data.
  HRESULT ReadProxyData(KOVOxaModelDataRoot* ioDataRootPtr, int iStoredStatus,
                        KOVOxaModelFieldModel* iFieldModel,
                        KOVSysSimpleHashTable* ioProxyMeshEntityTable,
                        unsigned char& oMeshTagFollows);
  HRESULT ReadExpression(KOVOxaModelDataRoot* ioDataRootPtr, KOVOxaModelFieldModel* iFieldModel);
  HRESULT ReadItemRecord(KOVOxaModelDataRoot* ioDataRootPtr, KOVOxaModelFieldModel* iFieldModel,
                         int iStoredPhysicalType, KOVSysSimpleHashTable* ioProxyMeshEntityTable);
  HRESULT ReadCharacRecordStart(KOVOxaModelDataRoot* ioDataRootPtr);

  // The phase 1 list record of a set or an entity that the record's start checks let through.
  HRESULT WriteListRecord(const KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot);
  HRESULT ReadListRecord(KOVOxaModelRootHandler_KOVOxaModelDataRoot& iDataRoot,
                         KOVOxaModelFieldModel* iFieldModel, unsigned int& ioListItemCount);

  // What the two engines differ in when they read the rules infos.
  struct RulesInfosRules {
    int FirstVersion;          // lowest version accepted
    unsigned char RevisionIs0; // R001: the revision must be 0; R000: it must not be
  };

  // The rules infos, with the engine's revision and acceptance.
  HRESULT WriteRulesInfos(KOVOxaModelFieldModel* iFieldModel,
                          KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                          int iRevision);
  HRESULT ReadRulesInfos(const char*& oRulesFileName, unsigned char& oCertified,
                         const RulesInfosRules& iRules);
  // The sections block, one procedure for both engines; iDecodeLinks: R001 reads the content
  // of the linked-model section, R000 only recognises it.
  HRESULT WriteSections(KOVOxaModelFieldModel* iFieldModel,
                        KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory);
  HRESULT ReadSections(KOVOxaModelFieldModel* iFieldModel,
                       KOVOxaPhysicalDescriptionDirectory* iPhysicalDescriptionDirectory,
                       unsigned char iDecodeLinks);

  KOVOxaModelStreamAgent& _Agent;
  KOVOxaModelExternalLinkManager* _TempLinkManager;
  int* _SectionLinkedModelUsedMap;
  int* _SectionLinkedModelIndexMap;
  int _SectionNbLinkedModel;
  // 1 once the rules infos have been read whole: they give the version and byte order that the
  // sections block is read with.
  unsigned char _RulesInfosRead;
  // The bytes of the stream that the characteristic heads read so far count on for later (the
  // tags of phase 1, a collector's pointers): a later head may only claim what is left beyond.
  unsigned long long _CharacPromisedBytes = 0;
  // The list reader's arrays, kept from one record to the next; released with the engine.
  KOVOxaListRecordArrays* _ListRecordArrays;
  // The characteristics of the data block being read that wait for their values to take their
  // stored count (a byte stream that cannot tell its size); released with the engine.
  KOVOxaCharacDeferrals* _CharacDeferrals;
};
