#pragma once
// Pictures are tagged with their version, so a page that holds the current one is told so (304)
// instead of being sent it again.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::web {

// `"VERSION"`.
std::string entityTag(std::uint64_t version);

// Whether an If-None-Match value (a list of tags, weak or strong, or `*`) names `tag`.
bool noneMatchNames(std::string_view ifNoneMatch, std::string_view tag);

}  // namespace orvane::web
