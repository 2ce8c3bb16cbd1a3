#pragma once
// Smart array of int values (4 bytes each). A refused index reads 0x80004005.
#include "KOVZynSmartArray.h"

class KOVZYN_EXPORT KOVZynSmartArrayOfInt : public KOVZynSmartArray {
public:
  KOVZynSmartArrayOfInt();
  ~KOVZynSmartArrayOfInt() override;

  int& operator[](unsigned int iSubscript);
  int operator[](unsigned int iSubscript) const;

protected:
  HRESULT AppendSmartArray(const KOVZynSmartArrayOfInt& iSmartArray);
};
