#pragma once
// Whether outside text may stand as one path component below a folder we chose.
#include <string_view>

namespace orvane::store {

// True for a non-empty name that is not "." or ".." and holds no "/" and no NUL.
constexpr bool isPlainPathComponent(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace orvane::store
