// Hexadecimal colour text: never fails; always an opaque sRGB colour whose components are whole
// multiples of 1/255; "#" at either end changes nothing; and, for text that does not begin with
// white space, the colour is that of the last six digits of the leading hexadecimal number (white
// when the number does not fit 64 bits), checked against a plain reading of the text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/property_check.hpp"
#include "views/hex_color.hpp"

namespace {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the text may begin with white space or a line break (ASCII, or a UTF-8 lead byte of
// one); the scanner skips those, this plain reading does not try to.
bool mayBeginWithSpace(std::string_view s) {
  if (s.empty()) return false;
  const auto c = static_cast<unsigned char>(s.front());
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xC2 || c == 0xE1 || c == 0xE2 || c == 0xE3;
}

// The low 24 bits of the leading hexadecimal number of `s`, or all ones when it needs more than
// 64 bits.
uint32_t plainRGB(std::string_view s) {
  if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && digit(s[2]) >= 0) {
    s.remove_prefix(2);
  }
  std::size_t n = 0;
  while (n < s.size() && digit(s[n]) >= 0) ++n;
  std::string_view digits = s.substr(0, n);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 16) return 0xFFFFFF;
  uint32_t rgb = 0;
  for (char c : digits.substr(digits.size() > 6 ? digits.size() - 6 : 0)) {
    rgb = rgb << 4 | static_cast<uint32_t>(digit(c));
  }
  return rgb;
}

bool isByteFraction(double v) {
  const double scaled = v * 255.0;
  return v >= 0 && v <= 1 && std::fabs(scaled - std::round(scaled)) < 1e-9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const views::Color c = views::colorFromHex(text);
  if (c.kind != views::Color::Kind::srgb || c.opacityValue != 1.0 || !isByteFraction(c.red) ||
      !isByteFraction(c.green) || !isByteFraction(c.blue)) {
    fuzzing::fail("not an opaque colour of byte components", text);
  }
  if (views::colorFromHex("#" + text + "#") != c) fuzzing::fail("surrounding # changed it", text);
  std::string_view bare = text;
  while (!bare.empty() && bare.front() == '#') bare.remove_prefix(1);
  while (!bare.empty() && bare.back() == '#') bare.remove_suffix(1);
  if (!mayBeginWithSpace(bare)) {
    const uint32_t rgb = plainRGB(bare);
    const auto component = [](uint32_t v) { return static_cast<double>(v & 0xFF) / 255.0; };
    if (c.red != component(rgb >> 16) || c.green != component(rgb >> 8) ||
        c.blue != component(rgb)) {
      fuzzing::fail("not the colour of the text's last six hexadecimal digits", text);
    }
  }
  return 0;
}
