#pragma once
// A drawn picture as PNG, encoded for speed: a live widget's picture is encoded on the way from
// a change in the store to the screen, where a smaller file would save nothing (it goes over the
// loopback, once per version) and the general encoder's effort costs most of the drawing's time.
// The pixels are cairo's own PNG writer's: the premultiplied colours are divided by their alpha
// the way it does.
#include <cairo.h>

#include <string>

namespace orvane::render {

// `surface` is a finished ARGB32 image surface. Throws std::runtime_error when it cannot be
// encoded (out of memory).
std::string encodePng(cairo_surface_t* surface);

}  // namespace orvane::render
