// The guarded allocations of the rules records.
#include "rules/KOVOxaPhysicalDescriptionAlloc.h"

#include <cstring>

namespace KOVOxaPhysicalDescriptionAlloc {
// Copies a text with its terminator into a guarded allocation: "abc" takes 4 bytes, while an empty
// text asks for 0 and is refused.
KOVOxaErrorType CopyText(char** ioPointer, const char* iText, const char* iName) {
  const size_t length = std::strlen(iText);
  KOVOxaErrorType type = Malloc(ioPointer, length ? (long long)length + 1 : 0, iName, "char");
  if (type == KOVOxaErrorTypeOK)
    std::memcpy(*ioPointer, iText, length + 1);
  return type;
}
} // namespace KOVOxaPhysicalDescriptionAlloc
