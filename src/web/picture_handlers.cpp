// The pictures: each placed widget's current one, tagged with its version, and the previews of
// the bundle's widgets for the gallery.
#include "web/entity_tags.hpp"
#include "web/handlers.hpp"
#include "web/responses.hpp"

namespace orvane::web {
namespace {

void servePicture(const Exchange& exchange, bool png) {
  const auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, "no widget with this id is placed");
  const auto& picture = png ? widget->png : widget->svg;
  if (!picture || picture->empty()) {
    // Its first drawing failed; the next refresh draws it again. Not an empty picture that a
    // browser would keep: ask again shortly.
    Response response = errorAnswer(exchange.request(), http::status::service_unavailable,
                                    "this widget has no picture yet");
    response.set(http::field::retry_after, "1");
    return exchange.respond(std::move(response));
  }
  const std::string tag = entityTag(widget->version);
  const auto& request = exchange.request();
  const auto asked = request.find(http::field::if_none_match);
  Response response =
      asked != request.end() && noneMatchNames(asked->value(), tag)
          ? answer(request, http::status::not_modified, png ? "image/png" : "image/svg+xml", "")
          : answer(request, http::status::ok, png ? "image/png" : "image/svg+xml", *picture);
  response.set(http::field::etag, tag);
  // Kept, but asked again each time: the tag says whether it is still current.
  response.set(http::field::cache_control, "no-cache");
  if (response.result() == http::status::not_modified) {
    response.erase(http::field::content_type);
    response.erase(http::field::content_length);
  }
  exchange.respond(std::move(response));
}

}  // namespace

void servePng(const Exchange& exchange) {
  servePicture(exchange, true);
}

void serveSvg(const Exchange& exchange) {
  servePicture(exchange, false);
}

void servePreview(const Exchange& exchange) {
  exchange.live().preview(exchange.id(), [exchange](std::shared_ptr<const std::string> png) {
    if (!exchange.server().live) return;
    if (!png) {
      return exchange.fail(http::status::not_found, "no widget of the bundle has this id");
    }
    Response response = answer(exchange.request(), http::status::ok, "image/png", *png);
    response.set(http::field::cache_control, "no-cache");
    exchange.respond(std::move(response));
  });
}

}  // namespace orvane::web
