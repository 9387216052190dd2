#pragma once
// A point in time, kept the way the host application's platform keeps it: seconds since
// 2001-01-01 00:00:00 UTC as a double. The RFC 3339 reader and writer live here too.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::records {

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
inline constexpr double kReferenceDateUnixSeconds = 978307200.0;

struct Date {
  double sinceReference = 0;  // seconds since 2001-01-01 00:00:00 UTC

  static constexpr Date fromUnixSeconds(double unix) {
    return Date{unix - kReferenceDateUnixSeconds};
  }
  constexpr double unixSeconds() const { return sinceReference + kReferenceDateUnixSeconds; }
  constexpr Date adding(double seconds) const { return Date{sinceReference + seconds}; }
  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// RFC 3339 internet date-time: YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM).
// Fractional seconds are accepted; every field is range-checked; nothing else is tolerated.
std::optional<Date> parseRFC3339(std::string_view text);

// UTC with the designator Z; milliseconds are written only when they are not zero.
std::string formatRFC3339(Date date);

}  // namespace orvane::records
