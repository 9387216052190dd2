// The pictures: each placed widget's current one, tagged with its version, and the previews of
// the bundle's widgets for the gallery.
#include "web/entity_tags.hpp"
#include "web/handlers.hpp"
#include "web/responses.hpp"

namespace orvane::web {
namespace {

// The picture of `widget`'s version, tagged with it: a newer version published meanwhile does
// not change what is sent under this tag.
void answerPicture(const Exchange& exchange, const live::WidgetState& widget, bool png,
                   const std::string& picture) {
  const std::string tag = entityTag(widget.version);
  const auto& request = exchange.request();
  const auto asked = request.find(http::field::if_none_match);
  Response response =
      asked != request.end() && noneMatchNames(asked->value(), tag)
          ? answer(request, http::status::not_modified, png ? "image/png" : "image/svg+xml", "")
          : answer(request, http::status::ok, png ? "image/png" : "image/svg+xml", picture);
  response.set(http::field::etag, tag);
  // Kept, but asked again each time: the tag says whether it is still current.
  response.set(http::field::cache_control, "no-cache");
  if (response.result() == http::status::not_modified) {
    response.erase(http::field::content_type);
    response.erase(http::field::content_length);
  }
  exchange.respond(std::move(response));
}

bool stillCurrent(const Exchange& exchange, const live::WidgetState& widget) {
  const auto& request = exchange.request();
  const auto asked = request.find(http::field::if_none_match);
  return asked != request.end() && noneMatchNames(asked->value(), entityTag(widget.version));
}

constexpr std::string_view kNotPlaced = "no widget with this id is placed";

// A placement whose first drawing failed has no picture until a refresh draws it: not an empty
// picture that a browser would keep, but an answer to ask again shortly.
bool answeredNotYetDrawn(const Exchange& exchange, const live::WidgetState& widget) {
  if (widget.png && !widget.png->empty()) return false;
  Response response = errorAnswer(exchange.request(), http::status::service_unavailable,
                                  "this widget has no picture yet");
  response.set(http::field::retry_after, "1");
  exchange.respond(std::move(response));
  return true;
}

}  // namespace

void servePng(const Exchange& exchange) {
  const auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, kNotPlaced);
  if (answeredNotYetDrawn(exchange, *widget)) return;
  answerPicture(exchange, *widget, true, *widget->png);
}

// The SVG is drawn when it is first asked for; a reader that has this version already is told
// so without waiting for it.
void serveSvg(const Exchange& exchange) {
  const auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, kNotPlaced);
  if (answeredNotYetDrawn(exchange, *widget)) return;
  if (stillCurrent(exchange, *widget)) return answerPicture(exchange, *widget, false, "");
  exchange.live().svg(widget, [exchange, widget](std::shared_ptr<const std::string> svg) {
    if (!exchange.server().live) return;  // the server stopped meanwhile
    if (!svg) {
      return exchange.fail(http::status::internal_server_error, "the picture cannot be drawn");
    }
    answerPicture(exchange, *widget, false, *svg);
  });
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
