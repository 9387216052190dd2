/*
 * Packs a name made of a UUID and one of two extensions into 16 bytes, and spells it back. The
 * constructor falls through to a plain copy whenever a check fails, so no name is refused. nameOf
 * works from the form and bytes alone, so the form must record both letter case and extension.
 */
#include "store/held_name.hpp"

#include <algorithm>
#include <array>

namespace orvane::store {
namespace {

// The extensions a packed name ends with, by the forms that stand for them.
constexpr std::string_view kJson = ".json";
constexpr std::string_view kPng = ".png";
constexpr std::size_t kUuidLength = 36;
// Where the dashes of a canonical UUID stand.
constexpr std::array<std::size_t, 4> kDashes = {8, 13, 18, 23};

bool isDash(std::size_t at) {
  return std::find(kDashes.begin(), kDashes.end(), at) != kDashes.end();
}

// The value of a hexadecimal digit, and whether it is a small or a capital letter; -1 for no
// digit.
int digit(char c, bool& small, bool& capital) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') {
    small = true;
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    capital = true;
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

HeldName::HeldName(std::string_view name) {
  // The exact length, 41 here or 40 for the other extension, also keeps every name[i] below in
  // range.
  const bool json = name.size() == kUuidLength + kJson.size() && name.ends_with(kJson);
  const bool png = name.size() == kUuidLength + kPng.size() && name.ends_with(kPng);
  if (json || png) {
    bool small = false, capital = false, uuid = true;
    std::size_t at = 0;
    int high = -1;
    for (std::size_t i = 0; i < kUuidLength && uuid; ++i) {
      if (isDash(i)) {
        uuid = name[i] == '-';
        continue;
      }
      const int d = digit(name[i], small, capital);
      if (d < 0) {
        uuid = false;
      } else if (high < 0) {
        high = d;
      } else {
        // The digits "a3" give (10 << 4) | 3 = 0xA3; 32 digits fill exactly 16 bytes.
        bytes_[at++] = static_cast<char>((high << 4) | d);
        high = -1;
      }
    }
    // Mixed case has no packed form that could restore it, so such a name stays plain.
    if (uuid && !(small && capital)) {
      size_ = 16;
      if (json) {
        // A UUID without letters sets neither flag and counts as small, which keeps its form
        // unique.
        form_ = capital ? NameForm::uuidCapital : NameForm::uuidSmall;
      } else {
        form_ = capital ? NameForm::uuidCapitalPng : NameForm::uuidSmallPng;
      }
      return;
    }
  }
  // Copying from the start overwrites bytes left by a failed decoding.
  size_ = static_cast<std::uint8_t>(std::min(name.size(), sizeof bytes_));
  std::copy_n(name.data(), size_, bytes_);
  form_ = NameForm::plain;
}

std::string nameOf(HeldNameView held) {
  if (held.form == NameForm::plain) return std::string(held.bytes);
  const bool capital = held.form == NameForm::uuidCapital || held.form == NameForm::uuidCapitalPng;
  const std::string_view extension =
      held.form == NameForm::uuidSmall || held.form == NameForm::uuidCapital ? kJson : kPng;
  const char* digits = capital ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(kUuidLength + extension.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < kUuidLength; ++i) {
    if (isDash(i)) {
      out.push_back('-');
      continue;
    }
    // Unsigned, because a negative char would shift to a negative index into digits.
    const auto byte = static_cast<unsigned char>(held.bytes[at / 2]);
    out.push_back(digits[at % 2 == 0 ? byte >> 4 : byte & 0xF]);
    ++at;
  }
  out.append(extension);
  return out;
}

}  // namespace orvane::store
