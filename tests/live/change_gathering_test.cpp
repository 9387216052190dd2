// When the store watch hands changes on, on a clock the test moves: the first change after a
// quiet moment at once, the ones that follow within the window together at its end, and a steady
// stream once a window.
#include "live/change_gathering.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orvane::live {
namespace {

using namespace std::chrono_literals;
using Clock = ChangeGathering::Clock;

// Changes arriving at these moments (ms from the start), with a timer armed for due() the way the
// watch arms it; the moments the changes are handed on.
std::vector<int> handedOn(const std::vector<int>& arrivals) {
  const Clock::time_point start{std::chrono::hours(1)};
  const auto ms = [&](Clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
  };
  ChangeGathering gathering(50ms);
  std::optional<Clock::time_point> timer;
  std::vector<int> out;
  const auto fire = [&] {
    const auto at = *std::exchange(timer, std::nullopt);
    if (gathering.elapse(at)) out.push_back(ms(at));
  };
  for (const int a : arrivals) {
    const auto now = start + std::chrono::milliseconds(a);
    while (timer && *timer <= now) fire();
    if (gathering.arrived(now)) {
      out.push_back(a);
    } else if (!timer) {
      timer = gathering.due();
      EXPECT_TRUE(timer.has_value()) << "a change waits for nothing";
    }
  }
  while (timer) fire();
  EXPECT_EQ(gathering.due(), std::nullopt) << "a change left waiting";
  return out;
}

struct Case {
  const char* name;
  std::vector<int> arrivals;
  std::vector<int> handed;
};
class Gathering : public ::testing::TestWithParam<Case> {};

TEST_P(Gathering, HandsChangesOnAtTheRightMoments) {
  EXPECT_EQ(handedOn(GetParam().arrivals), GetParam().handed);
}

std::vector<int> every10msUntil(int end) {
  std::vector<int> out;
  for (int t = 0; t <= end; t += 10) out.push_back(t);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Watch, Gathering,
    ::testing::Values(Case{"one_change_goes_at_once", {0}, {0}},
                      Case{"a_burst_costs_two", {0, 1, 10, 20, 49}, {0, 50}},
                      Case{"after_quiet_at_once_again", {0, 200}, {0, 200}},
                      Case{"just_after_an_empty_window_at_once", {0, 50, 120}, {0, 50, 120}},
                      Case{"a_window_opens_after_gathered_ones_go", {0, 30, 90}, {0, 50, 100}},
                      Case{"quiet_after_that_window_at_once", {0, 30, 101}, {0, 50, 101}},
                      Case{
                          "a_steady_stream_once_a_window", every10msUntil(120), {0, 50, 100, 150}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orvane::live
