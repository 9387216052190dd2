#include "records/json_syntax.hpp"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace orvane::records {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one document by the grammar, stopping at the first byte it cannot take (`at`).
class Reader {
 public:
  Reader(std::string_view text, std::size_t maxDepth) : t_(text), maxDepth_(maxDepth) {}

  bool document() {
    if (!value()) return false;
    skipSpace();
    return i_ == t_.size() || fail(i_);
  }
  std::size_t at() const { return at_; }

 private:
  bool fail(std::size_t where) {
    at_ = where;
    return false;
  }
  bool atEnd() const { return i_ == t_.size(); }
  void skipSpace() {
    while (!atEnd() && isSpace(t_[i_])) ++i_;
  }

  bool value() {
    skipSpace();
    if (atEnd()) return fail(i_);
    switch (t_[i_]) {
      case '{':
        return container('}');
      case '[':
        return container(']');
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }

  // An object (`close` is "}") or an array ("]").
  bool container(char close) {
    if (++depth_ > maxDepth_) return fail(i_);
    ++i_;
    skipSpace();
    if (!atEnd() && t_[i_] == close) {
      ++i_;
      --depth_;
      return true;
    }
    for (;;) {
      if (close == '}') {
        skipSpace();
        if (atEnd() || t_[i_] != '"') return fail(i_);
        if (!string()) return false;
        skipSpace();
        if (atEnd() || t_[i_] != ':') return fail(i_);
        ++i_;
      }
      if (!value()) return false;
      skipSpace();
      if (atEnd()) return fail(i_);
      if (t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (t_[i_] != close) return fail(i_);
      ++i_;
      --depth_;
      return true;
    }
  }

  bool literal(std::string_view word) {
    if (t_.substr(i_, word.size()) != word) return fail(i_);
    i_ += word.size();
    return true;
  }

  // Four hexadecimal digits after "\u" at `i_`; -1 when they are not there.
  int escapedUnit() {
    if (t_.size() - i_ < 6 || t_[i_] != '\\' || t_[i_ + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = i_ + 2; k < i_ + 6; ++k) {
      const int h = hexValue(t_[k]);
      if (h < 0) return -1;
      unit = unit * 16 + h;
    }
    return unit;
  }

  bool string() {
    ++i_;
    for (;;) {
      if (atEnd()) return fail(i_);  // never closed
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return fail(i_);
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c >= 0x80) {
        if (!utf8Sequence()) return false;
      } else {
        ++i_;
      }
    }
  }

  bool escape() {
    const std::size_t start = i_;
    if (t_.size() - i_ < 2) return fail(i_);
    if (std::string_view("\"\\/bfnrt").find(t_[i_ + 1]) != std::string_view::npos) {
      i_ += 2;
      return true;
    }
    const int unit = escapedUnit();
    if (unit < 0) return fail(start);
    i_ += 6;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(start);  // a low surrogate alone
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = escapedUnit();
      if (low < 0xDC00 || low > 0xDFFF) return fail(start);  // a high one without its pair
      i_ += 6;
    }
    return true;
  }

  // One UTF-8 sequence of two to four bytes, well formed (no overlong form, no surrogate, at
  // most U+10FFFF).
  bool utf8Sequence() {
    const auto lead = static_cast<unsigned char>(t_[i_]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return fail(i_);
    }
    if (t_.size() - i_ < length) return fail(i_);
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(t_[i_ + k]);
      const bool ok = k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
      if (!ok) return fail(i_);
    }
    i_ += length;
    return true;
  }

  // A number by the grammar, then within range: an integer must fit 64 bits (signed when
  // negative), any other number must be finite.
  bool number() {
    const std::size_t start = i_;
    const bool negative = t_[i_] == '-';
    if (negative) ++i_;
    if (atEnd() || !isDigit(t_[i_])) return fail(start);
    if (t_[i_] == '0') {
      ++i_;
    } else {
      while (!atEnd() && isDigit(t_[i_])) ++i_;
    }
    bool integer = true;
    if (!atEnd() && t_[i_] == '.') {
      integer = false;
      ++i_;
      if (atEnd() || !isDigit(t_[i_])) return fail(start);
      while (!atEnd() && isDigit(t_[i_])) ++i_;
    }
    if (!atEnd() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      integer = false;
      ++i_;
      if (!atEnd() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (atEnd() || !isDigit(t_[i_])) return fail(start);
      while (!atEnd() && isDigit(t_[i_])) ++i_;
    }
    // A number runs up to what may follow a value; a letter or digit there is part of it.
    if (!atEnd() && !isSpace(t_[i_]) &&
        std::string_view(",]}").find(t_[i_]) == std::string_view::npos) {
      return fail(start);
    }
    const std::string_view text = t_.substr(start, i_ - start);
    return (integer ? integerFits(text, negative) : finite(text)) || fail(start);
  }

  static bool integerFits(std::string_view text, bool negative) {
    const char* first = text.data() + (negative ? 1 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t magnitude = 0;
    if (std::from_chars(first, last, magnitude).ec != std::errc()) return false;
    return !negative || magnitude <= std::uint64_t{1} << 63;
  }

  // Whether a number with a fraction or an exponent is a finite double. Out of range is too
  // large, or too small to hold, which reads as zero and is finite: the decimal exponent of the
  // number's first digit that is not zero tells which.
  static bool finite(std::string_view text) {
    double value = 0;
    const auto ec = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (ec != std::errc::result_out_of_range) return ec == std::errc();
    const std::size_t mark = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, mark);
    if (mantissa.front() == '-') mantissa.remove_prefix(1);
    const std::size_t point = mantissa.find('.');
    long leading = static_cast<long>(point == std::string_view::npos ? mantissa.size() : point) - 1;
    for (char c : mantissa) {
      if (c == '.') continue;
      if (c != '0') break;
      --leading;
    }
    long exponent = 0;
    if (mark != std::string_view::npos) {
      std::string_view digits = text.substr(mark + 1);
      const bool down = digits.front() == '-';
      if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
      if (digits.size() > 9) return down;  // an exponent that long decides alone
      std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
      if (down) exponent = -exponent;
    }
    return leading + exponent < 0;
  }

  std::string_view t_;
  std::size_t maxDepth_;
  std::size_t i_ = 0;
  std::size_t depth_ = 0;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<TextPosition> firstSyntaxError(std::string_view text, std::size_t maxDepth) {
  Reader reader(text, maxDepth);
  if (reader.document()) return std::nullopt;
  TextPosition position;
  const std::size_t at = reader.at();
  for (std::size_t k = 0; k < at; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

}  // namespace orvane::records
