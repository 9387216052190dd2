/*
 * Checks the conversion between RFC 3339 text and `Date` in both directions: a table of texts for
 * reading, exact strings for writing, and a round trip through both functions. Moments are given
 * in Unix seconds, while `Date{0}` is the start of 2001, which is 978307200 in Unix seconds.
 */
#include "records/date.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace orvane::records {
namespace {

struct ParseCase {
  const char* text;
  std::optional<double> unix;  // none: must be rejected
};

TEST(RFC3339, ReadsInternetDateTimesAndRejectsEverythingElse) {
  // The offset rows name one moment: 09:15 less 1:00 and 03:45 plus 4:30 are both 08:15 UTC.
  const ParseCase cases[] = {
      {"2025-03-01T08:15:00Z", 1740816900},
      {"2025-03-01t08:15:00z", 1740816900},
      {"2025-03-01T09:15:00+01:00", 1740816900},
      {"2025-03-01T03:45:00-04:30", 1740816900},
      {"2025-03-01T08:15:00.250Z", 1740816900.25},
      {"1970-01-01T00:00:00Z", 0},
      {"2001-01-01T00:00:00Z", 978307200},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2025-02-29T00:00:00Z", std::nullopt},  // not a leap year
      {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-03-01T24:00:00Z", std::nullopt},
      {"2025-03-01T08:60:00Z", std::nullopt},
      {"2025-03-01T08:15:00", std::nullopt},  // no offset
      {"2025-03-01 08:15:00Z", std::nullopt},
      {"2025-03-01T08:15Z", std::nullopt},
      {"2025-03-01T08:15:00.Z", std::nullopt},
      {"2025-03-01T08:15:00+0100", std::nullopt},
      {"2025-03-01T08:15:00Z ", std::nullopt},
      {" 2025-03-01T08:15:00Z", std::nullopt},
      {"", std::nullopt},
      {"2025-3-1T08:15:00Z", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parseRFC3339(c.text);
    // Stops at the first disagreement, so `*c.unix` below holds a value whenever `parsed` does.
    ASSERT_EQ(parsed.has_value(), c.unix.has_value());
    if (parsed) {
      EXPECT_DOUBLE_EQ(parsed->unixSeconds(), *c.unix);
    }
  }
}

TEST(RFC3339, WritesUtcWithMillisecondsOnlyWhenNotZero) {
  EXPECT_EQ(formatRFC3339(Date::fromUnixSeconds(1740816900)), "2025-03-01T08:15:00Z");
  EXPECT_EQ(formatRFC3339(Date::fromUnixSeconds(1740816900.25)), "2025-03-01T08:15:00.250Z");
  EXPECT_EQ(formatRFC3339(Date{0}), "2001-01-01T00:00:00Z");
  // A moment before 1970 must borrow from the day, month and year.
  EXPECT_EQ(formatRFC3339(Date::fromUnixSeconds(-1)), "1969-12-31T23:59:59Z");
}

TEST(RFC3339, WhatIsWrittenReadsBackToTheSameMoment) {
  // The last two values are the final second of year 9999 and the first of year 1. The fraction
  // .125 is exact in binary and fits in milliseconds.
  for (double unix : {0.0, 1740816900.0, 1740816900.125, 253402300799.0, -62135596800.0}) {
    const Date d = Date::fromUnixSeconds(unix);
    const auto back = parseRFC3339(formatRFC3339(d));
    ASSERT_TRUE(back) << formatRFC3339(d);
    EXPECT_DOUBLE_EQ(back->unixSeconds(), unix);
  }
}

}  // namespace
}  // namespace orvane::records
