// The writes of an agent's writing step, gathered and handed to the byte stream in pieces.
#include "streaming/KOVOxaStreamStepWrites.h"

#include "KOVOxaErrorMacros.h"

// Gathered bytes go to the byte stream ahead of newer ones, which keeps writes in order whether
// they are gathered or passed straight through.
HRESULT KOVOxaStreamStepWrites::Flush() {
  KOVOXA_GUARD;
  { KOVOXA_CHECK(!HandOver(_Stream), KOVOxaErrorTypeINVALID_CONDITION, "iSize != oSize"); }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

bool KOVOxaStreamStepWrites::Put(KOVOxaStreamNew& ioStream, const char* iBytes,
                                 unsigned long iSize) {
  if (!HandOver(ioStream))
    return false;
  if (Gather(ioStream, iBytes, iSize))
    return true;
  // Reached when the bytes could not be gathered even with nothing pending.
  unsigned long moved = 0;
  ioStream._Stream->Write(iBytes, iSize, &moved);
  return moved == iSize;
}

bool KOVOxaStreamStepWrites::HandOver(KOVOxaStreamNew& ioStream) {
  const unsigned long size = ioStream._PendingUsed;
  if (!size)
    return true;
  // Emptied before the write, so a failed piece is not sent twice.
  ioStream._PendingUsed = 0;
  unsigned long moved = 0;
  ioStream._Stream->Write(ioStream._Pending, size, &moved);
  if (moved == size)
    return true;
  ioStream._PendingLength = 0;
  return false;
}
