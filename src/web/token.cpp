/*
 * Makes the run's token and compares a given one with it.
 */
#include "web/token.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <system_error>

namespace orvane::web {

std::string makeToken() {
  std::array<unsigned char, 32> bits{};
  std::size_t filled = 0;
  // One call may give fewer bytes than asked, or be interrupted by a signal before giving any, so
  // the loop goes on until all 32 are filled.
  while (filled < bits.size()) {
    const auto n = ::getrandom(bits.data() + filled, bits.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "reading the system's random source");
    }
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bits) {
    // High half first: 0x3f becomes "3f".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

bool sameToken(std::string_view given, std::string_view token) {
  // Also keeps given[i] within bounds below.
  if (given.size() != token.size()) return false;
  // Every byte is looked at whatever the first difference, so the time tells nothing of where it
  // is.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // A bit once set stays set, so a later equal byte cannot hide a difference.
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  }
  return difference == 0;
}

}  // namespace orvane::web
