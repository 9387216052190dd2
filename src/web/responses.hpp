#pragma once
// The answers the host gives: every one with the same few headers, errors as JSON
// `{"error": TEXT}`. None carries Access-Control-Allow-* headers, so a page of another origin
// can never read what the host serves.
#include <string>
#include <string_view>

#include "web/http.hpp"

namespace orvane::web {

// An answer to a request of HTTP `version` (11 for 1.1) that keeps the connection open or not.
Response answer(unsigned version, bool keepAlive, http::status status, std::string_view contentType,
                std::string body);
Response answer(const Request& request, http::status status, std::string_view contentType,
                std::string body);

Response jsonAnswer(const Request& request, std::string body);
Response errorAnswer(unsigned version, bool keepAlive, http::status status, std::string_view text);
Response errorAnswer(const Request& request, http::status status, std::string_view text);

// The headers every answer carries, events included.
void addCommonHeaders(http::response_header<>& head);

inline constexpr std::string_view kJson = "application/json";

}  // namespace orvane::web
