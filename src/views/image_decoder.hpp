#pragma once
// Image bytes to pixels, with the system's image loaders (PNG, JPEG, GIF, WebP and the other
// raster formats installed for gdk-pixbuf).
#include <optional>
#include <string_view>

#include "views/node.hpp"

namespace orvane::views {

// The first frame of the image the bytes hold, as straight RGBA; none when no loader accepts the
// bytes or they end before the image does.
std::optional<DecodedImage> decodeImage(std::string_view bytes);

}  // namespace orvane::views
