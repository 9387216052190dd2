#pragma once
// Image bytes to pixels: PNG, JPEG, GIF, WebP and the other raster formats installed for the
// system's image loaders (gdk-pixbuf).
#include <optional>
#include <string_view>

#include "views/node.hpp"

namespace orvane::views {

// The first frame of the image the bytes hold, as straight RGBA; none when no loader accepts the
// bytes or they end before the image does. PNG is read with libpng (png_decoder.hpp), which
// reads it as the system's PNG loader does; every other format with the system's loaders.
std::optional<DecodedImage> decodeImage(std::string_view bytes);

// The same, every format with the system's loaders (gdk-pixbuf), opened on the first call.
std::optional<DecodedImage> decodeWithImageLoaders(std::string_view bytes);

}  // namespace orvane::views
