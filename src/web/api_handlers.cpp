// The JSON routes: the bundle, the placed widgets, their view trees and tap regions, the layout,
// taps and the host's notices.
#include "host/store_document.hpp"
#include "live/layout.hpp"
#include "records/json_writer.hpp"
#include "web/entity_tags.hpp"
#include "web/handlers.hpp"
#include "web/notices_json.hpp"
#include "web/pulled_body.hpp"
#include "web/responses.hpp"
#include "web/tap_request.hpp"
#include "web/widget_json.hpp"

namespace orvane::web {
namespace {

// Shared by the routes that take a widget id, so they answer an unknown one alike.
constexpr std::string_view kNotPlaced = "no widget with this id is placed";

// The store report's parts, read as the answer is sent.
class DocumentParts : public PulledBody::Source {
 public:
  explicit DocumentParts(std::shared_ptr<const host::StoreDocument> document)
      : reader_(std::move(document)) {}
  bool next(std::string& out) override { return reader_.next(out); }

 private:
  host::StoreDocument::Reader reader_;
};

// Widgets whose entries are long are sent as they are read, a part at a time; others whole.
void answerWidgets(const Exchange& exchange, const WidgetStates& widgets,
                   std::shared_ptr<PulledBody::Source> parts) {
  if (entriesSize(widgets) > live::EntryText::kLongText) {
    return exchange.respondPulled(
        pulledAnswer(exchange.request(), http::status::ok, kJson, std::move(parts)));
  }
  std::string text;
  while (parts->next(text)) {
  }
  exchange.respond(jsonAnswer(exchange.request(), std::move(text)));
}

}  // namespace

void serveBundle(const Exchange& exchange) {
  // Sends text that the server already holds; nothing is built per request.
  exchange.respond(jsonAnswer(exchange.request(), exchange.server().bundleJson));
}

void serveWidgets(const Exchange& exchange) {
  WidgetStates widgets = exchange.live().widgets();
  answerWidgets(exchange, widgets, widgetsParts(widgets));
}

void serveWidget(const Exchange& exchange) {
  auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, kNotPlaced);
  answerWidgets(exchange, {widget}, widgetParts(widget));
}

void serveView(const Exchange& exchange) {
  const auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, kNotPlaced);
  exchange.respond(jsonAnswer(exchange.request(), widget->viewJson));
}

// The areas a tap finds a link in, of the version the widget shows now: what lets the page move
// between them with the keyboard and tap the one in focus.
void serveTaps(const Exchange& exchange) {
  const auto widget = exchange.live().widget(exchange.id());
  if (!widget) return exchange.fail(http::status::not_found, kNotPlaced);
  records::JsonWriter w;
  w.beginObject().key("taps").beginArray();
  for (const render::TapRegion& region : widget->taps) {
    w.beginObject();
    w.key("x").number(region.area.x);
    w.key("y").number(region.area.y);
    w.key("width").number(region.area.width);
    w.key("height").number(region.area.height);
    w.key("url").string(region.url);
    w.endObject();
  }
  w.endArray().endObject();
  exchange.respond(jsonAnswer(exchange.request(), w.take()));
}

void serveLayout(const Exchange& exchange) {
  exchange.respond(jsonAnswer(exchange.request(), live::layoutJson(exchange.live().layout())));
}

// Parses the whole body before the live state is touched, so a malformed layout gets a 400 and
// changes nothing.
void changeLayout(const Exchange& exchange) {
  live::Layout layout;
  try {
    layout = live::parseLayout(exchange.request().body());
  } catch (const live::LayoutError& e) {
    return exchange.fail(http::status::bad_request, e.what());
  }
  // The lambda holds its own copy of the exchange, because the answer is sent from the callback
  // and not from this function.
  exchange.live().changeLayout(std::move(layout), [exchange](std::optional<std::string> error) {
    // Must precede the calls below, which use the live host; in this case no answer is sent.
    if (!exchange.server().live) return;  // the server stopped meanwhile
    if (error) return exchange.fail(http::status::internal_server_error, *error);
    // Answers with the layout read back from the host, not with the one that was sent.
    exchange.respond(jsonAnswer(exchange.request(), live::layoutJson(exchange.live().layout())));
  });
}

void tap(const Exchange& exchange) {
  const auto asked = parseTapRequest(exchange.request().body());
  if (!asked) {
    return exchange.fail(http::status::bad_request,
                         R"(the body must be {"id": ID, "x": X, "y": Y})");
  }
  // The answer waits for the opener (two seconds at most); the loop does not.
  const auto answered = [exchange](live::TapResult result) {
    if (!exchange.server().live) return;  // the server stopped meanwhile
    exchange.respond(jsonAnswer(exchange.request(), tapResultJson(result)));
  };
  bool placed = false;
  try {
    placed = exchange.live().tap(asked->id, asked->x, asked->y, answered);
  } catch (const live::OutsideTile& e) {
    return exchange.fail(http::status::bad_request, e.what());
  } catch (const live::TooManyTaps& e) {
    return exchange.fail(http::status::too_many_requests, e.what());
  }
  if (!placed) return exchange.fail(http::status::not_found, kNotPlaced);
}

// The report is tagged with its generation: a page that holds the current one is told so (304)
// without the document, which is tens of megabytes for a large store.
void serveStore(const Exchange& exchange) {
  const auto asked = exchange.request().find(http::field::if_none_match);
  std::string ifNoneMatch =
      asked != exchange.request().end() ? std::string(asked->value()) : std::string();
  const auto held = [ifNoneMatch = std::move(ifNoneMatch)](std::uint64_t generation) {
    return !ifNoneMatch.empty() && noneMatchNames(ifNoneMatch, entityTag(generation));
  };
  exchange.server().storeReports.ask(held, [exchange](std::optional<StoreReports::Answer> report) {
    if (!exchange.server().live) return;
    if (!report) {
      return exchange.fail(http::status::internal_server_error, "the store cannot be checked");
    }
    const std::string tag = entityTag(report->generation);
    const auto& request = exchange.request();
    if (!report->document) {
      Response response = answer(request, http::status::not_modified, kJson, "");
      response.set(http::field::etag, tag);
      response.set(http::field::cache_control, "no-cache");
      response.erase(http::field::content_type);
      response.erase(http::field::content_length);
      return exchange.respond(std::move(response));
    }
    PulledResponse response = pulledAnswer(request, http::status::ok, kJson,
                                           std::make_shared<DocumentParts>(report->document));
    response.set(http::field::etag, tag);
    // Kept, but asked again each time: the tag says whether it is still current.
    response.set(http::field::cache_control, "no-cache");
    exchange.respondPulled(std::move(response));
  });
}

void serveNotices(const Exchange& exchange) {
  exchange.respond(jsonAnswer(exchange.request(), noticesJson(exchange.live().notices())));
}

}  // namespace orvane::web
