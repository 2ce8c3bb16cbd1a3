/*
 * Reads process CPU time, the process id and a millisecond tick from the POSIX clocks and calls.
 */
#include "KOVSysClock.h"

#include <ctime>
#include <unistd.h>

void KOVSysGetProcessTimes(uint64_t* oKernel, uint64_t* oUser) {
  struct timespec now = {0, 0};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  if (oKernel)
    *oKernel = 0;
  // Counts in 100 ns units: 1.5 s gives 15000000. The whole CPU time goes here.
  if (oUser)
    *oUser =
        static_cast<uint64_t>(now.tv_sec) * 10000000u + static_cast<uint64_t>(now.tv_nsec) / 100u;
}

int KOVSysGetProcessId() {
  return static_cast<int>(getpid());
}

uint32_t KOVSysGetTickCount() {
  struct timespec now = {0, 0};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Wraps to 0 after 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
