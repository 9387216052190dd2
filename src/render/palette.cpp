/*
 * Turns the view tree's colours and hierarchical styles into plain RGBA values. A style variant is
 * unpacked to one of the two, and a colour comes from the name table or its own components before
 * its opacity is applied.
 */
#include "render/palette.hpp"

namespace orvane::render {
namespace {

Rgba bytes(int red, int green, int blue) {
  return {red / 255.0, green / 255.0, blue / 255.0, 1};
}

Rgba namedColor(views::NamedColor name) {
  using N = views::NamedColor;
  switch (name) {
    case N::red:
      return bytes(255, 66, 69);
    case N::orange:
      return bytes(255, 146, 48);
    case N::yellow:
      return bytes(255, 214, 0);
    case N::green:
      return bytes(48, 209, 88);
    case N::purple:
      return bytes(219, 52, 242);
    case N::gray:
      return bytes(142, 142, 147);
    case N::white:
      // White shares the return after the switch, which also covers a value outside the
      // enumeration.
      break;
  }
  return bytes(255, 255, 255);
}

}  // namespace

Rgba resolveColor(const views::Color& color) {
  Rgba out = color.kind == views::Color::Kind::named ? namedColor(color.name)
                                                     : Rgba{color.red, color.green, color.blue, 1};
  // Both branches start at alpha 1, so opacity is set, not multiplied: red at 0.5 gives about (1,
  // 0.26, 0.27, 0.5).
  out.alpha = color.opacityValue;
  return out;
}

Rgba resolveStyle(views::HierarchicalStyle style) {
  return {1, 1, 1, style == views::HierarchicalStyle::secondary ? 0.55 : 0.25};
}

Rgba resolveStyle(const std::variant<views::Color, views::HierarchicalStyle>& style) {
  if (const auto* color = std::get_if<views::Color>(&style)) return resolveColor(*color);
  return resolveStyle(std::get<views::HierarchicalStyle>(style));
}

}  // namespace orvane::render
