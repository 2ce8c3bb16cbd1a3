/*
 * Writes trace text to stdout, or to a string while a capture exists, when the trace's name is
 * switched on. Traces and controls with the same name share one flag, so TraPutFlg on a
 * KOVTraControle affects traces made before or after it. The put methods test that flag and then
 * pass their text to Emit, which picks the destination.
 */
#include "KOVTrace.h"

#include <cstdio>
#include <map>
#include <string>

namespace {
// Activity flags by trace name. Never destroyed, so that traces made or used during static
// destruction of other libraries stay safe.
std::map<std::string, int*>& Flags() {
  static auto* flags = new std::map<std::string, int*>();
  return *flags;
}
// An unknown name gets a new flag set to 0, so traces start silent. Flags are never freed, which
// lets objects keep the pointer; a null name shares the entry of the empty name.
int* FlagOf(const char* iName) {
  auto& flags = Flags();
  std::string name(iName ? iName : "");
  auto it = flags.find(name);
  if (it != flags.end())
    return it->second;
  int* flag = new int(0);
  flags.emplace(name, flag);
  return flag;
}
std::string* s_Capture = nullptr;

void Emit(const char* iText) {
  if (s_Capture)
    s_Capture->append(iText);
  else
    std::fputs(iText, stdout);
}
void EmitLine() {
  Emit("\n");
  // Flushing at each line end makes finished lines visible at once; a capture has nothing to
  // flush.
  if (!s_Capture)
    std::fflush(stdout);
}
} // namespace

KOVTrace::KOVTrace(const char* iName, const char*, int, const char*, int)
    : _Name(iName ? iName : ""), _Active(FlagOf(iName)) {}

KOVTrace::~KOVTrace() = default;

int KOVTrace::TraIsActive() const {
  return *_Active;
}

void KOVTrace::TraPut(const char* iText) {
  if (*_Active)
    Emit(iText ? iText : "");
}
void KOVTrace::TraPut(const char* iText, int iNumber) {
  if (!*_Active)
    return;
  Emit(iText ? iText : "");
  Emit(std::to_string(iNumber).c_str());
}
void KOVTrace::TraPutLN(const char* iText) {
  if (!*_Active)
    return;
  Emit(iText ? iText : "");
  EmitLine();
}
void KOVTrace::TraPutLN(const char* iText, int iNumber) {
  if (!*_Active)
    return;
  TraPut(iText, iNumber);
  EmitLine();
}
void KOVTrace::TraPutF(const char* iText, double iNumber) {
  if (!*_Active)
    return;
  char buffer[64];
  // %g keeps six significant digits, so 3.14159265 is written as 3.14159.
  std::snprintf(buffer, sizeof buffer, "%g", iNumber);
  Emit(iText ? iText : "");
  Emit(buffer);
}
void KOVTrace::TraPutFLN(const char* iText, double iNumber) {
  if (!*_Active)
    return;
  TraPutF(iText, iNumber);
  EmitLine();
}

KOVTraControle::KOVTraControle(const char* iName) : _Active(FlagOf(iName)) {}
// Any nonzero value is stored as 1, so TraGetFlg returns 1 after a call with 5.
void KOVTraControle::TraPutFlg(int iFlag) {
  *_Active = iFlag ? 1 : 0;
}
int KOVTraControle::TraGetFlg() const {
  return *_Active;
}

KOVTraceCapture::KOVTraceCapture() {
  s_Capture = new std::string();
}
KOVTraceCapture::~KOVTraceCapture() {
  delete s_Capture;
  s_Capture = nullptr;
}
// The reference is valid only while the capture lives, as its destructor deletes the string.
const std::string& KOVTraceCapture::Text() const {
  return *s_Capture;
}
void KOVTraceCapture::Clear() {
  s_Capture->clear();
}
