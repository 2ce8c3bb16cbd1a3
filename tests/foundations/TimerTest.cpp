#include "KOVExplicitTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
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
  timer.Stop();
  EXPECT_EQ(timer.GetElapsed(), 0);
}

TEST(Timer, IntervalsAccumulateAndPausesAreNotCounted) {
  KOVExplicitTimer timer;
  timer.Start();
  BusyFor(100);
  timer.Stop();
  SleepFor(200);
  timer.Start();
  BusyFor(50);
  timer.Stop();
  EXPECT_GE(timer.GetElapsed(), 148);
  EXPECT_LT(timer.GetElapsed(), 300);
  EXPECT_GE(timer.GetCPU(), 60); // busy work, less under a loaded machine
  EXPECT_LE(timer.GetCPU(), timer.GetElapsed() + 20);
}

TEST(Timer, RunningStoppedRestartedAndReset) {
  KOVExplicitTimer timer;
  timer.Start();
  SleepFor(30);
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
  std::thread worker([] { BusyFor(150); });
  worker.join(); // the caller only waits
  timer.Stop();
  EXPECT_GE(timer.GetCPU(), 75);
}
