#include "views/relative_time_text.hpp"

#include <charconv>
#include <cmath>

namespace orvane::views {
namespace {
// The whole number of units in `seconds`, cut down, followed by the unit's letter. Formatted from
// the floating-point value, so no age is too large to write.
std::string wholeUnits(double seconds, double unit, char letter) {
  char buf[400];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::floor(seconds / unit), std::chars_format::fixed, 0);
  std::string out(buf, r.ptr);
  out.push_back(letter);
  return out;
}
}  // namespace

std::string relativeTimeText(records::Date date, const catalogue::Clock& clock) {
  const double s = clock.now().sinceReference - date.sinceReference;
  if (!(s >= 60)) return "now";
  if (s < 3600) return wholeUnits(s, 60, 'm');
  if (s < 86400) return wholeUnits(s, 3600, 'h');
  return wholeUnits(s, 86400, 'd');
}

}  // namespace orvane::views
