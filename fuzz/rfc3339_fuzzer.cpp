// RFC 3339 dates as the record directories hold them: parsing never crashes; a date that parses
// and lies in the years 0000 to 9999 is written as text that parses back to the same
// millisecond (give or take the precision of a double); and a date already in the written form
// (UTC, "Z", whole seconds or three nonzero fraction digits) is written exactly as it was read.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/property_check.hpp"
#include "records/date.hpp"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// YYYY-MM-DDTHH:MM:SS[.fff]Z with upper-case designators.
bool inWrittenForm(std::string_view s) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (s.size() != kShape.size() + 1 && s.size() != kShape.size() + 5) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !isDigit(s[i]) : s[i] != kShape[i]) return false;
  }
  if (s.back() != 'Z') return false;
  if (s.size() == kShape.size() + 1) return true;
  const std::string_view fraction = s.substr(kShape.size() + 1, 3);
  return s[kShape.size()] == '.' && isDigit(fraction[0]) && isDigit(fraction[1]) &&
         isDigit(fraction[2]) && fraction != "000";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = records::parseRFC3339(text);
  if (!parsed) return 0;
  constexpr double kFirst = -62167219200.0;   // 0000-01-01T00:00:00Z, Unix seconds
  constexpr double kLast = 253402300799.999;  // 9999-12-31T23:59:59.999Z
  const double unix = parsed->unixSeconds();
  if (unix < kFirst || unix > kLast) return 0;
  const std::string written = records::formatRFC3339(*parsed);
  const auto reread = records::parseRFC3339(written);
  if (!reread) fuzzing::fail("a written date does not parse", text + " -> " + written);
  // Half a millisecond of rounding, plus what a double can tell apart near the years 0 and 9999
  // (about 3e-5 seconds).
  if (std::fabs(reread->unixSeconds() - unix) > 0.0005 + 1e-4) {
    fuzzing::fail("a written date is not the date that was read", text + " -> " + written);
  }
  if (records::formatRFC3339(*reread) != written) {
    fuzzing::fail("writing a date twice gives two texts", text + " -> " + written);
  }
  if (inWrittenForm(text) && written != text) {
    fuzzing::fail("a date in the written form is written differently", text + " -> " + written);
  }
  return 0;
}
