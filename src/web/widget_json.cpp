#include "web/widget_json.hpp"

#include "records/json_writer.hpp"

namespace orvane::web {

std::string widgetJson(const live::WidgetState& widget) {
  records::JsonWriter w;
  w.beginObject();
  w.key("id").string(widget.id);
  w.key("kind").string(widget.placement.kind);
  w.key("family").string(catalogue::familyName(widget.placement.family));
  w.key("version").integer(static_cast<int64_t>(widget.version));
  w.key("refreshedAt").string(records::formatRFC3339(widget.refreshedAt));
  w.key("reloadAt").string(records::formatRFC3339(widget.reloadAt));
  w.key("entry");
  // The entry is already JSON text: it goes in as it is, after the writer has placed the key.
  std::string text = w.take();
  widget.entryJson.appendTo(text);
  text += '}';
  return text;
}

std::string widgetsJson(const std::vector<std::shared_ptr<const live::WidgetState>>& widgets) {
  std::string text = "{\"widgets\":[";
  bool first = true;
  for (const auto& widget : widgets) {
    if (!widget) continue;
    if (!first) text += ',';
    first = false;
    text += widgetJson(*widget);
  }
  text += "]}";
  return text;
}

}  // namespace orvane::web
