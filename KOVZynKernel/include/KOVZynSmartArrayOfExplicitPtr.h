#pragma once
// Smart array of KOVOxaModelDataRoot* values (8 bytes each). A refused index reads
// as a null pointer.
#include "KOVZynSmartArray.h"

class KOVOxaModelDataRoot;

class KOVZYN_EXPORT KOVZynSmartArrayOfExplicitPtr : public KOVZynSmartArray {
public:
  KOVZynSmartArrayOfExplicitPtr();
  ~KOVZynSmartArrayOfExplicitPtr() override;

  KOVOxaModelDataRoot*& operator[](unsigned int iSubscript);
  KOVOxaModelDataRoot* operator[](unsigned int iSubscript) const;

protected:
  HRESULT AppendSmartArray(const KOVZynSmartArrayOfExplicitPtr& iSmartArray);
};
