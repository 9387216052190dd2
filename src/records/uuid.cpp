#include "records/uuid.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <random>

namespace orvane::records {
namespace {

// The text is read eight digits at a time, each digit in one byte of a 64-bit word (the first
// digit in the lowest byte).
constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = kEachByte * 0x80;

uint64_t load64(const char* at) {
  uint64_t w;
  std::memcpy(&w, at, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}
uint64_t load32(const char* at) {
  uint32_t w;
  std::memcpy(&w, at, 4);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}

// The high bit of each byte of `w` that lies in [lo, hi]. Every byte must be below 0x80, so that
// no sum carries into the next byte.
constexpr uint64_t bytesWithin(uint64_t w, uint8_t lo, uint8_t hi) {
  return (w + kEachByte * (0x80 - lo)) & ~(w + kEachByte * (0x7F - hi)) & kHighBits;
}

// The values of eight hexadecimal digits (either case), one per byte; sets bits in `bad` when
// any byte is not such a digit.
uint64_t digitValues(uint64_t w, uint64_t& bad) {
  const uint64_t digits = bytesWithin(w, '0', '9');
  const uint64_t letters = bytesWithin(w | kEachByte * 0x20, 'a', 'f');
  bad |= (w & kHighBits) | ((digits | letters) ^ kHighBits);
  // '0'..'9' keep their low four bits; 'A'..'F' and 'a'..'f' (bit 6 set) add nine to theirs.
  return (w & kEachByte * 0x0F) + ((w >> 6) & kEachByte) * 9;
}

// Eight digit values to four bytes, the first digit of each pair the high half, the first byte
// lowest.
uint64_t pairsOf(uint64_t values) {
  uint64_t pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FFull;
  pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFull;
  return (pairs | pairs >> 16) & 0xFFFFFFFFull;
}

// Eight bytes, the lowest first.
void store64(uint8_t* at, uint64_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  std::memcpy(at, &w, 8);
}

}  // namespace

bool Uuid::parse(std::string_view text, Uuid& out) {
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    return false;
  }
  // The groups of 8-4-4-4-12 digits, as four runs of eight.
  const char* t = text.data();
  uint64_t bad = 0;
  const uint64_t runs[4] = {
      digitValues(load64(t), bad), digitValues(load32(t + 9) | load32(t + 14) << 32, bad),
      digitValues(load32(t + 19) | load32(t + 24) << 32, bad), digitValues(load64(t + 28), bad)};
  if (bad) return false;
  // Stored as two words, straight into `out`.
  store64(out.bytes.data(), pairsOf(runs[0]) | pairsOf(runs[1]) << 32);
  store64(out.bytes.data() + 8, pairsOf(runs[2]) | pairsOf(runs[3]) << 32);
  return true;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  Uuid out;
  if (!parse(text, out)) return std::nullopt;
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
