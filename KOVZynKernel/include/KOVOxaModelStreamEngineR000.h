#pragma once
// Engine R000: the first-phase documents (field model type 0), written with the revision 60206
// and read from version 51400 on, any revision but 0. It recognises the linked-model section
// but does not use it.
#include "KOVOxaModelStreamEngine.h"

class KOVZYN_EXPORT KOVOxaModelStreamEngineR000 : public KOVOxaModelStreamEngine {
public:
  explicit KOVOxaModelStreamEngineR000(KOVOxaModelStreamAgent& iAgent);
  ~KOVOxaModelStreamEngineR000() override;

  KOVOXA_STREAM_ENGINE_STEPS(override)
};
