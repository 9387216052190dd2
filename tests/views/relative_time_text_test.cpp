/*
 * Pins how relativeTimeText turns the gap between a date and a clock's time into one short unit.
 * The table holds the clock at kNow and moves the date; the last test holds the date and moves the
 * clock, so reading the system time instead would fail it.
 */
#include "views/relative_time_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "view_fixture.hpp"

namespace orvane::views {
namespace {

using testing::kNow;

struct AgeCase {
  double secondsAgo;
  std::string text;
};

class RelativeTimeText : public ::testing::TestWithParam<AgeCase> {};

TEST_P(RelativeTimeText, CutsDownToWholeUnits) {
  const auto clock = catalogue::Clock::fixed(kNow);
  EXPECT_EQ(relativeTimeText(kNow.adding(-GetParam().secondsAgo), clock), GetParam().text)
      << GetParam().secondsAgo << " seconds ago";
}

// Pairs stand on both sides of each change of unit: 86399 seconds are 23 whole hours, 86400 are
// one day.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RelativeTimeText,
    ::testing::Values(AgeCase{0, "now"}, AgeCase{59.9, "now"}, AgeCase{60, "1m"},
                      AgeCase{119.99, "1m"}, AgeCase{3599, "59m"}, AgeCase{3600, "1h"},
                      AgeCase{86399, "23h"}, AgeCase{86400, "1d"}, AgeCase{864000, "10d"},
                      AgeCase{-3600, "now"},               // a date in the future
                      AgeCase{3650.0 * 86400, "3650d"}));  // no larger unit, no grouping

TEST(RelativeTimeTextClock, ReadsTheClockItIsGiven) {
  const records::Date created = kNow;
  EXPECT_EQ(relativeTimeText(created, catalogue::Clock::fixed(kNow.adding(7200))), "2h");
  EXPECT_EQ(relativeTimeText(created, catalogue::Clock::fixed(kNow.adding(120))), "2m");
}

}  // namespace
}  // namespace orvane::views
