/*
 * Checks link text in two passes, the scheme up to the first colon and then the rest, and returns
 * it unchanged or not at all.
 */
#include "views/deep_link.hpp"

namespace orvane::views {
namespace {

constexpr bool isAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isHex(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr bool isURLCharacter(char c) {
  constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
  return isAlpha(c) || isDigit(c) || kMarks.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> urlFromString(std::string_view text) {
  const auto colon = text.find(':');
  // The colon tests come first: once they pass, the text is not empty and text[0] can be read.
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
  for (char c : text.substr(0, colon)) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  for (std::size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Both digits must lie inside the text: "a:%4" fails because 2 + 2 reaches its size of 4.
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
      i += 2;
    } else if (!isURLCharacter(text[i])) {
      return std::nullopt;
    }
  }
  return std::string(text);
}

}  // namespace orvane::views
