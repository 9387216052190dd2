// The reload schedule on a clock that the test moves by hand: a timeline is asked for again when
// the clock reaches its reload date, and never sooner than a second of real time after the last
// request.
#include "live/refresh_schedule.hpp"

#include <gtest/gtest.h>

#include "live/live_clock.hpp"

namespace orvane::live {
namespace {

using namespace std::chrono_literals;
using Steady = RefreshSchedule::Steady;

const records::Date kStart = *records::parseRFC3339("2026-03-01T09:00:00Z");

struct Reload {
  const char* name;
  double rate;         // of the clock
  double requestedAt;  // real seconds after the clock started
  double reloadAfter;  // clock seconds from the request's clock time to policy.after
  double dueAt;        // real seconds after the clock started
  friend void PrintTo(const Reload& r, std::ostream* os) { *os << r.name; }
};

class ReloadDate : public ::testing::TestWithParam<Reload> {};

TEST_P(ReloadDate, IsDueWhenTheClockShowsItButNotWithinASecondOfTheRequest) {
  const Reload& r = GetParam();
  const Steady::time_point t0{};
  const LiveClock clock = LiveClock::from(kStart, r.rate, t0);
  const auto real = [&](double seconds) {
    return t0 +
           std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  };
  RefreshSchedule schedule;
  const Steady::time_point requested = real(r.requestedAt);
  schedule.began("W", requested);
  EXPECT_EQ(schedule.next(), std::nullopt) << "due while its request runs";
  const records::Date policyAfter = clock.at(requested).adding(r.reloadAfter);
  schedule.reloadAt("W", clock.realTimeOf(policyAfter));

  const Steady::time_point due = real(r.dueAt);
  ASSERT_TRUE(schedule.next());
  EXPECT_NEAR(std::chrono::duration<double>(*schedule.next() - due).count(), 0, 1e-6);
  EXPECT_TRUE(schedule.takeDue(due - 1ms).empty());
  EXPECT_EQ(schedule.takeDue(due + 1ms), std::vector<std::string>{"W"});
  EXPECT_EQ(schedule.next(), std::nullopt) << "still due after it was taken";
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, ReloadDate,
    ::testing::Values(
        // Agent status: five minutes on a clock at real speed.
        Reload{"five_minutes", 1, 10, 300, 310},
        // The same five minutes at sixty times real speed: five real seconds.
        Reload{"fast_clock", 60, 10, 300, 15},
        // At the highest rate five minutes pass in 3 ms: the second after the request rules.
        Reload{"fastest_clock", 100000, 10, 300, 11},
        // A refreshCadence of 0 (reload date = the request) and a negative one wait that second.
        Reload{"cadence_zero", 1, 10, 0, 11}, Reload{"cadence_negative", 1, 10, -900, 11},
        // A slow clock stretches the wait.
        Reload{"slow_clock", 0.5, 0, 900, 1800}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RefreshSchedule, TheEarliestIsNextAndSeveralDueComeEarliestFirst) {
  const Steady::time_point t0{};
  RefreshSchedule schedule;
  for (const char* id : {"A", "B", "C"}) schedule.began(id, t0);
  schedule.reloadAt("A", t0 + 30s);
  schedule.reloadAt("B", t0 + 10s);
  schedule.reloadAt("C", t0 + 20s);
  EXPECT_EQ(schedule.next(), t0 + 10s);
  EXPECT_EQ(schedule.takeDue(t0 + 25s), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(schedule.next(), t0 + 30s);
  // A new request puts its reload date aside until its answer comes.
  schedule.began("A", t0 + 26s);
  EXPECT_EQ(schedule.next(), std::nullopt);
  schedule.reloadAt("A", t0 + 40s);
  schedule.forget("A");
  EXPECT_EQ(schedule.next(), std::nullopt);
}

}  // namespace
}  // namespace orvane::live
