#pragma once
// Who may ask: the checks every request passes before its path is looked at. The Host must name
// this server (a page that reaches it under another name, as DNS rebinding does, is refused);
// a request that changes something must come from no page or from this server's own page, and
// must carry the run's token.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "web/http.hpp"

namespace orvane::web {

// Why a request is refused (403), or none when it may go on.
std::optional<std::string> refusal(const http::request_header<>& head, std::uint16_t port,
                                   std::string_view token);

}  // namespace orvane::web
