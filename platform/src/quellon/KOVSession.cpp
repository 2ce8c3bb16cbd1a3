/*
 * Holds one session pointer shared by the process, null until set, and defines an interface
 * identifier.
 */
#include "KOVSession.h"

const IID IID_KOVIReporter = {
    0x7d3c9a21, 0x5e6f, 0x4a8b, {0x91, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};

namespace {
KOVSession* s_Session = nullptr;
}

KOVSession* KOVSession::GetPtrSession() {
  return s_Session;
}
void KOVSession::SetPtrSession(KOVSession* iSession) {
  s_Session = iSession;
}
