#pragma once
// The factory interfaces a plug-in supplies for its external data: one for collectors, one
// for expressions. Each fills a null output with a new object that carries one reference.
#include "KOVBaseUnknown.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelExternalData;

extern KOVZYN_EXPORT const IID IID_KOVIZynCollectorFactory;
extern KOVZYN_EXPORT const IID IID_KOVIZynExpressionFactory;

class KOVIZynCollectorFactory : public KOVBaseUnknown {
public:
  virtual HRESULT CreateCharacCollector(KOVOxaModelExternalData*& oCharacCollector) = 0;
};

class KOVIZynExpressionFactory : public KOVBaseUnknown {
public:
  virtual HRESULT CreateIExpression(KOVOxaModelExternalData*& oIExpression) = 0;
};
