#pragma once
// The page at `/` and what it loads, compiled into the program from page/ (see CMakeLists.txt).
#include <string>
#include <string_view>

namespace orvane::web {

// The page, with the run's token in its `<meta name="orvane-token">`, the host's language in its
// `lang`, and the translations of its texts (page_messages.hpp).
std::string pageWithToken(std::string_view token);
std::string_view pageStyle();
std::string_view pageScript();

}  // namespace orvane::web
