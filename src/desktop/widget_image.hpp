#pragma once
// A version's picture for a surface: the view tree laid out and drawn by the project's renderer
// into an image of `scale` pixels per point, as `render --scale S` draws it, with the device
// scale set so that it paints one to one onto a surface of that scale.
#include "catalogue/widget_family.hpp"
#include "render/image_surface.hpp"
#include "render/typesetter.hpp"
#include "views/node.hpp"

namespace orvane::desktop {

// Throws std::runtime_error when cairo cannot draw (out of memory).
render::SurfacePtr widgetImage(const views::Node& tree, catalogue::WidgetFamily family, int scale,
                               const render::Typesetter& typesetter);

}  // namespace orvane::desktop
