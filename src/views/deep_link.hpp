#pragma once
// URL text as a link's destination: parsed the strict way, so text that is not a URL gives none.
#include <optional>
#include <string>
#include <string_view>

namespace orvane::views {

// The text itself when it is an absolute URL: a scheme (a letter, then letters, digits, "+", "-"
// or "."), a ":", and only characters a URL may hold (RFC 3986 unreserved and reserved
// characters, and "%" followed by two hexadecimal digits). Otherwise none.
std::optional<std::string> urlFromString(std::string_view text);

}  // namespace orvane::views
