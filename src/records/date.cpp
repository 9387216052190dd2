/*
 * Converts between RFC 3339 text and Date by way of a day count from 1970 and the seconds within
 * the day. Parsing reads the text once from left to right through a Cursor, checks the ranges,
 * then hands the fields to daysFromCivil and takes off the zone offset. Formatting clamps and
 * rounds the time, splits it into days, seconds and milliseconds, and gets the calendar date from
 * civilFromDays, the inverse of daysFromCivil.
 */
#include "records/date.hpp"

#include <cmath>
#include <cstdio>

namespace orvane::records {
namespace {

constexpr bool isLeap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int daysInMonth(int64_t y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian civil date (H. Hinnant's algorithm).
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the end of the previous year, so a leap day comes last and the
  // day-of-year formula needs no case for it.
  y -= m <= 2;
  // Integer division truncates toward zero; taking off 399 first makes it round down, so year -1
  // gives era -1 and yoe 399, never a negative yoe.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month, day;
};

constexpr Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so a leap day stays in its own year: doe 1460 gives
  // 1459 / 365 = 3, where 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Civil{yoe + era * 400 + (m <= 2), m, d};
}

class Cursor {
 public:
  explicit Cursor(std::string_view t) : text_(t) {}
  bool digits(int count, int& out) {
    // pos_ never passes the end here, so the subtraction cannot wrap. On failure neither pos_ nor
    // out changes.
    if (text_.size() - pos_ < static_cast<size_t>(count)) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos_ += count;
    out = v;
    return true;
  }
  bool literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool oneOf(char a, char b) { return literal(a) || literal(b); }
  bool atEnd() const { return pos_ == text_.size(); }
  bool peekDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
  // Has no bounds check: call it only after peekDigit() has returned true.
  char take() { return text_[pos_++]; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<Date> parseRFC3339(std::string_view text) {
  Cursor c(text);
  int year, month, day, hour, minute, second;
  if (!c.digits(4, year) || !c.literal('-') || !c.digits(2, month) || !c.literal('-') ||
      !c.digits(2, day) || !c.oneOf('T', 't') || !c.digits(2, hour) || !c.literal(':') ||
      !c.digits(2, minute) || !c.literal(':') || !c.digits(2, second)) {
    return std::nullopt;
  }
  // The month is tested first because daysInMonth uses it as an array index. A leap second,
  // written as 60, is refused.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  double fraction = 0;
  if (c.literal('.')) {
    if (!c.peekDigit()) return std::nullopt;
    double scale = 0.1;
    while (c.peekDigit()) {
      fraction += (c.take() - '0') * scale;
      scale /= 10;
    }
  }
  int offsetSeconds = 0;
  if (!c.oneOf('Z', 'z')) {
    int sign;
    if (c.literal('+')) {
      sign = 1;
    } else if (c.literal('-')) {
      sign = -1;
    } else {
      return std::nullopt;
    }
    int oh, om;
    if (!c.digits(2, oh) || !c.literal(':') || !c.digits(2, om) || oh > 23 || om > 59) {
      return std::nullopt;
    }
    // The offset is how far local time runs ahead of UTC, so it is subtracted below: 12:00+02:00
    // gives 7200 and becomes 10:00 UTC.
    offsetSeconds = sign * (oh * 3600 + om * 60);
  }
  if (!c.atEnd()) return std::nullopt;
  const int64_t days = daysFromCivil(year, month, day);
  const int64_t whole = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
  return Date::fromUnixSeconds(static_cast<double>(whole) + fraction);
}

std::string formatRFC3339(Date date) {
  double unix = date.unixSeconds();
  // Years outside 0000...9999 cannot be written in this form; keep the text well-formed.
  constexpr double kMin = -62167219200.0;    // 0000-01-01T00:00:00Z
  constexpr double kMax = 253402300799.999;  // 9999-12-31T23:59:59.999Z
  // Written as a negation so that NaN, which fails every comparison, also becomes kMin before the
  // conversion to an integer.
  if (!(unix >= kMin)) unix = kMin;
  if (unix > kMax) unix = kMax;
  // Rounding comes before the split, so 0.9996 s carries into the next second instead of giving
  // 1000 ms.
  const auto totalMs = static_cast<int64_t>(std::llround(unix * 1000.0));
  int64_t secs = totalMs / 1000;
  int64_t ms = totalMs % 1000;
  // Remainders take the sign of the dividend, so times before 1970 borrow from the next larger
  // unit. For -1.5 s, secs -1 and ms -500 become -2 and 500; below, rem -2 becomes 86398 on day
  // -1, which prints as 1969-12-31T23:59:58.500Z.
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    days -= 1;
  }
  const Civil civil = civilFromDays(days);
  char buf[40];
  const int h = static_cast<int>(rem / 3600), mi = static_cast<int>(rem % 3600 / 60),
            s = static_cast<int>(rem % 60);
  if (ms != 0) {
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  static_cast<long long>(civil.year), civil.month, civil.day, h, mi, s,
                  static_cast<int>(ms));
  } else {
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(civil.year), civil.month, civil.day, h, mi, s);
  }
  return buf;
}

}  // namespace orvane::records
