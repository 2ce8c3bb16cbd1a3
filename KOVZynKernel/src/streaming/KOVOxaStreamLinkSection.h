#pragma once
// The linked-model section: the assembly tags of every linked model of the writer's field
// model, in model ID order (an int count, then per model ID a sequence of int).
//
// Reading fills a temporary link manager, made on the reference-path manager of the field
// model's own link manager and holding first a copy of the own table, then each stored linked
// model the copy lacks; and two maps from stored model IDs: used[k] is 1 when the own table
// holds that linked model (index[k] is then its own model ID), 0 when it does not (index[k] is
// its model ID in the temporary manager). The own table is not touched.
#include "KOVStatus.h"

class KOVOxaModelExternalLinkManager;
class KOVOxaModelFieldModel;
class KOVOxaStream;

HRESULT KOVOxaStreamLinkSection(KOVOxaModelFieldModel* iFieldModel, KOVOxaStream* ioStreamPtr);

// Releases the maps and the temporary link manager of one reading, and empties the four.
void KOVOxaReleaseLinkSectionMaps(int& ioNbLinkedModel, int*& ioLinkIndexMap, int*& ioLinkUsedMap,
                                  KOVOxaModelExternalLinkManager*& ioTempLinkManager);

// What one reading of the section gives, owned until it is moved into an engine.
struct KOVOxaLinkSectionMaps {
  KOVOxaLinkSectionMaps() = default;
  ~KOVOxaLinkSectionMaps() { Release(); }
  KOVOxaLinkSectionMaps(const KOVOxaLinkSectionMaps&) = delete;
  KOVOxaLinkSectionMaps& operator=(const KOVOxaLinkSectionMaps&) = delete;
  void Release();
  // Hands the maps to the engine's members, releasing what those held.
  void MoveTo(int& ioNbLinkedModel, int*& ioLinkIndexMap, int*& ioLinkUsedMap,
              KOVOxaModelExternalLinkManager*& ioTempLinkManager);

  int NbLinkedModel = 0;
  int* LinkIndexMap = nullptr;
  int* LinkUsedMap = nullptr;
  KOVOxaModelExternalLinkManager* TempLinkManager = nullptr;
};

// Reads a section into iMaps, replacing what an earlier section of the same block gave.
HRESULT KOVOxaUnstreamLinkSection(KOVOxaModelFieldModel* iFieldModel, KOVOxaStream* ioStreamPtr,
                                  KOVOxaLinkSectionMaps& ioMaps);
