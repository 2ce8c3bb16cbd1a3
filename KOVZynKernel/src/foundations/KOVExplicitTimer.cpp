// The explicit timer: process CPU time and elapsed time between two calls, in milliseconds.
#include "KOVExplicitTimer.h"

#include "KOVSysClock.h"

// Adds up the CPU and elapsed time of successive Start/Stop intervals in _CPU and _Elapsed. Start
// takes base readings, GetTimeInternal measures against them, and Stop adds the difference to the
// totals. The getters add the interval still running without ending it. A second Start or Stop in
// a row does nothing, so a running interval keeps its base.
KOVExplicitTimer::KOVExplicitTimer()
    : _CPU(0), _Elapsed(0), _Running(0), _StartTick(0), _StartKernelTime(0), _StartUserTime(0),
      _Process(KOVSysGetProcessId()) {
  ResetInternal();
}

void KOVExplicitTimer::ResetInternal() {
  _StartTick = KOVSysGetTickCount();
  KOVSysGetProcessTimes(&_StartKernelTime, &_StartUserTime);
}

void KOVExplicitTimer::GetTimeInternal(unsigned int& oCPU, unsigned int& oElapsed) {
  uint64_t kernel = 0, user = 0;
  KOVSysGetProcessTimes(&kernel, &user);
  int64_t used = static_cast<int64_t>((kernel + user) - (_StartKernelTime + _StartUserTime));
  // Kernel and user time together, divided down to whole milliseconds: a difference of 255000
  // gives 25, and the remainder is dropped for each interval.
  oCPU = static_cast<unsigned int>(used / 10000);
  oElapsed = KOVSysGetTickCount() - _StartTick;
}

void KOVExplicitTimer::Start() {
  if (_Running)
    return;
  _Running = 1;
  ResetInternal();
}

void KOVExplicitTimer::Stop() {
  if (!_Running)
    return;
  unsigned int cpu = 0, elapsed = 0;
  GetTimeInternal(cpu, elapsed);
  _CPU += cpu;
  _Elapsed += elapsed;
  _Running = 0;
}

void KOVExplicitTimer::Reset() {
  _CPU = 0;
  _Elapsed = 0;
  _Running = 0;
  ResetInternal();
}

int KOVExplicitTimer::GetCPU() {
  unsigned int total = _CPU;
  if (_Running) {
    unsigned int cpu = 0, elapsed = 0;
    GetTimeInternal(cpu, elapsed);
    total += cpu;
  }
  return static_cast<int>(total);
}

int KOVExplicitTimer::GetElapsed() {
  unsigned int total = _Elapsed;
  if (_Running) {
    unsigned int cpu = 0, elapsed = 0;
    GetTimeInternal(cpu, elapsed);
    total += elapsed;
  }
  return static_cast<int>(total);
}
