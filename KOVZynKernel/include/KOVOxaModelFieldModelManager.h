#pragma once
// The process-wide register of field models: by model tag (the tag data roots keep instead of
// a pointer to their model) and by UUID.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelFieldModel;
class KOVSysSimpleHashTable;
class KOVUuid;

class KOVZYN_EXPORT KOVOxaModelFieldModelManager {
public:
  ~KOVOxaModelFieldModelManager();
  KOVOxaModelFieldModelManager(const KOVOxaModelFieldModelManager&) = delete;
  KOVOxaModelFieldModelManager& operator=(const KOVOxaModelFieldModelManager&) = delete;

  static KOVOxaModelFieldModelManager& GetFieldModelManager() { return _UniqueManager; }
  static unsigned int Hash(void* iFieldModelPtr);
  static int Compare(void* iFieldModel1Ptr, void* iFieldModel2Ptr);

  HRESULT AddFieldModel(const KOVOxaModelFieldModel* iFieldModel);
  HRESULT RemoveFieldModel(const KOVOxaModelFieldModel* iFieldModel);
  // Stops the program for a tag of no registered model.
  KOVOxaModelFieldModel* GetFieldModelFromTag(unsigned int iFieldModelTag) const;
  // The model of that tag, or null when no registered model holds it.
  KOVOxaModelFieldModel* FindFieldModelFromTag(unsigned int iFieldModelTag) const {
    return iFieldModelTag < _InstancesCapacity ? _FieldModelInstances[iFieldModelTag] : nullptr;
  }
  KOVOxaModelFieldModel* GetFieldModelFromID(const KOVUuid& iUuid) const;
  // The registered models in tag order, in an array the caller frees with delete[].
  int GetAllFieldModelInSession(const KOVOxaModelFieldModel**& oAllFieldModelInSession) const;
  HRESULT ChangeFieldModelID(const KOVOxaModelFieldModel* iFieldModel, const KOVUuid& iUuid);
  unsigned int GetNbFieldModel() const { return _NbFieldModel; }

  static KOVOxaModelFieldModelManager _UniqueManager;

private:
  KOVOxaModelFieldModelManager();
  // The smallest free tag, or 65535 when every tag is taken.
  unsigned int LowestFreeTag() const;

  KOVSysSimpleHashTable* _FieldModelCollection;
  unsigned int _NbFieldModel;
  KOVOxaModelFieldModel** _FieldModelInstances;
  unsigned int _InstancesCapacity;
  friend class KOVOxaModelFieldModel;
};
