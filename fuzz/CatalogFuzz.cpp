// Feeds arbitrary bytes to the message catalog reader and looks a few keys up.
#include "KOVMsgCatalog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* iData, size_t iSize) {
  const char* text = reinterpret_cast<const char*>(iData);
  if (KOVMsgCatalog::LoadMsgCatalogFromText("Fuzz", text, iSize) >= 0) {
    KOVMsgCatalog::GetCatalogMsg("Fuzz", "ERR_KOVAnalysisBase_1");
    KOVMsgCatalog::GetCatalogMsg("Fuzz", "");
  }
  KOVMsgCatalog::UnloadMsgCatalog("Fuzz");
  return 0;
}
