#pragma once
// The way of a request behind the HTTP parser, the same for a connection and for anything that
// drives it without a socket: the parser's limits, the verdict on a head the parser has read, the
// verdict on its body, and the handing of the whole request to its route's handler.
//
// The checks come in this order: what the parser finds (a malformed head, one over 16 KiB, a
// body whose end cannot be told); the Host; for changes the Origin and the token; then path,
// method and the body's declared size; the body itself last, as it is read.
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "web/exchange.hpp"
#include "web/http.hpp"
#include "web/routes.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

using RequestParser = http::request_parser<http::string_body>;

// An answer given before the whole request is read: the rest of it is never looked at, and the
// connection closes after the answer unless the request was whole.
struct Refusal {
  http::status status = http::status::bad_request;
  std::string text;
  std::string allow = {};  // for 405: the methods the path takes
  // Closes the connection even after a request the parser takes for whole: where its body ends
  // is not known.
  bool endsConnection = false;
};

// A fresh parser for the next request of a connection, limited to a head of 16 KiB. Its body is
// limited once the head has passed its checks (judgeHead).
void startParser(std::optional<RequestParser>& parser);

// What comes of a head the parser has read, `ec` being what reading it gave (an end of the
// connection is not judged: the connection just closes). Either a refusal, or the route, with
// the parser then limited to a body of 64 KiB.
std::variant<Refusal, RouteMatch> judgeHead(const ServerContext& server, beast::error_code ec,
                                            RequestParser& parser);

// What comes of reading the body: a refusal, or none when the request is whole.
std::optional<Refusal> judgeBody(beast::error_code ec);

// Hands a whole request to its route's handler (`route` has one). A handler that throws is
// answered 500.
void handle(const RouteMatch& route, std::shared_ptr<Asker> asker);

// The answer to a refused request of HTTP `version` (0: not known) that keeps its connection or
// not.
Response refusalAnswer(const Refusal& refusal, unsigned version, bool keepAlive);

}  // namespace orvane::web
