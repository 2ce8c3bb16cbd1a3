#pragma once
// Components of vector and tensor values: which positions of one value the components of a
// KOVOxaComponent mask occupy, and back, and the names of components.
//
// The components of a value of dimension d are stored in this order: dimension 1 C11;
// dimension 2 C11, C22, C12, C21; dimension 3 C11, C22, C33, C23, C13, C12, C21, C31, C32. A
// vector or eigen-values value uses the first d positions, a symmetrical tensor the first 3 or
// 6, a tensor all of them.
#include "KOVOxaValueSize.h"
#include "KOVString.h"

class KOVZYN_EXPORT KOVOxaComponentServices {
public:
  // The positions of the components selected by iMask (KOVOxaComponentAll: every position).
  // ioPositions must be null on entry; it receives an array of oCount ints from the runtime
  // heap that the caller releases with free(), or stays null when no component is selected.
  static HRESULT KOVOxaComponentNumbers(KOVOxaMathType iMathType, int iMathDimension,
                                        KOVOxaComponent iMask, int& oCount, int*& ioPositions);
  // The mask of iCount positions; KOVOxaComponentAll when they cover every position of the
  // value.
  static HRESULT KOVOxaComponentFromNumbers(KOVOxaMathType iMathType, int iMathDimension,
                                            int iCount, int* iPositions, KOVOxaComponent& oMask);
  // The English name of component number iComponent (0 none, 1 to 9 C11 to C33, 10 invalid,
  // 11 all): the tensor name for isVectorOrTensor 0, the vector name ("C2", "??" off the
  // diagonal) for 1.
  static HRESULT GetComponentString(KOVOxaComponent iComponent, int isVectorOrTensor,
                                    KOVString& oText);
  // The translated name of component number 0 to 14 (12 to 14: the vector names C1, C2, C3).
  static HRESULT GetComponentStringNLS(KOVOxaComponent iComponent, KOVUnicodeString& oText);
};
