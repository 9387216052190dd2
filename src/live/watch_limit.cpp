// The watch limit a test may set for `serve` through the environment.
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "live/live_host.hpp"

namespace orvane::live {

std::optional<std::size_t> maxWatchesFromEnvironment() {
  const char* text = std::getenv(kMaxWatchesVariable);
  if (text == nullptr) return std::nullopt;
  const std::string_view digits(text);
  std::size_t limit = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), limit);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return limit;
}

}  // namespace orvane::live
