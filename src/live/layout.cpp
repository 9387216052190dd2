/*
 * Converts placed widgets to JSON and back and checks them against the widget catalogue.
 * parseLayout checks the shape and type of each member, then hands the result to checkLayout,
 * which holds the rules on meaning and also serves layouts built in code. Both stop at the first
 * fault they meet and throw it as a LayoutError in translated text. An id carries only kind and
 * family, so placementOfId restores those two and leaves position and output empty.
 */
#include "live/layout.hpp"

#include <simdjson.h>

#include <cstdint>
#include <set>

#include "catalogue/orvane_widgets.hpp"
#include "records/json_writer.hpp"
#include "views/translated_text.hpp"

namespace orvane::live {
namespace {

using simdjson::dom::element;

// Used where a message quotes input that matched nothing in the catalogue.
std::string asJsonText(std::string_view text) {
  records::JsonWriter w;
  w.string(text);
  return w.take();
}

// What is wrong with the placement at a position (counted from 1), in the person's language.
LayoutError placementError(std::size_t position, const std::string& what) {
  // TRANSLATORS: the placement's position in the list, from 1, then what is wrong with it.
  return LayoutError(views::tr("placement %@: %@", {std::to_string(position), what}));
}

// The text member `key` of a placement, or a LayoutError naming the placement.
std::string_view textMember(element placement, std::string_view key, std::size_t position) {
  std::string_view text;
  // get() returns an error code, so true means failure; a missing key and a value of another type
  // both end here.
  if (placement[key].get_string().get(text)) {
    throw placementError(position,
                         views::tr("\"%@\" is missing or not a string", {std::string(key)}));
  }
  // The view points into the parser's memory, so it must be copied before parseLayout returns.
  return text;
}

// The integer member `key` of a placement when it is there; a LayoutError when it is there and
// not an integer.
std::optional<int> coordinateMember(element placement, std::string_view key, std::size_t position) {
  element value;
  // Only a missing key counts as absent. A `null` is there, so it goes on and fails as a
  // non-integer.
  if (placement[key].get(value)) return std::nullopt;
  std::int64_t number = 0;
  // The range is checked on the 64-bit number, before the cast: 4294967297 is refused here, where
  // a cast to a 32-bit int would make it 1.
  if (value.get_int64().get(number) || number < -kPositionLimit || number > kPositionLimit) {
    throw placementError(position, views::tr("\"%@\" is not an integer from %@ to %@",
                                             {std::string(key), std::to_string(-kPositionLimit),
                                              std::to_string(kPositionLimit)}));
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
    // front() requires that the widget lists at least one family.
    layout.widgets.push_back({widget.kind, widget.supportedFamilies.front()});
  }
  return layout;
}

void checkLayout(const Layout& layout) {
  std::set<std::string> seen;
  std::size_t position = 0;
  for (const Placement& p : layout.widgets) {
    ++position;
    const auto* widget = catalogue::widgetOfKind(p.kind);
    // This check comes first because the ones below dereference `widget`.
    if (widget == nullptr) {
      throw placementError(
          position, views::tr("no widget of the bundle has the kind %@", {asJsonText(p.kind)}));
    }
    if (!widget->supports(p.family)) {
      throw placementError(position,
                           // TRANSLATORS: the widget kind, then the family.
                           views::tr("%@ does not come in the family %@",
                                     {p.kind, std::string(catalogue::familyName(p.family))}));
    }
    // The id leaves out position and output, so the same kind and family at two different places
    // still counts as placed twice.
    if (!seen.insert(p.id()).second) {
      throw placementError(position, views::tr("%@ is placed twice", {p.id()}));
    }
    if (p.x.has_value() != p.y.has_value()) {
      throw placementError(position, views::tr("a position needs both \"x\" and \"y\""));
    }
    for (const auto& coordinate : {p.x, p.y}) {
      // The limit itself is allowed: 100000 and -100000 pass, 100001 does not.
      if (coordinate && (*coordinate < -kPositionLimit || *coordinate > kPositionLimit)) {
        throw placementError(
            position, views::tr("the position %@ lies beyond %@ points",
                                {std::to_string(*coordinate), std::to_string(kPositionLimit)}));
      }
    }
    // size() counts bytes, not characters: 200 letters of two bytes each make 400 and are refused.
    if (p.output && p.output->size() > kOutputNameLimit) {
      throw placementError(position, views::tr("the \"output\" name is longer than %@ bytes",
                                               {std::to_string(kOutputNameLimit)}));
    }
  }
}

Layout parseLayout(std::string_view json) {
  // Owns the parsed document; every element and string view below is valid only as long as it
  // lives.
  simdjson::dom::parser parser;
  element root;
  // padded_string copies the text with the spare room simdjson needs past the end. The parsed
  // strings are kept in the parser, so this copy may go once the statement ends.
  if (auto error = parser.parse(simdjson::padded_string(json)).get(root)) {
    // TRANSLATORS: the JSON parser's own words.
    throw LayoutError(views::tr("the layout is not JSON: %@", {simdjson::error_message(error)}));
  }
  if (!root.is_object()) throw LayoutError(views::tr("the layout is not a JSON object"));
  simdjson::dom::array widgets;
  // An empty array is accepted and gives a layout without widgets.
  if (root["widgets"].get_array().get(widgets)) {
    throw LayoutError(views::tr("the layout's \"widgets\" is missing or not an array"));
  }
  Layout layout;
  std::size_t position = 0;
  for (element placement : widgets) {
    ++position;
    if (!placement.is_object()) {
      throw LayoutError(views::tr("placement %@ is not a JSON object", {std::to_string(position)}));
    }
    const std::string_view kind = textMember(placement, "kind", position);
    const std::string_view family = textMember(placement, "family", position);
    // Looked up here, not in checkLayout, because a Placement holds the family as an enum value
    // and has no way to carry an unknown name.
    const auto named = catalogue::familyNamed(family);
    if (!named) {
      throw placementError(position, views::tr("%@ is not a widget family; expected systemSmall, "
                                               "systemMedium or systemLarge",
                                               {asJsonText(family)}));
    }
    Placement p{std::string(kind), *named};
    p.x = coordinateMember(placement, "x", position);
    p.y = coordinateMember(placement, "y", position);
    element output;
    // As with the coordinates, a `null` counts as present and is refused.
    if (!placement["output"].get(output)) {
      std::string_view name;
      if (output.get_string().get(name)) {
        throw placementError(position, views::tr("\"output\" is not a string"));
      }
      p.output = std::string(name);
    }
    layout.widgets.push_back(std::move(p));
  }
  // Runs after the whole list is read, so a wrong type in placement 3 is reported before an
  // unknown kind in placement 1.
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
    // Coordinates are written only as a pair; a lone one is left out, since parseLayout would
    // refuse it.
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
  // Splitting at the last dash lets a kind contain dashes: `a-b-systemSmall` gives `a-b` and
  // `systemSmall`. It relies on family names having none.
  const auto dash = id.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto* widget = catalogue::widgetOfKind(id.substr(0, dash));
  const auto family = catalogue::familyNamed(id.substr(dash + 1));
  // A known kind and a known family are not enough: the widget must also come in that family.
  if (widget == nullptr || !family || !widget->supports(*family)) return std::nullopt;
  return Placement{widget->kind, *family};
}

}  // namespace orvane::live
