#pragma once
// Draws a laid-out widget onto any cairo context, in points: the tile's rounded shape, its
// container background, then every node as its modifiers say. The same drawing serves PNG, SVG
// and PDF.
#include <cairo.h>

#include "render/layout.hpp"

namespace orvane::render {

void paintWidget(cairo_t* cr, const WidgetLayout& layout);

}  // namespace orvane::render
