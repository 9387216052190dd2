// The live clock: a start moment running at a rate, and the real moments it shows a time at.
#include "live/live_clock.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace orvane::live {
namespace {

using namespace std::chrono_literals;
using Steady = LiveClock::Steady;

const records::Date kStart = *records::parseRFC3339("2026-03-01T09:00:00Z");

double seconds(Steady::duration d) {
  return std::chrono::duration<double>(d).count();
}

TEST(LiveClock, RunsAtItsRateFromItsStart) {
  const Steady::time_point t0 = Steady::now();
  for (double rate : {1.0, 0.5, 60.0, 100000.0}) {
    const LiveClock clock = LiveClock::from(kStart, rate, t0);
    EXPECT_EQ(clock.at(t0), kStart) << rate;
    EXPECT_DOUBLE_EQ(clock.at(t0 + 2s).sinceReference - kStart.sinceReference, 2 * rate) << rate;
    // realTimeOf undoes at: ten clock minutes take 600 / rate real seconds.
    EXPECT_NEAR(seconds(clock.realTimeOf(kStart.adding(600)) - t0), 600 / rate, 1e-6) << rate;
    EXPECT_NEAR(seconds(clock.realTimeOf(kStart.adding(-30)) - t0), -30 / rate, 1e-6) << rate;
  }
}

TEST(LiveClock, NowLiesBetweenItsStartAndWhatTheRateAllows) {
  const Steady::time_point before = Steady::now();
  const LiveClock clock = LiveClock::from(kStart, 1000);
  const records::Date now = clock.now();
  const double elapsed = seconds(Steady::now() - before);
  EXPECT_GE(now, kStart);
  EXPECT_LE(now.sinceReference - kStart.sinceReference, 1000 * elapsed + 1e-6);
}

TEST(LiveClock, ASteppedClockShowsItsStepAtOnceAndWaitsAccordingly) {
  const auto stepped = std::make_shared<std::atomic<double>>(0);
  const LiveClock clock = LiveClock::from(kStart, 1, stepped);
  const records::Date due = clock.now().adding(600);
  const Steady::time_point before = clock.realTimeOf(due);
  *stepped = 3600;  // an hour's sleep the steady clock did not count
  EXPECT_GE(clock.now().sinceReference - kStart.sinceReference, 3600);
  EXPECT_NEAR(seconds(before - clock.realTimeOf(due)), 3600, 1e-6);
  *stepped = -60;  // the time set a minute back
  EXPECT_NEAR(seconds(clock.realTimeOf(due) - before), 60, 1e-6);
}

TEST(LiveClock, SystemTimeIsTheSystemClocks) {
  const LiveClock clock = LiveClock::system();
  const records::Date before = catalogue::Clock::system().now();
  const records::Date now = clock.now();
  const records::Date after = catalogue::Clock::system().now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  // A moment an hour ahead is an hour of real time ahead.
  const Steady::time_point real = clock.realTimeOf(now.adding(3600));
  EXPECT_NEAR(seconds(real - Steady::now()), 3600, 5);
}

TEST(LiveClock, FarMomentsDoNotOverflowTheWait) {
  const Steady::time_point t0 = Steady::now();
  const LiveClock clock = LiveClock::from(kStart, 0.001, t0);
  EXPECT_GT(clock.realTimeOf(records::Date{1e300}), t0 + 24h * 365);
  EXPECT_LT(clock.realTimeOf(records::Date{-1e300}), t0);
}

TEST(LiveClock, RatesOutsideTheRangeAreRefused) {
  for (double rate : {0.0, -1.0, 100000.5, 1e9, std::nan("")}) {
    EXPECT_THROW(LiveClock::from(kStart, rate), std::invalid_argument) << rate;
  }
  EXPECT_NO_THROW(LiveClock::from(kStart, 100000));
}

}  // namespace
}  // namespace orvane::live
