#pragma once
// The tile of each widget family: its size in points, the margins that keep content off its
// edges, and its rounded corners.
#include "catalogue/widget_family.hpp"
#include "render/geometry.hpp"

namespace orvane::render {

struct WidgetGeometry {
  Size size;
  double contentMargin = 16;  // on every edge
  double cornerRadius = 22;   // continuous corners

  Rect tile() const { return {0, 0, size.width, size.height}; }
  Rect content() const {
    return {contentMargin, contentMargin, size.width - 2 * contentMargin,
            size.height - 2 * contentMargin};
  }
};

// small 170 x 170, medium 364 x 170, large 364 x 382.
WidgetGeometry widgetGeometry(catalogue::WidgetFamily family);

}  // namespace orvane::render
