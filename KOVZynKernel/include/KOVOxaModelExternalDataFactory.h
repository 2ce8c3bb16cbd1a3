#pragma once
// Creates plug-in external data through the factories that answer for the late type
// "ZynExternalDataFactory". Never instantiated.
#include "KOVStatus.h"
#include "KOVZynKernelExport.h"

class KOVOxaModelExternalData;

class KOVZYN_EXPORT KOVOxaModelExternalDataFactory {
public:
  // The output must be null on entry; it stays null when no plug-in answers.
  static HRESULT CreateCharacCollector(KOVOxaModelExternalData*& oCharacCollector);
  static HRESULT CreateIExpression(KOVOxaModelExternalData*& oIExpression);

private:
  KOVOxaModelExternalDataFactory();
  ~KOVOxaModelExternalDataFactory();
};
