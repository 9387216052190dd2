#pragma once
// A decoded image as a cairo surface (premultiplied, in cairo's native pixel order).
#include <cairo.h>

#include <memory>

#include "views/node.hpp"

namespace orvane::render {

struct SurfaceDestroyer {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;

// None when the image is empty or its pixel buffer does not match its size.
SurfacePtr imageSurface(const views::DecodedImage& image);

}  // namespace orvane::render
