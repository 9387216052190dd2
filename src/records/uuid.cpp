#include "records/uuid.hpp"

#include <array>
#include <random>

namespace orvane::records {
namespace {
// The value of each hexadecimal digit, either letter case; -1 for every other byte.
constexpr std::array<int8_t, 256> kHexValues = [] {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (int d = 0; d < 10; ++d) table['0' + d] = static_cast<int8_t>(d);
  for (int d = 0; d < 6; ++d) {
    table['a' + d] = static_cast<int8_t>(10 + d);
    table['A' + d] = static_cast<int8_t>(10 + d);
  }
  return table;
}();
int hexValue(char c) {
  return kHexValues[static_cast<unsigned char>(c)];
}
constexpr bool isHyphenPosition(size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}
}  // namespace

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Uuid out;
  size_t byte = 0;
  for (size_t i = 0; i < 36;) {
    if (isHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.bytes[byte++] = static_cast<uint8_t>(hi << 4 | lo);
    i += 2;
  }
  return out;
}

Uuid Uuid::random() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  Uuid out;
  for (size_t i = 0; i < 16; i += 8) {
    uint64_t v = engine();
    for (size_t j = 0; j < 8; ++j) out.bytes[i + j] = static_cast<uint8_t>(v >> (8 * j));
  }
  out.bytes[6] = static_cast<uint8_t>((out.bytes[6] & 0x0F) | 0x40);
  out.bytes[8] = static_cast<uint8_t>((out.bytes[8] & 0x3F) | 0x80);
  return out;
}

std::string Uuid::text() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s(36, '-');
  std::size_t at = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;  // past the hyphen
    s[at++] = kHex[bytes[i] >> 4];
    s[at++] = kHex[bytes[i] & 0xF];
  }
  return s;
}

}  // namespace orvane::records
