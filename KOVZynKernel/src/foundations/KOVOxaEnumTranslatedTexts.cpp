// The translated texts of the model enumerations, read once per process from the message
// catalog "KOVOxaEnumTypes".
#include "foundations/KOVOxaEnumTables.h"
#include "KOVMsgCatalog.h"

#include <string>

namespace {
const char* const kCatalog = "KOVOxaEnumTypes";

// The vector names of the diagonal components, in the slots after the component numbers.
const char* const kComponentVectorNames[] = {"C1", "C2", "C3"};

void Translate(const char* iPrefix, const char* iIdentity, KOVUnicodeString& ioSlot) {
  const std::string key = std::string(iPrefix) + iIdentity;
  KOVMsg message = KOVMsgCatalog::GetCatalogMsg(kCatalog, key.c_str());
  if (!message.IsEmpty())
    ioSlot = message.BuildMessage();
}
} // namespace

void KOVOxaEnumLoadMsgCatalog() {
  for (const KOVOxaEnumTable& table : KOVOxaEnumTables) {
    for (int row = 0; row < table.RowCount; ++row)
      table.Texts[row] = table.Rows[row].Display;
    for (int slot = table.RowCount; slot < table.SlotCount; ++slot)
      table.Texts[slot] = kComponentVectorNames[slot - table.RowCount];
  }
  // Without a catalog the English texts stay, and the filled arrays are never read again.
  if (!KOVMsgCatalog::LoadMsgCatalog(kCatalog))
    return;
  for (const KOVOxaEnumTable& table : KOVOxaEnumTables) {
    for (int row = 0; row < table.RowCount; ++row)
      Translate(table.KeyPrefix, table.Rows[row].Identity, table.Texts[row]);
    for (int slot = table.RowCount; slot < table.SlotCount; ++slot)
      Translate(table.KeyPrefix, kComponentVectorNames[slot - table.RowCount], table.Texts[slot]);
  }
  KOVMsgCatalog::UnloadMsgCatalog(kCatalog);
}
