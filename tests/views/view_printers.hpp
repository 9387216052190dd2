#pragma once
// How test failures show colours and fonts.
#include <ostream>

#include "views/color.hpp"
#include "views/font.hpp"

namespace orvane::views {
// Colours and fonts as test failures should show them.
inline void PrintTo(const Color& c, std::ostream* os) {
  if (c.kind == Color::Kind::named) {
    *os << records::enumText(c.name);
  } else {
    *os << "srgb(" << c.red << ", " << c.green << ", " << c.blue << ")";
  }
  *os << " opacity " << c.opacityValue;
}
inline void PrintTo(const Font& f, std::ostream* os) {
  *os << "Font{";
  if (f.style) *os << "style " << records::enumText(*f.style) << " ";
  if (f.size) *os << "size " << *f.size << " ";
  if (f.weight) *os << "weight " << records::enumText(*f.weight) << " ";
  if (f.design) *os << "design " << records::enumText(*f.design) << " ";
  if (f.italic) *os << "italic";
  *os << "}";
}
}  // namespace orvane::views
