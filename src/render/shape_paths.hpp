#pragma once
// The outlines of the view tree's shapes as cairo paths inside a frame: rounded rectangles with
// circular or continuous corners, capsules and circles (which may be trimmed).
#include <cairo.h>

#include "render/geometry.hpp"
#include "render/symbols.hpp"
#include "views/node.hpp"

namespace orvane::render {

// Continuous corners ease into the straight edges: each corner curve starts about 1.28 radii
// from the corner instead of exactly one, and bends more gently at its ends.
void appendRoundedRectangle(cairo_t* cr, const Rect& r, double radius,
                            views::RoundedCornerStyle style);
void appendCapsule(cairo_t* cr, const Rect& r);
// The circle inscribed in the frame, centred. A trimmed circle keeps the arc from `from` to `to`
// (fractions of a turn), starting at the trailing point and running clockwise.
void appendCircle(cairo_t* cr, const Rect& r, double from = 0, double to = 1);
// A symbol's outline, filling the square centred in the frame.
void appendSymbolOutline(cairo_t* cr, SymbolOutline outline, const Rect& r);
// The path of a shape primitive (Circle, Capsule, RoundedRectangle); nothing for other nodes.
void appendShape(cairo_t* cr, const views::Primitive& shape, const Rect& r);

}  // namespace orvane::render
