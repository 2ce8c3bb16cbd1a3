/*
 * Checks a timer that adds up elapsed and CPU milliseconds over its Start and Stop intervals. The
 * helpers either burn CPU, which moves both figures, or sleep, which moves elapsed time only. The
 * limits leave a few milliseconds for rounding and clock granularity.
 */
#include "KOVExplicitTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

namespace {
// Spins until the calling thread has used iMilliseconds of CPU time, however loaded the
// machine is, so the CPU figures below do not depend on the scheduler.
void BusyCpu(int iMilliseconds) {
  auto threadCpuNs = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
  };
  const long long end = threadCpuNs() + (long long)iMilliseconds * 1000000LL;
  // volatile keeps the compiler from removing the loop's work.
  volatile unsigned long sink = 0;
  while (threadCpuNs() < end)
    sink = sink + 1;
}
long long WallMs(std::chrono::steady_clock::time_point iFrom) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               iFrom)
      .count();
}
void BusyFor(int iMilliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMilliseconds);
  volatile unsigned long sink = 0;
  while (std::chrono::steady_clock::now() < end)
    sink = sink + 1;
}
void SleepFor(int iMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(iMilliseconds));
}
} // namespace

TEST(Timer, NeverStartedReportsZero) {
  KOVExplicitTimer timer;
  BusyFor(20);
  EXPECT_EQ(timer.GetCPU(), 0);
  EXPECT_EQ(timer.GetElapsed(), 0);
  // Stop without a Start must not create an interval.
  timer.Stop();
  EXPECT_EQ(timer.GetElapsed(), 0);
}

TEST(Timer, IntervalsAccumulateAndPausesAreNotCounted) {
  KOVExplicitTimer timer;
  auto t0 = std::chrono::steady_clock::now();
  timer.Start();
  BusyCpu(100);
  timer.Stop();
  long long busyWall = WallMs(t0);
  SleepFor(200);
  auto t2 = std::chrono::steady_clock::now();
  timer.Start();
  BusyCpu(50);
  timer.Stop();
  busyWall += WallMs(t2);
  // 150 ms of thread CPU time cannot take less wall time; 2 ms are allowed for rounding.
  EXPECT_GE(timer.GetElapsed(), 148);
  EXPECT_LE(timer.GetElapsed(), busyWall + 5); // the 200 ms pause is not counted
  EXPECT_GE(timer.GetCPU(), 140);
  EXPECT_LE(timer.GetCPU(), timer.GetElapsed() + 20);
}

TEST(Timer, RunningStoppedRestartedAndReset) {
  KOVExplicitTimer timer;
  timer.Start();
  SleepFor(30);
  // Read while running: the open interval counts without a Stop.
  int first = timer.GetElapsed();
  EXPECT_GE(first, 29);
  SleepFor(30);
  timer.Start(); // already running: the interval goes on
  EXPECT_GE(timer.GetElapsed(), first + 29);
  timer.Stop();
  int stopped = timer.GetElapsed();
  SleepFor(20);
  timer.Stop();
  EXPECT_EQ(timer.GetElapsed(), stopped);

  timer.Start();
  SleepFor(10);
  // Reset also ends the running interval; otherwise the sleep that follows would show in the
  // elapsed time.
  timer.Reset();
  SleepFor(20);
  EXPECT_EQ(timer.GetElapsed(), 0);
  EXPECT_EQ(timer.GetCPU(), 0);

  KOVExplicitTimer copy;
  copy = timer;
  EXPECT_EQ(copy.GetElapsed(), 0);
}

TEST(Timer, CountsEveryThreadOfTheProcess) {
  KOVExplicitTimer timer;
  timer.Start();
  // The CPU time is spent in another thread while this one waits in join, so a clock of the
  // calling thread alone would stay near 0.
  std::thread worker([] { BusyCpu(150); });
  worker.join(); // the caller only waits
  timer.Stop();
  EXPECT_GE(timer.GetCPU(), 140);
}
