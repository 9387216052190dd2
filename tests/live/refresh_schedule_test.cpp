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

// The clock moves on without the steady clock (a sleep the steady clock did not count, or the
// system time set) between the answer of a request and the wait for its reload date.
struct Step {
  const char* name;
  double stepped;  // clock seconds the clock moved by
  double dueAt;    // real seconds after the clock started
  friend void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }
};

class SteppedClock : public ::testing::TestWithParam<Step> {};

TEST_P(SteppedClock, TheReloadDateIsDueWhenTheSteppedClockShowsIt) {
  const Step& s = GetParam();
  const Steady::time_point t0{};
  const auto real = [&](double seconds) {
    return t0 +
           std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  };
  const LiveClock clock = LiveClock::from(kStart, 1, t0);
  const LiveClock stepped = LiveClock::from(kStart.adding(s.stepped), 1, t0);
  RefreshSchedule schedule;
  // Requested 10 s after the start, reloading ten clock minutes later.
  schedule.began("W", real(10));
  schedule.reloadOn("W", clock.at(real(10)).adding(600), clock);
  EXPECT_TRUE(schedule.followsClock());
  EXPECT_EQ(schedule.next(), real(610));

  schedule.follow(stepped);
  const Steady::time_point due = real(s.dueAt);
  ASSERT_TRUE(schedule.next());
  EXPECT_NEAR(std::chrono::duration<double>(*schedule.next() - due).count(), 0, 1e-6);
  EXPECT_TRUE(schedule.takeDue(due - 1ms).empty());
  EXPECT_EQ(schedule.takeDue(due + 1ms), std::vector<std::string>{"W"});
  EXPECT_FALSE(schedule.followsClock()) << "a reload date taken is still followed";
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, SteppedClock,
    ::testing::Values(
        // Not stepped: the clock shows the date at 610 s.
        Step{"not_stepped", 0, 610},
        // A five-minute sleep: the date comes five minutes of real time sooner.
        Step{"slept_part_of_the_wait", 300, 310},
        // An hour's sleep passed the date: due at once, but not within a second of the request.
        Step{"slept_past_the_date", 3600, 11},
        // The time set two minutes back: two minutes more to wait.
        Step{"set_back", -120, 730}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RefreshSchedule, AReloadMomentGivenAsARealMomentIsNotMovedByTheClock) {
  const Steady::time_point t0{};
  RefreshSchedule schedule;
  schedule.began("W", t0);
  schedule.reloadAt("W", t0 + 5s);  // a failed request's retry
  EXPECT_FALSE(schedule.followsClock());
  schedule.follow(LiveClock::from(kStart.adding(3600), 1, t0));
  EXPECT_EQ(schedule.next(), t0 + 5s);
}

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
