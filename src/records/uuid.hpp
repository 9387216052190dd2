#pragma once
// A UUID as 16 bytes. Read from its 36-character text in either letter case, written in upper case.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::records {

struct Uuid {
  std::array<uint8_t, 16> bytes{};

  static std::optional<Uuid> parse(std::string_view text);
  // The same into `out`, which is left as it was when the text is not a UUID.
  static bool parse(std::string_view text, Uuid& out);
  // A new random (version 4) UUID.
  static Uuid random();
  std::string text() const;
  friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace orvane::records
