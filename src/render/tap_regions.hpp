#pragma once
// Where a tap on a widget leads: the innermost Link whose frame holds the point, else the
// widget's URL, else nothing.
#include <optional>
#include <string>
#include <vector>

#include "render/layout.hpp"

namespace orvane::render {

struct TapRegion {
  Rect area;  // in points from the widget's top-left corner, within the tile
  std::string url;
};

// The links' visible areas, innermost (then topmost) first, and the widget URL's area (the
// whole tile) last. A tap opens the URL of the first region that holds it. Links without a
// destination and parts of links clipped away or outside the tile take no taps.
std::vector<TapRegion> tapRegions(const WidgetLayout& layout);

std::optional<std::string> urlAt(const WidgetLayout& layout, Point point);

}  // namespace orvane::render
