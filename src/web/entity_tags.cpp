/*
 * Turns a version into a quoted tag and looks for that tag in an If-None-Match value, cut at its
 * commas and compared piece by piece.
 */
#include "web/entity_tags.hpp"

namespace orvane::web {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string entityTag(std::uint64_t version) {
  std::string tag = "\"";  // appended: GCC 12 warns wrongly of `"\"" + std::to_string(version)`
  tag += std::to_string(version);
  tag += '"';
  return tag;
}

bool noneMatchNames(std::string_view ifNoneMatch, std::string_view tag) {
  // `*` counts only as the whole value; within a list it is compared like a tag.
  if (trimmed(ifNoneMatch) == "*") return true;
  while (!ifNoneMatch.empty()) {
    const auto comma = ifNoneMatch.find(',');
    // With `"2", W/"3"` and the tag `"3"`, the second pass trims the space, drops W/ and matches.
    std::string_view item = trimmed(ifNoneMatch.substr(0, comma));
    ifNoneMatch =
        comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
    // If-None-Match compares weakly: W/"3" names the same picture as "3".
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == tag) return true;
  }
  return false;
}

}  // namespace orvane::web
