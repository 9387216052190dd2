#pragma once
// Colours as this dark widget tile shows them: named system colours in their dark-appearance
// values, and the hierarchical styles as white at falling opacity.
#include <variant>

#include "views/node.hpp"

namespace orvane::render {

// Straight (not premultiplied) sRGB components and opacity, each 0...1.
struct Rgba {
  double red = 0, green = 0, blue = 0, alpha = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

Rgba resolveColor(const views::Color& color);
Rgba resolveStyle(views::HierarchicalStyle style);
Rgba resolveStyle(const std::variant<views::Color, views::HierarchicalStyle>& style);

// What text and shapes are drawn in when nothing sets a foreground style.
inline constexpr Rgba kPrimaryForeground{1, 1, 1, 1};

}  // namespace orvane::render
