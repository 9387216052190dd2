/*
 * Reads a colour by trimming "#" from the text, scanning the rest as one 64-bit number and cutting
 * the low three bytes into red, green and blue. The scanner steps over white space, then an
 * optional prefix, and stops at the first character that is not a digit. Nothing here reports
 * failure: odd input still yields a number, and so a colour.
 */
#include "views/hex_color.hpp"

#include <limits>

namespace orvane::views {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the white space or line break at the start of `s` (UTF-8), or 0.
std::size_t whitespaceLength(std::string_view s) {
  // Through unsigned char, since a plain char may be signed and bytes such as 0xC2 would then
  // compare as negative.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty()) return 0;
  const unsigned char c = b(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && s.size() >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // NEL, NBSP
  if (s.size() >= 3) {
    const unsigned c1 = b(1), c2 = b(2);
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                     // U+1680
    if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) {
      return 3;                                                              // U+2000...U+202F
    }
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;                     // U+205F
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;                     // U+3000
  }
  return 0;
}

}  // namespace

uint64_t scanHexLongLong(std::string_view text) {
  while (std::size_t n = whitespaceLength(text)) text.remove_prefix(n);
  if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      hexDigit(text[2]) >= 0) {
    text.remove_prefix(2);
  }
  uint64_t value = 0;
  bool overflow = false;
  for (char c : text) {
    const int d = hexDigit(c);
    if (d < 0) break;
    // Tested before the shift: if any of the top four bits is set, shifting would lose it. Sixteen
    // significant digits fit, a seventeenth overflows; leading zeros don't count.
    if (value > (std::numeric_limits<uint64_t>::max() >> 4)) overflow = true;
    value = value << 4 | static_cast<uint64_t>(d);
  }
  return overflow ? std::numeric_limits<uint64_t>::max() : value;
}

Color colorFromHex(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  while (!text.empty() && text.back() == '#') text.remove_suffix(1);
  // "#FF8000" gives 255, 128, 0. With eight digits the first two are ignored; an overflowing
  // number has all bits set and gives white.
  const uint64_t v = scanHexLongLong(text);
  return Color::srgb(static_cast<double>((v >> 16) & 0xFF) / 255.0,
                     static_cast<double>((v >> 8) & 0xFF) / 255.0,
                     static_cast<double>(v & 0xFF) / 255.0, 1.0);
}

}  // namespace orvane::views
