#pragma once
// Full Unicode case mapping of UTF-8 text (one character may become several), the same in every
// locale. Invalid UTF-8 sequences come back as U+FFFD.
#include <string>
#include <string_view>

namespace orvane::records {

std::string lowercased(std::string_view utf8);
std::string uppercased(std::string_view utf8);

}  // namespace orvane::records
