#pragma once
// The placed widgets: which widget kinds stand on the page, each in one family, in display order,
// and the JSON form they take in the layout file and in the HTTP interface.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/widget_family.hpp"

namespace orvane::live {

// The farthest a position may lie from its output's corner, in points either way.
inline constexpr int kPositionLimit = 100000;
// The longest output name, in bytes.
inline constexpr std::size_t kOutputNameLimit = 256;

// One widget kind in one family. Its id is "KIND-FAMILY", e.g. "AgentStatusWidget-systemSmall".
// On the desktop it may stand at a position of its own: points from the top-left corner of the
// work area of the output it names (none: placed automatically, on the first output).
struct Placement {
  std::string kind;
  catalogue::WidgetFamily family = catalogue::WidgetFamily::systemSmall;
  std::optional<int> x = {}, y = {};  // both or neither
  std::optional<std::string> output = {};

  std::string id() const;
  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Layout {
  std::vector<Placement> widgets;  // display order
  friend bool operator==(const Layout&, const Layout&) = default;
};

// A layout that breaks a rule; the message names the rule and the offending value.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every widget of the bundle once, in the first family it supports, in bundle order (6 placements).
Layout defaultLayout();

// Throws LayoutError when a kind is not in the bundle, a family is not one its widget supports,
// a placement appears twice, a position has one coordinate only or lies beyond kPositionLimit,
// or an output name is longer than kOutputNameLimit.
void checkLayout(const Layout& layout);

// `{"widgets": [{"kind": KIND, "family": FAMILY, "x": X, "y": Y, "output": NAME}, ...]}`, the
// last three optional (x and y integers). Valid when checkLayout finds no fault; other keys are
// ignored. Throws LayoutError otherwise (including text that is not JSON).
Layout parseLayout(std::string_view json);

// The layout in the file's form.
std::string layoutJson(const Layout& layout);

// The placement of an id, or none when the id names no kind and family of the bundle.
std::optional<Placement> placementOfId(std::string_view id);

}  // namespace orvane::live
