#pragma once
// Smart array of KOVZynReferencePath* values (8 bytes each). A refused index reads
// as a null pointer.
#include "KOVZynSmartArray.h"

class KOVZynReferencePath;

class KOVZYN_EXPORT KOVZynSmartArrayOfReferencePathPtr : public KOVZynSmartArray {
public:
  KOVZynSmartArrayOfReferencePathPtr();
  ~KOVZynSmartArrayOfReferencePathPtr() override;

  KOVZynReferencePath*& operator[](unsigned int iSubscript);
  KOVZynReferencePath* operator[](unsigned int iSubscript) const;

protected:
  HRESULT AppendSmartArray(const KOVZynSmartArrayOfReferencePathPtr& iSmartArray);
};
