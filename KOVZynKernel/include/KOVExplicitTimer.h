#pragma once
// A stopwatch of the running process: accumulates the processor time of the whole process
// (kernel plus user, every thread) and the elapsed time, in milliseconds, over any number of
// Start/Stop intervals. Totals are 32-bit unsigned; the elapsed difference of one interval is
// taken in unsigned 32-bit arithmetic, so a wrap of the tick count inside it is harmless.
#include "KOVZynKernelExport.h"

#include <cstdint>

class KOVZYN_EXPORT KOVExplicitTimer {
public:
  KOVExplicitTimer();
  KOVExplicitTimer(const KOVExplicitTimer&) = default;
  KOVExplicitTimer(KOVExplicitTimer&&) = default;
  KOVExplicitTimer& operator=(const KOVExplicitTimer&) = default;
  KOVExplicitTimer& operator=(KOVExplicitTimer&&) = default;

  void Start();
  void Stop();
  // Zero totals, stopped, fresh start values.
  void Reset();
  // Totals of the finished intervals plus the running one.
  int GetCPU();
  int GetElapsed();

protected:
  void ResetInternal();
  void GetTimeInternal(unsigned int& oCPU, unsigned int& oElapsed);

private:
  unsigned int _CPU;
  unsigned int _Elapsed;
  int _Running;
  unsigned int _StartTick;
  uint64_t _StartKernelTime;
  uint64_t _StartUserTime;
  int _Process;
};
