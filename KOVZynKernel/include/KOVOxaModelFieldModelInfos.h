#pragma once
// What KOVOxaModelFieldModel::DumpStatistic counts in a field model: data roots by kind, links,
// orphans, physical types met and the counts per category, value type and apply position.
#include "KOVZynKernelExport.h"

typedef unsigned int KOVUINT32;

struct KOVZYN_EXPORT KOVOxaModelFieldModelInfos {
  KOVOxaModelFieldModelInfos();
  ~KOVOxaModelFieldModelInfos();
  KOVOxaModelFieldModelInfos(const KOVOxaModelFieldModelInfos&) = delete;
  KOVOxaModelFieldModelInfos& operator=(const KOVOxaModelFieldModelInfos&) = delete;
  // Every counter and average to 0; the per-physical-type array is given back and nulled.
  void Reset();

  KOVUINT32 NumberOfSets;
  KOVUINT32 NumberOfEntities;
  KOVUINT32 NumberOfCharacteristics;
  KOVUINT32 NumberOfObjects;
  KOVUINT32 NumberOfFamilyLinks;
  KOVUINT32 NumberOfApplyLinks;
  KOVUINT32 NumberOfCharacteristicLinks;
  KOVUINT32 NumberOfOrphans;
  KOVUINT32 NumberOfDetectedOrphans;
  KOVUINT32 NumberOfSetPhysicalTypes;
  KOVUINT32 NumberOfEntityPhysicalTypes;
  KOVUINT32 NumberOfCharacteristicPhysicalTypes;
  KOVUINT32 NumberOfPhysicalTypes;
  KOVUINT32 NumberOfDeclaredPhysicalTypes;
  // Sets per physical type, indexed 0 to the last physical type; owned, null after Reset.
  KOVUINT32* NumberOfSetPerPhysicalTypes;
  KOVUINT32 NumberOfEntitiesPerCategory[23];
  KOVUINT32 NumberOfCharacteristicsPerValueType[23];
  KOVUINT32 NumberOfApplyLinksPerPosition[13];
  float AverageChildrenLinks;
  float AverageParentLinks;
  float AverageApplyToLinks;
  float AverageApplyByLinks;
};
