/*
 * Judges a request in stages while the caller does the reading: startParser() before it,
 * judgeHead() after the head, judgeBody() after the body. A Refusal at either stage goes to
 * refusalAnswer(); otherwise the RouteMatch goes to handle(). The body must not be read before
 * judgeHead() has passed, as its limit is set only there.
 */
#include "web/request_path.hpp"

#include <limits>

#include "web/request_checks.hpp"
#include "web/responses.hpp"

namespace orvane::web {
namespace {

constexpr std::string_view kHeadTooLarge = "the request head is over 16 KiB";
constexpr std::string_view kBodyTooLarge = "the request body is over 64 KiB";

}  // namespace

void startParser(std::optional<RequestParser>& parser) {
  // A Beast parser reads a single message, so each request needs a new one.
  parser.emplace();
  parser->header_limit(static_cast<std::uint32_t>(kHeadLimit));
  // (An unset body limit is not used: Boost 1.74 compares lengths against it as if it were
  // zero.)
  parser->body_limit(std::numeric_limits<std::uint64_t>::max());
}

std::variant<Refusal, RouteMatch> judgeHead(const ServerContext& server, beast::error_code ec,
                                            RequestParser& parser) {
  using http::status;
  // Tested before the general error, which would turn this 431 into a 400.
  if (ec == http::error::header_limit) {
    return Refusal{status::request_header_fields_too_large, std::string(kHeadTooLarge)};
  }
  if (ec) return Refusal{status::bad_request, "malformed request: " + ec.message()};
  const auto& head = parser.get().base();
  // A transfer coding that does not end in chunked leaves the body's end unknown: what follows
  // could be read as the body or as the next request, so it is neither.
  if (head.count(http::field::transfer_encoding) != 0 && !parser.chunked()) {
    return Refusal{.status = status::bad_request,
                   .text = "malformed request: a body whose last transfer coding is not chunked",
                   .endsConnection = true};
  }
  if (auto why = refusal(head, server.port, server.token)) {
    return Refusal{status::forbidden, std::move(*why)};
  }
  // Matched after the checks above, so a refused caller gets 403 whether or not the path exists.
  RouteMatch route = matchRoute(head.method(), head.target());
  if (!route.route) {
    if (route.allowed.empty()) return Refusal{status::not_found, "no such path"};
    return Refusal{status::method_not_allowed, "this path takes " + route.allowed, route.allowed};
  }
  // A chunked body declares no length and counts as 0 here; the limit set below stops it while it
  // is read.
  if (parser.content_length().value_or(0) > kBodyLimit) {
    return Refusal{status::payload_too_large, std::string(kBodyTooLarge)};
  }
  parser.body_limit(kBodyLimit);
  return route;
}

std::optional<Refusal> judgeBody(beast::error_code ec) {
  if (!ec) return std::nullopt;
  if (ec == http::error::body_limit) {
    return Refusal{http::status::payload_too_large, std::string(kBodyTooLarge)};
  }
  return Refusal{http::status::bad_request, "malformed request body: " + ec.message()};
}

void handle(const RouteMatch& route, std::shared_ptr<Asker> asker) {
  const Exchange exchange(std::move(asker), route.id);
  // Covers only what is thrown before the handler returns, not callbacks it leaves for later. If
  // the handler had already answered, the Asker drops this 500.
  try {
    route.route->handler(exchange);
  } catch (const std::exception& e) {
    exchange.fail(http::status::internal_server_error, e.what());
  }
}

Response refusalAnswer(const Refusal& refusal, unsigned version, bool keepAlive) {
  // Version 0 is answered as 11, meaning HTTP/1.1.
  Response response = errorAnswer(version ? version : 11, keepAlive, refusal.status, refusal.text);
  if (!refusal.allow.empty()) response.set(http::field::allow, refusal.allow);
  return response;
}

}  // namespace orvane::web
