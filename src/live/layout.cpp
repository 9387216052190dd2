#include "live/layout.hpp"

#include <simdjson.h>

#include <cstdint>
#include <set>

#include "catalogue/orvane_widgets.hpp"
#include "records/json_writer.hpp"

namespace orvane::live {
namespace {

using simdjson::dom::element;

std::string asJsonText(std::string_view text) {
  records::JsonWriter w;
  w.string(text);
  return w.take();
}

// The text member `key` of a placement, or a LayoutError naming the placement.
std::string_view textMember(element placement, std::string_view key, std::size_t position) {
  std::string_view text;
  if (placement[key].get_string().get(text)) {
    throw LayoutError("placement " + std::to_string(position) + ": \"" + std::string(key) +
                      "\" is missing or not a string");
  }
  return text;
}

// The integer member `key` of a placement when it is there; a LayoutError when it is there and
// not an integer.
std::optional<int> coordinateMember(element placement, std::string_view key, std::size_t position) {
  element value;
  if (placement[key].get(value)) return std::nullopt;
  std::int64_t number = 0;
  if (value.get_int64().get(number) || number < -kPositionLimit || number > kPositionLimit) {
    throw LayoutError("placement " + std::to_string(position) + ": \"" + std::string(key) +
                      "\" is not an integer from " + std::to_string(-kPositionLimit) + " to " +
                      std::to_string(kPositionLimit));
  }
  return static_cast<int>(number);
}

}  // namespace

std::string Placement::id() const {
  return kind + "-" + std::string(catalogue::familyName(family));
}

Layout defaultLayout() {
  Layout layout;
  for (const auto& widget : catalogue::OrvaneWidgets()) {
    layout.widgets.push_back({widget.kind, widget.supportedFamilies.front()});
  }
  return layout;
}

void checkLayout(const Layout& layout) {
  std::set<std::string> seen;
  std::size_t position = 0;
  for (const Placement& p : layout.widgets) {
    ++position;
    const std::string where = "placement " + std::to_string(position) + ": ";
    const auto* widget = catalogue::widgetOfKind(p.kind);
    if (widget == nullptr) {
      throw LayoutError(where + "no widget of the bundle has the kind " + asJsonText(p.kind));
    }
    if (!widget->supports(p.family)) {
      throw LayoutError(where + p.kind + " does not come in the family " +
                        std::string(catalogue::familyName(p.family)));
    }
    if (!seen.insert(p.id()).second) throw LayoutError(where + p.id() + " is placed twice");
    if (p.x.has_value() != p.y.has_value()) {
      throw LayoutError(where + "a position needs both \"x\" and \"y\"");
    }
    for (const auto& coordinate : {p.x, p.y}) {
      if (coordinate && (*coordinate < -kPositionLimit || *coordinate > kPositionLimit)) {
        throw LayoutError(where + "the position " + std::to_string(*coordinate) + " lies beyond " +
                          std::to_string(kPositionLimit) + " points");
      }
    }
    if (p.output && p.output->size() > kOutputNameLimit) {
      throw LayoutError(where + "the \"output\" name is longer than " +
                        std::to_string(kOutputNameLimit) + " bytes");
    }
  }
}

Layout parseLayout(std::string_view json) {
  simdjson::dom::parser parser;
  element root;
  if (auto error = parser.parse(simdjson::padded_string(json)).get(root)) {
    throw LayoutError(std::string("the layout is not JSON: ") + simdjson::error_message(error));
  }
  if (!root.is_object()) throw LayoutError("the layout is not a JSON object");
  simdjson::dom::array widgets;
  if (root["widgets"].get_array().get(widgets)) {
    throw LayoutError("the layout's \"widgets\" is missing or not an array");
  }
  Layout layout;
  std::size_t position = 0;
  for (element placement : widgets) {
    ++position;
    if (!placement.is_object()) {
      throw LayoutError("placement " + std::to_string(position) + " is not a JSON object");
    }
    const std::string_view kind = textMember(placement, "kind", position);
    const std::string_view family = textMember(placement, "family", position);
    const auto named = catalogue::familyNamed(family);
    if (!named) {
      throw LayoutError("placement " + std::to_string(position) + ": " + asJsonText(family) +
                        " is not a widget family; expected systemSmall, systemMedium or "
                        "systemLarge");
    }
    Placement p{std::string(kind), *named};
    p.x = coordinateMember(placement, "x", position);
    p.y = coordinateMember(placement, "y", position);
    element output;
    if (!placement["output"].get(output)) {
      std::string_view name;
      if (output.get_string().get(name)) {
        throw LayoutError("placement " + std::to_string(position) + ": \"output\" is not a string");
      }
      p.output = std::string(name);
    }
    layout.widgets.push_back(std::move(p));
  }
  checkLayout(layout);
  return layout;
}

std::string layoutJson(const Layout& layout) {
  records::JsonWriter w;
  w.beginObject().key("widgets").beginArray();
  for (const Placement& p : layout.widgets) {
    w.beginObject();
    w.key("kind").string(p.kind);
    w.key("family").string(catalogue::familyName(p.family));
    if (p.x && p.y) {
      w.key("x").integer(*p.x);
      w.key("y").integer(*p.y);
    }
    if (p.output) w.key("output").string(*p.output);
    w.endObject();
  }
  w.endArray().endObject();
  return w.take();
}

std::optional<Placement> placementOfId(std::string_view id) {
  const auto dash = id.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto* widget = catalogue::widgetOfKind(id.substr(0, dash));
  const auto family = catalogue::familyNamed(id.substr(dash + 1));
  if (widget == nullptr || !family || !widget->supports(*family)) return std::nullopt;
  return Placement{widget->kind, *family};
}

}  // namespace orvane::live
