#pragma once
// Where each placed widget stands on the desktop, without the toolkit: automatic placement in
// columns, clamping onto an output, and the output a widget goes to when its own is not there.
// Everything is in points; positions count from the top-left corner of an output's work area.
#include <optional>
#include <string>
#include <vector>

namespace orvane::desktop {

struct Spot {
  int x = 0, y = 0;
  friend bool operator==(const Spot&, const Spot&) = default;
};

struct Extent {
  int width = 0, height = 0;
};

// An output as the desktop has it: its name and the size of its work area.
struct OutputArea {
  std::string name;
  Extent area;
};

// One placement as the layout has it.
struct PlacedItem {
  Extent size;
  std::optional<Spot> position;       // none: placed automatically
  std::optional<std::string> output;  // none: the first output
};

// Where a placement stands: an index into the outputs and a position on that output, clamped.
struct Standing {
  std::size_t output = 0;
  Spot at;
  friend bool operator==(const Standing&, const Standing&) = default;
};

inline constexpr int kEdgeGap = 24;     // from the work area's edges
inline constexpr int kWidgetGap = 16;   // between widgets placed automatically
inline constexpr double kDragSlop = 4;  // farther than this from the press, a press drags

// The position nearest `at` that keeps a widget of `size` wholly on an area of `area` (its
// top-left corner when the widget is larger than the area).
Spot clampOnto(Spot at, Extent size, Extent area);

// Every item's standing, in order; empty when there is no output. Items without a position are
// placed in layout order in columns from the top-right corner of the first output, kEdgeGap from
// its edges and kWidgetGap apart, each column filled downwards before the next starts to its
// left. An item whose output is not among `outputs` stands on the first output.
std::vector<Standing> arrange(const std::vector<PlacedItem>& items,
                              const std::vector<OutputArea>& outputs);

}  // namespace orvane::desktop
