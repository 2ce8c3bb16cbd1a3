#pragma once
// Sizes of values: the bytes of one value of a kind, and the number of components of one value
// of a mathematical type at a dimension.
#include "KOVOxaEnumerations.h"
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

// The byte size of one value of the kind; 0 and error 28 (parameter: the kind) for a kind
// beyond KOVOxaValueBoundaryCondition.
KOVZYN_EXPORT HRESULT KOVOxaValueSize(KOVOxaValue iKind, int& oSize);
// The same, with the model-item kinds (KOVOxaValueNode and above) counted twice.
KOVZYN_EXPORT HRESULT KOVOxaValueSizeForCollect(int iKind, int& oSize);

// The number of components of one value. A bad type gives -29 and error 29, a dimension
// outside 1 to 6 gives -24 and error 24 (parameter: the type or the dimension). The size is
// -24 with success for combinations that have no size (a scalar or a bit array beyond
// dimension 1): callers test the size for a positive value.
KOVZYN_EXPORT HRESULT KOVOxaMathTypeSize(KOVOxaMathType iType, int iDimension, int& oSize);
