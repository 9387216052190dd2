// The page and the style and script it loads; and the event stream it listens to.
#include "web/handlers.hpp"
#include "web/page.hpp"
#include "web/responses.hpp"

namespace orvane::web {
namespace {

void serveFile(const Exchange& exchange, std::string_view contentType, std::string_view text) {
  Response response = answer(exchange.request(), http::status::ok, contentType, std::string(text));
  response.set(http::field::cache_control, "no-cache");
  exchange.respond(std::move(response));
}

}  // namespace

void servePage(const Exchange& exchange) {
  // Never kept: the token in it is this run's. (Its characters are UTF-8, as its <meta> says.)
  exchange.respond(
      answer(exchange.request(), http::status::ok, "text/html", exchange.server().page));
}

void serveStyle(const Exchange& exchange) {
  serveFile(exchange, "text/css; charset=utf-8", pageStyle());
}

void serveScript(const Exchange& exchange) {
  serveFile(exchange, "text/javascript; charset=utf-8", pageScript());
}

void serveEvents(const Exchange& exchange) {
  exchange.openEventStream();
}

}  // namespace orvane::web
